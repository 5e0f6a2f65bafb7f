#pragma once

#include "platform/WindowList.h"

#include <memory>

namespace morvick {

class X11ClientWindows;

// The window manager's client windows as the window list: front to back,
// ordinary and dialog windows at layer 0 and every other kind above it,
// owned as the window ownership says. The simulated desktop's windows
// follow the real ones, for the applications only it has.
class X11WindowList final : public WindowList {
public:
    X11WindowList(const X11ClientWindows& windows, std::unique_ptr<WindowList> simulated);
    ~X11WindowList() override;

    QList<WindowInfo> windows(bool onscreenOnly) const override;

private:
    const X11ClientWindows& m_windows;
    std::unique_ptr<WindowList> m_simulated;
};

} // namespace morvick
