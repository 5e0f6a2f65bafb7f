#pragma once

#include <functional>

class QObject;

namespace morvick {

// SIGTERM and SIGINT as a request to quit through the orderly shutdown. The
// handlers go in first thing, before anything else of the program runs; a
// signal that arrives before an event loop can take it waits until then.
namespace QuitSignals {

// From now on the two signals no longer end the process at once.
bool install();
// Runs `quit` on the main thread for every signal, including those that
// arrived since install(). `context` bounds the delivery.
void deliverTo(QObject* context, std::function<void()> quit);
// Back to the default action (for runs that do no shutdown, like the
// diagnostic switches); a signal that already arrived ends the process now.
void restoreDefault();

} // namespace QuitSignals

} // namespace morvick
