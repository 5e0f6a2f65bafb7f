/*
 * Puts a dock store on a simulated platform while the workspace and persistence classes below it
 * are the real ones. Thin wrappers sit between the store and those classes: they pass calls on,
 * count refreshes and saves, and can make a launch or an activation fail or keep a launch waiting.
 * A test first sets stored state and the optional fields, then calls makeStore(), acts on the
 * desktop and moves the scheduler. Saves made directly through defaultsPersistence skip the
 * counters but reach the same defaults, so seeding is not counted and a later store sees what an
 * earlier one saved.
 */
#pragma once

#include "dock/model/DockStore.h"
#include "foundation/Scheduler.h"
#include "integrations/browser/BrowserFaviconService.h"
#include "model/DockApplication.h"
#include "model/UserDefaultsDockPersistence.h"
#include "platform/Files.h"
#include "platform/SimPlatform.h"
#include "platform/UserDefaults.h"
#include "platform/Workspace.h"
#include "platform/sim/SimDesktop.h"
#include "system/session/DesktopActivityGate.h"
#include "system/workspace/ApplicationIcon.h"
#include "system/workspace/SystemWorkspaceService.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <memory>

namespace morvick::test {

// The real workspace service, counted, with launch and activation failures on
// demand.
class CountingWorkspaceService final : public WorkspaceService {
public:
    // Keeps a reference, so the wrapped service has to outlive this object.
    explicit CountingWorkspaceService(SystemWorkspaceService& inner) : inner(inner) {}

    void refreshRunningApplications() override
    {
        ++refreshes;
        inner.refreshRunningApplications();
    }
    // Not passed on: no real scan runs. The callback is kept so that a test can report a window
    // change itself, at the moment it chooses.
    void startWindowScan(std::function<void()> changed) override
    {
        scanning = true;
        scanCallback = std::move(changed);
    }
    // Clears the flag alone; the callback stays until the next start replaces it.
    void stopWindowScan() override { scanning = false; }
    void markTerminated(int pid) override { inner.markTerminated(pid); }
    QList<QUrl> runningApplicationURLs() const override { return inner.runningApplicationURLs(); }
    std::optional<DockApplication> makeApplication(const QUrl& url, bool isPinned) override
    {
        return inner.makeApplication(url, isPinned);
    }
    QUrl resolveApplicationURL(const QUrl& url, const std::optional<QString>& id) override
    {
        return inner.resolveApplicationURL(url, id);
    }
    std::optional<RunningApplicationInfo> runningApplication(const QUrl& url) override
    {
        return inner.runningApplication(url);
    }
    void launch(const QUrl& url, QObject* context, Completion completion) override
    {
        // Recorded before the outcome is decided, so failed and held launches are in the list too.
        // A set failure wins over holding, and its completion runs before launch() returns, so
        // callers meet the synchronous case as well.
        launched.append(url);
        if (launchFailure) {
            completion(std::unexpected(*launchFailure));
            return;
        }
        if (holdLaunches) {
            // There is one slot: a second held launch overwrites the first, whose completion is
            // then never called.
            heldLaunch = std::move(completion);
            return;
        }
        inner.launch(url, context, std::move(completion));
    }
    void hide(const QUrl& url) override { inner.hide(url); }
    Status quit(const QUrl& url) override { return inner.quit(url); }
    void activate(const QUrl& url, QObject* context, Completion completion) override
    {
        // Fails before the wrapped service is asked, so the simulated desktop keeps its active
        // application.
        if (activationFailure) {
            completion(std::unexpected(*activationFailure));
            return;
        }
        inner.activate(url, context, std::move(completion));
    }
    Status forceQuit(const QUrl& url) override { return inner.forceQuit(url); }
    void revealInFinder(const QUrl& url) override { inner.revealInFinder(url); }
    void resetApplicationMetadata() override
    {
        ++metadataResets;
        inner.resetApplicationMetadata();
    }

    SystemWorkspaceService& inner;
    int refreshes = 0;
    int metadataResets = 0;
    bool scanning = false;
    // Empty until a scan has been started, so check or start before calling it.
    std::function<void()> scanCallback;
    QList<QUrl> launched;
    // Stays in force for every later launch until a test resets it; the same holds for the
    // activation failure.
    std::optional<Error> launchFailure;
    std::optional<Error> activationFailure;
    bool holdLaunches = false;
    // Set only while launches are held. The test calls it with the result it wants, which ends the
    // launch as far as the store can tell.
    Completion heldLaunch;
};

// The dock's stored state in the simulated defaults, with every save counted.
class CountingPersistence final : public DockPersistence {
public:
    explicit CountingPersistence(UserDefaultsDockPersistence& inner) : inner(inner) {}

    std::optional<QList<QUrl>> loadPinnedApplications() override { return inner.loadPinnedApplications(); }
    // The pattern for all saves here: count first, then write through. Loads are not counted.
    void savePinnedApplications(const QList<QUrl>& urls) override { ++saves["pinned"]; inner.savePinnedApplications(urls); }
    std::optional<TimerState> loadTimer() override { return inner.loadTimer(); }
    void saveTimer(const TimerState& timer) override { ++saves["timer"]; inner.saveTimer(timer); }
    QList<QUrl> loadRecentApplications() override { return inner.loadRecentApplications(); }
    void saveRecentApplications(const QList<QUrl>& urls) override { ++saves["recent"]; inner.saveRecentApplications(urls); }
    QList<DockAppFolder> loadAppFolders() override { return inner.loadAppFolders(); }
    void saveAppFolders(const QList<DockAppFolder>& folders) override { ++saves["folders"]; inner.saveAppFolders(folders); }
    QStringList loadApplicationOrder() override { return inner.loadApplicationOrder(); }
    void saveApplicationOrder(const QStringList& ids) override { ++saves["order"]; inner.saveApplicationOrder(ids); }
    QList<QUrl> loadShortcuts() override { return inner.loadShortcuts(); }
    void saveShortcuts(const QList<QUrl>& urls) override { ++saves["shortcuts"]; inner.saveShortcuts(urls); }
    DockItemConfigurations loadItemConfigurations() override { return inner.loadItemConfigurations(); }
    void saveItemConfigurations(const DockItemConfigurations& c) override { ++saves["configurations"]; inner.saveItemConfigurations(c); }
    DockPreferences loadPreferences() override { return inner.loadPreferences(); }
    void savePreferences(const DockPreferences& p) override { ++saves["preferences"]; inner.savePreferences(p); }

    UserDefaultsDockPersistence& inner;
    // One entry per kind of state, made at its first save. Read it with value(), which gives 0 for
    // a kind never saved; clear() starts a new count in the middle of a test.
    QHash<QString, int> saves;
};

// A simulated desktop with a dock store over it. Nothing is pinned unless a
// test stores a pinned list before makeStore().
struct DockStoreTestWorld {
    // The order of the members matters. Those below take references to the ones above while they
    // are initialised, and the store comes after the services it refers to, so it is destroyed
    // before them.
    SimPlatform platform;
    SimDesktop& desktop = platform.desktop();
    ManualScheduler& scheduler = platform.manualScheduler();
    DesktopActivityGate gate;
    // The real service on simulated parts, looking for applications in the simulated folder only,
    // so what is installed on the machine running the tests has no influence.
    SystemWorkspaceService systemWorkspace{SystemWorkspaceService::Dependencies{
        platform.workspace(), platform.bundles(), platform.images(), platform.windowList(), platform.accessibility(),
        scheduler, gate, QStringLiteral("app.morvick.Morvick"), 0,
        {desktop.applicationsFolder()}}};
    CountingWorkspaceService workspace{systemWorkspace};
    UserDefaultsDockPersistence defaultsPersistence{platform.defaults().standard(), platform.files(), std::nullopt};
    CountingPersistence persistence{defaultsPersistence};
    BrowserFaviconService favicons;
    // Null until makeStore() is called.
    std::unique_ptr<DockStore> store;

    // The icon size is global to the process and stores change it, so each world puts it back to
    // 256 and does not inherit a size from the test before.
    DockStoreTestWorld() { applicationIconRenderSize.store(256); }
    // A world whose files (preferences among them) a test laid out beforehand.
    explicit DockStoreTestWorld(const QString& rootFolder)
        : platform(rootFolder)
    {
        applicationIconRenderSize.store(256);
    }

    DockStore& makeStore()
    {
        // Destroys the old store before the new one is built; assigning alone would build the new
        // one first and have both alive on the same services. References to the old store are
        // invalid from here on.
        store.reset();
        // The first group is filled by position and must follow the order of the fields. What a
        // test can vary is set by name below.
        DockStore::Dependencies dependencies{
            workspace, persistence, platform.workspace(), platform.systemEvents(), scheduler, gate, platform.files(),
            platform.trash(), platform.images(), platform.sounds(), platform.defaults(), platform.accessibility(), platform.keyEvents(),
            platform.scriptHost(), platform.automationConsent(), platform.windowServer(), desktop.rootFolder(),
            &favicons, nullptr, nullptr, nullptr, {}, &platform.calendarStore()};
        dependencies.providedClaudeCode = claudeCode;
        dependencies.mediaPlayers = mediaPlayers;
        // An empty path leaves the default in place and is not passed on as a tool.
        if (!shortcutsTool.isEmpty())
            dependencies.shortcutsTool = shortcutsTool;
        dependencies.processTable = &platform.processTable();
        dependencies.quickNotesFile = quickNotesFile;
        dependencies.displayScale = displayScale;
        // Both go together: recording needs the clipboard to read from and the keyring for its
        // key. Otherwise the two keep their defaults.
        if (recordsClipboard) {
            dependencies.pasteboard = &platform.pasteboard();
            dependencies.secrets = &platform.secrets();
        }
        dependencies.mediaStreamPlayers = &platform.mediaStreamPlayers();
        dependencies.nowPlaying = &platform.nowPlaying();
        dependencies.applicationAudio = &platform.applicationAudio();
        dependencies.audioProcesses = &platform.audioProcesses();
        store = std::make_unique<DockStore>(std::move(dependencies));
        return *store;
    }
    // The Claude Code service the store uses, set before makeStore (none:
    // the store makes its own).
    ClaudeCodeService* claudeCode = nullptr;
    // The desktop session's players the store follows, set before makeStore
    // (none: the scripted players).
    MediaPlayers* mediaPlayers = nullptr;
    // The Shortcuts tool the store runs, set before makeStore (none: the system's).
    QString shortcutsTool;
    // Morvick's own notes file, set before makeStore (none: the Notes application).
    QString quickNotesFile;
    // Whether the store's clipboard history records the simulated clipboard
    // and keeps its key in the simulated keyring, set before makeStore.
    bool recordsClipboard = false;
    // The screens' largest device pixel ratio, set before makeStore (none: 2).
    std::function<double()> displayScale;

    // Installs an application; its bundle URL.
    QUrl install(const QString& bundleIdentifier, const QString& name, bool agent = false)
    {
        // Installing neither pins nor launches the application; a test does that separately, with
        // the URL returned here.
        SimInstalledApplication application;
        application.bundleIdentifier = bundleIdentifier;
        application.name = name;
        application.agent = agent;
        return QUrl::fromLocalFile(desktop.addApplication(application).path);
    }
    // Replaces the whole stored list, uncounted. A store reads it while being built, so call this
    // before makeStore().
    void pin(const QList<QUrl>& urls) { defaultsPersistence.savePinnedApplications(urls); }
    // Writes below the simulated home and returns the absolute path. Missing folders are created,
    // and an existing file is replaced, since opening with WriteOnly truncates it. The contents
    // are flushed when the local file object closes at the end.
    QString file(const QString& relativePath, const QByteArray& contents = "x")
    {
        const QString path = desktop.homeFolder() + QLatin1Char('/') + relativePath;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(contents);
        return path;
    }
    // The identifiers in tile order, for comparing a whole dock at once. Needs a store, as does
    // application() below.
    QStringList ids() const
    {
        QStringList result;
        for (const DockApplication& application : store->applications())
            result.append(application.id);
        return result;
    }
    DockApplication application(const QString& id) const
    {
        for (const DockApplication& application : store->applications())
            if (application.id == id)
                return application;
        // An unknown identifier gives a default application and no failure, so a mistyped one
        // shows only in later expectations. A found one is returned as a copy, which stays valid
        // when a rebuild replaces the list.
        return {};
    }
};

} // namespace morvick::test
