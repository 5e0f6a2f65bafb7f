/*
 * Hides the system Dock through a script and, for chosen screen edges, lengthens its auto-hide
 * delay in the Dock's preferences, and can put the user's settings back. Requests become jobs that
 * run one at a time, each a chain of steps in which the script work comes before the delay. The
 * user's value is saved as a marker in the app's own defaults before a setting is changed. A
 * marker therefore means that something is still to be undone, and it goes once that has been
 * done.
 */
#include "dock/window/SystemDockVisibilityService.h"

#include "system/session/DesktopActivityGate.h"
#include "foundation/SerialWorker.h"
#include "platform/PropertyList.h"
#include "platform/ScriptHost.h"
#include "platform/UserDefaults.h"
#include "platform/Workspace.h"

#include <QCoreApplication>

namespace morvick {

namespace {

// The system's own error for a script that cannot even be loaded.
constexpr const char* cocoaErrorDomain = "NSCocoaErrorDomain";
constexpr int executableLoadError = 3585;

// Script errors keep their code but move to this service's domain, with a stock text if they carry
// none. Other errors pass through unchanged.
Error dockError(const Error& scriptError)
{
    if (!ScriptHost::isScriptError(scriptError))
        return scriptError;
    return Error{QString::fromLatin1(SystemDockVisibilityService::errorDomain), scriptError.code,
                 scriptError.message.isEmpty() ? ScriptHost::unknownErrorText()
                                               : scriptError.message};
}

// Accepts only a true boolean entry; a number or a string counts as no value, so callers fall back
// to their own default.
std::optional<bool> storedBool(const PlistValue& value)
{
    if (value.type() != PlistValue::Type::Boolean)
        return std::nullopt;
    return value.toBool();
}

} // namespace

SystemDockVisibilityService::SystemDockVisibilityService(Dependencies dependencies, QObject* parent)
    : QObject(parent), m_deps(dependencies), m_queue(std::make_unique<SerialWorker>(QStringLiteral("Morvick.system-dock")))
{
}

SystemDockVisibilityService::~SystemDockVisibilityService() = default;

// Markers live in the app's own defaults, apart from the Dock's domain below, so the saved values
// are not mixed with the settings they describe.
UserDefaults& SystemDockVisibilityService::markers() const { return m_deps.defaults.standard(); }
UserDefaults& SystemDockVisibilityService::dock() const { return m_deps.defaults.domain(QString::fromLatin1(dockDomain)); }

void SystemDockVisibilityService::setSystemDockHidden(bool hidden, const QSet<QString>& edges, QObject* context,
                                                      FailureHandler failed)
{
    // Recorded when asked, before the job runs, so it shows the latest wish and not what has been
    // applied.
    m_lastRequest = Request{hidden, edges};
    ++m_requestCount;
    Job job;
    job.kind = Job::Kind::apply;
    job.request = Request{hidden, edges};
    job.context = context;
    job.failed = std::move(failed);
    enqueue(std::move(job));
}

void SystemDockVisibilityService::finish(bool restore, QObject* context, std::function<void()> done)
{
    m_finishedWithRestore = restore;
    Job job;
    job.kind = Job::Kind::finish;
    job.restore = restore;
    job.context = context;
    job.done = std::move(done);
    enqueue(std::move(job));
}

void SystemDockVisibilityService::enqueue(Job job)
{
    m_jobs.push_back(std::move(job));
    if (!m_busy)
        runNext();
}

void SystemDockVisibilityService::runNext()
{
    if (m_busy || m_jobs.empty())
        return;
    m_busy = true;
    // The job stays at the front of the queue while it runs. Its fields are read before or during
    // the dispatch and not afterwards, because a step can finish at once and remove it.
    const Job& job = m_jobs.front();
    QPointer<SystemDockVisibilityService> self(this);
    auto ended = [self](Status status) {
        if (!self)
            return;
        // The job is taken out and the busy flag cleared before the callback runs, so a callback
        // may queue a new request and have the queue move on. The callback may also destroy the
        // service, hence the second test of self.
        Job finished = std::move(self->m_jobs.front());
        self->m_jobs.pop_front();
        self->m_busy = false;
        self->jobEnded(finished, status);
        if (self)
            self->runNext();
    };
    if (job.kind == Job::Kind::apply) {
        applyAutohide(job.request.hidden, job.request.edges, std::move(ended));
    } else if (job.restore) {
        applyAutohide(false, {}, [self, ended](Status status) {
            if (!self)
                return;
            if (status)
                return ended(status);
            // The auto-hide setting could not be given back (its marker
            // waits for the next start); the delay is given back all the same.
            self->applyAutohideDelay(false, [ended, status](Status) { ended(status); });
        });
    } else {
        // Without restore only the delay is undone; the Dock's auto-hide and its marker stay as
        // they are.
        applyAutohideDelay(false, std::move(ended));
    }
}

void SystemDockVisibilityService::jobEnded(const Job& job, const Status& status)
{
    // A finish job calls done whether or not its steps succeeded, while an apply job reports
    // failures only. Neither calls back without a context.
    if (job.kind == Job::Kind::finish) {
        if (job.context && job.done)
            job.done();
        return;
    }
    if (!status && job.context && job.failed)
        job.failed(status.error().message);
}

void SystemDockVisibilityService::runScript(const QString& source, std::function<void(Result<ScriptDescriptor>)> done)
{
    ScriptHost* host = &m_deps.scriptHost;
    const DesktopActivityGate* gate = &m_deps.gate;
    m_queue->run<Result<ScriptDescriptor>>(
        this,
        [host, gate, source]() -> Result<ScriptDescriptor> {
            // Tested on the worker right before the script, so one queued before the desktop was
            // suspended ends as cancelled and does not run.
            if (gate->suspended())
                return fail(Error::cancelled());
            Result<CompiledScript> compiled = host->compile(source);
            if (!compiled || !compiled->isValid())
                return fail(QString::fromLatin1(cocoaErrorDomain), executableLoadError,
                            QCoreApplication::translate("SystemDockVisibilityService",
                                                        "The script could not be loaded."));
            Result<ScriptDescriptor> result = host->execute(*compiled);
            if (!result)
                return fail(dockError(result.error()));
            return result;
        },
        std::move(done));
}

void SystemDockVisibilityService::applyAutohide(bool hidden, QSet<QString> edges, StepDone done)
{
    QPointer<SystemDockVisibilityService> self(this);
    if (hidden) {
        auto hide = [self, edges, done]() {
            self->runScript(QString::fromLatin1(hideScript), [self, edges, done](Result<ScriptDescriptor> result) {
                if (!self)
                    return;
                if (!result)
                    return done(fail(result.error()));
                self->afterAutohide(true, edges, done);
            });
        };
        // An existing marker already holds the user's setting. Reading again now could record the
        // hidden state as theirs, so the script runs straight away.
        if (markers().persistentValue(QString::fromLatin1(marker)).isValid())
            return hide();
        runScript(QString::fromLatin1(readScript), [self, hide, done](Result<ScriptDescriptor> result) {
            if (!self)
                return;
            if (!result)
                return done(fail(result.error()));
            // Only a real yes or no is the user's setting; anything else would
            // be a guess that the restore later writes back as theirs.
            if (result->type() != ScriptDescriptor::Type::boolean)
                return done(fail(QString::fromLatin1(errorDomain), ScriptHost::unknownErrorNumber,
                                 QCoreApplication::translate("SystemDockVisibilityService",
                                                             "The Dock’s auto-hide setting could not be read.")));
            // Saved before the hide script runs, so the user's value is already recorded if the
            // app ends in between. If the user had auto-hide off, the marker holds false and the
            // restore script later ends in "false".
            self->markers().set(QString::fromLatin1(marker), PlistValue(*result->booleanValue()));
            (void)self->markers().synchronize();
            hide();
        });
        return;
    }

    // No marker means there is no auto-hide setting to give back, so the script is skipped and
    // only the delay is brought into line.
    const std::optional<bool> saved = storedBool(markers().persistentValue(QString::fromLatin1(marker)));
    if (!saved)
        return afterAutohide(false, edges, std::move(done));
    const QString source = QString::fromLatin1(restoreScriptPrefix)
        + (*saved ? QStringLiteral("true") : QStringLiteral("false"));
    runScript(source, [self, edges, done](Result<ScriptDescriptor> result) {
        if (!self)
            return;
        if (!result)
            return done(fail(result.error()));
        // Removed only after the script succeeded; a failed restore keeps the marker for another
        // try.
        self->markers().remove(QString::fromLatin1(marker));
        (void)self->markers().synchronize();
        self->afterAutohide(false, edges, done);
    });
}

void SystemDockVisibilityService::afterAutohide(bool hidden, const QSet<QString>& edges, StepDone done)
{
    (void)dock().synchronize();
    const QString orientation = dock().stringValue(QStringLiteral("orientation")).value_or(QStringLiteral("bottom"));
    const bool autohide = storedBool(dock().value(QStringLiteral("autohide"))).value_or(false);
    // The long delay is wanted only if the Dock hides itself, by this request or by the user's
    // choice, and sits on a listed edge. With a Dock at the bottom, auto-hide on and edges holding
    // "bottom", it applies even when hidden is false. A restore passes no edges, so it always
    // undoes the delay.
    const bool lengthen = hidden || autohide;
    applyAutohideDelay(lengthen && edges.contains(orientation), std::move(done));
}

void SystemDockVisibilityService::applyAutohideDelay(bool apply, StepDone done)
{
    const QString delayKey = QStringLiteral("autohide-delay");
    const std::optional<double> current = dock().numberValue(delayKey);
    const QString savedKey = QString::fromLatin1(delayMarker);

    if (apply) {
        if (!markers().persistentValue(savedKey).isValid()) {
            // Saved once, so a repeated call cannot replace the user's delay with the long one.
            // The value -1 stands for "no delay set": a user value of 0.2 is later written back as
            // 0.2, while -1 makes the restore remove the key.
            markers().set(savedKey, PlistValue(current.value_or(-1.0)));
            (void)markers().synchronize();
        }
        // The long delay is already in place, so the Dock is spared a needless restart.
        if (current && *current == longDelay)
            return done({});
        dock().set(delayKey, PlistValue(longDelay));
        (void)dock().synchronize();
        restartDock();
        return done({});
    }

    const std::optional<double> saved = markers().persistentValue(savedKey).toNumber();
    if (!saved)
        return done({});
    if (!(current && *current == longDelay)) {
        // The user changed the delay since; theirs stands, ours is forgotten.
        markers().remove(savedKey);
        (void)markers().synchronize();
        return done({});
    }
    if (*saved < 0)
        dock().remove(delayKey);
    else
        dock().set(delayKey, PlistValue(*saved));
    // The user's value is on disk before the marker that remembers it goes.
    (void)dock().synchronize();
    markers().remove(savedKey);
    (void)markers().synchronize();
    restartDock();
    done({});
}

void SystemDockVisibilityService::restartDock()
{
    // Ending the Dock is enough, as macOS launches it again by itself and it then reads the
    // changed preferences.
    for (const RunningApplicationInfo& application :
         m_deps.workspace.runningApplications(QString::fromLatin1(dockBundleIdentifier)))
        (void)m_deps.workspace.terminate(application.pid);
}

} // namespace morvick
