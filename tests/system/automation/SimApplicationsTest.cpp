/*
 * Runs the real automation and badge services against the simulated applications, so that both
 * sides are known to speak the same language. Scripts go from AutomationService to the simulated
 * player and notes, and badges come back from the simulated Dock through the accessibility tree.
 * The fixture supplies the shared desktop, script host and gate.
 */
#include "AutomationFixture.h"

#include "platform/sim/apps/SimApplications.h"
#include <QFileInfo>
#include "system/workspace/AutomationService.h"
#include "system/workspace/DockNotificationService.h"

using namespace morvick;

namespace {
using SimApplicationsTest = test::AutomationFixture;
} // namespace

// The simulated applications answer our own scripts and reads.
TEST_F(SimApplicationsTest, SimulatedApplicationsAnswerOurScriptsAndBadgeReads)
{
    SimApplications apps(desktop(), scripts, axWorld);
    // Only the first entry names std::pair; it fixes the element type, and the plain braces after
    // it convert to that type.
    for (const auto& [id, name] : {std::pair {"com.apple.dock", "Dock"}, {"com.apple.Music", "Music"},
                                   {"com.apple.Notes", "Notes"}, {"com.apple.mail", "Mail"}})
        install(QString::fromLatin1(id), QString::fromLatin1(name));
    apps.install();
    AutomationService automation(host, consent, gate);

    const auto reading = automation.readPlayer(QStringLiteral("com.apple.Music"));
    ASSERT_TRUE(reading);
    EXPECT_EQ(reading->title, QStringLiteral("Blue in Green"));
    EXPECT_EQ(reading->volume, 0.6);
    ASSERT_TRUE(automation.sendPlayerCommand(QStringLiteral("com.apple.Music"), AutomationService::Command::playPause));
    // The command toggles, so the second read shows the player stopped.
    EXPECT_FALSE(automation.readPlayer(QStringLiteral("com.apple.Music"))->isPlaying);

    // Quotes, a line break and a backslash must survive being put into a script. The quotes and
    // the backslash arrive unchanged, and the line break arrives as a br tag.
    ASSERT_TRUE(automation.createNote(QStringLiteral("Say \"hi\"\nthen \\ go")));
    EXPECT_EQ(apps.notes(), QStringList {QStringLiteral("Say \"hi\"<br>then \\ go")});

    DockNotificationService badges(platform.workspace(), ax, gate, scheduler());
    desktop().setDockTileBadge(QStringLiteral("com.apple.mail"), QStringLiteral("4"));
    badges.refresh();
    const QString mailPath = desktop().installedApplication(QStringLiteral("com.apple.mail"))->path;
    // Labels are keyed by the canonical path of the application, so the lookup has to resolve
    // links in the same way.
    EXPECT_EQ(badges.labels().value(QFileInfo(mailPath).canonicalFilePath()), QStringLiteral("4"));
    // Clearing a badge removes the entry instead of leaving an empty label.
    desktop().setDockTileBadge(QStringLiteral("com.apple.mail"), {});
    badges.refresh();
    EXPECT_TRUE(badges.labels().isEmpty());

    // Only regular applications have a tile: one that turns accessory loses it
    // (and its badge), and gets both back when it turns regular again.
    const int mailPid = desktop().applicationByBundleId(QStringLiteral("com.apple.mail"))->info.pid;
    desktop().setDockTileBadge(QStringLiteral("com.apple.mail"), QStringLiteral("2"));
    desktop().setActivationPolicy(mailPid, ActivationPolicy::Accessory);
    badges.refresh();
    EXPECT_TRUE(badges.labels().isEmpty());
    desktop().setActivationPolicy(mailPid, ActivationPolicy::Regular);
    badges.refresh();
    EXPECT_EQ(badges.labels().value(QFileInfo(mailPath).canonicalFilePath()), QStringLiteral("2"));
}
