/*
 * Follows the media players it is connected to by polling each in a loop and by listening to their
 * notifications, and publishes what they play. `connect` starts a loop, `refresh` reads on the
 * automation's worker, `applySnapshot` stores the answer and starts artwork loading, and `perform`
 * queues commands that end with a fresh read. Late answers are recognised by three marks: a
 * generation per connection, a revision per change, and a token per artwork load or command.
 * Observable fields change through `put`, `drop`, `include` and `exclude`, and one `flush` then
 * notifies. `disconnect` clears a player's state and makes its pending answers void.
 */
#include "integrations/media/MediaPlaybackService.h"

#include "foundation/Clock.h"
#include "foundation/SerialWorker.h"
#include "integrations/media/MediaArtworkService.h"
#include "integrations/media/MediaPlayerNotifications.h"
#include "platform/UserDefaults.h"
#include "system/session/DesktopActivityGate.h"
#include "system/workspace/AppleScriptLiteral.h"
#include "system/workspace/AutomationPermission.h"

#include <QCoreApplication>
#include <QPointer>
#include <QStringList>
#include <algorithm>
#include <charconv>
#include <cmath>

namespace morvick {

namespace {

const QString music = QString::fromLatin1(MediaPlaybackService::musicBundleIdentifier);
const QString spotify = QString::fromLatin1(MediaPlaybackService::spotifyBundleIdentifier);

// The Automation refusals of the system and of accessibility.
bool isPermissionRefusal(const Error& error) { return error.code == -1743 || error.code == -25211; }
// The player went away or its connection broke.
bool isPlayerGone(const Error& error) { return error.code == -600 || error.code == -609; }

// Each block stands alone in the script, so a property the player can't supply leaves its default
// in place and the following blocks still run.
void tryBlock(QStringList& lines, std::initializer_list<const char*> statements)
{
    lines << QStringLiteral("try");
    for (const char* statement : statements)
        lines << QString::fromUtf8(statement);
    lines << QStringLiteral("end try");
}

// The shortest decimal that reads back as the same double, whole numbers
// with ".0"; 0.0 for a negative or undefined position.
QString positionText(double seconds)
{
    // Examples: 83.25 gives "83.25", 12 gives "12.0", and -3 gives "0.0". Fixed notation keeps
    // exponents out of the script; a number too long for the buffer falls back to "0.0".
    if (!std::isfinite(seconds) || seconds < 0)
        seconds = 0;
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, seconds, std::chars_format::fixed);
    QString text = error == std::errc() ? QString::fromLatin1(buffer, int(end - buffer)) : QStringLiteral("0");
    if (!text.contains(QLatin1Char('.')))
        text += QStringLiteral(".0");
    return text;
}

// A volume of 0…1 as the player's whole 0…100; checked before it becomes an
// integer, so no value outside the range is ever converted.
int volumeStep(double value)
{
    // Fractions are cut, not rounded: 0.555 gives 55, 1.2 gives 100 and -0.1 gives 0. Infinity
    // ends here as 0, not as 100.
    if (!std::isfinite(value))
        return 0;
    const double scaled = value * 100;
    if (scaled >= 100)
        return 100;
    if (scaled < 0)
        return 0;
    return int(std::trunc(scaled));
}

QString flag(bool on) { return on ? QStringLiteral("true") : QStringLiteral("false"); }

QDateTime distantPast() { return QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC); }

} // namespace

// A player's refresh loop; cancelling it ends the loop at its next step.
struct MediaPlaybackService::Loop {
    // Needed beside the sleeping task: while a read is under way there is no sleep to cancel, and
    // the answer checks this flag before it schedules the next round.
    bool cancelled = false;
    ScopedTask sleep;
    void cancel()
    {
        cancelled = true;
        sleep.cancel();
    }
};

// One queued action; the next one waits until this one has finished.
struct MediaPlaybackService::CommandTask {
    bool cancelled = false;
    bool finished = false;
    QList<std::function<void()>> then;
    // Calls `next` at once when the task is already over, so a late caller is not left waiting.
    void whenFinished(std::function<void()> next)
    {
        if (finished)
            next();
        else
            then.append(std::move(next));
    }
    void finish()
    {
        if (finished)
            return;
        // The flag is set and the list emptied before the calls, so a callback that finishes this
        // task again or adds to it neither repeats the others nor disturbs the iteration.
        finished = true;
        const auto waiting = std::exchange(then, {});
        for (const auto& next : waiting)
            next();
    }
    // A cancelled task counts as finished for those waiting on it.
    void cancel()
    {
        // Flagged before finishing, so whatever the waiting callbacks start can already see the
        // cancellation.
        cancelled = true;
        finish();
    }
};

// Automation and artwork loader are moved out of `m_deps` into their own members; from then on the
// copies in `m_deps` are empty and must not be used.
MediaPlaybackService::MediaPlaybackService(Dependencies dependencies, QObject* parent)
    : Observable(parent)
    , m_deps(std::move(dependencies))
    , m_automation(std::move(m_deps.automation))
    , m_artworkLoader(std::move(m_deps.artworkLoader))
{
    // Without a loader supplied, the service makes its own with the standard sources.
    if (!m_artworkLoader)
        m_artworkLoader = std::make_unique<MediaArtworkService>();
    const auto stored = m_deps.defaults.stringListValue(QString::fromLatin1(approvedPlayersKey));
    if (stored)
        m_approvedPlayers = QSet<QString>(stored->begin(), stored->end());
}

MediaPlaybackService::~MediaPlaybackService()
{
    for (const auto& loop : std::as_const(m_tasks))
        loop->cancel();
    // Only flagged, not finished: finishing would call whatever waits on the task, and that could
    // start an action on a service being destroyed.
    for (const auto& task : std::as_const(m_commands))
        task->cancelled = true;
    removeNotificationObservers();
}

// --- Texts ---

QString MediaPlaybackService::consentText()
{
    return QCoreApplication::translate(
        "MediaPlayback", "Allow Morvick to control this player in Privacy & Security \u2192 Automation.",
        "Player permission");
}

QString MediaPlaybackService::notRunningText()
{
    return QCoreApplication::translate("MediaPlayback", "Open the player to start listening.", "Player stopped");
}

QString MediaPlaybackService::emptyPlayerText()
{
    return QCoreApplication::translate("MediaPlayback", "Choose a song in the player.", "Empty player");
}

QString MediaPlaybackService::reconnectingText()
{
    return QCoreApplication::translate("MediaPlayback", "Player is reconnecting\u2026", "Temporary playback error");
}

// --- Scripts ---

bool MediaPlaybackService::isScriptedPlayer(const QString& bundleIdentifier)
{
    return bundleIdentifier == music || bundleIdentifier == spotify;
}

// Builds a script that returns a list. Everything optional gets a default first, and the try
// blocks then overwrite what the player can answer. The running test stands before the tell block,
// because addressing a stopped application can launch it.
std::optional<QString> MediaPlaybackService::nowPlayingScript(const QString& bundleIdentifier)
{
    if (!isScriptedPlayer(bundleIdentifier))
        return std::nullopt;
    const bool isSpotify = bundleIdentifier == spotify;
    const QString player = appleScriptStringLiteral(bundleIdentifier);
    QStringList lines {
        QStringLiteral("if application id ") + player + QStringLiteral(" is not running then return {\"\", \"\", \"\", \"\", false}"),
        QStringLiteral("tell application id ") + player,
        QStringLiteral("set stateName to player state as string"),
        QStringLiteral("if stateName is \"stopped\" then return {\"\", \"\", \"\", \"\", false}"),
        QStringLiteral("set trackTitle to name of current track"),
        QStringLiteral("set trackIdentifier to trackTitle"),
        QStringLiteral("set trackArtist to \"\""),
        QStringLiteral("set coverURL to \"\""),
        QStringLiteral("set albumTitle to \"\""),
        QStringLiteral("set trackDuration to 0"),
        QStringLiteral("set trackPosition to 0"),
        QStringLiteral("set playerVolume to -1"),
        QStringLiteral("set shuffleState to missing value"),
        QStringLiteral("set repeatState to missing value"),
        QStringLiteral("set favoriteState to missing value"),
    };
    // Where the player gives no id, the title set above remains as the identifier.
    tryBlock(lines, {"set trackIdentifier to id of current track as string"});
    tryBlock(lines, {"set trackArtist to artist of current track"});
    // For Music this block is empty and the cover address stays empty; that player's artwork has
    // to come another way.
    tryBlock(lines, {isSpotify ? "set coverURL to artwork url of current track" : ""});
    tryBlock(lines, {"set albumTitle to album of current track"});
    if (isSpotify) {
        // This player states the duration in milliseconds, so 210000 becomes 210 seconds and
        // matches the unit of the position.
        tryBlock(lines, {"set trackDuration to (duration of current track) / 1000"});
        tryBlock(lines, {"set trackPosition to player position"});
        tryBlock(lines, {"set playerVolume to sound volume"});
        tryBlock(lines, {"set shuffleState to shuffling"});
        tryBlock(lines, {"set repeatState to repeating"});
    } else {
        // Both statements share a block: if the duration fails, the position is not read either
        // and both stay 0.
        tryBlock(lines, {"set trackDuration to duration of current track", "set trackPosition to player position"});
        tryBlock(lines, {"set playerVolume to sound volume"});
        // One block for three properties, read in order: a failure keeps those already set and
        // leaves the rest as missing value.
        tryBlock(lines, {"set shuffleState to shuffle enabled", "set repeatState to (song repeat is not off)",
                         "set favoriteState to favorited of current track"});
    }
    // The values are told apart by place alone, so their order is part of the format. The early
    // returns above give just the first five, four empty texts and false.
    lines << QStringLiteral("return {trackIdentifier, trackTitle, trackArtist, coverURL, stateName is \"playing\", albumTitle, trackDuration, trackPosition, playerVolume, shuffleState, repeatState, favoriteState}")
          << QStringLiteral("end tell");
    return lines.join(QLatin1Char('\n'));
}

std::optional<QString> MediaPlaybackService::playerSettingScript(const MediaPlayerSetting& setting,
                                                                 const QString& bundleIdentifier)
{
    if (!isScriptedPlayer(bundleIdentifier))
        return std::nullopt;
    const bool isMusic = bundleIdentifier == music;
    // Chosen at compile time for each kind of setting. The last branch takes whatever the earlier
    // ones did not, which is Favorite now; a new kind needs a branch of its own above it.
    const QString statement = std::visit(
        [isMusic](const auto& value) -> QString {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, MediaPlayerSetting::Shuffle>)
                return QStringLiteral("set ") + (isMusic ? QStringLiteral("shuffle enabled") : QStringLiteral("shuffling"))
                    + QStringLiteral(" to ") + flag(value.on);
            else if constexpr (std::is_same_v<T, MediaPlayerSetting::RepeatTrack>)
                return isMusic ? QStringLiteral("set song repeat to ") + (value.on ? QStringLiteral("all") : QStringLiteral("off"))
                               : QStringLiteral("set repeating to ") + flag(value.on);
            else if constexpr (std::is_same_v<T, MediaPlayerSetting::Volume>)
                return QStringLiteral("set sound volume to ") + QString::number(volumeStep(value.value));
            else if constexpr (std::is_same_v<T, MediaPlayerSetting::Position>)
                return QStringLiteral("set player position to ") + positionText(value.seconds);
            else
                return QStringLiteral("set favorited of current track to ") + flag(value.on);
        },
        setting.value);
    // The one-line form of tell needs no closing line, so the statement must remain a single one.
    return QStringLiteral("tell application id ") + appleScriptStringLiteral(bundleIdentifier) + QStringLiteral(" to ")
        + statement;
}

// --- Observed writes ---

template <class Map, class Value>
void MediaPlaybackService::put(Map& map, const QString& key, const Value& value)
{
    // Writing an equal value leaves `m_dirty` alone, so a poll that finds nothing new notifies
    // nobody. Fields that are only bookkeeping, such as `m_failures` or `m_snapshots`, are written
    // directly.
    const auto found = map.constFind(key);
    if (found != map.constEnd() && *found == value)
        return;
    map.insert(key, value);
    m_dirty = true;
}

template <class Map>
void MediaPlaybackService::drop(Map& map, const QString& key)
{
    if (map.remove(key) > 0)
        m_dirty = true;
}

void MediaPlaybackService::include(QSet<QString>& set, const QString& key)
{
    if (!set.contains(key)) {
        set.insert(key);
        m_dirty = true;
    }
}

void MediaPlaybackService::exclude(QSet<QString>& set, const QString& key)
{
    if (set.remove(key))
        m_dirty = true;
}

void MediaPlaybackService::flush()
{
    // The mark is cleared before notifying, so a change made by an observer during the call marks
    // the state anew and is not lost.
    if (std::exchange(m_dirty, false))
        notifyChanged();
}

bool MediaPlaybackService::desktopInactive() const { return m_deps.gate.suspended(); }

QDateTime MediaPlaybackService::now() const { return m_deps.scheduler.clock().now(); }

// Counts changes that make a running read out of date. `refresh` notes the number when it starts
// and discards the answer if it has moved. `disconnect` removes the count, so it begins again at
// 1.
int MediaPlaybackService::bumpRevision(const QString& player)
{
    const int revision = m_revisions.value(player) + 1;
    m_revisions.insert(player, revision);
    return revision;
}

bool MediaPlaybackService::acceptsPlayer(const QString& player) const
{
    return !player.isEmpty() && m_automation && m_automation->acceptsPlayer(player);
}

QSet<QString> MediaPlaybackService::followedPlayers() const
{
    QSet<QString> players(m_connected);
    for (auto it = m_tasks.cbegin(); it != m_tasks.cend(); ++it)
        players.insert(it.key());
    return players;
}

void MediaPlaybackService::storeApprovedPlayers()
{
    QStringList players(m_approvedPlayers.begin(), m_approvedPlayers.end());
    // A set has no fixed order; sorting keeps the stored list the same for the same players.
    players.sort();
    m_deps.defaults.set(QString::fromLatin1(approvedPlayersKey), PlistValue(players));
}

// --- Connection ---

void MediaPlaybackService::connect(const QString& player, bool askUser)
{
    // An entry in `m_tasks` means the player is connected or waiting for consent, so a second call
    // changes nothing.
    if (desktopInactive() || !acceptsPlayer(player) || m_tasks.contains(player))
        return;
    include(m_connected, player);
    drop(m_playerErrors, player);
    exclude(m_permissionRequired, player);
    // A new mark for this connection; answers still on their way from an earlier one carry another
    // and are ignored.
    m_generations.insert(player, QUuid::createUuid());
    installNotificationObservers();
    auto loop = std::make_shared<Loop>();
    // Registered before consent is known, so that `disconnect` can cancel the loop while the
    // question is still open.
    m_tasks.insert(player, loop);
    flush();

    // Without a consent test the loop starts directly, and a refusal then shows up as an error of
    // the first read.
    if (!m_deps.testsConsent || !m_deps.permission) {
        runLoop(player, loop);
        return;
    }
    QPointer<MediaPlaybackService> self(this);
    m_deps.permission->status(player, askUser, this, [self, player, loop](int status) {
        if (!self || loop->cancelled || self->desktopInactive())
            return;
        if (status != AutomationPermission::allowedStatus) {
            // Disconnecting comes first and leaves the permission mark and the error text alone;
            // both are set afterwards and stay visible for a player no longer connected.
            self->disconnect(player);
            self->include(self->m_permissionRequired, player);
            self->put(self->m_playerErrors, player, consentText());
            self->flush();
            return;
        }
        self->runLoop(player, loop);
    });
}

// One round: read, sleep, and call itself again. The sleep starts when the read reports back, so a
// slow player is not asked twice at once. The flag is tested before the read and again after it.
void MediaPlaybackService::runLoop(const QString& player, const std::shared_ptr<Loop>& loop)
{
    if (loop->cancelled)
        return;
    QPointer<MediaPlaybackService> self(this);
    refresh(player, [self, player, loop] {
        if (!self || loop->cancelled)
            return;
        // The delay is worked out after the read, so it reflects the new playing state and failure
        // count.
        loop->sleep.replace(self->m_deps.scheduler.after(
            self, self->refreshDelay(player), [self, player, loop] {
                if (self)
                    self->runLoop(player, loop);
            },
            loopTolerance));
    });
}

double MediaPlaybackService::refreshDelay(const QString& player) const
{
    // Failures back off by doubling: 2, 4 and 8 seconds, then 10, since the fourth step's 16 is
    // capped. One successful read removes the count and brings the normal intervals back.
    if (const int n = m_failures.value(player); n > 0)
        return std::min(std::pow(2.0, std::min(n, 4)), 10.0);
    return m_playing.value(player, false) ? playingInterval : pausedInterval;
}

// Three passes: players wanted again lose their countdown, followed ones no longer wanted get one,
// and wanted ones not yet connected are connected if they are running.
void MediaPlaybackService::setWantedPlayers(const QSet<QString>& wanted, double lingerSeconds)
{
    for (const QString& player : wanted) {
        if (auto lingering = m_lingering.take(player))
            lingering->cancel();
    }
    const QList<QString> followed = m_tasks.keys();
    for (const QString& player : followed) {
        // A countdown under way is left as it is, so repeated calls don't put off the
        // disconnection.
        if (wanted.contains(player) || m_lingering.contains(player))
            continue;
        auto task = std::make_shared<ScopedTask>();
        QPointer<MediaPlaybackService> self(this);
        task->replace(m_deps.scheduler.after(this, lingerSeconds, [self, player] {
            if (!self)
                return;
            self->m_lingering.remove(player);
            self->disconnect(player);
        }));
        m_lingering.insert(player, task);
    }
    for (const QString& player : wanted) {
        // A player that was refused permission is not tried again from here; `connect`, which
        // `retry` calls, clears the mark.
        if (m_connected.contains(player) || m_permissionRequired.contains(player))
            continue;
        // Connects without asking the user, as nobody requested this player by hand.
        if (m_deps.isRunning && m_deps.isRunning(player))
            connect(player, false);
    }
}

void MediaPlaybackService::stopAll()
{
    // Collected into a set of its own because `disconnect` removes entries from the very maps
    // being walked.
    QSet<QString> players(m_connected);
    for (auto it = m_tasks.cbegin(); it != m_tasks.cend(); ++it)
        players.insert(it.key());
    for (auto it = m_lingering.cbegin(); it != m_lingering.cend(); ++it)
        players.insert(it.key());
    for (const QString& player : players)
        disconnect(player);
}

void MediaPlaybackService::disconnect(const QString& player)
{
    if (auto lingering = m_lingering.take(player))
        lingering->cancel();
    // Removed before anything is cancelled: a queued action released by the cancellation below
    // then finds no matching generation and ends without running.
    m_generations.remove(player);
    m_revisions.remove(player);
    if (auto loop = m_tasks.take(player))
        loop->cancel();
    // Nothing stops the download itself; without its token the answer is dropped in
    // `finishArtwork`.
    m_artworkTasks.remove(player);
    if (auto command = m_commands.take(player))
        command->cancel();
    m_commandTokens.remove(player);

    exclude(m_commanding, player);
    m_artworkRetryDates.remove(player);
    m_artworkAttempts.remove(player);
    exclude(m_artworkUnavailable, player);
    exclude(m_connected, player);

    drop(m_trackNames, player);
    drop(m_trackIDs, player);
    drop(m_artists, player);
    m_detailsDates.remove(player);
    drop(m_details, player);
    drop(m_playing, player);
    drop(m_artworks, player);
    m_snapshots.remove(player);
    m_failures.remove(player);
    drop(m_statusMessages, player);
    // `m_refreshing` is deliberately not cleared here, since a read may still be on the worker.
    // Its answer clears the entry, and a reconnection meanwhile is noted as pending and read after
    // that.
    m_pendingRefresh.remove(player);

    // The observers serve all players together and go with the last connected one.
    if (m_connected.isEmpty())
        removeNotificationObservers();
    flush();
}

// --- Notifications ---

void MediaPlaybackService::installNotificationObservers()
{
    // Called for each connection but effective once. Without a notification source, polling alone
    // keeps the state current.
    if (m_observing || !m_deps.notifications)
        return;
    m_observing = true;
    QPointer<MediaPlaybackService> self(this);
    // Connected before `start()`, so a notification posted during the start is received.
    m_notificationConnection = QObject::connect(m_deps.notifications, &MediaPlayerNotifications::posted, this,
        [self](const QString& player, const QVariantMap& userInfo) {
            if (self)
                self->handlePlayerNotification(player, userInfo);
        });
    m_deps.notifications->start();
}

void MediaPlaybackService::removeNotificationObservers()
{
    if (!m_observing)
        return;
    m_observing = false;
    QObject::disconnect(m_notificationConnection);
    if (m_deps.notifications)
        m_deps.notifications->stop();
}

void MediaPlaybackService::handlePlayerNotification(const QString& player, const QVariantMap& userInfo)
{
    const QVariant rawName = userInfo.value(QStringLiteral("Name"));
    const QVariant rawState = userInfo.value(QStringLiteral("Player State"));
    std::optional<QString> name;
    std::optional<QString> state;
    // Values of another type are treated as absent and leave the stored name or state untouched.
    if (rawName.typeId() == QMetaType::QString)
        name = rawName.toString();
    if (rawState.typeId() == QMetaType::QString)
        state = rawState.toString();
    QPointer<MediaPlaybackService> self(this);
    // Handled in a later turn of the scheduler, so the connection is checked again there: the
    // player may have been disconnected in between.
    m_deps.scheduler.after(this, 0, [self, player, name, state] {
        if (!self || !self->m_connected.contains(player))
            return;
        // Makes a read already under way stale, because it may have seen the player before this
        // change.
        self->bumpRevision(player);
        if (name)
            self->put(self->m_trackNames, player, name->left(titleLimit));
        if (state) {
            const bool playing = state->toLower() == QLatin1String("playing");
            const auto current = self->m_playing.constFind(player);
            if (current == self->m_playing.constEnd() || *current != playing) {
                if (self->m_details.contains(player)) {
                    // The position so far, at the old pace, is where the new one starts.
                    const QDateTime at = self->now();
                    MediaPlaybackSnapshot details = self->m_details.value(player);
                    // Has to come before `m_playing` changes, as `position` uses the old state.
                    // Read at 30 s and paused 10 s later, the stored position becomes 40 with the
                    // present time beside it, and the pause holds it there.
                    details.position = self->position(player, at);
                    self->put(self->m_details, player, details);
                    self->m_detailsDates.insert(player, at);
                }
                self->put(self->m_playing, player, playing);
            }
        }
        self->flush();
        // A running command ends with its own read, so none is added here.
        if (!self->m_commanding.contains(player))
            self->refresh(player);
    });
}

// --- Reading ---

void MediaPlaybackService::refresh(const QString& player, std::function<void()> done)
{
    // `done` means that this call is over, not that new data arrived: it also runs when the player
    // is not connected or another read is under way. It is not called if the service is gone when
    // the answer comes.
    const auto finish = [&done] {
        if (done)
            done();
    };
    if (!m_connected.contains(player) || !m_generations.contains(player)) {
        finish();
        return;
    }
    const QUuid generation = m_generations.value(player);
    // One read per player at a time. Requests that come during it collapse into a single mark, and
    // `finishRefresh` turns that into one more read.
    if (m_refreshing.contains(player)) {
        m_pendingRefresh.insert(player);
        finish();
        return;
    }
    m_refreshing.insert(player);
    // Kept as an optional so that a player with no changes counted yet still compares equal to
    // itself later.
    const std::optional<int> revision
        = m_revisions.contains(player) ? std::optional(m_revisions.value(player)) : std::nullopt;
    const auto revisionNow = [this, player]() -> std::optional<int> {
        return m_revisions.contains(player) ? std::optional(m_revisions.value(player)) : std::nullopt;
    };

    // A stopped player is not asked at all. The empty state goes in first, then the text telling
    // the user to open it.
    if (!m_deps.isRunning || !m_deps.isRunning(player)) {
        drop(m_artworks, player);
        applySnapshot(MediaPlaybackSnapshot::empty(), player);
        put(m_statusMessages, player, notRunningText());
        finishRefresh(player);
        flush();
        finish();
        return;
    }

    QPointer<MediaPlaybackService> self(this);
    MediaPlaybackControlling* automation = m_automation.get();
    // The job on the worker holds the automation's plain pointer and the player's name, so it
    // touches no state of the service; results are applied in the second function.
    automation->worker().run<Result<MediaPlaybackSnapshot>>(
        this, [automation, player] { return automation->readPlayer(player); },
        [self, player, generation, revision, revisionNow, done](Result<MediaPlaybackSnapshot> read) {
            if (!self)
                return;
            // Each exit below has to pass through here. If one did not, the player would stay in
            // `m_refreshing` and later refreshes would only mark themselves pending.
            const auto end = [&self, &player, &done] {
                self->finishRefresh(player);
                self->flush();
                if (done)
                    done();
            };
            const bool sameGeneration = self->m_generations.value(player) == generation
                && self->m_generations.contains(player);
            if (read) {
                // The answer belongs to a connection that has ended or been replaced, so nothing
                // of it is stored.
                if (!sameGeneration || !self->m_connected.contains(player))
                    return end();
                if (revisionNow() != revision) {
                    // A notification or a command came meanwhile: read again.
                    self->m_pendingRefresh.insert(player);
                    return end();
                }
                // The first good read proves consent, so the player is remembered as approved; a
                // permission refusal below takes that back.
                if (!self->m_approvedPlayers.contains(player)) {
                    self->m_approvedPlayers.insert(player);
                    self->storeApprovedPlayers();
                }
                self->m_failures.remove(player);
                self->drop(self->m_statusMessages, player);
                if (read->trackID.isEmpty())
                    self->put(self->m_statusMessages, player, emptyPlayerText());
                self->drop(self->m_playerErrors, player);
                self->applySnapshot(*read, player);
                return end();
            }
            const Error& error = read.error();
            // A player that quit during the read is shown as empty. This is not counted as a
            // failure, so the loop does not slow down for it.
            if (isPlayerGone(error)) {
                if (sameGeneration)
                    self->applySnapshot(MediaPlaybackSnapshot::empty(), player);
                return end();
            }
            // A read withdrawn (the desktop went inactive) is no failure to show.
            if (!sameGeneration || error.isCancellation())
                return end();
            if (isPermissionRefusal(error)) {
                if (self->m_approvedPlayers.remove(player))
                    self->storeApprovedPlayers();
                self->setErrorMessage(error.message);
                // Ends the loop, which would otherwise repeat the refused request. The mark and
                // text are set after it, as in `connect`.
                self->disconnect(player);
                self->include(self->m_permissionRequired, player);
                self->put(self->m_playerErrors, player, consentText());
                return end();
            }
            // The last data stays on display under the reconnecting text, and the count lengthens
            // the next delay.
            self->m_failures.insert(player, self->m_failures.value(player) + 1);
            self->put(self->m_statusMessages, player, reconnectingText());
            end();
        });
}

void MediaPlaybackService::finishRefresh(const QString& player)
{
    m_refreshing.remove(player);
    // The mark is taken before the connection is checked, so a disconnected player leaves none
    // behind.
    if (!m_pendingRefresh.remove(player) || !m_connected.contains(player))
        return;
    QPointer<MediaPlaybackService> self(this);
    // Scheduled rather than called, so the present read can finish, flush and report before the
    // next one starts.
    m_deps.scheduler.after(this, 0, [self, player] {
        if (self)
            self->refresh(player);
    });
}

// Reckons from the last stored position plus the time since, but only while playing. Stored 30 of
// 35 seconds and asked 10 seconds later, it gives 35, not 40; paused it stays 30.
double MediaPlaybackService::position(const QString& player, const QDateTime& date) const
{
    const auto found = m_details.constFind(player);
    if (found == m_details.constEnd())
        return 0;
    double elapsed = 0;
    if (m_playing.value(player, false)) {
        const QDateTime since = m_detailsDates.value(player, date);
        // A system clock set back would give a negative time; it counts as none.
        elapsed = std::max(0.0, double(since.msecsTo(date)) / 1000.0);
    }
    double result = found->position + elapsed;
    // Written as a negation so that an undefined value, which fails every comparison, also becomes
    // 0.
    if (!(result >= 0))
        result = 0;
    if (result > found->duration)
        result = found->duration;
    return result;
}

std::optional<PlaybackClock> MediaPlaybackService::clock(const QString& player) const
{
    const auto found = m_details.constFind(player);
    if (found == m_details.constEnd())
        return std::nullopt;
    // The raw values `position` reckons with, not its clamped result, so the holder can advance
    // the time without asking again.
    return PlaybackClock{found->position, m_detailsDates.value(player, now()), found->duration,
                         m_playing.value(player, false)};
}

void MediaPlaybackService::applySnapshot(const MediaPlaybackSnapshot& snapshot, const QString& player)
{
    const QDateTime at = now();
    const auto previousIt = m_snapshots.constFind(player);
    // Copied because the entry is overwritten below, while the artwork step still needs the
    // earlier one.
    const std::optional<MediaPlaybackSnapshot> previous
        = previousIt == m_snapshots.constEnd() ? std::nullopt : std::optional(*previousIt);
    MediaPlaybackSnapshot shown = snapshot;
    // A read lags by its own run time: while the same track keeps playing, the
    // interpolated position stays unless the read differs by a second or more.
    if (previous && previous->trackID == snapshot.trackID && previous->isPlaying && snapshot.isPlaying
        && !m_commanding.contains(player)) {
        // Reckoned before the date below is renewed, as it depends on the old one. With 42.3 s
        // reckoned and 41.8 s read, the shown position stays 42.3 and the progress doesn't jump
        // back. During a command the read counts as it is, so a seek shows at once.
        const double interpolated = position(player, at);
        if (std::fabs(interpolated - snapshot.position) < smoothingLimit)
            shown.position = interpolated;
    }
    m_detailsDates.insert(player, at);
    put(m_details, player, shown);
    // Stores the read itself, not the smoothed copy, and does so before the artwork step:
    // `finishArtwork` compares against it, and a cached picture can arrive within that step.
    m_snapshots.insert(player, snapshot);
    put(m_trackIDs, player, snapshot.trackID);
    put(m_trackNames, player, snapshot.title);
    put(m_artists, player, snapshot.artist);
    put(m_playing, player, snapshot.isPlaying);
    artworkStep(player, previous, snapshot);
}

// --- Artwork ---

void MediaPlaybackService::artworkStep(const QString& player, const std::optional<MediaPlaybackSnapshot>& previous,
                                       const MediaPlaybackSnapshot& current)
{
    // A new address for the same track counts as a change as well, as does the first snapshot
    // after connecting.
    const bool changed
        = !previous || previous->artworkURL != current.artworkURL || previous->trackID != current.trackID;
    // Forgetting the token voids a load still under way, and forgetting attempts and dates lets
    // the new track start without the old one's waiting time.
    if (changed) {
        exclude(m_artworkUnavailable, player);
        m_artworkTasks.remove(player);
        m_artworkAttempts.remove(player);
        m_artworkRetryDates.remove(player);
    }
    if (current.trackID.isEmpty()) {
        drop(m_artworks, player);
        return;
    }
    if (!changed) {
        const auto retry = m_artworkRetryDates.constFind(player);
        // The same track is loaded again only when an earlier attempt failed, its waiting time is
        // over and no load is running.
        const bool due = retry != m_artworkRetryDates.constEnd() && *retry <= now() && !m_artworkTasks.contains(player);
        if (!due)
            return;
    }
    // Neither an address nor a player that hands over data: there is nothing to load.
    if (!current.artworkURL && !m_automation->readsArtworkData(player))
        return;
    const quint64 token = ++m_lastArtworkTask;
    // Entered before loading starts, because the loader may answer before it returns and
    // `finishArtwork` would reject an answer without a token.
    m_artworkTasks.insert(player, token);
    const std::optional<QUuid> generation
        = m_generations.contains(player) ? std::optional(m_generations.value(player)) : std::nullopt;
    loadArtwork(player, current.artworkURL, generation, current.trackID, token);
}

void MediaPlaybackService::loadArtwork(const QString& player, const std::optional<QUrl>& address,
                                       std::optional<QUuid> generation, const QString& trackID, quint64 token)
{
    QPointer<MediaPlaybackService> self(this);
    if (address) {
        // A refused address and a failed transfer both arrive as no data, so both lead to a later
        // retry.
        m_artworkLoader->artworkData(*address, this,
            [self, player, address, generation, trackID, token](Result<std::optional<QByteArray>> data) {
                if (self)
                    self->finishArtwork(player, address, generation, trackID, token, data ? *data : std::nullopt);
            });
        return;
    }
    MediaPlaybackControlling* automation = m_automation.get();
    // Shares the worker with reads and commands, so a slow artwork read holds those up.
    automation->worker().run<Result<std::optional<QByteArray>>>(
        this, [automation, player] { return automation->readPlayerArtwork(player); },
        [self, player, generation, trackID, token](Result<std::optional<QByteArray>> data) {
            if (self)
                self->finishArtwork(player, std::nullopt, generation, trackID, token, data ? *data : std::nullopt);
        });
}

void MediaPlaybackService::finishArtwork(const QString& player, const std::optional<QUrl>& address,
                                         std::optional<QUuid> generation, const QString& trackID, quint64 token,
                                         std::optional<QByteArray> data)
{
    // A retrieval that was cancelled, or overtaken by a reconnection or a new
    // track or address, changes nothing.
    if (m_artworkTasks.value(player) != token)
        return;
    const std::optional<QUuid> current
        = m_generations.contains(player) ? std::optional(m_generations.value(player)) : std::nullopt;
    const auto snapshot = m_snapshots.constFind(player);
    // The token alone does not cover a reconnection, so connection, track and address must still
    // be those the load began with.
    if (current != generation || snapshot == m_snapshots.constEnd() || snapshot->trackID != trackID
        || snapshot->artworkURL != address)
        return;
    m_artworkTasks.remove(player);
    QImage image;
    if (data)
        image = QImage::fromData(*data, "PNG");
    if (!image.isNull()) {
        put(m_artworks, player, image);
        exclude(m_artworkUnavailable, player);
        m_artworkRetryDates.remove(player);
    } else {
        include(m_artworkUnavailable, player);
        const int attempts = m_artworkAttempts.value(player) + 1;
        m_artworkAttempts.insert(player, attempts);
        // Waits 2, 4, 8, 16, 32 and then 64 seconds, each held to `artworkRetryLimit`. No timer is
        // set: the next snapshot applied after that date starts the retry.
        const double wait = std::min(std::pow(2.0, std::min(attempts, 6)), artworkRetryLimit);
        m_artworkRetryDates.insert(player, now().addMSecs(qint64(wait * 1000)));
    }
    flush();
}

// --- Commands ---

void MediaPlaybackService::perform(const QString& player, Action action)
{
    // Queues an action for a connected player. Actions run one after another, each waiting for the
    // one that was newest when it was queued.
    if (!m_connected.contains(player) || !m_generations.contains(player) || !action)
        return;
    const QUuid generation = m_generations.value(player);
    const std::shared_ptr<CommandTask> previous = m_commands.value(player);
    const QUuid token = QUuid::createUuid();
    // Marks the newest action. When an older one ends, its token no longer matches and the player
    // stays busy.
    m_commandTokens.insert(player, token);
    m_commanding.insert(player);
    notifyChanged(); // even when it was busy already: a new action is queued
    bumpRevision(player);
    auto task = std::make_shared<CommandTask>();
    // Entered before the start, because an action that ends immediately has to find its own entry
    // to remove.
    m_commands.insert(player, task);
    QPointer<MediaPlaybackService> self(this);
    // If the service has gone by the time its turn comes, the task is still finished, so the chain
    // behind it is released.
    const auto start = [self, task, player, generation, action, token] {
        if (self)
            self->runCommand(task, player, generation, action, token);
        else
            task->finish();
    };
    if (previous)
        previous->whenFinished(start);
    else
        start();
}

void MediaPlaybackService::runCommand(const std::shared_ptr<CommandTask>& task, const QString& player,
                                      QUuid generation, const Action& action, QUuid token)
{
    const auto current = [this, player, generation] {
        return m_generations.contains(player) && m_generations.value(player) == generation;
    };
    // The connection may have ended while the action waited. Finishing without running lets the
    // next one make the same check.
    if (task->cancelled || !current()) {
        task->finish();
        return;
    }
    // Counted again at the real start, as a read may have begun while the action was queued.
    bumpRevision(player);
    QPointer<MediaPlaybackService> self(this);
    action(*this, player, [self, task, player, generation, token, current](Status outcome) {
        if (!self || task->cancelled || !current()) {
            task->finish();
            return;
        }
        if (outcome) {
            self->drop(self->m_playerErrors, player);
            // A read begun during the action may have missed its effect and is discarded; the
            // refresh below gets the new state.
            self->bumpRevision(player);
            self->flush();
            self->refresh(player, [self, task, player, token] {
                if (self)
                    self->endCommand(task, player, token);
                else
                    task->finish();
            });
            return;
        }
        const Error error = outcome.error();
        // A command withdrawn (the desktop went inactive) is no failure to show.
        if (error.isCancellation()) {
            // No read follows here: nothing was changed and no error is shown.
            self->endCommand(task, player, token);
            return;
        }
        // Shown straight away, then set again after the read, because a successful read clears the
        // player's error.
        self->put(self->m_playerErrors, player, error.message);
        self->setErrorMessage(error.message);
        if (isPermissionRefusal(error))
            self->include(self->m_permissionRequired, player);
        self->flush();
        self->refresh(player, [self, task, player, token, error] {
            if (!self) {
                task->finish();
                return;
            }
            // Kept after the read, whatever the read cleared.
            self->put(self->m_playerErrors, player, error.message);
            self->endCommand(task, player, token);
        });
    });
}

void MediaPlaybackService::endCommand(const std::shared_ptr<CommandTask>& task, const QString& player, QUuid token)
{
    // Only the newest action clears the busy mark; with others queued behind it, this just passes
    // the turn on.
    if (m_commandTokens.contains(player) && m_commandTokens.value(player) == token) {
        m_commands.remove(player);
        m_commandTokens.remove(player);
        exclude(m_commanding, player);
    }
    flush();
    // Comes last, since it starts the next action in place: the changes of this one are published
    // by then.
    task->finish();
}

// Gives back an action for `perform`; nothing is sent until that runs it with the service and the
// player.
MediaPlaybackService::Action MediaPlaybackService::runPlayerCommand(MediaPlayerCommand command)
{
    return [command](MediaPlaybackService& service, const QString& player, std::function<void(Status)> done) {
        MediaPlaybackControlling* automation = service.m_automation.get();
        QPointer<MediaPlaybackService> self(&service);
        automation->worker().run<Status>(
            &service, [automation, player, command] { return automation->sendPlayerCommand(player, command); },
            [self, done](Status sent) {
                if (!self)
                    return;
                // A failure is reported without the delay, as there is no effect to wait for.
                if (!sent) {
                    done(sent);
                    return;
                }
                // The player needs a moment before a read shows the command's effect.
                self->m_deps.scheduler.after(self, commandSettleDelay, [done] { done({}); });
            });
    };
}

MediaPlaybackService::Action MediaPlaybackService::applySetting(MediaPlayerSetting setting)
{
    return [setting](MediaPlaybackService& service, const QString& player, std::function<void(Status)> done) {
        MediaPlaybackControlling* automation = service.m_automation.get();
        automation->worker().run<Status>(
            &service, [automation, player, setting] { return automation->applyPlayerSetting(player, setting); },
            [done](Status applied) { done(applied); });
    };
}

void MediaPlaybackService::retry(const QString& player)
{
    // Called on the user's wish, so the system may ask for consent, unlike the connections made in
    // `setWantedPlayers`.
    if (!m_connected.contains(player))
        connect(player, true);
    // A date long past makes a failed artwork due at once, so the next snapshot of the same track
    // loads it without the remaining wait.
    m_artworkRetryDates.insert(player, distantPast());
    refresh(player);
}

} // namespace morvick
