/*
 * Assembles a whole platform out of simulations. Both constructors settle on a root folder and
 * then call build(), which makes the manual scheduler and the desktop first, then the facilities;
 * many of them are handed the desktop or one of its parts, so they work on shared simulated state.
 * The facilities are kept through general interfaces, and the accessors at the end cast them back
 * to the concrete classes build() chose. Teardown is spelled out in the destructor, because
 * facilities refer to the scheduler, the desktop and the folder.
 */
#include "platform/SimPlatform.h"

#include "platform/MediaKeyTap.h"
#include "platform/BluetoothDevices.h"

#include "platform/sim/SimAudioHardware.h"
#include "platform/sim/SimMediaStreams.h"
#include "platform/sim/SimDDCMonitor.h"
#include "platform/sim/SimPowerSources.h"
#include "platform/Backlight.h"
#include "foundation/Clock.h"
#include "foundation/Scheduler.h"
#include "platform/Accessibility.h"
#include "platform/Alerts.h"
#include "platform/ApplicationBundles.h"
#include "platform/AutomationConsent.h"
#include "platform/Files.h"
#include "platform/KeyboardFocusBroker.h"
#include "platform/Images.h"
#include "platform/LoginItem.h"
#include "platform/MemoryPressure.h"
#include "platform/OwnApplication.h"
#include "platform/ScriptHost.h"
#include "platform/StatusItem.h"
#include "platform/PlatformWidgets.h"
#include "platform/UserDefaults.h"
#include "platform/sim/SimAccessibility.h"
#include "platform/sim/SimAlerts.h"
#include "platform/sim/SimAppearance.h"
#include "platform/sim/SimAutomationConsent.h"
#include "platform/sim/SimConnectivity.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimDistributedNotifications.h"
#include "platform/sim/SimFocusedWindowWatch.h"
#include "platform/sim/SimGlobalEventMonitor.h"
#include "platform/sim/SimKeyEvents.h"
#include "platform/sim/SimNetworkPath.h"
#include "platform/sim/SimOwnApplication.h"
#include "platform/sim/SimProgramInstallation.h"
#include "platform/sim/SimPanelWindows.h"
#include "platform/sim/SimScriptHost.h"
#include "platform/sim/SimScreens.h"
#include "platform/sim/SimSessionState.h"
#include "platform/sim/SimSounds.h"
#include "platform/sim/SimSystemEvents.h"
#include "platform/sim/SimTrash.h"
#include "platform/MinimizeGestureTap.h"
#include "platform/WindowMinimizeHints.h"
#include "platform/sim/SimWindowCapture.h"
#include "platform/sim/SimWindowList.h"
#include "platform/sim/SimProcessWorld.h"
#include "platform/sim/SimWindowServer.h"
#include "platform/sim/SimWorkspace.h"
#include "platform/sim/SimCalendarStore.h"
#include "platform/sim/SimPasteboard.h"
#include "platform/sim/SimAudioProcesses.h"
#include "platform/sim/SimSecretStore.h"

#include <QDir>
#include <QTemporaryDir>

namespace morvick {

// m_temporary deletes the folder when it is destroyed, which happens only after the destructor's
// body has run.
SimPlatform::SimPlatform() : m_temporary(std::make_unique<QTemporaryDir>())
{
    m_root = m_temporary->path();
    build();
}

// With a folder from the caller m_temporary stays null, so the folder outlives the platform and a
// second one on the same root finds the preferences the first saved. The path is normalised:
// "/tmp/a/../b/" becomes "/tmp/b".
SimPlatform::SimPlatform(const QString& rootFolder) : m_root(QDir::cleanPath(rootFolder))
{
    // Makes missing parents too and accepts a folder that exists already. It comes before build(),
    // whose desktop is set up on this root.
    QDir().mkpath(m_root);
    build();
}

// The facility pointers belong to the base class, and a base is destroyed after the derived
// class's own members. Left to the language, they would still be alive when m_temporary deletes
// the folder; the resets let them go first, roughly in the reverse of the order in build().
SimPlatform::~SimPlatform()
{
    // The facilities go before the folder they live in.
    m_keyboard.reset();
    m_power.reset();
    m_ddc.reset();
    m_audioProcesses.reset();
    m_audio.reset();
    m_location.reset();
    m_calendarStore.reset();
    m_secrets.reset();
    m_pasteboard.reset();
    m_bluetoothDevices.reset();
    m_bluetooth.reset();
    m_wifi.reset();
    m_ownApplication.reset();
    m_globalEvents.reset();
    m_focusedWindowWatch.reset();
    m_keyboardFocus.reset();
    m_panelWindows.reset();
    m_images.reset();
    m_alerts.reset();
    m_statusItem.reset();
    m_windowServer.reset();
    m_windowCapture.reset();
    m_windowList.reset();
    m_processTable.reset();
    m_appearance.reset();
    m_screens.reset();
    m_keyEvents.reset();
    m_automationConsent.reset();
    m_scriptHost.reset();
    m_accessibility.reset();
    m_sounds.reset();
    m_loginItem.reset();
    m_memoryPressure.reset();
    m_networkPath.reset();
    m_systemEvents.reset();
    m_session.reset();
    m_distributed.reset();
    // The store saves pending edits in its destructor. Were the folder deleted by then, that save
    // would create the path again and leave it behind.
    m_defaults.reset();
    m_trash.reset();
    m_files.reset();
    m_bundles.reset();
    m_workspace.reset();
    // Goes after the workspace and the defaults store, which were built with a reference to it.
    m_scheduler.reset();
    // Last, since many facilities above were built with a reference to the desktop or to one of
    // its parts.
    m_desktop.reset();
}

// Runs once, from either constructor, with m_root already set. The order matters: a facility can
// only be given what stands above it.
void SimPlatform::build()
{
    // Kept by its concrete type for a moment, because manualClock() cannot be reached through the
    // general m_scheduler without a cast. The clock is taken before the move, which leaves
    // `scheduler` null.
    auto scheduler = std::make_unique<ManualScheduler>();
    m_clock = &scheduler->manualClock();
    m_scheduler = std::move(scheduler);
    // Runs on the scheduler's own clock, so the desktop and scheduled work agree on the time.
    m_desktop = std::make_unique<SimDesktop>(m_root, *m_clock);
    SimDesktop& desktop = *m_desktop;

    m_workspace = std::make_unique<SimWorkspace>(desktop, *m_scheduler);
    m_bundles = std::make_unique<ApplicationBundles>(
        QStringList{desktop.applicationsFolder(), desktop.homeFolder() + QStringLiteral("/Applications")});
    // Files and SimTrash are given the same Trash folder, so both look for thrown-away items in
    // one place.
    m_files = std::make_unique<Files>(Files::Locations{desktop.homeFolder(), desktop.trashFolder(), {}, {}, {}});
    m_trash = std::make_unique<SimTrash>(desktop.trashFolder());
    // The real file-backed store, writing below the simulated home. Its delayed saves wait on the
    // manual scheduler, so a test finds the file only after moving time on, synchronizing, or
    // destroying the store.
    m_defaults = std::make_unique<FileUserDefaultsStore>(desktop.homeFolder() + QStringLiteral("/Library/Preferences"),
                                                         *m_scheduler);
    m_distributed = std::make_unique<SimDistributedNotifications>(desktop);
    m_session = std::make_unique<SimSessionState>(desktop);
    m_systemEvents = std::make_unique<SimSystemEvents>(desktop);
    m_networkPath = std::make_unique<SimNetworkPath>(desktop);
    // Built without the desktop, so nothing done there moves it; a test drives it through
    // simMemoryPressure().
    m_memoryPressure = std::make_unique<SimMemoryPressure>();
    m_loginItem = std::make_unique<SimLoginItem>();
    m_sounds = std::make_unique<SimSounds>();
    m_accessibility = std::make_unique<SimAccessibility>(desktop.accessibility());
    // The script host and the automation consent below are both built on desktop.scripting().
    m_scriptHost = std::make_unique<SimScriptHost>(desktop.scripting());
    m_automationConsent = std::make_unique<SimAutomationConsent>(desktop.scripting());
    m_keyEvents = std::make_unique<SimKeyEvents>(desktop.faults());
    m_screens = std::make_unique<SimScreens>(desktop);
    m_appearance = std::make_unique<SimAppearance>(desktop);
    m_windowList = std::make_unique<SimWindowList>(desktop);
    m_processTable = std::make_unique<SimProcessTable>(desktop.processes());
    m_windowCapture = std::make_unique<SimWindowCapture>(desktop);
    m_minimizeGestures = std::make_unique<SimMinimizeGestureTap>();
    m_minimizeHints = std::make_unique<SimWindowMinimizeHints>();
    m_mediaKeyTap = std::make_unique<SimMediaKeyTap>();
    m_windowServer = std::make_unique<SimWindowServer>(desktop);
    // Comes from a factory function, so the concrete class is not named here and no accessor below
    // casts to it.
    m_statusItem = makeSimStatusItem();
    m_alerts = std::make_unique<SimAlerts>();
    m_images = std::make_unique<Images>();
    m_ownApplication = std::make_unique<SimOwnApplication>(desktop);
    m_installation = std::make_unique<SimProgramInstallation>();
    m_panelWindows = std::make_unique<SimPanelWindows>();
    m_keyboardFocus = std::make_unique<KeyboardFocusBroker>();
    m_focusedWindowWatch = std::make_unique<SimFocusedWindowWatch>(desktop);
    m_globalEvents = std::make_unique<SimGlobalEventMonitor>(desktop);
    m_wifi = std::make_unique<SimWiFi>(desktop.faults());
    m_bluetooth = std::make_unique<SimBluetooth>(desktop.faults());
    m_bluetoothDevices = std::make_unique<SimBluetoothDevices>();
    m_location = std::make_unique<SimLocationAuthorization>();
    m_audio = std::make_unique<SimAudioHardware>();
    m_mediaStreamPlayers = std::make_unique<SimMediaStreamPlayers>();
    m_nowPlaying = std::make_unique<SimNowPlayingCenter>();
    m_applicationAudio = std::make_unique<SimApplicationAudio>();
    m_audioProcesses = std::make_unique<SimAudioProcesses>();
    // Kept by its concrete type until `displays` is filled, since that list belongs to SimDDCBus.
    // The bus starts with one display, so code that looks for a monitor finds one without any
    // setup.
    auto ddc = std::make_unique<SimDDCBus>();
    ddc->displays << SimDDCBus::Display{QStringLiteral("HDMI Display"), 0x10AC, 0xA0C4, 0, std::make_shared<SimDDCMonitor>()};
    m_ddc = std::move(ddc);
    m_power = std::make_unique<SimPowerSources>();
    m_keyboard = std::make_unique<SimKeyboardState>();
    m_backlight = std::make_unique<SimBacklight>();
    m_calendarStore = std::make_unique<SimCalendarStore>();
    m_pasteboard = std::make_unique<SimPasteboard>();
    // Takes the address of the desktop's faults where others take the object itself; the desktop
    // has to outlive it all the same.
    m_secrets = std::make_unique<SimSecretStore>(&desktop.faults());
}

// static_cast checks nothing at run time: each accessor holds only while build() puts exactly this
// class into the matching pointer, so change both together. A const platform still hands out a
// changeable facility, because the constness of a unique_ptr does not extend to what it points to.
ManualScheduler& SimPlatform::manualScheduler() const { return static_cast<ManualScheduler&>(*m_scheduler); }
ManualClock& SimPlatform::manualClock() const { return manualScheduler().manualClock(); }
SimAlerts& SimPlatform::simAlerts() const { return static_cast<SimAlerts&>(*m_alerts); }
SimDistributedNotifications& SimPlatform::simDistributedNotifications() const
{
    return static_cast<SimDistributedNotifications&>(*m_distributed);
}
SimKeyEvents& SimPlatform::simKeyEvents() const { return static_cast<SimKeyEvents&>(*m_keyEvents); }
SimLoginItem& SimPlatform::simLoginItem() const { return static_cast<SimLoginItem&>(*m_loginItem); }
SimMemoryPressure& SimPlatform::simMemoryPressure() const { return static_cast<SimMemoryPressure&>(*m_memoryPressure); }
SimSounds& SimPlatform::simSounds() const { return static_cast<SimSounds&>(*m_sounds); }
SimMinimizeGestureTap& SimPlatform::simMinimizeGestures() const
{
    return static_cast<SimMinimizeGestureTap&>(*m_minimizeGestures);
}

SimBluetoothDevices& SimPlatform::simBluetoothDevices() const
{
    return static_cast<SimBluetoothDevices&>(*m_bluetoothDevices);
}
SimWindowMinimizeHints& SimPlatform::simMinimizeHints() const
{
    return static_cast<SimWindowMinimizeHints&>(*m_minimizeHints);
}
SimMediaKeyTap& SimPlatform::simMediaKeyTap() const { return static_cast<SimMediaKeyTap&>(*m_mediaKeyTap); }

SimWindowServer& SimPlatform::simWindowServer() const { return static_cast<SimWindowServer&>(*m_windowServer); }
SimPanelWindows& SimPlatform::simPanelWindows() const { return static_cast<SimPanelWindows&>(*m_panelWindows); }
SimWiFi& SimPlatform::simWiFi() const { return static_cast<SimWiFi&>(*m_wifi); }
SimBluetooth& SimPlatform::simBluetooth() const { return static_cast<SimBluetooth&>(*m_bluetooth); }
SimLocationAuthorization& SimPlatform::simLocation() const { return static_cast<SimLocationAuthorization&>(*m_location); }
SimAudioProcesses& SimPlatform::simAudioProcesses() const
{
    return static_cast<SimAudioProcesses&>(*m_audioProcesses);
}
SimPasteboard& SimPlatform::simPasteboard() const { return static_cast<SimPasteboard&>(*m_pasteboard); }
SimSecretStore& SimPlatform::simSecrets() const { return static_cast<SimSecretStore&>(*m_secrets); }
SimCalendarStore& SimPlatform::simCalendarStore() const { return static_cast<SimCalendarStore&>(*m_calendarStore); }

} // namespace morvick
