#pragma once

#include "platform/Appearance.h"
#include "platform/NetworkPath.h"
#include "platform/Screens.h"
#include "platform/WindowServer.h"
#include "platform/Workspace.h"
#include "platform/sim/SimFaults.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QObject>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <memory>
#include <optional>

namespace morvick {

class Clock;
class SimAccessibilityWorld;
class SimScriptWorld;
class SimProcessWorld;

// An application installed in the simulated world. It is materialised as a real
// bundle folder (`<path>/Contents/Info.plist`, `Contents/Resources/AppIcon.png`)
// so that file-based code reads it like any other bundle.
struct SimInstalledApplication {
    QString bundleIdentifier{};
    QString name{};
    // Absolute path of the .app folder. Left empty, it becomes
    // `<root>/Applications/<name>.app`; a relative path is taken under the root.
    QString path{};
    QString version = QStringLiteral("1.0");
    bool agent = false;          // no dock tile, no menu bar (accessory)
    bool backgroundOnly = false; // no user interface at all (prohibited)
    QColor iconColor = QColor(0x4a, 0x90, 0xe2);
    QStringList urlSchemes{};      // schemes it handles ("http", "mailto" …)
    QStringList contentTypes{};    // document types it is the default for ("text/calendar" …)
    QString badge{};               // the system Dock's first badge (see setDockTileBadge)

    QString executableName() const { return name; }
    QString infoPlistPath() const { return path + QStringLiteral("/Contents/Info.plist"); }
    QString iconPath() const { return path + QStringLiteral("/Contents/Resources/AppIcon.png"); }
    ActivationPolicy activationPolicy() const
    {
        return backgroundOnly ? ActivationPolicy::Prohibited
                              : agent ? ActivationPolicy::Accessory : ActivationPolicy::Regular;
    }
};

// One window of a simulated application.
struct SimWindow {
    quint32 number = 0;  // assigned by addWindow when 0
    int ownerPid = 0;
    QString title{};
    QRectF bounds{};       // window-server coordinates (top-left origin)
    int layer = 0;
    bool onscreen = true;
    bool minimized = false;
    double alpha = 1.0;
    // How the window presents itself to accessibility, and how its
    // application answers a request to move or resize it (see
    // SimWindowAccessibility).
    QString subrole = QStringLiteral("AXStandardWindow");
    bool fullScreen = false;
    QSizeF minimumSize{};
    enum class Response {
        Obeys,     // takes the frame (no smaller than its minimum size)
        Fixed,     // its size and position cannot be set
        Fails,     // settable, but every write fails
        SnapsBack, // takes the frame, then at once puts itself back
        Late,      // takes the frame a moment after the write, its size rounded
                   // down to whole 8-point cells (a terminal under a window manager)
    };
    Response response = Response::Obeys;
    bool operator==(const SimWindow&) const = default;
};

struct SimRunningApplication {
    RunningApplicationInfo info{};
    bool refusesToQuit = false; // a polite terminate is refused (unsaved work)
};

struct SimLaunchOptions {
    bool activate = true;
    bool hidden = false;
    // A process id of its own (this program's real one, or an odd one a test
    // needs); otherwise the next free one. An id in use fails the launch.
    std::optional<int> pid {};
};

// The login session and power state of the simulated machine.
struct SimSession {
    bool hasSession = true;      // false: no session dictionary at all
    bool screenLocked = false;
    bool onConsole = true;
    bool loginDone = true;
    bool screenSaverRunning = false;
    bool systemSleeping = false;
    bool displaysSleeping = false;
    bool displayListFails = false; // the online display list cannot be read
};

// The window server's Dock-area state of the simulated machine.
struct SimDockServer {
    WindowServer::DockRectCalls calls = WindowServer::DockRectCalls::Orientation;
    bool canRegisterNotifications = true;
    DockArea area{QRectF(0, 1000, 1920, 80), 0, 2};
    QList<DockArea> writes{};      // every area written, oldest first
};

// Permissions the user has (not) granted to this program.
struct SimPermissions {
    bool accessibilityTrusted = true;
    bool screenCaptureAllowed = true;
};

// The simulated desktop: one world behind every simulated facility. Tests build
// it with the builder methods below; each builder raises the events a real
// desktop would, so facilities and their observers see the same sequence.
// Builders never fail on faults: faults are what the facilities answer.
class SimDesktop : public QObject {
    Q_OBJECT
public:
    // The file manager, which every simulated desktop runs.
    inline static const QString finderIdentifier = QStringLiteral("com.apple.finder");

    SimDesktop(QString rootFolder, const Clock& clock, QObject* parent = nullptr);
    ~SimDesktop() override;

    SimFaults& faults() { return m_faults; }
    const Clock& clock() const { return m_clock; }

    // Folders of the world, all under the root folder.
    const QString& rootFolder() const { return m_root; }
    QString applicationsFolder() const;
    QString homeFolder() const;
    QString trashFolder() const;

    // --- Installed applications ---
    // Installs (or replaces) an application and writes its bundle folder.
    const SimInstalledApplication& addApplication(SimInstalledApplication application);
    // Uninstalls it and removes its bundle folder.
    void removeApplication(const QString& bundleIdentifier);
    const SimInstalledApplication* installedApplication(const QString& bundleIdentifier) const;
    const SimInstalledApplication* installedApplicationAt(const QString& path) const;
    const QList<SimInstalledApplication>& installedApplications() const { return m_installed; }

    // --- Running applications ---
    // Starts an instance of an installed application; its pid, or 0 when it is
    // not installed or the id asked for is in use.
    int launch(const QString& bundleIdentifier, const SimLaunchOptions& options = {});
    void activate(int pid);
    void hide(int pid);
    void unhide(int pid);
    // Ends the process (no refusal here; see SimWorkspace for polite quits).
    void terminate(int pid);
    void setRefusesToQuit(int pid, bool refuses);
    // A running application changes how it takes part in the desktop (as one
    // may at any time, say to show a window or a Dock tile for a while).
    void setActivationPolicy(int pid, ActivationPolicy policy);

    // --- This program ---
    // This program joins the world as one of its running applications: the
    // installed one with this bundle identifier, running as process `pid`
    // (the program's real one). False when it is not installed or the id is taken.
    bool attachOwnProcess(const QString& bundleIdentifier, int pid);
    // 0 while the program is not part of the world.
    int ownProcessID() const { return m_ownPid; }

    const SimRunningApplication* application(int pid) const;
    // The oldest running instance of this bundle identifier / localised name.
    const SimRunningApplication* applicationByBundleId(const QString& bundleIdentifier) const;
    const SimRunningApplication* applicationByName(const QString& name) const;
    QList<RunningApplicationInfo> runningApplications() const;
    std::optional<RunningApplicationInfo> frontmostApplication() const;

    // --- Windows (front to back) ---
    quint32 addWindow(int pid, SimWindow window);
    void updateWindow(const SimWindow& window);
    void removeWindow(quint32 number);
    // The window comes in front of every other (its application is not
    // activated by this alone).
    void raiseWindow(quint32 number);
    const QList<SimWindow>& windows() const { return m_windows; }
    QList<SimWindow> windows(int pid) const;
    std::optional<SimWindow> window(quint32 number) const;

    // --- Screens (primary first) ---
    quint32 addScreen(ScreenInfo screen);
    void updateScreen(const ScreenInfo& screen);
    void removeScreen(quint32 displayNumber);
    void setMainScreen(quint32 displayNumber);
    const QList<ScreenInfo>& screens() const { return m_screens; }
    quint32 mainScreenNumber() const { return m_mainScreen; }

    // --- Appearance, network, permissions ---
    void setAppearance(const AppearanceSettings& appearance);
    const AppearanceSettings& appearance() const { return m_appearance; }
    void setNetworkPath(const NetworkPathStatus& status);
    const NetworkPathStatus& networkPath() const { return m_network; }
    SimPermissions& permissions() { return m_permissions; }

    // --- Session and power ---
    const SimSession& session() const { return m_session; }
    void setSession(const SimSession& session); // quietly: no notifications
    void lock();
    void unlock();
    void startScreenSaver();
    void stopScreenSaver();
    void sleep();
    void wake();
    void sleepDisplays();
    void wakeDisplays();
    void switchUserOut();
    void switchUserIn();

    // --- System clock ---
    void changeClock();
    void changeDay();
    void changeTimeZone();

    // --- The window server's Dock area ---
    SimDockServer& dockServer() { return m_dockServer; }
    // Another party (the system Dock) moves the area; registered listeners hear it.
    void moveDockArea(const QRectF& rect);

    // --- Badges on the system Dock's tiles, by bundle identifier ---
    // An empty label removes the badge.
    void setDockTileBadge(const QString& bundleIdentifier, const QString& label);
    const QHash<QString, QString>& dockTileBadges() const { return m_dockTileBadges; }

    // --- Distributed notifications ---
    void postDistributedNotification(const QString& name, const QVariantMap& userInfo = {});

    // --- Pointer presses in other programs' windows ---
    // The user presses a mouse button over another program's window.
    void pressInOtherWindow(bool rightButton = false);

    // --- What facilities did to the world (for assertions) ---
    struct OpenedURLs {
        QList<QUrl> urls;
        QString bundleIdentifier;
    };
    const QList<OpenedURLs>& openedURLs() const { return m_opened; }
    void recordOpenedURLs(OpenedURLs opened) { m_opened.append(std::move(opened)); }
    const QList<QStringList>& revealedItems() const { return m_revealed; }
    void recordRevealedItems(const QStringList& paths) { m_revealed.append(paths); }

    // --- Accessibility trees, scriptable behaviour and automation consent ---
    SimAccessibilityWorld& accessibility() { return *m_accessibility; }
    SimScriptWorld& scripting() { return *m_scripting; }
    // The processes its applications run (a terminal's shells and commands).
    SimProcessWorld& processes() { return *m_processes; }

signals:
    void applicationLaunched(const morvick::RunningApplicationInfo& application);
    void applicationTerminated(const morvick::RunningApplicationInfo& application);
    void applicationActivated(const morvick::RunningApplicationInfo& application);
    void applicationDeactivated(const morvick::RunningApplicationInfo& application);
    void applicationHidden(const morvick::RunningApplicationInfo& application);
    void applicationUnhidden(const morvick::RunningApplicationInfo& application);
    void activationPolicyChanged(const morvick::RunningApplicationInfo& application);
    void dockTileBadgesChanged();
    void windowsChanged();
    void screensChanged();
    void appearanceChanged();
    void networkPathChanged();
    void willSleep();
    void didWake();
    void screensDidSleep();
    void screensDidWake();
    void sessionDidResignActive();
    void sessionDidBecomeActive();
    void clockChanged();
    void dayChanged();
    void timeZoneChanged();
    void dockAreaMoved(const QRectF& rect);
    void distributedNotificationPosted(const QString& name, const QVariantMap& userInfo);
    void otherWindowPressed(bool rightButton);

private:
    SimRunningApplication* findRunning(int pid);
    void writeBundle(const SimInstalledApplication& application);
    void activateNext(int excludingPid);
    void setActive(int pid);

    QString m_root;
    const Clock& m_clock;
    SimFaults m_faults;
    std::unique_ptr<SimAccessibilityWorld> m_accessibility;
    std::unique_ptr<SimScriptWorld> m_scripting;
    std::unique_ptr<SimProcessWorld> m_processes;
    QList<SimInstalledApplication> m_installed;
    // Where each bundle identifier stands in m_installed: a world of
    // thousands of applications is asked about them by identifier all the time.
    QHash<QString, qsizetype> m_installedIndex;
    QList<SimRunningApplication> m_running;
    QList<SimWindow> m_windows;
    QList<ScreenInfo> m_screens;
    quint32 m_mainScreen = 0;
    AppearanceSettings m_appearance;
    NetworkPathStatus m_network;
    SimPermissions m_permissions;
    SimSession m_session;
    SimDockServer m_dockServer;
    QList<OpenedURLs> m_opened;
    QList<QStringList> m_revealed;
    QHash<QString, QString> m_dockTileBadges;
    int m_ownPid = 0;
    int m_nextPid = 400;
    quint32 m_nextWindow = 100;
    quint32 m_nextDisplay = 1;
};

} // namespace morvick
