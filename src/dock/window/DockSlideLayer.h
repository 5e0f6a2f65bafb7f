#pragma once

#include "dock/window/DockSlideCurve.h"

#include <QObject>
#include <QPointF>
#include <functional>
#include <memory>
#include <optional>

namespace morvick {

class FrameClock;

// The dock content's drawn translation while it slides past the screen edge.
// It plays one slide at a time on a frame clock; a hide that has finished stays
// attached and keeps the content out until the slide is removed or replaced.
// The panel's hosting view owns one and moves its content on translationChanged.
class DockSlideLayer final : public QObject {
    Q_OBJECT
public:
    explicit DockSlideLayer(std::unique_ptr<FrameClock> frameClock, QObject* parent = nullptr);
    ~DockSlideLayer() override;

    // Drawn translation in screen orientation (y upwards); zero without a slide.
    Point translation() const;
    // The same for Qt content, whose y grows downwards.
    QPointF qtTranslation() const;

    // A slide is attached: running, or a finished hide holding the content out.
    bool hasSlide() const { return m_curve.has_value(); }
    // The attached slide's drawn translation, none without one.
    std::optional<Point> slideTranslation() const;

    // Replaces any attached slide (whose completion is then dropped). The
    // completion runs once, on the frame the slide reaches its end.
    void addSlide(const DockSlideCurve& curve, std::function<void()> completion = {});
    // Detaches the slide: the content returns to rest and its completion never runs.
    void removeSlide();

signals:
    void translationChanged();

private:
    void onFrame(double timestamp);

    std::unique_ptr<FrameClock> m_frameClock;
    std::optional<DockSlideCurve> m_curve;
    std::optional<double> m_startTime;
    double m_elapsed = 0;
    bool m_finished = false;
    std::function<void()> m_completion;
};

} // namespace morvick
