// Dragging the dock's tiles on a real desktop: the session's own applications
// (desktop entries), openbox on Xvfb, with and without a compositor.

#include "e2e/X11Harness.h"
#include "platform/PropertyList.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

using namespace morvick;
using namespace morvick::e2e;

namespace {

constexpr int gestureStartTimeoutMs = 30000;

// Param: whether a compositor runs.
struct X11DockGestures : ::testing::TestWithParam<bool> {
    std::unique_ptr<X11Session> session;
    QTemporaryDir data;
    std::unique_ptr<SessionProgram> clock;

    void SetUp() override
    {
        const std::optional<QString> missing = X11Session::unavailable()
                                                   .or_else([] { return missingProgram("xclock"); })
                                                   .or_else([] { return missingProgram(GetParam() ? "xcompmgr" : "xclock"); });
        if (missing)
            GTEST_SKIP() << missing->toStdString();
        QString error;
        session = X11Session::start(QSize(1280, 800), {}, &error);
        ASSERT_TRUE(session) << error.toStdString();
        if (GetParam())
            ASSERT_TRUE(session->startCompositor(&error)) << error.toStdString();
        QDir().mkpath(data.filePath("applications"));
        // A round picture of the tests' own, so what a tile shows does not
        // hang on the icon themes this machine has installed.
        QImage round(128, 128, QImage::Format_ARGB32_Premultiplied);
        round.fill(Qt::transparent);
        {
            QPainter painter(&round);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(0xd0, 0x70, 0x30));
            painter.drawEllipse(QRectF(12, 12, 104, 104));
        }
        ASSERT_TRUE(round.save(data.filePath("round.png")));
        writeEntry("morvick.test.First", "First", "xterm -title first", nullptr, data.filePath("round.png"));
        writeEntry("morvick.test.Second", "Second", "xterm -title second", nullptr, data.filePath("round.png"));
        writeEntry("morvick.test.Clock", "Clock", "xclock", "XClock");
    }

    QString entryPath(const char* id) const { return data.filePath(QStringLiteral("applications/%1.desktop").arg(QLatin1String(id))); }
    QString entryURL(const char* id) const { return QUrl::fromLocalFile(entryPath(id)).toString(); }

    void writeEntry(const char* id, const char* name, const char* exec, const char* wmClass = nullptr,
                    const QString& icon = {})
    {
        QFile entry(entryPath(id));
        ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
        entry.write(QByteArray("[Desktop Entry]\nType=Application\nName=") + name + "\nExec=" + exec + "\n"
                    + (wmClass ? QByteArray("StartupWMClass=") + wmClass + "\n" : QByteArray())
                    + (icon.isEmpty() ? QByteArray() : "Icon=" + QFile::encodeName(icon) + "\n"));
    }

    // Morvick on the session's own applications with these entries pinned and
    // these more preferences.
    bool startDock(SessionProgram& dock, const QStringList& pinned, const QVariantMap& more = {},
                   const char* dockPreferences = R"({"magnification":false})")
    {
        dock.useDesktopApplications();
        dock.setEnvironment(QStringLiteral("XDG_DATA_DIRS"), data.path() + QStringLiteral(":/usr/share"));
        QVariantMap preferences{{"onboarding.automaticDockImportCompleted", true},
                                {"onboarding.folderImportCompleted", true},
                                {"dock.pinnedApps", pinned}};
        preferences.insert(more);
        if (!writeDockPreferences(dock.homeFolder(), dockPreferences, preferences)
            || !dock.start(QStringLiteral(MORVICK_BINARY)))
            return false;
        return eventually(
            [&] {
                const QList<xcb_window_t> windows = session->clientsOf(dock.pid());
                return !windows.isEmpty() && session->isViewable(windows.first());
            },
            gestureStartTimeoutMs);
    }

    // Morvick with both entries pinned and an empty app folder.
    bool startDockWithAFolder(SessionProgram& dock)
    {
        const QByteArray folders = R"([{"id":"tools","name":"Tools","applications":[]}])";
        return startDock(dock, {entryURL("morvick.test.First"), entryURL("morvick.test.Second")},
                         {{"dock.appFolders", folders}});
    }

    // The clock, started by the test as the user would from elsewhere.
    bool startClock()
    {
        clock = std::make_unique<SessionProgram>(*session);
        return clock->start(QStringLiteral("xclock"));
    }

    bool settle(SessionProgram& dock)
    {
        session->roundTrip();
        return session->syncWindowManager() && dock.sync() && session->syncWindowManager();
    }

    static QStringList order(SessionProgram& dock)
    {
        return dockState(dock).value(QStringLiteral("applications")).split(QLatin1Char(','), Qt::SkipEmptyParts);
    }

    // The id of the application whose entry is `entry`, once its tile shows.
    static QString applicationOf(SessionProgram& dock, const char* entry)
    {
        QString found;
        eventually(
            [&] {
                for (const QString& id : order(dock))
                    if (id.contains(QLatin1String(entry)))
                        found = id;
                return !found.isEmpty();
            },
            gestureStartTimeoutMs);
        return found;
    }

    static QRect tileOf(SessionProgram& dock, const QString& id)
    {
        return dockTiles(dock).value(QStringLiteral("app:") + id);
    }

    // A value of the dock's stored domain.
    // The dock runs on the desktop's own applications, so it keeps its
    // preferences in the user's configuration folder.
    static PlistValue stored(const SessionProgram& dock, const char* key)
    {
        const Result<PlistValue> domain = readPropertyListFile(SessionProgram::desktopPreferencesFile(dock.homeFolder()));
        return domain ? domain->toDictionary().value_or(PlistDictionary{}).value(QString::fromLatin1(key)) : PlistValue();
    }
    static QStringList storedList(const SessionProgram& dock, const char* key)
    {
        return stored(dock, key).toStringList().value_or(QStringList{});
    }

    // Another program's window in a colour of its own, not yet maximised.
    xcb_window_t colouredWindow(QRgb colour)
    {
        return session->createWindow(QRect(100, 100, 400, 300), QStringLiteral("Behind"), nullptr,
                                     [&](xcb_window_t window) {
                                         const quint32 pixel = colour & 0xffffff;
                                         xcb_change_window_attributes(session->connection(), window, XCB_CW_BACK_PIXEL,
                                                                      &pixel);
                                     });
    }

    // Maximises the window; its frame once the window manager has.
    std::optional<QRect> maximise(xcb_window_t window)
    {
        session->setMaximized(window, true);
        std::optional<QRect> maximised;
        eventually([&] {
            maximised = session->outerGeometry(window);
            return maximised && maximised->width() == 1280;
        }, changeTimeoutMs);
        return maximised && maximised->width() == 1280 ? maximised : std::nullopt;
    }

    // The tooltip's window once the pointer rests on `tile`; 0 when none shows.
    xcb_window_t tooltipOver(SessionProgram& dock, const QRect& tile)
    {
        approach(*session, tile.center());
        QMap<QString, QString> state;
        if (!restUntil(*session, dock, tile.center(), [](const QMap<QString, QString>& answer) {
                return answer.value(QStringLiteral("tooltip")) == "1";
            }, state) || !settle(dock))
            return 0;
        return xcb_window_t(dockState(dock).value(QStringLiteral("tooltipwindow")).toULongLong());
    }

    // The dock's panel window on the root window.
    std::optional<QRect> panelOf(SessionProgram& dock)
    {
        for (xcb_window_t window : session->clientsOf(dock.pid()))
            if (session->atoms(window, "_NET_WM_WINDOW_TYPE").contains(session->atom("_NET_WM_WINDOW_TYPE_DOCK")))
                return session->geometry(window);
        return std::nullopt;
    }

    // Presses on `from`, moves in small steps to `to`, waits there until the
    // dock shows an insertion and lets go; the insertion shown.
    QString dragToInsertion(SessionProgram& dock, const QPoint& from, const QPoint& to)
    {
        session->dragTo(from, to);
        QString shown;
        eventually([&] { return (shown = dockState(dock).value(QStringLiteral("insertion"))) != QLatin1String("none"); },
                   changeTimeoutMs);
        settle(dock);
        session->releaseButton(1);
        eventually([&] { return dockState(dock).value(QStringLiteral("insertion")) == QLatin1String("none"); },
                   changeTimeoutMs);
        settle(dock);
        return shown;
    }
};

INSTANTIATE_TEST_SUITE_P(Compositing, X11DockGestures, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "WithCompositor" : "WithoutCompositor";
                         });

} // namespace

TEST_P(X11DockGestures, TilesReorderByDragAndARunningOneDroppedAmongThePinnedIsPinnedThere)
{
    SessionProgram dock(*session);
    ASSERT_TRUE(startClock());
    ASSERT_TRUE(startDock(dock, {entryURL("morvick.test.First"), entryURL("morvick.test.Second")}));
    const QString first = applicationOf(dock, "morvick.test.First");
    const QString second = applicationOf(dock, "morvick.test.Second");
    const QString clock = applicationOf(dock, "morvick.test.Clock");
    ASSERT_FALSE(first.isEmpty() || second.isEmpty() || clock.isEmpty()) << order(dock).join(' ').toStdString();
    ASSERT_TRUE(settle(dock));
    ASSERT_EQ(order(dock).mid(0, 3), (QStringList{first, second, clock}));

    // The second pinned one, dragged to the first one's leading half: the gap
    // opens before it and the drop lands there.
    const QRect a = tileOf(dock, first), b = tileOf(dock, second);
    ASSERT_FALSE(a.isEmpty() || b.isEmpty()) << dock.ask("tiles", "tiles").toStdString();
    EXPECT_EQ(dragToInsertion(dock, b.center(), QPoint(a.left() + a.width() / 4, a.center().y())), first + "/before");
    EXPECT_EQ(order(dock).mid(0, 3), (QStringList{second, first, clock}));
    EXPECT_TRUE(eventually([&] {
        return storedList(dock, "dock.pinnedApps") == QStringList{entryURL("morvick.test.Second"), entryURL("morvick.test.First")};
    }, changeTimeoutMs)) << "stored: " << storedList(dock, "dock.pinnedApps").join(' ').toStdString() << " order "
                         << storedList(dock, "dock.applicationOrder").join(' ').toStdString();

    // The running clock, not pinned, dropped between the two: pinned there.
    const QRect c = tileOf(dock, clock), now = tileOf(dock, first);
    ASSERT_FALSE(c.isEmpty() || now.isEmpty());
    EXPECT_NE(dragToInsertion(dock, c.center(), QPoint(now.left() + now.width() / 4, now.center().y())), "none");
    EXPECT_EQ(order(dock).mid(0, 3), (QStringList{second, clock, first}));
    EXPECT_TRUE(eventually([&] { return storedList(dock, "dock.pinnedApps").contains(entryURL("morvick.test.Clock")); },
                           changeTimeoutMs));

    // No drag of a tile ever became a file shortcut.
    EXPECT_TRUE(storedList(dock, "dock.shortcuts").isEmpty()) << storedList(dock, "dock.shortcuts").join(' ').toStdString();
    for (const QString& key : dockTiles(dock).keys())
        EXPECT_FALSE(key.startsWith(QLatin1String("shortcut:"))) << key.toStdString();
}

TEST_P(X11DockGestures, AnApplicationDroppedOnAnAppFolderJoinsIt)
{
    SessionProgram dock(*session);
    ASSERT_TRUE(startDockWithAFolder(dock));
    const QString first = applicationOf(dock, "morvick.test.First");
    ASSERT_FALSE(first.isEmpty());
    ASSERT_TRUE(settle(dock));
    QRect folder;
    for (const auto& [key, rect] : dockTiles(dock).asKeyValueRange())
        if (key.startsWith(QLatin1String("folder:")))
            folder = rect;
    const QRect tile = tileOf(dock, first);
    ASSERT_FALSE(folder.isEmpty() || tile.isEmpty()) << dock.ask("tiles", "tiles").toStdString();

    // The tiles make room while the drag lasts, so the folder may stand
    // elsewhere by then: follow it until the pointer rests on it.
    session->dragTo(tile.center(), folder.center());
    QPoint at = folder.center();
    for (int attempt = 0; attempt < 5; ++attempt) {
        settle(dock);
        QRect now;
        for (const auto& [key, rect] : dockTiles(dock).asKeyValueRange())
            if (key.startsWith(QLatin1String("folder:")))
                now = rect;
        if (now.isEmpty() || now.contains(at))
            break;
        at = now.center();
        session->movePointer(at);
    }
    const QByteArray over = dock.ask("state", "state");
    session->releaseButton(1);
    EXPECT_TRUE(eventually(
        [&] {
            const QByteArray json = stored(dock, "dock.appFolders").toData().value_or(QByteArray());
            return json.contains(QUrl::fromLocalFile(entryPath("morvick.test.First")).toEncoded());
        },
        changeTimeoutMs))
        << stored(dock, "dock.appFolders").toData().value_or(QByteArray()).toStdString() << "\n"
        << over.toStdString() << "\n" << dock.ask("tiles", "tiles").toStdString();
    ASSERT_TRUE(settle(dock));
    EXPECT_TRUE(storedList(dock, "dock.shortcuts").isEmpty()) << storedList(dock, "dock.shortcuts").join(' ').toStdString();
}

TEST_P(X11DockGestures, APinnedApplicationDraggedOutAboveTheDockIsRemoved)
{
    SessionProgram dock(*session);
    ASSERT_TRUE(startDock(dock, {entryURL("morvick.test.First"), entryURL("morvick.test.Second")}));
    const QString first = applicationOf(dock, "morvick.test.First");
    const QString second = applicationOf(dock, "morvick.test.Second");
    ASSERT_FALSE(first.isEmpty() || second.isEmpty());
    ASSERT_TRUE(settle(dock));
    const QRect tile = tileOf(dock, first);
    ASSERT_FALSE(tile.isEmpty()) << dock.ask("tiles", "tiles").toStdString();

    session->dragTo(tile.center(), QPoint(tile.center().x(), 200));
    EXPECT_TRUE(eventually([&] { return dockState(dock).value(QStringLiteral("slidesback")) == QLatin1String("0"); },
                           changeTimeoutMs));
    session->releaseButton(1);
    EXPECT_TRUE(eventually([&] { return !order(dock).contains(first); }, changeTimeoutMs)) << order(dock).join(' ').toStdString();
    EXPECT_TRUE(order(dock).contains(second));
    EXPECT_TRUE(eventually(
        [&] { return storedList(dock, "dock.pinnedApps") == QStringList{entryURL("morvick.test.Second")}; },
        changeTimeoutMs))
        << storedList(dock, "dock.pinnedApps").join(' ').toStdString();
    EXPECT_TRUE(storedList(dock, "dock.shortcuts").isEmpty());
}

TEST_P(X11DockGestures, TooltipsAndMenusAreOfTheirTypeOnEveryWorkspaceAndOutOfTaskBars)
{
    SessionProgram dock(*session);
    ASSERT_TRUE(startDock(dock, {entryURL("morvick.test.First"), entryURL("morvick.test.Second")}));
    const QString first = applicationOf(dock, "morvick.test.First");
    ASSERT_FALSE(first.isEmpty());
    ASSERT_TRUE(settle(dock));
    const QRect tile = tileOf(dock, first);
    ASSERT_FALSE(tile.isEmpty()) << dock.ask("tiles", "tiles").toStdString();
    const QList<xcb_window_t> panels = session->shownWindowsOf(dock.pid());
    const QList<xcb_atom_t> supported = session->atoms(session->root(), "_NET_SUPPORTED");

    // What a window beside the dock is to the window manager and to task bars.
    auto expectFloating = [&](xcb_window_t window, const char* type) {
        EXPECT_EQ(session->atoms(window, "_NET_WM_WINDOW_TYPE").value(0), session->atom(type)) << type;
        const QList<xcb_atom_t> state = session->atoms(window, "_NET_WM_STATE");
        for (const char* wanted : {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"}) {
            if (supported.contains(session->atom(wanted))) {
                EXPECT_TRUE(state.contains(session->atom(wanted))) << type << " " << wanted;
            }
        }
        EXPECT_EQ(session->cardinals(window, "_NET_WM_DESKTOP", XCB_ATOM_CARDINAL), QList<quint32>{0xFFFFFFFF}) << type;
    };

    const xcb_window_t tooltip = tooltipOver(dock, tile);
    ASSERT_NE(tooltip, 0u) << dock.ask("state", "state").toStdString();
    expectFloating(tooltip, "_NET_WM_WINDOW_TYPE_TOOLTIP");

    // The tile's menu: a popup menu, wherever it shows.
    session->click(tile.center(), 3);
    ASSERT_TRUE(stateReaches(dock, "menu", QStringLiteral("1")));
    ASSERT_TRUE(settle(dock));
    QList<xcb_window_t> menus;
    ASSERT_TRUE(eventually([&] {
        menus.clear();
        for (xcb_window_t window : session->shownWindowsOf(dock.pid()))
            if (!panels.contains(window) && window != tooltip)
                menus << window;
        return !menus.isEmpty();
    }, changeTimeoutMs));
    bool popupMenu = false;
    QList<xcb_atom_t> types;
    for (xcb_window_t window : std::as_const(menus)) {
        types += session->atoms(window, "_NET_WM_WINDOW_TYPE");
        popupMenu |= session->atoms(window, "_NET_WM_WINDOW_TYPE").value(0) == session->atom("_NET_WM_WINDOW_TYPE_POPUP_MENU");
    }
    EXPECT_TRUE(popupMenu) << menus.size() << " windows, types " << types.size() << " first " << types.value(0);
    session->pressKey(0xff1b);
    EXPECT_TRUE(stateReaches(dock, "menu", QStringLiteral("0")));
}

TEST_P(X11DockGestures, AMaximisedWindowTakesClicksThroughTheDocksSeeThroughPart)
{
    // Another program's window in a colour of its own, maximised.
    const QRgb colour = qRgb(0xc0, 0x30, 0x40);
    const xcb_window_t other = colouredWindow(colour);
    SessionProgram dock(*session);
    ASSERT_TRUE(startDock(dock, {entryURL("morvick.test.First"), entryURL("morvick.test.Second")}));
    ASSERT_TRUE(settle(dock));
    const std::optional<QRect> maximised = maximise(other);
    ASSERT_TRUE(maximised);
    ASSERT_TRUE(settle(dock));
    const std::optional<QRect> panel = panelOf(dock);
    const QRect shelf = dockTiles(dock).value(QStringLiteral("shelf"));
    ASSERT_TRUE(panel && !shelf.isEmpty());
    // Above the shelf and left of it, inside the panel's window, the dock
    // draws nothing while no tile is magnified.
    const QPoint clear(panel->left() + 4, panel->top() + 4);
    ASSERT_TRUE(maximised->contains(clear) && !shelf.contains(clear))
        << "the window reaches under the panel's see-through part";

    // The window shows there, and takes the pointer, with a compositor or
    // without one.
    QRgb shownColour = 0;
    EXPECT_TRUE(eventually([&] {
        const std::optional<QImage> shown = session->screenImage(QRect(clear, QSize(1, 1)));
        shownColour = shown ? shown->pixel(0, 0) | 0xff000000 : 0;
        return shownColour == (colour | 0xff000000);
    }, changeTimeoutMs)) << "the window shows there, not " << std::hex << shownColour;
    EXPECT_TRUE(eventually([&] { return session->topLevelAt(clear) == session->frameOf(other); }, changeTimeoutMs))
        << "the window takes the pointer there";
    // The shelf itself is the dock's.
    const QPoint onShelf(shelf.left() + shelf.width() / 2, shelf.bottom() - 2);
    EXPECT_NE(session->topLevelAt(onShelf), session->frameOf(other));
}

TEST_P(X11DockGestures, WhatLiesBehindShowsRightUpToTheShelfsRoundedEdge)
{
    // Another program's window in a colour of its own, maximised right under
    // the dock (which reserves no space here).
    const QRgb colour = qRgb(0x30, 0x50, 0xc0);
    const xcb_window_t other = colouredWindow(colour);
    SessionProgram dock(*session);
    ASSERT_TRUE(startDock(dock, {entryURL("morvick.test.First"), entryURL("morvick.test.Second")}, {},
                          R"({"magnification":false,"windowOverlap":"ignore"})"));
    ASSERT_TRUE(settle(dock));
    const std::optional<QRect> maximised = maximise(other);
    ASSERT_TRUE(maximised);
    ASSERT_TRUE(settle(dock));
    // Where the shelf stands once the dock has settled beside the window.
    const QMap<QString, QRect> tiles = steadyTiles(dock);
    const QRect shelf = tiles.value(QStringLiteral("shelf"));
    ASSERT_FALSE(shelf.isEmpty());
    // Just outside the shelf: inside each corner's rounding, and a few pixels
    // above each tile, where nothing is drawn while no tile is magnified.
    QList<QPoint> outside{shelf.topLeft() + QPoint(1, 1), shelf.topRight() + QPoint(-1, 1),
                          shelf.bottomLeft() + QPoint(1, -1), shelf.bottomRight() + QPoint(-1, -1)};
    for (const auto& [key, tile] : tiles.asKeyValueRange())
        if (key.startsWith(QLatin1String("app:")))
            outside << QPoint(tile.center().x(), shelf.top() - 3);
    ASSERT_GT(outside.size(), 4);
    for (const QPoint& point : std::as_const(outside)) {
        ASSERT_TRUE(maximised->contains(point)) << point.x() << "," << point.y();
        QRgb shown = 0;
        EXPECT_TRUE(eventually([&] {
            const std::optional<QImage> image = session->screenImage(QRect(point, QSize(1, 1)));
            shown = image ? image->pixel(0, 0) | 0xff000000 : 0;
            return shown == (colour | 0xff000000);
        }, changeTimeoutMs)) << "at " << point.x() << "," << point.y() << " the window shows, not " << std::hex << shown;
    }
}

// A point of the screen inside `window` outside `drawn` (in the window's own
// coordinates) and away from `avoid`; none when there is no such point.
static std::optional<QPoint> seeThroughPoint(X11Session& session, xcb_window_t window, const QRegion& drawn,
                                             const QRect& avoid)
{
    const std::optional<QRect> frame = session.geometry(window);
    if (!frame)
        return std::nullopt;
    for (int y = 1; y < frame->height() - 1; y += 2)
        for (int x = 1; x < frame->width() - 1; x += 2) {
            const QPoint at = frame->topLeft() + QPoint(x, y);
            if (!drawn.contains(QPoint(x, y)) && !avoid.contains(at))
                return at;
        }
    return std::nullopt;
}

TEST_P(X11DockGestures, WhatLiesBehindShowsAroundTheTooltipAndTheFan)
{
    const QRgb colour = qRgb(0x30, 0xa0, 0x50);
    const xcb_window_t other = colouredWindow(colour);
    SessionProgram dock(*session);
    ASSERT_TRUE(startDockWithAFolder(dock));
    const QString first = applicationOf(dock, "morvick.test.First");
    ASSERT_FALSE(first.isEmpty());
    ASSERT_TRUE(maximise(other));
    ASSERT_TRUE(settle(dock));
    // The shelf and its tiles are the dock's own; around them the desktop shows.
    const QRect shelf = dockTiles(dock).value(QStringLiteral("shelf")).adjusted(-40, -40, 40, 40);
    ASSERT_FALSE(shelf.isEmpty());
    const auto shows = [&](QPoint at) {
        QRgb shown = 0;
        const bool same = eventually([&] {
            const std::optional<QImage> image = session->screenImage(QRect(at, QSize(1, 1)));
            shown = image ? image->pixel(0, 0) | 0xff000000 : 0;
            return shown == (colour | 0xff000000);
        }, changeTimeoutMs);
        if (!same)
            ADD_FAILURE() << "at " << at.x() << "," << at.y() << " shows " << std::hex << shown;
        return same;
    };

    // The tooltip's window has room for more than its label.
    const QRect tile = tileOf(dock, first);
    ASSERT_FALSE(tile.isEmpty());
    const xcb_window_t tooltip = tooltipOver(dock, tile);
    ASSERT_NE(tooltip, 0u) << dock.ask("state", "state").toStdString();
    const QStringList label = dockState(dock).value(QStringLiteral("tooltiplabel")).split(QLatin1Char(','));
    ASSERT_EQ(label.size(), 4);
    const QRect labelRect(label[0].toInt(), label[1].toInt(), label[2].toInt(), label[3].toInt());
    const std::optional<QPoint> besideLabel = seeThroughPoint(*session, tooltip, QRegion(labelRect.adjusted(-2, -2, 2, 2)), shelf);
    ASSERT_TRUE(besideLabel) << "the tooltip's window is no larger than its label";
    SCOPED_TRACE("beside the tooltip's label");
    shows(*besideLabel);
    session->movePointer(QPoint(640, 200));
    ASSERT_TRUE(stateReaches(dock, "tooltip", QStringLiteral("0")));

    // The folder's fan, which springs from its tile over the desktop.
    QRect folder;
    for (const auto& [key, rect] : dockTiles(dock).asKeyValueRange())
        if (key.startsWith(QLatin1String("folder:")))
            folder = rect;
    ASSERT_FALSE(folder.isEmpty());
    const QList<xcb_window_t> before = session->shownWindowsOf(dock.pid());
    session->click(folder.center());
    ASSERT_TRUE(stateReaches(dock, "fan", QStringLiteral("1")));
    ASSERT_TRUE(settle(dock));
    // Its opening animation ends before its pixels are looked at.
    eventually([] { return false; }, 600);
    xcb_window_t fan = 0;
    ASSERT_TRUE(eventually([&] {
        for (xcb_window_t window : session->shownWindowsOf(dock.pid()))
            if (!before.contains(window) && window != tooltip)
                fan = window;
        return fan != 0;
    }, changeTimeoutMs));
    // The window has room for the fan's spring; its corner lies outside
    // what the fan draws.
    const std::optional<QPoint> besideFan = seeThroughPoint(*session, fan, QRegion(), shelf);
    ASSERT_TRUE(besideFan) << "the fan's window is no larger than what it draws";
    SCOPED_TRACE("beside the fan");
    shows(*besideFan);
    session->pressKey(0xff1b);
    EXPECT_TRUE(stateReaches(dock, "fan", QStringLiteral("0")));
}

TEST_P(X11DockGestures, AnAppFolderOpensAtItsTileAndTheFirstEscapeClosesIt)
{
    SessionProgram dock(*session);
    ASSERT_TRUE(startDockWithAFolder(dock));
    ASSERT_FALSE(applicationOf(dock, "morvick.test.First").isEmpty());
    ASSERT_TRUE(settle(dock));
    QRect folder;
    for (const auto& [key, rect] : dockTiles(dock).asKeyValueRange())
        if (key.startsWith(QLatin1String("folder:")))
            folder = rect;
    ASSERT_FALSE(folder.isEmpty()) << dock.ask("tiles", "tiles").toStdString();
    const QList<xcb_window_t> before = session->shownWindowsOf(dock.pid());

    // Twice: it opens again right after Escape closed it.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        session->click(folder.center());
        ASSERT_TRUE(stateReaches(dock, "fan", QStringLiteral("1"))) << dock.ask("state", "state").toStdString();
        ASSERT_TRUE(settle(dock));
        std::optional<QRect> fan;
        ASSERT_TRUE(eventually([&] {
            for (xcb_window_t window : session->shownWindowsOf(dock.pid()))
                if (!before.contains(window) && window != xcb_window_t(dockState(dock).value("tooltipwindow").toULongLong()))
                    fan = session->outerGeometry(window);
            return fan.has_value();
        }, changeTimeoutMs));
        // It springs from its tile: over it, and flush with one of its sides.
        EXPECT_LE(fan->left(), folder.center().x()) << fan->left() << " " << folder.left();
        EXPECT_GE(fan->right(), folder.center().x()) << fan->right() << " " << folder.right();
        EXPECT_TRUE(std::abs(fan->left() - folder.left()) <= 16 || std::abs(fan->right() - folder.right()) <= 16)
            << "fan " << fan->left() << ".." << fan->right() << ", tile " << folder.left() << ".." << folder.right();

        session->pressKey(0xff1b);
        EXPECT_TRUE(stateReaches(dock, "fan", QStringLiteral("0"))) << "Escape closes it the first time";
        // It shrinks back into its tile for a moment.
        eventually([] { return false; }, 600);
        ASSERT_TRUE(settle(dock));
    }
}

TEST_P(X11DockGestures, HideInATilesMenuHidesItsWindowForGood)
{
    SessionProgram dock(*session);
    ASSERT_TRUE(startDock(dock, {entryURL("morvick.test.First")}));
    const QString first = applicationOf(dock, "morvick.test.First");
    ASSERT_FALSE(first.isEmpty());
    ASSERT_TRUE(settle(dock));
    const QRect tile = tileOf(dock, first);
    ASSERT_FALSE(tile.isEmpty());
    // Opened from its tile; its window is the one the user works in.
    const QList<xcb_window_t> before = session->clientList();
    session->click(tile.center());
    xcb_window_t terminal = 0;
    ASSERT_TRUE(eventually([&] {
        for (xcb_window_t window : session->clientList())
            if (!before.contains(window) && !session->clientsOf(dock.pid()).contains(window))
                terminal = window;
        return terminal != 0 && session->isViewable(terminal);
    }, gestureStartTimeoutMs));
    ASSERT_TRUE(eventually([&] {
        if (session->activeWindow() == terminal)
            return true;
        session->activate(terminal);
        return false;
    }, changeTimeoutMs));
    ASSERT_TRUE(eventually([&] { return dockState(dock).value(QStringLiteral("applications")).contains(first); },
                           changeTimeoutMs));
    ASSERT_TRUE(settle(dock));

    // Its menu, from the keyboard: Hide is the fourth entry from the end.
    session->click(tileOf(dock, first).center(), 3);
    ASSERT_TRUE(stateReaches(dock, "menu", QStringLiteral("1")));
    ASSERT_TRUE(settle(dock));
    for (int step = 0; step < 4; ++step)
        session->pressKey(0xff52); // Up
    session->pressKey(0xff0d);     // Return
    EXPECT_TRUE(stateReaches(dock, "menu", QStringLiteral("0")));
    EXPECT_TRUE(eventually([&] { return !session->isViewable(terminal); }, changeTimeoutMs)) << "the window hides";
    // And stays hidden once the menu has given the keyboard back.
    eventually([] { return false; }, 1500);
    ASSERT_TRUE(settle(dock));
    EXPECT_FALSE(session->isViewable(terminal)) << "the window came back";
}

TEST_P(X11DockGestures, ADraggedTileShowsItsPictureAndNoSquareAroundIt)
{
    const QRgb colour = qRgb(0x30, 0x60, 0xb0);
    const xcb_window_t other = colouredWindow(colour);
    SessionProgram dock(*session);
    ASSERT_TRUE(startDock(dock, {entryURL("morvick.test.First"), entryURL("morvick.test.Second")}));
    const QString first = applicationOf(dock, "morvick.test.First");
    ASSERT_FALSE(first.isEmpty());
    ASSERT_TRUE(maximise(other));
    ASSERT_TRUE(settle(dock));
    // Pressed in its middle once the dock has stopped moving: the picture is
    // held by the point pressed.
    const QRect tile = steadyTiles(dock).value(QStringLiteral("app:") + first);
    ASSERT_FALSE(tile.isEmpty());

    // Held up over the other window: the picture's corners, which its
    // rounded shape leaves clear, show that window.
    const QPoint at(640, 300);
    session->dragTo(tile.center(), at);
    session->movePointer(at + QPoint(1, 0));
    session->movePointer(at);
    const int half = std::min(tile.width(), tile.height()) / 2;
    const QRect around(at - QPoint(half, half), QSize(2 * half, 2 * half));
    std::optional<QImage> shown;
    const bool clearCorners = eventually([&] {
        shown = session->screenImage(around);
        if (!shown)
            return false;
        for (const QPoint corner : {QPoint(1, 1), QPoint(shown->width() - 2, 1), QPoint(1, shown->height() - 2),
                                    QPoint(shown->width() - 2, shown->height() - 2)})
            if ((shown->pixel(corner) | 0xff000000) != (colour | 0xff000000))
                return false;
        return true;
    }, changeTimeoutMs);
    // Where the picture stands, for a failure's message: the box of what is
    // not the other window's colour around the pointer.
    QRect drawn;
    if (!clearCorners) {
        const QRect wide = around.adjusted(-half, -half, half, half);
        if (const std::optional<QImage> image = session->screenImage(wide))
            for (int y = 0; y < image->height(); ++y)
                for (int x = 0; x < image->width(); ++x)
                    if ((image->pixel(x, y) | 0xff000000) != (colour | 0xff000000))
                        drawn |= QRect(wide.topLeft() + QPoint(x, y), QSize(1, 1));
    }
    session->pressKey(0xff1b);
    session->releaseButton(1);
    EXPECT_TRUE(clearCorners) << "corner " << std::hex << (shown ? shown->pixel(1, 1) : 0) << std::dec
                              << ", expected within " << around.x() << "," << around.y() << " " << around.width()
                              << "x" << around.height() << ", drawn " << drawn.x() << "," << drawn.y() << " "
                              << drawn.width() << "x" << drawn.height() << ", tile " << tile.width() << "x"
                              << tile.height();
}
