#pragma once

#include <QString>

namespace morvick {

// Hooks for start-up measurements; a normal run never sets the variable
// that switches them on.
namespace ShellTestHooks {

// MORVICK_REPORT_STARTUP: prints to standard error how long after the
// process started the first dock frame was painted.
void reportFirstDockFrame();

} // namespace ShellTestHooks

} // namespace morvick
