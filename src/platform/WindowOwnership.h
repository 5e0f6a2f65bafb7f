#pragma once

#include <QString>

namespace morvick {

// What the desktop says about a top-level window's owner: the process it
// names (_NET_WM_PID on X11; 0 when it names none) and its class.
struct ClientWindowIdentity {
    quint32 window = 0;
    int pid = 0;
    QString instanceName; // WM_CLASS, first part
    QString className;    // WM_CLASS, second part
};

// Which running application a window belongs to: the process identifier the
// workspace lists it under. The window code asks, the running-applications
// backend answers (by process, or by class for windows that name no process
// or whose process is a helper of the application). Any thread.
class WindowOwnership {
public:
    virtual ~WindowOwnership() = default;
    // The owner's process identifier; 0 for no known owner.
    virtual int ownerOf(const ClientWindowIdentity& window) const = 0;
};

// The plain answer: the process the window names.
class ProcessWindowOwnership final : public WindowOwnership {
public:
    int ownerOf(const ClientWindowIdentity& window) const override { return window.pid; }
};

} // namespace morvick
