#include "platform/linux/ui/LinuxSounds.h"

#include <QApplication>

namespace morvick {

bool LinuxSounds::play(const QString& name)
{
    if (name.isEmpty())
        return false;
    QApplication::beep();
    return true;
}

} // namespace morvick
