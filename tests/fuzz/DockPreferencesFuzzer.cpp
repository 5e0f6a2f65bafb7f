/*
 * Tries arbitrary bytes as stored preferences; rejected input ends the run quietly, and accepted
 * input must encode, decode and encode again unchanged.
 */
#include "FuzzSupport.h"
#include "model/DockPreferences.h"

// The stored "dock.preferences" value.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using morvick::DockPreferences;
    morvick::fuzz::roundTrip(
        morvick::fuzz::bytesOf(data, size), [](const QByteArray& json) { return DockPreferences::fromJsonData(json); },
        [](const DockPreferences& preferences) { return preferences.toJsonData(); });
    return 0;
}
