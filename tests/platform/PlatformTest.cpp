#include "foundation/Clock.h"
#include "foundation/Scheduler.h"
#include "platform/ApplicationBundles.h"
#include "platform/DesktopPlatform.h"
#include "platform/Files.h"
#include "platform/Screens.h"
#include "platform/SimPlatform.h"
#include "platform/UserDefaults.h"
#include "platform/Workspace.h"
#include "platform/sim/SimConnectivity.h"
#include "platform/sim/SimDesktop.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <gtest/gtest.h>

using namespace morvick;

TEST(PlatformTest, SimPlatformKeepsEverythingUnderItsRootAndOnManualTime)
{
    QString root;
    {
        SimPlatform platform;
        root = platform.rootFolder();
        ASSERT_TRUE(QFileInfo(root).isDir());
        EXPECT_TRUE(platform.files().homeDirectory().startsWith(root + "/"));
        EXPECT_TRUE(platform.files().trashFolder().startsWith(root + "/"));
        EXPECT_TRUE(platform.desktop().applicationsFolder().startsWith(root + "/"));
        EXPECT_EQ(&platform.clock(), &platform.scheduler().clock());

        platform.desktop().addApplication({.bundleIdentifier = "com.apple.Notes", .name = "Notes"});
        EXPECT_EQ(platform.bundles().applicationForBundleIdentifier("com.apple.Notes"),
                  platform.desktop().installedApplication("com.apple.Notes")->path);

        int launched = 0;
        QObject::connect(&platform.workspace(), &Workspace::didLaunch, [&] { ++launched; });
        platform.workspace().openApplication(*platform.workspace().urlForApplication("com.apple.Notes"), {}, nullptr, {});
        const double before = platform.clock().continuousSeconds();
        platform.manualScheduler().runDue();
        EXPECT_EQ(launched, 1);
        EXPECT_EQ(platform.clock().continuousSeconds(), before);

        platform.desktop().addScreen({.frame = QRectF(0, 0, 800, 600)});
        EXPECT_EQ(platform.screens().screens().size(), 1);
    }
    EXPECT_FALSE(QFileInfo::exists(root)) << "an owned root is removed with the platform";
}

TEST(PlatformTest, DesktopPlatformLoadsTheDefaultWorldAndUsesTheRealScreens)
{
    test::TempFolder folder;
    DesktopPlatform platform(folder.path());
    ASSERT_FALSE(platform.worldError()) << platform.worldError()->message.toStdString();
    EXPECT_EQ(platform.desktop().screens().size(), 2);
    EXPECT_FALSE(platform.workspace().runningApplications().isEmpty());
    EXPECT_EQ(platform.screens().screens().size(), QGuiApplication::screens().size());
    EXPECT_TRUE(platform.desktop().installedApplication("com.apple.finder")->path.startsWith(folder.path() + "/"));
}

TEST(PlatformTest, DesktopPlatformOnTheSimulatedDesktopUsesTheSimulatedRadios)
{
    test::TempFolder folder;
    DesktopPlatform platform(folder.path(), DesktopPlatform::Applications::Simulated);
    auto* wifi = dynamic_cast<SimWiFi*>(&platform.wifi());
    ASSERT_NE(wifi, nullptr) << "no system Wi-Fi on the simulated desktop";
    EXPECT_NE(dynamic_cast<SimBluetooth*>(&platform.bluetooth()), nullptr);
    EXPECT_NE(dynamic_cast<SimLocationAuthorization*>(&platform.locationAuthorization()), nullptr);
    // The sample world: networks to scan and join.
    const Result<QList<WiFiScanResult>> scanned = wifi->scan();
    ASSERT_TRUE(scanned);
    EXPECT_FALSE(scanned->isEmpty());
}
