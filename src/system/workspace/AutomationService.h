#pragma once

#include "foundation/Error.h"
#include "foundation/SerialWorker.h"
#include "integrations/browser/BrowserTab.h"
#include "integrations/developer/XcodeSession.h"
#include "integrations/media/MediaPlaybackControlling.h"
#include "integrations/media/MediaPlaybackSnapshot.h"
#include "platform/ScriptHost.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <variant>

namespace morvick {

class AutomationConsent;
class DesktopActivityGate;

// A caller's hold on its request. Cancelling it, from any thread, withdraws
// the request: the runner sends nothing more for it and answers the
// cancellation error. Copies share one flag; a newer request of the same
// caller usually cancels the one it supersedes.
class AutomationCancellation {
public:
    AutomationCancellation()
        : m_flag(std::make_shared<std::atomic<bool>>(false))
    {
    }
    void cancel() { m_flag->store(true); }
    bool isCancelled() const { return m_flag->load(); }

private:
    std::shared_ptr<std::atomic<bool>> m_flag;
};

// The one road for every script Morvick sends to another application. It
// keeps compiled scripts by their exact text, turns script failures into
// errors a card can show, and refuses all work while the desktop is inactive.
// Each integration owns its own runner; calls on one runner run one at a time.
//
// The operations are blocking: call them on the runner's worker through
// perform(), or from a worker of your own.
class AutomationService final : public MediaPlaybackControlling {
public:
    static constexpr const char* errorDomain = "Morvick.Automation";
    static constexpr const char* fallbackMessage = "Automation failed";
    static constexpr int cacheLimit = 24;

    // The platform's own errors for an unsupported request and a script that
    // cannot be loaded.
    static constexpr const char* cocoaErrorDomain = "NSCocoaErrorDomain";
    static constexpr int featureUnsupportedCode = 3328;
    static constexpr int executableLoadCode = 3587;
    static Error featureUnsupported();

    using Command = MediaPlayerCommand;
    using PlayerSetting = MediaPlayerSetting;

    AutomationService(ScriptHost& host, AutomationConsent& consent, const DesktopActivityGate& gate);
    ~AutomationService() override;
    AutomationService(const AutomationService&) = delete;
    AutomationService& operator=(const AutomationService&) = delete;

    // Compiles (or takes from the cache) and executes one script, unless the
    // calling request has been cancelled.
    Result<ScriptDescriptor> run(const QString& source);
    // The same for a caller on a worker of its own, with its request's hold.
    Result<ScriptDescriptor> run(const QString& source, const AutomationCancellation& cancellation);

    // --- Script operations of the integrations ---
    // The players: Music and Spotify only; any other identifier sends
    // nothing and succeeds (a read gives the empty snapshot, no artwork).
    bool acceptsPlayer(const QString& bundleIdentifier) const override { return isAcceptedPlayer(bundleIdentifier); }
    bool readsArtworkData(const QString& bundleIdentifier) const override;
    Status sendPlayerCommand(const QString& playerBundleIdentifier, Command command) override;
    Result<MediaPlaybackSnapshot> readPlayer(const QString& playerBundleIdentifier) override;
    Status applyPlayerSetting(const QString& playerBundleIdentifier, const PlayerSetting& setting) override;
    // Music's artwork as raw data, made into a PNG thumbnail here.
    Result<std::optional<QByteArray>> readPlayerArtwork(const QString& playerBundleIdentifier) override;
    SerialWorker& worker() override { return *m_worker; }
    Result<QList<BrowserTab>> browserTabs(const QString& browserBundleIdentifier);
    Result<std::optional<BrowserTabMediaState>> controlBrowserMedia(const BrowserTab& tab,
                                                                    const QString& browserBundleIdentifier,
                                                                    std::optional<BrowserMediaAction> action);
    Result<QList<QUrl>> tabIconURLs(const BrowserTab& tab, const QString& browserBundleIdentifier);
    Result<QString> performXcodeAction(const QString& actionName, const std::optional<QString>& workspace);
    Result<XcodeWorkspaceSnapshot> xcodeWorkspaces(bool askUserIfNeeded, const std::optional<QString>& wanted);
    // Yes, no, or no answer (no consent, desktop inactive, any failure).
    std::optional<bool> finderTrashHasItems();
    Status createNote(const QString& text);

    // One item of a tab list; none when its address is missing or of another scheme.
    static std::optional<BrowserTab> parseBrowserTab(const ScriptDescriptor& item);
    // The JavaScript that lists a page's icon links (at most 12).
    static QString iconLinkScanScript();
    static bool isAcceptedPlayer(const QString& bundleIdentifier);

    // Runs `job` on this runner's worker; `done` runs on the context's thread,
    // only while the context lives. Once `cancellation` is cancelled, every
    // script of the job fails with the cancellation error without being sent.
    template <class R>
    void perform(QObject* context, AutomationCancellation cancellation,
        std::function<R(AutomationService&)> job, std::function<void(R)> done)
    {
        m_worker->run<R>(
            context,
            [this, cancellation = std::move(cancellation), job = std::move(job)]() {
                const CallerScope caller(*this, cancellation);
                return job(*this);
            },
            std::move(done));
    }
    template <class R>
    void perform(QObject* context, std::function<R(AutomationService&)> job, std::function<void(R)> done)
    {
        perform<R>(context, AutomationCancellation(), std::move(job), std::move(done));
    }

    // For tests and diagnostics.
    int cachedScriptCount() const;

private:
    // The request being served, for as long as one call of it runs; calls of
    // one runner take turns, so there is one at a time.
    class CallerScope {
    public:
        CallerScope(AutomationService& service, const AutomationCancellation& cancellation);
        ~CallerScope();
        CallerScope(const CallerScope&) = delete;
        CallerScope& operator=(const CallerScope&) = delete;

    private:
        AutomationService& m_service;
        std::unique_lock<std::recursive_mutex> m_turn;
        std::optional<AutomationCancellation> m_previous;
    };

    Error translated(const Error& scriptError) const;
    bool desktopInactive() const;
    bool callerCancelled() const;

    ScriptHost& m_host;
    AutomationConsent& m_consent;
    const DesktopActivityGate& m_gate;
    mutable std::recursive_mutex m_lock; // one call at a time per runner
    QHash<QString, CompiledScript> m_compiled;
    std::optional<AutomationCancellation> m_caller; // under m_lock
    std::unique_ptr<SerialWorker> m_worker;
};

} // namespace morvick
