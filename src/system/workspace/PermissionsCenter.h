#pragma once

#include "foundation/Observable.h"
#include "platform/CalendarStore.h"
#include "system/workspace/IntegrationPermission.h"
#include "system/workspace/PermissionAccess.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

namespace morvick {

class Accessibility;
class AutomationPermission;
class DesktopActivityGate;
class Scheduler;
class WindowServer;
class Workspace;

// What the permissions centre needs of the integrations' own services; the dock
// store answers for them.
class PermissionServices {
public:
    virtual ~PermissionServices() = default;
    virtual bool claudeCodeHooksInstalled() const = 0;
    virtual void installClaudeCodeHooks() = 0;
    virtual CalendarAuthorization eventsAuthorization() const = 0;
    virtual CalendarAuthorization remindersAuthorization() const = 0;
    virtual void requestCalendarAccess() = 0;
    virtual void requestRemindersAccess() = 0;
    virtual void connectBrowser(const QString& bundleIdentifier) = 0;
    virtual void connectMediaPlayer(const QString& bundleIdentifier) = 0;
    // Re-reads Xcode's state; `done` runs on the main thread when it finished.
    virtual void refreshXcode(std::function<void()> done) = 0;
};

// The one observable holder of every permission the program shows: the three
// desktop permissions and, per integration, whether its application is
// installed and running and whether Morvick may drive it. Main thread only.
class PermissionsCenter : public Observable {
    Q_OBJECT
public:
    static constexpr const char* privacyPaneBase = "x-apple.systempreferences:com.apple.preference.security?Privacy_";
    // Pause between opening an application in the background and asking for consent.
    static constexpr double launchSettleDelay = 0.3;

    struct Dependencies {
        Workspace& workspace;
        Accessibility& accessibility;
        WindowServer& windowServer; // screen-capture preflight
        AutomationPermission& automation;
        Scheduler& scheduler;
        const DesktopActivityGate& gate;
        PermissionServices& services;
        QString trashFolder; // the user's Trash, from the password database's home
    };

    explicit PermissionsCenter(Dependencies dependencies, QObject* parent = nullptr);
    ~PermissionsCenter() override;

    bool accessibility() const { return m_accessibility; }
    bool screenRecording() const { return m_screenRecording; }
    bool fullDiskAccess() const { return m_fullDiskAccess; }
    const QHash<IntegrationPermission, PermissionAccess>& access() const { return m_access; }
    std::optional<PermissionAccess> access(IntegrationPermission integration) const;
    const QHash<IntegrationPermission, QUrl>& appURLs() const { return m_appURLs; }
    const std::optional<IntegrationPermission>& busy() const { return m_busy; }
    const std::optional<QString>& error() const { return m_error; }
    bool isRefreshing() const { return m_refreshing; }

    // The bundle identifiers under which an integration's application is looked for.
    static QStringList bundleIdentifiers(IntegrationPermission integration);

    void refreshSystemPermissions();
    // Asynchronous; `done` runs when the refresh ended (or did not start).
    void refresh(std::function<void()> done = {});
    void request(IntegrationPermission integration, std::function<void()> done = {});
    // Pane names are letters, digits and underscores ("Automation", "AllFiles").
    void openPrivacySettings(const QString& pane);
    void requestAccessibility();

private:
    struct RefreshRun;
    void refreshStep(std::shared_ptr<RefreshRun> run);
    void finishRefresh(const std::shared_ptr<RefreshRun>& run, bool publish);
    void requestAutomation(IntegrationPermission integration, std::function<void()> done);
    void askAutomation(IntegrationPermission integration, std::function<void()> done);
    void endRequest(const std::function<void()>& done);
    bool desktopInactive() const;
    bool isRunning(const QString& bundleIdentifier) const;

    Dependencies m_deps;
    bool m_accessibility = false;
    bool m_screenRecording = false;
    bool m_fullDiskAccess = false;
    QHash<IntegrationPermission, PermissionAccess> m_access;
    QHash<IntegrationPermission, QUrl> m_appURLs;
    std::optional<IntegrationPermission> m_busy;
    std::optional<QString> m_error;
    bool m_refreshing = false;
};

} // namespace morvick
