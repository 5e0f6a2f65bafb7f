/*
 * Starts the real shell as a child process against mocked login and screen saver services on a
 * private D-Bus, then takes it through four ways of becoming inactive and back. What the shell
 * makes of each event is read from the reports it writes to standard error. The cases share one
 * process and run in order, so each has to end with the program active before the next begins.
 */
#include "ShellTestProcess.h"
#include "support/PrivateBus.h"

#include <csignal>
#include <gtest/gtest.h>

namespace morvick {
namespace {

// The program on a desktop whose login manager and screen saver are mocks on
// a bus of the test's own: locking, sleep, the screen saver and another
// session in front each make the whole program inactive, and it comes back
// when they end.
TEST(DesktopSession, TheRealSessionEventsSuspendAndResumeTheProgram)
{
    test::PrivateBus bus;
    if (!bus.available())
        GTEST_SKIP() << "dbus-daemon or python3-dbusmock is not installed";
    const QString login = QStringLiteral("org.freedesktop.login1");
    const QString manager = QStringLiteral("/org/freedesktop/login1");
    const QString sessionPath = QStringLiteral("/org/freedesktop/login1/session/c3");
    const QString sessionInterface = QStringLiteral("org.freedesktop.login1.Session");
    const QString saver = QStringLiteral("org.freedesktop.ScreenSaver");
    const QString saverPath = QStringLiteral("/org/freedesktop/ScreenSaver");
    const QString mock = QStringLiteral("org.freedesktop.DBus.Mock");
    ASSERT_TRUE(bus.startMock({QStringLiteral("--template"), QStringLiteral("logind")}, login));
    ASSERT_TRUE(bus.startMock({saver, saverPath, saver}, saver));
    // The session id has to match XDG_SESSION_ID below and the end of sessionPath, so that the
    // events sent to that path concern the shell's own session.
    ASSERT_EQ(bus.call(login, manager, mock, QStringLiteral("AddSession"),
                       {QStringLiteral("c3"), QStringLiteral("seat0"), quint32(1000), QStringLiteral("someone"), true})
                  .type(),
              QDBusMessage::ReplyMessage);

    test::ShellProcess shell;
    // Keeps standard output out of the stream in which the reports are counted.
    shell.channels = QProcess::SeparateChannels;
    shell.writeDomain("app.morvick.Morvick", {{"onboarding.completed.v1", PlistValue(true)}});
    QProcessEnvironment environment;
    environment.insert("MORVICK_REPORT_STARTUP", "1");
    environment.insert("XDG_SESSION_ID", "c3");
    // The login manager belongs on the system bus and the screen saver on the session bus. Both
    // variables lead to the one private bus, so the shell finds both mocks there and the desktop
    // running the test is not touched.
    environment.insert("DBUS_SYSTEM_BUS_ADDRESS", bus.address());
    environment.insert("DBUS_SESSION_BUS_ADDRESS", bus.address());
    shell.start({}, QStringLiteral("offscreen"), environment);
    ASSERT_TRUE(shell.process.waitForStarted());

    QByteArray said;
    // Reading empties the process's buffer, so the output is gathered in said and counted from the
    // start each time. The space before and the newline after keep a longer step name from
    // counting.
    const auto reports = [&](const char* step) {
        said += shell.process.readAllStandardError();
        return said.count(QByteArray(" ") + step + "\n");
    };
    // Compares with ==, not >=: an event reported twice overshoots the expected total and fails
    // this round or the next.
    const auto expectReports = [&](qsizetype inactive, qsizetype active) {
        return test::PrivateBus::waitFor(
            [&] { return reports("session.inactive") == inactive && reports("session.active") == active; });
    };
    ASSERT_TRUE(expectReports(0, 1)) << said.constData();
    // The docks must be up before the first event, so that the cases act on a program that has
    // finished showing them.
    ASSERT_TRUE(test::PrivateBus::waitFor([&] { return reports("docks.show") == 1; }));

    const struct {
        const char* what;
        std::function<bool()> start;
        std::function<bool()> end;
    } cases[] = {
        {"lock",
         [&] { return bus.call(login, sessionPath, sessionInterface, QStringLiteral("Lock")).type() == QDBusMessage::ReplyMessage; },
         [&] { return bus.call(login, sessionPath, sessionInterface, QStringLiteral("Unlock")).type() == QDBusMessage::ReplyMessage; }},
        {"sleep",
         [&] { return bus.emitSignal(login, manager, "org.freedesktop.login1.Manager", "PrepareForSleep", "b", {true}); },
         [&] { return bus.emitSignal(login, manager, "org.freedesktop.login1.Manager", "PrepareForSleep", "b", {false}); }},
        {"screen saver",
         [&] { return bus.emitSignal(saver, saverPath, saver, "ActiveChanged", "b", {true}); },
         [&] { return bus.emitSignal(saver, saverPath, saver, "ActiveChanged", "b", {false}); }},
        {"another session in front",
         [&] {
             // The mock changes the property and announces it with PropertiesChanged, as logind
             // does when another session comes to the front.
             return bus.call(login, sessionPath, mock, QStringLiteral("UpdateProperties"),
                             {sessionInterface, QVariantMap{{QStringLiteral("Active"), false}}})
                        .type()
                 == QDBusMessage::ReplyMessage;
         },
         [&] {
             return bus.call(login, sessionPath, mock, QStringLiteral("UpdateProperties"),
                             {sessionInterface, QVariantMap{{QStringLiteral("Active"), true}}})
                        .type()
                 == QDBusMessage::ReplyMessage;
         }},
    };
    // Counts the inactive reports expected so far. Start-up has already given one active report,
    // so active is one ahead between cases: in round 2 the totals go from 1 and 2 to 2 and 2, then
    // to 2 and 3.
    qsizetype round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ++round;
        ASSERT_TRUE(c.start());
        ASSERT_TRUE(expectReports(round, round)) << said.constData();
        ASSERT_TRUE(c.end());
        ASSERT_TRUE(expectReports(round, round + 1)) << said.constData();
    }

    ::kill(pid_t(shell.process.processId()), SIGTERM);
    ASSERT_TRUE(shell.process.waitForFinished(60000));
    EXPECT_EQ(shell.process.exitCode(), 0);
}

} // namespace
} // namespace morvick
