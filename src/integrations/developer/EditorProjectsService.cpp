/*
 * Keeps a list of recent projects for each requested editor and rescans it when it may have gone
 * stale. retainEditors picks the editors and asks for their first scans, while Workspace signals
 * and a successful open lead through scheduleReload to a forced load. load runs the scan on the
 * editor's own worker, and its completion stores the result and notifies observers. m_loading
 * keeps two scans of one editor from overlapping, and m_loadedAt throttles the unforced ones.
 */
#include "integrations/developer/EditorProjectsService.h"

#include "foundation/Clock.h"
#include "foundation/SerialWorker.h"
#include "platform/Workspace.h"
#include "system/session/DesktopActivityGate.h"

#include <QPointer>

namespace morvick {

EditorProjectsService::EditorProjectsService(Dependencies deps, QObject* parent)
    : Observable(parent)
    , m_deps(std::move(deps))
{
    if (!m_deps.scan)
        m_deps.scan = &EditorProjectSources::findProjects;
}

EditorProjectsService::~EditorProjectsService()
{
    stopObserving();
}

void EditorProjectsService::retainEditors(const QSet<QString>& bundleIdentifiers)
{
    QSet<QString> supported;
    for (const QString& id : bundleIdentifiers)
        if (knownEditors().contains(id))
            supported.insert(id);
    if (supported == m_retained)
        return;
    // Taken before m_retained is overwritten. Going from {A, B} to {B, C} gives {C}, so B is not
    // scanned again.
    const QSet<QString> added = supported - m_retained;
    m_retained = supported;
    if (!supported.isEmpty()) {
        if (!m_observing)
            startObserving();
    } else {
        stopObserving();
    }
    // Not forced, so an editor dropped and taken back within five seconds of its last scan keeps
    // its list without a new one.
    for (const QString& id : added)
        load(id, false);
}

void EditorProjectsService::load(const QString& bundleIdentifier, bool force, std::function<void()> done)
{
    const auto folder = knownEditors().constFind(bundleIdentifier);
    const QDateTime now = m_deps.scheduler.clock().now();
    const auto last = m_loadedAt.constFind(bundleIdentifier);
    // The throttle counts from the end of the last scan: 4999 ms after it an unforced call is
    // turned away, 5000 ms after it one goes through. `force` lifts only the throttle, so a
    // running scan turns away forced calls too.
    if (folder == knownEditors().constEnd() || m_loading.contains(bundleIdentifier)
        || (!force && last != m_loadedAt.constEnd() && last->msecsTo(now) < qint64(loadThrottle * 1000))) {
        if (done)
            done();
        return;
    }
    QSet<QString> loading = m_loading;
    loading.insert(bundleIdentifier);
    set(m_loading, std::move(loading));
    const bool conversations = bundleIdentifier == QLatin1String(EditorProjectSources::conversationEditor)
                               || bundleIdentifier == QLatin1String("antigravity");
    QPointer<EditorProjectsService> self(this);
    // The scan lambda holds copies of what it needs and no pointer to the service, so the worker
    // thread touches no member.
    scanner(bundleIdentifier).run<QList<EditorProject>>(
        this,
        [scan = m_deps.scan, folder = *folder, conversations, home = m_deps.home, configuration = m_deps.configuration] {
            return scan(folder, conversations, home, configuration);
        },
        [self, bundleIdentifier, done = std::move(done)](QList<EditorProject> found) mutable {
                    if (self) {
                self->m_loadedAt.insert(bundleIdentifier, self->m_deps.scheduler.clock().now());
                // An equal list is left in place, but observers are still notified below because
                // the loading set has changed.
                const auto current = self->m_projects.constFind(bundleIdentifier);
                if (current == self->m_projects.constEnd() || *current != found)
                    self->m_projects.insert(bundleIdentifier, std::move(found));
                // Assigned directly, so that observers find the new list and the ended loading
                // state together in one notification.
                QSet<QString> loading = self->m_loading;
                loading.remove(bundleIdentifier);
                self->m_loading = std::move(loading);
                self->notifyChanged();
            }
            if (done)
                done();
        });
}

SerialWorker& EditorProjectsService::scanner(const QString& bundleIdentifier)
{
    std::unique_ptr<SerialWorker>& worker = m_scanners[bundleIdentifier];
    if (!worker)
        worker = std::make_unique<SerialWorker>(QStringLiteral("EditorProjectsScan ") + bundleIdentifier);
    return *worker;
}

void EditorProjectsService::open(const QUrl& project, const QString& applicationPath, const QString& bundleIdentifier,
                                 std::function<void(std::optional<Error>)> done)
{
    OpenConfiguration configuration;
    configuration.activates = true;
    QPointer<EditorProjectsService> self(this);
    m_deps.workspace.openURLs({project}, applicationPath, configuration, this,
                              [self, bundleIdentifier, done = std::move(done)](Result<RunningApplicationInfo> result) {
                                  // A failed open hands on its error and plans no reload.
                                  if (!result) {
                                      if (done)
                                          done(result.error());
                                      return;
                                  }
                                  if (self)
                                      self->scheduleReload(bundleIdentifier, reloadAfterOpen);
                                  if (done)
                                      done(std::nullopt);
                              });
}

bool EditorProjectsService::hasScheduledReload(const QString& bundleIdentifier) const
{
    const auto task = m_scheduled.constFind(bundleIdentifier);
    return task != m_scheduled.constEnd() && task->isActive();
}

void EditorProjectsService::startObserving()
{
    m_observing = true;
    const auto changed = [this](const RunningApplicationInfo& application) { applicationDidChange(application); };
    m_observers.append(connect(&m_deps.workspace, &Workspace::didDeactivate, this, changed));
    m_observers.append(connect(&m_deps.workspace, &Workspace::didTerminate, this, changed));
}

void EditorProjectsService::stopObserving()
{
    for (const QMetaObject::Connection& observer : std::as_const(m_observers))
        disconnect(observer);
    m_observers.clear();
    m_observing = false;
    // Pending reloads are cancelled too, or one could still scan an editor after the last was
    // released.
    for (TaskHandle& task : m_scheduled)
        task.cancel();
    m_scheduled.clear();
}

void EditorProjectsService::applicationDidChange(const RunningApplicationInfo& application)
{
    if (!application.bundleIdentifier.isEmpty())
        scheduleReload(application.bundleIdentifier, reloadAfterChange);
}

void EditorProjectsService::scheduleReload(const QString& bundleIdentifier, double delay)
{
    // The Workspace signals are not limited to editors, so applications that are not retained end
    // here.
    if (!m_retained.contains(bundleIdentifier))
        return;
    // A new request replaces the pending one, so the latest delay counts: an open at 0 s plans a
    // scan for 2 s, and leaving the editor at 0.5 s moves it to 1.5 s.
    if (auto task = m_scheduled.find(bundleIdentifier); task != m_scheduled.end())
        task->cancel();
    QPointer<EditorProjectsService> self(this);
    m_scheduled.insert(bundleIdentifier, m_deps.scheduler.after(this, delay, [self, bundleIdentifier] {
        if (!self || self->m_deps.gate.suspended())
            return;
        self->m_scheduled.remove(bundleIdentifier);
        // Forced so that a recent scan cannot hold this reload back through the throttle.
        self->load(bundleIdentifier, true);
    }));
}

} // namespace morvick
