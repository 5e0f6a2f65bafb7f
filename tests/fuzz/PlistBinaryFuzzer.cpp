#include "PropertyListFuzzing.h"

// Binary property lists as a preferences file may hold them.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    morvick::fuzz::exercisePropertyList(morvick::fuzz::bytesOf(data, size));
    return 0;
}
