/*
 * Works out which monitored Zoom and Teams clients are in a call and whether their microphone is
 * muted, and toggles it on request. Sound streams, window titles and, for Zoom, a menu item serve
 * as evidence. Notices from the sound server, the workspace and the windows end in reconcileCalls,
 * which opens and closes the records in m_calls. A toggle marks its record pending, presses the
 * menu item or types a shortcut, then reads again until the state agrees or settleToggle decides.
 * Slow menu work runs through m_worker, and delayed steps are kept per application as task handles
 * so that they can be cancelled.
 */
#include "integrations/meetings/MeetingService.h"

#include "foundation/Clock.h"
#include "foundation/SerialWorker.h"
#include "model/DockApplication.h"
#include "platform/AudioProcesses.h"
#include "platform/KeyEvents.h"
#include "platform/ProcessTable.h"
#include "platform/WindowList.h"
#include "platform/Workspace.h"
#include "system/session/DesktopActivityGate.h"

#include <QCoreApplication>
#include <QPointer>
#include <algorithm>

namespace morvick {

namespace {

const QString zoomMacIdentifier = QStringLiteral("us.zoom.xos");

// The family of helper processes that count for an application: Zoom's
// helpers share "us.zoom.", every Teams flavour "com.microsoft.teams". This
// desktop's applications name themselves by their desktop entry alone.
bool belongsToFamily(const QString& processIdentifier, const QString& application)
{
    // Equality comes first because it is the one test that applies to the desktop-entry names;
    // those have no helper prefix to fall back on.
    if (processIdentifier == application)
        return true;
    // Only the exact name "us.zoom.xos" opens the prefix match. "us.zoom.Zoom" starts the same
    // way, yet as an application it accepts nothing but itself.
    if (application == zoomMacIdentifier)
        return processIdentifier.startsWith(QStringLiteral("us.zoom."));
    if (application.startsWith(QStringLiteral("com.microsoft.teams")))
        return processIdentifier.startsWith(QStringLiteral("com.microsoft.teams"));
    return false;
}

// Lower case without accents, so "Réactiver" reads as "reactiver".
QString foldedTitle(const QString& title)
{
    // Form D splits an accented letter into its base and a combining mark, and the loop drops the
    // mark: "é" becomes "e" plus U+0301, then "e".
    const QString decomposed = title.toLower().normalized(QString::NormalizationForm_D);
    QString folded;
    folded.reserve(decomposed.size());
    for (const QChar c : decomposed)
        if (c.category() != QChar::Mark_NonSpacing)
            folded.append(c);
    // Recomposed because Form D also splits characters that lose nothing in the loop, such as
    // Hangul syllables, which would otherwise stay in pieces.
    return folded.normalized(QString::NormalizationForm_C);
}

// Whether `text` begins with the word `word`: followed by its end or by
// something other than a letter or digit.
bool beginsWithWord(const QString& text, const QString& word)
{
    // The size test precedes at(), which must not be asked for an index past the end. "meeting
    // with" begins with the word "meeting"; "meetings" does not, as an "s" follows.
    return text.startsWith(word) && (text.size() == word.size() || !text.at(word.size()).isLetterOrNumber());
}

// The last argument is the disambiguation text, so a translation is found only when it is filed
// under the same context and the same "Meeting widget" note.
QString meetingText(const char* text)
{
    return QCoreApplication::translate("MeetingService", text, "Meeting widget");
}

} // namespace

// A known state wins over a requested one, and the requested one is worded as estimated because no
// reading has confirmed it. In both, true means muted. With neither there is no text at all.
std::optional<QString> MeetingService::Call::microphoneDetail() const
{
    if (const std::optional<bool> known = knownState())
        return *known ? QCoreApplication::translate("MeetingService", "Muted", "Microphone state")
                      : meetingText("Mic on");
    if (requested)
        return *requested ? meetingText("Muted (estimated)") : meetingText("Mic on (estimated)");
    return std::nullopt;
}

// The connections are made once and stay for the object's life; m_listening decides whether a
// notice has an effect, so nothing happens before setMonitoredApplications has kept an
// application.
MeetingService::MeetingService(Dependencies dependencies, QObject* parent)
    : Observable(parent)
    , m_deps(dependencies)
    , m_worker(std::make_unique<SerialWorker>(QStringLiteral("Morvick.meeting-microphone")))
{
    // Delivered on the main thread, like the sound server's own notices.
    connect(&m_deps.audio, &AudioProcesses::processListChanged, this, [this] {
        if (m_listening)
            syncProcesses();
    });
    // A stream that starts or stops leaves the ownership of processes as it was, so the calls are
    // judged again from the present m_owners without rebuilding it.
    connect(&m_deps.audio, &AudioProcesses::runningChanged, this, [this](quint32 object) {
        if (m_listening && m_owners.contains(object))
            reconcileCalls();
    });
    // A client that starts or quits changes whose windows count, sound or not:
    // looked at once everyone else has heard of it (its windows' observers too).
    const auto launchedOrEnded = [this](const RunningApplicationInfo& application) {
        if (!m_listening || !m_retained.contains(application.bundleIdentifier))
            return;
        // m_listening is asked a second time because monitoring may have stopped between the
        // notice and the queued call.
        QMetaObject::invokeMethod(this, [this] {
            if (m_listening)
                syncProcesses();
        }, Qt::QueuedConnection);
    };
    connect(&m_deps.workspace, &Workspace::didLaunch, this, launchedOrEnded);
    connect(&m_deps.workspace, &Workspace::didTerminate, this, launchedOrEnded);
}

MeetingService::~MeetingService()
{
    m_muteWatch.cancel();
    for (QHash<QString, TaskHandle>* tasks : {&m_endings, &m_confirmations, &m_flashes, &m_shortcuts})
        for (TaskHandle& task : *tasks)
            task.cancel();
}

// The lookup is exact and case-sensitive, which is why "Zoom" and "zoom" both have an entry. An
// empty answer means the application is not handled here at all: it is neither monitored nor
// toggled.
std::optional<MeetingService::Kind> MeetingService::kindForBundleIdentifier(const QString& bundleIdentifier)
{
    static const QHash<QString, Kind> kinds = {
        {zoomMacIdentifier, Kind::zoom},
        {QStringLiteral("com.microsoft.teams2"), Kind::teams},
        {QStringLiteral("com.microsoft.teams"), Kind::teams},
        // This desktop's clients, by their desktop entries.
        {QStringLiteral("Zoom"), Kind::zoom},
        {QStringLiteral("zoom"), Kind::zoom},
        {QStringLiteral("us.zoom.Zoom"), Kind::zoom},
        {QStringLiteral("teams-for-linux"), Kind::teams},
        {QStringLiteral("com.github.IsmaelMartinez.teams_for_linux"), Kind::teams},
    };
    const auto found = kinds.constFind(bundleIdentifier);
    return found == kinds.cend() ? std::nullopt : std::optional(*found);
}

// Holds the same eight identifiers as the table in kindForBundleIdentifier. A client added to one
// belongs in the other too, or it would be offered but not monitored, or the reverse.
const QStringList& MeetingService::supportedApplications()
{
    static const QStringList ids = {zoomMacIdentifier, QStringLiteral("com.microsoft.teams2"),
        QStringLiteral("com.microsoft.teams"), QStringLiteral("Zoom"), QStringLiteral("zoom"),
        QStringLiteral("us.zoom.Zoom"), QStringLiteral("teams-for-linux"),
        QStringLiteral("com.github.IsmaelMartinez.teams_for_linux")};
    return ids;
}

// Processes whose playback alone counts as a call. syncProcesses gathers the running ones in
// m_engines and isInCall asks them last.
const QSet<QString>& MeetingService::teamsEngineBundleIdentifiers()
{
    static const QSet<QString> ids = {QStringLiteral("com.microsoft.teams2.modulehost")};
    return ids;
}

// Entries must be written as foldedTitle leaves a title, in lower case and without accents;
// "réactiver" in this list would never match.
const QStringList& MeetingService::unmuteTitlePrefixes()
{
    static const QStringList prefixes = {QStringLiteral("unmute"), QStringLiteral("ativar"),
        QStringLiteral("reativar"), QStringLiteral("activar"), QStringLiteral("reactivar"),
        QStringLiteral("reanudar"), QStringLiteral("activer"), QStringLiteral("reactiver"),
        QStringLiteral("stummschaltung aufheben")};
    return prefixes;
}

// Written folded like the unmute forms, and consulted only after them.
const QStringList& MeetingService::muteTitlePrefixes()
{
    static const QStringList prefixes = {QStringLiteral("mute"), QStringLiteral("desativar"),
        QStringLiteral("silenciar"), QStringLiteral("desactivar"), QStringLiteral("couper"),
        QStringLiteral("desactiver"), QStringLiteral("stummschalten")};
    return prefixes;
}

// The title names what the menu item would do, not how things stand: "Unmute Audio" is offered
// while muted and gives true, "Mute Audio" gives false. A title in a language outside the lists
// gives no state rather than a guess.
std::optional<bool> MeetingService::parseMuteTitle(const QString& title)
{
    const QString text = foldedTitle(title);
    // Searched for anywhere in the title, unlike the prefixes below, so wording placed before
    // "unmute" does not hide it.
    if (text.contains(QStringLiteral("unmute")))
        return true;
    // Every unmute form first, so "desativar" never reads as "ativar".
    for (const QString& prefix : unmuteTitlePrefixes())
        if (text.startsWith(prefix))
            return true;
    for (const QString& prefix : muteTitlePrefixes())
        if (text.startsWith(prefix))
            return false;
    return std::nullopt;
}

// Compares the whole class after trimming and lowering, not a prefix: "Zoom " matches as "zoom",
// while "zoomer" does not. An empty class belongs to no client.
bool MeetingService::isClientWindowClass(Kind kind, const QString& windowClass)
{
    // Some of Zoom's windows end their class in a space.
    static const QStringList zoomClasses = {QStringLiteral("zoom")};
    static const QStringList teamsClasses = {QStringLiteral("teams-for-linux"), QStringLiteral("microsoft teams"),
        QStringLiteral("microsoft teams - preview"), QStringLiteral("teams")};
    const QString folded = windowClass.trimmed().toLower();
    return !folded.isEmpty() && (kind == Kind::zoom ? zoomClasses : teamsClasses).contains(folded);
}

// Keeps "surely no meeting" apart from "unrecognised", since readWindows lets only fully
// recognised windows speak against a call.
MeetingService::WindowTitle MeetingService::windowTitle(Kind kind, const QString& title)
{
    const QString text = foldedTitle(title).simplified();
    const auto beginsWithAny = [&text](const QStringList& words) {
        return std::any_of(words.cbegin(), words.cend(), [&text](const QString& word) { return beginsWithWord(text, word); });
    };
    if (kind == Kind::teams) {
        // Teams names a call's window after the call: "Meeting with …", "Call with …".
        static const QStringList callWords = {QStringLiteral("meeting"), QStringLiteral("call")};
        // Teams titles are never unrecognised: whatever does not begin with one of the words,
        // "Calendar" for instance, counts as no meeting.
        return beginsWithAny(callWords) ? WindowTitle::meeting : WindowTitle::noMeeting;
    }
    // The meeting or webinar window, and the small ones that stand in for it
    // while it is minimised or a screen is shared.
    static const QStringList meetingWindows = {QStringLiteral("zoom meeting"), QStringLiteral("zoom webinar")};
    static const QStringList standIns = {QStringLiteral("zoom_linux_float_video_window"), QStringLiteral("as_toolbar"),
        QStringLiteral("zoom share statusbar window")};
    if (beginsWithAny(meetingWindows) || standIns.contains(text))
        return WindowTitle::meeting;
    // The main window ("Zoom", "Zoom Workplace", "Zoom - Pro Account") and
    // the settings, where the microphone is tested.
    static const QStringList mainWindows = {QStringLiteral("zoom"), QStringLiteral("zoom workplace"),
        QStringLiteral("zoom cloud meetings")};
    static const QStringList settings = {QStringLiteral("settings"), QStringLiteral("configuracoes"),
        QStringLiteral("configuracion"), QStringLiteral("parametres")};
    // The " - " is required after a main window's name. "zoom - pro account" is therefore no
    // meeting, but "zoom chat" matches neither this nor the settings and ends as unrecognised.
    for (const QString& name : mainWindows)
        if (text == name || text.startsWith(name + QStringLiteral(" - ")))
            return WindowTitle::noMeeting;
    return settings.contains(text) ? WindowTitle::noMeeting : WindowTitle::unrecognised;
}

// --- Monitoring ---

void MeetingService::setMonitoredApplications(const QSet<QString>& bundleIdentifiers)
{
    // Identifiers without a kind are dropped here, and readWindows and isInCall rely on that: they
    // dereference kindForBundleIdentifier without a test.
    QSet<QString> kept;
    for (const QString& id : bundleIdentifiers)
        if (kindForBundleIdentifier(id))
            kept.insert(id);
    // Asking for the same set again costs nothing and leaves calls and timers as they are.
    if (kept == m_retained)
        return;
    m_retained = kept;
    if (m_retained.isEmpty()) {
        stopMonitoring();
        return;
    }
    // Listening is switched on before the first look. An application that has just left the set
    // loses its call at the end of syncProcesses, in reconcileCalls.
    startListening();
    syncProcesses();
}

void MeetingService::startListening() { m_listening = true; }

// Undoes everything monitoring has built up, cancelling each delayed task before its handle is
// dropped. Calls and failures share one notice, sent last, so that whoever hears it finds the
// settled state.
void MeetingService::stopMonitoring()
{
    m_listening = false;
    m_owners.clear();
    m_engines.clear();
    m_windowObservers.clear();
    m_windowEvidence.clear();
    for (TaskHandle& task : m_endings)
        task.cancel();
    m_endings.clear();
    bool changed = false;
    if (!m_calls.isEmpty()) {
        m_calls.clear();
        changed = true;
    }
    if (!m_failures.isEmpty()) {
        m_failures.clear();
        changed = true;
    }
    for (QHash<QString, TaskHandle>* tasks : {&m_confirmations, &m_flashes, &m_shortcuts}) {
        for (TaskHandle& task : *tasks)
            task.cancel();
        tasks->clear();
    }
    // Must follow the clearing of m_calls: with no call left it forgets the remembered menu items
    // and stops the poll.
    updateMuteWatch();
    if (changed)
        notifyChanged();
}

// Takes the first live instance in the workspace's order when several run, and answers nothing
// when none does.
std::optional<int> MeetingService::runningInstance(const QString& bundleIdentifier) const
{
    for (const RunningApplicationInfo& application : m_deps.workspace.runningApplications())
        if (application.bundleIdentifier == bundleIdentifier && !application.isTerminated)
            return application.pid;
    return std::nullopt;
}

// Rebuilds from nothing which sound objects belong to which client, trying three tests in turn:
// the process is the client itself, its identifier is of the client's family, or its parent is the
// client. Since the maps are replaced whole, objects that have gone disappear with them.
void MeetingService::syncProcesses()
{
    if (m_retained.isEmpty())
        return;
    const QHash<int, QString> running = runningInstances();

    QHash<quint32, QString> owners;
    QSet<quint32> engines;
    // With no client running the sound objects need no look, but the steps after this block still
    // run, so that calls of a client that quit can end.
    if (!running.isEmpty()) {
        std::optional<QHash<int, int>> parents; // read once, when a process needs it
        QStringList monitored = m_retained.values();
        monitored.sort(); // a stable order for the family comparison
        for (const quint32 object : m_deps.audio.processObjects()) {
            const std::optional<int> pid = m_deps.audio.pid(object);
            if (!pid || *pid < 1)
                continue;
            if (const auto instance = running.constFind(*pid); instance != running.cend()) {
                owners.insert(object, *instance);
                continue;
            }
            if (const std::optional<QString> identifier = m_deps.audio.bundleIdentifier(object)) {
                for (const QString& application : monitored) {
                    if (!belongsToFamily(*identifier, application))
                        continue;
                    // A family name counts only when that application is running; otherwise the
                    // object goes on to the parent test below.
                    if (std::find(running.cbegin(), running.cend(), application) != running.cend()) {
                        owners.insert(object, application);
                        // Recorded only together with an owner, so what is in m_engines is also in
                        // m_owners, where isInCall looks up whose engine it is.
                        if (teamsEngineBundleIdentifiers().contains(*identifier))
                            engines.insert(object);
                    }
                    break;
                }
                if (owners.contains(object))
                    continue;
            }
            // A direct child of a running instance (a helper without a name of its own).
            if (!m_deps.processTable)
                continue;
            // Filled even when the process table cannot be read: an empty map then stands for this
            // pass and the table is not asked again for each object.
            if (!parents) {
                parents.emplace();
                if (const auto table = m_deps.processTable->processes())
                    for (const ProcessRecord& record : *table)
                        parents->insert(record.pid, record.parent);
            }
            // Looks one level up and no further. With a client at 100, a process 120 whose parent
            // is 100 belongs to it; a process 130 whose parent is 120 does not.
            if (const auto parent = parents->constFind(*pid); parent != parents->cend())
                if (const auto instance = running.constFind(*parent); instance != running.cend())
                    owners.insert(object, *instance);
        }
    }
    // The order matters: isInCall reads the owners, the engines and the window evidence, so all of
    // them are renewed before reconcileCalls. Observers are in place before the windows are read,
    // so a window opened in between still brings a notice.
    m_owners = owners;
    m_engines = engines;
    syncWindowObservers(running);
    readWindows(running);
    reconcileCalls();
}

QHash<int, QString> MeetingService::runningInstances() const
{
    QHash<int, QString> running;
    for (const RunningApplicationInfo& application : m_deps.workspace.runningApplications())
        if (m_retained.contains(application.bundleIdentifier) && !application.isTerminated)
            running.insert(application.pid, application.bundleIdentifier);
    return running;
}

// Keeps at most one observer for each process. Those of ended processes are destroyed with their
// entry, and existing ones are kept, as a second would report the same change twice.
void MeetingService::syncWindowObservers(const QHash<int, QString>& running)
{
    std::erase_if(m_windowObservers, [&](const auto& entry) { return !running.contains(entry.first); });
    if (!m_deps.windowList)
        return;
    for (auto it = running.cbegin(); it != running.cend(); ++it) {
        if (m_windowObservers.contains(it.key()))
            continue;
        // Without an observer the windows are still read with every change of sound.
        AXResult<std::unique_ptr<AXObserver>> made = m_deps.accessibility.createObserver(it.key());
        if (!made || !*made)
            continue;
        const AXElement application = AXElement::application(it.key());
        for (const char* notification : {ax::windowCreated, ax::titleChanged, ax::elementDestroyed})
            (void)(*made)->addNotification(application, QString::fromLatin1(notification));
        connect(made->get(), &AXObserver::notified, this, [this] {
            if (!m_listening)
                return;
            // The running clients are asked for again, because those known when the observer was
            // made may have changed by the time it reports.
            readWindows(runningInstances());
            reconcileCalls();
        });
        m_windowObservers.emplace(it.key(), std::move(*made));
    }
}

// Reduces all titles of an application to one piece of evidence and replaces the former evidence
// whole. An application without a titled window gets no entry, as does one whose windows leave the
// question open.
void MeetingService::readWindows(const QHash<int, QString>& running)
{
    struct Seen {
        bool meeting = false;
        bool unrecognised = false;
    };
    QHash<QString, Seen> titles;
    if (m_deps.windowList && !running.isEmpty()) {
        QStringList applications(running.cbegin(), running.cend());
        applications.removeDuplicates();
        applications.sort(); // one answer when two clients of a kind run
        for (const WindowInfo& window : m_deps.windowList->windows(false)) {
            // value() gives an empty string for a process that is no known client, which is what
            // starts the search by window class.
            QString application = running.value(window.ownerPid);
            // A sandboxed client's windows name a process of its sandbox: their class tells.
            for (qsizetype i = 0; application.isEmpty() && i < applications.size(); ++i)
                if (isClientWindowClass(*kindForBundleIdentifier(applications[i]), window.ownerName))
                    application = applications[i];
            // Untitled windows are left out. For Zoom an empty title would count as unrecognised,
            // and a single one would keep the other windows from ruling a call out.
            if (application.isEmpty() || window.name.trimmed().isEmpty())
                continue;
            const WindowTitle title = windowTitle(*kindForBundleIdentifier(application), window.name);
            Seen& seen = titles[application];
            seen.meeting |= title == WindowTitle::meeting;
            seen.unrecognised |= title == WindowTitle::unrecognised;
        }
    }
    // One meeting window is enough; none rules a call out only when every
    // window is known.
    QHash<QString, WindowEvidence> evidence;
    // For Zoom, "Zoom Workplace" beside "Zoom Meeting" gives a meeting, "Zoom Workplace" alone
    // gives elsewhere, and "Zoom Workplace" beside an unrecognised "Chat" gives no entry.
    for (auto it = titles.cbegin(); it != titles.cend(); ++it) {
        if (it->meeting)
            evidence.insert(it.key(), WindowEvidence::meeting);
        else if (!it->unrecognised)
            evidence.insert(it.key(), WindowEvidence::elsewhere);
    }
    m_windowEvidence = evidence;
}

// A state the sound server cannot tell counts as not running, so an unknown stream neither starts
// nor keeps a call.
bool MeetingService::anyOwnedProcessRuns(const QString& bundleIdentifier, bool input) const
{
    for (auto it = m_owners.cbegin(); it != m_owners.cend(); ++it) {
        if (it.value() != bundleIdentifier)
            continue;
        const std::optional<bool> runs = input ? m_deps.audio.runsInput(it.key()) : m_deps.audio.runsOutput(it.key());
        if (runs.value_or(false))
            return true;
    }
    return false;
}

// The windows speak first: a meeting window settles the matter without any sound, and known other
// windows settle it against a call where the kind allows that. Otherwise recording decides.
// Playback alone keeps a call already recorded but does not start one, except from a Teams engine.
bool MeetingService::isInCall(const QString& bundleIdentifier) const
{
    switch (windowEvidence(bundleIdentifier)) {
    case WindowEvidence::meeting:
        return true;
    case WindowEvidence::elsewhere:
        if (windowsRuleOutCalls(*kindForBundleIdentifier(bundleIdentifier)))
            return false;
        break;
    case WindowEvidence::unknown:
        break;
    }
    if (anyOwnedProcessRuns(bundleIdentifier, true))
        return true;
    // A muted call keeps its record while it plays audio.
    if (m_calls.contains(bundleIdentifier) && anyOwnedProcessRuns(bundleIdentifier, false))
        return true;
    // Teams' audio engine playing alone already means a call.
    for (const quint32 object : m_engines)
        if (m_owners.value(object) == bundleIdentifier && m_deps.audio.runsOutput(object).value_or(false))
            return true;
    return false;
}

// Never answers false. Without a recording stream the microphone is taken as muted; an open stream
// does not prove the contrary, as a client may go on recording while muted, so that case stays
// unknown.
std::optional<bool> MeetingService::streamState(const QString& bundleIdentifier) const
{
    return anyOwnedProcessRuns(bundleIdentifier, true) ? std::nullopt : std::optional(true);
}

void MeetingService::reconcileCalls()
{
    bool removed = false;
    for (const QString& application : m_retained) {
        if (isInCall(application)) {
            // The call came back before its ending was due, so the ending is called off and the
            // record keeps its start time and microphone state.
            if (TaskHandle ending = m_endings.take(application); ending.isActive())
                ending.cancel();
            if (!m_calls.contains(application)) {
                Call call;
                call.since = m_deps.scheduler.clock().now();
                // The record has to exist before refreshCall, which returns at once for an
                // application without one.
                setCall(application, call);
                refreshCall(application);
            }
            if (kindForBundleIdentifier(application) == Kind::teams)
                applyObservedMute(streamState(application), application);
        } else if (m_calls.contains(application) && !m_endings.contains(application)) {
            // Reached only while no ending is waiting, so further notices during the delay do not
            // push the end back.
            endCallLater(application);
        }
    }
    // The loop above visits monitored applications only, so records of those no longer monitored
    // are removed here, without the ending delay.
    for (auto it = m_calls.begin(); it != m_calls.end();) {
        if (!m_retained.contains(it.key())) {
            it = m_calls.erase(it);
            removed = true;
        } else {
            ++it;
        }
    }
    if (removed)
        notifyChanged();
    updateMuteWatch();
}

// The delay bridges short gaps in the evidence, which would otherwise close the record and open a
// new one with a new start time. Whether the call is over is asked once more when the delay has
// passed.
void MeetingService::endCallLater(const QString& bundleIdentifier)
{
    QPointer<MeetingService> self(this);
    m_endings.insert(bundleIdentifier, m_deps.scheduler.after(this, callEndingDelay, [self, bundleIdentifier] {
        if (self && !self->isInCall(bundleIdentifier))
            self->endCall(bundleIdentifier);
    }));
}

void MeetingService::endCall(const QString& bundleIdentifier)
{
    m_endings.remove(bundleIdentifier);
    // Added rather than joined with a logical or, which would skip the second removal whenever the
    // first had removed something.
    const bool changed = m_calls.remove(bundleIdentifier) + m_failures.remove(bundleIdentifier) > 0;
    for (QHash<QString, TaskHandle>* tasks : {&m_confirmations, &m_flashes, &m_shortcuts})
        tasks->take(bundleIdentifier).cancel();
    if (changed)
        notifyChanged();
    updateMuteWatch();
}

// The gate for changed records: an equal one is dropped without a notice, so the repeated polling
// stays silent until something differs.
void MeetingService::setCall(const QString& bundleIdentifier, const Call& call)
{
    const auto found = m_calls.constFind(bundleIdentifier);
    if (found != m_calls.cend() && *found == call)
        return;
    m_calls.insert(bundleIdentifier, call);
    notifyChanged();
}

// Widgets are held by token, so showing or hiding the same one twice does no harm. Only the step
// between none and some matters: with two shown, hiding one changes nothing further.
void MeetingService::setWidgetShown(const QUuid& token, bool shown)
{
    const bool wasEmpty = m_shown.isEmpty();
    if (shown)
        m_shown.insert(token);
    else
        m_shown.remove(token);
    if (wasEmpty == m_shown.isEmpty())
        return;
    // The first widget to appear gets a fresh state at once instead of waiting for the poll.
    // keys() is a copy, needed because refreshCall may write to m_calls during the loop.
    if (!m_shown.isEmpty())
        for (const QString& application : m_calls.keys())
            refreshCall(application);
    updateMuteWatch();
}

// Runs the poll exactly while a Zoom call exists and a widget is shown. It has to be called after
// either changes.
void MeetingService::updateMuteWatch()
{
    // Both are keyed by process number, which the system can give to another process later.
    // Dropping them with the last call also makes the next one try the menus afresh.
    if (m_calls.isEmpty()) {
        m_muteItems.clear();
        m_menuless.clear();
    }
    QString zoomCall;
    for (auto it = m_calls.cbegin(); it != m_calls.cend(); ++it)
        if (kindForBundleIdentifier(it.key()) == Kind::zoom)
            zoomCall = it.key();
    if (!zoomCall.isEmpty() && !m_shown.isEmpty()) {
        // A running poll is left alone; replacing it would start its period over with every
        // reconcileCalls.
        if (m_muteWatch.isActive())
            return;
        QPointer<MeetingService> self(this);
        m_muteWatch = m_deps.scheduler.every(this, muteWatchPeriod, [self] {
            // While the gate is suspended the tick does nothing, but the poll stays scheduled and
            // resumes by itself.
            if (!self || self->m_deps.gate.suspended())
                return;
            for (const QString& application : self->m_calls.keys())
                if (kindForBundleIdentifier(application) == Kind::zoom)
                    self->refreshCall(application);
        }, muteWatchTolerance);
        return;
    }
    m_muteWatch.cancel();
    m_muteWatch = {};
}

// --- The microphone ---

void MeetingService::refreshCall(const QString& bundleIdentifier)
{
    // Teams is answered at once from its recording stream. Zoom's menus are read through the
    // worker, so for Zoom the state may change only after this method has returned.
    const std::optional<Kind> kind = kindForBundleIdentifier(bundleIdentifier);
    if (kind == Kind::teams) {
        if (m_calls.contains(bundleIdentifier))
            applyObservedMute(streamState(bundleIdentifier), bundleIdentifier);
        return;
    }
    // m_reading allows one menu read per application at a time, so a slow client does not pile up
    // reads from the poll.
    if (kind != Kind::zoom || !m_calls.contains(bundleIdentifier) || m_reading.contains(bundleIdentifier)
        || !m_deps.accessibility.isProcessTrusted(false))
        return;
    const std::optional<int> pid = runningInstance(bundleIdentifier);
    if (!pid)
        return;
    // This process has already shown that its menus cannot be read, so the search is spared until
    // the calls are over and m_menuless is cleared.
    if (m_menuless.contains(*pid)) {
        applyObservedMute(streamState(bundleIdentifier), bundleIdentifier);
        return;
    }
    m_reading.insert(bundleIdentifier);
    const std::optional<AXElement> cached = m_muteItems.contains(*pid) ? std::optional(m_muteItems.value(*pid))
                                                                       : std::nullopt;
    // The job receives a pointer to the accessibility service and plain copies instead of this
    // object; the members are touched only by the result handler.
    Accessibility* accessibility = &m_deps.accessibility;
    const int process = *pid;
    m_worker->run<MenuRead>(
        this, [accessibility, process, cached] { return readMenu(*accessibility, process, cached); },
        [this, bundleIdentifier, process](MenuRead read) {
            m_reading.remove(bundleIdentifier);
            // An item that was not found again is forgotten, so the next read searches the menus
            // instead of trying a stale one.
            if (read.item)
                m_muteItems.insert(process, *read.item);
            else
                m_muteItems.remove(process);
            if (!read.menusReadable) {
                // The application says nothing of its microphone: its recording stream does.
                m_menuless.insert(process);
                read.state = streamState(bundleIdentifier);
            }
            applyObservedMute(read.state, bundleIdentifier);
        });
}

// Takes in one reading. An unknown state clears the known one but leaves an estimate and a pending
// target alone; a known state replaces the estimate. With pending true, a reading of false leaves
// the toggle waiting, and a reading of true completes it and cancels its confirmation. Without a
// record, as when the call ended during a menu read, nothing happens.
void MeetingService::applyObservedMute(std::optional<bool> state, const QString& bundleIdentifier)
{
    const auto found = m_calls.constFind(bundleIdentifier);
    if (found == m_calls.cend())
        return;
    Call call = *found;
    call.muted = state;
    if (state) {
        call.requested.reset();
        if (call.pending == state) {
            call.pending.reset();
            m_confirmations.take(bundleIdentifier).cancel();
        }
    }
    setCall(bundleIdentifier, call);
}

// Also serves as the test whether a remembered item still exists: one without a readable title is
// looked up again.
std::optional<QString> MeetingService::menuItemTitle(Accessibility& accessibility, const AXElement& item)
{
    return accessibility.text(item, QString::fromLatin1(ax::title));
}

// Finds the item by its shortcut, Shift and Command with A, because its title changes with the
// language and with the mute state. The second part of the answer tells an application without
// readable menus from one where the item is merely absent.
MeetingService::MenuSearch MeetingService::findMuteMenuItem(Accessibility& accessibility, int pid)
{
    const AXElement application = accessibility.applicationElement(pid);
    (void)accessibility.setMessagingTimeout(application, menuTimeout);
    const AXResult<AXValue> bar = accessibility.copyAttributeValue(application, QString::fromLatin1(ax::menuBar));
    if (!bar) {
        // A desktop without readable menus answers that the attribute or the
        // element is unknown; a slow or refusing application is only absent now.
        const AXError error = bar.error();
        const bool menuless = error == AXError::attributeUnsupported || error == AXError::invalidElement
            || error == AXError::notImplemented || error == AXError::noValue;
        return {std::nullopt, !menuless};
    }
    const std::optional<AXElement> menuBar = bar->element();
    if (!menuBar)
        return {};
    const QString children = QString::fromLatin1(ax::children);
    const QList<AXElement> barItems = accessibility.elements(*menuBar, children);
    // The first menu is the system's own.
    for (qsizetype i = 1; i < barItems.size(); ++i) {
        for (const AXElement& menu : accessibility.elements(barItems[i], children)) {
            for (const AXElement& item : accessibility.elements(menu, children)) {
                const std::optional<QString> key = accessibility.text(item, QString::fromLatin1(ax::menuItemCmdChar));
                if (!key || key->toUpper() != QStringLiteral("A"))
                    continue;
                const AXResult<AXValue> modifiers
                    = accessibility.copyAttributeValue(item, QString::fromLatin1(ax::menuItemCmdModifiers));
                // 1: Shift beside the Command key every item has.
                if (modifiers && modifiers->number() == 1.0)
                    return {item, true};
            }
        }
    }
    return {};
}

// Tries the remembered item first, as one title costs far less than walking the menus. A title
// that is read but not understood still returns the item, with an unknown state, so that it can be
// pressed.
MeetingService::MenuRead MeetingService::readMenu(
    Accessibility& accessibility, int pid, std::optional<AXElement> cached)
{
    if (cached)
        if (const std::optional<QString> title = menuItemTitle(accessibility, *cached))
            return {cached, parseMuteTitle(*title), true};
    const MenuSearch search = findMuteMenuItem(accessibility, pid);
    if (!search.item)
        return {std::nullopt, std::nullopt, search.menusReadable};
    const std::optional<QString> title = menuItemTitle(accessibility, *search.item);
    return {search.item, title ? parseMuteTitle(*title) : std::nullopt, true};
}

void MeetingService::toggleMute(const DockApplication& application)
{
    if (!application.bundleIdentifier)
        return;
    const QString bundleIdentifier = *application.bundleIdentifier;
    const std::optional<Kind> kind = kindForBundleIdentifier(bundleIdentifier);
    if (!kind)
        return;
    // A new attempt takes back the message of the last one before anything else can fail.
    if (m_failures.remove(bundleIdentifier))
        notifyChanged();
    if (!m_deps.accessibility.isProcessTrusted(false)) {
        (void)m_deps.accessibility.isProcessTrusted(true);
        const QString name = kind == Kind::zoom ? QStringLiteral("Zoom") : application.name;
        // The message is kept apart from the call record, so it can be given even when no call is
        // known. It stays until the next toggle, the end of the call or the end of monitoring.
        m_failures.insert(bundleIdentifier,
            meetingText("Allow Morvick in Accessibility to control the microphone in %1.").arg(name));
        notifyChanged();
        flashFailure(bundleIdentifier);
        return;
    }
    const std::optional<int> pid = runningInstance(bundleIdentifier);
    // The process is looked for first because beginToggle already marks the call as pending; the
    // other way round, a client that has gone would leave the mark behind.
    if (!pid || !beginToggle(bundleIdentifier))
        return;
    if (kind == Kind::zoom && !m_menuless.contains(*pid))
        pressZoom(bundleIdentifier, *pid);
    else if (kind == Kind::zoom)
        // Zoom's own shortcut where it has no menu bar to press.
        sendShortcut(bundleIdentifier, *pid, QStringLiteral("a"), unsigned(KeyModifier::option));
    else
        sendShortcut(bundleIdentifier, *pid, QStringLiteral("m"),
            unsigned(KeyModifier::command) | unsigned(KeyModifier::shift));
}

bool MeetingService::beginToggle(const QString& bundleIdentifier)
{
    const auto found = m_calls.constFind(bundleIdentifier);
    if (found == m_calls.cend())
        return false;
    Call call = *found;
    const std::optional<bool> current = call.shownState();
    // Aims at the opposite of what is shown, so a shown false gives a pending true. With no state
    // to show it aims at muted.
    call.pending = current ? !*current : true;
    call.failed = false;
    setCall(bundleIdentifier, call);
    m_flashes.take(bundleIdentifier).cancel();
    return true;
}

void MeetingService::pressZoom(const QString& bundleIdentifier, int pid)
{
    const std::optional<AXElement> cached = m_muteItems.contains(pid) ? std::optional(m_muteItems.value(pid))
                                                                      : std::nullopt;
    Accessibility* accessibility = &m_deps.accessibility;
    m_worker->run<std::optional<AXElement>>(
        this,
        [accessibility, pid, cached]() -> std::optional<AXElement> {
            std::optional<AXElement> item;
            // Reading the title first shows whether the remembered item is still there, so that a
            // stale one leads to a new search rather than a failed press.
            if (cached && menuItemTitle(*accessibility, *cached))
                item = cached;
            else
                item = findMuteMenuItem(*accessibility, pid).item;
            if (item && accessibility->performAction(*item, QString::fromLatin1(ax::press)))
                return item;
            return std::nullopt;
        },
        [this, bundleIdentifier, pid](std::optional<AXElement> pressed) {
            // A successful press says only that the item took the action, so the outcome is left
            // to the confirmation reads.
            if (pressed) {
                m_muteItems.insert(pid, *pressed);
                startConfirmation(bundleIdentifier);
                return;
            }
            m_failures.insert(bundleIdentifier, meetingText("Zoom's microphone control was not found. Is a meeting open?"));
            notifyChanged();
            settleToggle(bundleIdentifier, false);
        });
}

// The client is brought to the front before the shortcut is typed. The answers of both calls are
// ignored because waitForActive looks at the result itself.
void MeetingService::sendShortcut(const QString& bundleIdentifier, int pid, const QString& character, unsigned modifiers)
{
    (void)m_deps.workspace.unhide(pid);
    (void)m_deps.workspace.activate(pid);
    waitForActive(bundleIdentifier, pid, character, modifiers, 0);
}

// Looks again after each pause, counting rounds from 0. If activationRounds were 3, rounds 0, 1
// and 2 would wait and round 3 would give up. Each wait takes the same place in m_shortcuts, so
// ending the call cancels whichever is current.
void MeetingService::waitForActive(
    const QString& bundleIdentifier, int pid, const QString& character, unsigned modifiers, int round)
{
    const std::optional<RunningApplicationInfo> application = m_deps.workspace.runningApplication(pid);
    const bool active = application && application->isActive;
    QPointer<MeetingService> self(this);
    if (!active && round < activationRounds) {
        m_shortcuts.insert(bundleIdentifier,
            m_deps.scheduler.after(this, activationPoll, [self, bundleIdentifier, pid, character, modifiers, round] {
                if (self)
                    self->waitForActive(bundleIdentifier, pid, character, modifiers, round + 1);
            }));
        return;
    }
    // Nothing has been typed at this point, so the toggle is settled as not performed.
    if (!active) {
        m_shortcuts.remove(bundleIdentifier);
        settleToggle(bundleIdentifier, false);
        return;
    }
    m_shortcuts.insert(bundleIdentifier,
        m_deps.scheduler.after(this, shortcutPause, [self, bundleIdentifier, pid, character, modifiers] {
            if (!self)
                return;
            self->m_shortcuts.remove(bundleIdentifier);
            // ANSI key codes when the layout has no such key.
            const quint16 fallback = character == QStringLiteral("m") ? 46 : 0;
            // The fallback 0 is a real key code, that of A on an ANSI keyboard, and so must not be
            // read as "no key".
            const quint16 key = self->m_deps.keyEvents.keyCode(character).value_or(fallback);
            (void)self->m_deps.keyEvents.postKeyStroke(pid, key, KeyModifiers::fromInt(int(modifiers)));
            self->startConfirmation(bundleIdentifier);
        }));
}

void MeetingService::startConfirmation(const QString& bundleIdentifier)
{
    // Ends the checks of an earlier toggle, which would otherwise settle this one too soon.
    m_confirmations.take(bundleIdentifier).cancel();
    confirmationCheck(bundleIdentifier, 0);
}

void MeetingService::confirmationCheck(const QString& bundleIdentifier, int step)
{
    // Steps 0 and 1 read the state again and step 2 settles the toggle, so the index never passes
    // the third wait. The waits follow one another: the toggle is settled after the sum of the
    // three.
    static constexpr double waits[] = {firstConfirmation, secondConfirmation, settleAfter};
    QPointer<MeetingService> self(this);
    m_confirmations.insert(bundleIdentifier,
        m_deps.scheduler.after(this, waits[step], [self, bundleIdentifier, step] {
            if (!self)
                return;
            if (step == 2) {
                self->settleToggle(bundleIdentifier, true);
                return;
            }
            const auto found = self->m_calls.constFind(bundleIdentifier);
            if (found == self->m_calls.cend() || !found->pending) {
                self->m_confirmations.remove(bundleIdentifier);
                return;
            }
            self->refreshCall(bundleIdentifier);
            // The read may already have confirmed the target and ended the task.
            const auto after = self->m_calls.constFind(bundleIdentifier);
            // Looked up anew because refreshCall may have changed m_calls. For Zoom the answer
            // often comes later, and applyObservedMute then cancels the step scheduled here.
            if (after != self->m_calls.cend() && after->pending)
                self->confirmationCheck(bundleIdentifier, step + 1);
        }));
}

// Ends a pending toggle. If it was performed and no state is known, the target is kept as an
// estimate: unmuting Teams opens a recording stream, which reads as unknown, so requested becomes
// false. If it was not performed, or a known state still differs from the target, the target is
// dropped and the failure is flashed.
void MeetingService::settleToggle(const QString& bundleIdentifier, bool performed)
{
    m_confirmations.take(bundleIdentifier).cancel();
    const auto found = m_calls.constFind(bundleIdentifier);
    if (found == m_calls.cend() || !found->pending)
        return;
    Call call = *found;
    const bool target = *call.pending;
    call.pending.reset();
    if (performed && !call.muted) {
        call.requested = target;
        setCall(bundleIdentifier, call);
        return;
    }
    setCall(bundleIdentifier, call);
    flashFailure(bundleIdentifier);
}

// Marks the record as failed for a short time. A second failure restarts the time instead of being
// cut short by the first one's timer.
void MeetingService::flashFailure(const QString& bundleIdentifier)
{
    if (const auto found = m_calls.constFind(bundleIdentifier); found != m_calls.cend() && !found->failed) {
        Call call = *found;
        call.failed = true;
        setCall(bundleIdentifier, call);
    }
    m_flashes.take(bundleIdentifier).cancel();
    QPointer<MeetingService> self(this);
    m_flashes.insert(bundleIdentifier, m_deps.scheduler.after(this, failureFlash, [self, bundleIdentifier] {
        if (!self)
            return;
        self->m_flashes.remove(bundleIdentifier);
        // The record is looked up again, as it may have ended or been toggled anew since the flash
        // began; a mark already taken back is left alone.
        if (const auto found = self->m_calls.constFind(bundleIdentifier); found != self->m_calls.cend() && found->failed) {
            Call call = *found;
            call.failed = false;
            self->setCall(bundleIdentifier, call);
        }
    }));
}

} // namespace morvick
