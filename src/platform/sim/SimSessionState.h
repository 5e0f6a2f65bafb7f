#pragma once

#include "platform/SessionState.h"

namespace morvick {

class SimDesktop;

// Reads the desktop's session. A "session.copyDictionary" fault answers no
// dictionary; "session.onlineDisplays" makes the display list unreadable.
class SimSessionState final : public SessionState {
public:
    explicit SimSessionState(SimDesktop& desktop) : m_desktop(desktop) {}
    std::optional<QVariantMap> currentDictionary() const override;
    std::optional<QList<bool>> onlineDisplaysAsleep() const override;

private:
    SimDesktop& m_desktop;
};

} // namespace morvick
