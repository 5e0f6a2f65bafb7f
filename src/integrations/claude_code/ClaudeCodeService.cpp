/*
 * Runs the hook endpoint, turns the posted events into observable session lists and a summary, and
 * holds permission requests until they are answered, expire or lose their panel. Server callbacks
 * hop to the application's thread through toMainThread; an event then passes through handle into
 * the reducer, and publish copies the reducer's state out. m_generation ties callbacks to the
 * server that made them, so those of a stopped one are ignored. Whoever takes a request out of
 * m_pending must cancel its timer and complete its reply, or the agent is left waiting.
 */
#include "integrations/claude_code/ClaudeCodeService.h"

#include "foundation/AtomicFile.h"
#include "foundation/Clock.h"
#include "integrations/claude_code/ClaudeCodeHookSettings.h"
#include "system/session/DesktopActivityGate.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QUuid>
#include <pwd.h>
#include <unistd.h>

namespace morvick {

namespace {

// Equal to the bound the settings rewrite reads with, so a file the service can check is also one
// the rewrite can load.
constexpr qint64 maximumSettingsRead = 16 * 1024 * 1024;

// Upper case matters: isWellFormedToken accepts no lower-case digits, and a token it rejects is
// replaced at the next construction, which would leave installed hooks with a token nobody
// accepts.
QString newIdentifier()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

// Home as the agent reads it: $HOME first, the password database's only
// without one.
QString userHomeFolder()
{
    // A missing or relative value is passed over, as it would make the settings path depend on the
    // working directory.
    if (const QString home = qEnvironmentVariable("HOME"); QDir::isAbsolutePath(home))
        return QDir::cleanPath(home);
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir && *entry->pw_dir)
        return QFile::decodeName(entry->pw_dir);
    return QDir::homePath();
}

} // namespace

ClaudeCodeService::ClaudeCodeService(
    UserDefaults& defaults, std::optional<QString> settingsFile, int hookPort, QObject* parent)
    : ClaudeCodeService(defaults, std::move(settingsFile), hookPort, QtScheduler::shared(),
          DesktopActivityGate::shared(), {}, parent)
{
}

// Restores the history and the token and checks whether the hooks are installed, but neither
// listens nor writes the settings file; that begins with start().
ClaudeCodeService::ClaudeCodeService(UserDefaults& defaults, std::optional<QString> settingsFile, int hookPort,
    Scheduler& scheduler, const DesktopActivityGate& gate, ClaudeCodeHookLimits limits, QObject* parent)
    : Observable(parent)
    , m_defaults(defaults)
    , m_scheduler(scheduler)
    , m_gate(gate)
    , m_limits(limits)
    , m_port(hookPort)
    , m_anchor(std::make_shared<ClaudeCodeService*>(this))
{
    if (const auto data = m_defaults.dataValue(QString::fromLatin1(recentSessionsKey))) {
        const QJsonDocument document = QJsonDocument::fromJson(*data);
        if (document.isArray()) {
            // The history is taken whole or not at all: one record that cannot be read discards
            // the list.
            QList<ClaudeCodeActivity> restored;
            bool valid = true;
            for (const QJsonValue& value : document.array()) {
                std::optional<ClaudeCodeActivity> record = ClaudeCodeActivity::fromJson(value);
                if (!record) {
                    valid = false;
                    break;
                }
                // Whatever a session was doing when it was saved, nothing in this run is following
                // it, so it comes back as ended and without its detail.
                record->state = ClaudeCodeActivity::State::ended;
                record->detail.reset();
                restored.append(*record);
            }
            if (valid)
                m_recentSessions = restored.mid(0, maximumRecent);
        }
    }
    m_settingsPath = settingsFile.value_or(userHomeFolder() + QStringLiteral("/.claude/settings.json"));
    const std::optional<QString> stored = m_defaults.stringValue(QString::fromLatin1(tokenKey));
    // Anything but a fresh random identifier (hand-edited, empty, guessable)
    // is not trusted to guard the endpoint.
    m_token = stored && isWellFormedToken(*stored) ? *stored : newIdentifier();
    // Stored at once, so that a newly made token is the same at the next launch and hooks
    // installed with it still match.
    m_defaults.set(QString::fromLatin1(tokenKey), m_token);
    m_answersPermissions = m_defaults.boolValue(QString::fromLatin1(answersPermissionsKey)).value_or(false);
    if (const auto bytes = readSettings())
        m_installed = ClaudeCodeHookSettings::hookEntriesInstalled(
            *bytes, ClaudeCodeHookSettings::endpointURL(m_port), m_token);
    updateSummary();
}

ClaudeCodeService::~ClaudeCodeService()
{
    // The anchor goes first: work already queued for this object then finds none and gives held
    // requests their default reply. The loop answers those held here without going through
    // dismiss(), which would publish from an object being destroyed.
    m_anchor.reset();
    for (Pending& pending : m_pending) {
        pending.expiry.cancel();
        pending.reply->complete();
    }
}

// The third block must begin with 4 and the fourth with 8, 9, A or B, the marks of a random
// identifier; other hexadecimal text of the same length fails.
bool ClaudeCodeService::isWellFormedToken(const QString& token)
{
    // A random (version 4, RFC 4122 variant) identifier, as newIdentifier writes it.
    static const QRegularExpression pattern(
        QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}$"));
    return pattern.match(token).hasMatch();
}

// Gives the answer start() would reach, without a service and without storing anything;
// constructing one would write a token to the defaults.
bool ClaudeCodeService::hooksInPlace(const UserDefaults& defaults, const QString& settingsFile, int hookPort)
{
    const std::optional<QString> token = defaults.stringValue(QString::fromLatin1(tokenKey));
    if (!token || !isWellFormedToken(*token))
        return false; // a service would make a new token, which no hook names yet
    const Result<QByteArray> bytes =
        readRegularFile(ClaudeCodeHookSettings::resolvedPath(settingsFile), maximumSettingsRead);
    return bytes && ClaudeCodeHookSettings::hookEntriesInstalled(*bytes, ClaudeCodeHookSettings::endpointURL(hookPort), *token);
}

// A missing file and an unreadable one look the same to callers, and both count as hooks not
// installed.
std::optional<QByteArray> ClaudeCodeService::readSettings() const
{
    Result<QByteArray> bytes = readRegularFile(ClaudeCodeHookSettings::resolvedPath(m_settingsPath), maximumSettingsRead);
    if (!bytes)
        return std::nullopt;
    return *bytes;
}

// Runs `work` on the application's thread with the service, or with null once it is gone. Work is
// called in either case, since it may own a reply that has to be completed. The call is queued
// even from that same thread, so it does not run in the middle of the caller.
void ClaudeCodeService::toMainThread(
    std::weak_ptr<ClaudeCodeService*> anchor, std::function<void(ClaudeCodeService*)> work)
{
    // Without an application there is no event loop to queue on, so the work runs right here, on
    // the calling thread, and gets null.
    QObject* application = QCoreApplication::instance();
    if (!application) {
        work(nullptr);
        return;
    }
    QMetaObject::invokeMethod(
        application,
        [anchor = std::move(anchor), work = std::move(work)] {
            // Looked up when the work runs, not when it is queued, because the service may be
            // destroyed in between. Holding the lock keeps the pointer's holder alive, not the
            // service.
            const auto alive = anchor.lock();
            work(alive ? *alive : nullptr);
        },
        Qt::QueuedConnection);
}

// May be called repeatedly. It checks the settings afresh, repairs the file modes and the header
// file, and creates a server only when hooks are installed and none is running. Without hooks it
// just remembers that it was started; setHooksInstalled(true) calls it again.
void ClaudeCodeService::start()
{
    // Counts the change from stopped to started, so repeated calls add nothing, and a start
    // without hooks counts too.
    if (!m_started) {
        m_started = true;
        ++m_serverStarts;
    }
    const QString url = ClaudeCodeHookSettings::endpointURL(m_port);
    const std::optional<QByteArray> bytes = readSettings();
    set(m_installed, bytes && ClaudeCodeHookSettings::hookEntriesInstalled(*bytes, url, m_token));
    if (m_installed) { // the token is in there, whoever loosened the file's mode
        ClaudeCodeHookSettings::restrictToOwner(m_settingsPath);
        // The session-start command reads its header from this file.
        if (Status written = ClaudeCodeHookSettings::writeHeaderFile(
                ClaudeCodeHookSettings::headerFileFor(m_settingsPath), m_token);
            !written)
            set(m_error, std::optional<QString>(written.error().message));
    }
    if (m_server || !m_installed)
        return;
    // Entries in an outdated form are rewritten before the server exists. If that fails the
    // service does not listen, and the error tells why.
    if (const auto again = readSettings(); again && ClaudeCodeHookSettings::hookEntriesOutdated(*again, url, m_token)) {
        if (Status written = writeHookSettings(true); !written) {
            set(m_error, std::optional<QString>(written.error().message));
            return;
        }
    }
    // Both callbacks carry this number, and handle() and deliverState() compare it with the
    // current one.
    const quint64 generation = ++m_generation;
    m_server = std::make_unique<ClaudeCodeHookServer>(m_token, quint16(m_port), m_limits);
    // Set before the start, so the first permission request already follows the current setting.
    m_server->setHoldsPermissions(m_answersPermissions);
    const std::weak_ptr<ClaudeCodeService*> anchor = m_anchor;
    // The callbacks run on the server's thread and can outlive the service, so they capture the
    // weak anchor and not `this`.
    m_server->start(
        [anchor, generation](QByteArray payload, std::shared_ptr<ClaudeCodeHookReply> reply) {
            toMainThread(anchor, [generation, payload = std::move(payload), reply](ClaudeCodeService* service) {
                if (service)
                    service->handle(generation, payload, reply);
                else if (reply)
                    reply->complete(); // nobody left to decide
            });
        },
        [anchor, generation](bool listening, std::optional<QString> error) {
            toMainThread(anchor, [generation, listening, error](ClaudeCodeService* service) {
                if (service)
                    service->deliverState(generation, listening, error);
            });
        });
}

// Held requests are released first, while their replies can still go out. Raising the generation
// then makes events still queued from this server get the default reply instead of reaching the
// reducer. Destroying the server waits for its thread.
void ClaudeCodeService::stop()
{
    m_started = false;
    releasePendingRequests();
    ++m_generation;
    if (m_server) {
        m_server->stop();
        m_server.reset();
    }
    set(m_listening, false);
}

Status ClaudeCodeService::writeHookSettings(bool install)
{
    return ClaudeCodeHookSettings::writeHookSettings(
        m_settingsPath, ClaudeCodeHookSettings::endpointURL(m_port), m_token, install);
}

bool ClaudeCodeService::hooksOutdated() const
{
    const std::optional<QByteArray> bytes = readSettings();
    return bytes
        && ClaudeCodeHookSettings::hookEntriesOutdated(*bytes, ClaudeCodeHookSettings::endpointURL(m_port), m_token);
}

// The file is written first; if that fails, nothing but the error changes, so the flag keeps
// matching the settings.
void ClaudeCodeService::setHooksInstalled(bool installed)
{
    if (Status written = writeHookSettings(installed); !written) {
        set(m_error, std::optional<QString>(written.error().message));
        return;
    }
    set(m_installed, installed);
    set(m_error, std::optional<QString>());
    if (installed) {
        start();
        return;
    }
    // stop() clears the started flag, but taking the hooks out does not end the run. With the flag
    // restored, installing them again is not counted as another start.
    const bool wasStarted = m_started;
    stop();
    m_started = wasStarted;
    // Has to come after stop(), because releasing held requests publishes, and that could store
    // the history again. Removing the hooks forgets the sessions both in memory and in the
    // defaults.
    m_reducer.clear();
    set(m_sessions, QList<ClaudeCodeActivity>());
    set(m_recentSessions, QList<ClaudeCodeActivity>());
    m_defaults.remove(QString::fromLatin1(recentSessionsKey));
    // Mirrors what is stored, now nothing; otherwise publish() could take an equal history for one
    // already saved.
    m_savedHistory.clear();
    updateSummary();
}

// The server is told before the held requests are released, so it stops holding new ones. Requests
// already on their way are caught by the same setting in handle().
void ClaudeCodeService::setAnswersPermissions(bool answers)
{
    if (!set(m_answersPermissions, answers))
        return;
    m_defaults.set(QString::fromLatin1(answersPermissionsKey), answers);
    if (m_server)
        m_server->setHoldsPermissions(answers);
    if (!answers)
        releasePendingRequests();
}

// Takes one event through the reducer. `reply` is null unless the connection is waiting for an
// answer; where there is one, each path either completes it or files it in m_pending.
void ClaudeCodeService::handle(quint64 generation, const QByteArray& bytes, std::shared_ptr<ClaudeCodeHookReply> reply)
{
    if (generation != m_generation) {
        if (reply)
            reply->complete();
        return;
    }
    // Anything but a JSON object changes no session, yet a waiting connection still gets its
    // default reply.
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    if (!document.isObject()) {
        if (reply)
            reply->complete();
        return;
    }
    QJsonObject payload = document.object();
    // Only requests held here carry an identifier; one the agent sent (or
    // anybody posting with the token) must not name someone else's request.
    payload.remove(QStringLiteral("morvick_request_id"));
    if (reply) {
        // The session has to be named because answer() matches a request to its session by that
        // name. A request that is not held gets the default reply at once but still goes on to the
        // reducer, without an identifier.
        const bool holds = m_answersPermissions && !m_gate.suspended()
            && !payload.contains(QStringLiteral("agent_id"))
            && payload.value(QStringLiteral("session_id")).isString();
        if (!holds) {
            reply->complete();
        } else {
            const QString id = newIdentifier();
            payload.insert(QStringLiteral("morvick_request_id"), id);
            Pending pending;
            pending.reply = reply;
            pending.suggestions = payload.value(QStringLiteral("permission_suggestions"));
            pending.sessionID = payload.value(QStringLiteral("session_id")).toString();
            // If nobody answers in time, dismiss() sends the default reply. It looks the
            // identifier up again, so a timer that comes too late finds nothing to do.
            pending.expiry = m_scheduler.after(this, holdSeconds, [this, id] { dismiss(id); });
            // Filed before the event is reduced, so that dismissUnshownRequests() below can tell
            // whether the request made it into a session. The hang-up handler set next may run
            // immediately, but its dismissal is queued and comes after this event.
            m_pending.insert(id, pending);
            // The agent hanging up ends the wait at once.
            reply->setOnAbandoned([anchor = std::weak_ptr<ClaudeCodeService*>(m_anchor), id] {
                toMainThread(anchor, [id](ClaudeCodeService* service) {
                    if (service)
                        service->dismiss(id);
                });
            });
        }
    }
    if (m_reducer.reduce(payload, m_scheduler.clock().now())) {
        ++m_completionCount; // every completion counts, even an equal-looking one
        notifyChanged();
    }
    dismissUnshownRequests();
    publish();
}

// A later event of the session took the request's panel away (or a held
// request never made it into a session): nobody can answer it here any more.
void ClaudeCodeService::dismissUnshownRequests()
{
    // Gathers the requests some session still displays; held ones outside this set get the default
    // reply. The reducer needs no word of it, having already let them go, and handle() publishes
    // right afterwards.
    QSet<QString> shown;
    for (const ClaudeCodeActivity& session : m_reducer.sessions())
        if (session.permission)
            shown.insert(session.permission->requestID);
    // A copy of the keys, because the loop removes from the map it goes through.
    const QStringList ids = m_pending.keys();
    for (const QString& id : ids) {
        if (shown.contains(id))
            continue;
        Pending pending = m_pending.take(id);
        pending.expiry.cancel();
        pending.reply->complete();
    }
}

// `session` is the caller's copy and may be behind: the request can have expired or been replaced
// since it was drawn. The answer goes out only if the held request, its session and the reducer's
// present state all agree; otherwise nothing happens.
void ClaudeCodeService::answer(const ClaudeCodeActivity& session, ClaudeCodeDecision decision)
{
    if (!session.permission)
        return;
    const QString id = session.permission->requestID;
    const auto found = m_pending.constFind(id);
    // The request must be this session's own, as the service holds it now.
    const ClaudeCodeActivity current = m_reducer.sessions().value(session.id);
    if (found == m_pending.cend() || found->sessionID != session.id || !current.permission
        || current.permission->requestID != id)
        return;
    // Taken out before the reply is completed, so an expiry or hang-up arriving later finds no
    // entry and cannot undo the answer.
    Pending pending = m_pending.take(id);
    pending.expiry.cancel();
    // The suggestions are those kept from the request when it was held, not ones from the caller's
    // copy.
    pending.reply->complete(permissionDecisionReply(pending.suggestions, decision));
    m_reducer.resolvePermission(id, true, m_scheduler.clock().now());
    publish();
}

// Ends a held request without a decision, for the timer, the hang-up and the release alike.
// Whichever comes second finds the identifier gone and returns.
void ClaudeCodeService::dismiss(const QString& requestID)
{
    if (!m_pending.contains(requestID))
        return;
    Pending pending = m_pending.take(requestID);
    pending.expiry.cancel();
    pending.reply->complete();
    m_reducer.resolvePermission(requestID, false, m_scheduler.clock().now());
    publish();
}

void ClaudeCodeService::releasePendingRequests()
{
    const QStringList ids = m_pending.keys();
    // Runs over copied keys, as dismiss() changes the map and publishes each time.
    for (const QString& id : ids)
        dismiss(id);
}

// A late report from a stopped server would otherwise turn the listening flag on again or
// overwrite a newer error.
void ClaudeCodeService::deliverState(quint64 generation, bool listening, std::optional<QString> error)
{
    if (generation != m_generation)
        return;
    set(m_listening, listening);
    set(m_error, error);
}

// Copies the reducer's state into the observable lists, merges and saves the history, then
// refreshes the summary, which is computed from those lists and so comes last.
void ClaudeCodeService::publish()
{
    QList<ClaudeCodeActivity> sessions = m_reducer.sessions().values();
    std::stable_sort(sessions.begin(), sessions.end(), [](const ClaudeCodeActivity& a, const ClaudeCodeActivity& b) {
        // If neither session sorts before the other they are tied, and the identifier decides.
        if (ClaudeCodeActivity::sortsBefore(a, b) || ClaudeCodeActivity::sortsBefore(b, a))
            return ClaudeCodeActivity::sortsBefore(a, b);
        return a.id < b.id; // a stable order for ties, whatever the hash holds
    });
    set(m_sessions, sessions);

    // The reducer's entries come first and earlier ones follow unless their identifier is already
    // there: [B] merged with [A, B] gives [B, A]. The cut to maximumRecent drops from the end, the
    // entries carried over longest.
    QList<ClaudeCodeActivity> recent = m_reducer.recent();
    for (const ClaudeCodeActivity& earlier : std::as_const(m_recentSessions)) {
        const bool listed = std::any_of(recent.cbegin(), recent.cend(),
            [&](const ClaudeCodeActivity& entry) { return entry.id == earlier.id; });
        if (!listed)
            recent.append(earlier);
    }
    set(m_recentSessions, recent.mid(0, maximumRecent));

    // The saved copy has its state, detail and permission levelled, so a change in those alone
    // leaves it equal to the last one and causes no write.
    QList<ClaudeCodeActivity> history = m_recentSessions;
    QJsonArray encoded;
    for (ClaudeCodeActivity& entry : history) {
        entry.state = ClaudeCodeActivity::State::ended;
        entry.detail.reset();
        entry.permission.reset();
        encoded.append(entry.toJson());
    }
    if (history != m_savedHistory) {
        m_defaults.set(QString::fromLatin1(recentSessionsKey), QJsonDocument(encoded).toJson(QJsonDocument::Compact));
        m_savedHistory = history;
    }
    updateSummary();
}

// Active sessions come first in their published order and are not cut; recent ones fill what
// remains of maximumRecent. If that were 5, two active sessions would leave room for three.
QList<ClaudeCodeActivity> ClaudeCodeService::displayedSessions() const
{
    QList<ClaudeCodeActivity> shown;
    for (const ClaudeCodeActivity& session : m_sessions)
        if (session.isActive())
            shown.append(session);
    // Held at zero because the loop stops on exactly 0; with more active sessions than the limit,
    // a negative count would let in the whole recent list.
    int room = std::max(0, maximumRecent - int(shown.size()));
    for (const ClaudeCodeActivity& recent : m_recentSessions) {
        if (room == 0)
            break;
        const bool listed = std::any_of(
            shown.cbegin(), shown.cend(), [&](const ClaudeCodeActivity& entry) { return entry.id == recent.id; });
        if (listed)
            continue;
        shown.append(recent);
        --room;
    }
    return shown;
}

// Describes the first displayed session and counts the other active ones. With three active
// sessions the first is one of them, so `others` is 2; with none active the first is a recent one
// and `others` is 0.
void ClaudeCodeService::updateSummary()
{
    const QList<ClaudeCodeActivity> shown = displayedSessions();
    ClaudeCodeSummary summary;
    int active = 0;
    for (const ClaudeCodeActivity& session : m_sessions)
        active += session.isActive() ? 1 : 0;
    if (!shown.isEmpty()) {
        const ClaudeCodeActivity& first = shown.first();
        summary.title = first.title;
        summary.state = first.state;
        summary.request = first.request;
        if (first.state == ClaudeCodeActivity::State::completed)
            summary.finished = first.updated;
        // Looked up in m_sessions because the first one displayed may come from the recent list,
        // and then it was not part of the count.
        const bool firstActive = std::any_of(m_sessions.cbegin(), m_sessions.cend(),
            [&](const ClaudeCodeActivity& s) { return s.id == first.id && s.isActive(); });
        active -= firstActive ? 1 : 0;
    }
    summary.others = std::max(0, active);
    set(m_summary, summary);
}

} // namespace morvick
