#include "platform/linux/ui/LinuxSounds.h"

#include "platform/PlatformModule.h"
#include "platform/linux/ModuleEntries.h"
#include "platform/linux/SoundTheme.h"

#include <QApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace morvick {

LinuxSounds::LinuxSounds()
    : LinuxSounds([](const QString& name) {
        return SoundTheme::find(SoundTheme::eventsFor(name), SoundTheme::desktopThemeName(), SoundTheme::dataDirectories());
    })
{
}

LinuxSounds::LinuxSounds(Finder finder)
    : m_finder(std::move(finder))
{
}

LinuxSounds::~LinuxSounds() = default;

QString LinuxSounds::fileFor(const QString& name)
{
    const auto known = m_files.constFind(name);
    if (known != m_files.constEnd())
        return *known;
    const QString file = m_finder(name);
    m_files.insert(name, file);
    return file;
}

bool LinuxSounds::play(const QString& name)
{
    if (name.isEmpty())
        return false;
    const QString file = fileFor(name);
    if (file.isEmpty()) {
        QApplication::beep();
        return true;
    }
    // The sound server's own player, where it is installed: a sound server
    // that goes away while a sound plays freezes the media backend's player
    // in our own process (its position queries block), never a child's.
    static const QString serverPlayer = QStandardPaths::findExecutable(QStringLiteral("paplay"));
    if (!serverPlayer.isEmpty() && QProcess::startDetached(serverPlayer, {QStringLiteral("--"), file}))
        return true;
    // The media backend's player, in the dock's own process.
    auto* playFile = PlatformModule::entry<modules::PlaySoundFile>(QString::fromLatin1(modules::media), modules::playSoundFile);
    if (!playFile || !playFile(file))
        QApplication::beep();
    return true;
}

} // namespace morvick
