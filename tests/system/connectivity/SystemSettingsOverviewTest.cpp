/*
 * Checks the read-only rows that SystemSettingsOverview builds for a setting from its sources:
 * screens, network path, preferences, permissions and a few callbacks. A test changes a source,
 * calls load and compares the rows, including the values used when a source has nothing to say.
 * Network is the exception to reading once: its rows start as a placeholder and then follow path
 * reports delivered through the event loop, until another setting is loaded. The last test gives
 * the desktop's own touchpad and dock readings and checks that they win over the stored
 * preferences.
 */
#include "system/connectivity/SystemSettingsOverview.h"

#include "platform/NetworkPath.h"
#include "platform/SimPlatform.h"
#include "platform/UserDefaults.h"
#include "platform/sim/SimConnectivity.h"
#include "platform/sim/SimDesktop.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

using namespace morvick;

namespace {

// The order of the members matters: the overview's sources point into platform and its callbacks
// read battery and desktop through this object, so overview comes last and is destroyed first.
struct OverviewWorld {
    SimPlatform platform;
    SimDesktop& desktop = platform.desktop();
    // Empty stands for a machine that reports no battery.
    std::optional<PowerSourceReading> battery;
    SystemSettingsOverview overview{SystemSettingsOverview::Sources{
        &platform.screens(), &platform.networkPath(), &platform.defaults(), &platform.accessibility(),
        &platform.locationAuthorization(), [this] { return battery; }, [] { return QStringLiteral("U.S."); },
        [] { return false; }, [this] { return desktop.permissions().screenCaptureAllowed; }}};

    // Returns the rows as they are right after load. For network that is just the placeholder,
    // since reports come later through the event loop.
    QList<SystemSettingsDetail> load(SystemSettingsAction action)
    {
        overview.load(action);
        return overview.details();
    }
};

} // namespace

TEST(SystemSettingsOverview, RowsForEachSettingWithTheirFallbacks)
{
    OverviewWorld world;
    // The row shows pixels, which is the size times the scale: 1440 × 900 at scale 2 gives 2880 ×
    // 1800. The second screen has scale 1 and keeps its 1920 × 1080.
    world.desktop.addScreen(ScreenInfo{1, "A", "Studio Display", QRectF(0, 0, 1440, 900), {}, 2});
    world.desktop.addScreen(ScreenInfo{2, "B", "Side", QRectF(1440, 0, 1920, 1080), {}, 1});
    EXPECT_EQ(world.load(SystemSettingsAction::displays),
              (QList<SystemSettingsDetail>{{"Studio Display", "2880 × 1800"}, {"Side", "1920 × 1080"}}));

    EXPECT_EQ(world.load(SystemSettingsAction::battery),
              (QList<SystemSettingsDetail>{{"Power source", "Power adapter"}}));
    // A reading adds the charge and the Low Power Mode rows; without one there is a single row
    // that names the adapter.
    world.battery = PowerSourceReading{57, 100, false, "Battery Power", true};
    EXPECT_EQ(world.load(SystemSettingsAction::battery),
              (QList<SystemSettingsDetail>{{"Battery", "57%"}, {"Power source", "Battery power"}, {"Low Power Mode", "On"}}));
    // Without a maximum the charge is taken as a percentage already. With one it is the share of
    // it, 3 of 4 being 75, and a maximum of zero must not be divided by: 1 of 0 gives 100.
    EXPECT_EQ(SystemSettingsOverview::batteryPercent(57, std::nullopt), 57);
    EXPECT_EQ(SystemSettingsOverview::batteryPercent(1, 0), 100);
    EXPECT_EQ(SystemSettingsOverview::batteryPercent(3, 4), 75);

    // No trackpad or Dock preferences: the system's own defaults.
    EXPECT_EQ(world.load(SystemSettingsAction::trackpad),
              (QList<SystemSettingsDetail>{{"Tap to click", "Off"}, {"Natural scrolling", "On"}}));
    EXPECT_EQ(world.load(SystemSettingsAction::desktop),
              (QList<SystemSettingsDetail>{{"macOS Dock position", "Bottom"}, {"Automatically hide Dock", "Off"},
                                           {"Magnification", "Off"}}));
    // Written after the rows were loaded once, so the next load has to read the preferences again
    // and not reuse what it found before.
    world.platform.defaults().domain("com.apple.AppleMultitouchTrackpad").set("Clicking", PlistValue(true));
    world.platform.defaults().domain("com.apple.dock").set("orientation", PlistValue(QStringLiteral("left")));
    EXPECT_EQ(world.load(SystemSettingsAction::trackpad).first().value, "On");
    EXPECT_EQ(world.load(SystemSettingsAction::desktop).first().value, "Left");

    EXPECT_EQ(world.load(SystemSettingsAction::keyboard),
              (QList<SystemSettingsDetail>{{"Input source", "U.S."}, {"Caps Lock", "Off"}}));
    world.desktop.permissions().screenCaptureAllowed = false;
    EXPECT_EQ(world.load(SystemSettingsAction::privacy),
              (QList<SystemSettingsDetail>{{"Accessibility", "Allowed"}, {"Screen Recording", "Not allowed"},
                                           {"Location", "Allowed"}}));
    // A setting without rows of its own clears the list, so the privacy rows from the load before
    // are not left standing.
    EXPECT_TRUE(world.load(SystemSettingsAction::wifi).isEmpty());
}

TEST(SystemSettingsOverview, NetworkRowsFollowThePathUntilAnotherSettingLoads)
{
    OverviewWorld world;
    // The first path report has not been delivered yet, so load can only show that it is checking.
    EXPECT_EQ(world.load(SystemSettingsAction::network),
              (QList<SystemSettingsDetail>{{"Connection", "Checking connection…"}}));
    EXPECT_TRUE(world.overview.isMonitoring());
    QCoreApplication::processEvents();
    EXPECT_EQ(world.overview.details().first(), (SystemSettingsDetail{"Connection", "Connected"}));
    // A connected path that names no interface shows a dash, so the row keeps its place.
    EXPECT_EQ(world.overview.details().last(), (SystemSettingsDetail{"Interface", "—"}));
    NetworkPathStatus offline;
    offline.status = NetworkPathStatus::Status::Unsatisfied;
    world.desktop.setNetworkPath(offline);
    QCoreApplication::processEvents();
    EXPECT_EQ(world.overview.details().first().value, "Not connected");
    NetworkPathStatus twoInterfaces;
    // Several interfaces share one row, in the order the path gives them.
    twoInterfaces.interfaces = QStringList{QStringLiteral("wlan0"), QStringLiteral("tun0")};
    world.desktop.setNetworkPath(twoInterfaces);
    QCoreApplication::processEvents();
    EXPECT_EQ(world.overview.details(), (QList<SystemSettingsDetail>{{"Connection", "Connected"},
                                                                     {"Interface", "wlan0, tun0"}}));

    // This world has no screens, so loading displays leaves no rows. Any row seen after the path
    // change below would have come from a monitor that was still running.
    world.load(SystemSettingsAction::displays);
    EXPECT_FALSE(world.overview.isMonitoring());
    world.desktop.setNetworkPath(NetworkPathStatus{});
    QCoreApplication::processEvents();
    EXPECT_TRUE(world.overview.details().isEmpty()) << "the old monitor is gone";
}

TEST(SystemSettingsOverview, TheDesktopsOwnTouchpadAndDockSettingsComeFirst)
{
    SimPlatform platform;
    // The preferences are chosen to differ from the built-in fallbacks, which are Off, On and
    // Bottom. A result of On, Off or Left therefore shows that the preference was read.
    platform.defaults().domain("com.apple.AppleMultitouchTrackpad").set("Clicking", PlistValue(true));
    platform.defaults().global().set("com.apple.swipescrolldirection", PlistValue(false));
    platform.defaults().domain("com.apple.dock").set("orientation", PlistValue(QStringLiteral("left")));
    TrackpadReading touchpad;
    std::optional<DockReading> dock;
    SystemSettingsOverview::Sources sources;
    sources.defaults = &platform.defaults();
    // Captured by reference, so each load sees the value the test set last without building a new
    // overview.
    sources.trackpad = [&touchpad] { return touchpad; };
    sources.dock = [&dock] { return dock; };
    SystemSettingsOverview overview(sources);
    auto rows = [&overview](SystemSettingsAction action) {
        overview.load(action);
        QStringList values;
        for (const SystemSettingsDetail& detail : overview.details())
            values << detail.value;
        return values;
    };

    struct Case {
        const char* name;
        TrackpadReading touchpad;
        QStringList expected; // tap to click, natural scrolling
    };
    // Each field falls back by itself. In the third case the desktop says tapping is off, which
    // hides the preference's On, but says nothing on scrolling, so that value still comes from the
    // preference, Off.
    const Case cases[] = {
        {"the desktop keeps neither: the preferences", {}, {"On", "Off"}},
        {"the desktop keeps both", {false, true}, {"Off", "On"}},
        {"the desktop keeps tapping alone", {false, std::nullopt}, {"Off", "Off"}},
    };
    for (const Case& c : cases) {
        touchpad = c.touchpad;
        EXPECT_EQ(rows(SystemSettingsAction::trackpad), c.expected) << c.name;
    }

    EXPECT_EQ(rows(SystemSettingsAction::desktop), (QStringList{"Left", "Off", "Off"})) << "not the dock: the preferences";
    // Once there is a dock reading, the stored "left" no longer counts. The next reading has
    // differing flags, {bottom, false, true}, and so shows that hiding comes before magnification
    // and that the two are not swapped.
    dock = DockReading{QStringLiteral("top"), true, true};
    EXPECT_EQ(rows(SystemSettingsAction::desktop), (QStringList{"Top", "On", "On"}));
    dock = DockReading{QStringLiteral("bottom"), false, true};
    EXPECT_EQ(rows(SystemSettingsAction::desktop), (QStringList{"Bottom", "Off", "On"}));
}
