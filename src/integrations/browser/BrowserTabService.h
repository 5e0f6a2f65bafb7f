#pragma once

#include "foundation/Error.h"
#include "foundation/Observable.h"
#include "integrations/browser/BrowserTab.h"
#include "integrations/browser/ChromeDownloads.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>

namespace morvick {

class Accessibility;
class AutomationService;
class DesktopActivityGate;
class Scheduler;
class SerialWorker;

// The open tabs of the browsers the dock shows, and what their pages play.
// Each wanted browser is read when it is wanted, every few seconds while it
// runs and after each action; at most one read per browser runs, later asks
// fold into one more. Tab actions run one at a time on their own runner,
// page-media scripts on another. A browser that has quit is never launched by
// an action on one of its old tabs.
class BrowserTabService : public Observable {
    Q_OBJECT
public:
    using IsRunning = std::function<bool(const QString& bundleIdentifier)>;
    using Done = std::function<void(Status)>;
    static constexpr double pollInterval = 5;
    // Chrome is followed this closely while one of its downloads runs.
    static constexpr double downloadPollInterval = 1;

    struct Dependencies {
        Scheduler& scheduler;
        const DesktopActivityGate& gate;
        IsRunning isRunning;
        std::unique_ptr<AutomationService> tabs;
        std::unique_ptr<AutomationService> media;
        // Where Chrome's download controls are read; without it they are not.
        Accessibility* accessibility = nullptr;
        // The process of a running application (0 when none runs).
        std::function<int(const QString& bundleIdentifier)> processOf;
        // Runs the pages' icon-link scans, apart from the tab actions.
        std::unique_ptr<AutomationService> icons;
    };

    // Without dependencies it only keeps which browsers are wanted.
    explicit BrowserTabService(QObject* parent = nullptr);
    explicit BrowserTabService(Dependencies dependencies, QObject* parent = nullptr);
    ~BrowserTabService() override;

    // Reads exactly these browsers; an equal set leaves them alone.
    void setWantedBrowsers(const QSet<QString>& bundleIdentifiers);
    const QSet<QString>& wantedBrowsers() const { return m_wanted; }
    void stop();

    // --- Observed state, by browser ---
    const QHash<QString, QList<BrowserTab>>& tabs() const { return m_tabs; }
    const QHash<QString, QString>& errors() const { return m_errors; }
    // By browser, ":" and the tab's identity.
    const QHash<QString, BrowserTabMediaState>& mediaStates() const { return m_mediaStates; }
    // Chrome's downloads as its toolbar last showed them; kept while Chrome
    // cannot be read.
    const ChromeDownloadState& chromeDownload() const { return m_chromeDownload; }
    // Grows by one each time a running download is seen to finish.
    int downloadCompletionCount() const { return m_downloadCompletions; }
    bool readingDownloads() const { return m_readingDownloads; }
    // For a short while after a download finished, the tile shows it full.
    static constexpr double finishedHold = 0.7;
    bool showingFinishedDownload() const { return m_finishedHold; }
    static QString mediaKey(const QString& browser, const BrowserTab& tab) { return browser + QLatin1Char(':') + tab.id(); }

    // --- Operations ---
    void refresh(const QString& browser);
    void selectTab(const BrowserTab& tab, const QString& browser, Done done = {});
    void closeTab(const BrowserTab& tab, const QString& browser, Done done = {});
    void openNewTab(const QString& browser, Done done = {});
    // Reads (no action) or acts on the page's media and keeps its state.
    void controlMedia(const BrowserTab& tab, const QString& browser, std::optional<BrowserMediaAction> action,
                      Done done = {});

    // The icon links the live page of `tab` declares; none when it cannot be
    // asked. `done` runs on the main thread while `context` lives.
    void scanIconLinks(const BrowserTab& tab, const QString& browser, QObject* context,
                       std::function<void(QList<QUrl>)> done);

    // The refusal of an action on a browser that has quit.
    static Error browserClosed();

private:
    void runAction(const QString& browser, std::function<Status(AutomationService&)> job, Done done,
                   bool needsRunning = true);
    void schedulePoll(const QString& browser);
    void readChromeDownloads();
    void applyChromeDownload(const ChromeDownloadState& state);
    bool ready() const;

    std::unique_ptr<Dependencies> m_deps;
    QSet<QString> m_wanted;
    quint64 m_generation = 0;
    QHash<QString, QList<BrowserTab>> m_tabs;
    QHash<QString, QString> m_errors;
    QHash<QString, BrowserTabMediaState> m_mediaStates;
    QSet<QString> m_reading;
    QSet<QString> m_pendingRead;
    QSet<QString> m_polling;
    ChromeDownloadState m_chromeDownload;
    int m_downloadCompletions = 0;
    bool m_readingDownloads = false;
    bool m_finishedHold = false;
    quint64 m_holdToken = 0;
    std::unique_ptr<SerialWorker> m_downloadReader;
};

} // namespace morvick
