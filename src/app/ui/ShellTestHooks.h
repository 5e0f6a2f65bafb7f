#pragma once

#include <QString>

namespace morvick {

// Hooks for start-up measurements; a normal run never sets the variable
// that switches them on.
namespace ShellTestHooks {

// MORVICK_REPORT_STARTUP: prints to standard error how long after the
// process started the first dock frame was painted.
void reportFirstDockFrame();
// With the same variable: when each start-up step begins.
void reportStep(const QString& step);

} // namespace ShellTestHooks

} // namespace morvick
