/*
 * Logs the request first, then runs the hook, then pops the oldest queued answer.
 */
#include "platform/sim/SimAlerts.h"

namespace morvick {

int SimAlerts::runModal(const AlertRequest& request)
{
    m_shown.append(request);
    if (m_whileShowing)
        m_whileShowing(request);
    return m_answers.isEmpty() ? 0 : m_answers.takeFirst();
}

} // namespace morvick
