/*
 * Runs the Wi-Fi diagnosis against a simulated connectivity world and checks the single JSON line
 * it reports. A test first adjusts the world's location, radio, fault or suspension state, then
 * calls the world's run helper, which builds a diagnosis from that world's dependencies and
 * captures the report. One test compares the raw bytes, while the failure cases parse the line and
 * look at selected keys. Failures are expected to show up as values in the report, so a line must
 * arrive in every case.
 */
#include "ConnectivityWorld.h"

#include "system/connectivity/WiFiDiagnosis.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace morvick;
using test::ConnectivityWorld;

namespace {

struct DiagnosisWorld : ConnectivityWorld {
    // Each call builds a new WiFiDiagnosis, but the world persists, so faults and settings carry
    // over between calls on one world. waitSeconds is how far the scheduler advances after the
    // start, and the report must have arrived by then. If none did, the expectation records a
    // failure and an empty array is returned, so the caller carries on.
    QByteArray run(QStringList arguments, double waitSeconds = 0)
    {
        WiFiDiagnosis diagnosis(dependencies(), QStringLiteral("app.morvick.Morvick"));
        std::optional<QByteArray> line;
        // Callers pass only the extra options; run({}) therefore hands over just the switch, with
        // no program name in front.
        arguments.prepend(QStringLiteral("--diagnose-wifi"));
        diagnosis.run(arguments, [&](const QByteArray& report) { line = report; });
        scheduler.advance(waitSeconds);
        EXPECT_TRUE(line.has_value());
        return line.value_or(QByteArray());
    }
    // Unparsable input gives an empty object, and a missing key reads as false or 0. Expectations
    // of false or 0 therefore cannot notice a renamed key; the exact comparison of the whole line
    // does that.
    static QJsonObject object(const QByteArray& line) { return QJsonDocument::fromJson(line).object(); }
};

} // namespace

TEST(WiFiDiagnosis, OnlyTheWholeSwitchAsksForIt)
{
    EXPECT_TRUE(WiFiDiagnosis::wanted({"morvick", "--diagnose-wifi"}));
    EXPECT_FALSE(WiFiDiagnosis::wanted({"morvick", "--diagnose-wifi=1"}));
    EXPECT_FALSE(WiFiDiagnosis::wanted({"morvick"}));
}

TEST(WiFiDiagnosis, PrintsOneCompactLineWithItsKeysInOrder)
{
    DiagnosisWorld world;
    const QByteArray line = world.run({});
    EXPECT_TRUE(line.endsWith('\n'));
    EXPECT_EQ(line.count('\n'), 1);
    EXPECT_FALSE(line.contains(' '));
    // QJsonObject keeps its keys sorted, hence the alphabetical order. Adding, renaming or
    // removing a key changes these bytes, as does changing the simulated world's defaults, such as
    // its three networks.
    EXPECT_EQ(line,
              "{\"appActive\":false,\"authorization\":3,\"bundle\":\"app.morvick.Morvick\",\"currentNetworkVisible\":true,"
              "\"diagnostic\":\"wifi\",\"interfaceAvailable\":true,\"locationServicesEnabled\":true,"
              "\"namesRedacted\":false,\"networkCount\":3,\"permissionNeedsRetry\":false,\"radioEnabled\":true,"
              "\"requestedPermission\":false,\"scanFailed\":false,\"suspended\":false}\n");
}

TEST(WiFiDiagnosis, ReportsEveryFailureInsteadOfFailing)
{
    {
        SCOPED_TRACE("never decided: no prompt, no scan");
        DiagnosisWorld world;
        world.location.setStatus(LocationAuthorization::notDetermined);
        const QJsonObject report = DiagnosisWorld::object(world.run({}));
        EXPECT_EQ(report.value("authorization").toInt(), 0);
        EXPECT_EQ(report.value("networkCount").toInt(), 0);
        // An empty list must not be mistaken for withheld names.
        EXPECT_FALSE(report.value("namesRedacted").toBool());
        EXPECT_EQ(world.location.promptCount(), 0);
    }
    {
        SCOPED_TRACE("asked to request, but the program cannot come forward");
        DiagnosisWorld world;
        world.location.setStatus(LocationAuthorization::notDetermined);
        world.location.setCanBecomeActive(false);
        // The wait of 3 lets the scheduler run work that is due before the report; the other cases
        // expect it with no time passing.
        const QJsonObject report = DiagnosisWorld::object(world.run({"--request-location"}, 3));
        EXPECT_TRUE(report.value("permissionNeedsRetry").toBool());
        EXPECT_TRUE(report.value("requestedPermission").toBool());
    }
    {
        SCOPED_TRACE("radio off");
        DiagnosisWorld world;
        world.wifi.setPoweredOn(false);
        const QJsonObject report = DiagnosisWorld::object(world.run({}));
        // The interface stays available with the radio off, which separates this case from the
        // next, where both are false.
        EXPECT_TRUE(report.value("interfaceAvailable").toBool());
        EXPECT_FALSE(report.value("radioEnabled").toBool());
        EXPECT_EQ(report.value("networkCount").toInt(), 0);
    }
    {
        SCOPED_TRACE("no Wi-Fi");
        DiagnosisWorld world;
        world.wifi.setInterfaceAvailable(false);
        const QJsonObject report = DiagnosisWorld::object(world.run({}));
        EXPECT_FALSE(report.value("interfaceAvailable").toBool());
        EXPECT_FALSE(report.value("radioEnabled").toBool());
    }
    {
        SCOPED_TRACE("a failed scan and withheld names");
        DiagnosisWorld world;
        world.faults.arm("wifi.scan", SimFault::fail(Error{"Morvick.WiFi", 2, "busy"}));
        EXPECT_TRUE(DiagnosisWorld::object(world.run({})).value("scanFailed").toBool());
        // The scan fault must go first, so that the second run in this world tests withheld names
        // alone.
        world.faults.clearAll();
        world.wifi.setNamesWithheld(true);
        EXPECT_TRUE(DiagnosisWorld::object(world.run({})).value("namesRedacted").toBool());
    }
    {
        SCOPED_TRACE("locked");
        DiagnosisWorld world;
        world.gate.setSuspended(true);
        const QJsonObject report = DiagnosisWorld::object(world.run({"--request-location"}));
        EXPECT_TRUE(report.value("suspended").toBool());
        // The world has an interface by default, so false here comes from the suspension, even
        // though permission was requested.
        EXPECT_FALSE(report.value("interfaceAvailable").toBool());
        EXPECT_FALSE(report.value("currentNetworkVisible").toBool());
        EXPECT_EQ(report.value("networkCount").toInt(), 0);
    }
}
