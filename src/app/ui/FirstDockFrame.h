#pragma once

#include <functional>

namespace morvick {

// Runs `shown` once, when a dock panel (one of the frameless, unfocusable
// windows on top the dock draws in) first paints; or, with a fallback, that many
// seconds after the call when none painted by then (docks that start hidden).
// Main thread, with the application object made.
void whenFirstDockFrameShown(std::function<void()> shown, double fallbackSeconds = -1);

} // namespace morvick
