/*
 * Tries arbitrary bytes as a stored timer and traps if an accepted one does not encode to the same
 * bytes twice.
 */
#include "FuzzSupport.h"
#include "model/TimerState.h"

// The stored "dock.timer" value.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using morvick::TimerState;
    morvick::fuzz::roundTrip(
        morvick::fuzz::bytesOf(data, size), [](const QByteArray& json) { return TimerState::fromJsonData(json); },
        [](const TimerState& timer) { return timer.toJsonData(); });
    return 0;
}
