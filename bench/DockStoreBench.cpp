#include "dock/model/DockStore.h"
#include "integrations/browser/BrowserFaviconService.h"
#include "model/UserDefaultsDockPersistence.h"
#include "platform/SimPlatform.h"
#include "platform/UserDefaults.h"
#include "platform/sim/SimDesktop.h"
#include "system/session/DesktopActivityGate.h"
#include "system/workspace/SystemWorkspaceService.h"

#include <benchmark/benchmark.h>

namespace morvick {
namespace {

// One rebuild of the merged list of a full dock: 60 pinned applications, 12
// app folders and 150 other running applications. It runs after every burst
// of workspace events, so it must stay far below a frame.
void BM_DockStoreRefreshApplications(benchmark::State& state)
{
    SimPlatform platform;
    SimDesktop& desktop = platform.desktop();
    DesktopActivityGate gate;
    SystemWorkspaceService workspace{SystemWorkspaceService::Dependencies{
        platform.workspace(), platform.bundles(), platform.images(), platform.windowList(), platform.accessibility(),
        platform.scheduler(), gate, QStringLiteral("app.morvick.Morvick"), 0, {desktop.applicationsFolder()}}};
    UserDefaultsDockPersistence persistence(platform.defaults().standard(), platform.files(), std::nullopt);
    BrowserFaviconService favicons;

    const int running = int(state.range(0));
    QList<QUrl> pinned;
    for (int i = 0; i < 60 + running; ++i) {
        SimInstalledApplication application;
        application.bundleIdentifier = QStringLiteral("com.example.app%1").arg(i);
        application.name = QStringLiteral("App %1").arg(i);
        const QString path = desktop.addApplication(application).path;
        if (i < 60)
            pinned.append(QUrl::fromLocalFile(path));
        else
            desktop.launch(application.bundleIdentifier);
    }
    for (int i = 0; i < 20; ++i)
        desktop.launch(QStringLiteral("com.example.app%1").arg(i)); // some pinned ones run too
    persistence.savePinnedApplications(pinned);
    QList<DockAppFolder> folders;
    for (int i = 0; i < 12; ++i)
        folders.append(DockAppFolder::create(QStringLiteral("Folder %1").arg(i), pinned.mid(i * 4, 4)));
    persistence.saveAppFolders(folders);

    DockStore store(DockStore::Dependencies{
        workspace, persistence, platform.workspace(), platform.systemEvents(), platform.scheduler(), gate,
        platform.files(), platform.trash(), platform.images(), platform.sounds(), platform.defaults(), platform.accessibility(),
        platform.keyEvents(), platform.scriptHost(), platform.automationConsent(), platform.windowServer(),
        desktop.rootFolder(), &favicons});
    if (store.applications().size() != 60 + running || store.appFolders().size() != 12)
        state.SkipWithError("unexpected dock");

    for (auto _ : state) {
        store.refreshApplications();
        benchmark::DoNotOptimize(store.applications().size());
    }
}
// 150 running applications as asked; 4 keeps every application within the
// workspace's 64-entry metadata cache, which shows the store's own share.
BENCHMARK(BM_DockStoreRefreshApplications)->Arg(150)->Arg(4)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);

} // namespace
} // namespace morvick
