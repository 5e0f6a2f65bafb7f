/*
 * Plays one slide on the frame clock and signals each change of the drawn translation. addSlide()
 * starts the clock, onFrame() advances m_elapsed until the duration is reached, and removeSlide()
 * puts the content back at rest. A hide that has ended keeps m_curve with m_finished set, so its
 * last translation still applies while the clock is stopped.
 */
#include "dock/window/DockSlideLayer.h"

#include "foundation/FrameClock.h"

#include <QPointer>
#include <algorithm>
#include <utility>

namespace morvick {

DockSlideLayer::DockSlideLayer(std::unique_ptr<FrameClock> frameClock, QObject* parent)
    : QObject(parent), m_frameClock(std::move(frameClock))
{
    connect(m_frameClock.get(), &FrameClock::frame, this, &DockSlideLayer::onFrame);
}

DockSlideLayer::~DockSlideLayer() = default;

Point DockSlideLayer::translation() const { return slideTranslation().value_or(Point{}); }

QPointF DockSlideLayer::qtTranslation() const
{
    const Point t = translation();
    return {t.x, -t.y};
}

std::optional<Point> DockSlideLayer::slideTranslation() const
{
    if (!m_curve)
        return std::nullopt;
    return m_curve->translationAt(m_elapsed);
}

void DockSlideLayer::addSlide(const DockSlideCurve& curve, std::function<void()> completion)
{
    m_curve = curve;
    m_completion = std::move(completion);
    m_startTime.reset(); // the slide's clock starts on its first frame
    m_elapsed = 0;
    m_finished = false;
    m_frameClock->start();
    emit translationChanged();
}

void DockSlideLayer::removeSlide()
{
    m_frameClock->stop();
    m_completion = nullptr;
    if (!m_curve)
        return;
    m_curve.reset();
    m_startTime.reset();
    m_elapsed = 0;
    m_finished = false;
    emit translationChanged();
}

void DockSlideLayer::onFrame(double timestamp)
{
    if (!m_curve || m_finished) {
        m_frameClock->stop();
        return;
    }
    if (!m_startTime)
        m_startTime = timestamp;
    // The first frame gives 0 here, so a slide starts at its first point however late that frame
    // comes.
    m_elapsed = std::min(timestamp - *m_startTime, m_curve->duration);
    if (m_elapsed < m_curve->duration) {
        emit translationChanged();
        return;
    }

    m_finished = true;
    m_frameClock->stop();
    // Moved out before the signal, so a receiver that adds or removes a slide neither drops this
    // completion nor has its own one run in its place.
    auto completion = std::exchange(m_completion, nullptr);
    if (m_curve->removedOnCompletion) {
        m_curve.reset();
        m_startTime.reset();
        m_elapsed = 0;
        m_finished = false;
    }
    // A receiver may replace the slide or delete us; state is settled by now.
    QPointer<DockSlideLayer> self(this);
    emit translationChanged();
    if (self && completion)
        completion();
}

} // namespace morvick
