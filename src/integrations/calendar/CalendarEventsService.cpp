#include "integrations/calendar/CalendarEventsService.h"

#include "system/session/DesktopActivityGate.h"

namespace morvick {

void CalendarEventsService::start()
{
    if (m_gate.suspended() || m_running)
        return;
    set(m_running, true);
}

} // namespace morvick
