#pragma once

namespace morvick {

// Whether a Secret Service (a keyring) answers on the session bus now, or
// the bus would start one when asked. A quick question to the bus itself;
// main thread.
bool secretServiceReachable();

} // namespace morvick
