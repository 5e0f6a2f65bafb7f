#pragma once

#include "settings/SettingsSection.h"
#include "updates/MorvickUpdateService.h"

#include <QByteArray>
#include <QMetaObject>
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

class QAction;

namespace morvick {

class AppLocalization;
class DesktopActivityGate;
class DesktopSessionMonitor;
class DockImportCoordinator;
class DockStore;
class DockWindowController;
class DockWindowMinimizer;
class WindowMinimizeTransition;
class WindowPreviewService;
class MemoryRelief;
class MorvickMaintenance;
class MorvickMenuBarController;
class NativeAlertQueue;
class Platform;
class PointerLocation;
class SettingsNavigation;
class SettingsWindowController;
class SystemWorkspaceService;
class UserDefaultsDockPersistence;
class WelcomeWindowController;

// The owner of everything that lives as long as the process: it brings the
// program up in a fixed order, passes desktop-session changes on, opens the
// settings, and quits only after the store has flushed its state. Every action
// it hands out holds it weakly. Main thread.
class AppDelegate final : public QObject {
    Q_OBJECT
public:
    enum class TerminateReply { now, cancel, later };

    struct Options {
        QStringList arguments;
        // None: the process-wide gate.
        DesktopActivityGate* gate = nullptr;
        // Ends the process once the shutdown step is over (the reply to a
        // deferred termination).
        std::function<void()> terminateNow;
        // Where the diagnostic switches print; none: standard output.
        std::function<void(const QByteArray&)> diagnosticOutput;
        MorvickUpdateService::Configuration updates;
        // None: the real dock window controller over the platform.
        std::function<std::unique_ptr<DockWindowController>(DockStore&, NativeAlertQueue&, std::function<void()>)>
            makeDockController;
        // Told the name of each start-up and termination step as it begins.
        std::function<void(const QString& step)> trace;
        // Whether the left mouse button is held now (any thread); none: never.
        std::function<bool()> leftButtonDown;
        // The services no first frame shows start once a dock has painted
        // (or a few seconds on, when none does), and the allocator then
        // returns what the start used; otherwise all start at once.
        bool startServicesAfterFirstFrame = false;
    };

    AppDelegate(Platform& platform, Options options, QObject* parent = nullptr);
    ~AppDelegate() override;

    // The start-up sequence. An exit status when a diagnostic switch ran
    // instead (the process ends with it).
    std::optional<int> applicationDidFinishLaunching();
    void desktopSessionChanged(bool inactive);
    void openSettings(std::optional<SettingsSection> section);
    // "Morvick.showSettingsSection": a raw value opens that page; anything else the last one.
    void showSettingsSection(const QVariant& object);
    // The program was launched again while it runs.
    bool applicationShouldHandleReopen();
    TerminateReply applicationShouldTerminate();
    void applicationWillTerminate();

    // The application commands "Check for Updates…" and "Settings…" (Ctrl+,).
    // Both are in the context menu of the windows that carry them (settings,
    // onboarding); Ctrl+, works in every window of the program, as an
    // application's command does while it is in front.
    QAction* checkForUpdatesAction() const { return m_checkForUpdatesAction; }
    QAction* settingsAction() const { return m_settingsAction; }

    DockStore& store() const { return *m_store; }
    Platform& platform() const { return m_platform; }
    DesktopActivityGate& gate() const { return m_gate; }
    DesktopSessionMonitor& desktopSession() const { return *m_desktopSession; }
    SettingsNavigation& settingsNavigation() const { return *m_settingsNavigation; }
    MemoryRelief& memoryRelief() const { return *m_memoryRelief; }
    NativeAlertQueue& alerts() const { return *m_alerts; }
    MorvickUpdateService& updates() const { return *m_updates; }
    DockWindowMinimizer& minimizer() const { return *m_minimizer; }
    // The interface language; made at launch, before any text.
    AppLocalization& localization();
    MorvickMaintenance* maintenance() const { return m_maintenance.get(); }
    DockWindowController* dockController() const { return m_dockController.get(); }
    WindowPreviewService* windowPreviews() const { return m_windowPreviews.get(); }
    MorvickMenuBarController* menuBarController() const { return m_menuBarController.get(); }
    DockImportCoordinator* importCoordinator() const { return m_importCoordinator.get(); }
    SettingsWindowController* settingsController() const { return m_settingsController.get(); }
    WelcomeWindowController* welcomeController() const { return m_welcomeController.get(); }
    bool terminating() const { return m_terminating; }
    bool launched() const { return m_launched; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class ClosedWindow { settings, welcome };
    void trace(const char* step) const;
    void firstDockFrameShown();
    std::optional<int> runDiagnosticIfRequested();
    void startOnboardingIfNeeded();
    void importSettings();
    void releaseClosedWindowController(ClosedWindow which);
    void showDocks();
    QList<QAction*> commands() const;
    // Puts the application commands in the window's context menu.
    static void offerCommands(QWidget* window);

    Platform& m_platform;
    Options m_options;
    DesktopActivityGate& m_gate;

    std::unique_ptr<SystemWorkspaceService> m_workspace;
    std::unique_ptr<UserDefaultsDockPersistence> m_persistence;
    std::unique_ptr<DockStore> m_store;
    bool m_terminating = false;
    bool m_launched = false;
    std::unique_ptr<MorvickMaintenance> m_maintenance;
    std::unique_ptr<SettingsNavigation> m_settingsNavigation;
    std::unique_ptr<DesktopSessionMonitor> m_desktopSession;
    std::unique_ptr<NativeAlertQueue> m_alerts;
    std::unique_ptr<MemoryRelief> m_memoryRelief;
    std::unique_ptr<MorvickUpdateService> m_updates;
    std::unique_ptr<DockWindowMinimizer> m_minimizer;
    std::unique_ptr<WindowMinimizeTransition> m_minimizeTransition;
    std::unique_ptr<WindowPreviewService> m_windowPreviews;
    std::unique_ptr<AppLocalization> m_localization;
    std::unique_ptr<PointerLocation> m_pointer;
    std::unique_ptr<DockWindowController> m_dockController;
    std::unique_ptr<MorvickMenuBarController> m_menuBarController;
    std::unique_ptr<DockImportCoordinator> m_importCoordinator;
    std::unique_ptr<SettingsWindowController> m_settingsController;
    std::unique_ptr<WelcomeWindowController> m_welcomeController;
    QMetaObject::Connection m_settingsSectionObserver;
    QAction* m_checkForUpdatesAction = nullptr;
    QAction* m_settingsAction = nullptr;
};

} // namespace morvick
