#pragma once

#include "platform/LocationAuthorization.h"

namespace morvick {

// Linux shows Wi-Fi network names to every program, so the permission is
// granted for good; activation is what Qt knows of our own windows.
class LinuxLocationAuthorization final : public LocationAuthorization {
    Q_OBJECT
public:
    using LocationAuthorization::LocationAuthorization;

    int status() const override { return authorized; }
    bool servicesEnabled() const override { return true; }
    void requestWhenInUse() override {}
    bool isApplicationActive() const override;
    void activateApplication() override;
};

} // namespace morvick
