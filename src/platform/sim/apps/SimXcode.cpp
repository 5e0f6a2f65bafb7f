/*
 * Plays Xcode both as a script target and as a window with a toolbar. answer() reads or changes
 * the projects and the command record under a lock, and hands build, run, test and stop over to
 * this object's own thread. There a repeating scheduler task drives step(), which moves the
 * progress on until the build succeeds or fails, and a successful run command then goes into the
 * running state. showStatus() and setRunning() carry this into the accessibility elements, which
 * exist only between install() and uninstall().
 */
#include "platform/sim/apps/SimXcode.h"

#include "foundation/Clock.h"
#include "platform/sim/SimAccessibilityWorld.h"
#include "platform/sim/SimScriptWorld.h"

#include <QDateTime>
#include <QMetaObject>
#include <QMutexLocker>

namespace morvick {

namespace {

using D = ScriptDescriptor;

// The string literal that starts at `from` (at its opening quote), unescaped;
// none when there is none.
std::optional<QString> literalAt(const QString& source, qsizetype from, qsizetype* end = nullptr)
{
    // A negative or too large position counts as no literal, so callers can pass a computed one
    // unchecked. `end` is written only on success and then points just past the closing quote.
    if (from < 0 || from >= source.size() || source[from] != QLatin1Char('"'))
        return std::nullopt;
    QString text;
    for (qsizetype i = from + 1; i < source.size(); ++i) {
        const QChar c = source[i];
        if (c == QLatin1Char('"')) {
            if (end)
                *end = i + 1;
            return text;
        }
        // An escaped quote is taken as text and does not end the literal. Apart from n and r, the
        // character after the backslash stands for itself.
        if (c == QLatin1Char('\\') && i + 1 < source.size()) {
            const QChar next = source[++i];
            text += next == QLatin1Char('n') ? QChar(10) : next == QLatin1Char('r') ? QChar(13) : next;
            continue;
        }
        text += c;
    }
    return std::nullopt;
}

// Looks at the first place `head` occurs, and the literal must begin right after it, so `head` has
// to include the space before the quote.
std::optional<QString> literalAfter(const QString& source, const QString& head)
{
    const qsizetype at = source.indexOf(head);
    return at < 0 ? std::nullopt : literalAt(source, at + head.size());
}

} // namespace

SimXcode::SimXcode(SimAccessibilityWorld& world, Scheduler& scheduler, QObject* parent)
    : QObject(parent), m_world(world), m_scheduler(scheduler)
{
    // `file` is the key a script names a project by and is compared whole, final colon included.
    // The last value of each project is the id of its active scheme and must be one of the ids
    // listed before it.
    m_projects = {
        {QStringLiteral("Macintosh HD:Users:me:Projects:Morvick:Morvick.xcodeproj:"), QStringLiteral("Morvick.xcodeproj"),
         {{QStringLiteral("morvick.app"), QStringLiteral("Morvick")}, {QStringLiteral("morvick.tests"), QStringLiteral("MorvickTests")}},
         QStringLiteral("morvick.app")},
        {QStringLiteral("Macintosh HD:Users:me:Projects:Tools:Tools.xcworkspace:"), QStringLiteral("Tools.xcworkspace"),
         {{QStringLiteral("tools.cli"), QStringLiteral("ToolsCLI")}},
         QStringLiteral("tools.cli")},
    };
}

SimXcode::~SimXcode() = default;

QList<SimXcode::Project> SimXcode::projects() const
{
    // A copy is returned, since answer() may change an active scheme later.
    QMutexLocker lock(&m_lock);
    return m_projects;
}

QStringList SimXcode::performedCommands() const
{
    QMutexLocker lock(&m_lock);
    return m_commands;
}

void SimXcode::installScripts(SimScriptWorld& scripts)
{
    scripts.respond(QString::fromLatin1(bundleIdentifier),
                    [this](const QString& source) -> Result<ScriptDescriptor> { return answer(source); });
}

void SimXcode::install(int pid)
{
    // Set first, because showStatus() and setRunning() at the end leave the elements alone while
    // there is no process id. Those two calls in turn need all elements to exist.
    m_pid = pid;
    const AXElement app = m_world.hasApplication(pid) ? AXElement::application(pid) : m_world.addApplication(pid, QStringLiteral("Xcode"));
    const AXElement bar = m_world.add(app, QStringLiteral("AXMenuBar"));
    const AXElement product = m_world.add(m_world.add(bar, QStringLiteral("AXMenuBarItem"), QStringLiteral("Product")),
                                          QStringLiteral("AXMenu"), QStringLiteral("Product"));
    // These four items have no action; builds start through answer().
    for (const char* title : {"Build", "Run", "Test", "Stop"})
        m_world.add(product, QStringLiteral("AXMenuItem"), QString::fromLatin1(title));
    m_pause = m_world.add(product, QStringLiteral("AXMenuItem"), QStringLiteral("Pause"));
    m_continue = m_world.add(product, QStringLiteral("AXMenuItem"), QStringLiteral("Continue"));
    m_world.setAction(m_pause, QStringLiteral("AXPress"), [this] {
        // The press may come from another thread, so the work moves to this object's thread, and
        // the state is checked there when it runs, not at the time of the press.
        QMetaObject::invokeMethod(this, [this] {
            if (m_running)
                setRunning(true, true);
        });
    });
    m_world.setAction(m_continue, QStringLiteral("AXPress"), [this] {
        QMetaObject::invokeMethod(this, [this] {
            // Continue works only from a pause, so it cannot start a program that is not running.
            if (m_paused)
                setRunning(true, false);
        });
    });
    const AXElement window = m_world.add(app, QStringLiteral("AXWindow"), QStringLiteral("Morvick — DockStore.cpp"));
    const AXElement toolbar = m_world.add(m_world.add(window, QStringLiteral("AXGroup")), QStringLiteral("AXToolbar"));
    const AXElement activity = m_world.add(toolbar, QStringLiteral("AXGroup"));
    m_status = m_world.add(activity, QStringLiteral("AXStaticText"));
    m_indicator = m_world.add(activity, QStringLiteral("AXProgressIndicator"));
    m_world.set(m_indicator, QStringLiteral("AXMinValue"), 0.0);
    m_world.set(m_indicator, QStringLiteral("AXMaxValue"), 0.0);
    showStatus(QStringLiteral("Morvick | Ready"), std::nullopt);
    setRunning(false, false);
}

void SimXcode::uninstall()
{
    // The build is stopped first, so no further step() comes for a window that is gone.
    m_building.cancel();
    if (m_pid > 0 && m_world.hasApplication(m_pid))
        m_world.removeApplication(m_pid);
    m_pid = 0;
    // The flags are cleared before noteActionRunning(), as in the other methods that change them.
    m_running = m_paused = false;
    noteActionRunning();
}

// The caller holds the lock. A script that names no project, or one that is not in the list, gets
// the active project, so a script that must not act on the wrong one has to compare the file
// itself.
int SimXcode::projectFor(const QString& source) const
{
    const QString wanted = literalAfter(source, QStringLiteral("set wanted to ")).value_or(QString());
    for (int i = 0; i < m_projects.size(); ++i) {
        if (!wanted.isEmpty() && m_projects[i].file == wanted)
            return i;
    }
    return m_active;
}

Result<ScriptDescriptor> SimXcode::answer(const QString& source)
{
    QMutexLocker lock(&m_lock);
    const int index = projectFor(source);
    Project& project = m_projects[index];
    // The reply is in a fixed order: the project's file, its active scheme, its schemes as id and
    // name, whether an action runs, and then all projects.
    if (source.contains(QLatin1String("name of every workspace document"))) {
        QList<D> schemes, projects;
        for (const auto& [id, name] : project.schemes)
            schemes.append(D::list({D::text(id), D::text(name)}));
        for (const Project& p : std::as_const(m_projects))
            projects.append(D::list({D::text(p.file), D::text(p.name)}));
        const bool actionRunning = m_actionRunning;
        return D::list({D::text(project.file), D::text(project.activeScheme), D::list(schemes), D::boolean(actionRunning),
                        D::list(projects)});
    }
    static const QString selection = QStringLiteral("set active scheme of w to scheme id ");
    if (source.contains(selection)) {
        // The wanted project was closed: the script stops with its own error.
        const auto expected = literalAfter(source, QStringLiteral("if (file of w as text) is not "));
        // projectFor() may have fallen back to the active project, and this comparison notices it.
        // For a script with: is not "X" then error "Gone", and a project other than X, the answer
        // is error -2700 with the text Gone.
        if (expected && *expected != project.file) {
            // The search starts at the comparison, so an earlier error clause is not taken. The 12
            // added below is the length of " then error " with both spaces, which leads to the
            // opening quote.
            const qsizetype at = source.indexOf(QLatin1String(" then error "), source.indexOf(QLatin1String("(file of w as text)")));
            return fail(ScriptHost::scriptError(-2700, literalAt(source, at + 12).value_or(QString())));
        }
        const QString scheme = literalAfter(source, selection).value_or(QString());
        for (const auto& [id, name] : std::as_const(project.schemes)) {
            if (id == scheme)
                project.activeScheme = id;
        }
        // The command is recorded with the id as the script gave it; an id the project does not
        // have leaves the active scheme as it was.
        m_commands.append(QStringLiteral("scheme ") + scheme);
        return D::missingValue();
    }
    for (const char* command : {"build", "run", "test", "stop"}) {
        const QString word = QString::fromLatin1(command);
        // The command must fill a line of its own, as in "run w" between two line breaks, so the
        // same word elsewhere in the script does not count.
        if (!source.contains(QLatin1Char('\n') + word + QStringLiteral(" w\n")))
            continue;
        m_commands.append(word + QLatin1Char(' ') + project.name);
        // The build itself runs on Xcode's own (main) thread.
        QMetaObject::invokeMethod(this, [this, word] {
            if (word == QLatin1String("stop")) {
                // Stop ends a build or a running program alike; without a build the status text
                // stays as it is.
                if (m_building.isActive())
                    cancelBuild();
                setRunning(false, false);
            } else if (!m_building.isActive()) {
                startBuild(word == QLatin1String("run"));
            }
        });
        return D::text(project.name);
    }
    return D::missingValue();
}

// `progress` is a share from 0 to 1: 0.25 shows as 25 of 100. Without one, value and maximum are
// both 0, which is how an idle indicator looks here.
void SimXcode::showStatus(const QString& text, std::optional<double> progress)
{
    if (m_pid <= 0)
        return;
    m_world.set(m_status, QStringLiteral("AXValue"), text);
    m_world.set(m_indicator, QStringLiteral("AXValue"), progress.value_or(0.0) * 100);
    m_world.set(m_indicator, QStringLiteral("AXMaxValue"), progress ? 100.0 : 0.0);
}

void SimXcode::setRunning(bool running, bool paused)
{
    m_running = running;
    // Paused holds only together with running, so Pause and Continue are never enabled at the same
    // time, and neither is when nothing runs.
    m_paused = running && paused;
    noteActionRunning();
    // The flags count without a window too; only the menu items need one.
    if (m_pid <= 0)
        return;
    m_world.set(m_pause, QStringLiteral("AXEnabled"), m_running && !m_paused);
    m_world.set(m_continue, QStringLiteral("AXEnabled"), m_paused);
}

void SimXcode::startBuild(bool thenRun)
{
    // A new build ends the program that is still running.
    setRunning(false, false);
    m_thenRun = thenRun;
    m_progress = 0;
    ++m_builds;
    showStatus(QStringLiteral("Building Morvick | Compiling 0 of 40 files"), 0.0);
    m_building.replace(m_scheduler.every(this, stepSeconds, [this] { step(); }));
    // setRunning() above noted the state before the build task existed, so it has to be noted
    // again now.
    noteActionRunning();
}

void SimXcode::step()
{
    // The sum is capped at 1, and reaching 1 ends the build, so "40 of 40" is not shown. Halfway,
    // at 0.5, the text says 20 of 40 files.
    m_progress = std::min(1.0, m_progress + stepSeconds / buildSeconds);
    if (m_progress < 1.0) {
        showStatus(QStringLiteral("Building Morvick | Compiling %1 of 40 files").arg(int(m_progress * 40)), m_progress);
        return;
    }
    // The task repeats, so it must be cancelled here or step() would come again after the end.
    m_building.cancel();
    noteActionRunning();
    // The time is taken from the scheduler's clock, so it agrees with the time the build steps
    // follow.
    const QString time = QDateTime::fromSecsSinceEpoch(qint64(m_scheduler.clock().unixSeconds())).toString(QStringLiteral("HH:mm:ss"));
    // The wish to fail is used up by one build. The return also skips the run, so a failed build
    // does not start the program.
    if (m_failNext) {
        m_failNext = false;
        showStatus(QStringLiteral("Build Failed | Today at ") + time, std::nullopt);
        return;
    }
    showStatus(QStringLiteral("Build Succeeded | Today at ") + time, std::nullopt);
    if (m_thenRun)
        setRunning(true, false);
}

void SimXcode::cancelBuild()
{
    // Without a build under way the status is left alone, so the result of the last build is not
    // overwritten.
    if (!m_building.isActive())
        return;
    m_building.cancel();
    noteActionRunning();
    showStatus(QStringLiteral("Build Cancelled"), std::nullopt);
}

} // namespace morvick
