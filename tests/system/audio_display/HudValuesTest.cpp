/*
 * Checks the values behind the HUD without opening a window: what each event shows and for how
 * long, where it stands beside the dock, and how device names, addresses and battery readings are
 * brought into one form. Most tests are tables of inputs and expected results. Folding ties
 * several of them together, because the notice history, the Bluetooth report and the registry
 * lookup match devices by folded name, and the last two by normalized address as well. The
 * history, the connection revisions and the low battery tracker keep state between calls, so the
 * order of the steps in their tests matters.
 */
#include "model/DockPreferences.h"
#include "platform/Images.h"
#include "system/audio_display/DeviceNames.h"
#include "system/audio_display/DockDeviceNotices.h"
#include "system/audio_display/DockHUDAnchor.h"
#include "system/audio_display/DockHUDEvent.h"
#include "system/audio_display/LowBatteryTracker.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <gtest/gtest.h>
#include <limits>

namespace morvick {
namespace {

TEST(HudEvent, SymbolsByCase)
{
    struct Case {
        DockHUDEvent event;
        const char* symbol;
    };
    // An event's symbol tells only silent from audible: 0.0005 counts as silent, and 0.002 already
    // gets three waves. Brightness changes at 0.5, which belongs to the upper half. Device and
    // battery events return the symbol they were made with.
    const Case cases[] = {
        {DockHUDEvent::volume(0.0005, false), "speaker.slash.fill"},
        {DockHUDEvent::volume(0.002, false), "speaker.wave.3.fill"},
        {DockHUDEvent::volume(0.8, true), "speaker.slash.fill"},
        {DockHUDEvent::brightness(0.49, 1), "sun.min.fill"},
        {DockHUDEvent::brightness(0.5, 1), "sun.max.fill"},
        {DockHUDEvent::capsLock(true), "capslock.fill"},
        {DockHUDEvent::capsLock(false), "capslock"},
        {DockHUDEvent::inputSource(QStringLiteral("ABC")), "globe"},
        {DockHUDEvent::device(QStringLiteral("Pods"), QStringLiteral("airpodspro"), true), "airpodspro"},
        {DockHUDEvent::lowBattery(QStringLiteral("This Mac"), QStringLiteral("laptopcomputer"), 5, true),
         "laptopcomputer"},
        {DockHUDEvent::timer(QStringLiteral("Tea"), {}), "timer"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.event.symbolName(), QLatin1StringView(c.symbol)) << c.symbol;
}

TEST(HudEvent, NoticeFormsAndAlerts)
{
    EXPECT_FALSE(DockHUDEvent::volume(0.5, false).notice());
    EXPECT_FALSE(DockHUDEvent::brightness(0.5, 1).notice());
    struct Case {
        DockHUDEvent event;
        std::optional<int> battery;
        bool alert;
        const char* subtitle;
    };
    const QString name = QStringLiteral("Headset");
    const QString symbol = QStringLiteral("headphones");
    // A battery of 20 or less raises the alert and 21 does not, whether the device connects or
    // disconnects. The last argument of lowBattery chooses the "almost empty" text, not the alert,
    // which is set in both rows.
    const Case cases[] = {
        {DockHUDEvent::device(name, symbol, true, 20), 20, true, "Connected"},
        {DockHUDEvent::device(name, symbol, true, 21), 21, false, "Connected"},
        {DockHUDEvent::device(name, symbol, true), std::nullopt, false, "Connected"},
        {DockHUDEvent::device(name, symbol, false, 5), 5, true, "Disconnected"},
        {DockHUDEvent::capsLock(true), std::nullopt, false, "On"},
        {DockHUDEvent::inputSource(QStringLiteral("French")), std::nullopt, false, "Input Source"},
        {DockHUDEvent::lowBattery(name, symbol, 5, true), 5, true, "Battery almost empty"},
        {DockHUDEvent::lowBattery(name, symbol, 15, false), 15, true, "Battery low"},
        {DockHUDEvent::timer(QStringLiteral("Tea"), QStringLiteral("Break next")), std::nullopt, false, "Break next"},
    };
    for (const Case& c : cases) {
        const std::optional<DockHUDEvent::Notice> notice = c.event.notice();
        // Volume and brightness have no notice, so the optional is checked before it is read.
        ASSERT_TRUE(notice);
        EXPECT_EQ(notice->battery, c.battery) << c.subtitle;
        EXPECT_EQ(notice->alert, c.alert) << c.subtitle;
        EXPECT_EQ(notice->subtitle, QLatin1StringView(c.subtitle));
    }
    // The title is the same for both states of the key; only the subtitle tells them apart.
    EXPECT_EQ(DockHUDEvent::capsLock(false).notice()->title, QStringLiteral("Caps Lock"));
}

TEST(HudEvent, DisplayTimes)
{
    const QString n = QStringLiteral("X");
    EXPECT_EQ(DockHUDEvent::volume(0.5, false).displayTime(), 1.5);
    EXPECT_EQ(DockHUDEvent::brightness(0.5, 0).displayTime(), 1.5);
    // A connected device without a reading stays 4.0, longer than the 2.6 it gets with one, which
    // leaves time for a battery level to arrive. A disconnected device gets 2.6 without a reading
    // too.
    EXPECT_EQ(DockHUDEvent::device(n, n, true).displayTime(), 4.0);
    EXPECT_EQ(DockHUDEvent::device(n, n, true, 50).displayTime(), 2.6);
    EXPECT_EQ(DockHUDEvent::device(n, n, false).displayTime(), 2.6);
    EXPECT_EQ(DockHUDEvent::capsLock(true).displayTime(), 1.4);
    EXPECT_EQ(DockHUDEvent::inputSource(n).displayTime(), 1.8);
    EXPECT_EQ(DockHUDEvent::lowBattery(n, n, 5, true).displayTime(), 5.0);
    EXPECT_EQ(DockHUDEvent::timer(n, n).displayTime(), 4.0);
}

TEST(HudAnchor, FramesBesideTheDock)
{
    const Rect screen{0, 0, 1440, 900};
    struct Case {
        DockPosition position;
        std::optional<Rect> dock;
        double width;
        Rect expected;
    };
    // Along the dock the HUD is centred: 420 + 300 - 150 = 570. Across it there is a gap of 14: 4
    // + 70 + 14 = 88 at the bottom, 826 - 14 - 60 = 752 at the top. Without a dock it is centred
    // on the screen, 38 from the edge. The width of 1500 would start at 720 - 750 = -30, but the
    // far side keeps a margin of 8, so 1440 - 8 - 1500 = -68. The last row rounds 570.5 to 571.
    const Case cases[] = {
        {DockPosition::bottom, Rect{420, 4, 600, 70}, 300, Rect{570, 88, 300, 60}},
        {DockPosition::bottom, std::nullopt, 300, Rect{570, 38, 300, 60}},
        {DockPosition::top, Rect{420, 826, 600, 70}, 300, Rect{570, 752, 300, 60}},
        {DockPosition::left, Rect{4, 200, 70, 500}, 300, Rect{88, 420, 300, 60}},
        {DockPosition::right, std::nullopt, 300, Rect{1102, 420, 300, 60}},
        // Wider than the screen: the far edge wins and the HUD starts left of the screen.
        {DockPosition::bottom, Rect{420, 4, 600, 70}, 1500, Rect{-68, 88, 1500, 60}},
        // Halves round away from zero.
        {DockPosition::bottom, Rect{420.5, 4, 600, 70}, 300, Rect{571, 88, 300, 60}},
    };
    for (const Case& c : cases) {
        const DockHUDAnchor anchor{screen, c.dock, c.position};
        EXPECT_EQ(anchor.frame(c.width, 60, 14), c.expected) << static_cast<int>(c.position);
    }
}

TEST(DeviceNoticeHistory, RepeatsWithinTwoSecondsAreDropped)
{
    DockDeviceNoticeHistory history;
    const QString symbol = QStringLiteral("headphones");
    auto connected = [&](const char* name) { return DockHUDEvent::device(QString::fromUtf8(name), symbol, true); };
    EXPECT_TRUE(history.shouldShow(connected("Café Pods"), 100.0));
    // Accents, case and punctuation are ignored, so this is the same device 1.9 s later. The next
    // call is 2.5 s after the one shown but only 0.6 s after this one, so a dropped repeat must
    // not store its time.
    EXPECT_FALSE(history.shouldShow(connected("cafe-PODS"), 101.9));
    // Measured from the first one shown, not the suppressed repeat.
    EXPECT_TRUE(history.shouldShow(connected("CAFE pods!"), 102.5));
    EXPECT_TRUE(history.shouldShow(connected("Other"), 100.0));
    EXPECT_TRUE(history.shouldShow(connected("Other2"), 100.0));
    // The limit is exclusive: a repeat exactly 2.0 s later is shown again.
    EXPECT_TRUE(history.shouldShow(connected("Other2"), 102.0));

    // A change of status is always let through.
    EXPECT_TRUE(history.shouldShow(DockHUDEvent::device(QStringLiteral("Other"), symbol, false), 100.5));
    // The disconnection at 100.5 has replaced the stored status, so connecting again 0.2 s later
    // is a change too and not a repeat.
    EXPECT_TRUE(history.shouldShow(connected("Other"), 100.7));
    // Other events pass and leave no trace.
    EXPECT_TRUE(history.shouldShow(DockHUDEvent::capsLock(true), 100.0));
    // One entry is left for each folded name: the pods, "Other" with both its statuses, and
    // "Other2".
    EXPECT_EQ(history.notices.size(), 3);
}

TEST(DeviceConnectionRevision, ConnectAndDisconnect)
{
    DockDeviceConnectionRevision revision;
    const QString key = QStringLiteral("aa:bb");
    // Disconnecting raises the number even for a key that was never connected.
    revision.disconnect(QStringLiteral("never"));
    EXPECT_EQ(revision.revisions.value(QStringLiteral("never")), 1);

    // The flag says whether the call changed anything, and the number goes up with each change:
    // connecting gives 1, a repeat leaves it at 1, disconnecting makes it 2 and the next
    // connection 3. Work begun under revision 1 can so be told from the second connection.
    EXPECT_EQ(revision.connect(key), std::make_pair(true, std::optional<int>(1)));
    EXPECT_EQ(revision.connect(key), std::make_pair(false, std::optional<int>(1)));
    EXPECT_TRUE(revision.isCurrent(key, 1));
    revision.disconnect(key);
    EXPECT_FALSE(revision.isCurrent(key, 1));
    EXPECT_EQ(revision.connect(key), std::make_pair(true, std::optional<int>(3)));
    EXPECT_FALSE(revision.isCurrent(key, 1));
    EXPECT_TRUE(revision.isCurrent(key, 3));
}

TEST(DeviceNames, FoldedNamesAndAddresses)
{
    EXPECT_EQ(foldedDeviceName(QStringLiteral("Jürgen’s AirPods Pro")), QStringLiteral("jurgensairpodspro"));
    // A name made only of punctuation folds to an empty string, and so does text without a usable
    // address below. Lookups must not treat two empty values as a match.
    EXPECT_EQ(foldedDeviceName(QStringLiteral("-- !! --")), QString());
    EXPECT_EQ(foldedDeviceName(QStringLiteral("ÉCRAN 2")), foldedDeviceName(QStringLiteral("ecran-2")));
    EXPECT_EQ(normalizedDeviceAddress(QStringLiteral("AC-DE-48-00-11-22")), QStringLiteral("acde48001122"));
    EXPECT_EQ(normalizedDeviceAddress(QStringLiteral("ac:de:48:00:11:22")), QStringLiteral("acde48001122"));
    EXPECT_EQ(normalizedDeviceAddress(QStringLiteral("xyz")), QString());
}

TEST(DeviceNames, Symbols)
{
    struct Case {
        const char* name;
        bool audio, keyboard, pointer;
        const char* symbol;
    };
    // Words in the name win over the flags: a phone's name beats the keyboard flag, and a display
    // with audio is a screen. Longer names have to be tried before the shorter ones they contain.
    // The flags decide only when the name says nothing, and audio alone then gives headphones.
    // With neither, the radio waves remain.
    const Case cases[] = {
        {"AirPods Max", false, false, false, "airpodsmax"},
        {"Ana's AirPods Pro", true, false, false, "airpodspro"},
        {"AirPods", true, false, false, "airpods"},
        {"iPhone Keyboard", false, true, false, "iphone"},
        {"Xbox Wireless Controller", false, false, false, "gamecontroller.fill"},
        {"Teclado", false, false, false, "keyboard"},
        {"Thing", false, true, false, "keyboard"},
        {"Magic Trackpad", false, false, false, "hand.point.up.left"},
        {"Thing", false, false, true, "computermouse"},
        {"LG HDR 4K Display", true, false, false, "tv"},
        {"Built-in Speakers", true, false, false, "laptopcomputer"},
        {"External Headphones", true, false, false, "headphones"},
        {"U2720Q", true, false, false, "headphones"},
        {"Tracker", false, false, false, "dot.radiowaves.left.and.right"},
    };
    // Each is drawn from the desktop's icon theme, never as an empty square.
    const Images images;
    // The drawing check needs the icon theme to be installed. Without it the names are still
    // compared.
    const bool themed = QFileInfo::exists(QStringLiteral("/usr/share/icons/Adwaita/scalable/devices"));
    for (const Case& c : cases) {
        EXPECT_EQ(deviceSymbolName(QString::fromUtf8(c.name), c.audio, c.keyboard, c.pointer),
                  QLatin1StringView(c.symbol))
            << c.name;
        if (themed)
            EXPECT_TRUE(images.symbolPath(QString::fromLatin1(c.symbol))) << c.symbol;
    }
}

TEST(DeviceNames, GaugesAndPercentages)
{
    // The gauge goes to the nearest quarter, so the pairs sit on either side of the midpoints
    // 12.5, 37.5, 62.5 and 87.5.
    const std::pair<int, const char*> gauges[] = {{12, "battery.0percent"}, {13, "battery.25percent"},
                                                  {37, "battery.25percent"}, {38, "battery.50percent"},
                                                  {62, "battery.50percent"}, {63, "battery.75percent"},
                                                  {87, "battery.75percent"}, {88, "battery.100percent"}};
    for (const auto& [percent, symbol] : gauges)
        EXPECT_EQ(batteryGaugeSymbol(percent), QLatin1StringView(symbol)) << percent;
    // Percentages are rounded with halves going up: 0.125 is 12.5 and becomes 13.
    const std::pair<double, const char*> texts[] = {{0.07, "7%"}, {1.0, "100%"}, {0.125, "13%"}, {0, "0%"}};
    for (const auto& [level, text] : texts)
        EXPECT_EQ(levelPercentText(level), QLatin1StringView(text)) << level;
}

// Text that is not valid JSON becomes an empty object here, which reads as a device without a
// battery. A typo in a row that expects no value would therefore not show up.
QJsonObject object(const char* json) { return QJsonDocument::fromJson(json).object(); }

TEST(BluetoothReport, BatteryPercentOfOneDevice)
{
    struct Case {
        const char* json;
        std::optional<int> percent;
    };
    // A value outside 0 to 100 is passed over and the next key is tried, so 150% gives way to 80%.
    // With a left and a right part the lower one counts, 35 of 40 and 35. Spaces around the number
    // are accepted, but other text after the sign or a boolean is not, and 62.5 rounds to 63. Zero
    // is a valid reading.
    const Case cases[] = {
        {R"({"device_batteryLevelMain":"150%","device_batteryLevel":"80%"})", 80},
        {R"({"device_batteryLevelLeft":"40 %","device_batteryLevelRight":"35%"})", 35},
        {R"({"device_batteryLevelRight":"high"})", std::nullopt},
        {R"({"device_batteryLevelMain":"62.5%"})", 63},
        {R"({"device_batteryLevel":0})", 0},
        {R"({"device_batteryLevel":"-1%"})", std::nullopt},
        {R"({"device_batteryLevel":" 50%"})", 50},
        {R"({"device_batteryLevel":"50% x"})", std::nullopt},
        {R"({"device_batteryLevelCombined":true})", std::nullopt},
        {R"({})", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(bluetoothReportBatteryPercent(object(c.json)), c.percent) << c.json;
}

TEST(BluetoothReport, CollectsConnectedDevicesOnly)
{
    // The devices sit at different depths: the connected ones are objects under their name, the
    // stray one is a bare entry. The disconnected list has to be left out as a whole, although its
    // device has both an address and a battery.
    const QByteArray report = R"({"SPBluetoothDataType":[{
        "device_connected":[
            {"Ana's AirPods Pro":{"device_address":"AC:DE:48:00:11:22","device_batteryLevelLeft":"90%",
                                   "device_batteryLevelRight":"70%"}},
            {"Keyboard K":{"device_batteryLevelMain":"55%"}}
        ],
        "device_not_connected":[{"Old Mouse":{"device_address":"11-22-33-44-55-66","device_batteryLevel":"10%"}}],
        "stray":[{"device_address":"aa-bb-cc-dd-ee-ff","device_batteryLevel":"33%"}]
    }]})";
    QHash<QString, int> batteries;
    collectBluetoothReportBatteries(QJsonDocument::fromJson(report).object(), std::nullopt, batteries);
    // A device is stored under each key it has. The first has address and name, both with the
    // lower of 90 and 70; the keyboard has no address, and the stray entry has no name.
    const QHash<QString, int> expected{
        {QStringLiteral("address:acde48001122"), 70},
        {QStringLiteral("name:anasairpodspro"), 70},
        {QStringLiteral("name:keyboardk"), 55},
        {QStringLiteral("address:aabbccddeeff"), 33},
    };
    EXPECT_EQ(batteries, expected);
}

// The device registry's battery of a device: matched by address, else by
// folded name; a match without a usable level lets the search go on.
TEST(RegistryBattery, MatchesByAddressThenNameAndSkipsUnusableLevels)
{
    // The order of the entries matters, since the first match with a usable level is returned. The
    // two entries for one address differ only in case, separators and level, so the second is
    // reached only because 101 is rejected. NaN is not usable either.
    const QList<RegistryDevice> registry{
        {QStringLiteral("AA_BB_CC_DD_EE_FF"), QStringLiteral("Desk Mouse"), 101.0},
        {QStringLiteral("aa:bb:cc:dd:ee:ff"), QStringLiteral("Desk Mouse"), 99.5},
        {QString(), QStringLiteral("Trackpad"), 85.0},
        {QStringLiteral("11-22-33-44-55-66"), QStringLiteral("Pen"), std::nullopt},
        {QStringLiteral("11-22-33-44-55-66"), QStringLiteral("Pen"), 0.0},
        {QStringLiteral("77-88-99-aa-bb-cc"), QString(), std::numeric_limits<double>::quiet_NaN()},
    };
    struct Case {
        const char* address;
        const char* name;
        std::optional<int> percent;
    };
    // In the last row both values are empty, and the registry holds an entry without an address
    // and one without a name. Were empty values compared, the trackpad's 85 would come back.
    const Case cases[] = {
        {"AA-BB-CC-DD-EE-FF", "", 100},       // 101 skipped, 99.5 rounds up
        {"", "desk mouse", 100},
        {"", "TRACKPAD!", 85},                // known only by its name
        {"00:00:00:00:00:01", "Trackpad", 85}, // no address match: the name
        {"11:22:33:44:55:66", "", 0},         // no level, then 0, a valid one
        {"77:88:99:aa:bb:cc", "", std::nullopt},
        {"", "", std::nullopt},               // nothing to match by
    };
    for (const Case& c : cases)
        EXPECT_EQ(registryBattery(registry, QString::fromLatin1(c.address), QString::fromLatin1(c.name)), c.percent)
            << c.address << " / " << c.name;
}

TEST(LowBattery, TrackerTables)
{
    using W = LowBatteryTracker::Warning;
    using R = std::optional<W>;
    struct Step {
        int percent;
        bool charging;
        R expected;
    };
    struct Case {
        int threshold;
        std::vector<Step> steps;
    };
    // The threshold itself counts as low: 10 warns at 10 but not at 11. A first reading already
    // below it gives no low warning, yet 5 still warns as critical, once. After a warning at 18
    // the climb to 22 is not enough to warn again at 19, but 24 is; with a threshold of 30, 34 is
    // enough. Charging holds the critical warning back until the next reading without it.
    const Case cases[] = {
        {20, {{50, false, {}}, {19, false, W::low}}},
        {20, {{15, false, {}}, {14, false, {}}, {12, false, {}}, {5, false, W::critical}, {4, false, {}}}},
        {20, {{30, false, {}}, {18, false, W::low}, {22, false, {}}, {19, false, {}}, {24, false, {}},
              {19, false, W::low}}},
        {20, {{3, true, {}}, {3, false, W::critical}}},
        {10, {{40, false, {}}, {12, false, {}}, {11, false, {}}, {10, false, W::low}, {7, false, {}},
              {5, false, W::critical}}},
        {30, {{35, false, {}}, {30, false, W::low}, {31, false, {}}, {34, false, {}}, {30, false, W::low}}},
    };
    for (const Case& c : cases) {
        // Each case gets its own tracker, while its steps share one, because the answer to a
        // reading depends on those before it.
        LowBatteryTracker tracker(c.threshold);
        int index = 0;
        for (const Step& step : c.steps) {
            EXPECT_EQ(tracker.evaluate(QStringLiteral("mac"), step.percent, step.charging), step.expected)
                << "threshold " << c.threshold << " step " << index;
            ++index;
        }
    }
}

TEST(NoticeKinds, RawValues)
{
    EXPECT_EQ(dockNoticeKindFromRawValue(QStringLiteral("lowBattery")), DockNoticeKind::lowBattery);
    // Raw values are matched with their exact case, and an unknown one gives no kind.
    EXPECT_FALSE(dockNoticeKindFromRawValue(QStringLiteral("lowbattery")));
    EXPECT_EQ(DockHUDEvent::capsLock(true).noticeKind(), DockNoticeKind::capsLock);
    EXPECT_EQ(DockHUDEvent::device({}, {}, true).noticeKind(), DockNoticeKind::devices);
}

} // namespace
} // namespace morvick
