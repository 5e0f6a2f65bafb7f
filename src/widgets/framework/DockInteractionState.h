#pragma once

#include "foundation/Geometry.h"
#include "foundation/Observable.h"
#include "foundation/Scheduler.h"
#include "platform/Workspace.h"
#include "widgets/framework/DockInsertion.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <functional>
#include <optional>

namespace morvick {


// What one dock panel's pieces tell each other: where a drop would land, which
// tile is dragged, how many menus and card popovers are open, whether a text
// field is being edited, whether the dock is on screen. It also runs the two
// timers of drop handling: the insertion reset, which clears a stale insertion
// shortly after drag updates stop, and spring loading, which brings an
// application forward when something is held over its tile. One per panel;
// main thread. Every write of an observed field notifies only on a real change.
class DockInteractionState final : public Observable {
    Q_OBJECT
public:
    // The running application to spring-load for a tile under a drag.
    struct SpringLoadTarget {
        int pid = 0;
        QString bundlePath; // empty: activate the process with all its windows
        bool operator==(const SpringLoadTarget&) const = default;
    };

    static constexpr double insertionResetDelay = 0.09;
    static constexpr double insertionHysteresis = 6;

    using Observable::Observable;
    ~DockInteractionState() override;

    bool isDockVisible() const { return m_isDockVisible; }
    void setDockVisible(bool value) { set(m_isDockVisible, value); }
    bool sessionRestoring() const { return m_sessionRestoring; }
    void setSessionRestoring(bool value) { set(m_sessionRestoring, value); }
    bool animationsEnabled() const { return m_animationsEnabled; }
    void setAnimationsEnabled(bool value) { set(m_animationsEnabled, value); }
    // The system asks for less motion.
    bool reduceMotion() const { return m_reduceMotion; }
    void setReduceMotion(bool value) { set(m_reduceMotion, value); }
    bool isEditing() const { return m_isEditing; }
    void setEditing(bool value) { set(m_isEditing, value); }
    bool isDragging() const { return m_isDragging; }
    void setDragging(bool value) { set(m_isDragging, value); }
    bool isReceivingDrop() const { return m_isReceivingDrop; }
    void setReceivingDrop(bool value) { set(m_isReceivingDrop, value); }
    bool menuIsPresented() const { return m_menuIsPresented; }
    void setMenuPresented(bool value) { set(m_menuIsPresented, value); }
    int popoverDepth() const { return m_popoverDepth; }
    void setPopoverDepth(int value) { set(m_popoverDepth, value); }
    int menuTrackingDepth() const { return m_menuTrackingDepth; }
    void setMenuTrackingDepth(int value) { set(m_menuTrackingDepth, value); }
    // The dock's frame in screen coordinates; zero until the dock view reports it.
    const Rect& dockScreenFrame() const { return m_dockScreenFrame; }
    void setDockScreenFrame(const Rect& value) { set(m_dockScreenFrame, value); }
    // The URL of the tile being dragged out of this dock.
    const std::optional<QUrl>& draggedURL() const { return m_draggedURL; }
    void setDraggedURL(const std::optional<QUrl>& value) { set(m_draggedURL, value); }
    // Not observed: a card that opened on hover has been pinned open.
    bool hoverCardPinned() const { return m_hoverCardPinned; }
    void setHoverCardPinned(bool value) { m_hoverCardPinned = value; }

    // Where the current drag would land. Every write, also of the same value,
    // cancels a pending insertion reset; an absent one forgets the point of
    // the last change; a change between absent and present tells the panel.
    const std::optional<DockInsertion>& insertion() const { return m_insertion; }
    void setInsertion(const std::optional<DockInsertion>& value);
    const std::optional<Point>& lastInsertionPoint() const { return m_lastInsertionPoint; }
    // A drag update over the dock at `screenPoint`: a drop is being received;
    // a different insertion is taken only once the pointer moved 6 points
    // from where the insertion last changed.
    void updateInsertion(const DockInsertion& insertion, Point screenPoint);
    // Clears the insertion 0.09 s later unless an update comes first, or the
    // left button is still held with the pointer inside the dock.
    void scheduleInsertionReset();
    bool hasPendingInsertionReset() const { return m_insertionReset.isActive(); }

    // The tile under a drag and the application to spring-load for it; both
    // absent clear it. The same tile again keeps a pending spring load.
    const std::optional<QString>& dropTargetID() const { return m_dropTargetID; }
    void setDropTarget(const std::optional<QString>& id,
                       const std::optional<SpringLoadTarget>& application = std::nullopt);
    bool hasPendingSpringLoad() const { return m_springLoad.isActive(); }

    // A tile drag ended near the dock without a drop: the tile moves to the
    // shown insertion. Answers whether the move was carried out; a refused
    // move is logged, and the tile stays where it was.
    bool commitInternalDrop();

    // The system's spring-loading delay from its setting (seconds): 0.5 when
    // missing or not a number, else clamped to 0.2…2; plus 0.2 s. Milliseconds.
    static int springLoadingDelay(const QVariant& setting);

    // --- What the panel and the dock view supply ---
    // Where the timers run; none runs nothing later.
    void setScheduler(Scheduler* scheduler) { m_scheduler = scheduler; }
    // Opens and activates applications for spring loading.
    void setWorkspace(Workspace* workspace) { m_workspace = workspace; }
    std::function<bool()> isSliding = [] { return false; };
    std::function<void()> insertionChanged;
    std::function<void()> releaseKeyboardFocus;
    std::function<bool(const QList<QUrl>&, const DockInsertion&)> receiveInsertionDrop;
    // The left button is held now; the pointer in screen coordinates.
    std::function<bool()> leftMouseButtonDown;
    std::function<Point()> mouseLocation;
    // The value of the system's "com.apple.springing.delay" setting.
    std::function<QVariant()> springLoadingSetting;

private:
    void springLoad(const QString& id, const SpringLoadTarget& application);

    bool m_isDockVisible = true;
    bool m_sessionRestoring = false;
    bool m_animationsEnabled = true;
    bool m_reduceMotion = false;
    bool m_isEditing = false;
    bool m_isDragging = false;
    bool m_isReceivingDrop = false;
    bool m_menuIsPresented = false;
    int m_popoverDepth = 0;
    int m_menuTrackingDepth = 0;
    Rect m_dockScreenFrame;
    std::optional<QUrl> m_draggedURL;
    bool m_hoverCardPinned = false;
    std::optional<DockInsertion> m_insertion;
    std::optional<Point> m_lastInsertionPoint;
    std::optional<QString> m_dropTargetID;
    Scheduler* m_scheduler = nullptr;
    QPointer<Workspace> m_workspace;
    ScopedTask m_insertionReset;
    ScopedTask m_springLoad;
};

} // namespace morvick
