#pragma once

#include <QString>

namespace morvick {

class AppDelegate;

// Hooks for tests and start-up measurements; a normal run never sets the
// variables or switches that turn them on.
namespace ShellTestHooks {

// MORVICK_TEST_STDIN_COMMANDS: runs each line of standard input as it
// arrives: a popover action ("open" clicks the menu-bar item, "quit" the
// popover's Quit button, any other word the popover tile with that
// caption); "sync <token>", answered with "synced <token>" on standard output once the program has handled what the
// window system had sent it and the work that started; "preferences <json>",
// which sets those fields of the dock preferences through the store, as the
// settings window does; "panels", answered with a line that says of each
// dock panel's window whether the dock is wanted shown and whether a covering
// window holds it away; "welcome", answered with the first-run window's step
// and where its buttons stand on the screen.
void runStdinCommands(AppDelegate& delegate);
// MORVICK_REPORT_STARTUP: prints to standard error how long after the
// process started the first dock frame was painted.
void reportFirstDockFrame();
// MORVICK_REPORT_EVENT_COUNTS: from the first pointer move on, counts the
// event loop's wake-ups, timer firings, queued calls and window paints, and
// prints them to standard error when the program quits.
void countEventLoop();
// With MORVICK_REPORT_STARTUP: when each start-up step begins.
void reportStep(const QString& step);
// --show-card: once the dock is up, opens the card of the application with
// this bundle identifier on the first dock, as a click on its tile would.
void showApplicationCard(AppDelegate& delegate, const QString& bundleIdentifier);

} // namespace ShellTestHooks

} // namespace morvick
