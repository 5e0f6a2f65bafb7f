#pragma once

#include "foundation/Observable.h"
#include "foundation/Scheduler.h"
#include "system/workspace/AutomationService.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace morvick {

class UserDefaults;

// The now-playing service: its script builders, and which players it keeps
// connected. Reading and controlling the players is still minimal: the store
// switches players on, and off after a grace period.
class MediaPlaybackService : public Observable {
    Q_OBJECT
public:
    using IsRunning = std::function<bool(const QString& bundleIdentifier)>;

    MediaPlaybackService(UserDefaults& defaults, Scheduler& scheduler, IsRunning isRunning,
                         QObject* parent = nullptr);
    ~MediaPlaybackService() override;

    // Connects newly wanted players; a player no longer wanted is disconnected
    // once `graceSeconds` have passed without it being wanted again.
    void setWantedPlayers(const QSet<QString>& bundleIdentifiers, double graceSeconds);
    // Disconnects every player at once.
    void stopAll();
    const QSet<QString>& connectedPlayers() const { return m_connected; }
    // The last failure the user should hear about; the dock moves it into
    // the store's message and clears it here.
    const std::optional<QString>& errorMessage() const { return m_errorMessage; }
    void setErrorMessage(std::optional<QString> message) { set(m_errorMessage, std::move(message)); }

    // The read of "com.spotify.client" or (any other identifier) Music's form:
    // twelve items, or four empty texts and false when not running or stopped.
    static QString nowPlayingScript(const QString& bundleIdentifier);

    // The runner that sends player commands; each service owns its own.
    void setPlayerController(std::unique_ptr<AutomationService> controller);
    // One command against a player, asynchronously: a new command token, the
    // player marked as commanding and the revision bumped; the previous
    // command's wait is dropped. The player is left 0.18 s after the command
    // before it counts as settled again.
    void perform(const QString& bundleIdentifier, AutomationService::Command command);
    static constexpr double commandSettleDelay = 0.18;
    bool isCommanding(const QString& bundleIdentifier) const { return m_commanding.contains(bundleIdentifier); }
    int revision() const { return m_revision; }

private:
    UserDefaults& m_defaults;
    Scheduler& m_scheduler;
    IsRunning m_isRunning;
    QSet<QString> m_connected;
    std::optional<QString> m_errorMessage;
    QHash<QString, std::shared_ptr<ScopedTask>> m_lingering;
    std::unique_ptr<AutomationService> m_controller;
    QSet<QString> m_commanding;
    int m_revision = 0;
    quint64 m_commandToken = 0;
    ScopedTask m_commandSettle;
};

} // namespace morvick
