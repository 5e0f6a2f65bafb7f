/*
 * Runs arbitrary bytes through the item configuration decoder and demands that whatever it accepts
 * encodes to the same bytes again after a second decoding.
 */
#include "FuzzSupport.h"
#include "model/DockItemConfiguration.h"

// The stored "dock.itemConfigurations" value.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace morvick;
    fuzz::roundTrip(
        fuzz::bytesOf(data, size), [](const QByteArray& json) { return decodeItemConfigurations(json); },
        [](const DockItemConfigurations& configurations) {
            return Result<QByteArray>(encodeItemConfigurations(configurations));
        });
    return 0;
}
