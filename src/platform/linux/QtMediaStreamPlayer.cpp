#include "platform/linux/QtMediaStreamPlayer.h"
#include "platform/linux/ModuleEntries.h"

#include <QApplication>
#include <QAudioOutput>
#include <QMediaPlayer>
#include <QTimer>
#include <QUrl>
#include <cmath>
#include <type_traits>

namespace morvick {

QtMediaStreamPlayer::QtMediaStreamPlayer(QObject* parent)
    : MediaStreamPlayer(parent), m_player(new QMediaPlayer(this)), m_output(new QAudioOutput(this))
{
    m_player->setAudioOutput(m_output);
    connect(m_player, &QMediaPlayer::playbackStateChanged, this, &QtMediaStreamPlayer::update);
    connect(m_player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
        if (status == QMediaPlayer::LoadedMedia || status == QMediaPlayer::BufferedMedia)
            m_player->setActiveVideoTrack(-1); // sound only
        update();
        if (status == QMediaPlayer::EndOfMedia)
            emit itemEnded();
    });
    connect(m_player, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error error, const QString& text) {
        if (error == QMediaPlayer::NoError || m_player->source().isEmpty())
            return;
        update();
        emit itemFailed(text);
    });
}

QtMediaStreamPlayer::~QtMediaStreamPlayer()
{
    m_player->disconnect(this);
    m_player->stop();
}

void QtMediaStreamPlayer::setSource(const QUrl& url)
{
    m_player->setSource(url);
    update();
}

QUrl QtMediaStreamPlayer::source() const { return m_player->source(); }

void QtMediaStreamPlayer::play() { m_player->play(); }

void QtMediaStreamPlayer::pause() { m_player->pause(); }

void QtMediaStreamPlayer::seek(double seconds, std::function<void()> done)
{
    const double clamped = std::isfinite(seconds) ? std::max(0.0, seconds) : 0.0;
    m_player->setPosition(qint64(std::llround(clamped * 1000)));
    // The backend applies the position at once; report it from the event loop.
    QTimer::singleShot(0, this, [done = std::move(done)] {
        if (done)
            done();
    });
}

double QtMediaStreamPlayer::currentTime() const { return double(m_player->position()) / 1000.0; }

std::optional<double> QtMediaStreamPlayer::itemDuration() const
{
    const qint64 milliseconds = m_player->duration();
    if (milliseconds <= 0)
        return std::nullopt;
    return double(milliseconds) / 1000.0;
}

void QtMediaStreamPlayer::update()
{
    const QMediaPlayer::MediaStatus media = m_player->mediaStatus();
    ItemStatus status = ItemStatus::unknown;
    if (m_player->error() != QMediaPlayer::NoError || media == QMediaPlayer::InvalidMedia)
        status = ItemStatus::failed;
    else if (media == QMediaPlayer::LoadedMedia || media == QMediaPlayer::BufferedMedia
             || media == QMediaPlayer::BufferingMedia || media == QMediaPlayer::StalledMedia
             || media == QMediaPlayer::EndOfMedia)
        status = ItemStatus::ready;

    TimeControl control = TimeControl::paused;
    if (m_player->playbackState() == QMediaPlayer::PlayingState) {
        const bool waiting = media == QMediaPlayer::LoadingMedia || media == QMediaPlayer::BufferingMedia
            || media == QMediaPlayer::StalledMedia || media == QMediaPlayer::NoMedia;
        control = waiting ? TimeControl::waiting : TimeControl::playing;
    }

    const bool statusChanged = status != m_status;
    const bool controlChanged = control != m_control;
    m_status = status;
    m_control = control;
    if (statusChanged)
        emit itemStatusChanged();
    if (controlChanged)
        emit timeControlChanged();
}

} // namespace morvick

extern "C" Q_DECL_EXPORT morvick::MediaStreamPlayer* morvick_make_media_stream_player()
{
    static_assert(std::is_same_v<decltype(morvick_make_media_stream_player), morvick::modules::MakeMediaStreamPlayer>);
    return new morvick::QtMediaStreamPlayer();
}

extern "C" Q_DECL_EXPORT bool morvick_play_sound_file(const QString& file)
{
    static_assert(std::is_same_v<decltype(morvick_play_sound_file), morvick::modules::PlaySoundFile>);
    // One player for the program's life, made on first use: a new sound cuts
    // the one still playing, as a short alert should. Theme sounds are Ogg
    // Vorbis, which only the media player decodes (the sound-effect class
    // takes plain WAV alone). Tearing down a player whose sound server went
    // away can block for good inside the media backend, which would hang the
    // quit, so it is left to the process's end.
    static QMediaPlayer* player = [] {
        auto* made = new QMediaPlayer;
        made->setAudioOutput(new QAudioOutput(made));
        // A file the media backend cannot play still makes a sound.
        QObject::connect(made, &QMediaPlayer::errorOccurred, made,
                         [](QMediaPlayer::Error, const QString&) { QApplication::beep(); });
        return made;
    }();
    player->stop();
    player->setSource(QUrl::fromLocalFile(file));
    player->play();
    return true;
}
