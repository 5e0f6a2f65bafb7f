#pragma once

#include "foundation/Observable.h"
#include "foundation/Scheduler.h"
#include "foundation/SerialWorker.h"
#include "integrations/jw_library/JWLibraryLinks.h"
#include "integrations/jw_library/JWMusicVideo.h"
#include "integrations/media/PlaybackClock.h"
#include "platform/MediaStreamPlayer.h"

#include <QHash>
#include <QImage>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

namespace morvick {

class DesktopActivityGate;
class JWMediaDownload;

// Plays the sound of the publisher's music videos inside the dock: the
// catalogue, a queue still to play, a history already played and a shuffle
// mode; it shows the playing video to the desktop's media controls, answers
// their commands, keeps an interpolable clock for the views and stops itself
// after a long pause. Main thread.
class JWMusicVideoService : public Observable {
    Q_OBJECT
public:
    static constexpr int historyLimit = 50;
    static constexpr int listQueueLimit = 200;
    static constexpr double previousRestartsAfter = 3.0;
    static constexpr double idleStopDelay = 180.0;
    static constexpr double clockTolerance = 0.002;
    static constexpr double catalogueFreshness = 86400.0;
    static constexpr int catalogueTimeoutMilliseconds = 15'000;
    static constexpr qint64 catalogueByteLimit = 16'000'000;
    static constexpr qint64 coverByteLimit = 8'000'000;
    static constexpr qint64 thumbnailByteLimit = 1'000'000;
    static constexpr int thumbnailDownloads = 4;
    static constexpr int thumbnailsKept = 300;
    static constexpr const char* cataloguePath = "/apis/mediator/v1/categories/T/VODOriginalSongs";

    struct Dependencies {
        Scheduler& scheduler;
        const DesktopActivityGate& gate;
        MediaStreamPlayers& players;
        NowPlayingCenter& nowPlaying;
        JWLibrarySites sites = JWLibrarySites::standard();
    };

    explicit JWMusicVideoService(Dependencies dependencies, QObject* parent = nullptr);
    ~JWMusicVideoService() override;

    const QList<JWMusicVideo>& videos() const { return m_videos; }
    bool loading() const { return m_loading; }
    const std::optional<QString>& error() const { return m_error; }
    const std::optional<JWMusicVideo>& current() const { return m_current; }
    bool playing() const { return m_playing; }
    const std::optional<PlaybackClock>& clock() const { return m_clock; }
    const QImage& cover() const { return m_cover; }
    bool shuffling() const { return m_shuffling; }
    // Why the last video could not be played; cleared when one plays.
    const std::optional<QString>& playbackMessage() const { return m_playbackMessage; }
    const QList<JWMusicVideo>& queue() const { return m_queue; }
    const QList<JWMusicVideo>& history() const { return m_history; }
    std::optional<double> loadedAt() const { return m_loadedAt; }
    // The player, for seeking; none while nothing is loaded.
    MediaStreamPlayer* player() const { return m_player.get(); }
    QUrl catalogueURL() const;

    void loadCatalogue(bool force);
    void cancelLoading();
    void playFromList(const JWMusicVideo& video, const QList<JWMusicVideo>& list);
    void shuffleAll();
    void setShuffling(bool on);
    void togglePlayPause();
    void next();
    void previous();
    void stop();
    void refreshClock();
    // Seeks the player (negative seconds count as 0) and refreshes the clock
    // once the seek is done; nothing without a player.
    void seek(double seconds);

    // The list's small picture at `url`: the decoded picture once loaded,
    // null until then (the first ask starts the download; a few at a time).
    QImage thumbnail(const QUrl& url);

    static QString failureMessage();
    static QString artistText();
    static QString unplayableMessage(const QString& title);

    // The order of a shuffle; tests make it predictable.
    void setShuffler(std::function<QList<JWMusicVideo>(QList<JWMusicVideo>)> shuffler);

private:
    void play(const JWMusicVideo& video, bool recordHistory);
    void itemStatusChanged();
    void itemFailed();
    void loadCover(const JWMusicVideo& video);
    void updateNowPlaying();
    void scheduleIdleStop(bool paused);
    void command(NowPlayingCenter::Command command, double position);
    void finishCatalogue(quint64 generation, std::optional<QList<JWMusicVideo>> videos);
    // The playable videos of the catalogue in random order, without `current`.
    QList<JWMusicVideo> shuffledRefill() const;
    QDateTime now() const;

    Scheduler& m_scheduler;
    const DesktopActivityGate& m_gate;
    MediaStreamPlayers& m_players;
    NowPlayingCenter& m_nowPlaying;
    JWLibrarySites m_sites;
    std::function<QList<JWMusicVideo>(QList<JWMusicVideo>)> m_shuffler;

    QList<JWMusicVideo> m_videos;
    bool m_loading = false;
    std::optional<QString> m_error;
    std::optional<JWMusicVideo> m_current;
    bool m_playing = false;
    std::optional<PlaybackClock> m_clock;
    QImage m_cover;
    bool m_shuffling = false;
    std::optional<QString> m_playbackMessage;

    QList<JWMusicVideo> m_queue;
    QList<JWMusicVideo> m_history;
    std::optional<double> m_loadedAt;
    std::unique_ptr<MediaStreamPlayer> m_player;
    bool m_itemFailureHandled = false;
    quint64 m_item = 0; // counts the items put into the player
    std::unique_ptr<JWMediaDownload> m_catalogueDownload;
    quint64 m_catalogueGeneration = 0;
    bool m_catalogueRunning = false;
    std::unique_ptr<JWMediaDownload> m_coverDownload;
    quint64 m_coverGeneration = 0;
    TaskHandle m_idleStop;
    QHash<QUrl, QImage> m_thumbnails; // a null picture: failed, not asked again
    QList<QUrl> m_thumbnailQueue;
    QHash<QUrl, JWMediaDownload*> m_thumbnailDownloads;
    void startThumbnails();
    SerialWorker m_decoder{QStringLiteral("JW music-video catalogue")};
};

} // namespace morvick
