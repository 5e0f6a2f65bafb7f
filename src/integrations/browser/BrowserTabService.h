#pragma once

#include "foundation/Error.h"
#include "foundation/Observable.h"
#include "foundation/Scheduler.h"
#include "integrations/browser/BrowserTab.h"
#include "integrations/browser/ChromeDownloads.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <array>
#include <functional>
#include <map>
#include <memory>

namespace morvick {

class Accessibility;
class AutomationPermission;
class AutomationService;
class DesktopActivityGate;
class NativeAppActivityWatch;
class Scheduler;
class SerialWorker;

// The open tabs of the browsers the dock shows, and what their pages play.
// Each wanted browser is read when it is connected, every few seconds after
// (faster in front, with its card open, while Chrome downloads) and after each
// action; at most one read per browser runs, later asks fold into one more.
// Every action counts a revision, and a read that overlapped one is dropped
// and made again. Tab actions run one at a time on their own runner,
// page-media scripts on another. A browser that has quit is never launched by
// an action on one of its old tabs.
class BrowserTabService : public Observable {
    Q_OBJECT
public:
    using IsRunning = std::function<bool(const QString& bundleIdentifier)>;
    using Done = std::function<void(Status)>;
    // How often a wanted browser is read: in the background, in front, with
    // its card open, and Chrome while one of its downloads runs.
    static constexpr double backgroundPollInterval = 12;
    static constexpr double pollInterval = 5;
    static constexpr double inspectingPollInterval = 2;
    static constexpr double downloadPollInterval = 1;
    // A read asked for while one runs starts this long after it ends.
    static constexpr double refreshDelay = 0.18;
    // After a close or a new tab the list is read again twice more.
    static constexpr std::array<double, 2> followUpDelays{0.15, 0.5};
    // A page's media is read again this long after a command.
    static constexpr double mediaSettleDelay = 0.2;
    static constexpr int mediaReadsAtOnce = 2;
    // A shown row's media is read again after a tab read once this old.
    static constexpr double mediaReadAge = 1.2;
    // A burst of changes in a watched browser's windows asks for one read.
    static constexpr double watchCoalescing = 0.25;
    // The scripting error of a sender the user has not allowed.
    static constexpr int notPermittedCode = -1743;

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
        // Whether the browser is the application in front.
        std::function<bool(const QString& bundleIdentifier)> isFrontmost;
        // Where consent to script a browser is asked before its first read;
        // without it the browser is read at once.
        AutomationPermission* permission = nullptr;
        // Opens a new window of a browser that takes no scripts, through its
        // launcher's own action; false when it offers none.
        std::function<bool(const QString& bundleIdentifier)> openWindow;
    };

    // Without dependencies it only keeps which browsers are wanted.
    explicit BrowserTabService(QObject* parent = nullptr);
    explicit BrowserTabService(Dependencies dependencies, QObject* parent = nullptr);
    ~BrowserTabService() override;

    // Reads exactly these browsers. A running one is connected once until the
    // next stop; asking again with the same set connects those that started.
    void setWantedBrowsers(const QSet<QString>& bundleIdentifiers);
    // Connects the browser (the user's connect is not limited to one try):
    // consent to script it is checked first, asking the user only with
    // `askUser`; refused, the browser stays unconnected with `consentText`.
    void connect(const QString& browser, bool askUser = true);
    static QString consentText();
    const QSet<QString>& wantedBrowsers() const { return m_wanted; }
    void stop();

    // --- Observed state, by browser ---
    const QHash<QString, QList<BrowserTab>>& tabs() const { return m_tabs; }
    const QHash<QString, QString>& errors() const { return m_errors; }
    const QSet<QString>& connected() const { return m_connected; }
    // Browsers whose first read runs (no list yet).
    const QSet<QString>& loading() const { return m_loading; }
    // Tabs (by identity) whose close runs.
    const QSet<QString>& closing() const { return m_closing; }
    // Media keys whose command runs.
    const QSet<QString>& mediaBusy() const { return m_mediaBusy; }
    // Browsers whose pages refused the media script, until their card opens.
    const QSet<QString>& mediaUnavailable() const { return m_mediaUnavailable; }
    bool inspecting(const QString& browser) const { return m_inspecting.contains(browser); }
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
    // Reads now, or once more after the read in flight; `then` runs when this
    // read ends (at once when it only asked for one more).
    void refresh(const QString& browser, std::function<void()> then = {});
    // One read, shortly (later asks fold into it).
    void requestRefresh(const QString& browser);
    void selectTab(const BrowserTab& tab, const QString& browser, Done done = {});
    void closeTab(const BrowserTab& tab, const QString& browser, Done done = {});
    void openNewTab(const QString& browser, Done done = {});
    // Reads (no action) or acts on the page's media and keeps its state. A
    // command on a tab whose command still runs is refused; the state is
    // read again once the page settled.
    void controlMedia(const BrowserTab& tab, const QString& browser, std::optional<BrowserMediaAction> action,
                      Done done = {});
    // Reads a shown row's media, at most two at once, for browsers whose
    // pages take the media script.
    void requestMediaRead(const BrowserTab& tab, const QString& browser);
    // A card row of `tab` came into view or left it.
    void setMediaVisible(const BrowserTab& tab, const QString& browser, bool visible);
    // The browser's card opened or closed.
    void setInspecting(bool isInspecting, const QString& browser);

    // The icon links the live page of `tab` declares; none when it cannot be
    // asked. `done` runs on the main thread while `context` lives.
    void scanIconLinks(const BrowserTab& tab, const QString& browser, QObject* context,
                       std::function<void(QList<QUrl>)> done);

    // The refusal of an action on a browser that has quit.
    static Error browserClosed();
    // The launcher action that opens a new window ("new-window",
    // "NewWindow" …: compared by their letters alone); none without one.
    static std::optional<QString> newWindowAction(const QStringList& launcherActions);

private:
    void runAction(const QString& browser, std::function<Status(AutomationService&)> job, bool needsRunning,
                   std::function<void(Status)> outcome);
    void schedulePoll(const QString& browser);
    void finishRead(const QString& browser, quint64 generation);
    void openIfPermitted(const QString& browser, bool askUser);
    // Follows the browser's windows through Accessibility (titles change as
    // pages load, closed tabs go): a burst of changes asks for one read.
    void startWatching(const QString& browser);
    void stopWatching(const QString& browser);
    void scheduleFollowUp(const QString& browser);
    void followUp(const QString& browser, quint64 chain, size_t step);
    void markMediaUnavailable(const QString& browser);
    void refreshVisibleMedia(const QString& browser);
    void putError(const QString& browser, const Error& error);
    void endWork(const QString& browser);
    void readChromeDownloads();
    void applyChromeDownload(const ChromeDownloadState& state);
    bool ready() const;

    std::unique_ptr<Dependencies> m_deps;
    QSet<QString> m_wanted;
    quint64 m_generation = 0;
    QHash<QString, QList<BrowserTab>> m_tabs;
    QHash<QString, QString> m_errors;
    QHash<QString, BrowserTabMediaState> m_mediaStates;
    QSet<QString> m_connected;
    QSet<QString> m_loading;
    QSet<QString> m_closing;
    QSet<QString> m_mediaBusy;
    QSet<QString> m_mediaUnavailable;
    QSet<QString> m_inspecting;
    QSet<QString> m_attempted;
    // Browsers whose consent to be scripted is being asked.
    QSet<QString> m_asking;
    // The watch of each browser's process, and that process.
    std::map<QString, std::unique_ptr<NativeAppActivityWatch>> m_watchers;
    QHash<QString, int> m_watcherPIDs;
    QHash<QString, quint64> m_reading; // the generation each read began under
    QSet<QString> m_pendingRead;
    QHash<QString, int> m_revisions;
    QHash<QString, TaskHandle> m_polls;
    QHash<QString, TaskHandle> m_refreshRequests;
    QHash<QString, TaskHandle> m_followups;
    QHash<QString, quint64> m_followupChains;
    quint64 m_followupSerial = 0;
    struct VisibleMedia {
        BrowserTab tab;
        QString browser;
    };
    QHash<QString, VisibleMedia> m_visibleMedia;
    QSet<QString> m_mediaReads;
    QHash<QString, double> m_lastMediaRead;
    ChromeDownloadState m_chromeDownload;
    int m_downloadCompletions = 0;
    bool m_readingDownloads = false;
    bool m_finishedHold = false;
    quint64 m_holdToken = 0;
    std::unique_ptr<SerialWorker> m_downloadReader;
};

} // namespace morvick
