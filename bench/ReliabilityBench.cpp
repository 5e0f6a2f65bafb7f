/*
 * Checks that the dock copes with very large inputs: a huge folder, a huge shortcut list and a
 * huge SVG. The first two take their own timings and report them through SetIterationTime, which
 * allows one run to be split into phases shown as counters. The folder benchmark switches the
 * process-wide worker mode to threads for its run and puts it back afterwards.
 */
#include "dock/interaction/DockMagnifier.h"
#include "dock/interaction/ui/FolderStackView.h"
#include "dock/model/DockStore.h"
#include "dock/view/DockView.h"
#include "dock/window/DockHoverRouter.h"
#include "foundation/SerialWorker.h"
#include "integrations/browser/BrowserFaviconService.h"
#include "model/UserDefaultsDockPersistence.h"
#include "platform/Images.h"
#include "platform/SimPlatform.h"
#include "platform/UserDefaults.h"
#include "platform/sim/SimDesktop.h"
#include "system/session/DesktopActivityGate.h"
#include "system/workspace/SystemWorkspaceService.h"
#include "widgets/framework/DockInteractionState.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace morvick {
namespace {

// Opening a folder stack over a folder of 100,000 files with its real
// workers: how long until the first page of cells shows, and the longest
// the main thread went without returning to its event loop meanwhile (the
// dock's answering), until every entry is listed and the first page's
// thumbnails are in.
void BM_FolderStackOfAHundredThousandFiles(benchmark::State& state)
{
    const int count = int(state.range(0));
    // Static, so the files outlive a single call and are removed at process exit; a repeated run
    // with the same count finds the folder and skips creating it.
    static QTemporaryDir root;
    const QString folder = root.filePath(QStringLiteral("many-%1").arg(count));
    if (!QDir(folder).exists()) {
        QDir().mkpath(folder);
        for (int i = 0; i < count; ++i) {
            // Plain open and close make an empty file with little overhead. encodeName turns the
            // path into the byte form the system call needs.
            const QByteArray path = QFile::encodeName(folder + QStringLiteral("/Item %1.txt").arg(i));
            ::close(::open(path.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
        }
    }
    // The benchmark main makes workers run inline. Here that would put the listing on the main
    // thread and hide what is being measured, so the mode is changed before the view exists and
    // restored for the benchmarks that follow.
    const SerialWorker::Mode previous = SerialWorker::defaultMode();
    SerialWorker::setDefaultMode(SerialWorker::Mode::Threaded);
    const Images images;
    DockShortcut shortcut;
    shortcut.url = QUrl::fromLocalFile(folder);
    shortcut.name = QStringLiteral("Many");
    shortcut.isFolder = true;
    double firstPage = 0, stall = 0, listed = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        FolderStackView stack(shortcut, false, FolderStackView::Dependencies{nullptr, &images, {}});
        double longest = double(clock.nsecsElapsed()) / 1e6; // the construction itself
        // Negative means that no cell has been seen yet, so only the first sighting is recorded.
        double shown = -1;
        while (stack.items().size() < count || stack.thumbnailCount() < FolderStackView::pageSize) {
            // The 5 ms limit stops further events from being taken up but cannot interrupt a
            // handler that is running. Values up to about 5 ms may thus be just the budget; a pass
            // of 80 ms means that the main thread was held up.
            const qint64 before = clock.nsecsElapsed();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            longest = std::max(longest, double(clock.nsecsElapsed() - before) / 1e6);
            if (shown < 0 && stack.cellCount() > 0)
                shown = double(clock.nsecsElapsed()) / 1e6;
            // Gives up after ten minutes. The break leaves just the waiting loop, so the worker
            // mode is still restored below.
            if (clock.elapsed() > 600'000) {
                state.SkipWithError("the stack never filled");
                break;
            }
        }
        const double total = double(clock.nsecsElapsed()) / 1e6;
        // Manual time is given in seconds while total is in milliseconds. It is taken before the
        // stack goes out of scope, so tearing the view down is not counted.
        state.SetIterationTime(total / 1000);
        firstPage = shown;
        stall = longest;
        listed = total;
    }
    SerialWorker::setDefaultMode(previous);
    state.counters["first_page_ms"] = firstPage;
    state.counters["longest_stall_ms"] = stall;
    state.counters["all_listed_ms"] = listed;
}
BENCHMARK(BM_FolderStackOfAHundredThousandFiles)->Arg(100'000)->UseManualTime()->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// Start-up of a dock stored with `count` shortcuts: the store reads them and
// the view builds a tile for each (magnifier registration, icons).
void BM_DockStartUpWithShortcuts(benchmark::State& state)
{
    const int count = int(state.range(0));
    SimPlatform platform;
    SimDesktop& desktop = platform.desktop();
    DesktopActivityGate gate;
    UserDefaultsDockPersistence persistence(platform.defaults().standard(), platform.files(), std::nullopt);
    BrowserFaviconService favicons;
    QList<QUrl> shortcuts;
    shortcuts.reserve(count);
    // The files themselves are not created; the shortcuts are paths in persistence alone.
    for (int i = 0; i < count; ++i)
        shortcuts.append(QUrl::fromLocalFile(desktop.homeFolder() + QStringLiteral("/Documents/Note %1.txt").arg(i)));
    persistence.saveShortcuts(shortcuts);
    double storeMs = 0, viewMs = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        // Built anew inside the loop, so an iteration cannot profit from what an earlier workspace
        // has read. Its construction counts towards store_ms.
        SystemWorkspaceService workspace{SystemWorkspaceService::Dependencies{
            platform.workspace(), platform.bundles(), platform.images(), platform.windowList(),
            platform.accessibility(), platform.scheduler(), gate, QStringLiteral("app.morvick.Morvick"), 0,
            {desktop.applicationsFolder()}}};
        DockStore store(DockStore::Dependencies{workspace, persistence, platform.workspace(), platform.systemEvents(),
                                                platform.scheduler(), gate, platform.files(), platform.trash(),
                                                platform.images(), platform.sounds(), platform.defaults(),
                                                platform.accessibility(), platform.keyEvents(), platform.scriptHost(),
                                                platform.automationConsent(), platform.windowServer(),
                                                desktop.rootFolder(), &favicons});
        storeMs = double(clock.nsecsElapsed()) / 1e6;
        DockInteractionState interaction;
        DockHoverRouter hover;
        DockMagnifier magnifier(std::make_unique<ManualFrameClock>());
        DockView view(DockView::Services{store, interaction, magnifier, hover, platform.scheduler(),
                                         platform.images(), &platform.appearance(),
                                         [] { return std::make_unique<ManualFrameClock>(); }, {},
                                         [] { return Point{}; },
                                         [] { return DesktopCoordinates::forPrimary(QRectF(0, 0, 1920, 1080)); }, {}});
        view.resize(1920, 120);
        DockPanelContent content;
        content.iconSize = 48;
        content.displayScale = 1;
        content.fittingScale = 1;
        content.restingSize = Size{100, 100};
        view.setContent(content);
        // The clock is not restarted between the phases, so the view's share is a difference: with
        // the store done at 40 ms and a total of 100 ms, the view took 60 ms and the iteration
        // time is 0.1 s.
        const double total = double(clock.nsecsElapsed()) / 1e6;
        viewMs = total - storeMs;
        state.SetIterationTime(total / 1000);
        // The shortcut count must match exactly, but the view may hold more nodes than there are
        // shortcuts, so that test is just a lower bound.
        if (store.shortcuts().size() != count || view.nodes().size() < size_t(count))
            state.SkipWithError("unexpected dock");
    }
    state.counters["store_ms"] = storeMs;
    state.counters["view_build_ms"] = viewMs;
}
// Each size is ten times the one before, so work that is linear per shortcut should take about ten
// times as long from one to the next.
BENCHMARK(BM_DockStartUpWithShortcuts)->Arg(2'000)->Arg(20'000)->Arg(200'000)->UseManualTime()
    ->Unit(benchmark::kMillisecond)->Iterations(1);

// Making a large SVG icon self-contained (every outside reference emptied)
// before it is drawn: one pass over the document, whatever its size.
void BM_SelfContainedLargeSvg(benchmark::State& state)
{
    const int shapes = int(state.range(0));
    QByteArray svg = "<?xml version='1.0'?>\n<svg xmlns='http://www.w3.org/2000/svg' width='16' height='16'>";
    // Each round adds a shape, a comment and an image with an outside reference, so the number of
    // references to empty grows with the document.
    for (int i = 0; i < shapes; ++i)
        svg += "<rect x='" + QByteArray::number(i % 16) + "' width='1' height='1' fill='#0a0'/><!-- " +
               QByteArray::number(i) + " --><image href='/x.png'/>";
    svg += "</svg>";
    for (auto _ : state)
        benchmark::DoNotOptimize(Images::selfContainedSvg(svg));
    // Reported as bytes a second, so the two sizes can be compared directly: a single pass keeps
    // about the same rate, while quadratic work would make the larger document's rate collapse.
    state.SetBytesProcessed(state.iterations() * svg.size());
    state.counters["document_bytes"] = double(svg.size());
}
BENCHMARK(BM_SelfContainedLargeSvg)->Arg(1'000)->Arg(50'000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace morvick
