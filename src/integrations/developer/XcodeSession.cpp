/*
 * Merges AppleScript answers and accessibility readings of Xcode into one observable state. A
 * refresh runs the workspace script through m_automation, stores the snapshot, then reads menus
 * and toolbar on m_reader, and applyReading turns the result into activity, run state, progress
 * and counters. Refreshes come from the poll, from the follow-ups of an action and from a change
 * of workspace or scheme; one asked for while m_refreshing is set does no reading. Raising
 * m_generation makes answers already on their way count as outdated. willPerform shows the
 * expected effect of an action at once, and readings that contradict it are held back for a short
 * time.
 */
#include "integrations/developer/XcodeSession.h"

#include "foundation/Clock.h"
#include "foundation/SerialWorker.h"
#include "platform/Accessibility.h"
#include "platform/UserDefaults.h"
#include "platform/Workspace.h"
#include "system/session/DesktopActivityGate.h"
#include "system/workspace/AppleScriptLiteral.h"
#include "system/workspace/ApplicationActionService.h"
#include "system/workspace/AutomationService.h"

#include <QPointer>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cmath>
#include <QStringList>

namespace morvick {

QString XcodeSession::openProjectFirstMessage()
{
    return QCoreApplication::translate("XcodeSession", "Open a project in Xcode first.");
}

QString XcodeSession::stillLoadingMessage()
{
    return QCoreApplication::translate("XcodeSession", "Wait for Xcode to finish loading the project.");
}

// Searches the open documents for the wanted file first and falls back to the active one. A
// missing and an empty `wanted` mean the same: the search loop is left out.
QString XcodeSession::workspaceLookupScript(const std::optional<QString>& wanted)
{
    const QString text = wanted.value_or(QString());
    QStringList lines {
        QStringLiteral("set w to missing value"),
        QStringLiteral("set wanted to ") + appleScriptStringLiteral(text),
    };
    if (!text.isEmpty()) {
        // The files are fetched as one list and matched by position, item i belonging to workspace
        // document i. The inner try lets the search go on past a document whose file raises an
        // error.
        lines << QStringLiteral("set workspaceFiles to file of every workspace document")
              << QStringLiteral("repeat with i from 1 to count of workspaceFiles")
              << QStringLiteral("    try")
              << QStringLiteral("        if ((item i of workspaceFiles) as text) is wanted then")
              << QStringLiteral("            set w to workspace document i")
              << QStringLiteral("            exit repeat")
              << QStringLiteral("        end if")
              << QStringLiteral("    end try")
              << QStringLiteral("end repeat");
    }
    // A wanted workspace that was not found ends up here without an error, so a script that must
    // not act on another one has to compare `w` itself, as schemeSelectionScript does.
    lines << QStringLiteral("if w is missing value then set w to active workspace document")
          << QStringLiteral("if w is missing value then error ") + appleScriptStringLiteral(openProjectFirstMessage())
          << QStringLiteral("if not loaded of w then error ") + appleScriptStringLiteral(stillLoadingMessage());
    return lines.join(QLatin1Char('\n'));
}

std::optional<QString> XcodeSession::actionScript(const QString& command, const std::optional<QString>& workspace)
{
    // The command is put into the script as a bare word, not as a quoted literal, so just these
    // four are accepted.
    static const QStringList commands {QStringLiteral("build"), QStringLiteral("run"), QStringLiteral("stop"),
                                       QStringLiteral("test")};
    if (!commands.contains(command))
        return std::nullopt;
    // The running test stands before the tell block because telling an application to do something
    // launches it: a build request must not start Xcode.
    return QStringLiteral("if application id \"com.apple.dt.Xcode\" is not running then error ")
        + appleScriptStringLiteral(openProjectFirstMessage())
        + QStringLiteral("\ntell application id \"com.apple.dt.Xcode\"\n") + workspaceLookupScript(workspace) + QLatin1Char('\n') + command + QStringLiteral(" w\nreturn name of w\nend tell");
}

QString XcodeSession::projectChangedMessage()
{
    return QCoreApplication::translate("XcodeSession", "The Xcode project changed. Refresh targets.");
}

// Turns the lookup's fallback into an error: if `w` is not the workspace the scheme id was read
// from, the script stops before it sets anything.
QString XcodeSession::schemeSelectionScript(const QString& schemeID, const QString& workspace)
{
    return QStringLiteral("tell application id \"com.apple.dt.Xcode\"\n") + workspaceLookupScript(workspace)
        + QStringLiteral("\nif (file of w as text) is not ") + appleScriptStringLiteral(workspace)
        + QStringLiteral(" then error ") + appleScriptStringLiteral(projectChangedMessage())
        + QStringLiteral("\nset active scheme of w to scheme id ") + appleScriptStringLiteral(schemeID)
        + QStringLiteral(" of w\nend tell");
}

namespace {

// Depth-first walk that fills one reading as it goes. Elements met later overwrite what earlier
// ones said, and all windows share the same budget and clock.
struct ToolbarWalk {
    Accessibility& ax;
    QElapsedTimer clock;
    int budget = XcodeSession::toolbarBudget;
    XcodeToolbarReading reading;

    // Both tests and charges: a call that returns false has paid for one element. With a budget of
    // 250 the 250th call still passes and the 251st stops the walk, as does any call from 120 ms
    // on.
    bool spent()
    {
        if (budget <= 0 || clock.elapsed() >= qint64(XcodeSession::toolbarDeadline * 1000))
            return true;
        --budget;
        return false;
    }
    std::optional<double> number(const AXElement& element, const char* attribute)
    {
        const auto value = ax.copyAttributeValue(element, QString::fromLatin1(attribute));
        return value ? value->number() : std::nullopt;
    }
    void scan(const AXElement& element, int depth)
    {
        if (depth > 11 || spent())
            return;
        const QString role = ax.text(element, QStringLiteral("AXRole")).value_or(QString());
        if (role == QLatin1String("AXProgressIndicator")) {
            const auto value = number(element, "AXValue");
            const double minimum = number(element, "AXMinValue").value_or(0);
            const auto maximum = number(element, "AXMaxValue");
            // An indicator without a value or with an empty range gives no progress at all.
            // Otherwise the position within the range counts: minimum 10, maximum 60 and value 35
            // give 25 / 50 = 0.5. A span that overflows to infinity gives 0, and a value outside
            // the range is clamped.
            if (value && maximum && *maximum > minimum) {
                const double span = *maximum - minimum, done = *value - minimum;
                double fraction = std::isfinite(span) && std::isfinite(done) ? done / span : 0;
                if (std::isnan(fraction))
                    fraction = 0;
                reading.progress = std::clamp(fraction, 0.0, 1.0);
            }
        }
        if (role == QLatin1String("AXStaticText") || role == QLatin1String("AXProgressIndicator")) {
            // The status may stand in either attribute, so both are searched as one text, in lower
            // case to match the phrases below. These cover English and Portuguese.
            const QString text = (ax.text(element, QStringLiteral("AXValue")).value_or(QString()) + QLatin1Char(' ')
                                  + ax.text(element, QStringLiteral("AXDescription")).value_or(QString()))
                                     .toLower();
            const auto has = [&text](std::initializer_list<const char*> phrases) {
                return std::any_of(phrases.begin(), phrases.end(),
                                   [&text](const char* p) { return text.contains(QString::fromUtf8(p)); });
            };
            // A build the user stopped ended neither way: it is no failure.
            if (has({"build succeeded", "archive succeeded", "compilação concluída", "compilação bem-sucedida",
                     "arquivamento concluído"})) {
                reading.succeeded = true;
                reading.cancelled = false;
                reading.outcomeText = text;
            } else if (has({"build failed", "archive failed", "falhou"})) {
                reading.succeeded = false;
                reading.cancelled = false;
                reading.outcomeText = text;
            } else if (has({"cancelled", "canceled", "cancelado"})) {
                // Without a verdict applyReading raises neither counter, while the text is still
                // kept as the latest outcome.
                reading.succeeded = std::nullopt;
                reading.cancelled = true;
                reading.outcomeText = text;
            }
            // Tested apart from the outcome above, so one text can set both.
            if (has({"archiving", "arquivando"}))
                reading.activity = XcodeToolbarReading::Activity::archiving;
            else if (has({"building", "compilando"}))
                reading.activity = XcodeToolbarReading::Activity::building;
        }
        for (const AXElement& child : ax.elements(element, QStringLiteral("AXChildren")))
            scan(child, depth + 1);
    }
    // Looks for toolbars near the top of a window and hands each one to scan, which counts its
    // depth from 0 again. A toolbar is not searched for further toolbars.
    void find(const AXElement& element, int depth)
    {
        if (depth > 3 || spent())
            return;
        if (ax.text(element, QStringLiteral("AXRole")) == QStringLiteral("AXToolbar")) {
            scan(element, 0);
            return;
        }
        for (const AXElement& child : ax.elements(element, QStringLiteral("AXChildren")))
            find(child, depth + 1);
    }
};

} // namespace

XcodeToolbarReading XcodeSession::readToolbar(Accessibility& accessibility, int pid)
{
    ToolbarWalk walk{accessibility, {}, toolbarBudget, {}};
    if (!accessibility.isProcessTrusted(false) || pid <= 0)
        return walk.reading;
    // The budget and the clock are checked between elements and cannot interrupt a call that
    // hangs. The short timeout on the application element is there to limit a single request.
    const AXElement application = accessibility.applicationElement(pid);
    (void)accessibility.setMessagingTimeout(application, 0.025);
    // spent reads this clock, and the elapsed time of a timer that was not started is undefined,
    // so this has to come before the first find.
    walk.clock.start();
    for (const AXElement& window : accessibility.elements(application, QStringLiteral("AXWindows")))
        walk.find(window, 0);
    // When a limit was reached this is a partial reading: fields the walk did not get to keep
    // their empty defaults.
    return walk.reading;
}

// Static, and given what it needs as arguments, so the worker can run it without touching the
// session's members. A menu item whose state cannot be read counts as not enabled.
XcodeToolbarReading XcodeSession::readXcode(Accessibility& accessibility, const Workspace& workspace, const Clock& clock)
{
    const QString id = QString::fromLatin1(bundleIdentifier);
    using Service = ApplicationActionService;
    const bool running = Service::menuItemState(accessibility, workspace, clock, Service::Action::pause, id).value_or(false);
    const bool paused = Service::menuItemState(accessibility, workspace, clock, Service::Action::resume, id).value_or(false);
    const QList<RunningApplicationInfo> xcodes = workspace.runningApplications(id);
    XcodeToolbarReading reading = xcodes.isEmpty() ? XcodeToolbarReading {} : readToolbar(accessibility, xcodes.first().pid);
    // Set after readToolbar because that returns a fresh reading in which both flags are false.
    reading.running = running;
    reading.paused = paused;
    return reading;
}

QString XcodeSession::activityText(Activity activity)
{
    switch (activity) {
    case Activity::building: return QCoreApplication::translate("XcodeSession", "Building…");
    case Activity::archiving: return QCoreApplication::translate("XcodeSession", "Archiving…");
    case Activity::running: return QCoreApplication::translate("XcodeSession", "Running");
    case Activity::paused: return QCoreApplication::translate("XcodeSession", "Paused");
    case Activity::working: return QCoreApplication::translate("XcodeSession", "Working…");
    case Activity::idle: break;
    }
    return QCoreApplication::translate("XcodeSession", "Ready");
}

XcodeSession::XcodeSession(Dependencies deps, QObject* parent)
    : Observable(parent)
    , m_deps(deps)
    , m_automation(std::make_unique<AutomationService>(deps.scriptHost, deps.consent, deps.gate))
    , m_reader(std::make_unique<SerialWorker>(QStringLiteral("Morvick.xcode-toolbar")))
    , m_chosenWorkspace(deps.defaults.stringValue(QString::fromLatin1(chosenWorkspaceKey)))
{
    // A stored empty name counts as no choice, otherwise applySnapshot would look for it among the
    // open workspaces.
    if (m_chosenWorkspace && m_chosenWorkspace->isEmpty())
        m_chosenWorkspace.reset();
}

XcodeSession::~XcodeSession() = default;

std::optional<QString> XcodeSession::displayedWorkspace() const
{
    if (!m_snapshot.workspace.isEmpty())
        return m_snapshot.workspace;
    return m_chosenWorkspace;
}

std::optional<XcodeWorkspace> XcodeSession::currentWorkspace() const
{
    for (const XcodeWorkspace& workspace : m_snapshot.workspaces) {
        if (workspace.id == m_snapshot.workspace)
            return workspace;
    }
    return std::nullopt;
}

// Follows m_state, which willPerform sets ahead of Xcode, so the button changes its meaning as
// soon as pause or resume is pressed.
XcodeSession::Action XcodeSession::runAction() const
{
    switch (m_state) {
    case RunState::running: return Action::pause;
    case RunState::paused: return Action::resume;
    case RunState::idle: break;
    }
    return Action::run;
}

bool XcodeSession::xcodeRuns() const
{
    return !m_deps.workspace.runningApplications(QString::fromLatin1(bundleIdentifier)).isEmpty();
}

// --- Monitoring ---

void XcodeSession::setMonitoring(bool on)
{
    // Turning monitoring on while the desktop is suspended falls through to the code below and so
    // stops a poll that is running.
    if (on && !m_deps.gate.suspended()) {
        if (m_monitoring)
            return;
        m_monitoring = true;
        pollPass();
        return;
    }
    if (!m_monitoring)
        return;
    m_monitoring = false;
    m_poll.cancel();
    // A reading still on its way belongs to the poll that stopped.
    ++m_generation;
    // Releases the waiters now instead of when the outdated answer arrives, and lets a new refresh
    // start at once.
    if (m_refreshing)
        endRefresh();
}

bool XcodeSession::isPolling() const
{
    return m_monitoring;
}

// Decides what one poll pass does. A connected session with Xcode running gets a light refresh,
// one whose Xcode has quit is reset to idle, and one not yet connected gets a single forced script
// reading. Each path ends in schedulePoll.
void XcodeSession::pollPass()
{
    if (!m_monitoring)
        return;
    const bool runs = xcodeRuns();
    QPointer<XcodeSession> self(this);
    const auto next = [self] {
        if (self)
            self->schedulePoll();
    };
    if (m_connected && runs) {
        refresh(false, false, next);
        return;
    }
    if (m_connected)
        clearActivity();
    else if (!m_attempted && runs) {
        // Set before the result is known: if this reading fails, later passes just wait, and the
        // session gets connected through a refresh asked for elsewhere.
        m_attempted = true;
        refresh(false, true, next);
        return;
    }
    schedulePoll();
}

void XcodeSession::schedulePoll()
{
    if (!m_monitoring || m_poll.isActive())
        return;
    // Chosen after the pass, from the activity it found: a build is looked at again after 2 s, an
    // idle Xcode or a running program after 5 s.
    const double interval = isBusy(m_activity) ? busyPollInterval : idlePollInterval;
    m_poll.replace(m_deps.scheduler.after(this, interval, [this] { pollPass(); }, pollTolerance));
}

// --- Refresh ---

void XcodeSession::refresh(bool askPermission, bool force, std::function<void()> done)
{
    if (m_busy || m_refreshing) {
        if (done)
            done();
        return;
    }
    m_refreshing = true;
    if (done)
        m_refreshWaiters.push_back(std::move(done));
    const auto front = m_deps.workspace.frontmostApplication();
    const bool frontmost = front && front->bundleIdentifier == QLatin1String(bundleIdentifier);
    const double now = m_deps.scheduler.clock().continuousSeconds();
    const quint64 generation = m_generation;
    QPointer<XcodeSession> self(this);
    // Last part of both kinds of refresh. It carries the generation from the start of the refresh,
    // so monitoring stopped in between is noticed in finishRefresh.
    const auto readThen = [self, generation] {
        if (!self)
            return;
        self->readToolbarThen([self, generation](XcodeToolbarReading reading) {
            if (self)
                self->finishRefresh(reading, generation);
        });
    };
    // An idle Xcode in the background is asked by script at most every 30 s;
    // its toolbar is still read. A light refresh says nothing about an error
    // the last script reading met, so that error stays.
    if (!force && m_connected && !isBusy(m_activity) && !frontmost && now - m_lastSnapshot < scriptReadAge) {
        // m_snapshot stays as the last script left it. For example, 12 s after a script reading an
        // idle background Xcode comes through here, while one in front or building is asked by
        // script again.
        readThen();
        return;
    }
    const std::optional<QString> wanted = m_chosenWorkspace;
    m_automation->perform<Result<XcodeWorkspaceSnapshot>>(
        this,
        [askPermission, wanted](AutomationService& automation) { return automation.xcodeWorkspaces(askPermission, wanted); },
        [self, generation, readThen](Result<XcodeWorkspaceSnapshot> result) {
            if (!self)
                return;
            // Checked before the result is looked at, so an outdated answer leaves neither an
            // error nor a snapshot behind.
            if (generation != self->m_generation) {
                self->endRefresh();
                return;
            }
            if (!result) {
                // A request withdrawn (the desktop went inactive, monitoring
                // stopped) is not something the user has to read about.
                if (!result.error().isCancellation())
                    self->set(self->m_error, std::optional<QString>(result.error().message));
                // m_snapshot and m_connected keep their values after a failure: the card can still
                // name the workspace, and the poll goes on trying.
                self->clearActivity();
                self->endRefresh();
                return;
            }
            // Has to come before the toolbar reading, because applyReading consults the snapshot's
            // actionRunning.
            self->applySnapshot(*result);
            readThen();
        });
}

void XcodeSession::readToolbarThen(std::function<void(XcodeToolbarReading)> done)
{
    // The worker gets plain pointers to the dependencies and not the session, so these objects
    // have to outlive a reading under way.
    Accessibility* accessibility = &m_deps.accessibility;
    const Workspace* workspace = &m_deps.workspace;
    const Clock* clock = &m_deps.scheduler.clock();
    m_reader->run<XcodeToolbarReading>(
        this, [accessibility, workspace, clock] { return readXcode(*accessibility, *workspace, *clock); }, std::move(done));
}

void XcodeSession::applySnapshot(const XcodeWorkspaceSnapshot& snapshot)
{
    m_lastSnapshot = m_deps.scheduler.clock().continuousSeconds();
    set(m_snapshot, snapshot);
    // A choice that is no longer open is forgotten, also in the stored defaults. An empty list
    // proves nothing about it and leaves it alone: with B chosen, a list of A and C drops it, no
    // list entries keep it.
    if (m_chosenWorkspace && !snapshot.workspaces.isEmpty()
        && std::none_of(snapshot.workspaces.begin(), snapshot.workspaces.end(),
                        [this](const XcodeWorkspace& w) { return w.id == *m_chosenWorkspace; })) {
        set(m_chosenWorkspace, std::optional<QString>());
        storeChosenWorkspace();
    }
    set(m_connected, true);
    set(m_error, std::optional<QString>());
}

void XcodeSession::finishRefresh(const XcodeToolbarReading& reading, quint64 generation)
{
    if (generation == m_generation)
        applyReading(reading);
    endRefresh();
}

void XcodeSession::endRefresh()
{
    // Cleared before the waiters run, because a waiter may ask for a refresh and would be turned
    // away otherwise.
    m_refreshing = false;
    // Taken out of the member first: a refresh started by a waiter adds to m_refreshWaiters, which
    // would disturb the loop.
    auto waiters = std::move(m_refreshWaiters);
    m_refreshWaiters.clear();
    for (auto& waiter : waiters)
        waiter();
}

void XcodeSession::applyReading(const XcodeToolbarReading& reading)
{
    Activity activity = Activity::idle;
    RunState state = RunState::idle;
    // The order is a ranking: the menus win over the toolbar, and the script's actionRunning
    // counts when neither says anything. A program that runs while the toolbar shows a build is
    // therefore reported as running.
    if (reading.running) {
        activity = Activity::running;
        state = RunState::running;
    } else if (reading.paused) {
        activity = Activity::paused;
        state = RunState::paused;
    } else if (reading.activity) {
        activity = *reading.activity == XcodeToolbarReading::Activity::archiving ? Activity::archiving : Activity::building;
    } else if (m_snapshot.actionRunning) {
        activity = Activity::working;
    }

    const bool wasBusy = isBusy(m_activity);
    const bool nowBusy = isBusy(activity);
    // A busy period starts here, and the text seen before it becomes the baseline. Say that was
    // "build succeeded": if the toolbar shows no outcome during the build, the empty text already
    // counts as a move, so the same "build succeeded" at the end is counted as a new completion.
    if (!wasBusy && nowBusy) {
        m_busyStartOutcome = m_lastOutcomeText;
        m_outcomeMoved = false;
    }
    if ((wasBusy || nowBusy) && reading.outcomeText != m_busyStartOutcome)
        m_outcomeMoved = true;
    m_lastOutcomeText = reading.outcomeText;

    // Comes after the outcome tracking on purpose: a reading held back here still records that the
    // status text moved.
    if (m_deps.scheduler.clock().continuousSeconds() < m_optimisticUntil && m_staleReading(activity, state))
        return;

    set(m_state, state);
    set(m_progress, nowBusy ? reading.progress : std::nullopt);
    set(m_activity, activity);
    // Only a status text that changed while Xcode was busy tells of this
    // build: one left over from an earlier build says nothing new.
    if (wasBusy && !nowBusy && reading.succeeded && m_outcomeMoved) {
        if (*reading.succeeded)
            set(m_completionCount, m_completionCount + 1);
        else
            set(m_failureCount, m_failureCount + 1);
    }
}

// Resets what is shown without going through applyReading, so a build cut off by Xcode quitting
// raises no counter. The snapshot and the connection stay.
void XcodeSession::clearActivity()
{
    set(m_state, RunState::idle);
    set(m_activity, Activity::idle);
    set(m_progress, std::optional<double>());
}

// --- Actions ---

void XcodeSession::willPerform(Action action)
{
    // Leaves an activity already shown in place. It takes the outcome baseline itself because,
    // once m_activity is busy, applyReading no longer sees a busy period begin.
    const auto startBusy = [this](Activity activity) {
        if (m_activity != Activity::idle)
            return;
        m_busyStartOutcome = m_lastOutcomeText;
        m_outcomeMoved = false;
        set(m_activity, activity);
        set(m_progress, std::optional<double>());
    };
    switch (action) {
    // Opening it changes none of the state shown here, so it gets neither a holding time nor
    // follow-ups.
    case Action::organizer: return;
    case Action::build:
    case Action::run:
    case Action::test:
        startBusy(Activity::working);
        // An idle reading shortly after the request most likely means Xcode has not started yet.
        // Each action names in this way the reading that would undo its optimistic state.
        m_staleReading = [](Activity a, RunState) { return a == Activity::idle; };
        break;
    case Action::archive:
        startBusy(Activity::archiving);
        m_staleReading = [](Activity a, RunState) { return a == Activity::idle; };
        break;
    case Action::pause:
        set(m_state, RunState::paused);
        set(m_activity, Activity::paused);
        m_staleReading = [](Activity, RunState s) { return s == RunState::running; };
        break;
    case Action::resume:
        set(m_state, RunState::running);
        set(m_activity, Activity::running);
        m_staleReading = [](Activity, RunState s) { return s == RunState::paused; };
        break;
    case Action::stop:
        clearActivity();
        // After a stop it is the other way round: whatever is not idle is taken for the action
        // still winding down.
        m_staleReading = [](Activity a, RunState) { return a != Activity::idle; };
        break;
    }
    m_optimisticUntil = m_deps.scheduler.clock().continuousSeconds() + optimisticSeconds;
    followUp(0);
}

// Reads Xcode again three times after an action. Each delay starts when the refresh before it has
// ended, so the steps come about 0.6, 2.2 and 5.4 s after the action, plus the time the refreshes
// take.
void XcodeSession::followUp(int step)
{
    static constexpr double delays[] = {0.6, 1.6, 3.2};
    if (step >= 3)
        return;
    m_followUp.replace(m_deps.scheduler.after(this, delays[step], [this, step] {
        // The last step ends the holding time, so its reading is applied whatever it says.
        if (step == 2)
            m_optimisticUntil = -1e300;
        QPointer<XcodeSession> self(this);
        refresh(false, false, [self, step] {
            if (self)
                self->followUp(step + 1);
        });
    }));
}

void XcodeSession::storeChosenWorkspace()
{
    const QString key = QString::fromLatin1(chosenWorkspaceKey);
    // No choice is stored as a missing key, which the constructor reads back as none.
    if (m_chosenWorkspace)
        m_deps.defaults.set(key, PlistValue(*m_chosenWorkspace));
    else
        m_deps.defaults.remove(key);
}

void XcodeSession::chooseWorkspace(const std::optional<XcodeWorkspace>& workspace)
{
    if (workspace) {
        // Nothing to do when the choice is both stored and shown. If the snapshot still names
        // another workspace, choosing the same one again goes on to refresh.
        if (m_chosenWorkspace == workspace->id && m_snapshot.workspace == workspace->id)
            return;
        set(m_chosenWorkspace, std::optional<QString>(workspace->id));
    } else {
        set(m_chosenWorkspace, std::optional<QString>());
    }
    storeChosenWorkspace();
    QPointer<XcodeSession> self(this);
    m_deps.scheduler.after(this, 0.0, [self] {
        // Forced, so the script is asked about the new choice even when the last script reading is
        // recent.
        if (self)
            self->refresh(false, true);
    });
}

void XcodeSession::selectScheme(const XcodeScheme& scheme)
{
    if (m_busy)
        return;
    set(m_busy, true);
    // The id belongs to the workspace in the snapshot, so that one is named and not
    // m_chosenWorkspace, which may be empty.
    const QString script = schemeSelectionScript(scheme.id, m_snapshot.workspace);
    QPointer<XcodeSession> self(this);
    m_automation->perform<Status>(
        this, [script](AutomationService& automation) -> Status {
            auto result = automation.run(script);
            if (!result)
                return fail(result.error());
            return {};
        },
        [self](Status status) {
            if (!self)
                return;
            if (status)
                self->set(self->m_error, std::optional<QString>());
            else if (!status.error().isCancellation())
                self->set(self->m_error, std::optional<QString>(status.error().message));
            // Has to be cleared before the refresh, which returns at once while m_busy is set and
            // would leave the old scheme on show.
            self->set(self->m_busy, false);
            self->refresh(false, true);
        });
}

} // namespace morvick
