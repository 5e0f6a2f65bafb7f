#include "platform/linux/LinuxFiles.h"

#include "platform/linux/LinuxTrash.h"

namespace morvick {

Files::Locations linuxFileLocations(const UserFolders& folders)
{
    // Scratch files stay in the user's own cache: a predictable name in a
    // shared /tmp could be claimed by someone else first.
    return Files::Locations{folders.home, LinuxTrash::homeTrashFor(folders.home), folders.state(),
                            folders.cache() + QStringLiteral("/tmp"), folders.configHome};
}

} // namespace morvick
