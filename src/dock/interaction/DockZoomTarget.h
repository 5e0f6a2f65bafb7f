#pragma once

#include "dock/interaction/DockMenuPlacement.h"
#include "foundation/Geometry.h"

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QTransform>
#include <QWindow>
#include <functional>
#include <optional>

namespace morvick {

// What a press on the drawn picture of a tile reaches once it is mapped onto
// the tile's resting frame: the object that takes it (the dock view for a
// tile's click target, or a control laid over the tile) and whether that is
// the tile's click target, which tests its presses against the drawn frame
// itself.
struct DockHitAnswer {
    QPointer<QObject> view;
    bool clickTarget = false;
    int tileIndex = -1;
    explicit operator bool() const { return !view.isNull(); }
};

// One thing of the dock that the magnifier moves: a tile's host, a companion
// of a tile, a running dot or a separator. Its owner keeps it (shared) for as
// long as the thing is on screen; the magnifier holds it weakly, so a target
// whose owner let go is dropped by the next walk. Transforms map the target's
// own coordinates (origin at its top-left, y down, size `bounds`).
//
// A tile's transform is held apart from its layout: the owner keeps laying it
// out and hit-testing at rest, and draws it with `shown()`. Main thread.
class DockZoomTarget {
public:
    DockZoomTarget() = default;
    DockZoomTarget(const DockZoomTarget&) = delete;
    DockZoomTarget& operator=(const DockZoomTarget&) = delete;

    // The target's own size at rest, in the points the wave counts in.
    QSizeF bounds;
    // The owner's hooks; empty ones are skipped.
    std::function<void()> changed;                       // the shown transform changed
    std::function<void(double zoom)> applyZoom;          // render detail for `zoom`; 0 at rest
    std::function<std::optional<QRectF>()> restingRect;  // in window coordinates; none while not shown
    std::function<DockHitAnswer(QPointF windowPoint)> hitTest; // at a point of the resting rect
    std::function<QWindow*()> window;                    // the window it is shown in

    bool zoomable() const { return bool(applyZoom); }
    // The transform the magnifier gave it (the held one, for a tile).
    const QTransform& transform() const { return m_transform; }
    // What is drawn now: the transform, or the clearing motion back to rest.
    const QTransform& shown() const { return m_presented ? *m_presented : m_transform; }
    bool isClearing() const { return m_presented.has_value(); }

    // The resting rectangle with the transform applied (window coordinates);
    // none when the target is not shown.
    std::optional<QRectF> drawnRect() const
    {
        if (!restingRect)
            return std::nullopt;
        const std::optional<QRectF> rest = restingRect();
        if (!rest)
            return std::nullopt;
        return DockMenuPlacement::zoomAwareRect(*rest, {{*rest, bounds, m_transform}});
    }

private:
    friend class DockMagnifier;
    void setTransform(const QTransform& transform)
    {
        const QTransform before = shown();
        m_transform = transform;
        if (shown() != before && changed)
            changed();
    }
    void present(std::optional<QTransform> presented)
    {
        const QTransform before = shown();
        m_presented = std::move(presented);
        if (shown() != before && changed)
            changed();
    }

    QTransform m_transform;
    std::optional<QTransform> m_presented;
};

} // namespace morvick
