#pragma once

#include "foundation/Error.h"
#include "platform/Platform.h"
#include "platform/linux/UserFolders.h"

#include <QString>
#include <optional>

namespace morvick {

class Appearance;
class DesktopEntries;
class LinuxIconTheme;
class LinuxDesktopSession;
class SimApplications;
class SimBrowsers;
class SimMeetingApps;
class SimDesktop;
class X11CompositorWatch;
class X11Desktop;
class X11ClientWindows;

// The default run on this machine: real Linux facilities where Linux has the
// same thing (files, start at login, memory pressure, screens, the clock and
// timers, the login session, the screen saver, the network; on an X11 desktop also the dock windows' type, workspaces and
// reserved space, keyboard focus, the focused window, clicks elsewhere, the
// compositor and the keyboard layout) and simulated ones for what only the other operating
// system has, over a simulated desktop loaded from the built-in world
// description.
class DesktopPlatform final : public Platform {
public:
    // Whose applications the dock shows: on an X11 desktop, its own (installed
    // from desktop entries, running from the window manager's list); else,
    // or when asked, the simulated desktop's, whose Wi-Fi, Bluetooth and
    // Location are simulated too.
    enum class Applications { Desktop, Simulated };

    // `rootFolder` holds the simulated desktop's world (its applications, its
    // home with its dock's preferences); empty means defaultRootFolder(). The
    // desktop's own dock keeps its preferences, state and caches in the
    // user's XDG folders (`folders`; by default the environment's, or folders
    // inside `rootFolder` when one is given) and loads no simulated world on
    // X11, where every application it shows is real.
    explicit DesktopPlatform(const QString& rootFolder = {}, Applications applications = Applications::Simulated,
                             std::optional<UserFolders> folders = std::nullopt);
    ~DesktopPlatform() override;

    // <XDG data home>/morvick/simulated-desktop
    static QString defaultRootFolder();
    const UserFolders& userFolders() const { return m_folders; }
    const QString& rootFolder() const { return m_root; }
    // Why the built-in world could not be loaded (the desktop then starts empty).
    const std::optional<Error>& worldError() const { return m_worldError; }
    // Whether the X11 facilities are in use (Qt runs on xcb).
    bool usesX11() const { return m_x11 != nullptr; }
    // Whether the applications are this desktop's own.
    bool usesDesktopApplications() const { return m_entries != nullptr; }
    // Where entries for programs without one are kept while they run.
    static QString runningWindowsFolder();
    // Other programs' top-level windows on an X11 desktop (none elsewhere);
    // the running-applications backend tells it who owns which window.
    X11ClientWindows* clientWindows() const { return m_clientWindows.get(); }

private:
    void followDesktopSession(LinuxDesktopSession& session);
    // Wi-Fi and Bluetooth: the system's services on this desktop (none while
    // they do not run), simulated on the simulated desktop.
    void makeRadios(SimDesktop& desktop, bool simulated);

    QString m_root;
    UserFolders m_folders;
    // How the simulated applications answer scripts and accessibility reads.
    std::unique_ptr<SimApplications> m_applications;
    std::unique_ptr<SimBrowsers> m_browsers;
    std::unique_ptr<SimMeetingApps> m_meetingApps;
    std::optional<Error> m_worldError;
    std::unique_ptr<X11Desktop> m_x11;
    // Whether a compositor draws our see-through windows as such.
    std::unique_ptr<X11CompositorWatch> m_compositor;
    std::unique_ptr<DesktopEntries> m_entries;
    // The desktop's icon theme, followed while it changes.
    std::unique_ptr<LinuxIconTheme> m_iconTheme;
    std::unique_ptr<X11ClientWindows> m_clientWindows;
    std::unique_ptr<LinuxDesktopSession> m_linuxSession;
    // What the real appearance does not know (accent, reduced motion …).
    std::unique_ptr<Appearance> m_simAppearance;
};

} // namespace morvick
