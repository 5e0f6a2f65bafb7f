#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

namespace morvick {

// A player for one media address at a time that plays its sound only: any
// picture tracks are switched off as soon as the item is ready, and nothing
// is ever shown. Main thread; changes arrive as signals.
class MediaStreamPlayer : public QObject {
    Q_OBJECT
public:
    enum class TimeControl { paused, waiting, playing };
    enum class ItemStatus { unknown, ready, failed };

    explicit MediaStreamPlayer(QObject* parent = nullptr) : QObject(parent) {}
    ~MediaStreamPlayer() override = default;

    // Replaces the current item; an empty address removes it.
    virtual void setSource(const QUrl& url) = 0;
    virtual QUrl source() const = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    // `done` runs on the main thread once the seek has been carried out or
    // given up, unless the player is gone by then.
    virtual void seek(double seconds, std::function<void()> done) = 0;
    // Seconds into the current item.
    virtual double currentTime() const = 0;
    // The item's own length once known; none while unknown or indefinite.
    virtual std::optional<double> itemDuration() const = 0;
    virtual TimeControl timeControl() const = 0;
    virtual ItemStatus itemStatus() const = 0;

signals:
    void timeControlChanged();
    void itemStatusChanged();
    // The current item played to its end.
    void itemEnded();
    // The current item stopped short of its end.
    void itemFailed(const QString& message);
};

// Makes the players: the desktop's media framework, or simulated ones.
class MediaStreamPlayers {
public:
    virtual ~MediaStreamPlayers() = default;
    virtual std::unique_ptr<MediaStreamPlayer> create() = 0;
};

// What the desktop's media controls (its keys, its sound menu) show of the
// one player this program offers them, and the commands they send back.
class NowPlayingCenter : public QObject {
    Q_OBJECT
public:
    enum class State { stopped, playing, paused };
    enum class Command { play, pause, togglePlayPause, nextTrack, previousTrack, changePosition };
    struct Information {
        QString title;
        QString artist;
        double duration = 0;
        double elapsed = 0;
        double rate = 0;
        QImage artwork; // none: the controls show their own placeholder
        bool operator==(const Information&) const = default;
    };

    explicit NowPlayingCenter(QObject* parent = nullptr) : QObject(parent) {}
    ~NowPlayingCenter() override = default;

    // None clears what the controls show.
    virtual void setInformation(const std::optional<Information>& information, State state) = 0;
    // Offers the commands to the desktop (true) or withdraws them (false).
    virtual void setCommandsEnabled(bool enabled) = 0;

signals:
    // `position`, in seconds, only for changePosition.
    void command(morvick::NowPlayingCenter::Command command, double position);
};

} // namespace morvick
