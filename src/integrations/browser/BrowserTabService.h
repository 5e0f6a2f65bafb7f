#pragma once

#include "foundation/Error.h"
#include "foundation/Observable.h"
#include "integrations/browser/BrowserTab.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>

namespace morvick {

class AutomationService;
class DesktopActivityGate;
class Scheduler;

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

    struct Dependencies {
        Scheduler& scheduler;
        const DesktopActivityGate& gate;
        IsRunning isRunning;
        std::unique_ptr<AutomationService> tabs;
        std::unique_ptr<AutomationService> media;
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
    static QString mediaKey(const QString& browser, const BrowserTab& tab) { return browser + QLatin1Char(':') + tab.id(); }

    // --- Operations ---
    void refresh(const QString& browser);
    void selectTab(const BrowserTab& tab, const QString& browser, Done done = {});
    void closeTab(const BrowserTab& tab, const QString& browser, Done done = {});
    void openNewTab(const QString& browser, Done done = {});
    // Reads (no action) or acts on the page's media and keeps its state.
    void controlMedia(const BrowserTab& tab, const QString& browser, std::optional<BrowserMediaAction> action,
                      Done done = {});

    // The refusal of an action on a browser that has quit.
    static Error browserClosed();

private:
    void runAction(const QString& browser, std::function<Status(AutomationService&)> job, Done done,
                   bool needsRunning = true);
    void schedulePoll(const QString& browser);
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
};

} // namespace morvick
