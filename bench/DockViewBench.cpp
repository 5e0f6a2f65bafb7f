#include "dock/interaction/DockInteractionState.h"
#include "dock/interaction/DockMagnifier.h"
#include "dock/model/DockStore.h"
#include "dock/model/UserDefaultsDockPersistence.h"
#include "dock/view/DockView.h"
#include "dock/window/DockHoverRouter.h"
#include "integrations/browser/BrowserFaviconService.h"
#include "platform/SimPlatform.h"
#include "platform/UserDefaults.h"
#include "platform/sim/SimDesktop.h"
#include "system/session/DesktopActivityGate.h"
#include "system/workspace/ApplicationIcon.h"
#include "system/workspace/SystemWorkspaceService.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace morvick {
namespace {

// One frame of magnification as the pointer moves along a dock of 40 items
// (4 of them widget tiles) at a device pixel ratio of 2: the zoom wave, the
// tiles' new transforms, and every tile painted into the panel's backing
// image. Icons are placed from bitmaps cut at their device size, so this
// must stay far below a frame (goal: under 2 ms, a quarter of 120 Hz).
void BM_MagnificationFrame(benchmark::State& state)
{
    applicationIconRenderSize.store(256);
    SimPlatform platform;
    SimDesktop& desktop = platform.desktop();
    DesktopActivityGate gate;
    SystemWorkspaceService workspace{SystemWorkspaceService::Dependencies{
        platform.workspace(), platform.bundles(), platform.images(), platform.windowList(), platform.accessibility(),
        platform.scheduler(), gate, QStringLiteral("app.morvick.Morvick"), 0, {desktop.applicationsFolder()}}};
    UserDefaultsDockPersistence persistence(platform.defaults().standard(), platform.files(), std::nullopt);
    BrowserFaviconService favicons;

    // Real icon art: the theme's applications, then generic ones.
    const QStringList known = {"com.apple.mail", "com.apple.iCal", "com.apple.Notes", "com.apple.Music",
                               "com.apple.finder", "com.google.Chrome", "org.mozilla.firefox", "com.spotify.client",
                               "com.apple.Terminal", "com.microsoft.VSCode", "com.brave.Browser",
                               "com.microsoft.edgemac", "com.apple.systempreferences", "com.apple.calculator",
                               "us.zoom.xos", "com.apple.Preview"};
    QList<QUrl> pinned;
    for (int i = 0; i < 36; ++i) {
        SimInstalledApplication application;
        application.bundleIdentifier = i < known.size() ? known[i] : QStringLiteral("com.example.app%1").arg(i);
        application.name = QStringLiteral("App %1").arg(i);
        pinned.append(QUrl::fromLocalFile(desktop.addApplication(application).path));
    }
    persistence.savePinnedApplications(pinned);
    DockStore store(DockStore::Dependencies{workspace, persistence, platform.workspace(), platform.systemEvents(),
                                            platform.scheduler(), gate, platform.files(), platform.trash(), platform.images(),
                                            platform.sounds(), platform.defaults(), platform.accessibility(),
                                            platform.keyEvents(), platform.scriptHost(), platform.automationConsent(),
                                            platform.windowServer(), desktop.rootFolder(), &favicons});
    const DockWidgetKind kinds[] = {DockWidgetKind::email, DockWidgetKind::calendar, DockWidgetKind::note,
                                    DockWidgetKind::music};
    for (int i = 0; i < 4; ++i) {
        store.setWidget(store.applications()[i], kinds[i]);
        store.setKeepActiveWhenClosed(store.applications()[i], true);
    }
    store.createAppFolder(QStringLiteral("Work"), pinned.mid(20, 4));
    store.addShortcuts({QUrl::fromLocalFile(desktop.homeFolder())});

    DockInteractionState interaction;
    DockHoverRouter hover;
    DockMagnifier magnifier(std::make_unique<ManualFrameClock>());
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

    QImage backing(panel * 2, QImage::Format_ARGB32_Premultiplied);
    backing.setDevicePixelRatio(2);
    double position = 0;
    for (auto _ : state) {
        position += 0.37;
        if (position > items)
            position -= items;
        magnifier.focus = DockHoverSampler::Focus{position, 1.0};
        magnifier.apply();
        backing.fill(Qt::transparent);
        QPainter painter(&backing);
        view.paintScene(painter, QRectF(QPointF(), QSizeF(panel)));
        painter.end();
        benchmark::DoNotOptimize(backing.constBits());
    }
    state.counters["tiles"] = double(view.nodes().size());
}
BENCHMARK(BM_MagnificationFrame)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace morvick
