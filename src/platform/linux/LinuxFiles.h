#pragma once

#include "platform/Files.h"

namespace morvick {

// Where the real run keeps things on this machine: the home folder from the
// password database, our own data and scratch files in the usual XDG places
// inside it, and the freedesktop.org home Trash that file managers share.
Files::Locations linuxFileLocations();

} // namespace morvick
