#include "platform/linux/QtMediaStreamPlayer.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QTimer>
#include <cmath>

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
