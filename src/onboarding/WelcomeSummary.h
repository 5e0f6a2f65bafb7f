#pragma once

#include "system/workspace/IntegrationPermission.h"
#include "system/workspace/PermissionAccess.h"

#include <QHash>
#include <QList>
#include <optional>

namespace morvick {

// What the access and ready steps count, read from the services that own
// each state. Pure, so the rules are tested apart from the views.
namespace WelcomeSummary {

// The calendar's state: the permissions centre's entry when it has one,
// else what the calendar service says of its access.
PermissionAccess calendarAccess(const std::optional<PermissionAccess>& centreEntry, bool calendarAuthorized);

// How many of the given cards are on.
int enabledCount(const QList<bool>& granted);

// Applications connected for their widgets: allowed ones that are driven by
// script, and the coding agent; calendars and the others never count.
int connectedAppCount(const QHash<IntegrationPermission, PermissionAccess>& access);

} // namespace WelcomeSummary

} // namespace morvick
