/*
 * Carries a badge diagnosis from its start to one printed line. run() goes straight to the first
 * poll, or in the self-test badges its own tile and waits before it; the first poll schedules the
 * second after pollGapSeconds, and the second calls finish(), which builds the report and hands it
 * over. Both polls share m_service, and m_wait holds the delay that is pending.
 * runBadgeDiagnosis() wraps this in an event loop that it leaves once the report has arrived.
 */
#include "system/workspace/DockBadgeDiagnosis.h"

#include "platform/Accessibility.h"
#include "platform/OwnApplication.h"
#include "platform/Platform.h"
#include "system/session/DesktopActivityGate.h"
#include "system/workspace/DockBadgeReader.h"
#include "system/workspace/DockNotificationService.h"

#include <QEventLoop>
#include <QJsonDocument>
#include <QPointer>
#include <QUrl>
#include <cstdio>
#include <optional>

namespace morvick {

DockBadgeDiagnosis::DockBadgeDiagnosis(Dependencies dependencies, bool selfTest, QObject* parent)
    : QObject(parent)
    , m_deps(dependencies)
    , m_selfTest(selfTest)
{
}

DockBadgeDiagnosis::~DockBadgeDiagnosis() = default;

void DockBadgeDiagnosis::run(std::function<void(const QJsonObject&)> done)
{
    m_done = std::move(done);
    if (!m_selfTest) {
        poll(false);
        return;
    }
    // Our own tile: it exists only while we are a regular application.
    (void)m_deps.ownApplication.setActivationPolicy(ActivationPolicy::Regular);
    m_deps.ownApplication.setDockTileBadgeLabel(QString::fromLatin1(selfTestLabel));
    QPointer<DockBadgeDiagnosis> self(this);
    // The 3 s give the system Dock time to show the label before the first poll looks for it.
    m_wait.replace(m_deps.scheduler.after(this, selfTestSeconds, [self]() {
        if (self)
            self->poll(false);
    }));
}

void DockBadgeDiagnosis::poll(bool last)
{
    // Created at the first poll and kept for the second, which can then use the item positions the
    // first one cached.
    if (!m_service)
        m_service = std::make_unique<DockNotificationService>(
            m_deps.workspace, m_deps.accessibility, m_deps.gate, m_deps.scheduler);
    QPointer<DockBadgeDiagnosis> self(this);
    // refresh() also calls back when it reads nothing, as with a suspended gate or no running
    // Dock, so the run still reaches finish().
    m_service->refresh([self, last]() {
        if (!self)
            return;
        if (last) {
            self->finish();
            return;
        }
        self->m_wait.replace(self->m_deps.scheduler.after(self, pollGapSeconds, [self]() {
            if (self)
                self->poll(true);
        }));
    });
}

void DockBadgeDiagnosis::finish()
{
    // Empty unless the program runs from an application bundle.
    const QString ownBundle
        = DockBadgeReader::bundlePath(QUrl::fromLocalFile(m_deps.ownApplication.bundlePath()));
    QJsonObject report;
    report.insert(QStringLiteral("accessibilityTrusted"), m_deps.accessibility.isProcessTrusted(false));
    // labels() also holds what applications ask of their tiles directly, so the count can exceed
    // what was read from the Dock.
    report.insert(QStringLiteral("count"), int(m_service->labels().size()));
    report.insert(QStringLiteral("suspended"), m_deps.gate.suspended());
    report.insert(QStringLiteral("selfTestBadge"),
        ownBundle.isEmpty() ? QString() : m_service->labels().value(ownBundle));
    report.insert(QStringLiteral("diagnostic"), QStringLiteral("badges"));
    if (m_selfTest) {
        // Cleared while the program is still regular, because the tile goes away with that policy.
        m_deps.ownApplication.setDockTileBadgeLabel(QString());
        (void)m_deps.ownApplication.setActivationPolicy(ActivationPolicy::Accessory);
    }
    // Called last and from a local, so nothing here touches the object after the callback has run.
    if (auto done = std::move(m_done))
        done(report);
}

QByteArray DockBadgeDiagnosis::line(const QJsonObject& report)
{
    // QJsonObject keeps its keys sorted.
    return QJsonDocument(report).toJson(QJsonDocument::Compact) + '\n';
}

int runBadgeDiagnosis(const QStringList& arguments, Platform& platform)
{
    DesktopActivityGate& gate = DesktopActivityGate::shared();
    // Primed before run(), since both polls and the report ask the gate whether the desktop is
    // suspended.
    gate.primeFromSession(platform.sessionState());
    DockBadgeDiagnosis diagnosis({ platform.workspace(), platform.accessibility(), platform.ownApplication(),
                                     gate, platform.scheduler() },
        arguments.contains(QStringLiteral("--self-test")));
    std::optional<QJsonObject> report;
    QEventLoop loop;
    diagnosis.run([&](const QJsonObject& finished) {
        report = finished;
        loop.quit();
    });
    // A quit() sent before exec() has no effect, so the loop must not start once the report is
    // there.
    if (!report)
        loop.exec();
    const QByteArray output = DockBadgeDiagnosis::line(*report);
    std::fwrite(output.constData(), 1, size_t(output.size()), stdout);
    std::fflush(stdout);
    return 0;
}

} // namespace morvick
