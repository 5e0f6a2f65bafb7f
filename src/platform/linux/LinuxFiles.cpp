#include "platform/linux/LinuxFiles.h"

#include "platform/linux/LinuxTrash.h"
#include "platform/linux/PasswordDatabase.h"

#include <QDir>

namespace morvick {

Files::Locations linuxFileLocations()
{
    const QString home = realHomeDirectory();
    const QDir dir(home);
    // Scratch files stay inside the home folder: a predictable name in a shared
    // /tmp could be claimed by someone else first.
    return Files::Locations { home, LinuxTrash::homeTrashFor(home),
        dir.filePath(QStringLiteral(".local/share/morvick")),
        dir.filePath(QStringLiteral(".cache/morvick/tmp")) };
}

} // namespace morvick
