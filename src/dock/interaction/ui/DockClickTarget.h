#pragma once

#include "dock/interaction/DockDragSession.h"
#include "foundation/DesktopWords.h"
#include "foundation/Geometry.h"
#include "model/DockPreferences.h"

#include <QImage>
#include <QList>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QUrl>
#include <Qt>
#include <functional>
#include <memory>
#include <optional>

class QMenu;
class QMimeData;
class QObject;

namespace morvick {

class DockInteractionState;

// The part of a dock tile that takes its clicks, its menu gestures, its drag
// out of the dock and the drops onto it. Every tile has one; the tile hands it
// its callbacks at every update, and it always calls the latest. Its events
// come in the window's coordinates, after the magnifier has told which tile
// they belong to; a release counts as inside when it lies in the tile's drawn
// (magnified) frame. Main thread.
class DockClickTarget final {
public:
    // The tile's side of the contract.
    struct Tile {
        DockPosition position = DockPosition::bottom;
        std::function<void()> open = [] {};
        std::function<void()> toggleWidget = [] {};
        bool supportsWidget = false;
        std::optional<QUrl> dragURL;      // none: the tile cannot be dragged
        QImage dragImage;                 // none: one is made
        std::function<QMenu*()> menu;
        std::function<void()> removeFromDock = [] {};
        std::function<void(bool)> dragStateChanged = [](bool) {};
        QPointer<DockInteractionState> dropInteraction;
        std::function<Rect()> removalFrame = [] { return Rect{}; };
        std::function<void(const QList<QUrl>&, std::optional<QPointF>)> previewDrop =
            [](const QList<QUrl>&, std::optional<QPointF>) {};
        std::function<bool(const QList<QUrl>&, bool)> acceptsDrop = [](const QList<QUrl>&, bool) { return false; };
        std::function<bool(const QList<QUrl>&, bool, QPointF)> receiveDrop =
            [](const QList<QUrl>&, bool, QPointF) { return false; };
        Qt::DropAction preferredDropOperation = Qt::CopyAction;
        std::function<Qt::DropAction(const QList<QUrl>&, bool, Qt::DropActions)> resolveDropOperation;
        std::function<bool(const QList<QUrl>&, bool, QPointF, Qt::DropAction)> receiveOperationDrop;
    };

    // Where the tile stands, as the dock view answers it.
    struct Place {
        std::function<std::optional<QRectF>()> drawnRect; // window coordinates, magnified
        std::function<QRectF()> restingRect;              // window coordinates
        std::function<QRectF()> grabReference;            // what the grab is measured in (window coordinates)
        std::function<void(QMenu*)> presentMenu;          // beside the drawn tile
        std::function<std::optional<QImage>()> snapshot;  // a widget tile's drag image
        std::function<double()> backingScale;
        // Glides the drag's picture back to `origin` (window coordinates,
        // where the drag began), held at `hotSpot`.
        std::function<void(const QImage& image, QPoint hotSpot, QPointF origin)> slideBack;
        QObject* source = nullptr;                        // the drag's source
        DockDragSessionFactory sessions;
    };

    static constexpr double dragThreshold = 5;
    static constexpr double removalMargin = 56;

    explicit DockClickTarget(Place place);
    DockClickTarget() = delete;
    DockClickTarget(const DockClickTarget&) = delete;
    DockClickTarget& operator=(const DockClickTarget&) = delete;
    ~DockClickTarget();

    // Takes the tile's latest callbacks.
    void update(Tile tile);
    const Tile& tile() const { return m_tile; }

    // --- Clicks (window coordinates) ---
    void mouseDown(QPointF point, Qt::KeyboardModifiers modifiers);
    void rightMouseDown();
    void mouseUp(QPointF point, Qt::KeyboardModifiers modifiers);
    void mouseDragged(QPointF point, Qt::KeyboardModifiers modifiers);
    bool pressedInside() const { return m_pressedInside; }
    bool didDrag() const { return m_didDrag; }
    bool didShowMenu() const { return m_didShowMenu; }

    // --- Drops onto the tile (`point` in the tile's resting coordinates) ---
    Qt::DropAction dragUpdate(const QList<QUrl>& urls, bool internal, QPointF point, Qt::DropActions allowed);
    void dragExited();
    bool performDrop(const QList<QUrl>& urls, bool internal, QPointF point);
    void dragEnded();

    // --- The tile's own drag ---
    bool isDragging() const { return bool(m_session); }
    // Whether the running drag would slide back if it ended now without a drop.
    std::optional<bool> slidesBack() const { return m_session ? std::optional(m_session->slidesBack) : std::nullopt; }
    const Rect& originalDockFrame() const { return m_originalDockFrame; }
    bool cancelledDrag() const { return m_cancelledDrag; }
    // Whether a drag ending at `point` (screen) without a drop slides back.
    bool slidesBackAt(Point point) const;

    // How far along the dock's axis the last dragged tile was grabbed, 0…1
    // from its leading edge; the dock view places the insertion with it.
    static double dragGrabFraction();
    // Written as a tile drag starts; also by drags the dock takes part in
    // without a click target (and by tests).
    static void setDragGrabFraction(double fraction);
    // The grab fraction of a press at `point` in `reference` (both in window
    // coordinates), for the dock at `position`.
    static double grabFraction(QPointF point, const QRectF& reference, DockPosition position);

private:
    void beginDragIfNeeded(QPointF point, Qt::KeyboardModifiers modifiers);
    QImage makeDragImage(QPoint& hotSpot) const;
    void dragMoved(Point point);
    void dragEnded(Point point, Qt::DropAction action, bool cancelled);
    bool inside(QPointF point) const;
    QPointF restingPoint(QPointF point) const;

    Place m_place;
    Tile m_tile;
    bool m_pressedInside = false;
    bool m_didDrag = false;
    bool m_didShowMenu = false;
    QPointF m_dragOrigin;
    // The press mapped from the drawn frame onto the resting one: what the
    // grab fraction is measured from.
    QPointF m_restingOrigin;
    Qt::DropAction m_acceptedOperation = Qt::IgnoreAction;
    bool m_cancelledDrag = false;
    Rect m_originalDockFrame;
    std::unique_ptr<DockDragSession> m_session;
    QImage m_dragImage; // of the running drag
    QPoint m_dragHotSpot;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

// The tile's menu host: Option-click toggles the tile's widget and
// Command-click opens its application, also on the magnified drawing of the
// tile and where the click target covers the tile. The Option monitor runs
// first and keeps its own flag, so a Command-click is never taken for an
// Option-click. Option and Command held together act as Option. Main thread.
class DockTileMenuHost final {
public:
    std::function<void()> toggleWidget = [] {};
    std::function<void()> openApplication = [] {};

    // A left press (modifiers read from the event); `inside` the tile's drawn
    // area. Answers whether the host took it.
    bool mouseDown(Qt::KeyboardModifiers modifiers, bool inside);
    bool mouseUp(Qt::KeyboardModifiers modifiers, bool inside);
    // A drag over the tile ended.
    void dragEnded() { m_modifierPressedInside = false; }

    // Option, Control and Command of the dock, on this desktop's keyboard.
    static bool option(Qt::KeyboardModifiers modifiers) { return isOptionGesture(modifiers); }
    static bool control(Qt::KeyboardModifiers modifiers) { return modifiers.testFlag(Qt::ControlModifier); }
    static bool command(Qt::KeyboardModifiers modifiers) { return modifiers.testFlag(Qt::MetaModifier); }

private:
    bool m_optionPressedInside = false;   // the Option monitor's own
    bool m_modifierPressedInside = false; // the host's
};

} // namespace morvick
