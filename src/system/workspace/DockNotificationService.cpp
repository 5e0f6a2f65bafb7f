#include "system/workspace/DockNotificationService.h"

#include "model/DockApplication.h"
#include "platform/Accessibility.h"
#include "platform/Workspace.h"
#include "system/session/DesktopActivityGate.h"
#include "system/workspace/DockBadgeReader.h"
#include "system/workspace/SystemHelperApplicationFilter.h"

#include <QPointer>

namespace morvick {

DockNotificationService::DockNotificationService(Workspace& workspace, Accessibility& accessibility,
                                                 const DesktopActivityGate& gate, Scheduler& scheduler, QObject* parent)
    : Observable(parent)
    , m_workspace(workspace)
    , m_gate(gate)
    , m_scheduler(scheduler)
    , m_reader(std::make_unique<DockBadgeReader>(accessibility, scheduler.clock(), gate))
    , m_worker(std::make_unique<SerialWorker>(QStringLiteral("Morvick.dock-badges")))
{
    // What applications ask of their tile directly counts along with the mirror.
    connect(&m_workspace, &Workspace::applicationBadgesChanged, this, [this] { publish(); });
    publish();
}

// The worker goes first: a reading in flight still uses the reader.
DockNotificationService::~DockNotificationService()
{
    m_task.cancel();
    m_worker.reset();
}

bool DockNotificationService::wantsDiagnostic(const QStringList& arguments)
{
    return arguments.contains(QStringLiteral("--diagnose-badges"));
}

std::optional<QString> DockNotificationService::badgeLabel(const DockApplication& application) const
{
    const QString key = resolvedStandardPath(application.url);
    const auto found = m_labels.constFind(key);
    if (found == m_labels.constEnd())
        return std::nullopt;
    return *found;
}

bool DockNotificationService::asksForAttention(const DockApplication& application) const
{
    return !m_attention.isEmpty() && m_attention.contains(resolvedStandardPath(application.url));
}

void DockNotificationService::start()
{
    if (m_task.isActive() || m_gate.suspended())
        return;
    QPointer<DockNotificationService> self(this);
    m_task = m_scheduler.every(this, pollInterval, [self]() {
        if (self)
            self->refresh();
    }, pollTolerance);
    refresh();
}

void DockNotificationService::stop()
{
    m_task.cancel();
    m_task = {};
    // A poll in flight belongs to the stopped task: its reading is dropped.
    m_generation.next();
}

void DockNotificationService::refresh(std::function<void()> done)
{
    const auto finish = [&done] {
        if (done)
            done();
    };
    if (m_gate.suspended())
        return finish();
    const auto docks = m_workspace.runningApplications(QString::fromLatin1(systemDockBundleIdentifier));
    if (docks.isEmpty())
        return finish();
    const int pid = docks.first().pid;
    const quint64 generation = m_generation.current();
    DockBadgeReader* reader = m_reader.get();
    QPointer<DockNotificationService> self(this);
    m_worker->run<std::optional<DockBadgeReading>>(
        this, [reader, pid]() { return reader->readBadges(pid); },
        [self, generation, done](std::optional<DockBadgeReading> reading) {
            if (self && reading && self->m_generation.isCurrent(generation) && !self->m_gate.suspended())
                self->apply(*reading);
            if (done)
                done();
        });
}

void DockNotificationService::apply(const DockBadgeReading& reading)
{
    // A complete reading replaces everything (applications that left lose
    // their badge); an incomplete one only updates what it saw.
    QHash<QString, QString> next = reading.complete ? QHash<QString, QString> {} : m_mirrored;
    for (const QString& path : reading.paths) {
        const auto label = reading.labels.constFind(path);
        if (label != reading.labels.constEnd())
            next.insert(path, *label);
        else
            next.remove(path);
    }
    m_mirrored = std::move(next);
    publish();
}

void DockNotificationService::publish()
{
    QHash<QString, QString> labels = m_mirrored;
    // What an application asks goes by the same rules as what the mirror
    // reads: nothing for an empty or zero label, at most twelve characters.
    const QHash<QString, QString> asked = m_workspace.applicationBadges();
    for (auto it = asked.cbegin(); it != asked.cend(); ++it) {
        if (const std::optional<QString> label = DockBadgeReader::countingLabel(it.value()))
            labels.insert(it.key(), *label);
    }
    // One notice for both: tiles read them together.
    QSet<QString> attention = m_workspace.applicationsAskingForAttention();
    if (labels == m_labels && attention == m_attention)
        return;
    m_labels = std::move(labels);
    m_attention = std::move(attention);
    notifyChanged();
}

} // namespace morvick
