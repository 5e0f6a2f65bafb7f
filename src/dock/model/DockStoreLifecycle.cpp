/*
 * Starts, suspends, resumes and stops the dock's services, and turns workspace events into
 * refreshes of its tiles. start() does its work once until stop() is called, connects the
 * observers and calls resume() unless the store is suspended; setSuspended() then moves between
 * suspend() and resume(). Work set off by a signal is often put off to the scheduler behind a weak
 * pointer, so it runs outside the sender's call and does nothing once the store is gone. For a
 * quit, prepareForTermination() runs time-limited steps in order, while stop() ends the services,
 * disconnects the observers and saves the item configurations.
 */
#include "dock/model/DockStore.h"

#include "dock/model/DockStoreTermination.h"
#include "dock/window/SystemDockVisibilityService.h"
#include "integrations/browser/BrowserFaviconService.h"
#include "integrations/browser/BrowserTabService.h"
#include "integrations/calculator/CalculatorSession.h"
#include "integrations/calendar/CalendarEventsService.h"
#include "integrations/chatgpt/ChatGPTSession.h"
#include "integrations/claude_code/ClaudeCodeService.h"
#include "integrations/clipboard/ClipboardHistoryService.h"
#include "integrations/clipboard/ClipboardPasteService.h"
#include "integrations/developer/EditorProjectsService.h"
#include "integrations/developer/TerminalActivityService.h"
#include "integrations/developer/XcodeSession.h"
#include "integrations/files/TrashService.h"
#include "integrations/jw_library/JWLibraryService.h"
#include "integrations/media/MediaPlaybackService.h"
#include "integrations/meetings/MeetingService.h"
#include "model/DockItemURL.h"
#include "model/DockPersistence.h"
#include "platform/SystemEvents.h"
#include "platform/Workspace.h"
#include "system/windows/WindowReservationService.h"
#include "system/workspace/DockNotificationService.h"
#include "system/workspace/WorkspaceService.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>

namespace morvick {

void DockStore::start()
{
    if (m_started)
        return;
    // Set before the calls below, because requestLinkIcons() returns at once while this is false.
    m_started = true;
    requestLinkIcons();
    restoreTimer(now());
    scheduleTimerEnd();
    addObservers();
    if (!m_isSuspended)
        resume();
}

void DockStore::addObservers()
{
    QPointer<DockStore> weak(this);
    // Wake and clock changes bring the timer up to date in a task of its own.
    auto catchUpTimer = [weak] {
        if (!weak)
            return;
        weak->m_deps.scheduler.after(weak, 0.0, [weak] {
            if (!weak)
                return;
            weak->restoreTimer(weak->now());
            weak->scheduleTimerEnd();
        });
    };
    Workspace* center = &m_deps.notificationCenter;
    // The connections are kept so that stop() can cut them; otherwise a second start() would have
    // each event handled twice.
    m_observers.append(connect(center, &Workspace::didWake, this, catchUpTimer));
    m_observers.append(connect(&m_deps.systemEvents, &SystemEvents::clockChanged, this, catchUpTimer));

    // Ties a signal to its event kind, so that one handler serves all six application signals.
    auto observe = [this, center](auto signal, WorkspaceEvent event) {
        m_observers.append(connect(center, signal, this, [this, event](const RunningApplicationInfo& application) {
            handleWorkspaceNotification(event, application);
        }));
    };
    observe(&Workspace::didLaunch, WorkspaceEvent::launch);
    observe(&Workspace::didTerminate, WorkspaceEvent::terminate);
    observe(&Workspace::didActivate, WorkspaceEvent::activate);
    observe(&Workspace::didDeactivate, WorkspaceEvent::deactivate);
    observe(&Workspace::didHide, WorkspaceEvent::hide);
    observe(&Workspace::didUnhide, WorkspaceEvent::unhide);
    if (QCoreApplication* application = QCoreApplication::instance())
        application->installEventFilter(this);
    // A quit refused only later is told the way a refusal at once is.
    m_observers.append(connect(center, &Workspace::didRefuseQuit, this, [this] {
        if (!desktopInactive())
            setErrorMessage(WorkspaceService::quitRefusedMessage());
    }));
}

bool DockStore::eventFilter(QObject* watched, QEvent* event)
{
    // A new language names the tiles anew; a new icon theme draws them anew.
    if ((event->type() == QEvent::LanguageChange || event->type() == QEvent::ThemeChange)
        && watched == QCoreApplication::instance()) {
        // After the switch has run to its end (the default locale comes last).
        QPointer<DockStore> weak(this);
        m_deps.scheduler.after(this, 0.0, [weak] {
            if (!weak || weak->m_terminating)
                return;
            weak->m_deps.workspace.resetApplicationMetadata();
            weak->refreshApplications();
        });
    }
    // The event is not swallowed here; the base class gives the answer.
    return Observable::eventFilter(watched, event);
}

// The flag changes before either call, since resume() gives up while it still reads true. Lifting
// the suspension before start() only stores the flag, and start() resumes later.
void DockStore::setSuspended(bool suspended)
{
    if (suspended == m_isSuspended)
        return;
    set(m_isSuspended, suspended);
    if (suspended)
        suspend();
    else if (m_started)
        resume();
}

// Tests the flag and the desktop itself, so a start on an inactive desktop leaves the services
// down until a later resume.
void DockStore::resume()
{
    if (m_isSuspended || desktopInactive())
        return;
    QPointer<DockStore> weak(this);
    // The scan only asks for a refresh, and scheduleRefresh() merges a burst of its reports into
    // one.
    m_deps.workspace.startWindowScan([weak] {
        if (weak)
            weak->scheduleRefresh();
    });
    refreshApplications();
    syncSystemDock();
    m_trash->start();
    // While deferred, these three wait for startBackgroundServices(), which starts the same three;
    // keep the two lists alike.
    if (!m_backgroundServicesDeferred) {
        m_clipboardPaste->start();
        m_clipboard->start();
        m_notificationBadges->start();
    }
    startClaudeCodeWhenNeeded();
}

// Works once: the first call clears the flag, and later ones return without a signal. The signal
// goes out even when the services cannot start yet, for example during a suspension; the cleared
// flag then lets resume() start them.
void DockStore::startBackgroundServices()
{
    if (!m_backgroundServicesDeferred)
        return;
    m_backgroundServicesDeferred = false;
    // Otherwise the next resume starts them.
    if (m_started && !m_isSuspended && !desktopInactive() && !m_terminating) {
        m_clipboardPaste->start();
        m_clipboard->start();
        m_notificationBadges->start();
    }
    emit backgroundServicesStarted();
}

// A service that already exists is started at once. Otherwise a delayed check looks for the hooks,
// and a new call puts its check in the place of the one before.
void DockStore::startClaudeCodeWhenNeeded()
{
    if (m_claudeCode) {
        m_claudeCode->start();
        return;
    }
    // Reading the agent's settings and making the service (which writes its
    // token) is no work for the first frame, nor for a dock whose user never
    // installed the hooks: the settings page, a tile or a card makes it then.
    QPointer<DockStore> weak(this);
    m_claudeCodeCheck.replace(m_deps.scheduler.after(this, claudeCodeHookCheckDelay, [weak] {
        // Much can change during the delay: the service may exist by now, or the dock may be
        // stopped, suspended or quitting.
        if (!weak || weak->m_claudeCode || !weak->m_started || weak->m_isSuspended || weak->m_terminating)
            return;
        if (ClaudeCodeService::hooksInPlace(weak->standardDefaults(), weak->claudeCodeSettingsFile(),
                                            claudeCodeHookPort))
            weak->claudeCode().start();
    }));
}

// Runs for a suspension and from stop(), and also for a store suspended before its first start, so
// each service here has to accept a stop while it is not running. Claude Code is left alone;
// stop() ends it separately.
void DockStore::suspend()
{
    m_deps.workspace.stopWindowScan();
    for (const auto& task : std::as_const(m_quitRefreshTasks))
        task->cancel();
    m_quitRefreshTasks.clear();

    m_clipboardPaste->stop();
    m_clipboard->stop();
    m_notificationBadges->stop();
    m_trash->stop();
    m_calendar->stop();
    m_browsers->stop();
    // Those made on first use stop when made: a lock or a quit makes none.
    if (m_chatGPT)
        m_chatGPT->setMonitoring(false);
    if (m_jwLibrary)
        m_jwLibrary->stop();
    if (m_xcode)
        m_xcode->cancelPolling();
    if (m_calculator)
        m_calculator->stop();
    m_terminal->stop();
    m_windowSpace->stop();
    m_media->stopAll();
    if (m_editorProjects)
        m_editorProjects->retainEditors({});
    if (m_meetings)
        m_meetings->setMonitoredApplications({});
}

// The terminating flag goes up first, so that work put off earlier, such as the Claude Code check
// or the refresh after a language change, gives up. The steps run in the order they are added, and
// done follows the last. Each step has to call finished on every path, also when the store is
// gone; a path that forgets it costs the step's whole time limit.
void DockStore::prepareForTermination(std::function<void()> done)
{
    m_terminating = true;
    m_windowSpace->stop();
    m_clipboard->stop();
    m_notificationBadges->stop();
    m_trash->stop();

    m_termination = std::make_unique<DockStoreTermination>(m_deps.scheduler, this, terminationStepTimeout);
    QPointer<DockStore> weak(this);
    m_termination->add(QStringLiteral("pending clipboard save"), [weak](std::function<void()> finished) {
        if (weak && weak->m_clipboard->hasPendingSave())
            weak->m_clipboard->cancelPendingSave(weak, std::move(finished));
        else
            finished();
    });
    // Begins once the step above has finished or run out of time.
    m_termination->add(QStringLiteral("clipboard flush"), [weak](std::function<void()> finished) {
        if (weak)
            weak->m_clipboard->flushPendingSave(weak, std::move(finished));
        else
            finished();
    });
    // Files handed to the dock are carried to the end within the bound.
    m_termination->add(QStringLiteral("folder transfers"), [weak](std::function<void()> finished) {
        // With transfers under way the callback is only stored. The code that ends the last
        // transfer has to call it, or this step lasts until its time limit.
        if (!weak || weak->m_folderTransfers.isEmpty())
            finished();
        else
            weak->m_folderTransfersDone = std::move(finished);
    });
    m_termination->add(QStringLiteral("moves to the Trash"), [weak](std::function<void()> finished) {
        if (weak)
            weak->m_trash->whenRecyclingIdle(weak, std::move(finished));
        else
            finished();
    });
    // Comes last and brings a time limit of its own in place of terminationStepTimeout.
    m_termination->add(
        QStringLiteral("system Dock restore"),
        [weak](std::function<void()> finished) {
            if (weak)
                weak->m_systemDock->finish(weak->m_preferences.restoreSystemDockOnExit, weak, std::move(finished));
            else
                finished();
        },
        SystemDockVisibilityService::finishTimeLimit);
    m_termination->run(std::move(done));
}

// Returns a copy of the names of the steps that ran past their limit, and an empty list before
// prepareForTermination().
QStringList DockStore::terminationTimedOut() const
{
    return m_termination ? m_termination->timedOut() : QStringList();
}

// m_started falls first, so a link icon request or Claude Code check that comes later returns
// early. The observer list is emptied after the disconnecting, so the next start() connects
// afresh.
void DockStore::stop()
{
    m_started = false;
    suspend();
    for (const auto& connection : std::as_const(m_observers))
        QObject::disconnect(connection);
    m_observers.clear();
    m_claudeCodeCheck.cancel();
    if (m_claudeCode)
        m_claudeCode->stop();
    m_deps.persistence.saveItemConfigurations(m_itemConfigurations);
}

BrowserFaviconService& DockStore::favicons() const
{
    return m_deps.favicons ? *m_deps.favicons : BrowserFaviconService::shared();
}

// Asks for an icon once per shortcut id, leaving out local files. The id is noted before the
// request is made, so a repeated call skips it even if no icon came back.
void DockStore::requestLinkIcons()
{
    if (!m_started)
        return;
    BrowserFaviconService& favicons = this->favicons();
    for (const DockShortcut& shortcut : std::as_const(m_shortcuts)) {
        if (shortcut.url.isLocalFile() || m_requestedLinkIcons.contains(shortcut.id))
            continue;
        m_requestedLinkIcons.insert(shortcut.id);
        QPointer<DockStore> weak(this);
        const QString id = shortcut.id;
        const QUrl url = shortcut.url;
        // The service is held by reference and must outlive this queued task; the id and the
        // address are copied because the list may change before it runs.
        m_deps.scheduler.after(this, 0.0, [weak, &favicons, id, url] {
            if (!weak)
                return;
            favicons.siteIcon(url, weak, [weak, id](std::optional<QImage> icon) {
                if (!weak || !icon)
                    return;
                // Looked up again by id, since the shortcut may have moved or gone while the icon
                // was fetched. If it is gone, the icon is dropped.
                for (DockShortcut& shortcut : weak->m_shortcuts) {
                    if (shortcut.id != id)
                        continue;
                    // Equal keys mean the same image, so an unchanged icon sends no change notice.
                    if (shortcut.icon.cacheKey() != icon->cacheKey()) {
                        shortcut.icon = *icon;
                        weak->notifyChanged();
                    }
                    return;
                }
            });
        });
    }
}

// --- Workspace events ---

void DockStore::handleWorkspaceNotification(WorkspaceEvent event,
                                            const std::optional<RunningApplicationInfo>& application)
{
    // Only a termination fills these in; the other events leave both empty and end in a plain
    // refresh.
    std::optional<int> pid;
    std::optional<QUrl> bundleURL;
    if (event == WorkspaceEvent::terminate && application) {
        pid = application->pid;
        // Only a regular application with a bundle path can become a recent one; any other that
        // ends is still marked terminated by its pid.
        if (application->activationPolicy == ActivationPolicy::Regular && !application->bundlePath.isEmpty())
            bundleURL = application->bundleURL();
    }
    QPointer<DockStore> weak(this);
    m_deps.scheduler.after(this, 0.0, [weak, pid, bundleURL] {
        if (!weak)
            return;
        if (pid)
            weak->m_deps.workspace.markTerminated(*pid);
        if (bundleURL)
            weak->noteRecentApplication(*bundleURL);
        weak->scheduleRefresh();
    });
}

// The first request sets the time. Calls made while it waits join it and do not push it back, so a
// steady stream of events cannot hold the refresh off.
void DockStore::scheduleRefresh()
{
    if (m_scheduledRefresh.isActive())
        return;
    QPointer<DockStore> weak(this);
    m_scheduledRefresh.replace(m_deps.scheduler.after(this, refreshDelay, [weak] {
        if (!weak)
            return;
        // Cleared before the refresh, so that a request made during it is scheduled and not taken
        // for one already waiting.
        weak->m_scheduledRefresh.cancel();
        weak->refreshApplications();
    }));
}

// Puts the application that just quit at the head of the recent ones, unless it is pinned or
// cannot be resolved. With A, B, C stored, a quit of B gives B, A, C, cut to the maximum length.
void DockStore::noteRecentApplication(const QUrl& bundleURL)
{
    if (!hasApplicationExtension(bundleURL)) // "Mail.app/" counts too
        return;
    const auto quit = m_deps.workspace.makeApplication(bundleURL, false);
    if (!quit)
        return;
    if (pinnedIdentities().contains(quit->id))
        return;
    QList<QUrl> recents = {bundleURL};
    for (const QUrl& url : std::as_const(m_recentURLs)) {
        const auto application = m_deps.workspace.makeApplication(url, false);
        // Compared by id, so the same application under another path is dropped as a duplicate. An
        // entry that no longer resolves keeps its place.
        if (!application || application->id != quit->id)
            recents.append(url);
    }
    recents = recents.mid(0, maximumRecentApplications);
    // Quitting the same application twice in a row leaves the list as it was, and nothing is
    // written.
    if (recents != m_recentURLs) {
        m_recentURLs = recents;
        m_deps.persistence.saveRecentApplications(m_recentURLs);
    }
}

} // namespace morvick
