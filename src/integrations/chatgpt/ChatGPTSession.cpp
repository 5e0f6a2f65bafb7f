/*
 * Keeps a live picture of the ChatGPT application's conversations and opens one on request. A
 * refresh checks that the application runs and may be read, then has the window reader take a
 * snapshot through m_reader; apply merges it through the tracker and updates the observable state.
 * Refreshes come from the fallback timer, the activity watch, the confirmation delay and finished
 * navigation, and m_readGate lets one read run at a time. Delayed callbacks compare m_generation
 * or m_navigationRun with the value they captured, so work begun before a reset or a newer
 * selection has no effect.
 */
#include "integrations/chatgpt/ChatGPTSession.h"

#include "integrations/chatgpt/ChatGPTNavigation.h"

#include "foundation/Clock.h"
#include "platform/Accessibility.h"
#include "platform/UserDefaults.h"
#include "platform/Workspace.h"
#include "system/session/DesktopActivityGate.h"
#include "system/workspace/NativeAppActivityWatch.h"

#include <QCoreApplication>
#include <QPointer>

namespace morvick {

namespace {

QString nativeChatText(const char* source) { return QCoreApplication::translate("NativeChat", source); }

} // namespace

ChatGPTSession::ChatGPTSession(Dependencies deps, QObject* parent)
    : Observable(parent)
    , m_deps(deps)
    , m_reader(QStringLiteral("ChatGPTWindowReader"))
{
    // The stored history is loaded before any read, so cardConversations can offer recent
    // conversations even while the application is closed.
    m_recent = ChatGPTHistory::restore(m_deps.defaults.dataValue(QString::fromLatin1(ChatGPTHistory::key)));
    connect(&m_deps.workspace, &Workspace::didActivate, this,
            [this](const RunningApplicationInfo& application) { applicationActivated(application); });
}

ChatGPTSession::~ChatGPTSession()
{
    stopWatching();
}

const QStringList& ChatGPTSession::bundleIdentifiers()
{
    static const QStringList ids = {QStringLiteral("com.openai.chat"), QStringLiteral("com.openai.chatgpt"),
                                    QStringLiteral("com.openai.ChatGPT"), QStringLiteral("com.openai.codex")};
    return ids;
}

// The first running application with a listed identifier wins, in the workspace's order. Callers
// compare its pid with the one they started from to notice a quit or restart.
std::optional<RunningApplicationInfo> ChatGPTSession::runningApplication() const
{
    for (const RunningApplicationInfo& application : m_deps.workspace.runningApplications())
        if (!application.isTerminated && bundleIdentifiers().contains(application.bundleIdentifier))
            return application;
    return std::nullopt;
}

std::optional<AXElement> ChatGPTSession::target(const QString& id) const
{
    const auto found = m_targets.constFind(id);
    return found == m_targets.constEnd() ? std::nullopt : std::optional<AXElement>(*found);
}

// Keeps the order of m_conversations, which comes from the tracker with waiting conversations
// first; apply relies on that when it picks the title.
QList<ChatGPTConversation> ChatGPTSession::activeConversations() const
{
    QList<ChatGPTConversation> active;
    for (const ChatGPTConversation& c : m_conversations)
        if (!c.completed && (c.isGenerating || c.needsAttention))
            active.append(c);
    return active;
}

bool ChatGPTSession::needsAttention() const
{
    const QList<ChatGPTConversation> active = activeConversations();
    return std::any_of(active.cbegin(), active.cend(), [](const ChatGPTConversation& c) { return c.needsAttention; });
}

QList<ChatGPTConversation> ChatGPTSession::cardConversations() const
{
    const auto hasID = [](const QList<ChatGPTConversation>& list, const QString& id) {
        return std::any_of(list.cbegin(), list.cend(), [&id](const ChatGPTConversation& c) { return c.id == id; });
    };
    // m_recentlyCompleted empties itself after the completion notice, while m_unseen stays until
    // the application is activated. A finished reply can therefore be in both, and the id test
    // keeps it from being listed twice.
    QList<ChatGPTConversation> finished = m_recentlyCompleted;
    if (m_unseen && !hasID(finished, m_unseen->id))
        finished.append(*m_unseen);
    QList<ChatGPTConversation> list = activeConversations();
    const QList<ChatGPTConversation> active = list;
    for (const ChatGPTConversation& c : std::as_const(finished))
        if (!hasID(active, c.id))
            list.append(c);
    // History only fills the card up to three entries. One active and one finished conversation
    // leave room for one recent one; four active ones give max(0, -1) = 0, so no history is added
    // but all four still show.
    int room = std::max(0, 3 - int(list.size()));
    const QList<ChatGPTConversation> shown = list;
    for (const ChatGPTConversation& c : m_recent) {
        if (room == 0)
            break;
        if (hasID(shown, c.id))
            continue;
        list.append(c);
        --room;
    }
    return list;
}

void ChatGPTSession::setMonitoring(bool on)
{
    // While the gate is suspended, a request to turn monitoring on takes the same path as turning
    // it off. Repeated requests with the timer running return early and cause no extra read.
    if (on && !m_deps.gate.suspended()) {
        if (m_timer.isActive())
            return;
        refresh();
        QPointer<ChatGPTSession> self(this);
        m_timer.replace(m_deps.scheduler.every(this, fallbackInterval, [self] {
            if (self)
                self->timerFired();
        }, 0.3));
        return;
    }
    m_timer.cancel();
    stopWatching();
    // Raises the generation, so a confirmation or watch callback already on its way finds a
    // different number and does not start a read after monitoring has ended.
    invalidateReads();
    cancelNavigation();
}

void ChatGPTSession::timerFired()
{
    if (m_loading)
        return;
    const QDateTime now = m_deps.scheduler.clock().now();
    // With no earlier fallback read the age is set to 1e9 seconds, so the first tick reads at
    // once. Reads started elsewhere do not update m_lastFallbackRead and so do not postpone this
    // one.
    const double age = m_lastFallbackRead.isValid() ? m_lastFallbackRead.msecsTo(now) / 1000.0 : 1e9;
    if (age >= (m_isGenerating ? generatingReadAge : idleReadAge)) {
        m_lastFallbackRead = now;
        refresh();
    }
}

void ChatGPTSession::refresh()
{
    if (m_deps.gate.suspended())
        return;
    // A request during a running read is noted on the gate instead of starting a second read;
    // apply refreshes again when the gate's finish result asks for it.
    if (m_loading) {
        m_readGate.pending = true;
        return;
    }
    const std::optional<RunningApplicationInfo> application = runningApplication();
    if (!application) {
        resetConnection();
        set(m_problem, std::optional<Problem>(Problem::notRunning));
        set(m_error, std::optional<QString>(nativeChatText(QT_TRANSLATE_NOOP("NativeChat", "Open the ChatGPT app to connect."))));
        return;
    }
    if (!m_deps.accessibility.isProcessTrusted(false)) {
        resetConnection();
        set(m_problem, std::optional<Problem>(Problem::accessibility));
        set(m_error, std::optional<QString>(nativeChatText(QT_TRANSLATE_NOOP("NativeChat", "Allow Accessibility to read the open ChatGPT app."))));
        return;
    }
    // A different pid means the application was restarted, and the elements and activity held
    // belong to the old process. The reset has to come before begin, because it also invalidates
    // the read gate.
    if (m_pid && *m_pid != application->pid)
        resetConnection();
    const std::optional<quint64> revision = m_readGate.begin();
    if (!revision)
        return;
    set(m_loading, true);
    if (m_watcherPid != application->pid)
        watch(application->pid);
    m_pid = application->pid;
    // Conversations with an element from an earlier read are handed to the reader along with it.
    // Placeholders are left out, since their ids are made up.
    QList<TrackedChatTarget> tracked;
    for (const ChatGPTConversation& c : std::as_const(m_conversations))
        if (!c.isPlaceholder())
            if (const auto element = target(c.id))
                tracked.append({c, *element});
    // The reading lambda takes copies and these two pointers but not the session; only the result
    // lambda touches the session, through a QPointer that is null once the session is gone.
    Accessibility* accessibility = &m_deps.accessibility;
    const DesktopActivityGate* gate = &m_deps.gate;
    const int pid = application->pid;
    QPointer<ChatGPTSession> self(this);
    const quint64 rev = *revision;
    const double started = m_deps.scheduler.clock().uptimeSeconds();
    // A stop request cannot be withdrawn from a stop_source, so each read gets a new one; reusing
    // a stopped source would cancel the new read immediately.
    m_readCancel = std::stop_source();
    m_reader.run<NativeChatSnapshot>(
        this,
        [accessibility, gate, pid, tracked, cancel = m_readCancel.get_token()] {
            return ChatGPTWindowReader::read(*accessibility, pid, tracked, *gate, cancel);
        },
        [self, rev, pid, started](NativeChatSnapshot snapshot) {
            if (self)
                self->apply(snapshot, rev, pid, started);
        });
}

void ChatGPTSession::apply(const NativeChatSnapshot& snapshot, quint64 revision, int pid, double started)
{
    // A refused result returns before m_loading is cleared, because by then that flag may belong
    // to a newer read. invalidateReads has already cleared it for the read it dropped.
    const NativeActivityReadGate::Finish finish = m_readGate.finish(revision);
    if (!finish.accepted)
        return;
    set(m_loading, false);
    // The application may have quit or restarted during the read. The snapshot then describes a
    // process that is no longer the current one, so the state is reset rather than updated.
    const std::optional<RunningApplicationInfo> application = runningApplication();
    if (!application || application->pid != pid) {
        resetConnection();
        return;
    }
    m_lastReadDuration = m_deps.scheduler.clock().uptimeSeconds() - started;
    ++m_readCount;
    const QDateTime now = m_deps.scheduler.clock().now();
    // Completions are allowed only from a snapshot whose status is known and which was not cut
    // short; in a partial read, a missing sign of activity does not prove that a reply has ended.
    const QList<ChatGPTConversation> completions
        = m_tracker.merge(snapshot.conversations, now, snapshot.known && !snapshot.truncated);
    set(m_conversations, m_tracker.tracked());
    if (snapshot.readable) {
        const QList<ChatGPTConversation> remembered = ChatGPTHistory::remember(snapshot.conversations, m_recent);
        if (set(m_recent, remembered))
            m_deps.defaults.set(QString::fromLatin1(ChatGPTHistory::key), PlistValue(ChatGPTConversation::encode(remembered)));
    }
    // New elements replace old ones under the same id, while elements of conversations absent from
    // this snapshot stay for now. The loop further down then drops those whose id is in neither
    // the tracked list, the snapshot nor the history, so the map cannot grow without end.
    for (auto it = snapshot.targets.cbegin(); it != snapshot.targets.cend(); ++it)
        m_targets.insert(it.key(), it.value());
    const auto known = [&](const QString& id) {
        for (const QList<ChatGPTConversation>* list :
             std::initializer_list<const QList<ChatGPTConversation>*>{&m_conversations, &snapshot.conversations, &m_recent})
            for (const ChatGPTConversation& c : *list)
                if (c.id == id)
                    return true;
        return false;
    };
    // erase returns the iterator after the removed entry, so the loop must not advance again in
    // that case.
    for (auto it = m_targets.begin(); it != m_targets.end();)
        it = known(it.key()) ? std::next(it) : m_targets.erase(it);
    if (!completions.isEmpty()) {
        set(m_recentlyCompleted, completions);
        // The counter is a plain member changed without set, so observers are told explicitly.
        m_completionCount += int(completions.size());
        notifyChanged();
        // A reply that ends while the application is in front needs no reminder. Of several
        // completions in one read, only the last is kept as unseen.
        if (!application->isActive)
            set(m_unseen, std::optional<ChatGPTConversation>(completions.last()));
        QPointer<ChatGPTSession> self(this);
        // Replacing the task restarts the notice period when another reply completes, so the timer
        // of the earlier one cannot clear the newer list too soon.
        m_completionTask.replace(m_deps.scheduler.after(this, completionNotice, [self] {
            if (self)
                self->set(self->m_recentlyCompleted, QList<ChatGPTConversation>());
        }, 1.0));
    }
    const QList<ChatGPTConversation> active = activeConversations();
    set(m_isGenerating, std::any_of(active.cbegin(), active.cend(), [](const ChatGPTConversation& c) { return c.isGenerating; }));
    set(m_statusKnown, snapshot.known);
    // The title comes from the first active conversation, else the current one, else the plain
    // application name when the status is known. With an unknown status the previous title stays,
    // so one poor read does not make it flicker.
    QString title = m_title;
    if (!active.isEmpty()) {
        title = active.first().title;
    } else {
        const auto current = std::find_if(snapshot.conversations.cbegin(), snapshot.conversations.cend(),
                                          [](const ChatGPTConversation& c) { return c.isCurrent; });
        if (current != snapshot.conversations.cend())
            title = current->title;
        else if (snapshot.known)
            title = QStringLiteral("ChatGPT");
    }
    set(m_title, title);
    if (snapshot.readable) {
        set(m_connected, true);
        set(m_error, std::optional<QString>());
        set(m_problem, std::optional<Problem>());
    } else {
        set(m_error, std::optional<QString>(nativeChatText(QT_TRANSLATE_NOOP(
                         "NativeChat", "ChatGPT did not expose a readable window. Show its main window and try again."))));
        set(m_problem, std::optional<Problem>(Problem::unreadable));
    }
    // These steps come last: m_loading is already false, so the follow-up refresh can start a read
    // instead of only marking the gate, and the tracker already holds this snapshot.
    scheduleConfirmation();
    if (finish.readAgain)
        refresh();
}

// The tracker counts a reply as completed only after it has looked ready across two reads. This
// provides the second read even if neither the timer nor the watch would ask for one in time.
void ChatGPTSession::scheduleConfirmation()
{
    if (!m_tracker.hasReadyPending()) {
        m_confirmation.cancel();
        return;
    }
    // A confirmation already waiting is left alone; restarting it at each read would let frequent
    // reads push it back again and again.
    if (m_confirmation.isActive())
        return;
    QPointer<ChatGPTSession> self(this);
    const quint64 generation = m_generation;
    m_confirmation.replace(m_deps.scheduler.after(this, confirmationDelay, [self, generation] {
        if (self && self->m_generation == generation)
            self->refresh();
    }));
}

void ChatGPTSession::invalidateReads()
{
    // The running read stops where it is; its result would be dropped anyway.
    m_readCancel.request_stop();
    ++m_generation;
    m_readGate.invalidate();
    // Ready times from before the break are forgotten, so a reply must be seen ready twice again
    // and the gap itself cannot count towards the confirmation time.
    m_tracker.clearReady();
    set(m_loading, false);
    m_confirmation.cancel();
}

// Covers each stage a navigation can be in: the timer is cancelled while it waits, the stop
// request ends a read in progress, and the raised run number makes a result that still arrives be
// ignored.
void ChatGPTSession::cancelNavigation()
{
    m_navigation.cancel();
    m_navigationCancel.request_stop();
    ++m_navigationRun;
}

// Drops what was learned from the connected process but keeps m_recent, so the history survives a
// restart of the application. m_problem and m_error are left to the caller, which sets them
// afterwards when it knows the reason.
void ChatGPTSession::resetConnection()
{
    cancelNavigation();
    stopWatching();
    invalidateReads();
    m_completionTask.cancel();
    set(m_recentlyCompleted, QList<ChatGPTConversation>());
    set(m_unseen, std::optional<ChatGPTConversation>());
    m_tracker.reset();
    set(m_conversations, QList<ChatGPTConversation>());
    m_targets.clear();
    m_pid.reset();
    set(m_connected, false);
    set(m_statusKnown, false);
    set(m_isGenerating, false);
    set(m_title, QStringLiteral("ChatGPT"));
}

// Bringing the application to the front counts as having seen the finished reply.
void ChatGPTSession::applicationActivated(const RunningApplicationInfo& application)
{
    if (bundleIdentifiers().contains(application.bundleIdentifier))
        set(m_unseen, std::optional<ChatGPTConversation>());
}

void ChatGPTSession::watch(int pid)
{
    // Puts back the modes of an earlier watch before the current ones are read. Otherwise the
    // values this class had set to true itself could be saved as the original ones.
    stopWatching();
    // The application shows its whole tree only with these modes on; what
    // they were is kept to be put back when the watch ends.
    const AXElement root = m_deps.accessibility.applicationElement(pid);
    m_manualBefore = m_deps.accessibility.flag(root, QString::fromLatin1(ax::manualAccessibility));
    m_enhancedBefore = m_deps.accessibility.flag(root, QString::fromLatin1(ax::enhancedUserInterface));
    (void)m_deps.accessibility.setAttributeValue(root, QString::fromLatin1(ax::manualAccessibility), AXValue(true));
    (void)m_deps.accessibility.setAttributeValue(root, QString::fromLatin1(ax::enhancedUserInterface), AXValue(true));
    m_watcher = std::make_unique<NativeAppActivityWatch>(m_deps.accessibility, m_deps.scheduler, m_deps.gate);
    m_watcherPid = pid;
    NativeActivityWatchOptions options;
    options.interval = watchInterval;
    QPointer<ChatGPTSession> self(this);
    const quint64 generation = m_generation;
    m_watcher->start(pid, options, [self, generation] {
        // The refresh is queued rather than called here, because it can lead through
        // resetConnection to stopWatching, which destroys the watch whose callback this is. The
        // generation is compared when the queued call runs, not when it is posted.
        QMetaObject::invokeMethod(QCoreApplication::instance(), [self, generation] {
            if (self && self->m_generation == generation)
                self->refresh();
        }, Qt::QueuedConnection);
    });
}

void ChatGPTSession::stopWatching()
{
    if (m_watcher) {
        m_watcher->stop();
        m_watcher.reset();
    }
    // Having a pid here means that watch changed the modes of that process. A mode whose earlier
    // value could not be read is set to false. Clearing the pid afterwards makes a repeated call,
    // such as the one from the destructor, do nothing.
    if (m_watcherPid) {
        const AXElement root = m_deps.accessibility.applicationElement(*m_watcherPid);
        (void)m_deps.accessibility.setAttributeValue(root, QString::fromLatin1(ax::manualAccessibility),
                                                     AXValue(m_manualBefore.value_or(false)));
        (void)m_deps.accessibility.setAttributeValue(root, QString::fromLatin1(ax::enhancedUserInterface),
                                                     AXValue(m_enhancedBefore.value_or(false)));
    }
    m_watcherPid.reset();
    m_manualBefore.reset();
    m_enhancedBefore.reset();
}

// --- Opening a conversation ---

bool ChatGPTSession::select(const ChatGPTConversation& conversation)
{
    if (m_deps.gate.suspended())
        return true;
    // The latest choice wins: an earlier navigation still waiting or retrying must not open its
    // conversation after this one.
    cancelNavigation();
    const std::optional<RunningApplicationInfo> application = runningApplication();
    if (!application)
        return connectApplication();
    set(m_error, std::optional<QString>());
    (void)m_deps.workspace.unhide(application->pid);
    (void)m_deps.workspace.activate(application->pid);
    // The element from an earlier read lets the window come up at once. It is also passed on,
    // because navigate can fall back on it when it is itself a window.
    const std::optional<AXElement> known = target(conversation.id);
    if (known)
        ChatGPTNavigation::raiseElementWindow(m_deps.accessibility, *known);
    navigate(application->pid, conversation, known, 0);
    return true;
}

bool ChatGPTSession::connectApplication()
{
    // Returns false only when accessibility trust is missing; a failure to open the application
    // arrives later through m_error.
    if (m_deps.gate.suspended())
        return true;
    if (!m_deps.accessibility.isProcessTrusted(true)) {
        refresh(); // shows the missing trust until it is granted
        return false;
    }
    std::optional<QString> path;
    if (const std::optional<RunningApplicationInfo> running = runningApplication()) {
        (void)m_deps.workspace.unhide(running->pid);
        (void)m_deps.workspace.activate(running->pid);
        path = running->bundlePath;
    } else {
        // Stops at the first identifier for which an installed application is found, so the order
        // of bundleIdentifiers is the order of preference.
        for (const QString& identifier : bundleIdentifiers())
            if ((path = m_deps.workspace.urlForApplication(identifier)))
                break;
    }
    QPointer<ChatGPTSession> self(this);
    // Monitoring is turned on only after connectionDelay. Using replace leaves a single start
    // pending when the user connects several times in a row.
    const auto follow = [self] {
        if (self)
            self->m_connection.replace(self->m_deps.scheduler.after(self, connectionDelay, [self] {
                if (self)
                    self->setMonitoring(true);
            }));
    };
    // With no application to open, following it still tells the user why
    // nothing shows ("Open the ChatGPT app to connect.").
    if (!path || path->isEmpty()) {
        follow();
        return true;
    }
    m_deps.workspace.openApplication(*path, OpenConfiguration{}, this, [self, follow](Result<RunningApplicationInfo> opened) {
        if (!self || self->m_deps.gate.suspended())
            return;
        if (!opened) {
            self->set(self->m_error, std::optional<QString>(opened.error().message));
            return;
        }
        follow();
    });
    return true;
}

void ChatGPTSession::navigate(int pid, const ChatGPTConversation& wanted, std::optional<AXElement> known, int attempt)
{
    const quint64 run = m_navigationRun;
    const double wait = attempt == 0 ? ChatGPTNavigation::firstWait : ChatGPTNavigation::retryWait;
    // One stop source serves all attempts of a navigation, so a single cancel reaches whichever
    // read is running. A new navigation needs a new source, as the old one may already be stopped.
    if (attempt == 0)
        m_navigationCancel = std::stop_source();
    m_navigation.replace(m_deps.scheduler.after(this, wait, [this, pid, wanted, known, attempt, run] {
        Accessibility* accessibility = &m_deps.accessibility;
        const DesktopActivityGate* gate = &m_deps.gate;
        QPointer<ChatGPTSession> self(this);
        m_reader.run<NativeChatSnapshot>(
            this,
            [accessibility, gate, pid, cancel = m_navigationCancel.get_token()] {
                return ChatGPTWindowReader::read(*accessibility, pid, {}, *gate, cancel);
            },
            [self, pid, wanted, known, attempt, run](NativeChatSnapshot snapshot) {
                if (!self || run != self->m_navigationRun || self->m_deps.gate.suspended())
                    return;
                const auto application = self->runningApplication();
                if (!application || application->pid != pid)
                    return;
                Accessibility& ax = self->m_deps.accessibility;
                QList<ChatGPTConversation> candidates;
                // Conversations whose element is the window itself are left out: pressing a window
                // does not open a chat, and the check on the known window below handles that case.
                for (const ChatGPTConversation& c : std::as_const(snapshot.conversations)) {
                    const auto element = snapshot.targets.constFind(c.id);
                    if (element != snapshot.targets.constEnd()
                        && ax.text(*element, QStringLiteral("AXRole")) != QStringLiteral("AXWindow"))
                        candidates.append(c);
                }
                if (const auto match = ChatGPTNavigation::matchNavigationTarget(wanted, candidates)) {
                    const AXElement element = snapshot.targets.value(match->id);
                    ChatGPTNavigation::raiseElementWindow(ax, element);
                    if (ChatGPTNavigation::pressConversationElement(ax, element)) {
                        // Stored under the wanted id, which can be a "current:" one and differ
                        // from the id of the row matched by title.
                        self->m_targets.insert(wanted.id, element);
                        self->refresh();
                        return;
                    }
                }
                // No row could be pressed, but the conversation may already be on screen. The
                // known window is read again now, since it may show another chat than it did when
                // the user chose.
                if (known && ax.text(*known, QStringLiteral("AXRole")) == QStringLiteral("AXWindow")
                    && ChatGPTNavigation::windowShowsConversation(ax, *known, wanted)) {
                    ChatGPTNavigation::raiseElementWindow(ax, *known);
                    self->refresh();
                    return;
                }
                // A missing row and a press that did not take are both retried, as the list may
                // still be loading after the application was brought forward.
                if (attempt + 1 < ChatGPTNavigation::attempts) {
                    self->navigate(pid, wanted, known, attempt + 1);
                    return;
                }
                self->set(self->m_error, std::optional<QString>(ChatGPTNavigation::unavailableMessage()));
            });
    }));
}

} // namespace morvick
