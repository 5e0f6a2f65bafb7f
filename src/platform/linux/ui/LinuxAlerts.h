#pragma once

#include "platform/Alerts.h"

namespace morvick {

// Alerts as application-modal message boxes.
class LinuxAlerts final : public Alerts {
public:
    int runModal(const AlertRequest& request) override;
};

} // namespace morvick
