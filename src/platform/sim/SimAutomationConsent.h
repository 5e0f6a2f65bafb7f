#pragma once

#include "platform/AutomationConsent.h"

namespace morvick {

class SimScriptWorld;

// Consent answers from the simulated world's consent table. Fault
// "automation.consent": Fail answers the fault's code, Refuse answers denied,
// Timeout answers cancelled.
class SimAutomationConsent final : public AutomationConsent {
public:
    explicit SimAutomationConsent(SimScriptWorld& world) : m_world(world) {}
    int status(const QString& bundleIdentifier, bool askUserIfNeeded) override;

private:
    SimScriptWorld& m_world;
};

} // namespace morvick
