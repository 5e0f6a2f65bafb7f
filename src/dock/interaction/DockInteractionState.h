#pragma once

#include "dock/interaction/DockInsertion.h"
#include "foundation/Geometry.h"
#include "foundation/Observable.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

namespace morvick {

class Scheduler;

// What one dock panel's pieces tell each other: whether the dock is on screen,
// what the user is doing with it (menus, drags, drops, editing, cards) and
// where its surface is drawn. One per panel; main thread. Every write notifies
// only on a real change.
//
// Spring loading comes with the dock interaction; the insertion reset runs on
// the scheduler the dock view gives it.
class DockInteractionState final : public Observable {
    Q_OBJECT
public:
    using Observable::Observable;

    bool isDockVisible() const { return m_isDockVisible; }
    void setDockVisible(bool value) { set(m_isDockVisible, value); }
    bool sessionRestoring() const { return m_sessionRestoring; }
    void setSessionRestoring(bool value) { set(m_sessionRestoring, value); }
    bool animationsEnabled() const { return m_animationsEnabled; }
    void setAnimationsEnabled(bool value) { set(m_animationsEnabled, value); }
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
    // The dock surface's frame in screen coordinates; zero width until reported.
    const Rect& dockScreenFrame() const { return m_dockScreenFrame; }
    void setDockScreenFrame(const Rect& value) { set(m_dockScreenFrame, value); }
    const std::optional<DockInsertion>& insertion() const { return m_insertion; }
    void setInsertion(const std::optional<DockInsertion>& value) { set(m_insertion, value); }
    const std::optional<QString>& dropTargetID() const { return m_dropTargetID; }
    // Without a target only clears it (spring loading comes with the dock interaction).
    void setDropTarget(const std::optional<QString>& target) { set(m_dropTargetID, target); }

    int menuTrackingDepth() const { return m_menuTrackingDepth; }
    void setMenuTrackingDepth(int value) { set(m_menuTrackingDepth, value); }
    bool hoverCardPinned() const { return m_hoverCardPinned; }
    void setHoverCardPinned(bool value) { set(m_hoverCardPinned, value); }
    // The URL of the dock tile being dragged.
    const std::optional<QUrl>& draggedURL() const { return m_draggedURL; }
    void setDraggedURL(const std::optional<QUrl>& value) { set(m_draggedURL, value); }

    // Where the insertion reset is timed; none resets at once.
    void setScheduler(Scheduler* scheduler) { m_scheduler = scheduler; }
    // A drag update at `screenPoint`: a drop is being received; a different
    // insertion is taken only once the pointer moved 6 points since the last.
    void updateInsertion(const DockInsertion& insertion, Point screenPoint);
    // Clears the insertion 0.09 s later unless another update comes first.
    void scheduleInsertionReset();
    static constexpr double insertionResetDelay = 0.09;
    static constexpr double insertionHysteresis = 6;

    // Slots the panel fills in.
    std::function<void()> releaseKeyboardFocus;
    std::function<bool()> isSliding = [] { return false; };
    std::function<void()> insertionChanged;
    std::function<bool(const QList<QUrl>&, const DockInsertion&)> receiveInsertionDrop;

private:
    bool m_isDockVisible = true;
    bool m_sessionRestoring = false;
    bool m_animationsEnabled = true;
    bool m_isEditing = false;
    bool m_isDragging = false;
    bool m_isReceivingDrop = false;
    bool m_menuIsPresented = false;
    int m_popoverDepth = 0;
    Rect m_dockScreenFrame;
    std::optional<DockInsertion> m_insertion;
    std::optional<QString> m_dropTargetID;
    int m_menuTrackingDepth = 0;
    bool m_hoverCardPinned = false;
    std::optional<QUrl> m_draggedURL;
    Scheduler* m_scheduler = nullptr;
    std::optional<Point> m_insertionPoint;
    std::shared_ptr<int> m_resetGeneration = std::make_shared<int>(0);
};

} // namespace morvick
