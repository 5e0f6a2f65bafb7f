/*
 * Builds the shell's services over a Platform, launches them in a fixed order, and takes them down
 * again. The constructor wires the objects without starting the docks;
 * applicationDidFinishLaunching() then runs a diagnostic and returns its status, or starts the
 * store, maintenance, updates, docks and menu-bar item and schedules the import and onboarding.
 * Afterwards control comes in through callbacks: session changes, settings requests, closed
 * windows and quitting. The activity gate is shared by nearly all these parts, and while it is
 * suspended the settings do not open and the minimiser is not refreshed. Callbacks that lead back
 * here hold a QPointer, so one that arrives after destruction does nothing.
 */
#include "app/AppDelegate.h"
#include "app/ShellArtwork.h"
#include "platform/DDCBus.h"

#include "platform/linux/UserFolders.h"
#include "platform/ProcessTable.h"

#include "system/windows/WindowManagementService.h"

#include "model/DockWidgetKind.h"
#include "platform/ApplicationBundles.h"

#include "app/MorvickMaintenance.h"
#include "app/MorvickMenuBarController.h"
#include "app/ui/FirstDockFrame.h"
#include "app/ui/ShellWidgets.h"
#include "dock/model/DockImportCoordinator.h"
#include "dock/model/DockStore.h"
#include "dock/model/SystemDockImportService.h"
#include "dock/window/DockSpaceReservation.h"
#include "dock/window/DockWindowController.h"
#include "dock/window/PointerLocation.h"
#include "dock/window/ui/DockWindowControllerFactory.h"
#include "foundation/Logging.h"
#include "integrations/files/FileThumbnailService.h"
#include "foundation/Scheduler.h"
#include "model/UserDefaultsDockPersistence.h"
#include "app/ShellArtwork.h"
#include "onboarding/WelcomeState.h"
#include "onboarding/ui/WelcomeWindowController.h"
#include "platform/Files.h"
#include "platform/MemoryPressure.h"
#include "platform/Platform.h"
#include "platform/ProgramInstallation.h"
#include "platform/Workspace.h"
#include "platform/PowerSources.h"
#include "platform/UserDefaults.h"
#include "platform/WindowServer.h"
#include "platform/linux/DesktopSoundSettings.h"
#include "platform/linux/DesktopTouchpadSettings.h"
#include "platform/linux/LinuxPowerSupply.h"
#include "platform/sim/SimDesktop.h"
#include "settings/SettingsNavigation.h"
#include "settings/SettingsRequests.h"
#include "settings/ui/SettingsWindowController.h"
#include "foundation/DesktopWords.h"
#include "system/audio_display/AudioDisplayServices.h"
#include "system/audio_display/BluetoothBatteryReader.h"
#include "system/audio_display/AudioVolumeService.h"
#include "system/connectivity/SystemSettingsServices.h"
#include "system/connectivity/WiFiDiagnosis.h"
#include "system/session/DesktopActivityGate.h"
#include "system/session/DesktopSessionMonitor.h"
#include "system/session/DesktopSessionState.h"
#include "system/shell/AppLocalization.h"
#include "system/shell/MemoryRelief.h"
#include "system/shell/NativeAlertQueue.h"
#include "system/windows/DockWindowMinimizer.h"
#include "system/windows/ui/MinimizeSettingsSection.h"
#include "system/windows/WindowObserverHub.h"
#include "system/windows/WindowPreviewService.h"
#include "system/windows/ui/WindowMinimizeTransition.h"
#include "system/workspace/DockNotificationService.h"
#include "system/workspace/SystemWorkspaceService.h"
#include "widgets/framework/ui/DockWidgetLiveBodies.h"

#include <QAction>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>
#include <QKeyEvent>
#include <QWidget>
#include <QPointer>
#include <cstdio>

namespace morvick {

namespace {
// Handed to the workspace service and the Wi-Fi diagnosis as this program's own identifier, and to
// the persistence on the simulated desktop alone. On a real desktop the persistence gets nullopt
// instead.
constexpr auto bundleIdentifier = "app.morvick.Morvick";
// Docks that start hidden paint nothing: the later services start anyway.
constexpr double firstFrameFallbackSeconds = 3.0;
}

// The order of construction is the order of dependence: the store takes references to the
// workspace service and the persistence, and later services take the gate. Moving a block up can
// hand out a reference to something not yet made. The gate is the shared one unless the options
// bring their own, and the platform is kept by reference, so it has to outlive this object.
AppDelegate::AppDelegate(Platform& platform, Options options, QObject* parent)
    : QObject(parent)
    , m_platform(platform)
    , m_options(std::move(options))
    , m_gate(m_options.gate ? *m_options.gate : DesktopActivityGate::shared())
{
    // The gate's first use: it starts from the session as it is now.
    m_gate.primeFromSession(platform.sessionState());

    // The texts name what the desktop shown has.
    setDesktopWords(platform.realDesktop() ? DesktopWords::thisDesktop : DesktopWords::simulated);
    // Every kind that has a live face on this desktop.
    setOfferedWidgetKinds(DockWidgetLiveBodies::liveKinds(platform.realDesktop()));
    SimDesktop& desktop = platform.desktop();
    m_workspace = std::make_unique<SystemWorkspaceService>(SystemWorkspaceService::Dependencies{
        platform.workspace(), platform.bundles(), platform.images(), platform.windowList(), platform.accessibility(),
        platform.scheduler(), m_gate, QString::fromLatin1(bundleIdentifier),
        int(QCoreApplication::applicationPid()),
        {desktop.applicationsFolder(), desktop.homeFolder() + QStringLiteral("/Applications")}});
    // Creating the persistence runs the one-time migration, before the store reads.
    // The other system's sandboxed preferences exist only on the simulated desktop.
    m_persistence = std::make_unique<UserDefaultsDockPersistence>(
        platform.defaults().standard(), platform.files(),
        platform.realDesktop() ? std::nullopt : std::optional(QString::fromLatin1(bundleIdentifier)));
    // This first part is filled by position, so its order must match the fields of the struct, the
    // three null pointers included. What follows is set by name, and all of it has to be set
    // before the struct is moved into the store below.
    DockStore::Dependencies storeDependencies{
        *m_workspace, *m_persistence, platform.workspace(), platform.systemEvents(), platform.scheduler(), m_gate,
        platform.files(), platform.trash(), platform.images(), platform.sounds(), platform.defaults(),
        platform.accessibility(), platform.keyEvents(), platform.scriptHost(), platform.automationConsent(),
        platform.windowServer(), desktop.rootFolder(), nullptr, nullptr, nullptr, &platform.windowList(),
        m_options.leftButtonDown, &platform.calendarStore(), &platform.distributedNotifications(),
        &platform.pasteboard(), &platform.secrets()};
    storeDependencies.mediaPlayers = platform.mediaPlayers();
    // Previews of documents and videos, where the desktop draws them.
    FileThumbnailService::shared().setThumbnailer(platform.thumbnailer());
    storeDependencies.mediaStreamPlayers = &platform.mediaStreamPlayers();
    storeDependencies.nowPlaying = &platform.nowPlaying();
    storeDependencies.applicationAudio = &platform.applicationAudio();
    storeDependencies.processTable = &platform.processTable();
    // No notes application of this desktop takes notes from other programs:
    // quick notes stay in Morvick's own notes file.
    if (platform.realDesktop())
        storeDependencies.quickNotesFile = UserFolders::fromEnvironment().dataHome + QStringLiteral("/morvick/notes.json");
    storeDependencies.audioProcesses = &platform.audioProcesses();
    // The simulated applications write their records into the simulated home.
    if (!platform.realDesktop())
        storeDependencies.applicationsHome = desktop.homeFolder();
    // A run with a plain QCoreApplication has no screens to ask. The cast then gives null, the
    // display scale stays unset and no screen signals are connected.
    const bool onScreens = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
    if (onScreens)
        storeDependencies.displayScale = [] {
            // The sharpest screen decides: screens with ratios 1 and 2 give 2. Starting from 1
            // means an empty screen list still gives a usable scale, and a ratio below 1 never
            // lowers it.
            double scale = 1;
            for (const QScreen* screen : QGuiApplication::screens())
                scale = std::max(scale, screen->devicePixelRatio());
            return scale;
        };
    m_store = std::make_unique<DockStore>(std::move(storeDependencies));
    if (onScreens) {
        auto* application = static_cast<QGuiApplication*>(QCoreApplication::instance());
        // The raw store pointer is enough here because the store is also the context object of
        // both connections: Qt drops them when the store is destroyed, so the lambda is not called
        // with a dead pointer. A screen coming or going can change the largest ratio, which is why
        // both signals lead here.
        const auto rescaled = [store = m_store.get()] { store->displayScaleChanged(); };
        connect(application, &QGuiApplication::screenAdded, m_store.get(), rescaled);
        connect(application, &QGuiApplication::screenRemoved, m_store.get(), rescaled);
    }
    m_settingsNavigation = std::make_unique<SettingsNavigation>(SettingsSection::appearance);
    // The monitor gets a function rather than a value, so that each call reads the session afresh.
    // It is only built here; its reports begin with start() during launch.
    m_desktopSession = std::make_unique<DesktopSessionMonitor>(
        platform.workspace(), platform.distributedNotifications(),
        [&platform] { return DesktopSessionState::current(platform.sessionState()); }, m_gate);

    // The process-wide services of the shell.
    m_alerts = std::make_unique<NativeAlertQueue>(platform.alerts(), m_gate, platform.scheduler());
    m_memoryRelief = std::make_unique<MemoryRelief>(platform.memoryPressure(), platform.scheduler());
    {
        Platform* updatesPlatform = &platform;
        QPointer<AppDelegate> updatesOwner(this);
        // The panel and link callbacks reach the platform through a plain pointer, while the quit
        // callback goes through the QPointer to this delegate and so takes the same path as any
        // other quit. The last field passes the command line without its first entry, the program
        // itself: of "morvick --x" only "--x" remains.
        m_updates = std::make_unique<MorvickUpdateService>(MorvickUpdateService::Dependencies{
            platform.defaults().standard(), m_gate, m_options.updates,
            [updatesPlatform](MorvickUpdateModel& model) { return makeUpdatePanel(model, *updatesPlatform); },
            platform.installation(), platform.scheduler(), QCoreApplication::applicationVersion(),
            [updatesPlatform](const QUrl& url) {
                updatesPlatform->workspace().openURLs({url}, QString(), OpenConfiguration{}, nullptr, {});
            },
            [updatesOwner] {
                if (updatesOwner)
                    updatesOwner->applicationShouldTerminate();
            },
            m_options.arguments.mid(1)});
    }
    m_minimizer = std::make_unique<DockWindowMinimizer>(
        DockWindowMinimizer::Dependencies { platform.defaults().standard(), platform.accessibility(),
            platform.windowServer(), m_gate, platform.scheduler(), &platform.screens(), &platform.minimizeGestures(),
            &platform.workspace(), &platform.keyEvents(), int(QCoreApplication::applicationPid()),
            &platform.minimizeHints() });
    {
        // Minimiser and transition need each other: the transition asks the minimiser for its
        // targets and whether it is enabled, and the minimiser runs or cancels the transition. The
        // transition is therefore built second, around a pointer to the minimiser, and handed back
        // through setTransition(). Both pointers are plain, so neither object may be replaced
        // alone.
        DockWindowMinimizer* minimizer = m_minimizer.get();
        Platform* desktopPlatform = &platform;
        m_minimizeTransition = std::make_unique<WindowMinimizeTransition>(WindowMinimizeTransition::Dependencies {
            platform.accessibility(), platform.windowCapture(), platform.screens(), platform.workspace(), m_gate,
            platform.scheduler(),
            [minimizer](const QString& bundleIdentifier, quint32 display) -> std::optional<Rect> {
                // Targets are looked up by application, then by display. An unknown application
                // gives an empty map, so it ends in the same nullopt as a known application
                // without a target on this display: with targets on displays 1 and 2, asking for 3
                // gives none.
                const auto targets = minimizer->targets().value(bundleIdentifier);
                if (!targets.contains(display))
                    return std::nullopt;
                // Reached only when the display is present, so the default that value() returns
                // for a missing key is never mistaken for a real target rectangle.
                return targets.value(display);
            },
            [minimizer] { return minimizer->enabled(); },
            [desktopPlatform] { return desktopPlatform->appearance().current().reduceMotion; } });
        WindowMinimizeTransition* transition = m_minimizeTransition.get();
        m_minimizer->setTransition(
            [transition](const MinimizeRequest& request, std::function<void(MinimizeOutcome)> done) {
                transition->run(request, std::move(done));
            },
            [transition] { transition->cancel(); });
    }
    m_windowPreviews = std::make_unique<WindowPreviewService>(WindowPreviewService::Dependencies {
        platform.workspace(), platform.windowList(), platform.windowServer(), m_gate, &platform.accessibility(),
        &platform.windowCapture(), &platform.scheduler(), &platform.screens() });

    QPointer<AppDelegate> self(this);
    // The commands act in the window in front that carries them (settings,
    // onboarding); the popover has its own Ctrl+, that must not compete.
    m_checkForUpdatesAction = new QAction(this);
    m_checkForUpdatesAction->setShortcutContext(Qt::WindowShortcut);
    connect(m_checkForUpdatesAction, &QAction::triggered, this, [self] {
        if (self)
            self->m_updates->checkForUpdates();
    });
    // Neither action has a text yet. commands() sets both each time a window asks for them, so the
    // actions should be handed out through it rather than directly.
    m_settingsAction = new QAction(this);
    m_settingsAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma));
    m_settingsAction->setShortcutContext(Qt::WindowShortcut);
    m_settingsAction->setMenuRole(QAction::PreferencesRole);
    connect(m_settingsAction, &QAction::triggered, this, [self] {
        if (self)
            self->openSettings(std::nullopt);
    });
    // Ctrl+, in the program's other windows: what no window's own shortcut took.
    if (QCoreApplication* application = QCoreApplication::instance())
        application->installEventFilter(this);
}

// The event filter and the settings observer go first, so no key or request reaches a
// half-destroyed delegate. The monitor is stopped while the objects its callback uses still exist.
// The offered widget kinds are process-wide state set by the constructor, so they are put back for
// whatever runs next in the same process.
AppDelegate::~AppDelegate()
{
    if (QCoreApplication* application = QCoreApplication::instance())
        application->removeEventFilter(this);
    QObject::disconnect(m_settingsSectionObserver);
    m_desktopSession->stop();
    setOfferedWidgetKinds(std::nullopt);
}

// Made on first use and then kept. Launch calls this early for its effect alone, before the
// diagnostics and before any window; openSettings() later receives the same object.
AppLocalization& AppDelegate::localization()
{
    if (!m_localization) {
        m_localization =
            std::make_unique<AppLocalization>(m_platform.defaults().standard(), m_platform.defaults().global());
    }
    return *m_localization;
}

// Reports the named launch or shutdown step to the option's callback, and does nothing without
// one. Each call stands before the work it names, so the last step reported is the one that was
// under way.
void AppDelegate::trace(const char* step) const
{
    if (m_options.trace)
        m_options.trace(QString::fromLatin1(step));
}

// Installed on the application, so it sees the events of its objects in the main thread and must
// turn the others away cheaply: the type is tested before the cast to QKeyEvent. Returning false
// lets an event go on as usual.
bool AppDelegate::eventFilter(QObject* watched, QEvent* event)
{
    // A key reaches the window first and then its focus widget: taken at the
    // first of them, it opens the settings once.
    if (event->type() != QEvent::KeyPress || !(watched->isWidgetType() || watched->isWindowType()))
        return false;
    // The keypad flag is masked out before comparing, so Ctrl with a keypad comma counts too. The
    // comparison is exact otherwise: Ctrl+Shift with a comma leaves Shift in the modifiers,
    // differs from plain Ctrl and passes through.
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Comma || (key->modifiers() & ~Qt::KeypadModifier) != Qt::ControlModifier)
        return false;
    openSettings(std::nullopt);
    // The key counts as handled even when openSettings() declined because the gate is suspended;
    // it does not travel on to the focus widget.
    return true;
}

// With this policy Qt builds the context menu from the widget's own list of actions. Nothing is
// added to that list here: the window controllers receive the actions from commands() when they
// are built.
void AppDelegate::offerCommands(QWidget* window)
{
    if (window)
        window->setContextMenuPolicy(Qt::ActionsContextMenu);
}

// The texts are translated at each call, so a window built after a language change gets the new
// words. Both windows share the same two action objects, which belong to this delegate; a caller
// must not delete them.
QList<QAction*> AppDelegate::commands() const
{
    m_checkForUpdatesAction->setText(QCoreApplication::translate("AppDelegate", "Check for Updates…"));
    m_settingsAction->setText(QCoreApplication::translate("AppDelegate", "Settings…"));
    return {m_checkForUpdatesAction, m_settingsAction};
}

// A returned status means a diagnostic ran in place of the shell, and the caller should exit with
// it; nullopt means the shell is up. The numbered steps depend on each other: the store starts
// before the controllers that show it, and the shared service tables are filled before the windows
// that read them.
std::optional<int> AppDelegate::applicationDidFinishLaunching()
{
    // 1. An accessory: no entry of its own in the task list, and closing the
    // last window never ends it.
    trace("accessory");
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QGuiApplication::setQuitOnLastWindowClosed(false);

    // 2. The interface language, before any text is made.
    trace("localization");
    localization();

    // 3. A diagnostic switch replaces everything below.
    if (auto status = runDiagnosticIfRequested())
        return status;

    QPointer<AppDelegate> self(this);
    // 4. The session monitor reports the current state at once.
    trace("desktopSession.start");
    // The first report can arrive inside this call, when the maintenance, the dock controller and
    // the menu-bar controller do not exist yet. That is why desktopSessionChanged() tests those
    // for null but uses the store, the updates and the minimiser, made in the constructor,
    // directly.
    m_desktopSession->start([self](bool inactive) {
        if (self)
            self->desktopSessionChanged(inactive);
    });

    // 5. Memory relief and the store.
    trace("memoryRelief.start");
    m_memoryRelief->start();
    trace("store.start");
    // The deferral has to be asked for before start(). firstDockFrameShown() lifts it, and is
    // registered further down under the same option: changing one condition without the other
    // would leave the background services waiting for good.
    if (m_options.startServicesAfterFirstFrame)
        m_store->deferBackgroundServices();
    m_store->start();
    // What the system-settings panels make their controls from.
    SystemSettingsServices& settingsServices = SystemSettingsServices::shared();
    // The table is shared by the whole process, so it is emptied before filling. Otherwise a field
    // not set below, such as the dock reading on a desktop without favourites, would keep what an
    // earlier delegate put there.
    settingsServices = {};
    settingsServices.wifi = &m_platform.wifi();
    settingsServices.bluetooth = &m_platform.bluetooth();
    settingsServices.location = &m_platform.locationAuthorization();
    settingsServices.gate = &m_gate;
    settingsServices.scheduler = &m_platform.scheduler();
    settingsServices.workspace = &m_platform.workspace();
    settingsServices.images = &m_platform.images();
    settingsServices.appearance = &m_platform.appearance();
    settingsServices.overview.screens = &m_platform.screens();
    settingsServices.overview.networkPath = &m_platform.networkPath();
    settingsServices.overview.defaults = &m_platform.defaults();
    settingsServices.overview.accessibility = &m_platform.accessibility();
    settingsServices.overview.location = &m_platform.locationAuthorization();
    // Whether other windows' pixels can be read, as the platform answers it.
    settingsServices.overview.screenRecordingAllowed = [&windowServer = m_platform.windowServer()] {
        return windowServer.preflightScreenCaptureAccess();
    };
    // The favourites serve here only as a sign of what kind of desktop this is; their content is
    // not used. Without them the dock and trackpad readings stay unset.
    if (m_platform.bundles().desktopFavourites()) {
        // On a desktop of its own this program is the dock, and the desktop
        // keeps the touchpad settings.
        settingsServices.overview.dock = [store = m_store.get()]() -> std::optional<DockReading> {
            const DockPreferences& preferences = store->preferences();
            return DockReading{rawValue(preferences.position), preferences.autoHide, preferences.magnification};
        };
        settingsServices.overview.trackpad = [] {
            const DesktopTouchpadSettings touchpad = readDesktopTouchpadSettings();
            return TrackpadReading{touchpad.tapToClick, touchpad.naturalScroll};
        };
    }
    // This machine's battery and keyboard.
    settingsServices.overview.battery = []() -> std::optional<PowerSourceReading> {
        // Read anew at each call. A machine without a battery reading gives nullopt rather than an
        // empty reading, so the overview can tell "no battery" from "battery at 0". The power
        // source text is set only on mains and otherwise keeps the reading's default.
        const std::optional<LinuxPowerSupplyReading> supply = readLinuxPowerSupply();
        if (!supply)
            return std::nullopt;
        PowerSourceReading reading;
        reading.currentCapacity = supply->current;
        reading.maxCapacity = supply->maximum;
        reading.isCharging = supply->charging;
        if (supply->onMains)
            reading.powerSourceState = QStringLiteral("AC Power");
        reading.lowPowerMode = readLinuxPowerSaver(QDBusConnection::systemBus());
        return reading;
    };
    settingsServices.overview.capsLock = [keyboard = &m_platform.keyboardState()] { return keyboard->capsLock(); };
    settingsServices.overview.inputSource = [keyboard = &m_platform.keyboardState()] {
        return keyboard->inputSourceName();
    };
    // What the sound and display controls reach; the settings panel's sound
    // page follows the same outputs.
    AudioDisplayServices& audioServices = AudioDisplayServices::shared();
    audioServices = {};
    audioServices.audio = &m_platform.audio();
    audioServices.ddc = &m_platform.ddc();
    audioServices.defaults = &m_platform.defaults().standard();
    audioServices.scheduler = &m_platform.scheduler();
    audioServices.global = &m_platform.defaults().global();
    audioServices.sounds = &m_platform.sounds();
    audioServices.power = &m_platform.powerSources();
    audioServices.keyboard = &m_platform.keyboardState();
    audioServices.backlight = &m_platform.backlight();
    audioServices.keyTap = &m_platform.mediaKeyTap();
    audioServices.bluetooth = &m_platform.bluetoothDevices();
    // This desktop's accessories tell their batteries through BlueZ alone.
    if (m_platform.realDesktop()) {
        audioServices.bluetoothReport = &BluetoothBatteryReader::none();
        // The desktop's event-sounds switch; off where it keeps none.
        audioServices.feedbackWanted = [] { return readDesktopEventSounds().value_or(false); };
    }
    // The external volume is looked up in the shared table when a source is made, not now, so a
    // value put there after launch is still found. Each call makes a separate source owned by its
    // caller.
    settingsServices.makeSoundOutput = [audio = &m_platform.audio()]() -> std::unique_ptr<SoundOutputSource> {
        return std::make_unique<AudioVolumeService>(*audio, AudioDisplayServices::shared().externalVolume);
    };
    // QObject emits destroyed() from its own destructor, after the members of this class are gone.
    // The lambda therefore captures nothing and touches only the two process-wide tables, which
    // hold pointers to the gate and the platform's parts.
    connect(this, &QObject::destroyed, [] {
        SystemSettingsServices::shared() = {};
        AudioDisplayServices::shared() = {};
    });

    // 6. Maintenance, then the update service.
    trace("maintenance.start");
    m_maintenance = std::make_unique<MorvickMaintenance>(MorvickMaintenance::Dependencies{
        m_platform.defaults().standard(), m_platform.networkPath(), m_platform.workspace(),
        m_platform.systemEvents(), m_platform.scheduler(), m_gate, [self] {
            if (self)
                self->m_updates->checkInBackground();
        }});
    m_maintenance->start();
    trace("updates.start");
    m_updates->start();

    // 7. The dock window controller and the menu-bar controller.
    auto showSettings = [self] {
        if (self)
            self->openSettings(std::nullopt);
    };
    trace("dockController.create");
    // A controller supplied by the options replaces the whole branch below: no pointer location is
    // made and the store's windows get no placement. Code that uses m_pointer must allow for it
    // being null.
    if (m_options.makeDockController) {
        m_dockController = m_options.makeDockController(*m_store, *m_alerts, showSettings);
    } else {
        m_pointer = std::make_unique<QtPointerLocation>(m_platform.screens());
        // "Bring All Windows Here" gathers on the screen under the pointer.
        m_store->windows().setPlacement(&m_platform.screens(),
            [pointer = m_pointer.get()] { return std::optional<Point>(pointer->location()); });
        m_dockController = makeDockWindowController(m_platform, *m_store, m_gate, *m_pointer, *m_alerts,
            showSettings, [relief = m_memoryRelief.get()] { relief->requestRelief(); },
            [self] {
                if (self)
                    self->applicationShouldTerminate();
            },
            DockWindowServices { m_minimizer.get(), m_windowPreviews.get() });
    }
    trace("menuBarController.create");
    // The menu factory below outlives this function, yet captures these by reference. That holds
    // because capturing a reference binds to the object it refers to, not to the local name, and
    // the platform, the gate and the store live on.
    Platform& platform = m_platform;
    const DesktopActivityGate& gate = m_gate;
    DockStore& store = *m_store;
    m_menuBarController = std::make_unique<MorvickMenuBarController>(
        MorvickMenuBarController::Dependencies{store, platform.statusItem(), gate, platform.appearance(),
                                               platform.scheduler(), platform.globalEvents()},
        showSettings,
        [self] {
            if (self)
                self->m_updates->checkForUpdates();
        },
        [self] {
            if (self)
                self->applicationShouldTerminate();
        },
        [&platform, &gate, &store](const MenuCommands& commands) {
            return makeMenuView(store, platform, gate, commands);
        });

    // 8. Pages of the settings asked for by other parts.
    trace("settingsSection.observe");
    // Queued, so the settings open on a later turn of the event loop instead of inside the
    // sender's call. The connection is kept so that the destructor can cut it by itself.
    m_settingsSectionObserver = connect(
        &SettingsRequests::shared(), &SettingsRequests::showSettingsSection, this,
        [self](const QVariant& object) {
            if (self)
                self->showSettingsSection(object);
        },
        Qt::QueuedConnection);

    // 9. The docks.
    trace("docks.show");
    m_dockController->showDocks();
    if (m_options.startServicesAfterFirstFrame) {
        whenFirstDockFrameShown(
            [self] {
                if (self)
                    self->firstDockFrameShown();
            },
            firstFrameFallbackSeconds);
    }

    // 10. The minimiser reveals auto-hidden docks before a window flies into them.
    m_minimizer->willMinimize = [self] {
        if (self && self->m_dockController)
            self->m_dockController->revealHiddenDocks();
    };
    // When launched into a suspended session the minimiser is left alone here;
    // desktopSessionChanged() refreshes it once the session is active and the gate is open.
    if (!m_gate.suspended()) {
        trace("minimizer.refresh");
        m_minimizer->refresh();
    }

    // 11. The one-time import of the system Dock, from the simulated desktop's
    // home: the user's real home holds no such file, and must not be read. A
    // desktop whose applications are its own gives its favourites instead.
    trace("importCoordinator.create");
    ApplicationBundles* bundles = &m_platform.bundles();
    m_importCoordinator = std::make_unique<DockImportCoordinator>(
        *m_store,
        std::make_unique<SystemDockImportService>(m_platform.defaults(),
                                                  m_platform.realDesktop() ? QString() : m_platform.desktop().homeFolder(),
                                                  [bundles] { return bundles->desktopFavourites(); }),
        m_platform.defaults().standard());

    // 12. Once the menu-bar item and the docks are up: the import, then the
    // onboarding while it is not complete.
    m_platform.scheduler().after(this, 0.0, [self] {
        if (self)
            self->startOnboardingIfNeeded();
    });
    m_launched = true;
    return std::nullopt;
}

// Ends the deferral asked for before the store started. It runs after the first dock frame or,
// where none is painted, after the fallback of 3 seconds.
void AppDelegate::firstDockFrameShown()
{
    trace("firstFrame.services");
    m_store->startBackgroundServices();
    // What reading the desktop entries and drawing the first icons left free.
    m_memoryRelief->requestRelief();
}

// Gives an exit status if the arguments ask for a diagnostic, and nullopt otherwise. The Wi-Fi
// diagnosis is tested first and returns at once, so arguments asking for both run only that one.
std::optional<int> AppDelegate::runDiagnosticIfRequested()
{
    const QStringList& arguments = m_options.arguments;
    if (WiFiDiagnosis::wanted(arguments)) {
        trace("diagnostic.wifi");
        auto output = m_options.diagnosticOutput;
        if (!output) {
            output = [](const QByteArray& line) {
                std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
                std::fflush(stdout);
            };
        }
        // The diagnosis waits on the radios' worker and, when asked, on the
        // Location request: the caller exits once it printed.
        WiFiDiagnosis diagnosis({m_platform.wifi(), m_platform.bluetooth(), m_platform.locationAuthorization(), m_gate,
                                 m_platform.scheduler()},
                                QString::fromLatin1(bundleIdentifier));
        std::optional<QByteArray> line;
        QEventLoop loop;
        // The report may come before run() returns. quit() on a loop that is not yet running has
        // no lasting effect, so entering the loop afterwards would wait for a second report that
        // never comes. The loop is therefore entered only while no line has arrived.
        diagnosis.run(arguments, [&line, &loop](const QByteArray& report) {
            line = report;
            loop.quit();
        });
        if (!line)
            loop.exec();
        output(*line);
        return 0;
    }
    if (DockNotificationService::wantsDiagnostic(arguments)) {
        trace("diagnostic.badges");
        return runBadgeDiagnosis(arguments, m_platform);
    }
    return std::nullopt;
}

// The import goes first so that the onboarding opens on a store that already holds the imported
// items. It is offered at every launch, whether or not the onboarding is complete;
// importIfNeeded() decides if there is anything to do.
void AppDelegate::startOnboardingIfNeeded()
{
    trace("import");
    if (m_importCoordinator)
        m_importCoordinator->importIfNeeded();
    UserDefaults& defaults = m_platform.defaults().standard();
    if (WelcomeState(defaults).isCompleted())
        return;
    trace("onboarding.show");
    QPointer<AppDelegate> self(this);
    // Cleared before the new one is built: assigning over it would construct the second controller
    // while the first still existed, with two welcome windows on the same store.
    m_welcomeController.reset();
    m_welcomeController = std::make_unique<WelcomeWindowController>(
        WelcomeWindowController::Dependencies{*m_store, defaults, m_gate, m_platform.scheduler(),
                                              m_platform.loginItem(), &SystemSettingsServices::shared(),
                                              &m_platform.workspace(), &m_platform.bundles(),
                                              &m_platform.appearance(), m_platform.realDesktop(),
                                              brandIcon(104, 2.0), commands()},
        [self] {
            if (self)
                self->showDocks();
        },
        [self] {
            if (self)
                self->releaseClosedWindowController(ClosedWindow::welcome);
        });
    offerCommands(m_welcomeController->window());
    if (!m_welcomeController->state().isCompleted())
        m_welcomeController->show();
}

void AppDelegate::showDocks()
{
    if (m_dockController)
        m_dockController->showDocks();
}

// Passes the session's state to each part that exists at this moment. Going inactive also closes
// the popover, stops the minimiser and asks for memory relief, then returns early, so no waiting
// alert is presented to an absent user. Nothing reopens the popover on the way back.
void AppDelegate::desktopSessionChanged(bool inactive)
{
    trace(inactive ? "session.inactive" : "session.active");
    m_store->setSuspended(inactive);
    if (m_maintenance)
        m_maintenance->setInactive(inactive);
    m_updates->setDesktopInactive(inactive);
    if (m_dockController)
        m_dockController->setSuspended(inactive);
    if (inactive && m_menuBarController)
        m_menuBarController->closePopover();
    if (m_welcomeController)
        m_welcomeController->setDesktopInactive(inactive);
    if (inactive) {
        m_minimizer->stop();
        m_memoryRelief->requestRelief();
        return;
    }
    // An active session is not taken to mean an open gate: the gate is asked separately, and while
    // it is still suspended the minimiser stays stopped.
    if (!m_gate.suspended())
        m_minimizer->refresh();
    // Messages that waited while nobody could see them come now.
    m_alerts->presentNext();
}

// One settings window serves all requests: the first builds the controller, later ones show it
// again with the section asked for. A request made while the gate is suspended is dropped, not
// kept for later.
void AppDelegate::openSettings(std::optional<SettingsSection> section)
{
    if (m_gate.suspended())
        return;
    if (!m_settingsController) {
        QPointer<AppDelegate> self(this);
        m_settingsController = std::make_unique<SettingsWindowController>(
            *m_store, *m_settingsNavigation, localization(), m_platform.loginItem(), m_platform.scheduler(),
            &m_platform.screens(),
            [self] {
                if (self)
                    self->importSettings();
            },
            [self] {
                if (self)
                    self->releaseClosedWindowController(ClosedWindow::settings);
            },
            commands(),
            SettingsFacilities{m_updates.get(), m_platform.ddc().isAvailable(), brandIcon(96, 2.0),
                               /*minimizeIntoDockOffered=*/true, &m_platform.appearance(),
                               // The desktop's high-contrast switch; off where it keeps none.
                               m_platform.realDesktop() ? std::function<bool()>([] {
                                   return readDesktopHighContrast().value_or(false);
                               })
                                                        : std::function<bool()>()});
        DockWindowMinimizer* minimizer = m_minimizer.get();
        // The page receives a function that makes the section, not a finished widget. It refers to
        // the minimiser, which is created in the constructor and so exists before any settings
        // window.
        m_settingsController->addToPage(SettingsSection::behavior,
                                        [minimizer] { return new MinimizeSettingsSection(*minimizer); });
        offerCommands(m_settingsController->window());
    }
    m_settingsController->show(section);
}

// Takes the section by its raw name. An argument that is not a string leaves the section empty,
// and the settings open without a particular page being asked for.
void AppDelegate::showSettingsSection(const QVariant& object)
{
    std::optional<SettingsSection> section;
    if (object.typeId() == QMetaType::QString)
        section = settingsSectionFromRawValue(object.toString());
    openSettings(section);
}

bool AppDelegate::applicationShouldHandleReopen()
{
    openSettings(std::nullopt);
    return true;
}

// The import the user asks for in the settings. Unlike the one at launch it calls no
// importIfNeeded(), so it can be repeated. A failed read leaves the docks as they are and passes
// its message to the store.
void AppDelegate::importSettings()
{
    if (!m_importCoordinator)
        return;
    auto snapshot = m_importCoordinator->service().readSnapshot();
    if (!snapshot) {
        m_store->setErrorMessage(snapshot.error().message);
        return;
    }
    m_store->applySystemDockSnapshot(*snapshot);
}

// Frees a controller after its window closed, but only if the window is still hidden: one shown
// again in the meantime keeps its controller. Memory relief is requested only when something was
// really freed, so a late or repeated call costs nothing. The next opening builds a new
// controller.
void AppDelegate::releaseClosedWindowController(ClosedWindow which)
{
    bool released = false;
    if (which == ClosedWindow::settings && m_settingsController && !m_settingsController->isWindowVisible()) {
        m_settingsController.reset();
        released = true;
    }
    if (which == ClosedWindow::welcome && m_welcomeController && !m_welcomeController->isWindowVisible()) {
        m_welcomeController.reset();
        released = true;
    }
    if (released)
        m_memoryRelief->requestRelief();
}

// The answer is "later" each time, because the store finishes its work asynchronously and
// terminateNow then ends the program. The flag is never cleared: a second quit while the first is
// pending prepares nothing again and simply waits for the same callback.
AppDelegate::TerminateReply AppDelegate::applicationShouldTerminate()
{
    if (!m_terminating) {
        m_terminating = true;
        trace("store.prepareForTermination");
        QPointer<AppDelegate> self(this);
        m_store->prepareForTermination([self] {
            if (!self)
                return;
            self->trace("terminate.now");
            if (self->m_options.terminateNow)
                self->m_options.terminateNow();
        });
    }
    return TerminateReply::later;
}

// The reserved screen space is given back first. The store stops last, since the dock controller,
// the menu bar and the monitor's callback all work on it. The destructor stops the session monitor
// once more, so its stop() has to bear a second call.
void AppDelegate::applicationWillTerminate()
{
    trace("reservation.release");
    if (m_dockController)
        m_dockController->spaceReservation().release();
    trace("desktopSession.stop");
    m_desktopSession->stop();
    if (m_maintenance) {
        trace("maintenance.stop");
        m_maintenance->stop();
    }
    if (m_menuBarController) {
        trace("menuBar.tearDown");
        m_menuBarController->tearDown();
    }
    trace("minimizer.stop");
    m_minimizer->stop();
    trace("store.stop");
    m_store->stop();
}

} // namespace morvick
