/*
 * Answers a consent query from an injected fault if one is taken, otherwise from the world's
 * consent table.
 */
#include "platform/sim/SimAutomationConsent.h"

#include "platform/sim/SimFaults.h"
#include "platform/sim/SimScriptWorld.h"

namespace morvick {

int SimAutomationConsent::status(const QString& bundleIdentifier, bool askUserIfNeeded)
{
    if (auto fault = m_world.faults().take(QStringLiteral("automation.consent"))) {
        switch (fault->kind) {
        case SimFault::Kind::Fail: return fault->error.code;
        case SimFault::Kind::Refuse: return denied;
        case SimFault::Kind::Timeout: return userCanceled;
        // Late has no answer of its own, so the query continues to the table.
        case SimFault::Kind::Late: break;
        }
    }
    return m_world.consentStatus(bundleIdentifier, askUserIfNeeded);
}

} // namespace morvick
