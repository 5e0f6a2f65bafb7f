#pragma once

#include "platform/Files.h"
#include "platform/linux/UserFolders.h"

namespace morvick {

// Where the real run keeps things on this machine: the user's home folder,
// our own state and scratch files in the user's XDG folders, and the
// freedesktop.org home Trash that file managers share.
Files::Locations linuxFileLocations(const UserFolders& folders = UserFolders::fromEnvironment());

} // namespace morvick
