/*
 * Runs the Dock badge diagnosis against the default simulated world and checks the JSON report it
 * hands back. start() primes the gate, creates the diagnosis and begins the run; the tests then
 * advance the manual scheduler until the report arrives. They cover the self-test that badges the
 * program's own tile, a locked screen, and a run without accessibility trust.
 */
#include "system/workspace/DockBadgeDiagnosis.h"

#include "foundation/Scheduler.h"
#include "platform/OwnApplication.h"
#include "platform/SessionState.h"
#include "platform/SimPlatform.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimWorldLoader.h"
#include "platform/sim/apps/SimApplications.h"
#include "system/session/DesktopActivityGate.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

namespace morvick {
namespace {

// The default world, whose system Dock answers badge reads and which holds
// this program as one of its running applications.
class DockBadgeDiagnosisTest : public ::testing::Test {
protected:
    DockBadgeDiagnosisTest()
    {
        // The world is loaded first, and the applications are installed into it afterwards. The
        // check is EXPECT because the ASSERT macros return from the function, which a constructor
        // does not allow.
        const Status loaded = SimWorldLoader::loadFile(desktop, SimWorldLoader::defaultWorldResource);
        EXPECT_TRUE(loaded);
        applications.install();
    }

    DockBadgeDiagnosis& start(bool selfTest)
    {
        // As the diagnostic entry does: the gate follows the session first.
        gate.primeFromSession(platform.sessionState());
        diagnosis = std::make_unique<DockBadgeDiagnosis>(
            DockBadgeDiagnosis::Dependencies {
                platform.workspace(), platform.accessibility(), own, gate, platform.manualScheduler() },
            selfTest);
        // The report stays empty until the callback fires, so the tests can also check that
        // nothing was reported too early. The diagnosis is a member because it has to live on
        // after start() while the scheduler advances.
        diagnosis->run([this](const QJsonObject& finished) { report = finished; });
        return *diagnosis;
    }
    QString ownTileLabel() const
    {
        return desktop.dockTileBadges().value(QStringLiteral("app.morvick.Morvick"));
    }

    SimPlatform platform;
    // These references are taken from the platform, which therefore has to be declared above them.
    SimDesktop& desktop = platform.desktop();
    OwnApplication& own = platform.ownApplication();
    SimApplications applications { desktop, desktop.scripting(), desktop.accessibility() };
    DesktopActivityGate gate;
    std::unique_ptr<DockBadgeDiagnosis> diagnosis;
    std::optional<QJsonObject> report;
};

TEST_F(DockBadgeDiagnosisTest, TheSelfTestBadgesOurOwnTileAndReadsItBack)
{
    desktop.setDockTileBadge(QStringLiteral("com.apple.mail"), QStringLiteral("3"));
    // Every other tile with a badge, and ourselves.
    const int expectedCount = int(desktop.dockTileBadges().size()) + 1;
    ASSERT_EQ(own.activationPolicy(), ActivationPolicy::Accessory);
    start(true);

    // For three seconds we are a regular application with "7" on our tile.
    platform.manualScheduler().advance(2.9);
    EXPECT_EQ(own.activationPolicy(), ActivationPolicy::Regular);
    EXPECT_EQ(ownTileLabel(), QStringLiteral("7"));
    EXPECT_FALSE(report);

    // The last 0.1 completes the three seconds, and the poll gap on top leaves time for the
    // reading that the report is built from.
    platform.manualScheduler().advance(0.1 + DockBadgeDiagnosis::pollGapSeconds);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->value(QStringLiteral("selfTestBadge")).toString(), QStringLiteral("7"));
    EXPECT_EQ(report->value(QStringLiteral("count")).toInt(), expectedCount);
    // The default passed here is the opposite of the expected value, so a missing key fails the
    // check instead of passing as false. The other tests do the same with -1 and "?".
    EXPECT_EQ(report->value(QStringLiteral("suspended")).toBool(true), false);
    EXPECT_EQ(report->value(QStringLiteral("accessibilityTrusted")).toBool(), true);
    EXPECT_EQ(report->value(QStringLiteral("diagnostic")).toString(), QStringLiteral("badges"));

    // Afterwards: no badge, and an accessory again.
    EXPECT_TRUE(ownTileLabel().isEmpty());
    EXPECT_EQ(own.activationPolicy(), ActivationPolicy::Accessory);
    // A Qt JSON object keeps its keys sorted, so the whole line can be compared as bytes. The line
    // ends with a line break.
    EXPECT_EQ(DockBadgeDiagnosis::line(*report),
        QByteArray(R"({"accessibilityTrusted":true,"count":)") + QByteArray::number(expectedCount)
            + QByteArray(R"(,"diagnostic":"badges","selfTestBadge":"7","suspended":false})" "\n"));
}

TEST_F(DockBadgeDiagnosisTest, ALockedScreenReadsNothingAndSaysSo)
{
    desktop.setDockTileBadge(QStringLiteral("com.apple.mail"), QStringLiteral("3"));
    // The lock must come before start(), which copies the session state into the gate.
    desktop.lock();
    start(true);
    // The full self-test time passes although nothing can be read, and a report must still arrive.
    platform.manualScheduler().advance(
        DockBadgeDiagnosis::selfTestSeconds + DockBadgeDiagnosis::pollGapSeconds);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->value(QStringLiteral("suspended")).toBool(), true);
    EXPECT_EQ(report->value(QStringLiteral("count")).toInt(-1), 0);
    EXPECT_EQ(report->value(QStringLiteral("selfTestBadge")).toString(QStringLiteral("?")), QString());
    // The program is an accessory at the end, as it was before the run.
    EXPECT_EQ(own.activationPolicy(), ActivationPolicy::Accessory);
}

TEST_F(DockBadgeDiagnosisTest, WithoutTrustOrSelfTestItOnlyReports)
{
    desktop.setDockTileBadge(QStringLiteral("com.apple.mail"), QStringLiteral("3"));
    // Mail has a badge, so a count of 0 below shows that the missing trust stopped the reading and
    // not that there was nothing to find.
    desktop.permissions().accessibilityTrusted = false;
    start(false);
    EXPECT_EQ(own.activationPolicy(), ActivationPolicy::Accessory);
    // Without the self-test there are no three seconds to sit through, so one poll gap is enough.
    platform.manualScheduler().advance(DockBadgeDiagnosis::pollGapSeconds);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->value(QStringLiteral("accessibilityTrusted")).toBool(true), false);
    EXPECT_EQ(report->value(QStringLiteral("count")).toInt(-1), 0);
    EXPECT_EQ(report->value(QStringLiteral("suspended")).toBool(true), false);
}

} // namespace
} // namespace morvick
