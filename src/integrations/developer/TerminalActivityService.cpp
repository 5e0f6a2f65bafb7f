/*
 * Runs a read loop over the followed terminals and publishes what it finds. cycle asks for a
 * refresh, and the end of that refresh schedules the next cycle, so one loop waits for its own
 * read. refresh collects pids and windows on the calling thread, leaves the process reading to
 * m_reader and checks in its callback whether the answer is still wanted. Raising m_poll ends a
 * loop, raising m_revision drops a read.
 */
#include "integrations/developer/TerminalActivityService.h"

#include "platform/ProcessTable.h"
#include "platform/WindowList.h"
#include "platform/Workspace.h"
#include "system/session/DesktopActivityGate.h"

#include <QPointer>

namespace morvick {

namespace {

// A table with nothing in it, for a service given none.
class NoProcesses final : public ProcessTable {
public:
    std::optional<QList<ProcessRecord>> processes() const override { return QList<ProcessRecord>(); }
};

} // namespace

TerminalActivityService::TerminalActivityService(Dependencies deps, QObject* parent)
    : Observable(parent)
    , m_deps(deps)
    , m_reader(QStringLiteral("TerminalActivityReader"))
{
}

TerminalActivityService::~TerminalActivityService() = default;

TerminalActivity TerminalActivityService::activity(const QString& bundleIdentifier, bool running) const
{
    if (auto found = m_activities.constFind(bundleIdentifier); found != m_activities.constEnd())
        return *found;
    TerminalActivity activity;
    activity.running = running;
    return activity;
}

void TerminalActivityService::track(const QSet<QString>& bundleIdentifiers)
{
    m_ids = bundleIdentifiers;
    if (m_ids.isEmpty() || m_deps.gate.suspended()) {
        // stop clears m_ids too, so a set handed over while the desktop is suspended is not kept:
        // track has to be called again to follow it.
        stop();
        return;
    }
    if (m_polling)
        return;
    m_polling = true;
    cycle(++m_poll);
}

void TerminalActivityService::stop()
{
    // A read in flight compares this number when it lands. m_activities is left alone, so the last
    // published entries stay visible after a stop.
    ++m_revision;
    m_polling = false;
    ++m_poll;
    m_sleep.replace({});
    m_ids.clear();
}

void TerminalActivityService::cycle(quint64 poll)
{
    QPointer<TerminalActivityService> self(this);
    // While the desktop is suspended refresh calls this back at once without reading, so the loop
    // goes on ticking and reads again after the suspension.
    refresh([self, poll] {
        if (!self || !self->m_polling || self->m_poll != poll)
            return;
        self->m_sleep.replace(self->m_deps.scheduler.after(
            self, self->nextPause(),
            [self, poll] {
                if (self && self->m_polling && self->m_poll == poll)
                    self->cycle(poll);
            },
            pauseTolerance));
    });
}

double TerminalActivityService::nextPause() const
{
    const std::optional<RunningApplicationInfo> front = m_deps.workspace.frontmostApplication();
    return front && m_ids.contains(front->bundleIdentifier) ? frontmostPause : pause;
}

void TerminalActivityService::refresh(std::function<void()> done)
{
    if (m_deps.gate.suspended()) {
        if (done)
            done();
        return;
    }
    const quint64 revision = m_revision;
    // track can change m_ids without raising m_revision, so the set itself is kept for comparison
    // as well.
    const QSet<QString> ids = m_ids;
    QHash<QString, int> request;
    for (const RunningApplicationInfo& application : m_deps.workspace.runningApplications()) {
        if (!application.isTerminated && ids.contains(application.bundleIdentifier)
            && !request.contains(application.bundleIdentifier))
            request.insert(application.bundleIdentifier, application.pid);
    }
    // The window list is taken here: the window server is asked from the
    // thread its connection lives on.
    const QList<WindowInfo> windows
        = request.isEmpty() || !m_deps.windowList ? QList<WindowInfo>() : m_deps.windowList->windows(false);
    // Static because the worker uses the pointer after this call has returned.
    static const NoProcesses none;
    const ProcessTable* table = m_deps.processTable ? m_deps.processTable : &none;
    const DesktopActivityGate* gate = &m_deps.gate;
    QPointer<TerminalActivityService> self(this);
    m_reader.run<QHash<QString, TerminalActivity>>(
        this, [request, table, windows, gate] { return TerminalActivityReader::read(request, *table, windows, *gate); },
        [self, revision, ids, asked = !request.isEmpty(), done = std::move(done)](QHash<QString, TerminalActivity> read) {
            if (!self)
                return;
            // An empty answer to a question means the read was cut short.
            const bool cutShort = asked && read.isEmpty();
            if (!cutShort && !self->m_deps.gate.suspended() && self->m_revision == revision && self->m_ids == ids) {
                QHash<QString, TerminalActivity> next;
                // Each followed terminal gets an entry, running or not, and one no longer followed
                // drops out because `next` starts empty.
                for (const QString& id : ids)
                    next.insert(id, read.value(id, TerminalActivity::notRunning()));
                self->set(self->m_activities, std::move(next));
            }
            // Called for a dropped read too: cycle schedules its next pass from here, and the loop
            // would end without it.
            if (done)
                done();
        });
}

} // namespace morvick
