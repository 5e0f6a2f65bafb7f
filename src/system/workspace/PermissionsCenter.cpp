/*
 * Reads the system permissions and the state of each integration, and carries out requests to
 * grant one. A refresh walks the integrations in order, gathers its findings in a RefreshRun and
 * publishes them together at the end, leaving the loop only for Automation checks that answer
 * through a callback. A request marks one integration busy, acts on it and finishes in endRequest,
 * which clears the mark. Automation requests need the application URLs that an earlier refresh
 * published. Both paths stop early while the desktop is inactive, and their callbacks do nothing
 * once the object is gone.
 */
#include "system/workspace/PermissionsCenter.h"

#include "system/session/DesktopActivityGate.h"
#include "foundation/Scheduler.h"
#include "platform/Accessibility.h"
#include "platform/WindowServer.h"
#include "platform/Workspace.h"
#include "system/workspace/AutomationPermission.h"

#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>

#include <dirent.h>

namespace morvick {

namespace {

// Probes access by really opening the folder and closing it again. A missing folder gives the same
// false as a refused one.
bool canOpenDirectory(const QString& path)
{
    if (path.isEmpty())
        return false;
    DIR* dir = ::opendir(QFile::encodeName(path).constData());
    if (!dir)
        return false;
    ::closedir(dir);
    return true;
}

// Folds the calendar states into the shared ones; events and reminders both pass through here.
PermissionAccess calendarAccess(CalendarAuthorization status)
{
    switch (status) {
    case CalendarAuthorization::fullAccess:
        return PermissionAccess::allowed;
    case CalendarAuthorization::restricted:
    case CalendarAuthorization::denied:
    // Write-only consent does not let events be read, so it counts as a refusal here.
    case CalendarAuthorization::writeOnly:
        return PermissionAccess::denied;
    case CalendarAuthorization::unavailable:
        return PermissionAccess::notRunning;
    case CalendarAuthorization::notDetermined:
        // Leaves the switch for the shared return below. Without a default label, the compiler can
        // warn when a new state is not handled.
        break;
    }
    return PermissionAccess::notRequested;
}

PermissionAccess automationAccess(int status)
{
    if (status == AutomationPermission::allowedStatus)
        return PermissionAccess::allowed;
    if (status == AutomationPermission::deniedStatus)
        return PermissionAccess::denied;
    // Every other status, including failures to ask, reads as not asked yet, so the user can still
    // try.
    return PermissionAccess::notRequested;
}

bool isBrowser(IntegrationPermission integration)
{
    switch (integration.value()) {
    case IntegrationPermission::safari:
    case IntegrationPermission::chrome:
    case IntegrationPermission::brave:
    case IntegrationPermission::edge:
    case IntegrationPermission::vivaldi:
    case IntegrationPermission::opera:
    case IntegrationPermission::arc:
        return true;
    default:
        return false;
    }
}

} // namespace

// State of one refresh, held by shared_ptr because it must survive between the Automation
// callbacks. The running set is taken once at the start, so all integrations are judged by the
// same snapshot; index is the next integration to look at.
struct PermissionsCenter::RefreshRun {
    QSet<QString> running;
    QHash<IntegrationPermission, PermissionAccess> access;
    QHash<IntegrationPermission, QUrl> appURLs;
    int index = 0;
    std::function<void()> done;
};

PermissionsCenter::PermissionsCenter(Dependencies dependencies, QObject* parent)
    : Observable(parent), m_deps(std::move(dependencies))
{
    // Only the three system readings are taken here. The integration tables stay empty until a
    // first refresh publishes.
    m_accessibility = m_deps.accessibility.isProcessTrusted(false);
    m_screenRecording = m_deps.windowServer.preflightScreenCaptureAccess();
    m_fullDiskAccess = canOpenDirectory(m_deps.trashFolder);
}

PermissionsCenter::~PermissionsCenter() = default;

// None means that no refresh has published a state for this integration, which differs from
// notRequested.
std::optional<PermissionAccess> PermissionsCenter::access(IntegrationPermission integration) const
{
    auto it = m_access.find(integration);
    if (it == m_access.end())
        return std::nullopt;
    return *it;
}

QStringList PermissionsCenter::bundleIdentifiers(IntegrationPermission integration)
{
    // Order matters: refreshStep takes the first identifier that leads to an installed application
    // and ignores the rest.
    if (integration == IntegrationPermission::chatGPT)
        return {QStringLiteral("com.openai.chat"), QStringLiteral("com.openai.chatgpt"),
                QStringLiteral("com.openai.ChatGPT"), QStringLiteral("com.openai.codex")};
    return {integration.bundleIdentifier()};
}

bool PermissionsCenter::desktopInactive() const { return m_deps.gate.suspended(); }

// Asks the workspace afresh instead of using a refresh snapshot, since the application may have
// started or ended since then.
bool PermissionsCenter::isRunning(const QString& bundleIdentifier) const
{
    for (const RunningApplicationInfo& application : m_deps.workspace.runningApplications())
        if (!application.isTerminated && application.bundleIdentifier == bundleIdentifier)
            return true;
    return false;
}

void PermissionsCenter::refreshSystemPermissions()
{
    set(m_accessibility, m_deps.accessibility.isProcessTrusted(false));
    set(m_screenRecording, m_deps.windowServer.preflightScreenCaptureAccess());
    set(m_fullDiskAccess, canOpenDirectory(m_deps.trashFolder));
}

void PermissionsCenter::refresh(std::function<void()> done)
{
    // A second call does not wait for the refresh under way: its done runs at once. So done tells
    // that this call is over, not that new states were published.
    if (m_refreshing || desktopInactive()) {
        if (done)
            done();
        return;
    }
    m_refreshing = true;
    // Must come before the walk, because refreshStep judges integrations by m_accessibility.
    refreshSystemPermissions();
    auto run = std::make_shared<RefreshRun>();
    run->done = std::move(done);
    for (const RunningApplicationInfo& application : m_deps.workspace.runningApplications())
        if (!application.bundleIdentifier.isEmpty())
            run->running.insert(application.bundleIdentifier);
    refreshStep(std::move(run));
}

// Works through the integrations from run->index on. It is entered once by refresh and again by
// each Automation callback, which picks up where the loop left off.
void PermissionsCenter::refreshStep(std::shared_ptr<RefreshRun> run)
{
    const auto& integrations = IntegrationPermission::allCases();
    // Decided states follow at once; only an Automation check leaves the loop.
    while (run->index < int(integrations.size())) {
        // Checked before every integration, as the desktop may go inactive while a callback is
        // awaited. The partial findings are then dropped and the earlier tables stay.
        if (desktopInactive())
            return finishRefresh(run, false);
        const IntegrationPermission integration = integrations[size_t(run->index)];
        // Advanced before the check below, so that the callback resumes with the next integration
        // rather than repeating this one.
        ++run->index;

        std::optional<QUrl> url;
        for (const QString& identifier : bundleIdentifiers(integration)) {
            if (auto path = m_deps.workspace.urlForApplication(identifier); path && !path->isEmpty()) {
                url = QUrl::fromLocalFile(*path);
                break;
            }
        }
        if (url)
            run->appURLs.insert(integration, *url);

        // Judged by its hooks alone and ahead of the installed test, so a missing application does
        // not turn it into notInstalled.
        if (integration == IntegrationPermission::claude) {
            run->access.insert(integration, m_deps.services.claudeCodeHooksInstalled() ? PermissionAccess::allowed
                                                                                       : PermissionAccess::needsSetup);
        } else if (!url) {
            run->access.insert(integration, PermissionAccess::notInstalled);
        } else if (integration == IntegrationPermission::calendar) {
            run->access.insert(integration, calendarAccess(m_deps.services.eventsAuthorization()));
        } else if (integration == IntegrationPermission::reminders) {
            run->access.insert(integration, calendarAccess(m_deps.services.remindersAuthorization()));
        } else if (integration.usesAccessibility() && !m_accessibility) {
            // Without the Accessibility permission the Automation state is not even read;
            // request() handles Accessibility first as well.
            run->access.insert(integration, PermissionAccess::notRequested);
        } else if (!integration.usesAutomation()) {
            run->access.insert(integration, PermissionAccess::allowed);
        } else if (!run->running.contains(integration.bundleIdentifier())) {
            // The consent of an application that is not running is not queried; requestAutomation
            // starts it when the user asks.
            run->access.insert(integration, PermissionAccess::notRunning);
        } else {
            // The false marks a plain reading, where askAutomation passes true. The lambda shares
            // ownership of the run, which keeps the findings alive until the answer arrives.
            QPointer<PermissionsCenter> self(this);
            m_deps.automation.status(integration.bundleIdentifier(), false, this,
                                     [self, run, integration](int status) {
                                         if (!self)
                                             return;
                                         run->access.insert(integration, automationAccess(status));
                                         self->refreshStep(run);
                                     });
            return;
        }
    }
    // The last answer may have arrived after the desktop went inactive, so publishing depends on
    // one more look.
    finishRefresh(run, !desktopInactive());
}

// Ends a refresh on both paths. Replacing the whole tables at once keeps readers from seeing a mix
// of old and new integration states.
void PermissionsCenter::finishRefresh(const std::shared_ptr<RefreshRun>& run, bool publish)
{
    if (publish) {
        set(m_appURLs, run->appURLs);
        set(m_access, run->access);
    }
    // Cleared before done runs, so that done may start another refresh. Moving done out of the run
    // also makes sure it is called once.
    m_refreshing = false;
    if (auto done = std::move(run->done))
        done();
}

// Common end of every accepted request. The busy mark goes first, so done may already issue the
// next request.
void PermissionsCenter::endRequest(const std::function<void()>& done)
{
    set(m_busy, std::optional<IntegrationPermission>());
    if (done)
        done();
}

void PermissionsCenter::request(IntegrationPermission integration, std::function<void()> done)
{
    // One request at a time: a further one is dropped, its done runs at once, and the error and
    // busy mark of the first are left alone.
    if (m_busy || desktopInactive()) {
        if (done)
            done();
        return;
    }
    set(m_error, std::optional<QString>());
    set(m_busy, std::optional<IntegrationPermission>(integration));

    // Accessibility comes before everything else an integration needs. The request ends here, and
    // the user has to ask again once it is granted.
    if (integration.usesAccessibility() && !m_deps.accessibility.isProcessTrusted(false)) {
        requestAccessibility();
        return endRequest(done);
    }
    switch (integration.value()) {
    case IntegrationPermission::claude: {
        m_deps.services.installClaudeCodeHooks();
        QPointer<PermissionsCenter> self(this);
        // Refreshes so that the new hook state is read back; the integration stays busy until that
        // is over.
        refresh([self, done]() {
            if (self)
                self->endRequest(done);
        });
        return;
    }
    case IntegrationPermission::reminders:
        m_deps.services.requestRemindersAccess();
        return endRequest(done);
    case IntegrationPermission::calendar:
        m_deps.services.requestCalendarAccess();
        return endRequest(done);
    default:
        break;
    }
    // Integrations without a case above go on to Automation if they use it; for the rest nothing
    // is left to ask.
    if (integration.usesAutomation())
        return requestAutomation(integration, std::move(done));
    endRequest(done);
}

void PermissionsCenter::requestAutomation(IntegrationPermission integration, std::function<void()> done)
{
    // After a recorded refusal the user is led to the settings pane instead of being asked again.
    // An integration without a published state does not match and goes on.
    if (access(integration) == PermissionAccess(PermissionAccess::denied)) {
        openPrivacySettings(QStringLiteral("Automation"));
        return endRequest(done);
    }
    // The URL comes from the last published refresh. An integration that was not installed then,
    // or was never refreshed, ends here without an error.
    const auto url = m_appURLs.find(integration);
    if (url == m_appURLs.end())
        return endRequest(done);
    if (isRunning(integration.bundleIdentifier()))
        return askAutomation(integration, std::move(done));

    // Consent can only be asked of a running application: open it quietly first.
    OpenConfiguration configuration;
    // Keeps the current application in front while this one starts.
    configuration.activates = false;
    QPointer<PermissionsCenter> self(this);
    m_deps.workspace.openApplication(
        url->toLocalFile(), configuration, this,
        [self, integration, done = std::move(done)](Result<RunningApplicationInfo> opened) mutable {
            if (!self)
                return;
            // A failed launch leaves its message in m_error, where it stays until the next
            // accepted request clears it.
            if (!opened) {
                self->set(self->m_error, std::optional<QString>(opened.error().message));
                return self->endRequest(done);
            }
            // A freshly opened application gets launchSettleDelay, 0.3, before the question; self
            // is checked again because the object may go away in that time.
            self->m_deps.scheduler.after(self, launchSettleDelay, [self, integration, done]() mutable {
                if (self)
                    self->askAutomation(integration, std::move(done));
            });
        });
}

// Asks for consent, refreshes the tables and then connects the integration's own service if
// consent was given. The integration stays busy through all of these steps.
void PermissionsCenter::askAutomation(IntegrationPermission integration, std::function<void()> done)
{
    QPointer<PermissionsCenter> self(this);
    m_deps.automation.status(
        integration.bundleIdentifier(), true, this, [self, integration, done = std::move(done)](int status) {
            if (!self)
                return;
            // Nothing is reported or connected for a desktop that went inactive while the question
            // was open.
            if (self->desktopInactive())
                return self->endRequest(done);
            // A refusal is an answer and an inactive desktop is no failure, so only the remaining
            // statuses produce the hint to open the application.
            if (status != AutomationPermission::allowedStatus && status != AutomationPermission::deniedStatus
                && status != AutomationPermission::desktopInactiveStatus)
                self->set(self->m_error,
                          std::optional<QString>(QCoreApplication::translate(
                              "PermissionsCenter", "Open the app, then try enabling access again.", "Permissions")));
            // The status is captured because the refresh may end without publishing; the decision
            // to connect rests on the answer itself, not on m_access.
            self->refresh([self, integration, status, done]() {
                if (!self)
                    return;
                if (status != AutomationPermission::allowedStatus)
                    return self->endRequest(done);
                const QString identifier = integration.bundleIdentifier();
                if (isBrowser(integration)) {
                    self->m_deps.services.connectBrowser(identifier);
                } else if (integration == IntegrationPermission::spotify
                           || integration == IntegrationPermission::music) {
                    self->m_deps.services.connectMediaPlayer(identifier);
                } else if (integration == IntegrationPermission::xcode) {
                    // The only service call here that answers later, so the request is ended from
                    // its callback and the shared end below is skipped.
                    self->m_deps.services.refreshXcode([self, done]() {
                        if (self)
                            self->endRequest(done);
                    });
                    return;
                }
                self->endRequest(done);
            });
        });
}

void PermissionsCenter::openPrivacySettings(const QString& pane)
{
    if (desktopInactive())
        return;
    // The pane name ends up inside a URL: letters, digits and underscores only,
    // so it can never add a query, a fragment or another scheme.
    static const QRegularExpression paneName(QStringLiteral("^[A-Za-z0-9_]+$"));
    if (!paneName.match(pane).hasMatch())
        return;
    const QUrl url(QString::fromLatin1(privacyPaneBase) + pane);
    OpenConfiguration configuration;
    m_deps.workspace.openURLs({url}, QString(), configuration, this, [](Result<RunningApplicationInfo>) {});
}

// Makes the check with true, where the plain readings pass false, and then opens the matching
// settings pane as well.
void PermissionsCenter::requestAccessibility()
{
    if (desktopInactive())
        return;
    m_deps.accessibility.isProcessTrusted(true);
    openPrivacySettings(QStringLiteral("Accessibility"));
}

} // namespace morvick
