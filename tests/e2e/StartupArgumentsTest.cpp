/*
 * Starts the real binary with one argument list after another and judges it by its exit, its
 * standard output and its stored defaults. The key dock.itemConfigurations serves as the trace of
 * a full run: unknown arguments must leave it behind, while help and version must end without it.
 * The last test takes the display away and expects the answers all the same.
 */
#include "ShellTestProcess.h"

#include <gtest/gtest.h>

namespace morvick {
namespace {

// Arguments the program does not know never stop it: it starts as usual, and
// the switches it knows keep working beside them (here the quit that ends
// the run through the orderly shutdown, which saves the dock).
TEST(StartupArguments, UnknownArgumentsStartTheProgramAsUsual)
{
    const QStringList cases[] = {
        {"--diagnose-wifi=yes"},        // a switch of ours with a value
        {"--Diagnose-Badges", "--HELP"}, // in other capitals
        {"-diagnose-badges", "-version", "-help"}, // with one dash
        {"--diagnose-wify", "--quit-afterr=3", "--no-such-switch"}, // misspelt or unknown
        {"stray", "-x", "--="},
    };
    for (const QStringList& unknown : cases) {
        SCOPED_TRACE(unknown.join(' ').toStdString());
        test::ShellProcess shell;
        shell.writeDomain("app.morvick.Morvick", {{"onboarding.completed.v1", PlistValue(true)}});
        // The known switch comes after the unknown words, so a parser that gave up at the first of
        // them would never quit and the wait below would run out.
        shell.start(unknown + QStringList{"--quit-after", "1"});
        ASSERT_TRUE(shell.process.waitForStarted());
        ASSERT_TRUE(shell.process.waitForFinished(60000));
        EXPECT_EQ(shell.process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(shell.process.exitCode(), 0);
        const QByteArray printed = shell.process.readAllStandardOutput();
        EXPECT_FALSE(printed.contains("Usage:")) << printed.constData();
        EXPECT_TRUE(shell.domain("app.morvick.Morvick").contains("dock.itemConfigurations"));
    }
}

TEST(StartupArguments, HelpAndVersionStillAnswerAlone)
{
    const struct {
        QStringList arguments;
        const char* printed;
    } cases[] = {{{"--help"}, "--quit-after"}, {{"-h", "--bogus"}, "--quit-after"}, {{"--version"}, "Morvick "}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        test::ShellProcess shell;
        shell.start(c.arguments);
        ASSERT_TRUE(shell.process.waitForFinished(60000));
        EXPECT_EQ(shell.process.exitCode(), 0);
        EXPECT_TRUE(shell.process.readAllStandardOutput().contains(c.printed));
        // Neither answer may get as far as a dock whose state is saved at shutdown.
        EXPECT_FALSE(shell.domain("app.morvick.Morvick").contains("dock.itemConfigurations"));
    }
}

TEST(StartupArguments, HelpVersionAndTheDiagnosesAnswerWhereThereIsNoDisplay)
{
    const struct {
        QStringList arguments;
        const char* printed;
    } cases[] = {{{"--help"}, "--simulated-desktop"},
                 {{"--version"}, "Morvick "},
                 {{"--diagnose-wifi", "--simulated-desktop"}, "\"diagnostic\""},
                 {{"--diagnose-badges", "--simulated-desktop"}, "\"diagnostic\""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        test::ShellProcess shell;
        // The default forwards the error output to the test's own; with separate channels it can
        // be read into the failure messages below.
        shell.channels = QProcess::SeparateChannels;
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent/bus"));
        // An empty platform makes start() remove QT_QPA_PLATFORM, DISPLAY and WAYLAND_DISPLAY, so
        // the program inherits no hint of a display from the machine that runs the tests.
        shell.start(c.arguments, QString(), environment);
        ASSERT_TRUE(shell.process.waitForFinished(60000));
        EXPECT_EQ(shell.process.exitStatus(), QProcess::NormalExit) << shell.process.readAllStandardError().toStdString();
        EXPECT_EQ(shell.process.exitCode(), 0) << shell.process.readAllStandardError().toStdString();
        EXPECT_TRUE(shell.process.readAllStandardOutput().contains(c.printed));
    }
}

} // namespace
} // namespace morvick
