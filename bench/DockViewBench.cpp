/*
 * Measures what magnification costs once tiles are really painted, over a simulated desktop. One
 * benchmark drives the magnifier by hand and paints the view into an image; the other sends mouse
 * moves to a real panel window and lets its clocks and posted paints do the work. Both take their
 * store from the same fixture, which writes the pinned applications to persistence before it
 * builds the store.
 */
#include "dock/interaction/DockMagnifier.h"
#include "dock/interaction/ui/DockTooltipWindow.h"
#include "dock/model/DockStore.h"
#include "dock/view/DockView.h"
#include "dock/window/DockHoverRouter.h"
#include "dock/window/ui/DockPanelWidget.h"
#include "integrations/browser/BrowserFaviconService.h"
#include "model/UserDefaultsDockPersistence.h"
#include "platform/SimPlatform.h"
#include "platform/UserDefaults.h"
#include "platform/sim/SimDesktop.h"
#include "system/session/DesktopActivityGate.h"
#include "system/workspace/ApplicationIcon.h"
#include "system/workspace/SystemWorkspaceService.h"
#include "widgets/framework/DockInteractionState.h"

#include <QCoreApplication>
#include <QCursor>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <benchmark/benchmark.h>
#include <ctime>
#include <memory>
#include <vector>

namespace morvick {
namespace {

// A dock store over the simulated desktop with `count` pinned applications
// (real icon art for the first ones), as the dock shows them.
struct BenchDockWorld {
    // Declaration order matters: the later members are built from the earlier ones, and the store,
    // declared last, is destroyed first, while the services it was given still exist.
    SimPlatform platform;
    SimDesktop& desktop = platform.desktop();
    DesktopActivityGate gate;
    SystemWorkspaceService workspace{SystemWorkspaceService::Dependencies{
        platform.workspace(), platform.bundles(), platform.images(), platform.windowList(), platform.accessibility(),
        platform.scheduler(), gate, QStringLiteral("app.morvick.Morvick"), 0, {desktop.applicationsFolder()}}};
    UserDefaultsDockPersistence persistence{platform.defaults().standard(), platform.files(), std::nullopt};
    BrowserFaviconService favicons;
    QList<QUrl> pinned;
    std::unique_ptr<DockStore> store;

    explicit BenchDockWorld(int count)
    {
        // Set before any application is added or the store is built, so that icons loaded by them
        // see this size.
        applicationIconRenderSize.store(256);
        const QStringList known = {"com.apple.mail", "com.apple.iCal", "com.apple.Notes", "com.apple.Music",
                                   "com.apple.finder", "com.google.Chrome", "org.mozilla.firefox",
                                   "com.spotify.client", "com.apple.Terminal", "com.microsoft.VSCode",
                                   "com.brave.Browser", "com.microsoft.edgemac", "com.apple.systempreferences",
                                   "com.apple.calculator", "us.zoom.xos", "com.apple.Preview"};
        // The first 16 entries take identifiers from the list and later ones a numbered one, so a
        // count of 14 uses known identifiers alone, while 36 adds com.example.app16 to
        // com.example.app35.
        for (int i = 0; i < count; ++i) {
            SimInstalledApplication application;
            application.bundleIdentifier = i < known.size() ? known[i] : QStringLiteral("com.example.app%1").arg(i);
            application.name = QStringLiteral("App %1").arg(i);
            pinned.append(QUrl::fromLocalFile(desktop.addApplication(application).path));
        }
        persistence.savePinnedApplications(pinned);
        // Built after the save, since the store reads the pinned list from persistence when it
        // starts.
        store = std::make_unique<DockStore>(DockStore::Dependencies{
            workspace, persistence, platform.workspace(), platform.systemEvents(), platform.scheduler(), gate,
            platform.files(), platform.trash(), platform.images(), platform.sounds(), platform.defaults(),
            platform.accessibility(), platform.keyEvents(), platform.scriptHost(), platform.automationConsent(),
            platform.windowServer(), desktop.rootFolder(), &favicons});
    }
};

// One frame of magnification as the pointer moves along a dock of 40 items
// (4 of them widget tiles) at a device pixel ratio of 2: the zoom wave, the
// tiles' new transforms, and every tile painted into the panel's backing
// image. Icons are placed from bitmaps cut at their device size, so this
// must stay far below a frame (goal: under 2 ms, a quarter of 120 Hz).
void BM_MagnificationFrame(benchmark::State& state)
{
    BenchDockWorld world(36);
    SimDesktop& desktop = world.desktop;
    DockStore& store = *world.store;
    const DockWidgetKind kinds[] = {DockWidgetKind::email, DockWidgetKind::calendar, DockWidgetKind::note,
                                    DockWidgetKind::music};
    // The applications are pinned but never launched here, so each widget is also set to stay
    // active while its application is closed.
    for (int i = 0; i < 4; ++i) {
        store.setWidget(store.applications()[i], kinds[i]);
        store.setKeepActiveWhenClosed(store.applications()[i], true);
    }
    // Takes pinned entries 20 to 23, clear of the first four, which carry the widgets.
    store.createAppFolder(QStringLiteral("Work"), world.pinned.mid(20, 4));
    store.addShortcuts({QUrl::fromLocalFile(desktop.homeFolder())});

    SimPlatform& platform = world.platform;
    DockInteractionState interaction;
    DockHoverRouter hover;
    DockMagnifier magnifier(std::make_unique<ManualFrameClock>());
    // The view gets manual clocks that nobody ticks, so no clock-driven animation runs during the
    // measurement; the loop applies the zoom itself.
    DockView view(DockView::Services{store, interaction, magnifier, hover, platform.scheduler(), platform.images(),
                                     &platform.appearance(), [] { return std::make_unique<ManualFrameClock>(); }, {},
                                     [] { return Point{}; }, [] { return DesktopCoordinates::forPrimary(QRectF(0, 0, 1920, 1080)); }, {}});
    const QSize panel(3600, 220);
    view.resize(panel);
    DockPanelContent content;
    content.iconSize = 60;
    content.displayScale = 2;
    content.fittingScale = 1;
    content.restingSize = Size{100, 100};
    view.setContent(content);
    const int items = store.itemCount() + 1;
    if (items != 40 || view.nodes().empty()) {
        state.SkipWithError("the dock does not hold 40 items");
        return;
    }

    // The image is 7200 x 440 pixels, about 12.7 MB at 4 bytes a pixel. The ratio of 2 lets the
    // painter keep working in the panel's logical 3600 x 220 coordinates, and it has to agree with
    // displayScale above.
    QImage backing(panel * 2, QImage::Format_ARGB32_Premultiplied);
    backing.setDevicePixelRatio(2);
    double position = 0;
    for (auto _ : state) {
        // The step does not divide a tile evenly, so consecutive frames show the zoom wave at
        // different offsets within the tiles.
        position += 0.37;
        if (position > items)
            position -= items;
        magnifier.focus = DockHoverSampler::Focus{position, 1.0};
        magnifier.apply();
        // Clearing is part of the measured frame: the scene is painted over whatever the image
        // holds, so the previous frame would otherwise show through.
        backing.fill(Qt::transparent);
        QPainter painter(&backing);
        view.paintScene(painter, QRectF(QPointF(), QSizeF(panel)));
        painter.end();
        benchmark::DoNotOptimize(backing.constBits());
    }
    state.counters["tiles"] = double(view.nodes().size());
}
BENCHMARK(BM_MagnificationFrame)->Unit(benchmark::kMillisecond);

// The hover sweep of the side-by-side measurement replayed through the real
// panel window and dock view (offscreen): 15 tiles at icon size 60 and
// magnification 1.4, the pointer moved 12 points every 10 ms back and forth
// along the dock for 10 s of simulated time, the frame clocks ticking at
// 60 Hz and every posted paint run. Reports the process CPU time per second
// of sweep, the tiles painted per frame and the frames that painted, and per
// sweep how often the shelf's outline and a tooltip label were drawn afresh.
void BM_HoverSweep(benchmark::State& state)
{
    BenchDockWorld world(14);
    SimPlatform& platform = world.platform;
    DockStore& store = *world.store;
    DockPreferences preferences = store.preferences();
    preferences.magnification = true;
    preferences.magnificationScale = 1.4;
    store.setPreferences(preferences);

    // The panel's side owns the clocks. These guarded pointers turn null when a clock is deleted,
    // which is why the sweep tests them before ticking. The list is declared before the panel
    // because the factory lambda refers to it.
    std::vector<QPointer<ManualFrameClock>> clocks;
    DockViewHosting hosting;
    hosting.store = &store;
    hosting.scheduler = &platform.scheduler();
    hosting.images = &platform.images();
    hosting.appearance = &platform.appearance();
    const DesktopCoordinates coordinates = DesktopCoordinates::forPrimary(QRectF(0, 0, 1440, 900));
    DockPanelWidget panel(DockPanelWidget::Dependencies{
        [coordinates] { return coordinates; },
        [&clocks]() -> std::unique_ptr<FrameClock> {
            auto clock = std::make_unique<ManualFrameClock>();
            clocks.emplace_back(clock.get());
            return clock;
        },
        platform.panelWindows(), platform.keyboardFocus(), hosting});
    DockInteractionState interaction;
    DockHoverRouter hover;
    panel.setInteractionState(&interaction);
    panel.setHoverRouter(&hover);
    panel.setFrame(Rect{0, 0, 1440, 140});
    panel.setContent(DockPanelContent{60, DockPosition::bottom, 1, 1, Size{1100, 76}, false}, false);
    panel.orderFront();
    // Lets the events posted by showing the panel run, so the window and view are settled before
    // their geometry is read and setup work stays out of the sweep.
    QCoreApplication::processEvents();
    DockView* view = panel.view();
    QWindow* window = panel.widget() ? panel.widget()->windowHandle() : nullptr;
    if (!view || !window || view->nodes().size() < 15) {
        state.SkipWithError("the panel shows no dock of 15 tiles");
        return;
    }
    // Read once, before the pointer enters, so the sweep's path and turning points stay the same
    // however the shelf changes under magnification.
    const QRectF shelf = view->shelfRect();
    const double row = shelf.center().y();
    // Moves the global cursor along with the event, so code that asks QCursor for the position
    // agrees with the event's own. sendEvent delivers at once, so the move has been handled when
    // this returns.
    const auto move = [window](QPointF at) {
        const QPointF global = window->mapToGlobal(at);
        QCursor::setPos(global.toPoint());
        QMouseEvent event(QEvent::MouseMove, at, global, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &event);
    };

    constexpr double seconds = 10;
    constexpr double moveEvery = 0.01;
    constexpr double frameEvery = 1.0 / 60;
    double cpu = 0, frames = 0, painting = 0, tiles = 0, shapes = 0, labels = 0;
    for (auto _ : state) {
        // The paint counts start again at zero for each sweep, whereas the shape and label counts
        // keep running, so those two are reported as differences from the values taken here.
        view->resetPaintCounts();
        const int shapesBefore = view->shelfShapeRenders();
        const int labelsBefore = DockTooltipWindow::shared().labelDrawings();
        double x = shelf.left() + 20, dx = 12, nextFrame = 0;
        // std::clock counts the CPU time of the whole process, worker threads included, and not
        // the time that passes. Simulated time needs no sleeping, so ten seconds of sweep take
        // only as long as the work does.
        const std::clock_t start = std::clock();
        for (double t = 0; t < seconds; t += moveEvery) {
            move(QPointF(x, row));
            x += dx;
            // The turn is decided after the step, so the pointer passes a turning point by at most
            // 12 points and stays at least 8 points inside the shelf's end. The next step brings
            // it back within range.
            if (x > shelf.right() - 20 || x < shelf.left() + 20)
                dx = -dx;
            // Runs the frames that are due by t. Moves come every 10 ms and frames every 16.7 ms,
            // so a move is followed by one frame or none: a frame at t = 0, none at 0.01, the next
            // at 0.02.
            while (nextFrame <= t) {
                nextFrame += frameEvery;
                const int before = view->tilePaintCount() + view->shelfPaintCount();
                for (const QPointer<ManualFrameClock>& clock : clocks)
                    if (clock && clock->isRunning())
                        clock->tick(frameEvery);
                // Runs the paints the ticks and the move have posted, so that the comparison below
                // credits them to this frame.
                QCoreApplication::processEvents();
                frames += 1;
                if (view->tilePaintCount() + view->shelfPaintCount() != before)
                    painting += 1;
            }
        }
        cpu += double(std::clock() - start) / CLOCKS_PER_SEC;
        tiles += view->tilePaintCount();
        shapes += view->shelfShapeRenders() - shapesBefore;
        labels += DockTooltipWindow::shared().labelDrawings() - labelsBefore;
    }
    const double sweeps = double(state.iterations());
    // For example, 0.5 s of CPU time over two sweeps of 10 s gives 1000 * 0.5 / 20 = 25 ms per
    // simulated second.
    state.counters["cpu_ms_per_s"] = 1000 * cpu / (sweeps * seconds);
    // Both are totals over all sweeps, so the number of sweeps cancels out; the counters below are
    // divided by it instead.
    state.counters["tiles/frame"] = tiles / frames;
    state.counters["painted_frames"] = painting / sweeps;
    state.counters["frames"] = frames / sweeps;
    state.counters["shelf_outlines"] = shapes / sweeps;
    state.counters["label_drawings"] = labels / sweeps;
}
BENCHMARK(BM_HoverSweep)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
} // namespace morvick
