#pragma once

#include <QString>
#include <memory>

namespace morvick {

class Clock;
class Scheduler;
class Workspace;
class ApplicationBundles;
class Files;
class Trash;
class UserDefaultsStore;
class DistributedNotifications;
class SessionState;
class SystemEvents;
class NetworkPath;
class MemoryPressure;
class LoginItem;
class Sounds;
class Accessibility;
class ScriptHost;
class AutomationConsent;
class KeyEvents;
class Screens;
class Appearance;
class WindowList;
class ProcessTable;
class WindowServer;
class WindowCapture;
class MinimizeGestureTap;
class WindowMinimizeHints;
class MediaKeyTap;
class StatusItem;
class Alerts;
class Images;
class OwnApplication;
class FocusedWindowWatch;
class GlobalEventMonitor;
class KeyboardFocusBroker;
class PanelWindows;
class SimDesktop;
class WiFi;
class Bluetooth;
class BluetoothDevices;
class LocationAuthorization;
class AudioHardware;
class AudioProcesses;
class DDCBus;
class PowerSources;
class KeyboardState;
class Backlight;
class CalendarStore;
class Pasteboard;
class SecretStore;
class MediaPlayers;
class Thumbnailer;
class ProgramInstallation;
class MediaStreamPlayers;
class NowPlayingCenter;
class ApplicationAudio;

// One implementation of every outside facility. Only the composition root and
// tests choose one; services are handed the facilities they use, never this.
class Platform {
public:
    virtual ~Platform();

    Clock& clock() const { return *m_clock; }
    Scheduler& scheduler() const { return *m_scheduler; }
    Workspace& workspace() const { return *m_workspace; }
    ApplicationBundles& bundles() const { return *m_bundles; }
    Files& files() const { return *m_files; }
    Trash& trash() const { return *m_trash; }
    UserDefaultsStore& defaults() const { return *m_defaults; }
    DistributedNotifications& distributedNotifications() const { return *m_distributed; }
    SessionState& sessionState() const { return *m_session; }
    SystemEvents& systemEvents() const { return *m_systemEvents; }
    NetworkPath& networkPath() const { return *m_networkPath; }
    MemoryPressure& memoryPressure() const { return *m_memoryPressure; }
    LoginItem& loginItem() const { return *m_loginItem; }
    Sounds& sounds() const { return *m_sounds; }
    Accessibility& accessibility() const { return *m_accessibility; }
    ScriptHost& scriptHost() const { return *m_scriptHost; }
    AutomationConsent& automationConsent() const { return *m_automationConsent; }
    KeyEvents& keyEvents() const { return *m_keyEvents; }
    Screens& screens() const { return *m_screens; }
    Appearance& appearance() const { return *m_appearance; }
    WindowList& windowList() const { return *m_windowList; }
    ProcessTable& processTable() const { return *m_processTable; }
    WindowServer& windowServer() const { return *m_windowServer; }
    // Pictures of other programs' windows for their previews.
    WindowCapture& windowCapture() const { return *m_windowCapture; }
    // The minimise gestures' filter on the user's clicks and keys.
    MinimizeGestureTap& minimizeGestures() const { return *m_minimizeGestures; }
    // Each tile's rectangle for the window manager's minimise effect, and
    // the windows it minimised.
    WindowMinimizeHints& minimizeHints() const { return *m_minimizeHints; }
    // The keyboard's volume, mute and brightness keys, taken from the desktop.
    MediaKeyTap& mediaKeyTap() const { return *m_mediaKeyTap; }
    StatusItem& statusItem() const { return *m_statusItem; }
    Alerts& alerts() const { return *m_alerts; }
    Images& images() const { return *m_images; }
    OwnApplication& ownApplication() const { return *m_ownApplication; }
    // The running copy of the program, and replacing it with an update.
    ProgramInstallation& installation() const { return *m_installation; }
    // Our own windows on the desktop: how dock panels present themselves to
    // the window manager, who has the keyboard, and presses elsewhere.
    PanelWindows& panelWindows() const { return *m_panelWindows; }
    KeyboardFocusBroker& keyboardFocus() const { return *m_keyboardFocus; }
    FocusedWindowWatch& focusedWindowWatch() const { return *m_focusedWindowWatch; }
    GlobalEventMonitor& globalEvents() const { return *m_globalEvents; }
    // The radios and the Location permission their network names depend on.
    WiFi& wifi() const { return *m_wifi; }
    Bluetooth& bluetooth() const { return *m_bluetooth; }
    // The paired devices' connections and batteries as they change.
    BluetoothDevices& bluetoothDevices() const { return *m_bluetoothDevices; }
    LocationAuthorization& locationAuthorization() const { return *m_location; }
    // Sound outputs and their volume; external displays' DDC/CI links.
    AudioHardware& audio() const { return *m_audio; }
    // Which processes record or play sound now.
    AudioProcesses& audioProcesses() const { return *m_audioProcesses; }
    DDCBus& ddc() const { return *m_ddc; }
    // Batteries, and the keyboard's Caps Lock and input source.
    PowerSources& powerSources() const { return *m_power; }
    KeyboardState& keyboardState() const { return *m_keyboard; }
    // The built-in panel's backlight.
    Backlight& backlight() const { return *m_backlight; }
    // The user's calendars and reminders.
    CalendarStore& calendarStore() const { return *m_calendarStore; }
    // The desktop's clipboard, and the user's keyring.
    Pasteboard& pasteboard() const { return *m_pasteboard; }
    SecretStore& secrets() const { return *m_secrets; }
    // The desktop session's media players; none where the players are scripted.
    MediaPlayers* mediaPlayers() const { return m_mediaPlayers.get(); }
    // The desktop's thumbnailing service; none where it is not asked.
    Thumbnailer* thumbnailer() const { return m_thumbnailer.get(); }
    // Players for media addresses that this program plays itself, the
    // desktop's media controls it offers them to, and which other processes
    // are sending sound.
    MediaStreamPlayers& mediaStreamPlayers() const { return *m_mediaStreamPlayers; }
    NowPlayingCenter& nowPlaying() const { return *m_nowPlaying; }
    ApplicationAudio& applicationAudio() const { return *m_applicationAudio; }

    // The simulated world behind the simulated facilities (both bundles have one:
    // the desktop bundle simulates what only the other operating system has).
    SimDesktop& desktop() const { return *m_desktop; }
    // Whether the dock runs on this machine's own desktop: its texts name
    // what this desktop has, and no other system's files are read.
    bool realDesktop() const { return m_realDesktop; }

protected:
    Platform();

    std::unique_ptr<SimDesktop> m_desktop;
    bool m_realDesktop = false;
    std::unique_ptr<Clock> m_clockOwned;
    Clock* m_clock = nullptr;
    std::unique_ptr<Scheduler> m_scheduler;
    std::unique_ptr<Workspace> m_workspace;
    std::unique_ptr<ApplicationBundles> m_bundles;
    std::unique_ptr<Files> m_files;
    std::unique_ptr<Trash> m_trash;
    std::unique_ptr<UserDefaultsStore> m_defaults;
    std::unique_ptr<DistributedNotifications> m_distributed;
    std::unique_ptr<SessionState> m_session;
    std::unique_ptr<SystemEvents> m_systemEvents;
    std::unique_ptr<NetworkPath> m_networkPath;
    std::unique_ptr<MemoryPressure> m_memoryPressure;
    std::unique_ptr<LoginItem> m_loginItem;
    std::unique_ptr<Sounds> m_sounds;
    std::unique_ptr<Accessibility> m_accessibility;
    std::unique_ptr<ScriptHost> m_scriptHost;
    std::unique_ptr<AutomationConsent> m_automationConsent;
    std::unique_ptr<KeyEvents> m_keyEvents;
    std::unique_ptr<Screens> m_screens;
    std::unique_ptr<Appearance> m_appearance;
    std::unique_ptr<WindowList> m_windowList;
    std::unique_ptr<ProcessTable> m_processTable;
    std::unique_ptr<WindowServer> m_windowServer;
    std::unique_ptr<WindowCapture> m_windowCapture;
    std::unique_ptr<MinimizeGestureTap> m_minimizeGestures;
    std::unique_ptr<WindowMinimizeHints> m_minimizeHints;
    std::unique_ptr<MediaKeyTap> m_mediaKeyTap;
    std::unique_ptr<StatusItem> m_statusItem;
    std::unique_ptr<Alerts> m_alerts;
    std::unique_ptr<Images> m_images;
    std::unique_ptr<OwnApplication> m_ownApplication;
    std::unique_ptr<ProgramInstallation> m_installation;
    std::unique_ptr<PanelWindows> m_panelWindows;
    std::unique_ptr<KeyboardFocusBroker> m_keyboardFocus;
    std::unique_ptr<FocusedWindowWatch> m_focusedWindowWatch;
    std::unique_ptr<GlobalEventMonitor> m_globalEvents;
    std::unique_ptr<WiFi> m_wifi;
    std::unique_ptr<Bluetooth> m_bluetooth;
    std::unique_ptr<BluetoothDevices> m_bluetoothDevices;
    std::unique_ptr<LocationAuthorization> m_location;
    std::unique_ptr<AudioHardware> m_audio;
    std::unique_ptr<AudioProcesses> m_audioProcesses;
    std::unique_ptr<DDCBus> m_ddc;
    std::unique_ptr<PowerSources> m_power;
    std::unique_ptr<KeyboardState> m_keyboard;
    std::unique_ptr<Backlight> m_backlight;
    std::unique_ptr<CalendarStore> m_calendarStore;
    std::unique_ptr<Pasteboard> m_pasteboard;
    std::unique_ptr<SecretStore> m_secrets;
    std::unique_ptr<MediaPlayers> m_mediaPlayers;
    std::unique_ptr<Thumbnailer> m_thumbnailer;
    std::unique_ptr<MediaStreamPlayers> m_mediaStreamPlayers;
    std::unique_ptr<NowPlayingCenter> m_nowPlaying;
    std::unique_ptr<ApplicationAudio> m_applicationAudio;
};

} // namespace morvick
