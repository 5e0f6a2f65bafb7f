/*
 * Maps the permission states to text names and back through one shared table, and lists the states
 * in declaration order.
 */
#include "system/workspace/PermissionAccess.h"

namespace morvick {

namespace {

// Indexed by the numeric Case value, so the order must follow the enum: notRunning is 3, and
// names[3] is "notRunning".
constexpr const char* names[PermissionAccess::caseCount] = {
    "allowed", "notRequested", "denied", "notRunning", "notInstalled", "needsSetup",
};

} // namespace

std::optional<PermissionAccess> PermissionAccess::fromRawValue(QStringView rawValue)
{
    for (int i = 0; i < caseCount; ++i) {
        if (rawValue == QLatin1String(names[i]))
            return PermissionAccess(Case(i));
    }
    return std::nullopt;
}

const std::array<PermissionAccess, PermissionAccess::caseCount>& PermissionAccess::allCases()
{
    static const std::array<PermissionAccess, caseCount> all {allowed, notRequested, denied,
                                                              notRunning, notInstalled, needsSetup};
    return all;
}

QString PermissionAccess::rawValue() const { return QString::fromLatin1(names[m_case]); }

} // namespace morvick
