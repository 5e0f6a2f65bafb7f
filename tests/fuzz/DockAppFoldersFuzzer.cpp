/*
 * Feeds arbitrary bytes to the app folder decoder and checks that accepted input keeps a stable
 * encoding.
 */
#include "FuzzSupport.h"
#include "model/DockAppFolder.h"

// The stored "dock.appFolders" value.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace morvick;
    // The encoder's bytes are wrapped in a Result because roundTrip() asks for has_value().
    fuzz::roundTrip(
        fuzz::bytesOf(data, size), [](const QByteArray& json) { return decodeAppFolders(json); },
        [](const QList<DockAppFolder>& folders) { return Result<QByteArray>(encodeAppFolders(folders)); });
    return 0;
}
