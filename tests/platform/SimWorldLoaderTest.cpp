/*
 * Loads JSON descriptions of a world into a simulated desktop and checks what stands there
 * afterwards. The default world goes either into a bare SimDesktop or into the desktop of a
 * SimPlatform, whose workspace and own application then act on the loaded state. A description
 * that is refused has to leave the desktop as empty as it was before.
 */
#include "foundation/Clock.h"
#include "foundation/Scheduler.h"
#include "platform/OwnApplication.h"
#include "platform/SimPlatform.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimWorldLoader.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace morvick;

TEST(SimWorldLoaderTest, TheDefaultWorldHasTwoScreensAndRunningApplications)
{
    test::TempFolder folder;
    ManualClock clock;
    SimDesktop desktop(folder.path(), clock);
    const Status loaded = SimWorldLoader::loadFile(desktop, SimWorldLoader::defaultWorldResource);
    ASSERT_TRUE(loaded) << loaded.error().message.toStdString();

    ASSERT_EQ(desktop.screens().size(), 2);
    EXPECT_EQ(desktop.screens()[0].frame, QRectF(0, 0, 1920, 1080));
    // The visible frame is 25 shorter than the screen (1080 - 1055) with the same origin. The
    // second screen starts at x 1920, exactly where the first one ends.
    EXPECT_EQ(desktop.screens()[0].visibleFrame, QRectF(0, 0, 1920, 1055));
    EXPECT_EQ(desktop.screens()[1].frame, QRectF(1920, 0, 2560, 1440));

    // Lower bounds, so that applications and windows can be added to the default world without
    // touching this test.
    EXPECT_GE(desktop.installedApplications().size(), 30);
    EXPECT_GE(desktop.runningApplications().size(), 10);
    EXPECT_GE(desktop.windows().size(), 10);
    EXPECT_EQ(desktop.frontmostApplication()->bundleIdentifier, "com.apple.Safari");
    const SimInstalledApplication* finder = desktop.installedApplication("com.apple.finder");
    ASSERT_TRUE(finder);
    EXPECT_TRUE(QFileInfo::exists(finder->infoPlistPath()));
    EXPECT_EQ(desktop.applicationByBundleId("com.apple.dock")->info.activationPolicy, ActivationPolicy::Prohibited);

    // This program runs in it as itself: this process, an accessory.
    const SimRunningApplication* own = desktop.applicationByBundleId("app.morvick.Morvick");
    ASSERT_TRUE(own);
    // The simulated entry carries the real process id of the test program, so code that looks
    // itself up by its own id finds this application.
    EXPECT_EQ(own->info.pid, QCoreApplication::applicationPid());
    EXPECT_EQ(desktop.ownProcessID(), own->info.pid);
    EXPECT_EQ(own->info.activationPolicy, ActivationPolicy::Accessory);
    EXPECT_FALSE(own->info.isActive);
    EXPECT_TRUE(own->info.bundlePath.endsWith("/Applications/Morvick.app"));
}

TEST(SimWorldLoaderTest, SystemSettingsOfTheDefaultWorldOpensItsPanes)
{
    // Looks an application up in the default world without any desktop being loaded; an id the
    // world does not hold gives an empty result.
    const auto settings = SimWorldLoader::defaultApplication("com.apple.systempreferences");
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->name, "System Settings");
    EXPECT_EQ(settings->urlSchemes, QStringList{"x-apple.systempreferences"});
    EXPECT_FALSE(SimWorldLoader::defaultApplication("com.example.unknown"));

    SimPlatform platform;
    ASSERT_TRUE(SimWorldLoader::loadFile(platform.desktop(), SimWorldLoader::defaultWorldResource));
    std::optional<Result<RunningApplicationInfo>> opened;
    // The part before the first colon selects the application. The rest, with its query, has to
    // reach it unchanged, as the last check of this test shows.
    const QUrl pane("x-apple.systempreferences:com.apple.preference.security?Privacy_Accessibility");
    platform.workspace().openURLs({pane}, {}, {}, nullptr,
                                  [&](Result<RunningApplicationInfo> result) { opened = std::move(result); });
    // The answer to openURLs waits in the platform's scheduler; without this run opened would
    // still be empty.
    platform.manualScheduler().runDue();
    ASSERT_TRUE(opened && opened->has_value());
    EXPECT_EQ((*opened)->bundleIdentifier, "com.apple.systempreferences");
    ASSERT_EQ(platform.desktop().openedURLs().size(), 1);
    EXPECT_EQ(platform.desktop().openedURLs().first().urls, QList<QUrl>{pane});
}

TEST(SimWorldLoaderTest, ThisProgramCanTurnRegularAndBadgeItsTile)
{
    SimPlatform platform;
    // The reference is taken before the world is loaded and used again afterwards, so the object
    // has to follow the desktop's state as it changes.
    OwnApplication& own = platform.ownApplication();
    // Outside a world that holds it: no bundle, no tile, nothing to switch.
    EXPECT_TRUE(own.bundlePath().isEmpty());
    EXPECT_FALSE(own.setActivationPolicy(ActivationPolicy::Regular));
    own.setDockTileBadgeLabel("1");
    EXPECT_TRUE(platform.desktop().dockTileBadges().isEmpty());

    ASSERT_TRUE(SimWorldLoader::loadFile(platform.desktop(), SimWorldLoader::defaultWorldResource));
    EXPECT_TRUE(own.bundlePath().endsWith("/Morvick.app"));
    EXPECT_EQ(own.activationPolicy(), ActivationPolicy::Accessory);
    QList<ActivationPolicy> changes;
    // Connected after the load and after the refused switch, so the list holds just the two
    // switches that follow.
    QObject::connect(&platform.desktop(), &SimDesktop::activationPolicyChanged, &platform.desktop(),
                     [&](const RunningApplicationInfo& info) { changes << info.activationPolicy; });
    ASSERT_TRUE(own.setActivationPolicy(ActivationPolicy::Regular));
    own.setDockTileBadgeLabel("7");
    EXPECT_EQ(own.dockTileBadgeLabel(), "7");
    EXPECT_EQ(platform.desktop().dockTileBadges().value("app.morvick.Morvick"), "7");
    // An empty label takes the badge away. The check below looks for the key itself, so an entry
    // left with an empty text would fail.
    own.setDockTileBadgeLabel({});
    ASSERT_TRUE(own.setActivationPolicy(ActivationPolicy::Accessory));
    EXPECT_FALSE(platform.desktop().dockTileBadges().contains("app.morvick.Morvick"));
    EXPECT_EQ(changes, (QList<ActivationPolicy>{ActivationPolicy::Regular, ActivationPolicy::Accessory}));
}

// One desktop serves all the rounds, so anything a refused description left behind would also show
// in the rounds after it.
TEST(SimWorldLoaderTest, ABadDescriptionIsRefusedAndChangesNothing)
{
    test::TempFolder folder;
    ManualClock clock;
    SimDesktop desktop(folder.path(), clock);
    // Begins with a valid screen and a valid running application. A loader that applied entries
    // while reading would leave these two behind when it met the bad one.
    const QByteArray goodStart = R"({"screens": [{"frame": [0, 0, 100, 100]}], "applications": [)"
                                 R"({"bundleIdentifier": "a.b", "name": "A", "running": true}, )";
    // Each tail closes the array and the object, so the whole is well-formed JSON and is refused
    // for its content: no name, a name that climbs out of the folder, a path outside it, bounds
    // with three numbers instead of four, and an unreadable colour.
    const char* badApplications[] = {
        R"({"bundleIdentifier": "c.d"}]})",
        R"({"bundleIdentifier": "c.d", "name": "../../escape"}]})",
        R"({"bundleIdentifier": "c.d", "name": "C", "path": "/etc/C.app"}]})",
        R"({"bundleIdentifier": "c.d", "name": "C", "running": {"windows": [{"bounds": [1, 2, 3]}]}}]})",
        R"({"bundleIdentifier": "c.d", "name": "C", "color": "not a colour"}]})",
    };
    for (const char* bad : badApplications) {
        SCOPED_TRACE(bad);
        const Status loaded = SimWorldLoader::load(desktop, goodStart + bad);
        ASSERT_FALSE(loaded);
        EXPECT_EQ(loaded.error().domain, SimWorldLoader::errorDomain);
        EXPECT_TRUE(desktop.screens().isEmpty());
        EXPECT_TRUE(desktop.installedApplications().isEmpty());
        EXPECT_TRUE(desktop.runningApplications().isEmpty());
    }
    // Two entries claim to be this process, which can be just one of them.
    const char* twoPrograms = R"({"applications": [{"bundleIdentifier": "a.b", "name": "A", "thisProgram": true},)"
                              R"({"bundleIdentifier": "c.d", "name": "C", "thisProgram": true}]})";
    // This program already runs as the test process, so its entry may not ask to be started as
    // well.
    const char* startedProgram = R"({"applications": [{"bundleIdentifier": "a.b", "name": "A", "thisProgram": true,)"
                                 R"( "running": true}]})";
    for (const char* bad : {twoPrograms, startedProgram}) {
        EXPECT_FALSE(SimWorldLoader::load(desktop, bad));
        EXPECT_TRUE(desktop.installedApplications().isEmpty());
        // 0 means that no application of the desktop stands for this process.
        EXPECT_EQ(desktop.ownProcessID(), 0);
    }
    EXPECT_FALSE(SimWorldLoader::load(desktop, "{not json"));
    EXPECT_FALSE(SimWorldLoader::loadFile(desktop, folder.file("missing.json")));
}
