/*
 * Drives the real program on a private X display with a window manager and, when a test asks for
 * it, the trayer tray host. The tests find the program's tray icon by walking the window tree,
 * click it, work the popover with key presses and watch the dock's outer geometry for the effect.
 * What should outlast a run is read back from the saved property list after the program has
 * exited. Since each step happens in another process, it is polled until it shows or a timeout
 * passes.
 */
#include "e2e/X11Harness.h"

#include "model/DockPreferences.h"
#include "platform/PropertyList.h"
#include "platform/linux/XcbReply.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cstdlib>
#include <gtest/gtest.h>

using namespace morvick;
using namespace morvick::e2e;

namespace {

// Starting under the sanitizers takes a few seconds.
constexpr int startTimeoutMs = 30000;

// X11 keysyms, not hardware key codes: printable characters have their Latin-1 value, such as 0x71
// for q, and Tab and the left Control key lie in the 0xff00 block.
constexpr xcb_keysym_t tabKey = 0xff09;
constexpr xcb_keysym_t spaceKey = 0x20;
constexpr xcb_keysym_t controlKey = 0xffe3;
constexpr xcb_keysym_t qKey = 0x71;

// The virtual desktop of the run command: a window manager and a tray host.
struct MenuBarPopover : ::testing::Test {
    // Null until SetUp gets past its skips. It is declared first and so destroyed last, after the
    // tray process that is connected to its display.
    std::unique_ptr<X11Session> session;
    QTemporaryDir trayHome;
    QProcess tray;

    void SetUp() override
    {
        if (const std::optional<QString> missing = X11Session::unavailable())
            GTEST_SKIP() << missing->toStdString();
        if (QStandardPaths::findExecutable(QStringLiteral("trayer")).isEmpty())
            GTEST_SKIP() << "trayer is not installed";
        QString error;
        session = X11Session::start(QSize(1280, 800), {}, &error);
        ASSERT_TRUE(session) << error.toStdString();
    }
    void TearDown() override { stopTray(); }

    // The tray host of the run command, at the top right.
    void startTray()
    {
        tray.setProcessEnvironment(session->environment(trayHome.path()));
        tray.start(QStandardPaths::findExecutable(QStringLiteral("trayer")),
                   {"--edge", "top", "--align", "right", "--widthtype", "request", "--height", "26", "--SetDockType",
                    "true"});
        ASSERT_TRUE(tray.waitForStarted());
        // A started process is not yet a tray: icons can be docked once the tray selection has an
        // owner, so that is what is waited for.
        ASSERT_TRUE(eventually([this] { return trayOwner() != 0; })) << "the tray host took the tray";
    }
    void stopTray()
    {
        // TearDown comes here after a skipped SetUp as well, and a test may already have stopped
        // the tray; the state check makes both harmless.
        if (tray.state() != QProcess::NotRunning) {
            tray.terminate();
            tray.waitForFinished(5000);
        }
    }

    // The owner of the system tray selection of screen 0 is the tray host. The result is 0 both
    // when nobody owns it and when the server gave no reply.
    xcb_window_t trayOwner() const
    {
        xcb_connection_t* connection = session->connection();
        ReplyPtr<xcb_get_selection_owner_reply_t> reply(
            xcb_get_selection_owner_reply(connection,
                                          xcb_get_selection_owner(connection, session->atom("_NET_SYSTEM_TRAY_S0")),
                                          nullptr));
        return reply ? reply->owner : 0;
    }

    QByteArray name(xcb_window_t window) const
    {
        xcb_connection_t* connection = session->connection();
        // The length is counted in 32-bit units, so 256 reads at most 1024 bytes of the title.
        ReplyPtr<xcb_get_property_reply_t> reply(
            xcb_get_property_reply(connection,
                                   xcb_get_property(connection, 0, window, session->atom("_NET_WM_NAME"),
                                                    session->atom("UTF8_STRING"), 0, 256),
                                   nullptr));
        // A property that is not set answers with format 0, which ends here as an empty name.
        // UTF-8 text has format 8.
        if (!reply || reply->format != 8)
            return {};
        return QByteArray(static_cast<const char*>(xcb_get_property_value(reply.get())),
                          xcb_get_property_value_length(reply.get()));
    }

    // Our icon: the small window called by the item's name that the tray host
    // took into its own window.
    std::optional<QRect> trayIcon() const
    {
        xcb_connection_t* connection = session->connection();
        // Breadth-first walk from the root. Each child is queued before it is tested, so windows
        // nested at any depth are reached.
        QList<xcb_window_t> queue{session->root()};
        while (!queue.isEmpty()) {
            const xcb_window_t window = queue.takeFirst();
            ReplyPtr<xcb_query_tree_reply_t> tree(
                xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr));
            // A window may be destroyed between being listed and being queried; its reply is then
            // null and the walk goes on without it.
            if (!tree)
                continue;
            const xcb_window_t* children = xcb_query_tree_children(tree.get());
            for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
                const xcb_window_t child = children[i];
                queue << child;
                // Direct children of the root are passed over, so a window of that name counts
                // only once it sits inside another one, which is what docking in the tray does.
                if (window == session->root() || name(child) != "Morvick" || !session->isViewable(child))
                    continue;
                const std::optional<QRect> geometry = session->geometry(child);
                if (geometry && geometry->width() <= 64 && geometry->height() <= 64)
                    return geometry;
            }
        }
        return std::nullopt;
    }

    QList<xcb_window_t> windowsOf(const SessionProgram& program, bool docks) const
    {
        QList<xcb_window_t> windows;
        const xcb_atom_t dockType = session->atom("_NET_WM_WINDOW_TYPE_DOCK");
        for (xcb_window_t window : session->clientsOf(program.pid())) {
            // The comparison with `docks` serves both uses: true keeps the dock panels, false
            // keeps the viewable windows that are not docks, such as the popover or the settings
            // window.
            if (session->isViewable(window) && session->atoms(window, "_NET_WM_WINDOW_TYPE").contains(dockType) == docks)
                windows << window;
        }
        return windows;
    }

    // The one dock panel of `program` once it shows.
    std::optional<QRect> dockFrame(const SessionProgram& program) const
    {
        const QList<xcb_window_t> panels = windowsOf(program, true);
        // No panel and several panels both give nullopt, so a caller that polls keeps waiting
        // until exactly one is there.
        return panels.size() == 1 ? session->outerGeometry(panels.first()) : std::nullopt;
    }

    static std::optional<DockPreferences> savedPreferences(const QString& home)
    {
        const Result<PlistValue> domain = readPropertyListFile(SessionProgram::preferencesFile(home));
        if (!domain)
            return std::nullopt;
        // A file that cannot be read, a missing key and data that does not decode all end as
        // nullopt, so a test needs a single ASSERT before it looks at the position.
        const auto data = domain->toDictionary().value_or(PlistDictionary{}).value("dock.preferences").toData();
        if (!data)
            return std::nullopt;
        auto decoded = DockPreferences::fromJsonData(*data);
        return decoded ? std::optional(*decoded) : std::nullopt;
    }
};

} // namespace

TEST_F(MenuBarPopover, ASettingChangedFromTheTrayIconsPopoverIsThereAtTheNextStart)
{
    startTray();
    SessionProgram morvick(*session);
    ASSERT_TRUE(writeDockPreferences(morvick.homeFolder(), {}));
    ASSERT_TRUE(morvick.start(QStringLiteral(MORVICK_BINARY)));
    std::optional<QRect> icon;
    // The lambda stores what it finds, so the position that ended the wait is the one clicked
    // below.
    ASSERT_TRUE(eventually([&] { return (icon = trayIcon()).has_value(); }, startTimeoutMs)) << "the tray shows the item";
    std::optional<QRect> dock;
    ASSERT_TRUE(eventually([&] { return (dock = dockFrame(morvick)).has_value(); }, startTimeoutMs));
    EXPECT_GT(dock->top(), 400) << "at the bottom to begin with";

    // A click on the icon opens the popover with the keyboard.
    session->click(icon->center());
    xcb_window_t popover = 0;
    ASSERT_TRUE(eventually(
        [&] {
            const QList<xcb_window_t> others = windowsOf(morvick, false);
            popover = others.size() == 1 ? others.first() : 0;
            // Having the keyboard is part of the condition because the Tab presses that follow go
            // to whichever window has the focus.
            return popover != 0 && session->hasKeyboard(popover);
        },
        changeTimeoutMs));
    const std::optional<QRect> frame = session->outerGeometry(popover);
    ASSERT_TRUE(frame);
    EXPECT_LT(frame->top(), 100) << "under the tray at the top";

    // From the close button to the "Top" tile, which the space bar picks.
    for (int i = 0; i < 4; ++i)
        session->pressKeys({tabKey});
    session->pressKeys({spaceKey});
    EXPECT_TRUE(eventually([&] { return (dock = dockFrame(morvick)) && dock->top() < 100; }, changeTimeoutMs))
        << "the dock moves to the top edge";

    // Quit from the popover.
    session->pressKeys({controlKey, qKey});
    // The saved file is read after the exit, when the program can no longer be writing it.
    EXPECT_EQ(morvick.waitForExit(startTimeoutMs), std::optional<int>(0));
    std::optional<DockPreferences> saved = savedPreferences(morvick.homeFolder());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->position, DockPosition::top);

    // The next start, with what the first one saved, begins at the top.
    SessionProgram next(*session);
    const QString file = SessionProgram::preferencesFile(next.homeFolder());
    // The second program has a home folder of its own, and QFile::copy does not create missing
    // folders, so the path is made first.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
    ASSERT_TRUE(QFile::copy(SessionProgram::preferencesFile(morvick.homeFolder()), file));
    ASSERT_TRUE(next.start(QStringLiteral(MORVICK_BINARY)));
    ASSERT_TRUE(eventually([&] { return (dock = dockFrame(next)).has_value(); }, startTimeoutMs));
    EXPECT_LT(dock->top(), 100);
    ASSERT_TRUE(next.quit());
    saved = savedPreferences(next.homeFolder());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->position, DockPosition::top);
}

TEST_F(MenuBarPopover, TheIconComesWhenATrayHostStartsLaterAndComesBackWhenItRestarts)
{
    SessionProgram morvick(*session);
    ASSERT_TRUE(writeDockPreferences(morvick.homeFolder(), {}));
    ASSERT_TRUE(morvick.start(QStringLiteral(MORVICK_BINARY)));
    ASSERT_TRUE(eventually([&] { return dockFrame(morvick).has_value(); }, startTimeoutMs));

    startTray(); // the panel of a session that starts after Morvick
    EXPECT_TRUE(eventually([&] { return trayIcon().has_value(); }, changeTimeoutMs));
    stopTray();
    // If the old owner were still registered, startTray() would take it for the new one and return
    // too early.
    ASSERT_TRUE(eventually([&] { return trayOwner() == 0; }));
    startTray();
    std::optional<QRect> icon;
    ASSERT_TRUE(eventually([&] { return (icon = trayIcon()).has_value(); }, changeTimeoutMs));

    // And it still opens the popover.
    session->click(icon->center());
    EXPECT_TRUE(eventually([&] { return windowsOf(morvick, false).size() == 1; }, changeTimeoutMs));
}

TEST_F(MenuBarPopover, ASecondStartHandsOverToTheRunningProgramAndEnds)
{
    SessionProgram morvick(*session);
    ASSERT_TRUE(writeDockPreferences(morvick.homeFolder(), {}));
    ASSERT_TRUE(morvick.start(QStringLiteral(MORVICK_BINARY)));
    ASSERT_TRUE(eventually([&] { return dockFrame(morvick).has_value(); }, startTimeoutMs));

    // The same user's runtime folder: the environment of the first.
    QProcess second;
    // Built from the first program's home folder, so both starts agree on the folders through
    // which they find each other.
    QProcessEnvironment environment = session->environment(morvick.homeFolder());
    // LeakSanitizer turns a leak report into a non-zero exit code, which would upset the check for
    // 0 below.
    environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    second.setProcessEnvironment(environment);
    second.start(QStringLiteral(MORVICK_BINARY), {});
    ASSERT_TRUE(second.waitForFinished(startTimeoutMs));
    EXPECT_EQ(second.exitCode(), 0);

    // The running one reopened: its settings window is in front.
    xcb_window_t settings = 0;
    EXPECT_TRUE(eventually(
        [&] {
            const QList<xcb_window_t> others = windowsOf(morvick, false);
            settings = others.size() == 1 ? others.first() : 0;
            return settings != 0;
        },
        changeTimeoutMs));
    EXPECT_EQ(windowsOf(morvick, true).size(), 1) << "still one dock";
}
