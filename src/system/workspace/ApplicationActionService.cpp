/*
 * Carries out one action in another application and records, per application id, that it is busy
 * and how it ended. perform marks the id busy, clears its old outcome and defers the work, which
 * takes one of three roads: an Xcode script, a launcher entry, or opening the application, waiting
 * until it is active and then sending a key stroke or pressing a menu item. A shared Run carries
 * the request through these callbacks. As long as the service lives, a road must end in succeed,
 * recordFailure or finish, because only finish clears the busy mark, and a busy id refuses further
 * actions.
 */
#include "system/workspace/ApplicationActionService.h"

#include "foundation/Clock.h"
#include "foundation/Scheduler.h"
#include "integrations/browser/BrowserTab.h"
#include "model/DockApplication.h"
#include "platform/KeyEvents.h"
#include "platform/Workspace.h"
#include "system/session/DesktopActivityGate.h"
#include "system/workspace/AppleScriptLiteral.h"
#include "system/workspace/AutomationService.h"
#include "system/workspace/MenuPresser.h"

#include <QCoreApplication>
#include <QPointer>

namespace morvick {

namespace {

// The fixed facts about one action. `raw` is the identifier used by rawValue and
// actionFromRawValue, and is also the name handed to the Xcode script, so it must not be
// translated.
struct ActionRow {
    ApplicationActionService::Action action;
    const char* raw;
    // Holds the English source text; QT_TRANSLATE_NOOP only marks it for extraction, and
    // localizedTitle looks up the translation when called.
    const char* title;
    const char* symbol;
    // Compared with the target application's own menus, which may be in another language than this
    // interface, so several languages are listed side by side.
    QStringList menuTitles;
};

// The rows must stand in the order of the Action enum, since rowOf uses the enum value as an
// index. A new action needs its row at the same position in both.
const QList<ActionRow>& actionRows()
{
    using A = ApplicationActionService::Action;
    static const QList<ActionRow> rows {
        {A::build, "build", QT_TRANSLATE_NOOP("Action", "Build"), "hammer.fill", {QStringLiteral("Build")}},
        {A::archive, "archive", QT_TRANSLATE_NOOP("Action", "Archive"), "archivebox.fill",
         {QStringLiteral("Archive"), QStringLiteral("Arquivar"), QStringLiteral("Archiver"), QStringLiteral("Archivar")}},
        {A::organizer, "organizer", QT_TRANSLATE_NOOP("Action", "Open Archives"), "archivebox",
         {QStringLiteral("Organizer"), QStringLiteral("Organizer\u2026"), QStringLiteral("Organizador"),
          QStringLiteral("Organizador\u2026"), QStringLiteral("Organiseur"), QStringLiteral("Organiseur\u2026")}},
        {A::run, "run", QT_TRANSLATE_NOOP("Action", "Run"), "play.fill", {QStringLiteral("Run")}},
        {A::pause, "pause", QT_TRANSLATE_NOOP("Action", "Pause"), "pause.fill",
         {QStringLiteral("Pause"), QStringLiteral("Pausar"), QStringLiteral("Interromper"), QStringLiteral("Mettre en pause")}},
        {A::resume, "resume", QT_TRANSLATE_NOOP("Action", "Continue"), "play.fill",
         {QStringLiteral("Continue"), QStringLiteral("Continuar"), QStringLiteral("Continuer")}},
        {A::stop, "stop", QT_TRANSLATE_NOOP("Action", "Stop"), "stop.fill", {QStringLiteral("Stop")}},
        {A::test, "test", QT_TRANSLATE_NOOP("Action", "Test"), "checkmark.diamond", {QStringLiteral("Test")}},
        {A::newChat, "newChat", QT_TRANSLATE_NOOP("Action", "New Chat"), "square.and.pencil",
         {QStringLiteral("New Chat"), QStringLiteral("Novo chat"), QStringLiteral("Nova conversa"),
          QStringLiteral("Nouvelle discussion"), QStringLiteral("Nuevo chat")}},
        {A::reopenTab, "reopenTab", QT_TRANSLATE_NOOP("Action", "Reopen Closed Tab"), "arrow.uturn.backward",
         {QStringLiteral("Reopen Closed Tab"), QStringLiteral("Reopen Last Closed Tab"), QStringLiteral("Reabrir guia fechada"),
          QStringLiteral("Reabrir \u00daltima Aba Fechada"), QStringLiteral("Reabrir aba fechada")}},
        {A::privateWindow, "privateWindow", QT_TRANSLATE_NOOP("Action", "New Private Window"), "eye.slash",
         {QStringLiteral("New Incognito Window"), QStringLiteral("New Private Window"), QStringLiteral("Nova janela an\u00f4nima"),
          QStringLiteral("Nova Janela Privada"), QStringLiteral("Nova janela privada")}},
    };
    return rows;
}

// For example, Action::run has the value 3 and so picks the fourth row. There is no search, so a
// misplaced row would silently give another action's titles and symbol.
const ActionRow& rowOf(ApplicationActionService::Action action) { return actionRows()[int(action)]; }

// `message` is marked with QT_TRANSLATE_NOOP in the context "App action error".
Error actionError(const char* message)
{
    // Code 1 keeps these errors apart from the code that recordFailure singles out as an
    // automation permission problem.
    return Error {QString::fromLatin1(ApplicationActionService::errorDomain), 1,
                  QCoreApplication::translate("App action error", message)};
}

// Names of the organizer's archives section in the languages handled. They serve twice: to find
// the entry to select, and to recognise from the window title that the section is showing.
const QStringList& archivesLabels()
{
    static const QStringList labels {QStringLiteral("Archives"), QStringLiteral("Arquivos"),
                                     QStringLiteral("Arquivamentos"), QStringLiteral("Archivos")};
    return labels;
}

// Builds a script that moves the first window whose document matches `workspace` to index 1. The
// `try` sits inside the loop, so a window whose document cannot be read is skipped rather than
// ending the search. If none matches, the order of the windows is unchanged.
QString windowRaisingScript(const QString& workspace)
{
    return QStringList {
        QStringLiteral("tell application id \"com.apple.dt.Xcode\""),
        QStringLiteral("    repeat with win in windows"),
        QStringLiteral("        try"),
        QStringLiteral("            if ((file of document of win) as text) is ") + appleScriptStringLiteral(workspace)
            + QStringLiteral(" then"),
        QStringLiteral("                set index of win to 1"),
        QStringLiteral("                exit repeat"),
        QStringLiteral("            end if"),
        QStringLiteral("        end try"),
        QStringLiteral("    end repeat"),
        QStringLiteral("end tell"),
    }.join(QLatin1Char('\n'));
}

} // namespace

// State of one action while it passes from callback to callback. It copies what it needs from the
// DockApplication, because perform returns before the work begins and its reference may no longer
// be valid by then.
struct ApplicationActionService::Run {
    Action action;
    QString id;
    QUrl url;
    QString bundleIdentifier;
    // Stays 0 until openApplication reports the process; the later steps rely on it.
    int pid = 0;
    // Filled only for the organizer action, once its menu item has been pressed.
    AXElement applicationElement;
};

// Derived from the table once, so the list follows the table without separate upkeep.
const QList<ApplicationActionService::Action>& ApplicationActionService::allActions()
{
    static const QList<Action> all = [] {
        QList<Action> list;
        for (const auto& row : actionRows())
            list.append(row.action);
        return list;
    }();
    return all;
}

QString ApplicationActionService::rawValue(Action action) { return QString::fromLatin1(rowOf(action).raw); }

// Exact, case-sensitive match: "newChat" is found, "newchat" gives no value.
std::optional<ApplicationActionService::Action> ApplicationActionService::actionFromRawValue(QStringView raw)
{
    for (const auto& row : actionRows()) {
        if (raw == QLatin1String(row.raw))
            return row.action;
    }
    return std::nullopt;
}

QString ApplicationActionService::title(Action action) { return QString::fromLatin1(rowOf(action).title); }

QString ApplicationActionService::localizedTitle(Action action)
{
    return QCoreApplication::translate("Action", rowOf(action).title);
}

QString ApplicationActionService::symbolName(Action action) { return QString::fromLatin1(rowOf(action).symbol); }

const QStringList& ApplicationActionService::menuTitles(Action action) { return rowOf(action).menuTitles; }

// Dependencies holds references, so copying it copies no services: the objects behind it must
// outlive this one.
ApplicationActionService::ApplicationActionService(Dependencies dependencies, QObject* parent)
    : Observable(parent)
    , m_deps(dependencies)
    , m_automation(std::make_unique<AutomationService>(dependencies.scriptHost, dependencies.consent, dependencies.gate))
{
}

// Defined here because the header only forward-declares AutomationService, and unique_ptr needs
// the complete type to delete it.
ApplicationActionService::~ApplicationActionService() = default;

// Static and fed entirely through its arguments, so it reads none of the observed state that
// belongs to the main thread.
std::optional<bool> ApplicationActionService::menuItemState(Accessibility& accessibility, const Workspace& workspace,
                                                            const Clock& clock, Action action,
                                                            const QString& bundleIdentifier)
{
    const QStringList& titles = menuTitles(action);
    return MenuPresser::menuItemState(accessibility, workspace, clock, rawValue(action),
                                      QSet<QString>(titles.begin(), titles.end()), bundleIdentifier);
}

// Everything up to the scheduler call happens before perform returns, so observers see the busy
// mark and the cleared outcome at once. The action itself runs in the scheduled callback.
void ApplicationActionService::perform(Action action, const DockApplication& application)
{
    if (m_deps.gate.suspended())
        return;
    // One action at a time per application; different applications may run theirs side by side.
    if (m_busy.contains(application.id))
        return;
    // The sets and hashes are changed as copies and handed to `set` whole, here and in the other
    // methods, so that the change goes through Observable.
    QSet<QString> busy = m_busy;
    busy.insert(application.id);
    set(m_busy, std::move(busy));
    // Called after the busy mark is in place, so a handler that calls perform again for the same
    // application is turned away.
    if (willPerformAction)
        willPerformAction();
    // Takes the container by value and returns the copy without this id. Being generic, it serves
    // both the hashes and the sets, and the outcomes of other applications are kept.
    auto without = [&](auto container) {
        container.remove(application.id);
        return container;
    };
    set(m_errors, without(m_errors));
    set(m_messages, without(m_messages));
    set(m_accessibilityRequired, without(m_accessibilityRequired));
    set(m_automationRequired, without(m_automationRequired));

    auto run = std::make_shared<Run>();
    run->action = action;
    run->id = application.id;
    run->url = application.url;
    // A missing identifier becomes an empty string, which matches neither Xcode nor a browser;
    // such an application goes by its menu.
    run->bundleIdentifier = application.bundleIdentifier.value_or(QString());

    // The callbacks may outlive the service, so each one checks this guarded pointer before
    // touching a member.
    QPointer<ApplicationActionService> self(this);
    m_deps.scheduler.after(this, 0.0, [self, run]() {
        if (!self)
            return;
        const bool xcode = run->bundleIdentifier == QLatin1String(xcodeBundleIdentifier);
        const Action a = run->action;
        // These four are requested by script and leave before the Accessibility check, so they
        // work without that permission. Xcode's other actions, such as archive or pause, go on to
        // the menu.
        if (xcode && (a == Action::build || a == Action::run || a == Action::stop || a == Action::test)) {
            self->runXcodeRequest(run);
            return;
        }
        // A browser whose launcher offers a private window opens one through
        // it: no keys, no menus, no need to bring it forward first.
        if (a == Action::privateWindow) {
            const QString path = run->url.toLocalFile();
            const std::optional<QString> entryAction
                = privateWindowAction(self->m_deps.workspace.applicationActions(path));
            // If there is no such entry or its launch fails, nothing is recorded yet: the code
            // falls through and tries the key or the menu instead.
            if (entryAction && self->m_deps.workspace.launchApplicationAction(path, *entryAction)) {
                self->succeed(run, localizedTitle(a) + QStringLiteral(" \u2713"));
                return;
            }
        }
        // Key strokes and menu presses into another process need this permission. The id is also
        // put in a set of its own, so that views can tell this failure from others without reading
        // the message.
        if (!self->m_deps.accessibility.isProcessTrusted(false)) {
            QSet<QString> required = self->m_accessibilityRequired;
            required.insert(run->id);
            self->set(self->m_accessibilityRequired, std::move(required));
            self->recordFailure(run,
                actionError(
                    QT_TRANSLATE_NOOP("App action error", "Allow Accessibility access to use app actions.")));
            return;
        }
        if (xcode) {
            // The member is public and can be assigned an empty function, which would throw when
            // called; a default target stands in for it.
            const XcodeTarget target = self->xcodeTarget ? self->xcodeTarget() : XcodeTarget {};
            // With a single workspace open there is no window to choose between, so the script is
            // skipped.
            if (target.several && target.workspace) {
                const QString script = windowRaisingScript(*target.workspace);
                // Bring the displayed workspace's window to the front first; a
                // failure here does not stop the action.
                self->m_automation->perform<bool>(
                    self, [script](AutomationService& automation) { return automation.run(script).has_value(); },
                    [self, run](bool) {
                        // The script's result is ignored, but the application is opened only after
                        // it has finished; otherwise the menu press could reach the wrong
                        // workspace's window.
                        if (self)
                            self->openApplication(run);
                    });
                // The callback above carries the run on. Falling through would open the
                // application a second time and press the menu twice.
                return;
            }
        }
        self->openApplication(run);
    });
}

// Asks Xcode by script, without bringing it forward. The work lambda gets copies of the action
// name and workspace and touches no member of this service; only the second lambda changes
// observed state.
void ApplicationActionService::runXcodeRequest(std::shared_ptr<Run> run)
{
    const XcodeTarget target = xcodeTarget ? xcodeTarget() : XcodeTarget {};
    const QString actionName = rawValue(run->action);
    QPointer<ApplicationActionService> self(this);
    m_automation->perform<Result<QString>>(
        this,
        [actionName, workspace = target.workspace](AutomationService& automation) {
            return automation.performXcodeAction(actionName, workspace);
        },
        [self, run](Result<QString> result) {
            if (!self)
                return;
            if (!result) {
                self->recordFailure(run, result.error());
                return;
            }
            // The string returned by the script request fills %2, after the translated action
            // title has filled %1.
            self->succeed(run, QCoreApplication::translate("Xcode action", "%1 requested in %2")
                                   .arg(localizedTitle(run->action), *result));
        });
}

// Starts the road through the foreground: open, unhide, activate, then wait. The pid is taken from
// the open result, so an application that was not running before is handled the same way.
void ApplicationActionService::openApplication(std::shared_ptr<Run> run)
{
    QPointer<ApplicationActionService> self(this);
    m_deps.workspace.openApplication(run->url.toLocalFile(), OpenConfiguration {}, this,
                                     [self, run](Result<RunningApplicationInfo> opened) {
                                         if (!self)
                                             return;
                                         if (!opened) {
                                             self->recordFailure(run, opened.error());
                                             return;
                                         }
                                         // Opening may take a while, so the gate is asked again. A
                                         // suspended desktop ends the run with neither message nor
                                         // error.
                                         if (self->m_deps.gate.suspended()) {
                                             self->finish(run);
                                             return;
                                         }
                                         run->pid = opened->pid;
                                         self->m_deps.workspace.unhide(run->pid);
                                         self->m_deps.workspace.activate(run->pid);
                                         self->waitUntilActive(run, 0);
                                     });
}

// Polls because activation is not complete when `activate` returns. `pauses` counts the waits so
// far: with 50 pauses of 0.02 s, the application gets about one second before the run fails. One
// that is already active goes on without any pause.
void ApplicationActionService::waitUntilActive(std::shared_ptr<Run> run, int pauses)
{
    // Looked up afresh on each round, as the process may have quit meanwhile; a missing or
    // terminated one counts as not active.
    const auto current = m_deps.workspace.runningApplication(run->pid);
    const bool active = current && current->isActive && !current->isTerminated;
    if (!active && pauses < activationPauses) {
        QPointer<ApplicationActionService> self(this);
        m_deps.scheduler.after(this, activationPauseSeconds, [self, run, pauses]() {
            if (self)
                self->waitUntilActive(run, pauses + 1);
        });
        return;
    }
    // Asked before the activation failure, so that a desktop suspended during the wait ends
    // quietly and does not leave an error.
    if (m_deps.gate.suspended()) {
        finish(run);
        return;
    }
    if (!active) {
        recordFailure(run,
            actionError(QT_TRANSLATE_NOOP("App action error", "Could not activate the app. Try again.")));
        return;
    }
    performInFront(run);
}

std::optional<QString> ApplicationActionService::privateWindowAction(const QStringList& actions)
{
    // Entries spell it "new-private-window", "NewPrivateWindow",
    // "new-incognito-window" …: compared by their letters alone.
    static const QStringList wanted{QStringLiteral("newprivatewindow"), QStringLiteral("newincognitowindow"),
                                    QStringLiteral("privatewindow"), QStringLiteral("incognitowindow")};
    // The first matching entry wins, and it is returned in its original spelling, which the
    // launcher needs to find it.
    for (const QString& action : actions) {
        QString letters = action.toLower();
        // Lower-casing has to come first: this filter drops capitals, so "NewPrivateWindow" would
        // otherwise shrink to "ewrivateindow" and match nothing.
        letters.removeIf([](QChar c) { return c < QLatin1Char('a') || c > QLatin1Char('z'); });
        if (wanted.contains(letters))
            return action;
    }
    return std::nullopt;
}

// Returns whether the run has been dealt with, not whether it succeeded. False means nothing was
// sent or recorded and the caller should use the menu; true means the run has already ended, well
// or badly.
bool ApplicationActionService::postShortcut(const std::shared_ptr<Run>& run)
{
    const bool browserAction = run->action == Action::reopenTab || run->action == Action::privateWindow;
    // The private window's key on this desktop is the Chromium family's
    // (elsewhere it opens a plain window); the other browsers go by their
    // launcher's action or their menu.
    const bool keyed = BrowserTab::supportedBrowserIdentifiers().contains(run->bundleIdentifier)
        || (run->action == Action::privateWindow && BrowserTab::isChromiumDesktopEntry(run->bundleIdentifier));
    if (!browserAction || !keyed)
        return false;
    // The key that types the letter in the user's layout, not a fixed key
    // position; a layout without that letter goes the menu road instead.
    const auto key = m_deps.keyEvents.keyCode(run->action == Action::reopenTab ? QStringLiteral("t") : QStringLiteral("n"));
    if (!key)
        return false;
    // Gives Command-Shift-T for reopening a tab and Command-Shift-N for a private window.
    const KeyModifiers modifiers = KeyModifier::command | KeyModifier::shift;
    if (!m_deps.keyEvents.postKeyStroke(run->pid, *key, modifiers)) {
        recordFailure(run,
            actionError(QT_TRANSLATE_NOOP("App action error", "The app could not perform this action.")));
        // True despite the failure: the run is already finished, and going on to the menu would
        // record a second outcome for it.
        return true;
    }
    succeed(run, localizedTitle(run->action) + QStringLiteral(" \u2713"));
    return true;
}

// Runs once the application is active. The key stroke is tried first, the menu second; for the
// organizer the menu item only opens the window, and the section still has to be selected.
void ApplicationActionService::performInFront(std::shared_ptr<Run> run)
{
    if (postShortcut(run))
        return;
    const QStringList& titles = menuTitles(run->action);
    const bool organizer = run->action == Action::organizer;
    auto pressed = MenuPresser::press(m_deps.accessibility, m_deps.scheduler.clock(), run->pid,
                                      QSet<QString>(titles.begin(), titles.end()), organizer);
    if (!pressed) {
        recordFailure(run, pressed.error());
        return;
    }
    if (organizer) {
        run->applicationElement = m_deps.accessibility.applicationElement(run->pid);
        selectOrganizerArchives(run, 0);
        return;
    }
    succeed(run, localizedTitle(run->action) + QStringLiteral(" \u2713"));
}

// Each round waits, looks for the organizer window and checks its title, then schedules the next
// round. With 12 rounds and 0.08 s before each, the window has about one second of pauses in which
// to appear, plus the time spent walking it.
void ApplicationActionService::selectOrganizerArchives(std::shared_ptr<Run> run, int attempt)
{
    if (attempt >= archivesAttempts) {
        recordFailure(run,
            actionError(
                QT_TRANSLATE_NOOP("App action error", "The Archives section is unavailable in Xcode.")));
        return;
    }
    // A suspension here is recorded as a cancellation, so the run leaves an error entry.
    if (m_deps.gate.suspended()) {
        recordFailure(run, Error::cancelled());
        return;
    }
    QPointer<ApplicationActionService> self(this);
    m_deps.scheduler.after(this, archivesPauseSeconds, [self, run, attempt]() {
        if (!self)
            return;
        Accessibility& ax = self->m_deps.accessibility;
        std::optional<AXElement> organizerWindow;
        for (const AXElement& window : ax.elements(run->applicationElement, QString::fromLatin1(ax::windows))) {
            const auto identifier = ax.text(window, QString::fromLatin1(ax::identifier));
            // Matched by a part of its accessibility identifier, which does not depend on the
            // interface language as the title does.
            if (identifier && identifier->contains(QLatin1String("OrganizerWindow"))) {
                organizerWindow = window;
                break;
            }
        }
        if (organizerWindow) {
            const auto title = ax.text(*organizerWindow, QString::fromLatin1(ax::title));
            // The title alone decides success. It is checked before the walk, so a section that is
            // already showing is not clicked again.
            if (title && archivesLabels().contains(*title)) {
                self->succeed(run, localizedTitle(run->action) + QStringLiteral(" \u2713"));
                return;
            }
            // The returned value is not used: selecting a row is only a request, and a later
            // round's title check shows whether it took effect.
            self->walkOrganizerWindow(*organizerWindow);
        }
        self->selectOrganizerArchives(run, attempt + 1);
    });
}

// Searches the window breadth first for the archives label and selects the row around it. The walk
// blocks the calling thread, so it is limited both to 500 elements and to 0.2 seconds; a slow or
// very large tree is left unfinished.
bool ApplicationActionService::walkOrganizerWindow(const AXElement& window)
{
    Accessibility& ax = m_deps.accessibility;
    const Clock& clock = m_deps.scheduler.clock();
    const double deadline = clock.uptimeSeconds() + 0.2;
    QList<AXElement> queue {window};
    bool selected = false;
    qsizetype taken = 0;
    // `taken` is the head of the queue. Elements are never removed, so the entries before it have
    // been visited and those from it on are waiting.
    while (taken < archivesWalkBudget && taken < queue.size() && deadline > clock.uptimeSeconds()) {
        // Must be a copy: appending the children below can reallocate the list and would leave a
        // reference dangling.
        const AXElement entry = queue[taken++];
        auto text = ax.text(entry, QString::fromLatin1(ax::value));
        if (!text)
            text = ax.text(entry, QString::fromLatin1(ax::title));
        // The role is asked last, so that this further query to the other process is made only for
        // elements whose text already matches.
        if (text && archivesLabels().contains(*text)
            && ax.text(entry, QString::fromLatin1(ax::role)) == QLatin1String("AXStaticText")) {
            AXElement current = entry;
            // The label is not the selectable element, so the code climbs to the row holding it.
            // For a text in a cell in a row, level 0 finds the cell and level 1 the row; after
            // three parents it gives up.
            for (int level = 0; level < 3; ++level) {
                const auto parent = ax.element(current, QString::fromLatin1(ax::parent));
                if (!parent)
                    break;
                if (ax.text(*parent, QString::fromLatin1(ax::role)) == QLatin1String("AXRow")) {
                    ax.setAttributeValue(*parent, QString::fromLatin1(ax::selected), AXValue(true));
                    ax.performAction(*parent, QString::fromLatin1(ax::press));
                    selected = true;
                    // Leaves only the climb; the walk goes on through the queue and may select
                    // another matching row.
                    break;
                }
                current = *parent;
            }
        }
        queue += ax.elements(entry, QString::fromLatin1(ax::children));
    }
    return selected;
}

// Stores the message before finish, so that whoever sees the busy mark disappear can already read
// the outcome.
void ApplicationActionService::succeed(const std::shared_ptr<Run>& run, const QString& message)
{
    QHash<QString, QString> messages = m_messages;
    messages.insert(run->id, message);
    set(m_messages, std::move(messages));
    finish(run);
}

void ApplicationActionService::recordFailure(const std::shared_ptr<Run>& run, const Error& error)
{
    // This code marks the application as needing automation permission, in addition to the
    // ordinary error text stored below.
    if (error.code == -1743) {
        QSet<QString> required = m_automationRequired;
        required.insert(run->id);
        set(m_automationRequired, std::move(required));
    }
    QHash<QString, QString> errors = m_errors;
    errors.insert(run->id, error.message);
    set(m_errors, std::move(errors));
    finish(run);
}

// Releases the application for its next action. Called directly, without succeed or recordFailure,
// it ends a run that leaves no outcome.
void ApplicationActionService::finish(const std::shared_ptr<Run>& run)
{
    QSet<QString> busy = m_busy;
    busy.remove(run->id);
    set(m_busy, std::move(busy));
}

} // namespace morvick
