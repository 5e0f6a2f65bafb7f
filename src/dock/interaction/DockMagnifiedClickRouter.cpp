/*
 * Redirects mouse events on an enlarged host to the matching point of its resting rectangle. A
 * press asks hitTest, mappingFor() decides whether the hit needs redirecting, and the mapping
 * stays in m_press so that later drags and the release use the same one, even if the wave moves
 * meanwhile.
 */
#include "dock/interaction/DockMagnifiedClickRouter.h"

#include <cmath>

namespace morvick {

QPointer<QObject>& DockMagnifiedClickRouter::capturedView()
{
    static QPointer<QObject> view;
    return view;
}

std::optional<DockMagnifiedClickRouter::Mapping> DockMagnifiedClickRouter::mappingFor(const Hit& hit)
{
    if (!hit.view || hit.clickTarget || !hit.hostDrawn || !hit.hostResting)
        return std::nullopt;
    const QRectF& drawn = *hit.hostDrawn;
    const QRectF& resting = *hit.hostResting;
    if (!(resting.width() > 0 && resting.height() > 0 && drawn.width() > 0 && drawn.height() > 0))
        return std::nullopt;
    // For a host 64 wide at rest, a drawn width within 0.064 counts as unmagnified; both corners
    // must also agree within 0.5.
    const bool atRest = std::abs(drawn.width() - resting.width()) <= 0.001 * resting.width()
        && std::abs(drawn.x() - resting.x()) <= 0.5 && std::abs(drawn.y() - resting.y()) <= 0.5;
    if (atRest)
        return std::nullopt;
    return Mapping{drawn, resting};
}

QPointF DockMagnifiedClickRouter::map(QPointF point, const Mapping& m)
{
    // With resting x 100 and width 50, drawn x 80 and width 100, a point at 130 maps to 100 + 50 ×
    // 50 / 100 = 125.
    return {m.resting.x() + (point.x() - m.visual.x()) * m.resting.width() / m.visual.width(),
            m.resting.y() + (point.y() - m.visual.y()) * m.resting.height() / m.visual.height()};
}

std::unique_ptr<QMouseEvent> DockMagnifiedClickRouter::route(const QMouseEvent& event)
{
    const QEvent::Type type = event.type();
    const bool press = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
    const bool leftOrRight = event.button() == Qt::LeftButton || event.button() == Qt::RightButton;
    const bool release = type == QEvent::MouseButtonRelease && leftOrRight;
    const bool dragged = type == QEvent::MouseMove
        && (event.buttons().testFlag(Qt::LeftButton) || event.buttons().testFlag(Qt::RightButton));
    if (press) {
        // Forgetting the previous press first keeps its view and mapping from leaking into a press
        // that maps to nothing.
        capturedView() = nullptr;
        m_press.reset();
        const Hit hit = hitTest ? hitTest(event.position()) : Hit{};
        if (const std::optional<Mapping> mapping = mappingFor(hit)) {
            m_press = mapping;
            capturedView() = hit.view;
        }
    } else if (!release && !dragged) {
        return nullptr; // moves, other buttons' drags and releases pass unchanged
    }
    if (!m_press)
        return nullptr;
    // Copied before the reset, since the release itself still has to be mapped.
    const Mapping mapping = *m_press;
    if (release)
        m_press.reset();
    const QPointF at = map(event.position(), mapping);
    const QPointF global = event.globalPosition() + (at - event.position());
    auto routed = std::make_unique<QMouseEvent>(type, at, at, global, event.button(), event.buttons(),
                                                event.modifiers(), event.pointingDevice());
    routed->setTimestamp(event.timestamp());
    return routed;
}

} // namespace morvick
