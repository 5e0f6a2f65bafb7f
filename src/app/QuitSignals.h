#pragma once

#include <functional>

class QObject;

namespace morvick {

// SIGTERM and SIGINT as a request to quit through the orderly shutdown. The
// handlers go in first thing, before anything else of the program runs; a
// signal that arrives before an event loop can take it waits until then.
// The shutdown does not depend on the event loop alone: should the main
// thread not take a signal in time (stuck), or a second signal come, a
// watchdog thread saves what can be saved and the process ends by the signal.
namespace QuitSignals {

// From now on the two signals no longer end the process at once.
bool install();
// Runs `quit` on the main thread for every signal, including those that
// arrived since install(). `context` bounds the delivery. From now on the
// event loop is expected to take a signal within the watchdog's grace.
void deliverTo(QObject* context, std::function<void()> quit);
// Unless the main thread takes a signal within `graceSeconds` (counted from
// the signal, or from deliverTo() for one that came before), and at once on
// a second signal, `lastResort` runs on the watchdog's thread (it must not
// wait for the main thread; it is given a few seconds) and the process ends
// by the signal.
void setWatchdog(double graceSeconds, std::function<void()> lastResort);
// `lastResort` will not run any more (what it saves is about to go); a second
// signal still ends the process.
void disarm();
// Back to the default action (for runs that do no shutdown, like the
// diagnostic switches); a signal that already arrived ends the process now.
void restoreDefault();

} // namespace QuitSignals

} // namespace morvick
