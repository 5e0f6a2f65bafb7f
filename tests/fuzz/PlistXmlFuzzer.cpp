#include "PropertyListFuzzing.h"

// XML property lists: only what is no binary list reaches the XML reader.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = morvick::fuzz::bytesOf(data, size);
    if (input.startsWith("bplist"))
        return 0;
    morvick::fuzz::exercisePropertyList(input);
    return 0;
}
