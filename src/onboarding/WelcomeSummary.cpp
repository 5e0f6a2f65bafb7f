/*
 * Boils permission states down to the few values the onboarding shows, each worked out from the
 * arguments alone.
 */
#include "onboarding/WelcomeSummary.h"

#include <algorithm>

namespace morvick::WelcomeSummary {

PermissionAccess calendarAccess(const std::optional<PermissionAccess>& centreEntry, bool calendarAuthorized)
{
    // An entry wins even when it says denied and calendarAuthorized is true.
    if (centreEntry)
        return *centreEntry;
    return calendarAuthorized ? PermissionAccess::allowed : PermissionAccess::notRequested;
}

int enabledCount(const QList<bool>& granted) { return int(std::count(granted.begin(), granted.end(), true)); }

int connectedAppCount(const QHash<IntegrationPermission, PermissionAccess>& access)
{
    int count = 0;
    for (auto it = access.cbegin(); it != access.cend(); ++it) {
        const IntegrationPermission integration = it.key();
        // Ruled out before the automation test, so these two stay out whatever it says. With
        // calendar, jwLibrary and claude all allowed, the count is 1.
        if (it.value() != PermissionAccess::allowed || integration == IntegrationPermission::jwLibrary
            || integration == IntegrationPermission::calendar)
            continue;
        if (integration.usesAutomation() || integration == IntegrationPermission::claude)
            ++count;
    }
    return count;
}

} // namespace morvick::WelcomeSummary
