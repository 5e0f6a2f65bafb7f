#include "dock/model/DockStore.h"
#include "integrations/browser/BrowserFaviconService.h"
#include "model/UserDefaultsDockPersistence.h"
#include "platform/SimPlatform.h"
#include "platform/UserDefaults.h"
#include "platform/sim/SimDesktop.h"
#include "system/session/DesktopActivityGate.h"
#include "system/workspace/SystemWorkspaceService.h"

#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>
#include <memory>

namespace morvick {
namespace {

// A dock stored with `count` pinned applications, as many shortcuts to files
// and as many order entries: what the store reads and rebuilds at start-up.
// Installed, every application and file exists; otherwise the list is a
// stale one, whose entries name nothing that is still there.
struct StoredDock {
    StoredDock(int count, bool installed)
    {
        SimDesktop& desktop = platform.desktop();
        QList<QUrl> pinned, shortcuts;
        QStringList order;
        for (int i = 0; i < count; ++i) {
            SimInstalledApplication application;
            application.bundleIdentifier = QStringLiteral("com.example.app%1").arg(i);
            application.name = QStringLiteral("App %1").arg(i);
            const QString file = desktop.homeFolder() + QStringLiteral("/Documents/Note %1.txt").arg(i);
            if (installed) {
                pinned.append(QUrl::fromLocalFile(desktop.addApplication(application).path));
                QDir().mkpath(QFileInfo(file).absolutePath());
                QFile(file).open(QIODevice::WriteOnly);
            } else {
                pinned.append(QUrl::fromLocalFile(desktop.applicationsFolder() + "/" + application.name + ".app"));
            }
            order.prepend(application.bundleIdentifier); // the user's own order, not the pinned one
            shortcuts.append(QUrl::fromLocalFile(file));
        }
        persistence.savePinnedApplications(pinned);
        persistence.saveShortcuts(shortcuts);
        persistence.saveApplicationOrder(order);
    }

    // A workspace that has read nothing yet, as in a new process.
    void freshWorkspace()
    {
        workspace.reset();
        workspace = std::make_unique<SystemWorkspaceService>(SystemWorkspaceService::Dependencies{
            platform.workspace(), platform.bundles(), platform.images(), platform.windowList(),
            platform.accessibility(), platform.scheduler(), gate, QStringLiteral("app.morvick.Morvick"), 0,
            {platform.desktop().applicationsFolder()}});
    }

    std::unique_ptr<DockStore> start()
    {
        return std::make_unique<DockStore>(DockStore::Dependencies{
            *workspace, persistence, platform.workspace(), platform.systemEvents(), platform.scheduler(), gate,
            platform.files(), platform.trash(), platform.images(), platform.sounds(), platform.defaults(),
            platform.accessibility(), platform.keyEvents(), platform.scriptHost(), platform.automationConsent(),
            platform.windowServer(), platform.desktop().rootFolder(), &favicons});
    }

    SimPlatform platform;
    DesktopActivityGate gate;
    std::unique_ptr<SystemWorkspaceService> workspace;
    UserDefaultsDockPersistence persistence{platform.defaults().standard(), platform.files(), std::nullopt};
    BrowserFaviconService favicons;
};

// Start-up work per stored entry must stay small and linear: even a list
// far longer than anyone keeps loads in seconds. Each start is a first one:
// a fresh workspace that has read no bundle yet, as in a new process.
void BM_DockStoreStartUp(benchmark::State& state)
{
    const int count = int(state.range(0));
    const bool installed = state.range(1) != 0;
    auto dock = std::make_unique<StoredDock>(count, installed);
    dock->freshWorkspace();
    for (auto _ : state) {
        auto store = dock->start();
        const qsizetype applications = installed ? count : 0;
        if (store->applications().size() != applications || store->shortcuts().size() != count)
            state.SkipWithError("unexpected dock");
        state.PauseTiming();
        store.reset();
        dock->freshWorkspace();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
// Every application installed: reading 10,000 bundles and decoding their
// icons is most of it. A stale list: only the store's own work per entry.
BENCHMARK(BM_DockStoreStartUp)->ArgNames({"entries", "installed"})->Args({10'000, 1})->Args({10'000, 0})
    ->Args({200'000, 0})->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
} // namespace morvick
