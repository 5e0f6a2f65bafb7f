/*
 * Checks that docks land on the right edge of the right monitor for several arrangements of
 * screens. Each monitor goes from Qt's y-down coordinates to the y-up screen coordinates of
 * DesktopCoordinates, the dock is computed there, and its frame and trigger strip are converted
 * back to be compared with the monitor Qt described. The conversion is anchored at the primary
 * screen, so each layout needs its own DesktopCoordinates.
 */
#include "dock/window/DockGeometry.h"
#include "model/DockPreferences.h"
#include "platform/Screens.h"

#include <QList>
#include <QRectF>
#include <gtest/gtest.h>

using namespace morvick;

namespace {

// Monitors as Qt places them (top-left origin of the virtual desktop, y down).
struct Layout {
    const char* name;
    QList<QRectF> monitors;
    // Index into monitors; the screen it names fixes the origin for the whole layout.
    int primary;
};

// The second and third rows hold the same two monitors and differ only in the primary. With the
// lower one as primary the origin is Qt's (320, 1880); with the upper one it is (0, 1080), and the
// lower monitor then starts at y = 1080 - 1880 = -800.
const Layout layouts[] = {
    {"side by side", {QRectF(0, 0, 1920, 1080), QRectF(1920, 0, 2560, 1440)}, 0},
    // A laptop under an external monitor: its own height is not the desktop's.
    {"primary below another", {QRectF(0, 0, 1920, 1080), QRectF(320, 1080, 1280, 800)}, 1},
    {"primary above another", {QRectF(0, 0, 1920, 1080), QRectF(320, 1080, 1280, 800)}, 0},
    {"different heights, bottoms aligned", {QRectF(0, 360, 1920, 1080), QRectF(1920, 0, 2560, 1440)}, 0},
    {"primary right of another", {QRectF(0, 0, 1920, 1080), QRectF(1920, 0, 1920, 1200)}, 1},
    {"negative origin", {QRectF(-1280, 200, 1280, 1024), QRectF(0, 0, 1920, 1080)}, 1},
};

const DockPosition edges[] = {DockPosition::bottom, DockPosition::left, DockPosition::right, DockPosition::top};

// Takes the monitor's whole frame as the usable area, so the dock is expected exactly at the
// monitor's edge with nothing reserved for panels. Default preferences keep the edge and the frame
// as the only things that vary.
DockGeometry dockOn(const Rect& usable, DockPosition edge)
{
    DockPreferences preferences;
    return DockGeometry::compute(usable, 1, edge, preferences, 10, {}, 0, false);
}

} // namespace

TEST(MonitorLayout, EveryDockStandsAtItsOwnMonitorsEdgeWhereverThePrimaryIs)
{
    for (const Layout& layout : layouts) {
        const DesktopCoordinates coordinates = DesktopCoordinates::forPrimary(layout.monitors[layout.primary]);
        const Rect primaryFrame = coordinates.toScreen(layout.monitors[layout.primary]);
        EXPECT_EQ(primaryFrame, (Rect{0, 0, layout.monitors[layout.primary].width(),
                                      layout.monitors[layout.primary].height()}))
            << layout.name << ": the primary screen's bottom-left corner is the origin";

        for (const QRectF& monitor : layout.monitors) {
            const Rect frame = coordinates.toScreen(monitor);
            // Checked before the docks, because the comparisons below go through toQt and would
            // mean little if it did not undo toScreen.
            EXPECT_EQ(coordinates.toQt(frame), monitor) << layout.name << ": the conversion is its own inverse";
            for (DockPosition edge : edges) {
                SCOPED_TRACE(std::string(layout.name) + ", " + rawValue(edge).toStdString());
                const DockGeometry geometry = dockOn(frame, edge);
                const QRectF dock = coordinates.toQt(geometry.frame);
                const QRectF trigger = coordinates.toQt(geometry.trigger);
                EXPECT_TRUE(monitor.contains(dock)) << "the dock stays on its monitor";
                EXPECT_TRUE(monitor.contains(trigger)) << "so does its trigger strip";
                // Compared in Qt's coordinates, where bottom is the larger y; a flipped axis would
                // therefore show up as a dock at the opposite edge.
                switch (edge) {
                case DockPosition::bottom:
                    EXPECT_DOUBLE_EQ(dock.bottom(), monitor.bottom());
                    EXPECT_DOUBLE_EQ(trigger.bottom(), monitor.bottom());
                    break;
                case DockPosition::top:
                    EXPECT_DOUBLE_EQ(dock.top(), monitor.top());
                    EXPECT_DOUBLE_EQ(trigger.top(), monitor.top());
                    break;
                case DockPosition::left:
                    EXPECT_DOUBLE_EQ(dock.left(), monitor.left());
                    EXPECT_DOUBLE_EQ(trigger.left(), monitor.left());
                    break;
                case DockPosition::right:
                    EXPECT_DOUBLE_EQ(dock.right(), monitor.right());
                    EXPECT_DOUBLE_EQ(trigger.right(), monitor.right());
                    break;
                }
                // Centred along the edge, to within the half pixel of alignment.
                if (isVertical(edge))
                    EXPECT_NEAR(dock.center().y(), monitor.center().y(), 0.5);
                else
                    EXPECT_NEAR(dock.center().x(), monitor.center().x(), 0.5);
            }
        }
    }
}

TEST(MonitorLayout, TheLaptopUnderAnExternalMonitorKeepsItsDockAtItsOwnBottom)
{
    // The case that put one dock on the wrong monitor and the other above the
    // desktop: the primary laptop (1280 x 800) under a 1920 x 1080 monitor.
    const QRectF external(0, 0, 1920, 1080);
    const QRectF laptop(320, 1080, 1280, 800);
    const DesktopCoordinates coordinates = DesktopCoordinates::forPrimary(laptop);
    // The laptop's lower edge is at Qt y 1080 + 800 = 1880 and becomes y = 0. The external monitor
    // ends at 1080, so it starts 1880 - 1080 = 800 above that, and its left edge lies at 0 - 320 =
    // -320.
    EXPECT_EQ(coordinates.toScreen(external), (Rect{-320, 800, 1920, 1080}));

    const DockGeometry onLaptop = dockOn(coordinates.toScreen(laptop), DockPosition::bottom);
    const QRectF laptopDock = coordinates.toQt(onLaptop.frame);
    EXPECT_DOUBLE_EQ(laptopDock.bottom(), 1880);
    // The laptop's centre is 320 + 1280 / 2 = 960. The external monitor's is 1920 / 2 = 960 too,
    // so in this layout only the bottom edges, 1880 and 1080, tell the two docks apart.
    EXPECT_DOUBLE_EQ(laptopDock.center().x(), 960);

    const DockGeometry onExternal = dockOn(coordinates.toScreen(external), DockPosition::bottom);
    const QRectF externalDock = coordinates.toQt(onExternal.frame);
    EXPECT_DOUBLE_EQ(externalDock.bottom(), 1080);
    EXPECT_DOUBLE_EQ(externalDock.center().x(), 960);
}

TEST(MonitorLayout, ThePointerMapsTheSameWayAsWindows)
{
    const DesktopCoordinates coordinates = DesktopCoordinates::forPrimary(QRectF(320, 1080, 1280, 800));
    const QPointF onExternal(100, 50);
    const Point screen = coordinates.toScreen(onExternal);
    // x is 100 - 320 = -220 and y is 1880 - 50 = 1830.
    EXPECT_EQ(screen, (Point{-220, 1830}));
    EXPECT_EQ(coordinates.toQt(screen), onExternal);
    // A window's top-left corner and the pointer there agree.
    const Rect window = coordinates.toScreen(QRectF(onExternal, QSizeF(10, 10)));
    // A window's top is its maxY here: the 10 high rectangle at Qt y 50 spans 1820 to 1830, and
    // the pointer has to match the 1830.
    EXPECT_EQ(coordinates.toScreen(onExternal), (Point{window.minX(), window.maxY()}));
}
