#pragma once

namespace morvick {

class SessionState;

// Whether anyone can see this user's desktop right now.
struct DesktopSessionState {
    bool locked = false;
    bool systemSleeping = false;
    bool displaysSleeping = false;
    bool sessionActive = true;
    bool screenSaver = false;

    bool operator==(const DesktopSessionState&) const = default;

    bool isInactive() const { return locked || systemSleeping || displaysSleeping || screenSaver || !sessionActive; }

    // Reads the session from the window server. Sleep and the screen saver
    // cannot be read, only heard about, so they come back false.
    static DesktopSessionState current(const SessionState& session);
};

} // namespace morvick
