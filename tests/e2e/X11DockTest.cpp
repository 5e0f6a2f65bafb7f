#include "e2e/X11Harness.h"
#include "platform/linux/X11KeyEvents.h"
#include "platform/sim/SimFaults.h"
#include "platform/sim/SimKeyEvents.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace morvick;
using namespace morvick::e2e;

namespace {

// Starting under the sanitizers takes a few seconds.
constexpr int dockStartTimeoutMs = 20000;

struct X11Dock : ::testing::Test {
    std::unique_ptr<X11Session> session;

    void startSession(const QSize& size, const QList<X11Session::Monitor>& monitors = {})
    {
        if (const std::optional<QString> missing = X11Session::unavailable()) {
            GTEST_SKIP() << missing->toStdString();
        }
        QString error;
        session = X11Session::start(size, monitors, &error);
        ASSERT_TRUE(session) << error.toStdString();
    }

    // Starts Morvick with these preferences and waits for its `count` panels.
    QList<xcb_window_t> startDock(SessionProgram& dock, const QByteArray& preferences, int count = 1)
    {
        EXPECT_TRUE(writeDockPreferences(dock.homeFolder(), preferences));
        EXPECT_TRUE(dock.start(QStringLiteral(MORVICK_BINARY)));
        QList<xcb_window_t> panels;
        const bool shown = eventually(
            [&] {
                panels.clear();
                for (xcb_window_t window : session->clientsOf(dock.pid()))
                    if (session->isViewable(window))
                        panels << window;
                return panels.size() == count;
            },
            dockStartTimeoutMs);
        EXPECT_TRUE(shown) << "panels on screen: " << panels.size();
        return panels;
    }

    // Starts Morvick with one application and magnification on; the
    // application's tile as drawn, empty when the dock did not come up.
    QRect startMagnifyingDock(SessionProgram& dock);

    // A focus probe's "ready <window> <x> <y> <x> <y>" line: its window and two points.
    struct ProbeReady {
        xcb_window_t window = 0;
        QPoint first, second;
    };
    static std::optional<ProbeReady> waitForProbe(SessionProgram& probe)
    {
        QRegularExpressionMatch ready;
        const bool found = eventually(
            [&] {
                ready = QRegularExpression(QStringLiteral("ready (\\d+) (\\d+) (\\d+) (\\d+) (\\d+)"))
                            .match(QString::fromUtf8(probe.output()));
                return ready.hasMatch();
            },
            dockStartTimeoutMs);
        if (!found)
            return std::nullopt;
        return ProbeReady{ready.captured(1).toUInt(), {ready.captured(2).toInt(), ready.captured(3).toInt()},
                          {ready.captured(4).toInt(), ready.captured(5).toInt()}};
    }

    // Once this returns, the window manager and the program have handled
    // everything that was on its way, each other's answers included: what
    // the desktop shows then stays so unless something new happens.
    bool settle(SessionProgram& program)
    {
        session->roundTrip();
        return session->syncWindowManager() && program.sync() && session->syncWindowManager();
    }

    // Asks the window manager to activate `window` until it has, in case it
    // was still starting when the window was mapped.
    bool activateUntilActive(xcb_window_t window)
    {
        return eventually(
            [&] {
                if (session->activeWindow() == window)
                    return true;
                session->activate(window);
                return false;
            },
            changeTimeoutMs);
    }

    // What the dock's windows are to the window manager: docks, kept on every
    // workspace and above. Sticky only where the window manager knows it
    // (openbox keeps a window on every workspace by its desktop number alone,
    // and drops the sticky state).
    void expectDockOnEveryWorkspace(xcb_window_t panel, const char* when)
    {
        EXPECT_EQ(session->atoms(panel, "_NET_WM_WINDOW_TYPE"), QList<xcb_atom_t>{session->atom("_NET_WM_WINDOW_TYPE_DOCK")})
            << when;
        EXPECT_EQ(session->cardinals(panel, "_NET_WM_DESKTOP", XCB_ATOM_CARDINAL), QList<quint32>{0xFFFFFFFF})
            << "on every workspace " << when;
        const QList<xcb_atom_t> state = session->atoms(panel, "_NET_WM_STATE");
        const QList<xcb_atom_t> supported = session->atoms(session->root(), "_NET_SUPPORTED");
        for (const char* wanted : {"_NET_WM_STATE_STICKY", "_NET_WM_STATE_ABOVE", "_NET_WM_STATE_SKIP_TASKBAR",
                                   "_NET_WM_STATE_SKIP_PAGER"}) {
            if (supported.contains(session->atom(wanted))) {
                EXPECT_TRUE(state.contains(session->atom(wanted))) << wanted << " " << when;
            }
        }
    }

    QList<quint32> strut(xcb_window_t window) const
    {
        return session->cardinals(window, "_NET_WM_STRUT_PARTIAL", XCB_ATOM_CARDINAL);
    }

    // The dock's windows that reserve a strip, with their struts.
    QMap<xcb_window_t, QList<quint32>> struts(const SessionProgram& dock) const
    {
        QMap<xcb_window_t, QList<quint32>> found;
        for (xcb_window_t window : session->clientsOf(dock.pid())) {
            if (const QList<quint32> partial = strut(window); !partial.isEmpty())
                found.insert(window, partial);
        }
        return found;
    }

    // One monitor, another program's window and the dock with these
    // preferences; the dock's one panel.
    std::optional<xcb_window_t> startBesideAWindow(SessionProgram& dock, const QByteArray& preferences, xcb_window_t* other)
    {
        *other = session->createWindow(QRect(100, 100, 400, 300), QStringLiteral("Other"));
        const QList<xcb_window_t> panels = startDock(dock, preferences);
        return panels.size() == 1 ? std::optional(panels.first()) : std::nullopt;
    }

    // The dock in "hide" mode on one monitor, the pointer away from it and
    // its edge; the dock's one panel.
    std::optional<xcb_window_t> startHidingDock(SessionProgram& dock)
    {
        const QList<xcb_window_t> panels = startDock(dock, R"({"windowOverlap":"hide"})");
        session->movePointer(QPoint(640, 200));
        return panels.size() == 1 ? std::optional(panels.first()) : std::nullopt;
    }

    // A window of another program, maximised; its frame once the window manager has placed it.
    std::optional<QRect> maximisedFrame(xcb_window_t window, const QRect& expected)
    {
        session->setMaximized(window, true);
        std::optional<QRect> frame;
        eventually([&] { return (frame = session->outerGeometry(window)) == expected; }, changeTimeoutMs);
        return frame;
    }
};

} // namespace

TEST_F(X11Dock, EveryMonitorGetsADockWindowOnEveryWorkspaceWithThePrimaryUnderAnother)
{
    // A laptop (primary) under an external monitor.
    startSession(QSize(1920, 1880), {{QRect(0, 0, 1920, 1080), false}, {QRect(320, 1080, 1280, 800), true}});
    if (IsSkipped())
        return;
    SessionProgram dock(*session);
    const QList<xcb_window_t> panels = startDock(dock, {}, 2);
    ASSERT_EQ(panels.size(), 2);

    QList<int> bottoms;
    for (xcb_window_t panel : panels) {
        expectDockOnEveryWorkspace(panel, "at start");
        const QList<quint32> hints = session->cardinals(panel, "WM_HINTS", XCB_ATOM_WM_HINTS);
        ASSERT_GE(hints.size(), 2);
        EXPECT_TRUE(hints[0] & 1u) << "the input hint is given";
        EXPECT_EQ(hints[1], 0u) << "a click never takes the keyboard";
        const QList<quint32> motif = session->cardinals(panel, "_MOTIF_WM_HINTS", XCB_ATOM_ANY);
        ASSERT_GE(motif.size(), 3);
        EXPECT_TRUE(motif[0] & 2u);
        EXPECT_EQ(motif[2], 0u) << "no decorations";

        const std::optional<QRect> frame = session->outerGeometry(panel);
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->center().x(), 959) << "centred on its monitor";
        bottoms << frame->bottom() + 1;
    }
    std::sort(bottoms.begin(), bottoms.end());
    EXPECT_EQ(bottoms, (QList<int>{1080, 1880})) << "each at the bottom of its own monitor";

    session->switchToWorkspace(1);
    ASSERT_TRUE(eventually([&] { return session->cardinals(session->root(), "_NET_CURRENT_DESKTOP", XCB_ATOM_CARDINAL) == QList<quint32>{1}; }));
    ASSERT_TRUE(settle(dock));
    EXPECT_TRUE(session->isViewable(panels[0]) && session->isViewable(panels[1]));
}

TEST_F(X11Dock, ReservedSpaceStopsMaximisedWindowsAtTheDock)
{
    startSession(QSize(1280, 800));
    if (IsSkipped())
        return;
    SessionProgram dock(*session);
    const QList<xcb_window_t> panels =
        startDock(dock, R"({"windowOverlap":"reserve","hideSystemDock":true,"position":"bottom"})");
    ASSERT_EQ(panels.size(), 1);
    QList<quint32> partial;
    ASSERT_TRUE(eventually([&] { return (partial = strut(panels[0])).size() == 12 && partial[3] > 0; }, changeTimeoutMs));
    ASSERT_TRUE(settle(dock)) << "the older strut is written right after";
    EXPECT_EQ(session->cardinals(panels[0], "_NET_WM_STRUT", XCB_ATOM_CARDINAL), partial.mid(0, 4));
    const int thickness = int(partial[3]);
    EXPECT_GT(thickness, 60);
    EXPECT_LT(thickness, 200);

    const xcb_window_t other = session->createWindow(QRect(100, 100, 400, 300), QStringLiteral("Other"));
    EXPECT_EQ(maximisedFrame(other, QRect(0, 0, 1280, 800 - thickness)), QRect(0, 0, 1280, 800 - thickness))
        << "the maximised window ends at the dock's strip";

    // Quitting releases the strip.
    ASSERT_TRUE(dock.quit());
    EXPECT_EQ(maximisedFrame(other, QRect(0, 0, 1280, 800)), QRect(0, 0, 1280, 800));
}

TEST_F(X11Dock, StartsOpensItsSettingsAndQuitsWithFifosInPlaceOfTheDesktopsFiles)
{
    startSession(QSize(1280, 800));
    if (IsSkipped())
        return;
    SessionProgram dock(*session);
    dock.useDesktopApplications();
    // Nothing ever writes to these: a reader that opens one waits forever.
    for (const char* relative : {"config/gtk-3.0/settings.ini", ".config/autostart/morvick.desktop"}) {
        const QString path = dock.homeFolder() + QLatin1Char('/') + QLatin1String(relative);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0) << relative;
    }
    const QList<xcb_window_t> panels = startDock(dock, {});
    ASSERT_EQ(panels.size(), 1);
    ASSERT_TRUE(dock.sync());

    // The settings window reads the start-at-login entry.
    const qsizetype windowsBefore = session->clientsOf(dock.pid()).size();
    dock.send("open-settings");
    EXPECT_TRUE(eventually([&] { return session->clientsOf(dock.pid()).size() > windowsBefore; }, changeTimeoutMs));
    EXPECT_TRUE(dock.sync());
    EXPECT_TRUE(dock.quit());
}

TEST_F(X11Dock, WithTheDefaultSettingsTheDockReservesItsStrip)
{
    // An X desktop has no system Dock to hide first: "reserve" alone reserves.
    startSession(QSize(1280, 800));
    if (IsSkipped())
        return;
    SessionProgram dock(*session);
    const QList<xcb_window_t> panels = startDock(dock, {});
    ASSERT_EQ(panels.size(), 1);
    QList<quint32> partial;
    EXPECT_TRUE(eventually([&] { return (partial = strut(panels[0])).size() == 12 && partial[3] > 60; }, changeTimeoutMs))
        << "strut: " << partial.size();
}

TEST_F(X11Dock, TheReservedStripFollowsTheDockToAnotherEdgeAndGoesWhileItAutoHides)
{
    startSession(QSize(1280, 800));
    if (IsSkipped())
        return;
    SessionProgram dock(*session);
    xcb_window_t other = 0;
    const std::optional<xcb_window_t> panel =
        startBesideAWindow(dock, R"({"windowOverlap":"reserve","hideSystemDock":true,"position":"left"})", &other);
    ASSERT_TRUE(panel);
    QList<quint32> partial;
    ASSERT_TRUE(eventually([&] { return (partial = strut(*panel)).size() == 12 && partial[0] > 0; }, changeTimeoutMs));
    EXPECT_EQ(partial[3], 0u) << "nothing reserved at the bottom";
    const int thickness = int(partial[0]);
    EXPECT_EQ(maximisedFrame(other, QRect(thickness, 0, 1280 - thickness, 800)), QRect(thickness, 0, 1280 - thickness, 800))
        << "the window reaches the bottom edge and stops at the dock on the left";

    // The user moves the dock while it runs: the strip goes with it.
    dock.send(R"(preferences {"position":"bottom"})");
    QMap<xcb_window_t, QList<quint32>> reserved;
    ASSERT_TRUE(eventually(
        [&] {
            reserved = struts(dock);
            return reserved.size() == 1 && reserved.first()[0] == 0 && reserved.first()[3] > 0;
        },
        changeTimeoutMs))
        << "reserved at the bottom only";
    const int bottom = int(reserved.first()[3]);
    EXPECT_EQ(maximisedFrame(other, QRect(0, 0, 1280, 800 - bottom)), QRect(0, 0, 1280, 800 - bottom))
        << "the maximised window reaches the left edge again";

    // Auto-hide on: nothing is reserved, the window reaches every edge.
    dock.send(R"(preferences {"autoHide":true})");
    ASSERT_TRUE(eventually([&] { return struts(dock).isEmpty(); }, changeTimeoutMs));
    EXPECT_EQ(maximisedFrame(other, QRect(0, 0, 1280, 800)), QRect(0, 0, 1280, 800));

    // And off again: the strip is back.
    dock.send(R"(preferences {"autoHide":false})");
    ASSERT_TRUE(eventually([&] { return struts(dock).size() == 1; }, changeTimeoutMs));
    EXPECT_EQ(struts(dock).first(), reserved.first());
    EXPECT_EQ(maximisedFrame(other, QRect(0, 0, 1280, 800 - bottom)), QRect(0, 0, 1280, 800 - bottom));
    ASSERT_TRUE(settle(dock));
    expectDockOnEveryWorkspace(struts(dock).firstKey(), "after auto-hide");
}

TEST_F(X11Dock, BesideAnotherMonitorOnlyThePrimaryReservesAndOnlyAtAnOuterEdge)
{
    // A smaller monitor on the left, listed first; the primary on its right.
    startSession(QSize(2304, 800), {{QRect(0, 0, 1024, 768), false}, {QRect(1024, 0, 1280, 800), true}});
    if (IsSkipped())
        return;
    SessionProgram dock(*session);
    const xcb_window_t onSecondary = session->createWindow(QRect(100, 100, 400, 300), QStringLiteral("Secondary"));
    const xcb_window_t onPrimary = session->createWindow(QRect(1400, 100, 400, 300), QStringLiteral("Primary"));
    const QList<xcb_window_t> panels =
        startDock(dock, R"({"windowOverlap":"reserve","hideSystemDock":true,"position":"left"})", 2);
    ASSERT_EQ(panels.size(), 2);

    // On the left of the primary the strip lies between the two monitors,
    // and the other monitor's dock reserves nothing: nothing is reserved.
    ASSERT_TRUE(settle(dock));
    QList<int> lefts;
    for (xcb_window_t panel : panels)
        lefts << session->outerGeometry(panel).value_or(QRect(-1, -1, 0, 0)).left();
    std::sort(lefts.begin(), lefts.end());
    EXPECT_EQ(lefts, (QList<int>{0, 1024})) << "each at the left of its monitor";
    EXPECT_TRUE(struts(dock).isEmpty());
    EXPECT_EQ(maximisedFrame(onPrimary, QRect(1024, 0, 1280, 800)), QRect(1024, 0, 1280, 800));

    // At the bottom it stands on an outer edge of the desktop: the primary's
    // panel reserves it, across the primary's width only.
    dock.send(R"(preferences {"position":"bottom"})");
    QMap<xcb_window_t, QList<quint32>> reserved;
    ASSERT_TRUE(eventually([&] { return (reserved = struts(dock)).size() == 1; }, changeTimeoutMs));
    const std::optional<QRect> carrier = session->outerGeometry(reserved.firstKey());
    ASSERT_TRUE(carrier);
    EXPECT_GE(carrier->left(), 1024) << "the primary's panel carries the strip";
    const QList<quint32> partial = reserved.first();
    EXPECT_GT(partial[3], 60u);
    EXPECT_EQ(partial[0] + partial[1] + partial[2], 0u);
    EXPECT_GE(partial[10], 1024u) << "within the primary";
    EXPECT_LE(partial[11], 2303u);
    const int thickness = int(partial[3]);
    EXPECT_EQ(maximisedFrame(onPrimary, QRect(1024, 0, 1280, 800 - thickness)), QRect(1024, 0, 1280, 800 - thickness));
    EXPECT_EQ(maximisedFrame(onSecondary, QRect(0, 0, 1024, 768)), QRect(0, 0, 1024, 768))
        << "the other monitor keeps its whole height";
}

TEST_F(X11Dock, AnAutoHidingDockReservesNothing)
{
    startSession(QSize(1280, 800));
    if (IsSkipped())
        return;
    SessionProgram dock(*session);
    xcb_window_t other = 0;
    const std::optional<xcb_window_t> panel =
        startBesideAWindow(dock, R"({"windowOverlap":"reserve","hideSystemDock":true,"autoHide":true})", &other);
    ASSERT_TRUE(panel);
    ASSERT_TRUE(settle(dock));
    EXPECT_TRUE(strut(*panel).isEmpty());
    EXPECT_EQ(maximisedFrame(other, QRect(0, 0, 1280, 800)), QRect(0, 0, 1280, 800));
}

TEST_F(X11Dock, InHideModeAWindowOverTheDockKeepsItHidden)
{
    startSession(QSize(1280, 800));
    if (IsSkipped())
        return;
    SessionProgram dock(*session);
    const std::optional<xcb_window_t> hiding = startHidingDock(dock);
    ASSERT_TRUE(hiding);
    const xcb_window_t panel = *hiding;

    const xcb_window_t other = session->createWindow(QRect(200, 100, 600, 300), QStringLiteral("Other"));
    ASSERT_TRUE(eventually([&] { return session->activeWindow() == other; }, changeTimeoutMs));
    ASSERT_TRUE(settle(dock));
    EXPECT_TRUE(session->isViewable(panel)) << "nothing covers the dock yet";

    // Dragged down over the dock.
    session->moveWindow(other, QPoint(200, 560));
    ASSERT_TRUE(eventually([&] { return !session->isViewable(panel); }, changeTimeoutMs)) << "the dock slides away";
    // Held away by the window, and nothing on its way to bring it back.
    ASSERT_TRUE(settle(dock));
    EXPECT_FALSE(session->isViewable(panel));
    EXPECT_EQ(dock.ask("panels", "panels"), "panels " + QByteArray::number(panel) + "=hidden,overlap")
        << "and stays away under the window";

    // The pointer at the screen's edge calls it back over the window; away, it goes again.
    session->movePointer(QPoint(640, 799));
    EXPECT_TRUE(eventually([&] { return session->isViewable(panel); }, changeTimeoutMs)) << "called back at the edge";
    session->movePointer(QPoint(640, 200));
    EXPECT_TRUE(eventually([&] { return !session->isViewable(panel); }, changeTimeoutMs)) << "away again";

    session->moveWindow(other, QPoint(200, 80));
    EXPECT_TRUE(eventually([&] { return session->isViewable(panel); }, changeTimeoutMs)) << "back once uncovered";
    ASSERT_TRUE(settle(dock));
    expectDockOnEveryWorkspace(panel, "after a hide and show");

    session->switchToWorkspace(1);
    ASSERT_TRUE(eventually([&] { return session->cardinals(session->root(), "_NET_CURRENT_DESKTOP", XCB_ATOM_CARDINAL) == QList<quint32>{1}; }));
    ASSERT_TRUE(settle(dock));
    EXPECT_TRUE(session->isViewable(panel)) << "on the next workspace too";
}

TEST_F(X11Dock, InHideModeTheDockComesBackWhenNoWindowCoversItAnyMore)
{
    startSession(QSize(1280, 800));
    if (IsSkipped())
        return;
    SessionProgram dock(*session);
    const std::optional<xcb_window_t> hiding = startHidingDock(dock);
    ASSERT_TRUE(hiding);
    const xcb_window_t panel = *hiding;
    const QByteArray shown = "panels " + QByteArray::number(panel) + "=shown";
    auto cover = [&] {
        const xcb_window_t covering = session->createWindow(QRect(200, 500, 600, 300), QStringLiteral("Covering"));
        EXPECT_TRUE(eventually([&] { return session->activeWindow() == covering; }, changeTimeoutMs));
        EXPECT_TRUE(eventually([&] { return !session->isViewable(panel); }, changeTimeoutMs)) << "covered";
        return covering;
    };

    // The only window, over the dock, closes: no window has the focus after it.
    session->closeWindow(cover());
    EXPECT_TRUE(eventually([&] { return session->isViewable(panel); }, changeTimeoutMs)) << "back over the empty desktop";

    // Covered again, then the user goes to an empty workspace.
    const xcb_window_t covering = cover();
    session->switchToWorkspace(1);
    ASSERT_TRUE(eventually([&] { return session->activeWindow() != covering; }, changeTimeoutMs));
    EXPECT_TRUE(eventually([&] { return session->isViewable(panel); }, changeTimeoutMs)) << "back on the empty workspace";
    ASSERT_TRUE(settle(dock));
    EXPECT_EQ(dock.ask("panels", "panels"), shown);
    expectDockOnEveryWorkspace(panel, "after it came back");

    // There the user clicks the desktop's own window (a file manager's icons):
    // the empty desktop, which covers nothing.
    const xcb_window_t desktop =
        session->createWindow(QRect(0, 0, 1280, 800), QStringLiteral("Desktop"), "_NET_WM_WINDOW_TYPE_DESKTOP");
    session->activate(desktop);
    ASSERT_TRUE(eventually([&] { return session->activeWindow() == desktop; }, changeTimeoutMs));
    ASSERT_TRUE(settle(dock));
    EXPECT_TRUE(session->isViewable(panel));
    EXPECT_EQ(dock.ask("panels", "panels"), shown);
}

TEST_F(X11Dock, ClickingTheDockLeavesTheKeyboardWithTheUsersWindow)
{
    startSession(QSize(1280, 800));
    if (IsSkipped())
        return;
    SessionProgram dock(*session);
    const QList<xcb_window_t> panels = startDock(dock, {});
    ASSERT_EQ(panels.size(), 1);
    const xcb_window_t other = session->createWindow(QRect(200, 100, 600, 300), QStringLiteral("Other"));
    ASSERT_TRUE(eventually([&] { return session->activeWindow() == other && session->hasKeyboard(other); }, changeTimeoutMs));

    const std::optional<QRect> frame = session->outerGeometry(panels[0]);
    ASSERT_TRUE(frame);
    // The dock cuts its input shape to what it draws once it has painted:
    // until then a click there falls through to the desktop, which takes the
    // keyboard from every window.
    const QPoint onSurface(frame->center().x(), frame->bottom() - 40);
    ASSERT_TRUE(eventually([&] { return session->topLevelAt(onSurface) == session->frameOf(panels[0]); }, changeTimeoutMs));
    session->click(onSurface);
    ASSERT_TRUE(settle(dock));
    EXPECT_TRUE(session->activeWindow() == other && session->hasKeyboard(other));
}

TEST_F(X11Dock, ATextFieldInAPanelTakesTheKeyboardAndEveryWayOutGivesItBack)
{
    startSession(QSize(1280, 800));
    if (IsSkipped())
        return;
    SessionProgram probe(*session);
    ASSERT_TRUE(probe.start(QStringLiteral(PANEL_FOCUS_PROBE)));
    const std::optional<ProbeReady> ready = waitForProbe(probe);
    ASSERT_TRUE(ready);
    const xcb_window_t panel = ready->window;
    const QPoint field = ready->first;
    const QPoint surface = ready->second;
    ASSERT_TRUE(eventually([&] { return session->isViewable(panel); }, changeTimeoutMs));

    const xcb_window_t other = session->createWindow(QRect(200, 100, 600, 300), QStringLiteral("Other"));
    ASSERT_TRUE(eventually([&] { return session->activeWindow() == other && session->hasKeyboard(other); }, changeTimeoutMs));
    auto keyLines = [&] { return probe.output().count("key "); };

    // Away from the field the panel takes nothing.
    session->click(surface);
    ASSERT_TRUE(settle(probe));
    EXPECT_TRUE(session->hasKeyboard(other) && keyLines() == 0);

    auto takeKeyboard = [&] {
        const int before = keyLines();
        session->click(field);
        EXPECT_TRUE(eventually([&] { return session->hasKeyboard(panel); }, changeTimeoutMs)) << probe.output().toStdString();
        EXPECT_TRUE(eventually([&] { return keyLines() == before + 1 && probe.output().endsWith("key 1\n"); }));
    };
    auto userWindowActive = [&] { return session->activeWindow() == other && session->hasKeyboard(other); };

    // Typing reaches the field; clicking another program's window gives that
    // window the keyboard, and the panel lets go.
    takeKeyboard();
    session->typeText(QStringLiteral("ab"));
    EXPECT_TRUE(eventually([&] { return probe.output().contains("text ab\n"); }))
        << "typing reaches the field: " << probe.output().toStdString();
    session->click(QPoint(400, 200));
    EXPECT_TRUE(eventually(userWindowActive, changeTimeoutMs)) << probe.output().toStdString();
    EXPECT_TRUE(eventually([&] { return probe.output().endsWith("key 0\n"); }));
    EXPECT_EQ(session->cardinals(panel, "WM_HINTS", XCB_ATOM_WM_HINTS).value(1), 0u)
        << "a click on the panel takes nothing again";
    session->click(surface);
    ASSERT_TRUE(settle(probe));
    EXPECT_TRUE(userWindowActive());

    // A click on the desktop behind every window: the window manager decides
    // where the keyboard goes, but the panel lets go of it.
    takeKeyboard();
    session->click(QPoint(1200, 20));
    EXPECT_TRUE(eventually([&] { return probe.output().endsWith("key 0\n"); })) << probe.output().toStdString();
    EXPECT_TRUE(eventually([&] { return !session->hasKeyboard(panel); }, changeTimeoutMs));

    // The program in front opens a dialog the window manager does not focus
    // (a user time of 0 asks for that): the panel gives the keyboard up all
    // the same, so the new window can have it.
    session->activate(other);
    ASSERT_TRUE(eventually(userWindowActive, changeTimeoutMs));
    takeKeyboard();
    const xcb_window_t opened = session->createWindow(QRect(700, 400, 300, 200), QStringLiteral("Opened"), nullptr,
                                                      [this](xcb_window_t window) {
                                                          const quint32 never = 0;
                                                          session->setProperty(
                                                              window, "_NET_WM_USER_TIME", XCB_ATOM_CARDINAL, 32,
                                                              QByteArray(reinterpret_cast<const char*>(&never), 4));
                                                      });
    ASSERT_TRUE(eventually([&] { return session->isViewable(opened); }, changeTimeoutMs));
    EXPECT_TRUE(eventually([&] { return probe.output().endsWith("key 0\n"); })) << probe.output().toStdString();
    EXPECT_NE(session->activeWindow(), opened) << "it took no focus";
}

TEST_F(X11Dock, KeyCodesComeFromTheServersKeyboardLayout)
{
    startSession(QSize(640, 480));
    if (IsSkipped())
        return;
    SimFaults faults;
    X11KeyEvents keys(session->connection(), std::make_unique<SimKeyEvents>(faults));
    // The virtual display types with a US layout.
    EXPECT_EQ(keys.keyCode(QStringLiteral("v")), std::optional<quint16>(9));
    EXPECT_EQ(keys.keyCode(QStringLiteral("N")), std::optional<quint16>(45));
    EXPECT_EQ(keys.keyCode(QStringLiteral("m")), std::optional<quint16>(46));
    EXPECT_EQ(keys.keyCode(QStringLiteral("é")), std::nullopt);
}

TEST_F(X11Dock, ACardOpenedByAClickTakesTheKeyboardAndGivesItBackWhenItCloses)
{
    startSession(QSize(1280, 800));
    if (IsSkipped())
        return;
    const xcb_window_t other = session->createWindow(QRect(200, 100, 600, 300), QStringLiteral("Other"));
    auto userWindowActive = [&] { return session->activeWindow() == other && session->hasKeyboard(other); };
    // The user's window has the keyboard.
    ASSERT_TRUE(activateUntilActive(other));
    ASSERT_TRUE(eventually(userWindowActive, changeTimeoutMs));

    SessionProgram probe(*session);
    ASSERT_TRUE(probe.start(QStringLiteral(CARD_FOCUS_PROBE)));
    const std::optional<ProbeReady> ready = waitForProbe(probe);
    ASSERT_TRUE(ready) << probe.output().toStdString();
    const xcb_window_t card = ready->window;
    ASSERT_TRUE(eventually([&] { return session->isViewable(card); }, changeTimeoutMs));
    // The probe says where the field is inside the card; the server says where the card is.
    auto field = [&] { return session->geometry(card).value_or(QRect()).topLeft() + ready->first; };

    // The user opened it: it has the keyboard, so Escape reaches it.
    EXPECT_TRUE(eventually([&] { return session->hasKeyboard(card); }, changeTimeoutMs))
        << probe.output().toStdString();

    // A click into the search field, and typing reaches it. Under a heavily
    // loaded machine the probe may still be settling its window when the
    // first click lands; a user would click again.
    QElapsedTimer sinceClick;
    session->click(field());
    sinceClick.start();
    EXPECT_TRUE(eventually(
        [&] {
            if (probe.output().contains("field focused\n"))
                return true;
            if (sinceClick.elapsed() > 1500) {
                session->click(field());
                sinceClick.restart();
            }
            return false;
        },
        changeTimeoutMs))
        << probe.output().toStdString();
    session->typeText(QStringLiteral("ab"));
    EXPECT_TRUE(eventually([&] { return probe.output().contains("text ab\n"); }))
        << "typing reaches the field: " << probe.output().toStdString();

    // Escape closes the card, and the window that had the keyboard has it again.
    session->pressKey(0xff1b);
    EXPECT_TRUE(eventually([&] { return probe.output().contains("closed\n"); }, changeTimeoutMs))
        << probe.output().toStdString();
    EXPECT_TRUE(eventually(userWindowActive, changeTimeoutMs)) << probe.output().toStdString();
    EXPECT_FALSE(session->isViewable(card));
}

TEST_F(X11Dock, AClickInAnotherProgramsWindowClosesACardOpenedByAClick)
{
    startSession(QSize(1280, 800));
    if (IsSkipped())
        return;
    const xcb_window_t other = session->createWindow(QRect(200, 100, 600, 300), QStringLiteral("Other"));
    ASSERT_TRUE(activateUntilActive(other));
    SessionProgram probe(*session);
    ASSERT_TRUE(probe.start(QStringLiteral(CARD_FOCUS_PROBE)));
    const std::optional<ProbeReady> ready = waitForProbe(probe);
    ASSERT_TRUE(ready) << probe.output().toStdString();
    ASSERT_TRUE(eventually([&] { return session->isViewable(ready->window); }, changeTimeoutMs));
    ASSERT_FALSE(probe.output().contains("closed\n"));

    // The press reaches the other program only; the card hears of it from the server.
    session->click(QPoint(400, 200));
    EXPECT_TRUE(eventually([&] { return probe.output().contains("closed\n"); }, changeTimeoutMs))
        << probe.output().toStdString();
    EXPECT_TRUE(eventually([&] { return !session->isViewable(ready->window); }, changeTimeoutMs));
}

TEST_F(X11Dock, AnotherProgramActivatedWithoutAClickClosesACardOpenedByAClick)
{
    startSession(QSize(1280, 800));
    if (IsSkipped())
        return;
    const xcb_window_t other = session->createWindow(QRect(200, 100, 600, 300), QStringLiteral("Other"));
    ASSERT_TRUE(activateUntilActive(other));
    SessionProgram probe(*session);
    ASSERT_TRUE(probe.start(QStringLiteral(CARD_FOCUS_PROBE)));
    const std::optional<ProbeReady> ready = waitForProbe(probe);
    ASSERT_TRUE(ready) << probe.output().toStdString();
    ASSERT_TRUE(eventually([&] { return session->isViewable(ready->window); }, changeTimeoutMs));
    ASSERT_TRUE(eventually([&] { return session->hasKeyboard(ready->window); }, changeTimeoutMs));
    ASSERT_FALSE(probe.output().contains("closed\n"));

    // As a switch from the keyboard does: the window manager activates the
    // other program, no pointer press anywhere.
    ASSERT_TRUE(activateUntilActive(other));
    EXPECT_TRUE(eventually([&] { return probe.output().contains("closed\n"); }, changeTimeoutMs))
        << probe.output().toStdString();
    EXPECT_TRUE(eventually([&] { return !session->isViewable(ready->window); }, changeTimeoutMs));
}

namespace {

// The key of a tile whose key starts with `prefix`, once the dock shows one.
QString tileKey(SessionProgram& dock, const QString& prefix)
{
    QString found;
    eventually(
        [&] {
            for (const QString& key : dockTiles(dock).keys())
                if (key.startsWith(prefix))
                    found = key;
            return !found.isEmpty();
        },
        changeTimeoutMs);
    return found;
}

// A folder with one file in the program's home, for a stack.
QString makeStackFolder(const SessionProgram& dock)
{
    const QString folder = dock.homeFolder() + QStringLiteral("/Stack");
    QDir().mkpath(folder);
    QFile note(folder + QStringLiteral("/note.txt"));
    note.open(QIODevice::WriteOnly);
    return folder;
}

// The first application tile of the dock as drawn; empty where there is none.
QRect firstApplicationTile(SessionProgram& dock)
{
    const QMap<QString, QRect> tiles = dockTiles(dock);
    for (auto it = tiles.cbegin(); it != tiles.cend(); ++it)
        if (it.key().startsWith(QLatin1String("app:")))
            return it.value();
    return {};
}

} // namespace

QRect X11Dock::startMagnifyingDock(SessionProgram& dock)
{
    if (startDock(dock, R"({"magnification":true})").size() != 1 || !settle(dock))
        return {};
    return firstApplicationTile(dock);
}

TEST_F(X11Dock, HoverEndsWhenATileMenuClosesWithThePointerAwayFromTheDock)
{
    startSession(QSize(1280, 800));
    if (IsSkipped())
        return;
    SessionProgram dock(*session);
    const QRect tile = startMagnifyingDock(dock);
    ASSERT_FALSE(tile.isEmpty()) << dock.ask("tiles", "tiles").toStdString();
    const QPoint centre = tile.center();
    approach(*session, centre);
    QMap<QString, QString> hovered;
    ASSERT_TRUE(restUntil(*session, dock, centre, [](const QMap<QString, QString>& state) {
        return state.value(QStringLiteral("magnified")).toDouble() > 1.2 && state.value(QStringLiteral("tooltip")) == "1";
    }, hovered)) << dock.ask("state", "state").toStdString();

    // The tile's menu opens; the pointer leaves the dock while it is open.
    session->click(centre, 3);
    ASSERT_TRUE(stateReaches(dock, "menu", QStringLiteral("1")));
    session->movePointer(QPoint(640, 150));
    ASSERT_TRUE(settle(dock));
    // Escape closes the menu: it has the keyboard while it is open.
    session->pressKey(0xff1b);
    EXPECT_TRUE(stateReaches(dock, "menu", QStringLiteral("0"))) << dock.ask("state", "state").toStdString();
    // With the pointer away, the tile rests and its label stays away.
    EXPECT_TRUE(eventually([&] {
        const QMap<QString, QString> state = dockState(dock);
        return state.value(QStringLiteral("magnified")) == "1.00" && state.value(QStringLiteral("tooltip")) == "0";
    }, changeTimeoutMs)) << dock.ask("state", "state").toStdString();
}

// The faces a hover cut go once the pointer has left and the dock rested a
// moment; the next hover magnifies and labels the tile as the first did.
TEST_F(X11Dock, AHoversFacesGoOnceTheDockRestsAndTheNextHoverMagnifiesAgain)
{
    startSession(QSize(1280, 800));
    if (IsSkipped())
        return;
    SessionProgram dock(*session);
    const QRect tile = startMagnifyingDock(dock);
    ASSERT_FALSE(tile.isEmpty()) << dock.ask("tiles", "tiles").toStdString();
    for (const char* hover : {"first hover", "next hover"}) {
        SCOPED_TRACE(hover);
        approach(*session, tile.center());
        QMap<QString, QString> hovered;
        ASSERT_TRUE(restUntil(*session, dock, tile.center(), [](const QMap<QString, QString>& state) {
            return state.value(QStringLiteral("magnified")).toDouble() > 1.2 && state.value(QStringLiteral("tooltip")) == "1"
                && state.value(QStringLiteral("hoverfaces")).toLongLong() > 0;
        }, hovered)) << dock.ask("state", "state").toStdString();
        session->movePointer(QPoint(640, 150));
        EXPECT_TRUE(eventually([&] {
            const QMap<QString, QString> state = dockState(dock);
            return state.value(QStringLiteral("magnified")) == "1.00" && state.value(QStringLiteral("tooltip")) == "0"
                && state.value(QStringLiteral("hoverfaces")) == "0";
        }, changeTimeoutMs)) << dock.ask("state", "state").toStdString();
    }
}

// Where a compositor shows the windows, the hover label rides the wave by
// drawing itself straight into its window: on the server, the window shows
// the label where it now is and is clear again where it was.
TEST_F(X11Dock, TheRidingLabelLeavesNothingBehindInItsWindow)
{
    startSession(QSize(1280, 800));
    if (IsSkipped())
        return;
    ASSERT_TRUE(session->ownSelection("_NET_WM_CM_S0"));
    SessionProgram dock(*session);
    const QRect tile = startMagnifyingDock(dock);
    ASSERT_FALSE(tile.isEmpty()) << dock.ask("tiles", "tiles").toStdString();
    const QPoint start(tile.center().x() - tile.width() / 4, tile.center().y());
    approach(*session, start);
    const auto label = [&](const QMap<QString, QString>& state) {
        const QStringList parts = state.value(QStringLiteral("tooltiplabel")).split(QLatin1Char(','));
        return parts.size() == 4 ? QRect(parts[0].toInt(), parts[1].toInt(), parts[2].toInt(), parts[3].toInt()) : QRect();
    };
    QMap<QString, QString> state;
    ASSERT_TRUE(restUntil(*session, dock, start, [&](const QMap<QString, QString>& answer) {
        return answer.value(QStringLiteral("tooltip")) == "1" && !label(answer).isEmpty();
    }, state)) << dock.ask("state", "state").toStdString();
    ASSERT_TRUE(settle(dock));
    state = dockState(dock);
    const QRect before = label(state);
    const int direct = state.value(QStringLiteral("tooltipdirect")).toInt();
    const xcb_window_t window = xcb_window_t(state.value(QStringLiteral("tooltipwindow")).toULongLong());
    ASSERT_NE(window, 0u);

    // Along the same tile: the wave moves, and the label with it.
    session->movePointer(start + QPoint(tile.width() / 2, 0));
    ASSERT_TRUE(eventually([&] {
        state = dockState(dock);
        return std::abs(label(state).x() - before.x()) >= 3;
    }, changeTimeoutMs)) << dock.ask("state", "state").toStdString();
    ASSERT_TRUE(settle(dock));
    state = dockState(dock);
    const QRect after = label(state);
    EXPECT_GT(state.value(QStringLiteral("tooltipdirect")).toInt(), direct) << "drawn straight into the window";

    const int leftBehindX = after.x() > before.x() ? before.left() + 1 : before.right() - 1;
    const QPoint leftBehind(leftBehindX, before.center().y());
    const QPoint shown(after.center().x(), after.top() + 3);
    ASSERT_FALSE(after.contains(leftBehind));
    EXPECT_TRUE(eventually([&] {
        const std::optional<QImage> image = session->windowImage(window);
        return image && qAlpha(image->pixel(shown)) > 200 && qAlpha(image->pixel(leftBehind)) == 0;
    }, changeTimeoutMs));
    const std::optional<QImage> image = session->windowImage(window);
    ASSERT_TRUE(image);
    EXPECT_GT(qAlpha(image->pixel(shown)), 200) << "the label where it now is";
    EXPECT_EQ(qAlpha(image->pixel(leftBehind)), 0) << "nothing where it was";
}

TEST_F(X11Dock, EscapeClosesTheFanTheStackAndAClickOpenedCard)
{
    startSession(QSize(1280, 800));
    if (IsSkipped())
        return;
    SessionProgram dock(*session);
    ASSERT_TRUE(writeDockPreferences(dock.homeFolder(), R"({"magnification":false})"));
    ASSERT_TRUE(dock.start(QStringLiteral(MORVICK_BINARY),
                           {QStringLiteral("--show-card"), QStringLiteral("com.apple.Safari")}));
    // What the user opened takes the keyboard (once the window manager has
    // done as asked), so Escape reaches it.
    auto dockHasKeyboard = [&] {
        return eventually([&] { return session->clientsOf(dock.pid()).contains(session->activeWindow()); },
                          changeTimeoutMs);
    };
    ASSERT_TRUE(stateReaches(dock, "card", QStringLiteral("1"), dockStartTimeoutMs)) << dock.output().toStdString();
    ASSERT_TRUE(dockHasKeyboard());
    session->pressKey(0xff1b);
    EXPECT_TRUE(stateReaches(dock, "card", QStringLiteral("0"))) << "Escape closes the card";

    dock.send("add-app-folder");
    dock.send("add-folder " + makeStackFolder(dock).toUtf8());
    const QString fanKey = tileKey(dock, QStringLiteral("folder:"));
    const QString stackKey = tileKey(dock, QStringLiteral("shortcut:"));
    ASSERT_FALSE(fanKey.isEmpty() || stackKey.isEmpty()) << dock.ask("tiles", "tiles").toStdString();
    const QMap<QString, QRect> tiles = steadyTiles(dock);
    const QPoint fan = tiles.value(fanKey).center();
    const QPoint stack = tiles.value(stackKey).center();

    session->click(fan);
    ASSERT_TRUE(stateReaches(dock, "fan", QStringLiteral("1"))) << dock.ask("state", "state").toStdString();
    ASSERT_TRUE(dockHasKeyboard());
    session->pressKey(0xff1b);
    EXPECT_TRUE(stateReaches(dock, "fan", QStringLiteral("0"))) << "Escape closes the fan";
    // Its window shrinks away over the tiles for a moment; clicks wait for that.
    eventually([] { return false; }, 600);
    ASSERT_TRUE(settle(dock));

    session->click(stack);
    ASSERT_TRUE(stateReaches(dock, "stack", QStringLiteral("1"))) << dock.ask("state", "state").toStdString();
    ASSERT_TRUE(dockHasKeyboard());
    session->pressKey(0xff1b);
    EXPECT_TRUE(stateReaches(dock, "stack", QStringLiteral("0"))) << "Escape closes the stack";

    session->click(stack);
    ASSERT_TRUE(stateReaches(dock, "stack", QStringLiteral("1"))) << dock.ask("state", "state").toStdString();
    session->click(stack);
    EXPECT_TRUE(stateReaches(dock, "stack", QStringLiteral("0"))) << "a second click on its tile closes it";

    session->click(stack);
    ASSERT_TRUE(stateReaches(dock, "stack", QStringLiteral("1"))) << dock.ask("state", "state").toStdString();
    session->click(QPoint(640, 60));
    EXPECT_TRUE(stateReaches(dock, "stack", QStringLiteral("0"))) << "a click on the desktop closes it";
}

// The coding agent's card rebuilds its content as it first shows; the card
// still opens tall enough for all of it, with nothing to scroll to.
TEST_F(X11Dock, TheCodingAgentsCardOpensAsTallAsItsContent)
{
    startSession(QSize(1280, 800));
    if (IsSkipped())
        return;
    SessionProgram dock(*session);
    ASSERT_TRUE(writeDockPreferences(dock.homeFolder(), R"({"magnification":false})",
                                     {{"dock.itemConfigurations",
                                       QByteArray(R"({"com.anthropic.claudefordesktop":{"widget":"claudeCode"}})")}}));
    ASSERT_TRUE(dock.start(QStringLiteral(MORVICK_BINARY),
                           {QStringLiteral("--show-card"), QStringLiteral("com.anthropic.claudefordesktop")}));
    ASSERT_TRUE(stateReaches(dock, "card", QStringLiteral("1"), dockStartTimeoutMs)) << dock.output().toStdString();
    // The card's window, once its height has settled.
    auto cardWindow = [&]() -> std::optional<QRect> {
        for (xcb_window_t window : session->clientsOf(dock.pid()))
            if (session->atoms(window, "_NET_WM_WINDOW_TYPE").contains(session->atom("_NET_WM_WINDOW_TYPE_UTILITY"))
                && session->isViewable(window))
                return session->geometry(window);
        return std::nullopt;
    };
    ASSERT_TRUE(eventually([&] { return cardWindow().has_value(); }, changeTimeoutMs));
    // Any motion of its height is over within this.
    eventually([] { return false; }, 1500);
    const std::optional<QRect> card = cardWindow();
    ASSERT_TRUE(card);
    // Its last control lies wholly inside it.
    const QStringList words = QString::fromUtf8(dock.ask("widget connect", "widget")).trimmed().split(QLatin1Char(' '));
    ASSERT_EQ(words.size(), 7) << words.join(QLatin1Char(' ')).toStdString();
    const QRect button(words.at(2).toInt(), words.at(3).toInt(), words.at(4).toInt(), words.at(5).toInt());
    EXPECT_TRUE(card->contains(button)) << "card " << card->height() << " px tall, button at " << button.y();
}

TEST_F(X11Dock, AReorderedTileLandsWhereItsGapWasShown)
{
    startSession(QSize(1280, 800));
    if (IsSkipped())
        return;
    SessionProgram dock(*session);
    ASSERT_EQ(startDock(dock, R"({"magnification":false})").size(), 1);
    ASSERT_TRUE(settle(dock));
    // The default dock: one pinned application, then the running ones.
    const QMap<QString, QString> before = dockState(dock);
    const QStringList order = before.value(QStringLiteral("applications")).split(QLatin1Char(','));
    ASSERT_GE(order.size(), 4) << before.value(QStringLiteral("applications")).toStdString();
    const QMap<QString, QRect> tiles = dockTiles(dock);
    // The second running application is dragged past the last one.
    const QString moved = order[2];
    const QRect from = tiles.value(QStringLiteral("app:") + moved);
    const QRect last = tiles.value(QStringLiteral("app:") + order.last());
    ASSERT_FALSE(from.isEmpty() || last.isEmpty()) << dock.ask("tiles", "tiles").toStdString();
    session->dragTo(from.center(), QPoint(last.center().x() + last.width() / 4, from.center().y()));
    ASSERT_TRUE(eventually([&] { return dockState(dock).value(QStringLiteral("insertion")) != "none"; }, changeTimeoutMs));
    ASSERT_TRUE(settle(dock));
    const QString shown = dockState(dock).value(QStringLiteral("insertion"));
    session->releaseButton(1);
    ASSERT_TRUE(stateReaches(dock, "insertion", QStringLiteral("none")));
    ASSERT_TRUE(settle(dock));

    // Where the gap stood: before its target, or after it.
    const QStringList after = dockState(dock).value(QStringLiteral("applications")).split(QLatin1Char(','));
    const QString target = shown.section(QLatin1Char('/'), 0, 0);
    const bool afterTarget = shown.endsWith(QLatin1String("/after"));
    const qsizetype at = after.indexOf(moved);
    ASSERT_GE(at, 0);
    if (target == QLatin1String("end"))
        EXPECT_EQ(at, after.size() - 1) << shown.toStdString() << " " << after.join(' ').toStdString();
    else
        EXPECT_EQ(after.value(afterTarget ? at - 1 : at + 1), target)
            << shown.toStdString() << " " << after.join(' ').toStdString();
}

TEST_F(X11Dock, WithoutACompositorThePanelIsOpaqueAndWithOneItIsGlass)
{
    startSession(QSize(1280, 800));
    if (IsSkipped())
        return;
    SessionProgram dock(*session);
    ASSERT_EQ(startDock(dock, {}).size(), 1);
    ASSERT_TRUE(settle(dock));
    // The panel's native window is made again when a compositor comes or
    // goes: it is looked up each time.
    auto panel = [&]() -> xcb_window_t {
        for (xcb_window_t window : session->clientsOf(dock.pid()))
            if (session->atoms(window, "_NET_WM_WINDOW_TYPE").contains(session->atom("_NET_WM_WINDOW_TYPE_DOCK")))
                return window;
        return 0;
    };
    auto clearPixels = [&] {
        const std::optional<QImage> image = session->windowImage(panel());
        if (!image)
            return -1;
        int clear = 0;
        for (int y = 0; y < image->height(); ++y)
            for (int x = 0; x < image->width(); ++x)
                clear += qAlpha(image->pixel(x, y)) < 255;
        return clear;
    };
    auto blurRegion = [&] { return session->cardinals(panel(), "_KDE_NET_WM_BLUR_BEHIND_REGION", XCB_ATOM_CARDINAL); };
    EXPECT_TRUE(eventually([&] { return clearPixels() == 0; }, changeTimeoutMs)) << "clear pixels: " << clearPixels();
    EXPECT_TRUE(blurRegion().isEmpty());

    // A compositor starts: the panel is see-through around its shelf. It
    // blurs nothing, so no blur is asked of it.
    ASSERT_TRUE(session->ownSelection("_NET_WM_CM_S0"));
    EXPECT_TRUE(eventually([&] { return clearPixels() > 0; }, changeTimeoutMs));
    session->roundTrip();
    EXPECT_TRUE(blurRegion().isEmpty());
    // Once it announces that it blurs, what lies behind the shelf is to be blurred.
    session->setProperty(session->root(), "_KDE_NET_WM_BLUR_BEHIND_REGION", XCB_ATOM_CARDINAL, 32, {});
    EXPECT_TRUE(eventually([&] { return blurRegion().size() == 4; }, changeTimeoutMs));
    // And stops.
    session->releaseSelection("_NET_WM_CM_S0");
    EXPECT_TRUE(eventually([&] { return clearPixels() == 0; }, changeTimeoutMs));
    EXPECT_TRUE(eventually([&] { return blurRegion().isEmpty(); }, changeTimeoutMs));
    // Still a dock on every workspace, out of task bars.
    EXPECT_TRUE(eventually([&] { return panel() != 0 && session->isViewable(panel()); }, changeTimeoutMs));
}

TEST_F(X11Dock, ATileDraggedToAnotherProgramIsOfferedWithoutMove)
{
    startSession(QSize(1280, 800));
    if (IsSkipped())
        return;
    // Another program's window that takes drops (XDND version 5).
    const xcb_window_t other = session->createWindow(QRect(100, 100, 500, 300), QStringLiteral("Files"));
    xcb_connection_t* connection = session->connection();
    const quint32 version = 5;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, other, session->atom("XdndAware"), XCB_ATOM_ATOM, 32, 1,
                        &version);
    session->roundTrip();
    ASSERT_TRUE(activateUntilActive(other));
    SessionProgram dock(*session);
    ASSERT_EQ(startDock(dock, R"({"magnification":false})").size(), 1);
    ASSERT_TRUE(settle(dock));
    QRect tile;
    for (const auto& [key, rect] : dockTiles(dock).asKeyValueRange())
        if (key.startsWith(QLatin1String("app:")) && tile.isEmpty())
            tile = rect;
    ASSERT_FALSE(tile.isEmpty()) << dock.ask("tiles", "tiles").toStdString();

    // The drag reaches the window: the program offers its actions there.
    const xcb_atom_t position = session->atom("XdndPosition");
    const xcb_atom_t move = session->atom("XdndActionMove");
    std::optional<xcb_window_t> source;
    QList<xcb_atom_t> proposed;
    auto readOffers = [&] {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            if ((event->response_type & ~0x80) == XCB_CLIENT_MESSAGE) {
                const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event);
                if (message->window == other && message->type == position) {
                    source = message->data.data32[0];
                    proposed << message->data.data32[4];
                }
            }
            std::free(event);
        }
        return source.has_value();
    };
    session->dragTo(tile.center(), QPoint(350, 250));
    session->movePointer(QPoint(360, 255));
    EXPECT_TRUE(eventually(readOffers, changeTimeoutMs)) << "the drag reached the other window";
    // Let go elsewhere: the drag ends without a drop on the window.
    session->pressKey(0xff1b);
    session->releaseButton(1);
    ASSERT_TRUE(source);
    EXPECT_FALSE(proposed.isEmpty());
    EXPECT_FALSE(proposed.contains(move)) << "a move is never proposed";
    const QList<xcb_atom_t> offered = session->atoms(*source, "XdndActionList");
    EXPECT_FALSE(offered.contains(move)) << "nor offered";
}

TEST_F(X11Dock, TheArrowKeysAndReturnChooseInADockMenu)
{
    startSession(QSize(1280, 800));
    if (IsSkipped())
        return;
    SessionProgram dock(*session);
    ASSERT_EQ(startDock(dock, R"({"magnification":false})").size(), 1);
    ASSERT_TRUE(settle(dock));
    const QMap<QString, QRect> tiles = dockTiles(dock);
    const QRect shelf = tiles.value(QStringLiteral("shelf"));
    QRect first;
    for (const QRect& tile : tiles)
        if (tile != shelf && (first.isEmpty() || tile.left() < first.left()))
            first = tile;
    ASSERT_FALSE(shelf.isEmpty() || first.isEmpty()) << dock.ask("tiles", "tiles").toStdString();
    ASSERT_GT(first.left(), shelf.left() + 1) << "room for a click on the shelf itself";

    // The dock's own menu, on its background: Settings…, New App Folder, …
    session->click(QPoint((shelf.left() + first.left()) / 2, shelf.center().y()), 3);
    ASSERT_TRUE(stateReaches(dock, "menu", QStringLiteral("1")));
    ASSERT_TRUE(settle(dock));
    session->pressKey(0xff54); // Down: the first item
    session->pressKey(0xff54); // Down: New App Folder
    session->pressKey(0xff0d); // Return
    EXPECT_TRUE(stateReaches(dock, "menu", QStringLiteral("0")));
    EXPECT_TRUE(eventually(
        [&] {
            const QList<QString> keys = dockTiles(dock).keys();
            return std::any_of(keys.cbegin(), keys.cend(), [](const QString& key) {
                return key.startsWith(QLatin1String("folder:"));
            });
        },
        changeTimeoutMs))
        << "the chosen item ran: " << dock.ask("tiles", "tiles").toStdString();
}

TEST_F(X11Dock, ADraggedTileKnowsAtEveryMoveWhetherItWouldSlideBack)
{
    startSession(QSize(1280, 800));
    if (IsSkipped())
        return;
    SessionProgram dock(*session);
    ASSERT_EQ(startDock(dock, R"({"magnification":false})").size(), 1);
    ASSERT_TRUE(settle(dock));
    const QStringList order = dockState(dock).value(QStringLiteral("applications")).split(QLatin1Char(','));
    ASSERT_GE(order.size(), 2);
    const QRect from = dockTiles(dock).value(QStringLiteral("app:") + order[1]);
    ASSERT_FALSE(from.isEmpty()) << dock.ask("tiles", "tiles").toStdString();

    // A drag starts as one that would slide back; far up the screen, let go,
    // the tile would leave the dock instead.
    session->dragTo(from.center(), QPoint(from.center().x(), 150));
    EXPECT_TRUE(stateReaches(dock, "slidesback", QStringLiteral("0")))
        << dockState(dock).value(QStringLiteral("slidesback")).toStdString();
    // Escape: the drag ends and the tile stays where it was.
    session->pressKey(0xff1b);
    session->releaseButton(1);
    EXPECT_TRUE(stateReaches(dock, "slidesback", QStringLiteral("none")));
    ASSERT_TRUE(settle(dock));
    EXPECT_EQ(dockState(dock).value(QStringLiteral("applications")).split(QLatin1Char(',')), order);
}

TEST_F(X11Dock, MenusOpenedForAssistiveTechnologyAndInAFolderStackTakeTheKeyboard)
{
    startSession(QSize(1280, 800));
    if (IsSkipped())
        return;
    SessionProgram dock(*session);
    ASSERT_EQ(startDock(dock, R"({"magnification":false})").size(), 1);
    ASSERT_TRUE(settle(dock));

    // A tile's menu, asked for by assistive technology: Escape closes it.
    QString application;
    for (const QString& key : dockTiles(dock).keys())
        if (key.startsWith(QLatin1String("app:")) && application.isEmpty())
            application = key;
    ASSERT_FALSE(application.isEmpty()) << dock.ask("tiles", "tiles").toStdString();
    dock.send("show-menu " + application.toUtf8());
    ASSERT_TRUE(stateReaches(dock, "popup", QStringLiteral("1"))) << dock.ask("state", "state").toStdString();
    ASSERT_TRUE(settle(dock));
    session->pressKey(0xff1b);
    EXPECT_TRUE(stateReaches(dock, "popup", QStringLiteral("0"))) << "Escape closes the tile menu" << dock.output().toStdString();

    // The menu of an item in a folder stack: the arrow keys and Return
    // choose in it ("Quick Look" keeps the stack open), Escape closes it.
    dock.send("add-folder " + makeStackFolder(dock).toUtf8());
    const QString stackKey = tileKey(dock, QStringLiteral("shortcut:"));
    ASSERT_FALSE(stackKey.isEmpty()) << dock.ask("tiles", "tiles").toStdString();
    const QMap<QString, QRect> tiles = steadyTiles(dock);
    session->click(tiles.value(stackKey).center());
    ASSERT_TRUE(stateReaches(dock, "stack", QStringLiteral("1"))) << dock.ask("state", "state").toStdString();
    QPoint item;
    ASSERT_TRUE(eventually(
        [&] {
            const QString at = answerFields(dock.ask("stack-items", "stack-items")).value(QStringLiteral("note.txt"));
            const QStringList parts = at.split(QLatin1Char(','));
            if (parts.size() == 2)
                item = QPoint(parts[0].toInt(), parts[1].toInt());
            return parts.size() == 2;
        },
        changeTimeoutMs));
    ASSERT_TRUE(settle(dock));
    session->click(item, 3);
    ASSERT_TRUE(stateReaches(dock, "popup", QStringLiteral("1"))) << dock.ask("state", "state").toStdString();
    ASSERT_TRUE(settle(dock));
    session->pressKey(0xff1b);
    EXPECT_TRUE(stateReaches(dock, "popup", QStringLiteral("0"))) << "Escape closes the item menu";
    EXPECT_EQ(dockState(dock).value(QStringLiteral("stack")), QStringLiteral("1"));

    session->click(item, 3);
    ASSERT_TRUE(stateReaches(dock, "popup", QStringLiteral("1"))) << dock.ask("state", "state").toStdString();
    ASSERT_TRUE(settle(dock));
    session->pressKey(0xff54); // Down: Open
    session->pressKey(0xff54); // Down: Quick Look
    session->pressKey(0xff0d); // Return
    EXPECT_TRUE(stateReaches(dock, "popup", QStringLiteral("0")));
    EXPECT_TRUE(eventually(
        [&] {
            const QList<xcb_window_t> windows = session->clientsOf(dock.pid());
            return std::any_of(windows.cbegin(), windows.cend(),
                               [&](xcb_window_t window) { return session->title(window) == QLatin1String("note.txt"); });
        },
        changeTimeoutMs))
        << "Quick Look was chosen: the item's preview shows";
}
