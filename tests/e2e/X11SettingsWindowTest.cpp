// A second start of the program opens the running one's settings, and what is
// changed there moves the dock on the screen.

#include "e2e/X11Harness.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace morvick;
using namespace morvick::e2e;

namespace {

// Starts the dock at the bottom edge, starts the program a second time to bring up the settings
// window, then works two of its controls with real clicks and keys. The dock itself is asked only
// where a control stands; the effect is read from the X server, as the panel's frame and the
// screen strip it reserves. The order matters: the frame and strip measured before the second
// start are what the later sizes are compared with, and the move to the left edge comes last
// because it turns the panel upright.
constexpr int settingsDockStartTimeoutMs = 20000;

struct X11SettingsWindow : ::testing::Test {
    std::unique_ptr<X11Session> session;
    QTemporaryDir systemData; // in place of the machine's own applications

    void SetUp() override
    {
        if (const std::optional<QString> missing = X11Session::unavailable())
            GTEST_SKIP() << missing->toStdString();
        QString error;
        session = X11Session::start(QSize(1280, 1024), {}, &error);
        ASSERT_TRUE(session) << error.toStdString();
    }

    // The panel is told from the program's other windows by the strip it reserves: a settings
    // window has no such property and is passed over. Gives 0 while no viewable window has one, so
    // callers poll.
    xcb_window_t dockPanel(SessionProgram& dock) const
    {
        for (xcb_window_t window : session->clientsOf(dock.pid()))
            if (session->isViewable(window) && !session->cardinals(window, "_NET_WM_STRUT_PARTIAL", XCB_ATOM_CARDINAL).isEmpty())
                return window;
        return 0;
    }

    // Twelve numbers when set: the widths reserved at the left, right, top and bottom, then a
    // start and end for each side. Index 0 is therefore the left edge and index 3 the bottom. The
    // list is empty when the window lacks the property.
    QList<quint32> strut(xcb_window_t window) const
    {
        return session->cardinals(window, "_NET_WM_STRUT_PARTIAL", XCB_ATOM_CARDINAL);
    }

    // Where the settings window shows the control named `name`, on the screen,
    // once it stays put (the window manager places the window, the page lays
    // itself out).
    static std::optional<QRect> control(SessionProgram& dock, const QByteArray& name)
    {
        // Picks the first four numbers in a row out of the answer as x, y, width and height: "12
        // -5 200 30" becomes a rectangle at (12, -5), 200 wide and 30 high. Only the position may
        // be negative. An answer without four numbers counts as no control yet.
        auto ask = [&]() -> std::optional<QRect> {
            dock.sync();
            const QByteArray answer = dock.ask("settings-widget " + name, "settings-widget");
            const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("(-?\\d+) (-?\\d+) (\\d+) (\\d+)"))
                                                      .match(QString::fromUtf8(answer));
            if (!match.hasMatch())
                return std::nullopt;
            return QRect(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt(),
                         match.captured(4).toInt());
        };
        std::optional<QRect> found;
        eventually([&] {
            const std::optional<QRect> first = ask();
            QTest::qWait(100);
            found = ask();
            // Two missing readings are equal as well, so the first must hold a rectangle before
            // equality means that the control has come to rest.
            return first && first == found;
        }, changeTimeoutMs);
        return found;
    }
};

TEST_F(X11SettingsWindow, ASecondStartOpensSettingsWhereTheIconSizeAndEdgeMoveTheDock)
{
    SessionProgram dock(*session);
    dock.useDesktopApplications();
    dock.setEnvironment(QStringLiteral("XDG_DATA_DIRS"), systemData.path());
    ASSERT_TRUE(writeDockPreferences(dock.homeFolder(), R"({"position":"bottom","iconSize":48})"));
    ASSERT_TRUE(dock.start(QStringLiteral(MORVICK_BINARY)));
    xcb_window_t panel = 0;
    // The panel can be viewable before its strip is complete, so both are awaited; strutBefore[3]
    // below relies on the twelve entries being there.
    ASSERT_TRUE(eventually([&] { return (panel = dockPanel(dock)) != 0 && strut(panel).size() == 12; },
                           settingsDockStartTimeoutMs));
    ASSERT_TRUE(dock.sync());
    const QRect before = session->outerGeometry(panel).value_or(QRect());
    const QList<quint32> strutBefore = strut(panel);
    ASSERT_GT(strutBefore[3], 0u) << "reserved at the bottom";

    // The same user starts Morvick again: it hands over and ends.
    const qsizetype windowsBefore = session->clientsOf(dock.pid()).size();
    QProcess second;
    QProcessEnvironment environment = session->environment(dock.homeFolder());
    // The leak check at exit can turn the exit code nonzero in a sanitizer build, and the exit
    // code is what shows a proper handover here.
    environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    environment.insert(QStringLiteral("XDG_DATA_DIRS"), systemData.path());
    second.setProcessEnvironment(environment);
    second.start(QStringLiteral(MORVICK_BINARY), {});
    ASSERT_TRUE(second.waitForFinished(20000));
    EXPECT_EQ(second.exitCode(), 0);
    xcb_window_t settings = 0;
    ASSERT_TRUE(eventually([&] {
        // The window is looked for under the first process's pid, so one opened by the second
        // process would not count.
        for (xcb_window_t window : session->clientsOf(dock.pid()))
            if (session->isViewable(window) && session->title(window) == QLatin1String("Dock Settings"))
                settings = window;
        return settings != 0;
    }, changeTimeoutMs)) << "windows: " << windowsBefore;

    // The icon size: its slider, taken to its end from the keyboard.
    const std::optional<QRect> slider = control(dock, "Icon size");
    ASSERT_TRUE(slider);
    // The click gives the slider the keyboard, which End needs to reach it. The click may already
    // change the value, but End sets the final one.
    session->click(slider->center());
    session->pressKey(0xff57); // End
    QRect bigger;
    EXPECT_TRUE(eventually([&] {
        bigger = session->outerGeometry(panel).value_or(QRect());
        // Both must grow: a larger panel with the old strip would let other windows cover part of
        // the dock. value(3) reads as 0 if the list is short for a moment.
        return bigger.height() > before.height() && strut(panel).value(3) > strutBefore[3];
    }, changeTimeoutMs)) << "height " << before.height() << " → " << bigger.height();

    // The left edge: the dock stands upright there and reserves its strip on that side.
    const std::optional<QRect> left = control(dock, "Left");
    ASSERT_TRUE(left);
    session->click(left->center());
    xcb_window_t upright = 0;
    std::optional<QRect> frame;
    QList<quint32> partial;
    EXPECT_TRUE(eventually([&] {
        // The panel is looked up afresh on each poll, so the check holds whether the dock keeps
        // its window or puts up another for the new edge.
        upright = dockPanel(dock);
        frame = upright ? session->outerGeometry(upright) : std::nullopt;
        partial = upright ? strut(upright) : QList<quint32>();
        // Taller than wide and near x 0 shows the new place; a left strip above 0 with a bottom
        // strip of 0 shows that the old reservation was given up, not just added to.
        return frame && frame->height() > frame->width() && frame->left() < 100 && partial.size() == 12
               && partial[0] > 0 && partial[3] == 0;
    }, changeTimeoutMs)) << "segment " << left->x() << "," << left->y() << " frame "
                         << frame.value_or(QRect()).x() << "," << frame.value_or(QRect()).y() << " "
                         << frame.value_or(QRect()).width() << "x" << frame.value_or(QRect()).height()
                         << " strut " << partial.value(0) << "/" << partial.value(3);
    EXPECT_TRUE(dock.quit());
}

} // namespace
