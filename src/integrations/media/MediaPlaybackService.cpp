#include "integrations/media/MediaPlaybackService.h"

#include "system/workspace/AppleScriptLiteral.h"

#include <QPointer>
#include <QStringList>

namespace morvick {

namespace {

void tryBlock(QStringList& lines, std::initializer_list<const char*> statements)
{
    lines << QStringLiteral("try");
    for (const char* statement : statements)
        lines << QString::fromUtf8(statement);
    lines << QStringLiteral("end try");
}

} // namespace

QString MediaPlaybackService::nowPlayingScript(const QString& bundleIdentifier)
{
    const bool spotify = bundleIdentifier == QLatin1String("com.spotify.client");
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
    tryBlock(lines, {"set trackIdentifier to id of current track as string"});
    tryBlock(lines, {"set trackArtist to artist of current track"});
    tryBlock(lines, {spotify ? "set coverURL to artwork url of current track" : ""});
    tryBlock(lines, {"set albumTitle to album of current track"});
    if (spotify) {
        tryBlock(lines, {"set trackDuration to (duration of current track) / 1000"});
        tryBlock(lines, {"set trackPosition to player position"});
        tryBlock(lines, {"set playerVolume to sound volume"});
        tryBlock(lines, {"set shuffleState to shuffling"});
        tryBlock(lines, {"set repeatState to repeating"});
    } else {
        tryBlock(lines, {"set trackDuration to duration of current track", "set trackPosition to player position"});
        tryBlock(lines, {"set playerVolume to sound volume"});
        tryBlock(lines, {"set shuffleState to shuffle enabled", "set repeatState to (song repeat is not off)",
                         "set favoriteState to favorited of current track"});
    }
    lines << QStringLiteral("return {trackIdentifier, trackTitle, trackArtist, coverURL, stateName is \"playing\", albumTitle, trackDuration, trackPosition, playerVolume, shuffleState, repeatState, favoriteState}")
          << QStringLiteral("end tell");
    return lines.join(QLatin1Char('\n'));
}

MediaPlaybackService::MediaPlaybackService(UserDefaults& defaults, Scheduler& scheduler, IsRunning isRunning,
                                           QObject* parent)
    : Observable(parent), m_defaults(defaults), m_scheduler(scheduler), m_isRunning(std::move(isRunning))
{
}

MediaPlaybackService::~MediaPlaybackService() = default;

void MediaPlaybackService::setPlayerController(std::unique_ptr<AutomationService> controller)
{
    m_controller = std::move(controller);
}

void MediaPlaybackService::perform(const QString& bundleIdentifier, AutomationService::Command command)
{
    if (!m_controller)
        return;
    const quint64 token = ++m_commandToken;
    m_commanding.insert(bundleIdentifier);
    ++m_revision;
    m_commandSettle.cancel();
    emit changed();
    QPointer<MediaPlaybackService> self(this);
    m_controller->perform<Status>(
        this,
        [bundleIdentifier, command](AutomationService& controller) {
            return controller.sendPlayerCommand(bundleIdentifier, command);
        },
        [self, token, bundleIdentifier](Status) {
            if (!self || token != self->m_commandToken)
                return;
            self->m_commandSettle.replace(self->m_scheduler.after(self, commandSettleDelay, [self, token, bundleIdentifier] {
                if (!self || token != self->m_commandToken)
                    return;
                self->m_commanding.remove(bundleIdentifier);
                ++self->m_revision;
                emit self->changed();
            }));
        });
}

void MediaPlaybackService::setWantedPlayers(const QSet<QString>& bundleIdentifiers, double graceSeconds)
{
    QSet<QString> connected = m_connected;
    for (const QString& player : bundleIdentifiers) {
        m_lingering.remove(player); // wanted again: its disconnection is off
        connected.insert(player);
    }
    for (const QString& player : m_connected) {
        if (bundleIdentifiers.contains(player) || m_lingering.contains(player))
            continue;
        auto task = std::make_shared<ScopedTask>();
        task->replace(m_scheduler.after(this, graceSeconds, [this, player] {
            m_lingering.remove(player);
            QSet<QString> remaining = m_connected;
            remaining.remove(player);
            set(m_connected, remaining);
        }));
        m_lingering.insert(player, task);
    }
    set(m_connected, connected);
}

void MediaPlaybackService::stopAll()
{
    m_lingering.clear();
    set(m_connected, QSet<QString>());
}

} // namespace morvick
