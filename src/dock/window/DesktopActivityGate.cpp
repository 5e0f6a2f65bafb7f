/*
 * Provides the single process-wide activity gate and sets its suspension from whether the given
 * session is currently inactive.
 */
#include "dock/window/DesktopActivityGate.h"

#include "dock/window/DesktopSessionState.h"

namespace morvick {

DesktopActivityGate& DesktopActivityGate::shared()
{
    static DesktopActivityGate gate;
    return gate;
}

void DesktopActivityGate::primeFromSession(const SessionState& session)
{
    setSuspended(DesktopSessionState::current(session).isInactive());
}

} // namespace morvick
