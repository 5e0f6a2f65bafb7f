#pragma once

#include "foundation/Scheduler.h"
#include "platform/Workspace.h"
#include "system/workspace/ApplicationMetadata.h"
#include "system/workspace/WorkspaceService.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <memory>

namespace morvick {

class Accessibility;
class ApplicationBundles;
class DesktopActivityGate;
class Images;
class Scheduler;
class SerialWorker;
class WindowList;
class WindowManagementService;

// The workspace service over the desktop's application manager: the index of
// running applications, the tile records and their metadata cache, where an
// application lives, the periodic scan of window owners and the commands on
// applications. Main thread only, apart from the Accessibility half of a scan.
class SystemWorkspaceService final : public QObject, public WorkspaceService {
    Q_OBJECT
public:
    static constexpr double windowScanInterval = 2.0;
    static constexpr double windowScanTolerance = 0.3;
    static constexpr double windowScanMessagingTimeout = 0.15;
    static constexpr int activationChecks = 20;
    static constexpr double activationCheckDelay = 0.025;
    static constexpr const char* errorDomain = "Morvick.Workspace";
    enum ErrorCode { quitRefused = 1, activationFailed = 2, forceQuitFailed = 3 };

    struct Dependencies {
        Workspace& workspace;
        ApplicationBundles& bundles;
        Images& images;
        WindowList& windowList;
        Accessibility& accessibility;
        Scheduler& scheduler;
        const DesktopActivityGate& gate;
        QString ownBundleIdentifier; // this program's; empty when it has none
        int ownProcessID = 0;
        // Searched for a moved wrapped application, in order ("/Applications",
        // then "Applications" in the user's home).
        QStringList applicationFolders;
    };

    explicit SystemWorkspaceService(Dependencies dependencies, QObject* parent = nullptr);
    ~SystemWorkspaceService() override;

    // WorkspaceService
    void refreshRunningApplications() override;
    void startWindowScan(std::function<void()> visibilityChanged) override;
    void stopWindowScan() override;
    void markTerminated(int pid) override;
    QList<QUrl> runningApplicationURLs() const override;
    std::optional<DockApplication> makeApplication(const QUrl& url, bool isPinned) override;
    void prepareApplications(const QList<QUrl>& urls) override;
    QUrl resolveApplicationURL(const QUrl& url, const std::optional<QString>& bundleIdentifier) override;
    std::optional<RunningApplicationInfo> runningApplication(const QUrl& url) override;
    void launch(const QUrl& url, QObject* context, Completion completion) override;
    void hide(const QUrl& url) override;
    Status quit(const QUrl& url) override;
    void activate(const QUrl& url, QObject* context, Completion completion) override;
    Status forceQuit(const QUrl& url) override;
    void revealInFinder(const QUrl& url) override;
    void resetApplicationMetadata() override;

    // The one wrapped application in the application folders that holds an
    // application of this name under "Wrapper/", or none.
    std::optional<QUrl> scanApplicationFolders(const QString& applicationName) const;
    // Owners of qualifying on-screen windows, as the window server lists them.
    QSet<int> onScreenWindowOwners() const;

    // Observed from outside for diagnosis and tests.
    const QSet<int>& windowPIDs() const { return m_windowPIDs; }
    const QSet<int>& terminatedProcessIDs() const { return m_terminatedProcessIDs; }
    bool isWindowScanRunning() const { return m_windowTimer.isActive(); }
    ApplicationMetadataCache& metadata() { return m_metadata; }

private:
    // Identity and change time of the item a path leads to, to tell cheaply
    // whether the path may now resolve elsewhere.
    struct ItemStamp {
        quint64 device = 0;
        quint64 inode = 0;
        quint32 mode = 0;
        qint64 changedSeconds = 0;
        qint64 changedNanoseconds = 0;
        bool operator==(const ItemStamp&) const = default;
    };
    struct ResolvedPath {
        QString resolved;
        ItemStamp item;
        quint64 pass = 0;
    };
    // What stays true of a process's bundle for the process's life.
    struct ResolvedBundle {
        QString bundlePath;
        QString bundleIdentifier;
        QString resolved;
        bool isSystemHelper = false;
    };
    static std::optional<ItemStamp> stampOf(const QString& path);

    QString resolvedPath(const QUrl& url) const;
    QString resolvedLocalPath(const QString& path) const;
    const ResolvedBundle& resolvedBundle(const RunningApplicationInfo& application) const;
    QString resolvedBundlePath(const RunningApplicationInfo& application) const;
    std::shared_ptr<const ApplicationMetadata> cachedMetadata(const QString& key) const;
    bool isLive(const RunningApplicationInfo& application) const;
    bool isOwnBundleIdentifier(const QString& bundleIdentifier) const;
    bool isShownAsRunning(const RunningApplicationInfo& application) const;
    bool isWindowCandidate(const RunningApplicationInfo& application) const;
    QVariantMap infoDictionary(const QString& bundlePath) const;
    std::optional<QString> bundleIdentifierAt(const QString& bundlePath) const;
    std::optional<QString> identifierFor(const QUrl& url);
    // Every process the application at `url` runs as, ended ones left out.
    QList<RunningApplicationInfo> runningInstances(const QUrl& url);
    // The outer bundles in the application folders by the names under their
    // "Wrapper/" folder, in the order of the folders and their entries.
    QHash<QString, QStringList> wrappedApplications() const;
    std::shared_ptr<const ApplicationMetadata> buildMetadata(const QUrl& url) const;
    WindowManagementService& windowControls();
    void runWindowScan();
    void openApplication(const QUrl& url, QPointer<QObject> context, Completion completion);
    void checkFrontmost(int pid, int check, QPointer<QObject> context, Completion completion);

    Dependencies m_deps;
    std::unique_ptr<WindowManagementService> m_windowControls;
    mutable ApplicationMetadataCache m_metadata; // lookups reorder it
    // Metadata of what the dock showed in the last pass, beyond the cache's bound.
    mutable ApplicationMetadataWorkingSet m_shownMetadata;
    // Resolutions of the bundle paths asked for, by standardized path; those
    // not asked for during the last two passes go.
    mutable QHash<QString, ResolvedPath> m_resolvedPaths;
    quint64 m_pass = 0;
    // A process's bundle path, resolved once for its life.
    mutable QHash<int, ResolvedBundle> m_resolvedBundles;
    // The same for the live processes of the index, by bundle path as listed.
    QHash<QString, QString> m_resolvedRunningPaths;
    QSet<int> m_terminatedProcessIDs;
    QHash<QString, RunningApplicationInfo> m_runningByIdentifier;
    QHash<QString, RunningApplicationInfo> m_runningByPath;
    QSet<int> m_windowPIDs;
    QSet<int> m_accessoryProcessIDs;
    QList<int> m_windowCandidates;
    QSet<int> m_candidateSource;
    TaskHandle m_windowTimer;
    bool m_windowScanInFlight = false;
    quint64 m_scanGeneration = 0;
    std::function<void()> m_visibilityChanged;
    std::unique_ptr<SerialWorker> m_scanWorker;
};

} // namespace morvick
