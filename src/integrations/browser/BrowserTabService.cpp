/*
 * Keeps a tab list, an error and page-media states for each browser, keyed by its bundle
 * identifier, and tells observers when they change. A browser passes from setWantedBrowsers
 * through connect and openIfPermitted to refresh; the end of each read sets the next poll, so
 * reading goes on by itself while the browser stays wanted. Window watches, tab actions and an
 * opened card feed extra reads into the same refresh. Results come back through callbacks that
 * first check a QPointer to the service, and reads also compare m_generation, which stop() raises,
 * so an answer from an earlier run changes no list.
 */
#include "integrations/browser/BrowserTabService.h"

#include "foundation/Clock.h"
#include "foundation/Scheduler.h"
#include "foundation/SerialWorker.h"
#include "system/session/DesktopActivityGate.h"
#include "system/workspace/AutomationPermission.h"
#include "system/workspace/AutomationService.h"
#include "system/workspace/NativeAppActivityWatch.h"

#include <QCoreApplication>
#include <QPointer>
#include <algorithm>
#include <limits>

namespace morvick {

BrowserTabService::BrowserTabService(QObject* parent)
    : Observable(parent)
{
}

// The scheduler and the gate are held by reference, and accessibility and permission as plain
// pointers, so their owners must keep them alive longer than this service. The three automation
// runners are owned and go with it.
BrowserTabService::BrowserTabService(Dependencies dependencies, QObject* parent)
    : Observable(parent)
    , m_deps(std::make_unique<Dependencies>(std::move(dependencies)))
{
}

// Defined here because the header only forward-declares the types its unique_ptr members own;
// destroying them needs the full types included above.
BrowserTabService::~BrowserTabService() = default;

// Built without asking the browser: runAction and controlMedia hand it out when isRunning says no,
// before any script is sent.
Error BrowserTabService::browserClosed()
{
    return Error{QString::fromLatin1(AutomationService::errorDomain), -600,
                 QCoreApplication::translate("BrowserTab", "The browser is closed.")};
}

// Asked anew at the start of each operation, because the gate can suspend between two calls. The
// order matters: m_deps is null after the plain constructor and must be tested before it is
// followed.
bool BrowserTabService::ready() const
{
    return m_deps && m_deps->tabs && !m_deps->gate.suspended();
}

namespace {

// The browsers whose pages take the media script: Safari and the Chromium family.
bool readsPageMedia(const QString& browser)
{
    return browser == QLatin1String("com.apple.Safari") || BrowserTab::isChromium(browser);
}

// Works on keys in the form mediaKey builds, the browser, a colon and the tab's identity. The
// colon belongs to the prefix: without it, removing "com.google.Chrome" would also take the keys
// of "com.google.Chrome.beta".
template <class Map>
bool removeKeysOf(Map& map, const QString& browser)
{
    const QString prefix = browser + QLatin1Char(':');
    bool removed = false;
    for (auto it = map.begin(); it != map.end();) {
        if (it.key().startsWith(prefix)) {
            // erase() already returns the entry after the removed one, so the iterator advances by
            // itself only in the other branch; advancing in both would skip entries.
            it = map.erase(it);
            removed = true;
        } else {
            ++it;
        }
    }
    return removed;
}

} // namespace

// Works in three passes: browsers that left the set are wound down, connected ones get their watch
// and poll back, and unconnected running ones are connected. Going from Safari and Chrome to
// Chrome alone ends Safari's work and leaves Chrome's waiting poll as it is.
void BrowserTabService::setWantedBrowsers(const QSet<QString>& bundleIdentifiers)
{
    // Taken before m_wanted is overwritten, as the old set is needed for the difference.
    const QSet<QString> dropped = m_wanted - bundleIdentifiers;
    m_wanted = bundleIdentifiers;
    for (const QString& browser : dropped)
        endWork(browser);
    // A browser shown again after a while away is still connected: it is
    // watched again and read at the poll's pace.
    for (const QString& browser : bundleIdentifiers)
        if (m_connected.contains(browser)) {
            startWatching(browser);
            // A poll is set only where none waits and no read runs. Setting one regardless would
            // restart the wait on each call and keep pushing the read back; a running read sets
            // its own poll when it ends.
            if (ready() && !m_polls.value(browser).isActive() && !m_reading.contains(browser))
                schedulePoll(browser);
        }
    // Each running browser is connected by itself once; the user's connect
    // control is not limited so.
    for (const QString& browser : bundleIdentifiers) {
        // A browser that is not running is passed over before it is marked as attempted, so a
        // later call with the same set can still connect it once it has started.
        if (!ready() || m_connected.contains(browser) || m_attempted.contains(browser)
            || !BrowserTab::supportedBrowserIdentifiers().contains(browser)
            || (m_deps->isRunning && !m_deps->isRunning(browser)))
            continue;
        m_attempted.insert(browser);
        // Without asking the user: a connection the service makes by itself must not bring up a
        // consent prompt.
        connect(browser, false);
    }
}

// Called after m_wanted has the new set. A read still in flight is not withdrawn; its callback in
// refresh finds the browser unwanted and drops the list.
void BrowserTabService::endWork(const QString& browser)
{
    // Its tabs and errors stay on show until the service stops.
    stopWatching(browser);
    m_polls.take(browser).cancel();
    m_refreshRequests.take(browser).cancel();
    m_followups.take(browser).cancel();
    m_followupChains.remove(browser);
    m_reading.remove(browser);
    m_pendingRead.remove(browser);
    // Its connection stays too: it was tried once already, and is not tried
    // again until the service stops.
    const bool changed = m_loading.remove(browser);
    // The result is not needed: the visible rows are internal bookkeeping with no getter, so
    // losing them is nothing to announce.
    removeKeysOf(m_visibleMedia, browser);
    if (changed)
        notifyChanged();
}

QString BrowserTabService::consentText()
{
    return QCoreApplication::translate("BrowserTab", "Enable this browser in Integrations to read its tabs.");
}

// Within this class the name hides QObject::connect, so a signal connection made here must be
// written with its QObject qualifier.
void BrowserTabService::connect(const QString& browser, bool askUser)
{
    if (!ready() || !m_wanted.contains(browser) || !BrowserTab::supportedBrowserIdentifiers().contains(browser))
        return;
    bool changed = false;
    if (!m_connected.contains(browser)) {
        // Counts as connected at once, before consent or a first read has come back.
        // openIfPermitted takes this back on a refusal, and so does refresh when a read fails with
        // notPermittedCode.
        m_connected.insert(browser);
        changed = true;
    }
    // The |= form makes sure the old error is removed even when changed is already true; a
    // short-circuiting || would skip the removal.
    changed |= m_errors.remove(browser) > 0;
    if (changed)
        notifyChanged();
    startWatching(browser);
    openIfPermitted(browser, askUser);
}

// Can be called as often as wanted: the same process keeps its watch, a new process replaces it,
// and no process or no Accessibility trust ends it. Each poll calls it, which is how a restarted
// browser gets a watch on its new process.
void BrowserTabService::startWatching(const QString& browser)
{
    Accessibility* accessibility = m_deps ? m_deps->accessibility : nullptr;
    const int pid = accessibility && m_deps->processOf && accessibility->isProcessTrusted(false)
        ? m_deps->processOf(browser)
        : 0;
    if (pid <= 0) {
        stopWatching(browser);
        return;
    }
    // An unwatched browser gives 0 here, which cannot equal pid because values of 0 and below
    // returned above.
    if (m_watcherPIDs.value(browser) == pid)
        return;
    stopWatching(browser);
    auto watch = std::make_unique<NativeAppActivityWatch>(*accessibility, m_deps->scheduler, m_deps->gate);
    NativeActivityWatchOptions options;
    options.windowNotifications = {QString::fromLatin1(ax::titleChanged), QString::fromLatin1(ax::elementDestroyed)};
    options.interval = watchCoalescing;
    QPointer<BrowserTabService> self(this);
    watch->start(pid, options, [self, browser] {
        // On the watch's queue: the read is asked for on the main thread.
        QMetaObject::invokeMethod(
            self, [self, browser] {
                if (self)
                    self->requestRefresh(browser);
            },
            Qt::QueuedConnection);
    });
    // The watch and its process number are stored together and removed together in stopWatching.
    // An entry in m_watcherPIDs without a watch would make the test above skip a browser nobody
    // watches.
    m_watchers[browser] = std::move(watch);
    m_watcherPIDs.insert(browser, pid);
}

// Does nothing for a browser without a watch, so callers need not check first. The watch is
// stopped before it is erased, which destroys it.
void BrowserTabService::stopWatching(const QString& browser)
{
    m_watcherPIDs.remove(browser);
    const auto found = m_watchers.find(browser);
    if (found == m_watchers.end())
        return;
    found->second->stop();
    m_watchers.erase(found);
}

void BrowserTabService::openIfPermitted(const QString& browser, bool askUser)
{
    if (!m_deps->permission) {
        refresh(browser);
        return;
    }
    // The consent test may show the system's prompt: it runs on the
    // permission worker, one at a time, and asks nothing while the desktop
    // is inactive.
    QPointer<BrowserTabService> self(this);
    // Compared when the answer arrives: a consent prompt can stay open for long, and stop() may
    // have run meanwhile.
    const quint64 generation = m_generation;
    // Nothing reads the browser until the answer is in.
    m_asking.insert(browser);
    m_deps->permission->status(browser, askUser, this, [self, browser, generation](int status) {
        // Tested before m_asking is touched. stop() has cleared that set, so an entry found there
        // now would belong to a newer question.
        if (!self || self->m_generation != generation)
            return;
        self->m_asking.remove(browser);
        // The answer is left unused while the desktop is inactive. The browser stays in
        // m_connected, so the next setWantedBrowsers call once ready gives it a poll, which reads
        // it.
        if (self->m_deps->gate.suspended())
            return;
        if (status == AutomationPermission::allowedStatus) {
            self->refresh(browser);
            return;
        }
        // Refused, nothing reads the browser: no watch asks for reads either.
        self->stopWatching(browser);
        bool changed = self->m_connected.remove(browser);
        changed |= self->m_loading.remove(browser);
        if (self->m_errors.value(browser) != consentText()) {
            self->m_errors.insert(browser, consentText());
            changed = true;
        }
        if (changed)
            self->notifyChanged();
    });
}

void BrowserTabService::stop()
{
    // Work in flight finds another generation when it comes back and drops
    // its result. What was read and the marks of running actions stay.
    ++m_generation;
    m_finishedHold = false;
    // A hold timer still waiting now finds another token and does nothing when it fires.
    ++m_holdToken;
    m_loading.clear();
    m_reading.clear();
    m_asking.clear();
    // With the attempts forgotten, the next setWantedBrowsers connects running browsers by itself
    // again.
    m_attempted.clear();
    m_connected.clear();
    // keys() returns a separate list, so stopWatching may remove entries from the hash while this
    // loop runs.
    for (const QString& browser : m_watcherPIDs.keys())
        stopWatching(browser);
    // The tasks are cancelled while their handles are still held; once the hashes are cleared
    // below, nothing is left here to cancel them by.
    for (TaskHandle& task : m_polls)
        task.cancel();
    for (TaskHandle& task : m_refreshRequests)
        task.cancel();
    for (TaskHandle& task : m_followups)
        task.cancel();
    m_polls.clear();
    m_refreshRequests.clear();
    m_followups.clear();
    m_followupChains.clear();
    m_wanted.clear();
    m_pendingRead.clear();
    m_inspecting.clear();
    m_visibleMedia.clear();
    m_mediaReads.clear();
    m_mediaStates.clear();
    m_lastMediaRead.clear();
    notifyChanged();
}

// Sets a single wait, not a repeating timer: the read it starts sets the next one through
// finishRead, or directly when the browser is not running. The pace therefore adapts after each
// read.
void BrowserTabService::schedulePoll(const QString& browser)
{
    // The pace is chosen before each wait: a card opening meanwhile asks for
    // its own read instead.
    double interval = backgroundPollInterval;
    // Tested from the shortest wait to the longest, so the most urgent reason wins: Chrome in
    // front with its card open and a download running waits 1 second, not 2 or 5.
    if (browser == ChromeDownloadReader::bundleIdentifier && m_chromeDownload.active)
        interval = downloadPollInterval;
    else if (m_inspecting.contains(browser))
        interval = inspectingPollInterval;
    else if (m_deps->isFrontmost && m_deps->isFrontmost(browser))
        interval = pollInterval;
    QPointer<BrowserTabService> self(this);
    TaskHandle task = m_deps->scheduler.after(this, interval, [self, browser] {
        if (!self || !self->m_wanted.contains(browser))
            return;
        // The browser may have started again under another process.
        self->startWatching(browser);
        self->refresh(browser);
    });
    // Replaces a poll still waiting, which keeps at most one per browser however many reads have
    // ended.
    m_polls.take(browser).cancel();
    m_polls.insert(browser, task);
}

void BrowserTabService::requestRefresh(const QString& browser)
{
    if (!m_deps || m_refreshRequests.value(browser).isActive())
        return;
    QPointer<BrowserTabService> self(this);
    m_refreshRequests.insert(browser, m_deps->scheduler.after(this, refreshDelay, [self, browser] {
        if (!self)
            return;
        self->m_refreshRequests.remove(browser);
        self->refresh(browser);
    }));
}

// `then` also runs when no read is made or the read fails, so callers can hang their reply on it
// and must not take it as a sign of success. It is dropped only when the service is destroyed
// before the read returns.
void BrowserTabService::refresh(const QString& browser, std::function<void()> then)
{
    // Holds `then` by reference and serves the early returns alone; further down `then` is moved
    // into the read's callback and must not be used through this any more.
    const auto done = [&then] {
        if (then)
            then();
    };
    // A poll that fires while the desktop is inactive ends here without setting another;
    // setWantedBrowsers starts polling again for a connected browser.
    if (!ready() || !m_wanted.contains(browser) || !BrowserTab::supportedBrowserIdentifiers().contains(browser))
        return done();
    if (m_asking.contains(browser))
        return done();
    if (m_reading.contains(browser)) {
        // A set, so however many asks come during one read, a single further read follows.
        m_pendingRead.insert(browser);
        return done();
    }
    if (m_deps->isRunning && !m_deps->isRunning(browser)) {
        // A browser that quit has no tabs, which is no failure; it is not
        // asked, so not launched.
        bool changed = m_errors.remove(browser) > 0;
        // An absent entry means not read yet and counts as a change too, so observers can tell it
        // from a browser known to have no tabs.
        if (!m_tabs.contains(browser) || !m_tabs.value(browser).isEmpty()) {
            m_tabs.insert(browser, {});
            changed = true;
        }
        if (changed)
            notifyChanged();
        // Polling goes on although nothing was read; this is how a browser that starts again is
        // noticed.
        schedulePoll(browser);
        return done();
    }
    const quint64 generation = m_generation;
    // Marked before the job is handed over, so that a refresh asked for from here on folds into
    // this read.
    m_reading.insert(browser, generation);
    if (!m_tabs.contains(browser) && !m_loading.contains(browser)) {
        m_loading.insert(browser);
        notifyChanged();
    }
    // Remembered to spot an action that overlaps this read; runAction raises the number.
    const int revision = m_revisions.value(browser);
    QPointer<BrowserTabService> self(this);
    m_deps->tabs->perform<Result<QList<BrowserTab>>>(
        this, [browser](AutomationService& automation) { return automation.browserTabs(browser); },
        [self, browser, generation, revision, then = std::move(then)](Result<QList<BrowserTab>> read) {
            if (!self)
                return;
            // finishRead comes before `then`, so the browser no longer counts as being read when
            // the caller's step runs and may ask for a new read.
            const auto finish = [&] {
                self->finishRead(browser, generation);
                if (then)
                    then();
            };
            // After a stop finishRead leaves the new run's marks alone, but `then` still runs, so
            // an action waiting for this read gets its reply.
            if (self->m_generation != generation || !self->m_wanted.contains(browser))
                return finish();
            if (self->m_revisions.value(browser) != revision) {
                // An action changed the browser meanwhile: this list may be older.
                self->m_pendingRead.insert(browser);
                return finish();
            }
            bool changed = false;
            if (read) {
                // The second test is for a first read that finds no tabs: value() gives an empty
                // list for a missing entry, which would look unchanged, and the entry would not be
                // stored.
                if (self->m_tabs.value(browser) != *read || !self->m_tabs.contains(browser)) {
                    self->m_tabs.insert(browser, *read);
                    changed = true;
                }
                changed |= self->m_errors.remove(browser) > 0;
                if (!self->m_connected.contains(browser)) {
                    self->m_connected.insert(browser);
                    changed = true;
                }
            } else if (!read.error().isCancellation()) {
                // A withdrawn read is no failure to show.
                if (self->m_errors.value(browser) != read.error().message) {
                    // The tabs read earlier stay beside the error; a failed read does not empty
                    // the list.
                    self->m_errors.insert(browser, read.error().message);
                    changed = true;
                }
                // Only a missing permission undoes the connection. After other failures the
                // browser stays connected and the next poll tries again.
                if (read.error().code == notPermittedCode)
                    changed |= self->m_connected.remove(browser);
            }
            if (changed)
                self->notifyChanged();
            if (read) {
                if (browser == ChromeDownloadReader::bundleIdentifier)
                    self->readChromeDownloads();
                self->refreshVisibleMedia(browser);
            }
            finish();
        });
}

// The common end of a read, whether it succeeded, failed or was dropped. A read from before a stop
// must not touch anything here, since m_reading may already hold a read of the new run.
void BrowserTabService::finishRead(const QString& browser, quint64 generation)
{
    if (m_generation != generation)
        return;
    m_reading.remove(browser);
    if (m_loading.remove(browser))
        notifyChanged();
    if (!m_wanted.contains(browser))
        return;
    // The poll below is set even when one more read was asked for; when that read ends, its own
    // poll replaces this one.
    if (m_pendingRead.remove(browser))
        requestRefresh(browser);
    schedulePoll(browser);
}

// A refusal, a failed scan and a page without links all give an empty list, so the caller cannot
// tell them apart. On a refusal `done` runs before this method returns.
void BrowserTabService::scanIconLinks(const BrowserTab& tab, const QString& browser, QObject* context,
                                      std::function<void(QList<QUrl>)> done)
{
    // A browser that quit is not launched to be asked.
    if (!ready() || !m_deps->icons || (m_deps->isRunning && !m_deps->isRunning(browser)))
        return done({});
    m_deps->icons->perform<Result<QList<QUrl>>>(
        context, [tab, browser](AutomationService& automation) { return automation.tabIconURLs(tab, browser); },
        [done = std::move(done)](Result<QList<QUrl>> links) { done(links ? *links : QList<QUrl>()); });
}

void BrowserTabService::readChromeDownloads()
{
    // One read at a time. A call that comes too early is not kept, because the next successful tab
    // read of Chrome asks again.
    if (m_readingDownloads || !m_deps->accessibility)
        return;
    const int pid = m_deps->processOf ? m_deps->processOf(ChromeDownloadReader::bundleIdentifier) : 0;
    if (!m_downloadReader)
        m_downloadReader = std::make_unique<SerialWorker>(QStringLiteral("Chrome downloads"));
    m_readingDownloads = true;
    QPointer<BrowserTabService> self(this);
    const quint64 generation = m_generation;
    // The worker gets these pointers and not the service, whose members belong to the main thread.
    // Both objects must outlive a job still running.
    Accessibility* accessibility = m_deps->accessibility;
    const Clock* clock = &m_deps->scheduler.clock();
    m_downloadReader->run<ChromeDownloadState>(
        this, [accessibility, pid, clock] { return ChromeDownloadReader::read(*accessibility, pid, *clock); },
        [self, generation](ChromeDownloadState state) {
            if (!self)
                return;
            // Cleared before the generation is compared: after a stop the mark would otherwise
            // stay set and Chrome's downloads would not be read again.
            self->m_readingDownloads = false;
            // A read begun before the service stopped is stale.
            if (self->m_generation == generation)
                self->applyChromeDownload(state);
        });
}

// Compares the new state with the stored one, so the stored one must not be replaced before the
// end. A download that stops running without being reported as completed does not count as
// finished.
void BrowserTabService::applyChromeDownload(const ChromeDownloadState& state)
{
    // The download that was running has finished.
    bool finished = m_chromeDownload.active && state.completed && !state.active;
    if (finished) {
        ++m_downloadCompletions;
        // Each finish restarts the hold.
        m_finishedHold = true;
        // Ties the timer to this finish. Say a download ends at 0 seconds with token 1, a new one
        // shows at 0.2 and raises it to 2, and that one ends at 0.5 with token 3: the first timer
        // fires at 0.7, finds 3 instead of 1 and leaves the second hold running until 1.2.
        const quint64 token = ++m_holdToken;
        QPointer<BrowserTabService> self(this);
        m_deps->scheduler.after(this, finishedHold, [self, token] {
            if (self && self->m_holdToken == token && self->m_finishedHold) {
                self->m_finishedHold = false;
                self->notifyChanged();
            }
        });
    } else if (state.active && m_finishedHold) {
        // A new download ends the hold at once.
        m_finishedHold = false;
        ++m_holdToken;
        finished = true; // something to show either way
    }
    // The hold can change while the state compares equal; that case is announced here.
    if (!set(m_chromeDownload, state) && finished)
        notifyChanged();
}

void BrowserTabService::putError(const QString& browser, const Error& error)
{
    // A cancellation is the user's or the desktop's doing, not a failure.
    if (!error.isCancellation() && m_errors.value(browser) != error.message) {
        m_errors.insert(browser, error.message);
        notifyChanged();
    }
}

// On a refusal `outcome` runs before this method returns, otherwise when the job is done. The
// generation is deliberately not compared: an action that outlives a stop must still reach its
// caller, which clears marks such as m_closing.
void BrowserTabService::runAction(const QString& browser, std::function<Status(AutomationService&)> job,
                                  bool needsRunning, std::function<void(Status)> outcome)
{
    // Reported as a cancellation, which putError passes over, so an inactive desktop leaves no
    // error on show.
    if (!ready())
        return outcome(fail(Error::cancelled()));
    if (needsRunning && m_deps->isRunning && !m_deps->isRunning(browser))
        return outcome(fail(browserClosed()));
    // A read begun before the action must not overwrite what it does.
    ++m_revisions[browser];
    QPointer<BrowserTabService> self(this);
    m_deps->tabs->perform<Status>(this, std::move(job), [self, browser, outcome](Status status) {
        if (!self)
            return;
        // Counted a second time because a read may begin after the action was queued. With the
        // revision at 4, the action makes it 5; a read begun then remembers 5, and success makes
        // it 6, so that list is dropped too.
        if (status)
            ++self->m_revisions[browser];
        outcome(std::move(status));
    });
}

namespace {

// Runs the script a builder gave; a builder that gave none means the browser
// or tab cannot be scripted so.
std::function<Status(AutomationService&)> scriptJob(std::optional<QString> script)
{
    // A missing script becomes an ordinary failure of the job, so callers handle it like any other
    // script error. The job owns the script text and touches nothing of the service.
    return [script = std::move(script)](AutomationService& automation) -> Status {
        if (!script)
            return fail(AutomationService::featureUnsupported());
        if (auto result = automation.run(*script); !result)
            return fail(result.error());
        return {};
    };
}

void reply(const BrowserTabService::Done& done, Status status)
{
    if (done)
        done(std::move(status));
}

} // namespace

void BrowserTabService::selectTab(const BrowserTab& tab, const QString& browser, Done done)
{
    QPointer<BrowserTabService> self(this);
    runAction(browser, scriptJob(BrowserTab::selectScript(tab, browser)), true, [self, browser, done](Status status) {
        if (!self)
            return;
        // The error goes in after the read, whose success would clear it.
        self->refresh(browser, [self, browser, done, status] {
            if (self && !status)
                self->putError(browser, status.error());
            reply(done, status);
        });
    });
}

void BrowserTabService::closeTab(const BrowserTab& tab, const QString& browser, Done done)
{
    const QString id = tab.id();
    // A second close of the same tab is refused while the first runs. The mark stays until the
    // refresh after the action has called back, also when the close failed.
    if (m_closing.contains(id))
        return reply(done, fail(Error::cancelled()));
    m_closing.insert(id);
    notifyChanged();
    QPointer<BrowserTabService> self(this);
    runAction(browser, scriptJob(BrowserTab::closeScript(tab, browser)), true, [self, browser, id, done](Status status) {
        if (!self)
            return;
        // Waiting for the next list would leave the closed tab on show meanwhile. The entry is
        // looked up again because the list may have been replaced or removed since the close
        // began.
        if (status) {
            // The row goes at once, before the browser is read again.
            const auto found = self->m_tabs.find(browser);
            if (found != self->m_tabs.end()
                && found->removeIf([&id](const BrowserTab& each) { return each.id() == id; }) > 0)
                self->notifyChanged();
        }
        self->refresh(browser, [self, browser, id, done, status] {
            if (!self)
                return;
            if (status)
                self->scheduleFollowUp(browser);
            else
                self->putError(browser, status.error());
            if (self->m_closing.remove(id))
                self->notifyChanged();
            reply(done, status);
        });
    });
}

std::optional<QString> BrowserTabService::newWindowAction(const QStringList& launcherActions)
{
    for (const QString& action : launcherActions) {
        QString letters = action.toLower();
        // Reduces a name to its letters a to z: "new-window" and "NewWindow" both become
        // "newwindow", while "new-private-window" becomes "newprivatewindow" and does not match.
        // The original spelling is returned, not the reduced one.
        letters.removeIf([](QChar c) { return c < QLatin1Char('a') || c > QLatin1Char('z'); });
        if (letters == QLatin1String("newwindow"))
            return action;
    }
    return std::nullopt;
}

void BrowserTabService::openNewTab(const QString& browser, Done done)
{
    // A browser without scripts (any browser of this desktop) still opens a
    // window through its launcher; there are no tabs to read after it.
    if (ready() && !BrowserTab::supportedBrowserIdentifiers().contains(browser) && m_deps->openWindow
        && m_deps->openWindow(browser)) {
        if (m_errors.remove(browser) > 0)
            notifyChanged();
        return reply(done, {});
    }
    // Opening a tab is what launches a browser that is not running.
    QPointer<BrowserTabService> self(this);
    // This is the one action that passes false for needsRunning.
    runAction(browser, scriptJob(BrowserTab::newTabScript(browser)), false, [self, browser, done](Status status) {
        if (!self)
            return;
        // The list is not read again after a failure, so the error can be stored straight away
        // without a later read here clearing it.
        if (!status) {
            self->putError(browser, status.error());
            return reply(done, status);
        }
        self->refresh(browser, [self, browser, done] {
            if (self)
                self->scheduleFollowUp(browser);
            reply(done, {});
        });
    });
}

void BrowserTabService::scheduleFollowUp(const QString& browser)
{
    // A newer action's follow-ups replace those still waiting.
    const quint64 chain = ++m_followupSerial;
    m_followupChains.insert(browser, chain);
    followUp(browser, chain, 0);
}

// One step waits, reads and then calls the next. After the list was read for the action, step 0
// reads 0.15 seconds later, step 1 reads 0.5 seconds after that read ended, and step 2 is past the
// last delay and removes the chain.
void BrowserTabService::followUp(const QString& browser, quint64 chain, size_t step)
{
    m_followups.take(browser).cancel();
    if (step >= followUpDelays.size()) {
        m_followupChains.remove(browser);
        return;
    }
    QPointer<BrowserTabService> self(this);
    m_followups.insert(browser, m_deps->scheduler.after(this, followUpDelays[step], [self, browser, chain, step] {
        if (!self)
            return;
        self->refresh(browser, [self, browser, chain, step] {
            // False once a newer chain has started, and also after endWork or stop() removed the
            // entry: value() then gives 0, while chain numbers begin at 1.
            if (self && self->m_followupChains.value(browser) == chain)
                self->followUp(browser, chain, step + 1);
        });
    }));
}

void BrowserTabService::controlMedia(const BrowserTab& tab, const QString& browser,
                                     std::optional<BrowserMediaAction> action, Done done)
{
    if (!ready() || !m_deps->media)
        return reply(done, fail(Error::cancelled()));
    if (m_deps->isRunning && !m_deps->isRunning(browser))
        return reply(done, fail(browserClosed()));
    const QString key = mediaKey(browser, tab);
    // Only commands take the busy mark. A plain read neither sets it nor is refused because of it.
    if (action) {
        // One command per tab at a time; its buttons wait meanwhile.
        if (m_mediaBusy.contains(key))
            return reply(done, fail(Error::cancelled()));
        m_mediaBusy.insert(key);
        notifyChanged();
    }
    QPointer<BrowserTabService> self(this);
    const auto store = [self, key](const std::optional<BrowserTabMediaState>& state) {
        // An answer in no known form keeps the state it had.
        if (self && state && self->m_mediaStates.value(key) != *state) {
            self->m_mediaStates.insert(key, *state);
            self->notifyChanged();
        }
    };
    using MediaRead = Result<std::optional<BrowserTabMediaState>>;
    // Both the command and the read after it go through here; no command means the page is only
    // asked for its state.
    const auto run = [this, tab, browser](std::optional<BrowserMediaAction> command, std::function<void(MediaRead)> then) {
        m_deps->media->perform<MediaRead>(
            this,
            [tab, browser, command](AutomationService& automation) {
                return automation.controlBrowserMedia(tab, browser, command);
            },
            std::move(then));
    };
    const quint64 generation = m_generation;
    if (!action) {
        run(std::nullopt, [self, generation, store, browser, done](MediaRead state) {
            if (!self || self->m_generation != generation)
                return;
            if (state)
                store(*state);
            else if (state.error().message.toLower().contains(QLatin1String("javascript")))
                self->markMediaUnavailable(browser);
            reply(done, state ? Status() : Status(std::unexpected(state.error())));
        });
        return;
    }
    // The one way out of a command once the busy mark is set. A new path that skips it would leave
    // the tab's media buttons blocked, since stop() does not clear these marks.
    const auto end = [self, key, browser, done](Status status) {
        if (!self)
            return;
        if (!status)
            self->putError(browser, status.error());
        if (self->m_mediaBusy.remove(key))
            self->notifyChanged();
        reply(done, status);
    };
    // The first answer is stored at once, then comes a wait of 0.2 seconds, a second read and its
    // state. The busy mark covers the whole sequence, so no other command falls between the
    // command and its settled state.
    run(action, [self, store, end, run, browser](MediaRead state) {
        if (!self)
            return;
        if (!state)
            return end(std::unexpected(state.error()));
        store(*state);
        // The page answers a command before it settled; it is read again.
        self->m_deps->scheduler.after(self.data(), mediaSettleDelay, [self, store, end, run, browser] {
            if (!self)
                return;
            run(std::nullopt, [self, store, end, browser](MediaRead settled) {
                if (!self)
                    return;
                if (!settled)
                    return end(std::unexpected(settled.error()));
                store(*settled);
                // The page answered as asked: an earlier failure is over.
                if (self->m_errors.remove(browser) > 0)
                    self->notifyChanged();
                end({});
            });
        });
    });
}

// The mark covers the whole browser, not one tab, and holds back requestMediaRead; controlMedia
// does not look at it.
void BrowserTabService::markMediaUnavailable(const QString& browser)
{
    if (!m_mediaUnavailable.contains(browser)) {
        m_mediaUnavailable.insert(browser);
        notifyChanged();
    }
}

void BrowserTabService::requestMediaRead(const BrowserTab& tab, const QString& browser)
{
    const QString key = mediaKey(browser, tab);
    // The limit counts the reads of all browsers together. A request turned away is not queued; a
    // row still in view gets another chance after the next tab read.
    if (!ready() || !m_deps->media || !readsPageMedia(browser) || m_mediaUnavailable.contains(browser)
        || m_mediaReads.size() >= mediaReadsAtOnce || m_mediaBusy.contains(key) || m_mediaReads.contains(key))
        return;
    // A browser that quit is not launched to be asked.
    if (m_deps->isRunning && !m_deps->isRunning(browser))
        return;
    m_mediaReads.insert(key);
    // The time of the start is kept, whatever the outcome. A page that fails thus moves to the
    // back of the order in refreshVisibleMedia and does not take a slot from the others each time.
    m_lastMediaRead.insert(key, m_deps->scheduler.clock().continuousSeconds());
    const quint64 generation = m_generation;
    QPointer<BrowserTabService> self(this);
    m_deps->media->perform<Result<std::optional<BrowserTabMediaState>>>(
        this, [tab, browser](AutomationService& automation) { return automation.controlBrowserMedia(tab, browser, {}); },
        [self, key, browser, generation](Result<std::optional<BrowserTabMediaState>> state) {
            if (!self)
                return;
            // Gives the slot back before anything else, because each of the returns below must
            // leave it free.
            self->m_mediaReads.remove(key);
            if (!state) {
                // A page that refuses scripts stops the reads until the card opens again.
                if (state.error().message.toLower().contains(QLatin1String("javascript")))
                    self->markMediaUnavailable(browser);
                return;
            }
            // Only for the same service run and a row still on screen.
            if (self->m_generation != generation || !self->m_visibleMedia.contains(key))
                return;
            const auto known = self->m_mediaStates.constFind(key);
            const bool had = known != self->m_mediaStates.constEnd();
            // A successful answer without a state means there is none to show, so the old one
            // goes. controlMedia differs here: it keeps the old state.
            if (!*state) {
                if (had) {
                    self->m_mediaStates.remove(key);
                    self->notifyChanged();
                }
            } else if (!had || *known != **state) {
                self->m_mediaStates.insert(key, **state);
                self->notifyChanged();
            }
        });
}

void BrowserTabService::refreshVisibleMedia(const QString& browser)
{
    // A row not read before gets minus infinity, which sorts it first and passes the age test.
    // With rows read 3 seconds ago, 1 second ago and never, the unread one is asked first, then
    // the 3-second one; the last is younger than 1.2 seconds and waits.
    QList<std::pair<double, VisibleMedia>> shown;
    for (auto it = m_visibleMedia.constBegin(); it != m_visibleMedia.constEnd(); ++it)
        if (it->browser == browser)
            shown.append({m_lastMediaRead.value(it.key(), -std::numeric_limits<double>::infinity()), *it});
    // The rows read longest ago first; at most two reads start.
    std::ranges::stable_sort(shown, {}, &std::pair<double, VisibleMedia>::first);
    const double now = m_deps->scheduler.clock().continuousSeconds();
    for (const auto& [readAt, row] : shown)
        if (now - readAt > mediaReadAge)
            requestMediaRead(row.tab, row.browser);
}

void BrowserTabService::setMediaVisible(const BrowserTab& tab, const QString& browser, bool visible)
{
    const QString key = mediaKey(browser, tab);
    if (!visible) {
        // The state in m_mediaStates stays, so the row can show its last known media at once when
        // it comes back.
        m_visibleMedia.remove(key);
        return;
    }
    // Stored before the read is asked for, as requestMediaRead's callback drops answers for rows
    // not listed here.
    m_visibleMedia.insert(key, VisibleMedia{tab, browser});
    requestMediaRead(tab, browser);
}

void BrowserTabService::setInspecting(bool isInspecting, const QString& browser)
{
    if (!isInspecting) {
        m_inspecting.remove(browser);
        // The rows go with the card, so tab reads made while it is closed start no media reads for
        // them.
        removeKeysOf(m_visibleMedia, browser);
        return;
    }
    m_inspecting.insert(browser);
    // An open card tries the page scripts again.
    if (m_mediaUnavailable.remove(browser))
        notifyChanged();
    // The waiting poll may have been set at the 12-second pace. The end of this read replaces it
    // with one at the faster pace of an open card.
    requestRefresh(browser);
}

} // namespace morvick
