/*
 * Checks the simulated window list and the calls that read, write and watch the area reserved for
 * the dock. Windows and applications are created on a shared desktop, and the list and the server
 * are two views of it, so a change made there shows in their next answer. Failures are brought
 * about by arming a named fault for a single call or by changing which dock calls the server
 * offers. Tests lean on the order of their steps, since writes, permissions and registrations
 * carry over.
 */
#include "foundation/Clock.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimWindowList.h"
#include "platform/sim/SimWindowServer.h"
#include "support/TestSupport.h"

#include <QDataStream>
#include <gtest/gtest.h>

using namespace morvick;

namespace {

class SimWindowServerTest : public ::testing::Test {
protected:
    SimWindowServerTest() : desktop(folder.path(), clock), server(desktop), list(desktop)
    {
        desktop.addApplication({.bundleIdentifier = "com.apple.Safari", .name = "Safari"});
        desktop.addApplication({.bundleIdentifier = "com.apple.Notes", .name = "Notes"});
    }
    test::TempFolder folder;
    ManualClock clock;
    SimDesktop desktop;
    SimWindowServer server;
    SimWindowList list;
};

TEST_F(SimWindowServerTest, WindowListIsFrontToBackAndHidesTitlesWithoutCaptureAccess)
{
    const int safari = desktop.launch("com.apple.Safari");
    const int notes = desktop.launch("com.apple.Notes");
    // Windows are added from back to front, so the first one ends up last in the list.
    const quint32 page = desktop.addWindow(safari, {.title = "Page", .bounds = QRectF(10, 40, 800, 600)});
    const quint32 note = desktop.addWindow(notes, {.title = "Note", .bounds = QRectF(0, 0, 300, 200), .minimized = true});
    const quint32 panel = desktop.addWindow(notes, {.title = "Panel", .bounds = QRectF(5, 5, 50, 50), .layer = 3});

    const QList<WindowInfo> all = list.windows(false);
    ASSERT_EQ(all.size(), 3);
    EXPECT_EQ(all[0].number, panel);
    EXPECT_EQ(all[2], (WindowInfo{page, safari, "Safari", 0, QRectF(10, 40, 800, 600), true, 1.0, "Page"}));
    const QList<WindowInfo> onscreen = list.windows(true);
    ASSERT_EQ(onscreen.size(), 2) << "the minimised window is off screen";
    // Both remaining entries are checked against the minimised window, whatever their order.
    EXPECT_NE(onscreen[0].number, note);
    EXPECT_NE(onscreen[1].number, note);

    // Activating Safari brings its window to the front.
    desktop.activate(safari);
    // Page now comes even before the panel, which has the higher layer.
    EXPECT_EQ(list.windows(true).first().number, page);

    // Takes effect on the next listing: the windows are still there and merely lose their titles.
    desktop.permissions().screenCaptureAllowed = false;
    EXPECT_TRUE(list.windows(true).first().name.isEmpty());
    EXPECT_FALSE(server.preflightScreenCaptureAccess());
}

TEST_F(SimWindowServerTest, DockAreaCallsRecordWritesAndFollowTheirAvailability)
{
    const DockArea wanted{QRectF(0, 1000, 1920, 80), 7, 4};
    ASSERT_EQ(server.setDockArea(wanted), DockAreaWrite::accepted);
    EXPECT_EQ(server.dockArea(), wanted);

    // The fallback pair cannot report an edge.
    desktop.dockServer().calls = WindowServer::DockRectCalls::Reason;
    EXPECT_EQ(server.dockArea()->orientation, 0);

    // Three ways for a write to go wrong, told apart by the result: a failure may be tried again
    // later, a refusal is final, and a timeout looks accepted although the area stays as it was.
    desktop.faults().arm("windowServer.setDockRect", SimFault::fail({}, 1));
    EXPECT_EQ(server.setDockArea(DockArea{QRectF(0, 0, 10, 10), 7, 2}), DockAreaWrite::notNow);
    desktop.faults().arm("windowServer.setDockRect", SimFault::refuse({}, 1));
    EXPECT_EQ(server.setDockArea(DockArea{QRectF(0, 0, 10, 10), 7, 2}), DockAreaWrite::refused);
    desktop.faults().arm("windowServer.setDockRect", SimFault::timeout(1));
    EXPECT_EQ(server.setDockArea(DockArea{QRectF(0, 0, 10, 10), 7, 2}), DockAreaWrite::accepted);
    EXPECT_EQ(server.dockArea()->rect, wanted.rect) << "accepted but not held";
    // The first write and the three faulted ones; attempts are recorded even when they have no
    // effect.
    EXPECT_EQ(desktop.dockServer().writes.size(), 4);

    desktop.faults().arm("windowServer.getDockRect", SimFault::fail({}, 1));
    EXPECT_FALSE(server.dockArea());

    // With no dock calls on offer, reading gives nothing, writing is refused and registering for
    // changes fails.
    desktop.dockServer().calls = WindowServer::DockRectCalls::None;
    EXPECT_FALSE(server.dockArea());
    EXPECT_EQ(server.setDockArea(wanted), DockAreaWrite::refused);
    EXPECT_FALSE(server.registerNotification(WindowServer::dockRectChangedEvent));
}

TEST_F(SimWindowServerTest, AForeignMoveOfTheDockAreaNotifiesWithItsRectangle)
{
    QList<std::pair<int, QByteArray>> notified;
    QObject::connect(&server, &WindowServer::notified,
                     [&](int type, const QByteArray& payload) { notified.append({type, payload}); });
    // Moves the area before anyone has registered, to show that connecting to the signal is not
    // enough.
    desktop.moveDockArea(QRectF(1, 2, 3, 4));
    EXPECT_EQ(notified.size(), 0) << "nobody registered";

    ASSERT_TRUE(server.registerNotification(WindowServer::dockRectChangedEvent));
    desktop.moveDockArea(QRectF(0, 1010.5, 1920, 70));
    ASSERT_EQ(notified.size(), 1);
    EXPECT_EQ(notified[0].first, WindowServer::dockRectChangedEvent);
    QByteArray payload = notified[0].second;
    // Four floats of four bytes each: x, y, width and height.
    ASSERT_EQ(payload.size(), 16);
    QDataStream stream(&payload, QIODevice::ReadOnly);
    // QDataStream defaults to big-endian and double precision, so both settings are needed before
    // reading. With doubles, the first two reads would use up all 16 bytes.
    stream.setByteOrder(QDataStream::LittleEndian);
    stream.setFloatingPointPrecision(QDataStream::SinglePrecision);
    float x, y, w, h;
    stream >> x >> y >> w >> h;
    // An exact comparison works because 1010.5 and the whole numbers fit a float without rounding.
    EXPECT_EQ(QRectF(x, y, w, h), QRectF(0, 1010.5, 1920, 70));
}

} // namespace
