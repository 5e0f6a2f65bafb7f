#pragma once

#include "widgets/framework/ui/DockWidgetView.h"

#include <QDateTime>

namespace morvick {

// The digital clock: the weekday above the time, hours and minutes (and
// seconds for the seconds kind) in the locale's hour cycle, redrawn at each
// whole minute or second while the dock shows. A click opens the card.
class DigitalClockTile final : public DockWidgetView::LiveBody {
public:
    explicit DigitalClockTile(bool seconds) : m_seconds(seconds) {}

    bool sameAs(const LiveBody& other) const override;
    void paintBody(QPainter& painter, const QRectF& body, const DockWidgetView::Face& face) const override;
    void paintCompact(QPainter& painter, const QRectF& tile, const DockWidgetView::Face& face) const override;
    std::optional<double> timelineInterval() const override { return m_seconds ? 1.0 : 60.0; }

private:
    bool m_seconds;
};

// The analog clock: a white face with twelve marks and three hands, stepping
// once a second.
class AnalogClockTile final : public DockWidgetView::LiveBody {
public:
    // `time` is the timeline's entry the face is built for.
    explicit AnalogClockTile(QDateTime time) : m_time(std::move(time)) {}

    QString accessibilityValue() const override;
    bool sameAs(const LiveBody& other) const override;
    void paintBody(QPainter& painter, const QRectF& body, const DockWidgetView::Face& face) const override;
    void paintCompact(QPainter& painter, const QRectF& tile, const DockWidgetView::Face& face) const override;
    std::optional<double> timelineInterval() const override { return 1.0; }

    // The face's radius and centre in a canvas.
    static double radius(const QSizeF& canvas) { return std::min(canvas.width(), canvas.height()) / 2 - 6; }

private:
    QDateTime m_time; // what is read out
};

} // namespace morvick
