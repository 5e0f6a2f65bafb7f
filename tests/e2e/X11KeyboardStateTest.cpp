// Caps Lock and the keyboard layout as the X server has them, changed the
// way a user (or the desktop's layout switcher) changes them.

#include "e2e/X11Harness.h"
#include "platform/linux/X11KeyboardState.h"

#include <QDir>
#include <cstdlib>
#include <memory>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <gtest/gtest.h>

// The XKB protocol header names a field "explicit", a C++ keyword.
#define explicit xkbExplicit
#include <xcb/xkb.h>
#undef explicit

using namespace morvick;
using namespace morvick::e2e;

namespace {

// Gives a test an X server of its own with two layouts, and ways to change them from outside the
// code under test. A test body may point DISPLAY at that server, because TearDown puts back the
// value read when the fixture was built.
struct X11Keyboard : ::testing::Test {
    std::unique_ptr<X11Session> session;
    QByteArray savedDisplay = qgetenv("DISPLAY");

    void SetUp() override
    {
        // A skip returns from SetUp and keeps the test body from running, so the body can use
        // session unchecked.
        if (const std::optional<QString> missing = X11Session::unavailable())
            GTEST_SKIP() << missing->toStdString();
        for (const char* tool : {"setxkbmap", "xdotool"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                GTEST_SKIP() << tool << " is not installed";
        QString error;
        session = X11Session::start(QSize(1024, 768), {}, &error);
        ASSERT_TRUE(session) << error.toStdString();
        // Order matters: us becomes group 0 and fr group 1, the one the tests lock later.
        ASSERT_TRUE(run({QStringLiteral("setxkbmap"), QStringLiteral("-layout"), QStringLiteral("us,fr")}));
    }
    void TearDown() override { qputenv("DISPLAY", savedDisplay); }

    // Runs a tool on the session's display; whether it succeeded.
    bool run(const QStringList& command)
    {
        QProcess process;
        process.setProcessEnvironment(session->environment(QDir::tempPath()));
        process.start(command.first(), command.mid(1));
        // Waiting fails when the tool cannot start or outlasts 15 seconds. The exit code is read
        // after a normal exit is confirmed, since a crashed process has no meaningful one.
        return process.waitForFinished(15000) && process.exitStatus() == QProcess::NormalExit
            && process.exitCode() == 0;
    }
    bool key(const char* name) { return run({QStringLiteral("xdotool"), QStringLiteral("key"), QString::fromLatin1(name)}); }
    // Locks the keyboard to another layout group, as a desktop's layout
    // switcher does (a typing tool would put the group back after its keys).
    bool lockGroup(quint8 group)
    {
        xcb_connection_t* connection = session->connection();
        // A client has to announce itself to XKB on its connection before its other XKB requests
        // are accepted. The reply is malloc memory owned by the caller, hence free as the deleter.
        std::unique_ptr<xcb_xkb_use_extension_reply_t, decltype(&std::free)> extension(
            xcb_xkb_use_extension_reply(connection, xcb_xkb_use_extension(connection, 1, 0), nullptr), &std::free);
        if (!extension || !extension->supported)
            return false;
        // The zeros leave modifier locks and latches as they are, so a Caps Lock set earlier
        // survives the group change.
        xcb_xkb_latch_lock_state(connection, XCB_XKB_ID_USE_CORE_KBD, 0, 0, 1, group, 0, 0, 0);
        // The request above has no reply and may still sit in the output buffer; the round trip
        // sends it and waits until the server has handled it.
        session->roundTrip();
        return true;
    }
};

TEST_F(X11Keyboard, FollowsCapsLockAndTheLayoutGroupAsTheyChange)
{
    // open() takes no display name, so the environment has to name the session's server first.
    qputenv("DISPLAY", session->display().toLocal8Bit());
    const std::unique_ptr<X11KeyboardState> keyboard = X11KeyboardState::open();
    ASSERT_TRUE(keyboard);
    EXPECT_FALSE(keyboard->capsLock());
    EXPECT_EQ(keyboard->inputSourceName(), QStringLiteral("English (US)"));
    // The spies start after the first readings and so count changes made from here on.
    QSignalSpy caps(keyboard.get(), &KeyboardState::capsLockChanged);
    QSignalSpy source(keyboard.get(), &KeyboardState::inputSourceChanged);

    ASSERT_TRUE(lockGroup(1));
    EXPECT_TRUE(eventually([&] { return keyboard->inputSourceName() == QStringLiteral("French"); }))
        << keyboard->inputSourceName().toStdString();
    EXPECT_EQ(source.count(), 1);

    ASSERT_TRUE(key("Caps_Lock"));
    EXPECT_TRUE(eventually([&] { return keyboard->capsLock(); }));
    EXPECT_EQ(caps.count(), 1);
    ASSERT_TRUE(key("Caps_Lock"));
    EXPECT_TRUE(eventually([&] { return !keyboard->capsLock(); }));

    // A new keymap from the layout tool is read again: one layout only now.
    ASSERT_TRUE(run({QStringLiteral("setxkbmap"), QStringLiteral("-layout"), QStringLiteral("de")}));
    EXPECT_TRUE(eventually([&] { return keyboard->inputSourceName() == QStringLiteral("German"); }))
        << keyboard->inputSourceName().toStdString();
}

TEST_F(X11Keyboard, TheRunningDockShowsTheKeyboardsStateInItsSettingsRows)
{
    SessionProgram dock(*session);
    ASSERT_TRUE(writeDockPreferences(dock.homeFolder(), {}));
    ASSERT_TRUE(dock.start(QStringLiteral(MORVICK_BINARY)));
    ASSERT_TRUE(dock.sync(20000));
    auto rows = [&] { return dock.ask("keyboard", "keyboard"); };
    // The match runs from the equals sign to the semicolon, so it tests a row's whole value
    // without depending on its label.
    EXPECT_TRUE(eventually([&] { return rows().contains("=English (US);"); })) << rows().toStdString();
    EXPECT_TRUE(rows().contains("Caps Lock=Off;")) << rows().toStdString();

    ASSERT_TRUE(key("Caps_Lock"));
    ASSERT_TRUE(lockGroup(1));
    EXPECT_TRUE(eventually([&] {
        const QByteArray now = rows();
        return now.contains("Caps Lock=On;") && now.contains("=French;");
    })) << rows().toStdString();
    EXPECT_TRUE(dock.quit());
}

TEST(X11KeyboardNames, ALayoutReadsAsItsGroupNameElseItsTerritoryElseItsCode)
{
    // The group name wins once its outer spaces are trimmed. Without one, fr resolves to the
    // territory France, while latam and zz match no territory and come back in capitals; two empty
    // inputs give an empty text.
    const struct {
        const char* groupName;
        const char* code;
        const char* expected;
    } cases[] = {
        {"English (US)", "us", "English (US)"},
        {"  French ", "fr", "French"},
        {"", "fr", "France"},
        {"", "latam", "LATAM"},
        {"", "zz", "ZZ"},
        {"", "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(X11KeyboardState::readableLayoutName(QString::fromUtf8(c.groupName), QString::fromLatin1(c.code)),
                  QString::fromUtf8(c.expected))
            << c.groupName << "/" << c.code;
}

} // namespace
