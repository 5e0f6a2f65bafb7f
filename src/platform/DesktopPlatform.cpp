#include "platform/DesktopPlatform.h"
#include "platform/DeferredCalendarStore.h"

#include "platform/linux/LinuxDDCBus.h"
#include "platform/linux/LinuxBacklight.h"
#include "platform/linux/LinuxPowerSources.h"
#include "platform/linux/ServerAudioProcesses.h"
#include "platform/linux/SoundServer.h"
#include "platform/linux/PulseServerWatch.h"
#include "platform/sim/SimAudioProcesses.h"
#include "platform/sim/apps/SimMeetingApps.h"
#include "platform/linux/ServerAudioHardware.h"
#include "platform/sim/SimDDCMonitor.h"
#include "platform/sim/SimPowerSources.h"
#include "platform/sim/SimAudioHardware.h"
#include "foundation/Clock.h"
#include "foundation/Scheduler.h"
#include "platform/Accessibility.h"
#include "platform/Alerts.h"
#include "platform/ApplicationBundles.h"
#include "platform/AutomationConsent.h"
#include "platform/Files.h"
#include "platform/FocusedWindowWatch.h"
#include "platform/GlobalEventMonitor.h"
#include "platform/Appearance.h"
#include "platform/Images.h"
#include "platform/OwnApplication.h"
#include "platform/KeyEvents.h"
#include "platform/KeyboardFocusBroker.h"
#include "platform/FloatingWindows.h"
#include "platform/PanelWindows.h"
#include "platform/ScriptHost.h"
#include "platform/StatusItem.h"
#include "platform/PlatformWidgets.h"
#include "platform/Sounds.h"
#include "platform/UserDefaults.h"
#include "platform/Workspace.h"
#include "platform/linux/LinuxAppearance.h"
#include "platform/linux/LinuxDesktopSession.h"
#include "platform/linux/DBusThumbnailer.h"
#include "platform/linux/MprisNowPlayingCenter.h"
#include "platform/linux/MprisPlayers.h"
#include "platform/linux/MediaBackend.h"
#include "platform/sim/SimMediaStreams.h"
#include "platform/linux/LinuxFiles.h"
#include "platform/linux/LinuxLoginItem.h"
#include "platform/linux/LinuxMemoryPressure.h"
#include "platform/linux/LinuxNetworkPath.h"
#include "platform/linux/LinuxScreens.h"
#include "platform/linux/LinuxSystemEvents.h"
#include "platform/linux/LinuxTrash.h"
#include "platform/linux/DesktopEntries.h"
#include "platform/linux/LinuxApplicationBundles.h"
#include "platform/linux/LinuxIconTheme.h"
#include "platform/linux/LinuxImages.h"
#include "platform/linux/X11ClientWindows.h"
#include "platform/linux/X11Desktop.h"
#include "platform/linux/X11Workspace.h"
#include "platform/linux/X11FocusedWindowWatch.h"
#include "platform/linux/X11GlobalEventMonitor.h"
#include "platform/linux/X11KeyEvents.h"
#include "platform/linux/X11TestKeyPoster.h"
#include "platform/linux/X11KeyboardState.h"
#include "platform/linux/LinuxPowerSupply.h"
#include "platform/linux/X11CompositorWatch.h"
#include "platform/linux/X11MinimizeGestureTap.h"
#include "platform/linux/X11WindowMinimizeHints.h"
#include "platform/linux/X11MediaKeyTap.h"
#include "platform/linux/X11KeyboardFocusBroker.h"
#include "platform/linux/X11PanelWindows.h"
#include "platform/linux/X11WindowAccessibility.h"
#include "platform/linux/X11WindowCapture.h"
#include "platform/linux/X11WindowList.h"
#include "platform/linux/LinuxProcessTable.h"
#include "platform/linux/LinuxProgramInstallation.h"
#include "platform/linux/X11WindowServer.h"
#include "platform/MinimizeGestureTap.h"
#include "platform/WindowMinimizeHints.h"
#include "platform/sim/SimAccessibility.h"
#include "platform/sim/SimAppearance.h"
#include "platform/sim/SimAutomationConsent.h"
#include "platform/sim/SimConnectivity.h"
#include "platform/linux/LinuxLocationAuthorization.h"
#include "platform/sim/SimCalendarStore.h"
#include "platform/linux/CalendarServer.h"
#include "platform/linux/ModuleEntries.h"
#include "platform/DeferredSecretStore.h"
#include "platform/PlatformModule.h"
#include "platform/linux/QtClipboardPasteboard.h"
#include "platform/sim/SimPasteboard.h"
#include "platform/sim/SimSecretStore.h"
#include "platform/linux/LinuxRadios.h"
#include "platform/linux/BlueZDevices.h"
#include "platform/BluetoothDevices.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimDistributedNotifications.h"
#include "platform/sim/SimFocusedWindowWatch.h"
#include "platform/sim/SimGlobalEventMonitor.h"
#include "platform/sim/SimKeyEvents.h"
#include "platform/sim/SimOwnApplication.h"
#include "platform/sim/SimPanelWindows.h"
#include "platform/sim/SimScriptHost.h"
#include "platform/sim/SimWindowCapture.h"
#include "platform/sim/SimWindowList.h"
#include "platform/sim/SimProcessWorld.h"
#include "platform/sim/SimWindowServer.h"
#include "platform/sim/SimWorkspace.h"
#include "platform/sim/SimWorldLoader.h"
#include "platform/sim/apps/SimApplications.h"
#include "platform/sim/apps/SimBrowsers.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDir>
#include <QGuiApplication>
#include <QInputMethod>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <unistd.h>

namespace morvick {

namespace {
Q_LOGGING_CATEGORY(lcDesktopPlatform, "morvick.platform")

// Without an X server to ask: the Caps Lock light and the input method's
// language, read when asked; nothing tells of their changes.
class KeyboardLights final : public KeyboardState {
public:
    bool capsLock() const override { return readLinuxCapsLockLight(); }
    QString inputSourceName() const override
    {
        const QInputMethod* input = QGuiApplication::inputMethod();
        return input ? input->locale().nativeLanguageName() : QString();
    }
};
} // namespace

QString DesktopPlatform::defaultRootFolder()
{
    return UserFolders::fromEnvironment().simulatedDesktop();
}

QString DesktopPlatform::runningWindowsFolder()
{
    const UserFolders folders = UserFolders::fromEnvironment();
    const QString base = folders.runtime.isEmpty() ? folders.cache() : folders.runtime + QStringLiteral("/morvick");
    return base + QStringLiteral("/windows");
}

namespace {
// A given root keeps everything of ours inside it, apart from the user's
// real home and its folders.
UserFolders foldersInside(const QString& root)
{
    UserFolders folders = UserFolders::fromEnvironment();
    folders.configHome = root + QStringLiteral("/config");
    folders.dataHome = root + QStringLiteral("/data");
    folders.stateHome = root + QStringLiteral("/state");
    folders.cacheHome = root + QStringLiteral("/cache");
    return folders;
}
} // namespace

DesktopPlatform::DesktopPlatform(const QString& rootFolder, Applications applications,
                                 std::optional<UserFolders> folders)
    : m_root(QDir::cleanPath(rootFolder.isEmpty() ? defaultRootFolder() : rootFolder))
    , m_folders(folders ? *folders : rootFolder.isEmpty() ? UserFolders::fromEnvironment() : foldersInside(m_root))
{
    m_realDesktop = applications == Applications::Desktop;
    // The desktop's own dock: an earlier Morvick's preferences come over
    // once, before anything is made in the folders they move between.
    if (m_realDesktop) {
        if (Result<bool> moved = migrateEarlierPreferences(m_folders); !moved)
            qCWarning(lcDesktopPlatform) << "The earlier preferences stay where they were:" << moved.error().message;
        else if (*moved)
            qCInfo(lcDesktopPlatform) << "The earlier preferences moved to" << m_folders.preferences();
        // The clipboard history the earlier run kept in the data folder.
        const QString history = QStringLiteral("clipboard.sealed");
        if (Result<bool> moved = migrateEarlierStateFile(m_folders, history); !moved)
            qCWarning(lcDesktopPlatform) << "The earlier clipboard history stays where it was:" << moved.error().message;
        else if (*moved)
            qCInfo(lcDesktopPlatform) << "The earlier clipboard history moved to" << m_folders.state();
    }
    m_clock = &SystemClock::shared();
    m_scheduler = std::make_unique<QtScheduler>(*m_clock);
    // Our windows among other programs' windows: real on an X11 desktop.
    m_x11 = X11Desktop::open();
    // The desktop's own dock on X11 shows only real applications: the
    // simulated world stays in memory, empty, and writes nothing.
    const bool worldless = m_realDesktop && m_x11;
    if (worldless)
        m_root.clear();
    else
        QDir().mkpath(m_root);
    m_desktop = std::make_unique<SimDesktop>(m_root, *m_clock);
    SimDesktop& desktop = *m_desktop;
    if (!worldless) {
        if (Status loaded = SimWorldLoader::loadFile(desktop, QString::fromLatin1(SimWorldLoader::defaultWorldResource));
            !loaded) {
            m_worldError = loaded.error();
            qCWarning(lcDesktopPlatform) << "The simulated world could not be loaded:" << loaded.error().message;
        }
    }
    // Real where this machine has the same thing.
    m_files = std::make_unique<Files>(linuxFileLocations(m_folders));
    // The Trash the desktop's file managers share.
    m_trash = std::make_unique<LinuxTrash>(m_files->trashFolder(), ::getuid());
    m_loginItem = std::make_unique<LinuxLoginItem>(m_folders.configHome, QCoreApplication::applicationFilePath());
    m_memoryPressure = std::make_unique<LinuxMemoryPressure>(*m_scheduler);
    m_screens = std::make_unique<LinuxScreens>();

    if (m_x11 && applications == Applications::Desktop) {
        // The desktop's own applications, through its window manager.
        m_entries = std::make_unique<DesktopEntries>(DesktopEntries::defaultApplicationFolders());
        m_workspace = std::make_unique<X11Workspace>(*m_x11, *m_entries, runningWindowsFolder());
        m_bundles = std::make_unique<LinuxApplicationBundles>(*m_entries, [workspace = m_workspace.get()] {
            QStringList ids;
            for (const RunningApplicationInfo& application : workspace->runningApplications())
                ids.append(application.bundleIdentifier);
            return ids;
        });
        m_iconTheme = std::make_unique<LinuxIconTheme>(m_x11.get());
        m_images = std::make_unique<LinuxImages>();
        m_processTable = std::make_unique<LinuxProcessTable>();
    } else {
        // Simulated: what only the other operating system has.
        m_workspace = std::make_unique<SimWorkspace>(desktop, *m_scheduler);
        m_bundles = std::make_unique<ApplicationBundles>(
            QStringList{desktop.applicationsFolder(), desktop.homeFolder() + QStringLiteral("/Applications")});
        m_images = std::make_unique<Images>();
        m_processTable = std::make_unique<SimProcessTable>(desktop.processes());
    }
    // The desktop's own dock keeps its preferences in the user's config
    // folder; the simulated desktop's dock in the simulated home.
    m_defaults = std::make_unique<FileUserDefaultsStore>(
        m_realDesktop ? m_folders.preferences() : desktop.homeFolder() + QStringLiteral("/Library/Preferences"),
        *m_scheduler);
    m_distributed = std::make_unique<SimDistributedNotifications>(desktop);
    // The desktop session, the clock and the network are this machine's.
    m_linuxSession = std::make_unique<LinuxDesktopSession>(QDBusConnection::systemBus(), QDBusConnection::sessionBus());
    m_session = std::make_unique<LinuxSessionState>(*m_linuxSession);
    followDesktopSession(*m_linuxSession);
    m_systemEvents = std::make_unique<LinuxSystemEvents>(QDBusConnection::systemBus());
    m_networkPath = std::make_unique<LinuxNetworkPath>(QDBusConnection::systemBus());
    // On the desktop, what plays is read from the session's players (MPRIS);
    // the simulated desktop keeps its scripted ones.
    if (m_x11 && applications == Applications::Desktop) {
        m_mediaPlayers = std::make_unique<MprisPlayers>(QDBusConnection::sessionBus());
        // Documents and videos get the previews the desktop's service draws.
        m_thumbnailer = std::make_unique<DBusThumbnailer>(QDBusConnection::sessionBus());
    }
    // What the dock plays itself goes through the media backend; the desktop's
    // media keys reach it over MPRIS.
    m_mediaStreamPlayers = std::make_unique<MediaBackendStreamPlayers>();
    m_nowPlaying = std::make_unique<MprisNowPlayingCenter>(QDBusConnection::sessionBus());
    // Our own windows are real: alerts, the system bell and the tray item.
    m_sounds = makeLinuxSounds();
    m_alerts = makeLinuxAlerts();
    m_statusItem = makeLinuxStatusItem(m_x11.get());
    m_accessibility = std::make_unique<SimAccessibility>(desktop.accessibility());
    m_scriptHost = std::make_unique<SimScriptHost>(desktop.scripting());
    m_automationConsent = std::make_unique<SimAutomationConsent>(desktop.scripting());
    // The desktop's light or dark scheme is real; a change is announced the
    // way the panels listen for it.
    m_simAppearance = std::make_unique<SimAppearance>(desktop);
    m_appearance = std::make_unique<LinuxAppearance>(*m_simAppearance, [&desktop] {
        desktop.postDistributedNotification(QStringLiteral("AppleInterfaceThemeChangedNotification"));
    });
    m_windowList = std::make_unique<SimWindowList>(desktop);
    m_windowCapture = std::make_unique<SimWindowCapture>(desktop);
    m_ownApplication = std::make_unique<SimOwnApplication>(desktop);
    m_installation = std::make_unique<LinuxProgramInstallation>();

    SimKeyEvents* simulatedKeys = nullptr;
    if (m_x11) {
        X11Desktop& x11 = *m_x11;
        // Other programs' windows, over a connection of their own; the
        // simulated applications keep their simulated windows.
        // Windows group into the applications the workspace lists, so a
        // tile's windows are those of the application it shows running.
        m_clientWindows = X11ClientWindows::open(dynamic_cast<const X11Workspace*>(m_workspace.get()));
        if (m_clientWindows) {
            m_accessibility = std::make_unique<X11WindowAccessibility>(*m_clientWindows, std::move(m_accessibility));
            m_windowList = std::make_unique<X11WindowList>(*m_clientWindows, std::move(m_windowList));
            m_windowCapture = std::make_unique<X11WindowCapture>(*m_clientWindows, std::move(m_windowCapture));
        }
        m_panelWindows = std::make_unique<X11PanelWindows>(x11);
        FloatingWindows::shared().setPanelWindows(m_panelWindows.get());
        m_keyboardFocus = std::make_unique<X11KeyboardFocusBroker>(x11);
        m_focusedWindowWatch = std::make_unique<X11FocusedWindowWatch>(x11);
        m_globalEvents = std::make_unique<X11GlobalEventMonitor>(x11);
        m_compositor = std::make_unique<X11CompositorWatch>(x11);
        if (auto* capture = dynamic_cast<X11WindowCapture*>(m_windowCapture.get()))
            QObject::connect(&WindowTranslucency::shared(), &WindowTranslucency::compositedChanged, m_compositor.get(),
                             [capture] { capture->holdEveryWindow(); });
        m_windowServer = std::make_unique<X11WindowServer>(x11);
        // Keys for the desktop's own applications are pressed on the X
        // server; the simulated applications receive simulated ones.
        std::unique_ptr<KeyEvents> poster;
        if (applications == Applications::Desktop) {
            poster = std::make_unique<X11TestKeyPoster>(x11.connection());
        } else {
            auto keys = std::make_unique<SimKeyEvents>(desktop.faults());
            simulatedKeys = keys.get();
            poster = std::move(keys);
        }
        m_keyEvents = std::make_unique<X11KeyEvents>(x11.connection(), std::move(poster));
        m_minimizeGestures = std::make_unique<X11MinimizeGestureTap>(*m_keyEvents);
        if (m_clientWindows)
            m_minimizeHints = std::make_unique<X11WindowMinimizeHints>(*m_clientWindows, x11, *m_workspace);
        m_mediaKeyTap = std::make_unique<X11MediaKeyTap>();
    } else {
        m_minimizeGestures = std::make_unique<SimMinimizeGestureTap>();
        m_mediaKeyTap = std::make_unique<SimMediaKeyTap>();
        m_panelWindows = std::make_unique<SimPanelWindows>();
        m_keyboardFocus = std::make_unique<KeyboardFocusBroker>();
        m_focusedWindowWatch = std::make_unique<SimFocusedWindowWatch>(desktop);
        m_globalEvents = std::make_unique<SimGlobalEventMonitor>(desktop);
        m_windowServer = std::make_unique<SimWindowServer>(desktop);
        auto keys = std::make_unique<SimKeyEvents>(desktop.faults());
        simulatedKeys = keys.get();
        m_keyEvents = std::move(keys);
    }
    if (!m_minimizeHints)
        m_minimizeHints = std::make_unique<SimWindowMinimizeHints>();
    m_applications = std::make_unique<SimApplications>(desktop, desktop.scripting(), desktop.accessibility());
    m_applications->install();
    // The simulated applications answer the keys the dock sends them.
    if (simulatedKeys)
        m_applications->receiveKeys(*simulatedKeys);
    m_browsers = std::make_unique<SimBrowsers>(desktop, desktop.scripting());
    m_browsers->install();
    makeRadios(desktop, applications == Applications::Simulated);
    // The sound server's outputs on this desktop, none while no server
    // answers; the simulated ones on the simulated desktop.
    const bool simulated = applications == Applications::Simulated;
    if (simulated) {
        m_audio = std::make_unique<SimAudioHardware>();
        m_applicationAudio = std::make_unique<SimApplicationAudio>();
    } else {
        m_applicationAudio = makeSoundServerApplicationAudio();
        // The server is reached on a thread of its own once something reads
        // or follows the outputs: the first frame never waits for it, and a
        // server that starts or restarts later is followed.
        auto audio = std::make_unique<ServerAudioHardware>(std::make_unique<NoAudioOutputs>());
        audio->keepConnected([] { return connectSoundServerOutputs(); }, PulseServerWatch::defaultSocketPath(), true);
        m_audio = std::move(audio);
    }
    // Who records or plays: the sound server's streams, followed without
    // waiting for the server and through its restarts; the simulated meeting
    // applications' otherwise.
    if (simulated) {
        auto processes = std::make_unique<SimAudioProcesses>();
        m_meetingApps = std::make_unique<SimMeetingApps>(desktop.accessibility(), *processes);
        m_meetingApps->followZoom(desktop);
        m_audioProcesses = std::move(processes);
    } else {
        m_audioProcesses = std::make_unique<ServerAudioProcesses>();
    }
    // The monitors' own controls and the panel's backlight are the
    // machine's: a demonstration on the simulated desktop never changes them.
    if (simulated)
        m_ddc = std::make_unique<SimDDCBus>();
    else
        m_ddc = std::make_unique<LinuxDDCBus>();
    // Batteries from UPower and BlueZ on the system bus where it runs.
    const QDBusConnection systemBus = QDBusConnection::systemBus();
    if (!simulated && systemBus.isConnected())
        m_power = std::make_unique<LinuxPowerSources>(systemBus);
    else
        m_power = std::make_unique<SimPowerSources>();
    // Caps Lock and the layout from the X server's keyboard.
    if (m_x11)
        m_keyboard = X11KeyboardState::open();
    if (!m_keyboard)
        m_keyboard = std::make_unique<KeyboardLights>();
    if (simulated)
        m_backlight = std::make_unique<SimBacklight>();
    else
        m_backlight = std::make_unique<LinuxBacklight>(systemBus);
}

void DesktopPlatform::makeRadios(SimDesktop& desktop, bool simulated)
{
    // The system's own services on this desktop, also where none runs yet: a
    // machine without NetworkManager or BlueZ has no Wi-Fi interface or
    // Bluetooth controller to show until one starts. The simulated radios
    // belong to the simulated desktop alone.
    if (!simulated) {
        const QDBusConnection bus = QDBusConnection::systemBus();
        m_wifi = std::make_unique<NetworkManagerWiFi>(bus);
        m_bluetooth = std::make_unique<BlueZBluetooth>(bus);
        m_bluetoothDevices = std::make_unique<BlueZDevices>(bus);
    } else {
        auto wifi = std::make_unique<SimWiFi>(desktop.faults());
        wifi->populateSample();
        m_wifi = std::move(wifi);
        auto bluetooth = std::make_unique<SimBluetooth>(desktop.faults());
        bluetooth->populateSample();
        // The same simulated devices, for the connection notices.
        auto devices = std::make_unique<SimBluetoothDevices>();
        for (const PairedBluetoothDevice& paired : bluetooth->pairedDevices())
            devices->pair(BluetoothDeviceState{paired.address, paired.name, {}, 0, paired.connected, false, {}});
        m_bluetooth = std::move(bluetooth);
        m_bluetoothDevices = std::move(devices);
    }
    if (simulated)
        m_location = std::make_unique<SimLocationAuthorization>();
    else
        m_location = std::make_unique<LinuxLocationAuthorization>();
    // The desktop's calendars where its data server runs; none where it does
    // not (what was written there would be lost); the samples on the simulated desktop.
    // Reached once something reads it: starting the data server for a dock
    // that shows no calendar would cost every start its wait.
    if (!simulated) {
        m_calendarStore = std::make_unique<DeferredCalendarStore>([] { return connectCalendarServer(); }, [] {
            return calendarServerAvailable() ? CalendarAuthorization::fullAccess : CalendarAuthorization::unavailable;
        });
    } else {
        auto calendars = std::make_unique<SimCalendarStore>();
        calendars->seedDemo(m_clock->now());
        m_calendarStore = std::move(calendars);
    }
    // The X server's clipboard wherever there is one; the keyring through
    // the Secret Service, a keyring in memory on the simulated desktop.
    if (m_x11)
        m_pasteboard = std::make_unique<QtClipboardPasteboard>();
    else
        m_pasteboard = std::make_unique<SimPasteboard>();
    if (simulated)
        m_secrets = std::make_unique<SimSecretStore>();
    else
        m_secrets = std::make_unique<DeferredSecretStore>([] {
            auto* open = PlatformModule::entry<modules::OpenKeyring>(QString::fromLatin1(modules::keyring), modules::openKeyring);
            return std::unique_ptr<SecretStore>(open ? open() : nullptr);
        });
}

void DesktopPlatform::followDesktopSession(LinuxDesktopSession& session)
{
    // Told the way the session monitor listens: power and session changes
    // through the workspace, the lock and the screen saver as distributed notices.
    Workspace& workspace = *m_workspace;
    QObject::connect(&session, &LinuxDesktopSession::willSleep, &workspace, &Workspace::willSleep);
    QObject::connect(&session, &LinuxDesktopSession::didWake, &workspace, &Workspace::didWake);
    QObject::connect(&session, &LinuxDesktopSession::activeChanged, &workspace, [&workspace](bool active) {
        if (active)
            emit workspace.sessionDidBecomeActive();
        else
            emit workspace.sessionDidResignActive();
    });
    SimDesktop& desktop = *m_desktop;
    QObject::connect(&session, &LinuxDesktopSession::lockedChanged, &workspace, [&desktop](bool locked) {
        desktop.postDistributedNotification(locked ? QStringLiteral("com.apple.screenIsLocked")
                                                   : QStringLiteral("com.apple.screenIsUnlocked"));
    });
    QObject::connect(&session, &LinuxDesktopSession::screenSaverChanged, &workspace, [&desktop](bool running) {
        desktop.postDistributedNotification(running ? QStringLiteral("com.apple.screensaver.didstart")
                                                    : QStringLiteral("com.apple.screensaver.didstop"));
    });
}

DesktopPlatform::~DesktopPlatform()
{
    // The session state reads the login session, which goes first.
    m_session.reset();
    // What talks to the X server goes before the connection's holder.
    m_statusItem.reset();
    m_globalEvents.reset();
    m_compositor.reset();
    m_focusedWindowWatch.reset();
    m_keyboardFocus.reset();
    m_panelWindows.reset();
    m_windowServer.reset();
    m_minimizeGestures.reset();
    m_minimizeHints.reset();
    m_mediaKeyTap.reset();
    m_windowCapture.reset();
    m_windowList.reset();
    m_processTable.reset();
    m_accessibility.reset();
    m_clientWindows.reset();
    m_keyEvents.reset();
    m_workspace.reset();
    m_x11.reset();
    m_appearance.reset();
    m_simAppearance.reset();
}

} // namespace morvick
