/*
 * Runs the real binary with --diagnose-wifi against three kinds of surroundings and compares the
 * JSON report each time. The simulated desktop gives fixed sample values, a mocked NetworkManager
 * on a private system bus gives other ones, and a bus without that service, or no bus, must give a
 * report without an interface. The sample counts differ, 4 and 3, so a report also shows which
 * source answered it.
 */
#include "ShellTestProcess.h"
#include "platform/MockedSystemBus.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace morvick;
using morvick::test::ShellProcess;

TEST(DiagnoseWiFi, PrintsOneJsonDocumentAndExitsZeroWithoutADock)
{
    // One run per argument list. The size of the list, 1 or 2, later tells whether
    // --request-location was given, so --simulated-desktop is joined to a copy at start() and not
    // to the list itself.
    for (const QStringList& arguments : {QStringList{QStringLiteral("--diagnose-wifi")},
                                         QStringList{QStringLiteral("--diagnose-wifi"), QStringLiteral("--request-location")}}) {
        ShellProcess shell;
        QProcessEnvironment environment;
        // No system bus; the simulated desktop has Wi-Fi of its own.
        environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent/bus"));
        shell.start(arguments + QStringList{QStringLiteral("--simulated-desktop")}, QStringLiteral("offscreen"),
                    environment);
        ASSERT_TRUE(shell.process.waitForFinished(60000)) << shell.process.errorString().toStdString();
        EXPECT_EQ(shell.process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(shell.process.exitCode(), 0);
        const QByteArray output = shell.process.readAllStandardOutput();
        ASSERT_TRUE(output.endsWith('\n')) << output.toStdString();
        EXPECT_EQ(output.count('\n'), 1);
        QJsonParseError error{};
        const QJsonObject report = QJsonDocument::fromJson(output, &error).object();
        ASSERT_EQ(error.error, QJsonParseError::NoError) << output.toStdString();
        // The keys come back sorted, so this list is alphabetical and must grow in that order with
        // the report.
        EXPECT_EQ(report.keys(),
                  (QStringList{"appActive", "authorization", "bundle", "currentNetworkVisible", "diagnostic",
                               "interfaceAvailable", "locationServicesEnabled", "namesRedacted", "networkCount",
                               "permissionNeedsRetry", "radioEnabled", "requestedPermission", "scanFailed",
                               "suspended"}));
        EXPECT_EQ(report.value("diagnostic").toString(), "wifi");
        EXPECT_EQ(report.value("requestedPermission").toBool(), arguments.size() == 2);
        // That desktop shows network names to everyone; its sample radio sees four.
        EXPECT_EQ(report.value("authorization").toInt(), 3);
        EXPECT_TRUE(report.value("interfaceAvailable").toBool());
        EXPECT_EQ(report.value("networkCount").toInt(), 4);
        // No dock started: no dock was stored.
        EXPECT_FALSE(shell.preferences());
        // domain() gives an empty dictionary when the file does not exist, so this holds both
        // without a file and with a file that lacks the key.
        EXPECT_FALSE(shell.domain("app.morvick.Morvick").contains("dock.pinnedApps"));
    }
}

TEST(DiagnoseWiFi, ReportsTheStateOfTheSystemsNetworkService)
{
    test::MockedSystemBus system;
    // start() returns an empty string on success and otherwise the reason, which becomes the skip
    // message.
    if (const QString why = system.start("networkmanager", "org.freedesktop.NetworkManager"); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    // The networks must be in place before the program starts, because the test makes just one run
    // and reads one report.
    test::addSampleNetworks(system);
    ShellProcess shell;
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), system.address);
    shell.start({QStringLiteral("--diagnose-wifi")}, QStringLiteral("offscreen"), environment);
    ASSERT_TRUE(shell.process.waitForFinished(60000));
    EXPECT_EQ(shell.process.exitCode(), 0);
    const QJsonObject report = QJsonDocument::fromJson(shell.process.readAllStandardOutput()).object();
    EXPECT_EQ(report.value("networkCount").toInt(), 3);
    EXPECT_TRUE(report.value("currentNetworkVisible").toBool());
    EXPECT_TRUE(report.value("radioEnabled").toBool());
}

TEST(DiagnoseWiFi, WithoutTheSystemsNetworkServiceThereIsNoWiFiInterface)
{
    // A system bus without NetworkManager, and no system bus at all.
    test::MockedSystemBus system;
    if (const QString why = system.startBus(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    for (const QString& address : {system.address, QStringLiteral("unix:path=/nonexistent/bus")}) {
        SCOPED_TRACE(address.toStdString());
        ShellProcess shell;
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), address);
        shell.start({QStringLiteral("--diagnose-wifi")}, QStringLiteral("offscreen"), environment);
        ASSERT_TRUE(shell.process.waitForFinished(60000));
        EXPECT_EQ(shell.process.exitCode(), 0);
        const QJsonObject report = QJsonDocument::fromJson(shell.process.readAllStandardOutput()).object();
        // A missing key reads as false and 0 in the checks below, so an empty or broken report
        // would pass them; this line rules that out first.
        ASSERT_TRUE(report.contains("interfaceAvailable"));
        EXPECT_FALSE(report.value("interfaceAvailable").toBool()) << "never the simulated sample radio";
        EXPECT_FALSE(report.value("radioEnabled").toBool());
        EXPECT_EQ(report.value("networkCount").toInt(), 0);
    }
}
