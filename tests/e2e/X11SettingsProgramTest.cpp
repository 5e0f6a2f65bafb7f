// Settings pages open the desktop's own settings program, started the way
// the dock starts any application.

#include "e2e/X11Harness.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace morvick;
using namespace morvick::e2e;

namespace {

// Runs the dock inside its own X session and asks it to open settings addresses. SetUp starts the
// session or skips the test, startDock points the application search at the empty systemData
// folder, and open sends an address and waits for the answer in the dock's output. One test puts a
// fake settings program into the dock's home before startDock and reads back its arguments; the
// other installs none and expects a failure answer.
struct X11SettingsProgram : ::testing::Test {
    std::unique_ptr<X11Session> session;
    QTemporaryDir systemData; // in place of the machine's own applications

    void SetUp() override
    {
        if (const std::optional<QString> missing = X11Session::unavailable())
            GTEST_SKIP() << missing->toStdString();
        QString error;
        session = X11Session::start(QSize(1024, 768), {}, &error);
        ASSERT_TRUE(session) << error.toStdString();
    }

    void startDock(SessionProgram& dock)
    {
        dock.useDesktopApplications();
        dock.setEnvironment(QStringLiteral("XDG_DATA_DIRS"), systemData.path());
        ASSERT_TRUE(writeDockPreferences(dock.homeFolder(), {}));
        ASSERT_TRUE(dock.start(QStringLiteral(MORVICK_BINARY)));
        ASSERT_TRUE(dock.sync(30000));
    }
    // Scans the whole output again on each poll, so a later answer would replace an earlier one;
    // each test opens one address per dock. Without an answer within 20 seconds the result is
    // empty, which matches neither test's expectation.
    static QByteArray open(SessionProgram& dock, const QByteArray& address)
    {
        dock.send("open-url " + address);
        QByteArray answer;
        eventually([&] {
            for (const QByteArray& line : dock.output().split('\n'))
                if (line.startsWith("opened") || line.startsWith("open failed"))
                    answer = line;
            return !answer.isEmpty();
        }, 20000);
        return answer;
    }
};

TEST_F(X11SettingsProgram, OpensTheSettingsProgramOnThePanesPage)
{
    SessionProgram dock(*session);
    // A settings program that writes down what it was asked to show; its
    // entry asks for D-Bus activation, which would drop the page.
    const QString home = dock.homeFolder();
    const QString script = home + QStringLiteral("/fake-settings");
    const QString record = home + QStringLiteral("/settings-arguments");
    QFile program(script);
    ASSERT_TRUE(program.open(QIODevice::WriteOnly));
    // Each argument gets a line of its own, so the single argument wifi leaves exactly "wifi" and
    // a newline, and an extra argument would show up in the comparison.
    program.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + record.toUtf8() + "'\n");
    program.close();
    program.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_TRUE(QDir().mkpath(home + QStringLiteral("/data/applications")));
    QFile entry(home + QStringLiteral("/data/applications/gnome-control-center.desktop"));
    ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
    entry.write("[Desktop Entry]\nType=Application\nName=Settings\nDBusActivatable=true\nExec=" + script.toUtf8()
                + "\n");
    entry.close();

    startDock(dock);
    EXPECT_EQ(open(dock, "x-apple.systempreferences:com.apple.wifi-settings-extension"), "opened");
    // The dock's answer can come before the script has written its record, so a missing or still
    // empty file means trying again.
    EXPECT_TRUE(eventually([&] {
        QFile written(record);
        return written.open(QIODevice::ReadOnly) && written.readAll() == "wifi\n";
    }, 20000));
    EXPECT_TRUE(dock.quit());
}

TEST_F(X11SettingsProgram, SaysSoWhenNoSettingsProgramIsInstalled)
{
    SessionProgram dock(*session);
    startDock(dock);
    const QByteArray answer = open(dock, "x-apple.systempreferences:com.apple.BluetoothSettings");
    EXPECT_TRUE(answer.startsWith("open failed: No settings program is installed.")) << answer.toStdString();
    EXPECT_TRUE(dock.quit());
}

} // namespace
