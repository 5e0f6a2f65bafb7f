#pragma once

#include "platform/FocusedWindowWatch.h"

namespace morvick {

class SimDesktop;

// The frontmost application's front window (on screen, not minimised), as the
// simulated desktop arranges them.
class SimFocusedWindowWatch final : public FocusedWindowWatch {
    Q_OBJECT
public:
    explicit SimFocusedWindowWatch(SimDesktop& desktop, QObject* parent = nullptr);

    bool isAvailable() const override { return true; }

private:
    std::optional<FocusedWindow> frontWindow() const;

    SimDesktop& m_desktop;
};

} // namespace morvick
