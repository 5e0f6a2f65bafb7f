/*
 * Defines the abstract interface's destructor out of line, without extra cleanup.
 */
#include "platform/AudioProcesses.h"

namespace morvick {

AudioProcesses::~AudioProcesses() = default;

} // namespace morvick
