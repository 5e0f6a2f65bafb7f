/*
 * Looks up, opens and commands applications on the simulated desktop and passes the desktop's
 * events on as its own signals. Opening is asynchronous: openApplication() and openURLs() wrap
 * their work in a function, answer() takes the fault and schedules it, and open() runs when the
 * answer is due. Commands return a status at once: they hand an effect to command(), by way of
 * sendSignal() when a process is to end, and command() runs, delays or drops it. A delayed effect
 * may outlive the desktop, so effects hold guarded pointers.
 */
#include "platform/sim/SimWorkspace.h"

#include "foundation/Scheduler.h"
#include "platform/sim/SimDesktop.h"

#include <QCoreApplication>
#include <QDir>
#include <QPointer>

namespace morvick {

namespace {

const QString domain = QString::fromLatin1(Workspace::errorDomain);

Error workspaceError(Workspace::ErrorCode code, const QString& message) { return Error{domain, code, message}; }

} // namespace

SimWorkspace::SimWorkspace(SimDesktop& desktop, Scheduler& scheduler, QObject* parent)
    : Workspace(parent), m_desktop(desktop), m_scheduler(scheduler)
{
    // Signal to signal: within one thread each event is passed on directly, so listeners hear it
    // while the desktop is still emitting.
    connect(&desktop, &SimDesktop::applicationLaunched, this, &Workspace::didLaunch);
    connect(&desktop, &SimDesktop::applicationTerminated, this, &Workspace::didTerminate);
    connect(&desktop, &SimDesktop::applicationActivated, this, &Workspace::didActivate);
    connect(&desktop, &SimDesktop::applicationDeactivated, this, &Workspace::didDeactivate);
    connect(&desktop, &SimDesktop::applicationHidden, this, &Workspace::didHide);
    connect(&desktop, &SimDesktop::applicationUnhidden, this, &Workspace::didUnhide);
    connect(&desktop, &SimDesktop::willSleep, this, &Workspace::willSleep);
    connect(&desktop, &SimDesktop::didWake, this, &Workspace::didWake);
    connect(&desktop, &SimDesktop::screensDidSleep, this, &Workspace::screensDidSleep);
    connect(&desktop, &SimDesktop::screensDidWake, this, &Workspace::screensDidWake);
    connect(&desktop, &SimDesktop::sessionDidResignActive, this, &Workspace::sessionDidResignActive);
    connect(&desktop, &SimDesktop::sessionDidBecomeActive, this, &Workspace::sessionDidBecomeActive);
}

QList<RunningApplicationInfo> SimWorkspace::runningApplications() const { return m_desktop.runningApplications(); }

std::optional<RunningApplicationInfo> SimWorkspace::runningApplication(int pid) const
{
    const SimRunningApplication* running = m_desktop.application(pid);
    return running ? std::optional(running->info) : std::nullopt;
}

std::optional<RunningApplicationInfo> SimWorkspace::frontmostApplication() const
{
    return m_desktop.frontmostApplication();
}

std::optional<QString> SimWorkspace::urlForApplication(const QString& bundleIdentifier) const
{
    const SimInstalledApplication* installed = m_desktop.installedApplication(bundleIdentifier);
    return installed ? std::optional(installed->path) : std::nullopt;
}

std::optional<QString> SimWorkspace::defaultApplicationForType(const QString& contentType) const
{
    // The first match in the desktop's order wins. Types are compared as exact strings: an
    // application that lists public.text is not found for public.plain-text.
    for (const SimInstalledApplication& installed : m_desktop.installedApplications())
        if (installed.contentTypes.contains(contentType))
            return installed.path;
    return std::nullopt;
}

std::optional<QString> SimWorkspace::defaultApplicationForURL(const QUrl& url) const
{
    // QUrl keeps schemes in lower case, so HTTPS in a URL matches an entry https, while an entry
    // written HTTPS would not match.
    for (const SimInstalledApplication& installed : m_desktop.installedApplications())
        if (installed.urlSchemes.contains(url.scheme()))
            return installed.path;
    return std::nullopt;
}

// --- Opening ---

void SimWorkspace::answer(const QString& operation, QObject* context, OpenCompletion completion,
                          std::function<Result<RunningApplicationInfo>()> work)
{
    // The guard alone cannot tell a context that was destroyed from one that was not given; the
    // flag does. With a null context the completion is still called, with a destroyed one the
    // answer is dropped.
    const QPointer<QObject> guard(context);
    const bool hasContext = context != nullptr;
    auto deliver = [guard, hasContext, completion = std::move(completion)](Result<RunningApplicationInfo> result) {
        if ((hasContext && !guard) || !completion)
            return;
        completion(std::move(result));
    };

    const std::optional<SimFault> fault = m_desktop.faults().take(operation);
    if (fault && fault->kind == SimFault::Kind::Timeout)
        return; // the request is lost: no answer ever comes
    if (fault && (fault->kind == SimFault::Kind::Fail || fault->kind == SimFault::Kind::Refuse)) {
        Error error = fault->error;
        if (error.domain.isEmpty())
            error = workspaceError(Refused,
                QCoreApplication::translate(
                    "SimWorkspace", "The application could not be opened because permission was denied."));
        m_scheduler.after(this, 0.0, [deliver, error]() { deliver(fail(error)); });
        return;
    }
    const double delay = fault ? fault->delaySeconds : 0.0;
    // The work runs when the answer is due: with a Late fault of 2 seconds the application starts
    // after those 2 seconds. It runs before deliver() looks at the context, so a context destroyed
    // meanwhile misses the answer but the application is still opened.
    m_scheduler.after(this, delay, [deliver, work = std::move(work)]() { deliver(work()); });
}

Result<RunningApplicationInfo> SimWorkspace::open(const QString& applicationPath, const OpenConfiguration& configuration)
{
    const SimInstalledApplication* installed = m_desktop.installedApplicationAt(applicationPath);
    if (!installed) {
        return fail(domain, ApplicationNotFound,
            QCoreApplication::translate("SimWorkspace", "The application at “%1” can’t be found.")
                .arg(QDir::toNativeSeparators(applicationPath)));
    }
    const QString bundleIdentifier = installed->bundleIdentifier;
    const SimRunningApplication* existing = m_desktop.applicationByBundleId(bundleIdentifier);
    int pid = 0;
    // A running application is reused unless a new instance is asked for. Hiding goes before
    // activating: with both set the application is only hidden, with neither it is left as it is.
    if (existing && !configuration.createsNewApplicationInstance) {
        pid = existing->info.pid;
        if (configuration.hides)
            m_desktop.hide(pid);
        else if (configuration.activates)
            m_desktop.activate(pid);
    } else {
        pid = m_desktop.launch(bundleIdentifier, SimLaunchOptions{configuration.activates, configuration.hides});
    }
    // Looked up afresh by pid, since the launch, hide or activation above may have set off
    // listeners that changed the desktop; if the process is gone by now, the launch counts as
    // failed.
    const SimRunningApplication* running = m_desktop.application(pid);
    if (!running)
        return fail(domain, LaunchFailed,
            QCoreApplication::translate("SimWorkspace", "The application quit while it was opening."));
    return running->info;
}

void SimWorkspace::openApplication(const QString& applicationPath, const OpenConfiguration& configuration,
                                   QObject* context, OpenCompletion completion)
{
    QPointer<SimWorkspace> self(this);
    answer(QStringLiteral("workspace.launch"), context, std::move(completion),
           [self, applicationPath, configuration]() -> Result<RunningApplicationInfo> {
               return self->open(applicationPath, configuration);
           });
}

void SimWorkspace::openURLs(const QList<QUrl>& urls, const QString& applicationPath,
                            const OpenConfiguration& configuration, QObject* context, OpenCompletion completion)
{
    QPointer<SimWorkspace> self(this);
    answer(QStringLiteral("workspace.open"), context, std::move(completion),
           [self, urls, applicationPath, configuration]() -> Result<RunningApplicationInfo> {
               SimDesktop& desktop = self->m_desktop;
               const SimInstalledApplication* handler = nullptr;
               // A given path is binding: if nothing is installed there, no other handler is
               // looked for and the answer is OpenFailed.
               if (!applicationPath.isEmpty()) {
                   handler = desktop.installedApplicationAt(applicationPath);
               } else if (!urls.isEmpty()) {
                   // The first URL alone picks the application and the whole list goes to it: an
                   // https URL and a mailto URL after it both reach the https handler.
                   const QString scheme = urls.first().scheme();
                   for (const SimInstalledApplication& installed : desktop.installedApplications()) {
                       if (installed.urlSchemes.contains(scheme)) {
                           handler = &installed;
                           break;
                       }
                   }
                   // The file manager is the fallback for local files, used only when no installed
                   // application claims the file scheme.
                   if (!handler && urls.first().isLocalFile())
                       handler = desktop.installedApplication(SimDesktop::finderIdentifier);
               }
               if (!handler) {
                   return fail(domain, OpenFailed,
                       QCoreApplication::translate(
                           "SimWorkspace", "There is no application set to open the URL %1.")
                           .arg(urls.isEmpty() ? QString() : urls.first().toDisplayString()));
               }
               // Recorded before opening, so the entry stays even if open() then fails.
               desktop.recordOpenedURLs({urls, handler->bundleIdentifier});
               return self->open(handler->path, configuration);
           });
}

// --- Commands ---

Status SimWorkspace::sendSignal(const QString& operation, int pid, ErrorCode refusal,
    const QString& refusalMessage, std::function<void()> effect)
{
    // Checked ahead of command(), so a forbidden pid is refused without using up a fault, whether
    // or not it is running.
    if (!mayBeSignalled(pid))
        return fail(domain, Refused, QStringLiteral("No signal goes to process %1.").arg(pid));
    return command(operation, pid, refusal, refusalMessage, std::move(effect));
}

Status SimWorkspace::command(const QString& operation, int pid, ErrorCode refusal, const QString& refusalMessage,
                             std::function<void()> effect)
{
    // Comes before the fault is taken: a command to a process that is not running leaves the fault
    // armed for the next call.
    if (!m_desktop.application(pid))
        return fail(domain, NotRunning, QStringLiteral("The application isn't running."));
    const std::optional<SimFault> fault = m_desktop.faults().take(operation);
    if (fault) {
        switch (fault->kind) {
        case SimFault::Kind::Fail:
            return fail(fault->error);
        case SimFault::Kind::Refuse:
            return fail(fault->error.domain.isEmpty() ? workspaceError(refusal, refusalMessage) : fault->error);
        case SimFault::Kind::Timeout:
            return {};
        case SimFault::Kind::Late:
            // The effect runs later without a second look at whether the process is still there,
            // so each effect has to test its own pointers when it runs.
            m_scheduler.after(this, fault->delaySeconds, std::move(effect));
            return {};
        }
    }
    // Success means that the command was taken, not that it worked: the effect reports nothing
    // back.
    effect();
    return {};
}

Status SimWorkspace::activate(int pid)
{
    const SimRunningApplication* running = m_desktop.application(pid);
    if (running && running->info.activationPolicy == ActivationPolicy::Prohibited)
        return fail(domain, ActivationFailed, QStringLiteral("A background application cannot be activated."));
    // Under a Late fault the effect can run after the desktop is gone; the guarded pointer then
    // turns it into a no-op.
    QPointer<SimDesktop> desktop(&m_desktop);
    return command(QStringLiteral("workspace.activate"), pid, ActivationFailed,
                   QStringLiteral("The application refused to come to the front."),
                   [desktop, pid]() { if (desktop) desktop->activate(pid); });
}

Status SimWorkspace::hide(int pid)
{
    QPointer<SimDesktop> desktop(&m_desktop);
    return command(QStringLiteral("workspace.hide"), pid, Refused, QStringLiteral("The application refused to hide."),
                   [desktop, pid]() { if (desktop) desktop->hide(pid); });
}

Status SimWorkspace::unhide(int pid)
{
    QPointer<SimDesktop> desktop(&m_desktop);
    return command(QStringLiteral("workspace.unhide"), pid, Refused, QStringLiteral("The application refused to show."),
                   [desktop, pid]() { if (desktop) desktop->unhide(pid); });
}

Status SimWorkspace::hideOtherApplications(int pid)
{
    QPointer<SimDesktop> desktop(&m_desktop);
    return command(QStringLiteral("workspace.hideOthers"), pid, Refused,
                   QStringLiteral("The other applications could not be hidden."), [desktop, pid]() {
                       if (!desktop)
                           return;
                       // Only Regular applications are hidden. With pid 10 to keep, 11 Regular and
                       // 12 Prohibited, just 11 is hidden.
                       for (const RunningApplicationInfo& other : desktop->runningApplications()) {
                           if (other.pid != pid && other.activationPolicy == ActivationPolicy::Regular)
                               desktop->hide(other.pid);
                       }
                   });
}

// Processes end a moment after they are told to: the answer comes first, the
// termination event after it.
Status SimWorkspace::terminate(int pid)
{
    QPointer<SimDesktop> desktop(&m_desktop);
    QPointer<SimWorkspace> self(this);
    return sendSignal(QStringLiteral("workspace.terminate"), pid, QuitRefused,
        QStringLiteral("The application refused the quit request."), [self, desktop, pid]() {
            if (!self || !desktop)
                return;
            // Looked up when the effect runs, which after a Late fault may be well after the
            // request. The caller has been told of success even if the application refuses to
            // quit; the refusal shows only in the missing termination event.
            const SimRunningApplication* running = desktop->application(pid);
            // Unsaved work: the application asks its user instead of quitting.
            if (!running || running->refusesToQuit)
                return;
            self->m_scheduler.after(self, 0.0, [desktop, pid]() {
                if (desktop)
                    desktop->terminate(pid);
            });
        });
}

// Unlike terminate(), it does not look at refusesToQuit, so an application with unsaved work ends
// too.
Status SimWorkspace::forceTerminate(int pid)
{
    QPointer<SimDesktop> desktop(&m_desktop);
    QPointer<SimWorkspace> self(this);
    return sendSignal(QStringLiteral("workspace.forceTerminate"), pid, ForceQuitFailed,
        QStringLiteral("The application could not be forced to quit."), [self, desktop, pid]() {
            if (self && desktop)
                self->m_scheduler.after(self, 0.0, [desktop, pid]() {
                    if (desktop)
                        desktop->terminate(pid);
                });
        });
}

// Takes the same course as forceTerminate() under an operation name and error code of its own, so
// a test can make one fail without the other.
Status SimWorkspace::killProcess(int pid)
{
    QPointer<SimDesktop> desktop(&m_desktop);
    QPointer<SimWorkspace> self(this);
    return sendSignal(QStringLiteral("workspace.kill"), pid, KillFailed,
        QStringLiteral("The process could not be killed."), [self, desktop, pid]() {
            if (self && desktop)
                self->m_scheduler.after(self, 0.0, [desktop, pid]() {
                    if (desktop)
                        desktop->terminate(pid);
                });
        });
}

Status SimWorkspace::activateFileViewerSelecting(const QStringList& paths)
{
    // No process is named here, so command() with its check for a running pid does not apply and
    // the fault is sorted out in place.
    const std::optional<SimFault> fault = m_desktop.faults().take(QStringLiteral("workspace.reveal"));
    if (fault && fault->kind == SimFault::Kind::Fail)
        return fail(fault->error);
    if (fault && fault->kind == SimFault::Kind::Refuse)
        return fail(fault->error.domain.isEmpty()
                        ? workspaceError(Refused, QStringLiteral("The file manager could not show the items."))
                        : fault->error);
    if (fault)
        return {};
    // The paths are recorded as given, without a check that they exist. Then the file manager is
    // activated, or launched if it is not running.
    m_desktop.recordRevealedItems(paths);
    if (const SimRunningApplication* finder = m_desktop.applicationByBundleId(SimDesktop::finderIdentifier))
        m_desktop.activate(finder->info.pid);
    else
        m_desktop.launch(SimDesktop::finderIdentifier);
    return {};
}

void SimWorkspace::setApplicationBadges(QHash<QString, QString> labels)
{
    // Setting the same labels again emits nothing. The new map replaces the old one whole, so a
    // path left out loses its badge.
    if (labels == m_badges)
        return;
    m_badges = std::move(labels);
    emit applicationBadgesChanged();
}

void SimWorkspace::setAskingForAttention(QSet<QString> paths)
{
    if (paths == m_attention)
        return;
    m_attention = std::move(paths);
    // One signal serves both setters: its listeners have to read the attention set again as well
    // as the labels.
    emit applicationBadgesChanged();
}

} // namespace morvick
