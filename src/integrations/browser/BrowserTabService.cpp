#include "integrations/browser/BrowserTabService.h"

#include "foundation/Clock.h"
#include "foundation/Scheduler.h"
#include "foundation/SerialWorker.h"
#include "system/session/DesktopActivityGate.h"
#include "system/workspace/AutomationService.h"

#include <QCoreApplication>
#include <QPointer>

namespace morvick {

BrowserTabService::BrowserTabService(QObject* parent)
    : Observable(parent)
{
}

BrowserTabService::BrowserTabService(Dependencies dependencies, QObject* parent)
    : Observable(parent)
    , m_deps(std::make_unique<Dependencies>(std::move(dependencies)))
{
}

BrowserTabService::~BrowserTabService() = default;

Error BrowserTabService::browserClosed()
{
    return Error{QString::fromLatin1(AutomationService::errorDomain), -600,
                 QCoreApplication::translate("BrowserTab", "The browser is closed.")};
}

bool BrowserTabService::ready() const
{
    return m_deps && m_deps->tabs && !m_deps->gate.suspended();
}

void BrowserTabService::setWantedBrowsers(const QSet<QString>& bundleIdentifiers)
{
    const QSet<QString> added = bundleIdentifiers - m_wanted;
    const QSet<QString> dropped = m_wanted - bundleIdentifiers;
    if (!set(m_wanted, bundleIdentifiers))
        return;
    bool changed = false;
    for (const QString& browser : dropped) {
        changed |= m_tabs.remove(browser) > 0;
        changed |= m_errors.remove(browser) > 0;
        for (auto it = m_mediaStates.begin(); it != m_mediaStates.end();) {
            if (it.key().startsWith(browser + QLatin1Char(':'))) {
                it = m_mediaStates.erase(it);
                changed = true;
            } else {
                ++it;
            }
        }
    }
    if (changed)
        notifyChanged();
    for (const QString& browser : added)
        refresh(browser);
}

void BrowserTabService::stop()
{
    // A read in flight still clears its own mark when it comes back.
    ++m_generation;
    m_finishedHold = false;
    ++m_holdToken;
    m_reading.clear();
    m_pendingRead.clear();
    m_polling.clear();
    m_tabs.clear();
    m_errors.clear();
    m_mediaStates.clear();
    set(m_wanted, QSet<QString>());
    notifyChanged();
}

void BrowserTabService::schedulePoll(const QString& browser)
{
    if (m_polling.contains(browser))
        return;
    m_polling.insert(browser);
    QPointer<BrowserTabService> self(this);
    const quint64 generation = m_generation;
    const bool followDownload = browser == ChromeDownloadReader::bundleIdentifier && m_chromeDownload.active;
    m_deps->scheduler.after(this, followDownload ? downloadPollInterval : pollInterval, [self, browser, generation] {
        if (!self || self->m_generation != generation)
            return;
        self->m_polling.remove(browser);
        if (self->m_wanted.contains(browser))
            self->refresh(browser);
    });
}

void BrowserTabService::refresh(const QString& browser)
{
    if (!ready() || !m_wanted.contains(browser) || !BrowserTab::supportedBrowserIdentifiers().contains(browser))
        return;
    if (m_reading.contains(browser)) {
        m_pendingRead.insert(browser);
        return;
    }
    if (m_deps->isRunning && !m_deps->isRunning(browser)) {
        // A browser that quit has no tabs; it is not asked, so not launched.
        const bool changed = m_tabs.remove(browser) > 0;
        if (changed)
            notifyChanged();
        return;
    }
    m_reading.insert(browser);
    QPointer<BrowserTabService> self(this);
    const quint64 generation = m_generation;
    m_deps->tabs->perform<Result<QList<BrowserTab>>>(
        this, [browser](AutomationService& automation) { return automation.browserTabs(browser); },
        [self, browser, generation](Result<QList<BrowserTab>> read) {
            if (!self || self->m_generation != generation)
                return;
            self->m_reading.remove(browser);
            if (!self->m_wanted.contains(browser))
                return;
            bool changed = false;
            if (read) {
                if (self->m_tabs.value(browser) != *read || !self->m_tabs.contains(browser)) {
                    self->m_tabs.insert(browser, *read);
                    changed = true;
                }
                changed |= self->m_errors.remove(browser) > 0;
                if (browser == ChromeDownloadReader::bundleIdentifier)
                    self->readChromeDownloads();
            } else if (!read.error().isCancellation() && self->m_errors.value(browser) != read.error().message) {
                // A withdrawn read is no failure to show.
                self->m_errors.insert(browser, read.error().message);
                changed = true;
            }
            if (changed)
                self->notifyChanged();
            if (self->m_pendingRead.remove(browser))
                self->refresh(browser);
            else
                self->schedulePoll(browser);
        });
}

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
    if (m_readingDownloads || !m_deps->accessibility)
        return;
    const int pid = m_deps->processOf ? m_deps->processOf(ChromeDownloadReader::bundleIdentifier) : 0;
    if (!m_downloadReader)
        m_downloadReader = std::make_unique<SerialWorker>(QStringLiteral("Chrome downloads"));
    m_readingDownloads = true;
    QPointer<BrowserTabService> self(this);
    const quint64 generation = m_generation;
    Accessibility* accessibility = m_deps->accessibility;
    const Clock* clock = &m_deps->scheduler.clock();
    m_downloadReader->run<ChromeDownloadState>(
        this, [accessibility, pid, clock] { return ChromeDownloadReader::read(*accessibility, pid, *clock); },
        [self, generation](ChromeDownloadState state) {
            if (!self)
                return;
            self->m_readingDownloads = false;
            // A read begun before the service stopped is stale.
            if (self->m_generation == generation)
                self->applyChromeDownload(state);
        });
}

void BrowserTabService::applyChromeDownload(const ChromeDownloadState& state)
{
    // The download that was running has finished.
    bool finished = m_chromeDownload.active && state.completed && !state.active;
    if (finished) {
        ++m_downloadCompletions;
        // Each finish restarts the hold.
        m_finishedHold = true;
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
    if (!set(m_chromeDownload, state) && finished)
        notifyChanged();
}

void BrowserTabService::runAction(const QString& browser, std::function<Status(AutomationService&)> job, Done done,
                                  bool needsRunning)
{
    const auto finish = [done](Status status) {
        if (done)
            done(std::move(status));
    };
    if (!ready())
        return finish(fail(Error::cancelled()));
    if (needsRunning && m_deps->isRunning && !m_deps->isRunning(browser))
        return finish(fail(browserClosed()));
    QPointer<BrowserTabService> self(this);
    m_deps->tabs->perform<Status>(this, std::move(job), [self, browser, finish](Status status) {
        if (!self)
            return;
        // Whatever happened, the list shows the browser as it is now.
        self->refresh(browser);
        finish(std::move(status));
    });
}

namespace {

// Runs the script a builder gave; a builder that gave none means the browser
// or tab cannot be scripted so.
std::function<Status(AutomationService&)> scriptJob(std::optional<QString> script)
{
    return [script = std::move(script)](AutomationService& automation) -> Status {
        if (!script)
            return fail(AutomationService::featureUnsupported());
        if (auto result = automation.run(*script); !result)
            return fail(result.error());
        return {};
    };
}

} // namespace

void BrowserTabService::selectTab(const BrowserTab& tab, const QString& browser, Done done)
{
    runAction(browser, scriptJob(BrowserTab::selectScript(tab, browser)), std::move(done));
}

void BrowserTabService::closeTab(const BrowserTab& tab, const QString& browser, Done done)
{
    runAction(browser, scriptJob(BrowserTab::closeScript(tab, browser)), std::move(done));
}

void BrowserTabService::openNewTab(const QString& browser, Done done)
{
    // Opening a tab is what launches a browser that is not running.
    runAction(browser, scriptJob(BrowserTab::newTabScript(browser)), std::move(done), false);
}

void BrowserTabService::controlMedia(const BrowserTab& tab, const QString& browser,
                                     std::optional<BrowserMediaAction> action, Done done)
{
    const auto finish = [done](Status status) {
        if (done)
            done(std::move(status));
    };
    if (!ready() || !m_deps->media)
        return finish(fail(Error::cancelled()));
    if (m_deps->isRunning && !m_deps->isRunning(browser))
        return finish(fail(browserClosed()));
    QPointer<BrowserTabService> self(this);
    const QString key = mediaKey(browser, tab);
    const quint64 generation = m_generation;
    m_deps->media->perform<Result<std::optional<BrowserTabMediaState>>>(
        this,
        [tab, browser, action](AutomationService& automation) {
            return automation.controlBrowserMedia(tab, browser, action);
        },
        [self, key, generation, finish](Result<std::optional<BrowserTabMediaState>> state) {
            if (!self || self->m_generation != generation)
                return;
            if (state && *state && self->m_mediaStates.value(key) != **state) {
                self->m_mediaStates.insert(key, **state);
                self->notifyChanged();
            }
            // An answer in no known form keeps the state it had.
            finish(state ? Status() : Status(std::unexpected(state.error())));
        });
}

} // namespace morvick
