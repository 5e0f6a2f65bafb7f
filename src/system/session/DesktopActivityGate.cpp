/*
 * Provides the process-wide gate, built once even when threads race for it, and seeds it from the
 * session's current state.
 */
#include "system/session/DesktopActivityGate.h"

#include "system/session/DesktopSessionState.h"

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
