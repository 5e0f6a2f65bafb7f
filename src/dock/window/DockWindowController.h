#pragma once

#include "dock/window/DockPanelWindow.h"
#include "system/windows/DockWindowReservation.h"
#include "dock/window/FrontApplication.h"
#include "system/audio_display/DockHUDEvent.h"

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace morvick {

class Accessibility;
class Appearance;
class DesktopActivityGate;
class DisplayBrightness;
class DistributedNotifications;
class DockSpaceReservation;
class DockStatusHUD;
class DockStore;
class ExternalDisplayVolume;
class ExternalWindowFocusMonitor;
class FocusedWindowWatch;
class GlobalEventMonitor;
class NativeAlertQueue;
class PointerLocation;
class Scheduler;
class ScreenDockPanel;
class Screens;
class ShelfOverlapMonitor;
class SystemMediaKeys;
class SystemNoticeMonitor;
class SystemStatusMonitor;
class WindowObserverHub;
class WindowServer;
class Workspace;
struct DockPreferences;
struct ScreenInfo;
class PanelWindows;

// The one object through which the program drives the dock's windows: a panel
// per shown screen, kept in step with the screens and with everything in the
// store that changes the dock's size or placement; suspension with the
// desktop session; the dock's screen reservations; the store's errors as
// alerts; status notices to the HUD. Main thread, for the life of the process.
class DockWindowController final : public QObject {
    Q_OBJECT
public:
    struct Dependencies {
        DockStore& store;
        Screens& screens;
        Workspace& workspace;
        Scheduler& scheduler;
        const DesktopActivityGate& gate;
        Appearance& appearance;
        DistributedNotifications& distributed;
        WindowServer& windowServer;
        Accessibility& accessibility;
        const PointerLocation& pointer;
        NativeAlertQueue& alerts; // the store's errors go here
        // The desktop's focused window and clicks in other programs' windows:
        // either makes every panel give the keyboard back.
        FocusedWindowWatch& focusedWindows;
        GlobalEventMonitor& globalEvents;
        DockPanelWindowFactory makeWindow;
        int ownPid = 0;
        // How the overlap monitor learns of the front window. None: a plain
        // hub over accessibility, the workspace's frontmost application and
        // accessibility trust.
        std::unique_ptr<WindowObserverHub> overlapHub = {};
        std::unique_ptr<FrontApplication> overlapFront = {};
        std::function<bool()> overlapTrusted = {};
        // Makes the status HUD's window a dock panel, on every workspace.
        PanelWindows* panelWindows = nullptr;
    };
    using Panel = std::pair<quint32, std::unique_ptr<ScreenDockPanel>>;

    static constexpr const char* noticesCategory = "Notices";

    DockWindowController(Dependencies dependencies, std::function<void()> showSettings, QObject* parent = nullptr);
    ~DockWindowController() override;

    void syncPanels();
    void setSuspended(bool suspended);
    void showDocks();
    void revealHiddenDocks();
    QString layoutKey() const;
    static QString applicationSignature(const DockStore& store, int index);

    // --- Notices ---
    void configureMonitors();
    void presentNotice(const DockHUDEvent& event);
    std::optional<DockHUDEvent> outputDetail(const DockHUDEvent& event) const;
    // The refusal line for a device notice, none for other events.
    static std::optional<QString> skippedNoticeLine(const QString& reason, const DockHUDEvent& event);

    // --- State ---
    bool suspended() const { return m_suspended; }
    const QString& lastLayoutKey() const { return m_lastLayoutKey; }
    int syncCount() const { return m_syncCount; }
    // The panels in shown-screen order.
    QList<ScreenDockPanel*> panels() const;
    ScreenDockPanel* panel(quint32 displayNumber) const;
    DockSpaceReservation& spaceReservation() const { return *m_space; }
    ShelfOverlapMonitor& overlapMonitor() const { return *m_overlapMonitor; }
    ExternalWindowFocusMonitor& externalWindowFocus() const { return *m_externalWindowFocus; }
    SystemStatusMonitor& statusMonitor() const { return *m_statusMonitor; }
    SystemNoticeMonitor& noticeMonitor() const { return *m_noticeMonitor; }
    DockStatusHUD& statusHUD() const { return *m_statusHUD; }
    DisplayBrightness& displayBrightness() const { return *m_brightness; }
    SystemMediaKeys& mediaKeys() const { return *m_mediaKeys; }
    ExternalDisplayVolume& externalVolume() const { return *m_externalVolume; }
    // Log lines of refused or shown device notices, newest last (also logged).
    const QStringList& noticeLog() const { return m_noticeLog; }

private:
    // Runs `action` on every panel still open, after marking pointer activity;
    // nothing while suspended, and it stops as soon as the desktop goes inactive.
    void forEachOpenPanel(const std::function<void(ScreenDockPanel&)>& action);
    void releaseAllFocus();
    void observeStore();
    void storeChanged();
    void logNotice(const QString& line);
    void logSkippedNotice(const QString& reason, const DockHUDEvent& event);
    bool gateSet() const;
    void reserve(const QList<ScreenInfo>& screens, const QList<ScreenInfo>& shown);

    Dependencies m_deps;
    std::function<void()> m_showSettings;
    std::vector<Panel> m_panels;
    std::unique_ptr<DockSpaceReservation> m_space;
    std::unique_ptr<ShelfOverlapMonitor> m_overlapMonitor;
    std::unique_ptr<ExternalWindowFocusMonitor> m_externalWindowFocus;
    QString m_lastLayoutKey;
    bool m_suspended = false;
    std::unique_ptr<SystemStatusMonitor> m_statusMonitor;
    std::unique_ptr<SystemNoticeMonitor> m_noticeMonitor;
    std::unique_ptr<DockStatusHUD> m_statusHUD;
    std::unique_ptr<DisplayBrightness> m_brightness;
    std::unique_ptr<SystemMediaKeys> m_mediaKeys;
    std::unique_ptr<ExternalDisplayVolume> m_externalVolume;
    QList<QMetaObject::Connection> m_observers;
    bool m_storePassPending = false;
    std::optional<QString> m_lastErrorSeen;
    int m_syncCount = 0;
    QStringList m_noticeLog;
    std::unique_ptr<DockPreferences> m_lastPreferences;
};

} // namespace morvick
