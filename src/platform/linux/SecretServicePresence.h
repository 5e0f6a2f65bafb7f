#pragma once

#include <QDBusConnection>

namespace morvick {

// Whether a Secret Service (a keyring) answers on `bus` now, or the bus
// would start one when asked. A quick question to the bus itself.
bool secretServiceReachable(const QDBusConnection& bus);
// The same on the session bus.
bool secretServiceReachable();

} // namespace morvick
