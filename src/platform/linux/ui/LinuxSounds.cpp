#include "platform/linux/ui/LinuxSounds.h"

#include "platform/linux/SoundTheme.h"

#include <QApplication>
#include <QAudioOutput>
#include <QMediaPlayer>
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
