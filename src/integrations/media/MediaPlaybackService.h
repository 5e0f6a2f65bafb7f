#pragma once

#include "foundation/Error.h"
#include "foundation/Observable.h"
#include "foundation/Scheduler.h"
#include "integrations/media/MediaArtworkService.h"
#include "integrations/media/MediaPlaybackControlling.h"
#include "integrations/media/MediaPlaybackSnapshot.h"
#include "integrations/media/PlaybackClock.h"

#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QSet>
#include <QString>
#include <QUuid>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>

namespace morvick {

class AutomationPermission;
class DesktopActivityGate;
class MediaPlayerNotifications;
class UserDefaults;

// What the players the dock shows are doing, on the main thread: per player
// whether it is connected, the current track, whether it plays, its artwork,
// one status line and one error line, and whether its Automation consent is
// missing. Each connected player is read every 10 s while playing and every
// 20 s otherwise (sooner after its own notifications and after commands, and
// backing off after failures); every read carries the connection token and
// the player's change counter, so a late answer never overwrites newer state.
// Commands and settings of one player run strictly one after another, each
// followed by a fresh read.
class MediaPlaybackService : public Observable {
    Q_OBJECT
public:
    using IsRunning = std::function<bool(const QString& bundleIdentifier)>;
    // One thing done to a player; reports how it ended.
    using Action = std::function<void(MediaPlaybackService& service, const QString& player,
                                      std::function<void(Status)> done)>;

    static constexpr const char* approvedPlayersKey = "media.approvedPlayers";
    static constexpr const char* musicBundleIdentifier = "com.apple.Music";
    static constexpr const char* spotifyBundleIdentifier = "com.spotify.client";
    static constexpr double playingInterval = 10;
    static constexpr double pausedInterval = 20;
    static constexpr double loopTolerance = 0.5;
    static constexpr double commandSettleDelay = 0.18;
    static constexpr double smoothingLimit = 1.0;
    static constexpr int titleLimit = 500;
    static constexpr double artworkRetryLimit = 60;

    struct Dependencies {
        UserDefaults& defaults;
        Scheduler& scheduler;
        const DesktopActivityGate& gate;
        IsRunning isRunning;
        // The road to the players; the service keeps it.
        std::unique_ptr<MediaPlaybackControlling> automation;
        // Whether that road needs the user's Automation consent, tested on
        // `permission` before a player is read.
        bool testsConsent = false;
        AutomationPermission* permission = nullptr;
        // None: a MediaArtworkService of the service's own.
        std::unique_ptr<MediaArtworkLoading> artworkLoader = {};
        // None: the players' notifications are not heard.
        MediaPlayerNotifications* notifications = nullptr;
    };

    explicit MediaPlaybackService(Dependencies dependencies, QObject* parent = nullptr);
    ~MediaPlaybackService() override;

    // --- Observed state, keyed by the player's bundle identifier ---
    const QSet<QString>& connected() const { return m_connected; }
    const QHash<QString, QString>& trackNames() const { return m_trackNames; }
    const QHash<QString, QString>& trackIDs() const { return m_trackIDs; }
    const QHash<QString, QString>& artists() const { return m_artists; }
    const QHash<QString, bool>& playing() const { return m_playing; }
    const QHash<QString, MediaPlaybackSnapshot>& details() const { return m_details; }
    const QHash<QString, QImage>& artworks() const { return m_artworks; }
    const QHash<QString, QString>& statusMessages() const { return m_statusMessages; }
    const QHash<QString, QString>& playerErrors() const { return m_playerErrors; }
    const QSet<QString>& permissionRequired() const { return m_permissionRequired; }
    const QSet<QString>& commanding() const { return m_commanding; }
    const QSet<QString>& artworkUnavailable() const { return m_artworkUnavailable; }
    // The last failure the user should hear about; the service never
    // clears it itself.
    const std::optional<QString>& errorMessage() const { return m_errorMessage; }
    void setErrorMessage(std::optional<QString> message) { set(m_errorMessage, std::move(message)); }

    // For menus and views: whether `player` is one this service follows.
    bool acceptsPlayer(const QString& player) const;
    bool isCommanding(const QString& player) const { return m_commanding.contains(player); }
    // The snapshot a view shows: the details, else the empty snapshot.
    MediaPlaybackSnapshot snapshot(const QString& player) const { return m_details.value(player); }
    // Which players are being followed or are about to be let go (for tests).
    QSet<QString> followedPlayers() const;
    QSet<QString> approvedPlayers() const { return m_approvedPlayers; }
    MediaPlaybackControlling& automation() const { return *m_automation; }

    // --- Operations ---
    // Starts following a player (Music or Spotify, or a player of this
    // desktop); `askUser` lets the consent test ask.
    void connect(const QString& player, bool askUser);
    // The players the dock shows: others are let go after `lingerSeconds`;
    // running ones not yet followed (and not refused) are connected.
    void setWantedPlayers(const QSet<QString>& wanted, double lingerSeconds);
    void stopAll();
    void disconnect(const QString& player);
    // One read now, or one more after the read in flight; `done` runs when
    // this call's part is over.
    void refresh(const QString& player, std::function<void()> done = {});
    // Where playback stands at `date`, interpolated from the last read.
    double position(const QString& player, const QDateTime& date) const;
    std::optional<PlaybackClock> clock(const QString& player) const;

    // Queues `action` behind the player's earlier ones (connected players only).
    void perform(const QString& player, Action action);
    static Action runPlayerCommand(MediaPlayerCommand command);
    static Action applySetting(MediaPlayerSetting setting);
    // A transport command as the tile, card and menu send it.
    void performCommand(const QString& player, MediaPlayerCommand command)
    {
        perform(player, runPlayerCommand(command));
    }
    // The card's "Try Again": connects when needed, retries the artwork and reads.
    void retry(const QString& player);

    // --- Scripts ---
    // The read of "com.spotify.client" or "com.apple.Music"; none for any
    // other player.
    static std::optional<QString> nowPlayingScript(const QString& bundleIdentifier);
    // The one-line setting script; none for any other player.
    static std::optional<QString> playerSettingScript(const MediaPlayerSetting& setting,
                                                      const QString& bundleIdentifier);
    static bool isScriptedPlayer(const QString& bundleIdentifier);

    // The texts of the status and error lines.
    static QString consentText();
    static QString notRunningText();
    static QString emptyPlayerText();
    static QString reconnectingText();

private:
    struct Loop;
    struct CommandTask;

    void runLoop(const QString& player, const std::shared_ptr<Loop>& loop);
    double refreshDelay(const QString& player) const;
    void finishRefresh(const QString& player);
    void applySnapshot(const MediaPlaybackSnapshot& snapshot, const QString& player);
    void artworkStep(const QString& player, const std::optional<MediaPlaybackSnapshot>& previous,
                     const MediaPlaybackSnapshot& current);
    void loadArtwork(const QString& player, const std::optional<QUrl>& address, std::optional<QUuid> generation,
                     const QString& trackID, quint64 token);
    void finishArtwork(const QString& player, const std::optional<QUrl>& address, std::optional<QUuid> generation,
                       const QString& trackID, quint64 token, std::optional<QByteArray> data);
    void installNotificationObservers();
    void removeNotificationObservers();
    void handlePlayerNotification(const QString& player, const QVariantMap& userInfo);
    void runCommand(const std::shared_ptr<CommandTask>& task, const QString& player, QUuid generation,
                    const Action& action, QUuid token);
    void endCommand(const std::shared_ptr<CommandTask>& task, const QString& player, QUuid token);
    void storeApprovedPlayers();
    bool desktopInactive() const;
    QDateTime now() const;
    int bumpRevision(const QString& player);

    // Writes of the observed fields: each marks a change, and flush() tells
    // the views once.
    template <class Map, class Value>
    void put(Map& map, const QString& key, const Value& value);
    template <class Map>
    void drop(Map& map, const QString& key);
    void include(QSet<QString>& set, const QString& key);
    void exclude(QSet<QString>& set, const QString& key);
    void flush();

    Dependencies m_deps;
    std::unique_ptr<MediaPlaybackControlling> m_automation;
    std::unique_ptr<MediaArtworkLoading> m_artworkLoader;
    bool m_dirty = false;

    QSet<QString> m_connected;
    QHash<QString, QString> m_trackNames;
    QHash<QString, QString> m_trackIDs;
    QHash<QString, QString> m_artists;
    QHash<QString, bool> m_playing;
    QHash<QString, MediaPlaybackSnapshot> m_details;
    QHash<QString, QImage> m_artworks;
    QHash<QString, QString> m_statusMessages;
    QHash<QString, QString> m_playerErrors;
    QSet<QString> m_permissionRequired;
    QSet<QString> m_commanding;
    QSet<QString> m_artworkUnavailable;
    std::optional<QString> m_errorMessage;

    QHash<QString, std::shared_ptr<Loop>> m_tasks;
    QHash<QString, quint64> m_artworkTasks;
    quint64 m_lastArtworkTask = 0;
    QHash<QString, QDateTime> m_detailsDates;
    QHash<QString, MediaPlaybackSnapshot> m_snapshots;
    QHash<QString, int> m_failures;
    QSet<QString> m_refreshing;
    QSet<QString> m_pendingRefresh;
    bool m_observing = false;
    QMetaObject::Connection m_notificationConnection;
    QSet<QString> m_approvedPlayers;
    QHash<QString, int> m_revisions;
    QHash<QString, QUuid> m_generations;
    QHash<QString, std::shared_ptr<CommandTask>> m_commands;
    QHash<QString, QUuid> m_commandTokens;
    QHash<QString, int> m_artworkAttempts;
    QHash<QString, QDateTime> m_artworkRetryDates;
    QHash<QString, std::shared_ptr<ScopedTask>> m_lingering;
};

} // namespace morvick
