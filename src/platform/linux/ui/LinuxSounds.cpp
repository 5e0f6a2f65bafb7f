#include "platform/linux/ui/LinuxSounds.h"

#include "platform/linux/SoundTheme.h"

#include <QApplication>
#include <QAudioOutput>
#include <QMediaPlayer>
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

LinuxSounds::~LinuxSounds()
{
    // Tearing down a player whose sound server went away can block for good
    // inside the media backend (its sink waits on the lost server), which
    // would hang the quit. This lives until the program ends, so the player
    // is left to the process's end instead.
    (void)m_player.release();
    (void)m_output.release();
}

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
    // One player, made on first use: a new sound cuts the one still playing,
    // as a short alert should. Theme sounds are Ogg Vorbis, which only the
    // media player decodes (the sound-effect class takes plain WAV alone).
    if (!m_player) {
        m_output = std::make_unique<QAudioOutput>();
        m_player = std::make_unique<QMediaPlayer>();
        m_player->setAudioOutput(m_output.get());
        // A file the media backend cannot play still makes a sound.
        QObject::connect(m_player.get(), &QMediaPlayer::errorOccurred, m_player.get(),
                         [](QMediaPlayer::Error, const QString&) { QApplication::beep(); });
    }
    m_player->stop();
    m_player->setSource(QUrl::fromLocalFile(file));
    m_player->play();
    return true;
}

} // namespace morvick
