#pragma once

#include "dock/window/DockGeometry.h"
#include "dock/window/DockPanelWindow.h"
#include "foundation/Geometry.h"
#include "foundation/Scheduler.h"
#include "platform/Screens.h"
#include "system/audio_display/DockHUDAnchor.h"

#include <QMetaObject>
#include <QObject>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace morvick {

class Appearance;
class DesktopActivityGate;
class DistributedNotifications;
class DockHoverRouter;
class DockInteractionState;
class DockSlideAnimator;
class DockSpaceReservation;
class DockStore;
class PointerLocation;
enum class DockPosition;

// One dock on one screen: lays it out at the chosen edge, slides it away and
// back for auto-hide and overlap hiding, hides it while the desktop is
// inactive and brings it back afterwards. Main thread. Every operation does
// nothing on a closed panel and while the desktop activity gate is set.
class ScreenDockPanel final : public QObject {
    Q_OBJECT
public:
    struct Dependencies {
        DockStore& store;
        Screens& screens;
        DockSpaceReservation& space;
        Scheduler& scheduler;
        const DesktopActivityGate& gate;
        Appearance& appearance;
        DistributedNotifications& distributed;
        const PointerLocation& pointer;
        DockPanelWindowFactory makeWindow;
    };

    static constexpr double pollInterval = 0.12;
    static constexpr double pollTolerance = 0.04;
    static constexpr double hideDelay = 0.8;
    static constexpr double resumeShowDelay = 0.16;
    static constexpr double resumeSettleDelay = 0.39;
    static constexpr const char* themeChangedNotification = "AppleInterfaceThemeChangedNotification";
    // How long the dock layout spring (0.5 s, bounce 0.1) takes to settle.
    static double layoutSpringSettlingDuration();
    // Widths (icon units) of the widgets the store's tiles show now.
    static std::vector<double> widgetWidths(const DockStore& store);

    ScreenDockPanel(Dependencies dependencies, std::function<void()> showSettings, QObject* parent = nullptr);
    ~ScreenDockPanel() override;

    // --- Layout and placement ---
    void layout(const ScreenInfo& screen, std::optional<DockPosition> position = std::nullopt);
    void close();
    void releaseKeyboardFocus();
    std::optional<DockHUDAnchor> hudAnchor() const;
    void applyFrame(const Rect& frame);

    // --- Auto-hide and visibility ---
    void updateAutoHideTimer();
    void pollPointer();
    void setVisible(bool visible);
    void show();
    void hide();
    Point slideOffset() const;
    void suspend();
    // Cancels an earlier resume, marks the dock restoring and starts the
    // two-step return after the desktop became active again.
    void startSessionResume();
    void cancelSlide();

    // --- State ---
    bool closed() const { return m_closed; }
    bool desiredVisible() const { return m_desiredVisible; }
    void setDesiredVisible(bool value) { m_desiredVisible = value; }
    bool overlapHidden() const { return m_overlapHidden; }
    void setOverlapHidden(bool value) { m_overlapHidden = value; }
    bool introduced() const { return m_introduced; }
    double lastPointerInside() const { return m_lastPointerInside; }
    void setLastPointerInside(double continuousSeconds) { m_lastPointerInside = continuousSeconds; }
    void touchPointer(); // lastPointerInside = now
    void pushPointerToDistantPast();
    const std::optional<DockGeometry>& geometry() const { return m_geometry; }
    const std::optional<ScreenInfo>& currentScreen() const { return m_currentScreen; }
    // The current screen when the system still lists it.
    std::optional<ScreenInfo> liveScreen() const;
    const std::optional<Rect>& lastScreenBounds() const { return m_lastScreenBounds; }
    const std::optional<DockPosition>& lastPosition() const { return m_lastPosition; }
    bool hasAutoHideTimer() const { return m_timer.isActive(); }
    bool hasPendingResize() const { return m_resizeTask.isActive(); }
    bool hasPendingResume() const { return m_sessionResumeTask.isActive(); }

    DockInteractionState& interaction() const { return *m_interaction; }
    DockHoverRouter& hover() const { return *m_hover; }
    DockPanelWindow& window() const { return *m_window; }
    DockSlideAnimator& slide() const { return *m_slide; }
    // Showing from the store's edge for this panel.
    DockPosition edge() const;

private:
    bool inactive() const;
    double now() const;
    bool motionAllowed() const;
    void finishHide();
    void resumeStepShow();
    void resumeStepSettle();

    Dependencies m_deps;
    std::function<void()> m_showSettings;
    std::unique_ptr<DockPanelWindow> m_window;
    TaskHandle m_timer;
    double m_lastPointerInside = 0;
    std::optional<DockGeometry> m_geometry;
    std::unique_ptr<DockSlideAnimator> m_slide;
    ScopedTask m_resizeTask;
    ScopedTask m_sessionResumeTask;
    std::optional<ScreenInfo> m_currentScreen;
    std::optional<Rect> m_lastScreenBounds;
    std::optional<DockPosition> m_lastPosition;
    bool m_desiredVisible = true;
    bool m_overlapHidden = false;
    bool m_introduced = false;
    bool m_closed = false;
    std::unique_ptr<DockInteractionState> m_interaction;
    std::unique_ptr<DockHoverRouter> m_hover;
    QMetaObject::Connection m_themeObserver;
    QMetaObject::Connection m_surfaceObserver;
    QMetaObject::Connection m_keyObserver;
};

} // namespace morvick
