#pragma once

#include <QMouseEvent>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <functional>
#include <memory>
#include <optional>

namespace morvick {

// Rewrites the mouse events of one dock panel while the dock is magnified. An
// enlarged tile is drawn larger and shifted while its views keep their
// resting frames; a press that lands on the drawn, enlarged content of a
// magnified host outside a tile's click target (a control inside a widget
// tile) is re-created, together with its drags and its release, at the point
// mapped linearly from the drawn rectangle to the host's resting one, so the
// control under the enlarged picture takes it. Presses on a click target pass
// unchanged: it tests them against its drawn frame itself. One per panel;
// main thread.
class DockMagnifiedClickRouter final {
public:
    struct Mapping {
        QRectF visual;  // the host's drawn rectangle, window coordinates
        QRectF resting; // its resting rectangle, window coordinates
        bool operator==(const Mapping&) const = default;
    };
    // What the panel's root view answers at a point of the window: the view
    // hit (through the magnifier), whether it is a tile's click target, and
    // the drawn and resting rectangles of the magnified host it lies in.
    struct Hit {
        QPointer<QObject> view;
        bool clickTarget = false;
        std::optional<QRectF> hostDrawn;
        std::optional<QRectF> hostResting;
    };

    std::function<Hit(QPointF windowPoint)> hitTest;

    // The event to dispatch in place of `event`; none: dispatch it unchanged.
    std::unique_ptr<QMouseEvent> route(const QMouseEvent& event);
    const std::optional<Mapping>& press() const { return m_press; }

    // The view a rewritten press landed on, one for the whole process; set
    // when such a press begins, cleared at every press and after every press
    // has been dispatched. The panel's root view answers it first.
    static QPointer<QObject>& capturedView();

    // The mapping of a hit: none when it is no host, a click target, an empty
    // rectangle, or a host drawn at rest (within 0.1 % wide and half a point).
    static std::optional<Mapping> mappingFor(const Hit& hit);
    static QPointF map(QPointF point, const Mapping& mapping);

private:
    std::optional<Mapping> m_press;
};

} // namespace morvick
