#pragma once

#include "platform/OwnApplication.h"

namespace morvick {

class SimDesktop;

// This program inside the simulated desktop, once the desktop has attached
// it as one of its running applications (SimDesktop::attachOwnProcess).
// Before that it has no bundle, stays an accessory and has no tile.
class SimOwnApplication final : public OwnApplication {
public:
    explicit SimOwnApplication(SimDesktop& desktop);

    ActivationPolicy activationPolicy() const override;
    Status setActivationPolicy(ActivationPolicy policy) override;
    QString dockTileBadgeLabel() const override;
    void setDockTileBadgeLabel(const QString& label) override;
    QString bundlePath() const override;

private:
    QString bundleIdentifier() const;

    SimDesktop& m_desktop;
};

} // namespace morvick
