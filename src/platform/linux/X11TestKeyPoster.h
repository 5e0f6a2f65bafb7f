#pragma once

#include "platform/KeyEvents.h"

struct xcb_connection_t;

namespace morvick {

// Presses keys on the X server as the user's keyboard would (XTest), into
// the window in front, and only while that window belongs to the process
// the keys are meant for. Linux's shortcut key stands where the other
// system's Command key is: Command-V is Control-V here. Main thread.
class X11TestKeyPoster final : public KeyEvents {
public:
    explicit X11TestKeyPoster(xcb_connection_t* connection);

    Status postKeyEvent(int pid, quint16 keyCode, bool keyDown, KeyModifiers modifiers) override;
    // Asked of the layout elsewhere; none here.
    std::optional<quint16> keyCode(const QString&) const override { return std::nullopt; }

    // The process of the window in front, 0 when none says.
    int activeWindowPid() const;

private:
    xcb_connection_t* m_connection;
};

} // namespace morvick
