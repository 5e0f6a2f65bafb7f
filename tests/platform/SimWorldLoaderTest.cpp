#include "foundation/Clock.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimWorldLoader.h"
#include "support/TestSupport.h"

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
    EXPECT_EQ(desktop.screens()[0].visibleFrame, QRectF(0, 0, 1920, 1055));
    EXPECT_EQ(desktop.screens()[1].frame, QRectF(1920, 0, 2560, 1440));

    EXPECT_GE(desktop.installedApplications().size(), 30);
    EXPECT_GE(desktop.runningApplications().size(), 10);
    EXPECT_GE(desktop.windows().size(), 10);
    EXPECT_EQ(desktop.frontmostApplication()->bundleIdentifier, "com.apple.Safari");
    const SimInstalledApplication* finder = desktop.installedApplication("com.apple.finder");
    ASSERT_TRUE(finder);
    EXPECT_TRUE(QFileInfo::exists(finder->infoPlistPath()));
    EXPECT_EQ(desktop.applicationByBundleId("com.apple.dock")->info.activationPolicy, ActivationPolicy::Prohibited);
}

TEST(SimWorldLoaderTest, ABadDescriptionIsRefusedAndChangesNothing)
{
    test::TempFolder folder;
    ManualClock clock;
    SimDesktop desktop(folder.path(), clock);
    const QByteArray goodStart = R"({"screens": [{"frame": [0, 0, 100, 100]}], "applications": [)"
                                 R"({"bundleIdentifier": "a.b", "name": "A", "running": true}, )";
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
    EXPECT_FALSE(SimWorldLoader::load(desktop, "{not json"));
    EXPECT_FALSE(SimWorldLoader::loadFile(desktop, folder.file("missing.json")));
}
