#pragma once

#include "platform/WindowList.h"

namespace morvick {

class SimDesktop;

// Window titles are only given with screen-capture permission, as on the real
// desktop. A "windowList.copy" fault makes the list unreadable (empty).
class SimWindowList final : public WindowList {
public:
    explicit SimWindowList(SimDesktop& desktop) : m_desktop(desktop) {}
    QList<WindowInfo> windows(bool onscreenOnly) const override;

private:
    SimDesktop& m_desktop;
};

} // namespace morvick
