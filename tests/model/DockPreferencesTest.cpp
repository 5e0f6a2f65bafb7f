/*
 * Checks the preferences record against JSON text and against its own queries. Text goes through
 * fromJsonData, which gives a complete record or an error: a missing or null key takes the
 * default, many unsuitable values are clamped or replaced, and a wrong type in a strict field
 * fails the whole record. Encoding is checked by decoding its output and comparing the two
 * records. The last test stays in memory, where switches and display lists together decide what is
 * shown.
 */
#include "model/DockPreferences.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <functional>

using namespace morvick;

namespace {

Result<DockPreferences> decode(const char* json) { return DockPreferences::fromJsonData(QByteArray(json)); }

} // namespace

TEST(DockPreferences, EmptyObjectIsTheDefaultRecord)
{
    auto decoded = decode("{}");
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, DockPreferences{});
}

TEST(DockPreferences, TolerantFields)
{
    using Check = std::function<bool(const DockPreferences&)>;
    // Sizes and pomodoro minutes are clamped: iconSize 10 becomes 32 and 200 becomes 96, focus
    // minutes 0 become 1 and 500 become 180. Other numbers are replaced when they do not suit: a
    // countdown of 45 becomes 60 and a battery threshold of 15 becomes 20, while 0 and 30 are
    // kept. Focus minutes of 2.5 give 25, so a fraction is neither rounded nor clamped.
    struct Case {
        // Unknown text for a choice does not fail the record: "diagonal" gives bottom and "neon"
        // gives system. A colour keeps its letter case, so "a1b2c3" stays as it is, but the G in
        // "12G456" brings back C99D32.
        const char* json;
        // An unknown name in noticeChoices is dropped and its neighbours stay. An unusable value
        // empties the whole collection instead: "timer": "no" takes the valid volume choice with
        // it, and "up" for display B also loses display A.
        Check check;
    } cases[] = {
        {R"({"iconSize": 10})", [](auto& p) { return p.iconSize == 32; }},
        {R"({"iconSize": 200})", [](auto& p) { return p.iconSize == 96; }},
        {R"({"iconSize": 48.5})", [](auto& p) { return p.iconSize == 48.5; }},
        {R"({"magnificationScale": 3})", [](auto& p) { return p.magnificationScale == 2.5; }},
        {R"({"bottomInset": 0})", [](auto& p) { return p.bottomInset == 8; }},
        {R"({"dockCustomColor": "#C99D32"})", [](auto& p) { return p.dockCustomColor == "C99D32"; }},
        {R"({"dockCustomColor": "12G456"})", [](auto& p) { return p.dockCustomColor == "C99D32"; }},
        {R"({"dockCustomColor": "a1b2c3"})", [](auto& p) { return p.dockCustomColor == "a1b2c3"; }},
        {R"({"dockColorMode": "rainbow"})", [](auto& p) { return p.dockColorMode == "morvick"; }},
        {R"({"dockColorMode": "custom"})", [](auto& p) { return p.dockColorMode == "custom"; }},
        {R"({"iconSize": null, "autoHide": null})", [](auto& p) { return p == DockPreferences{}; }},
        {R"({"calendarCountdownMinutes": 45})", [](auto& p) { return p.calendarCountdownMinutes == 60; }},
        {R"({"calendarCountdownMinutes": 0})", [](auto& p) { return p.calendarCountdownMinutes == 0; }},
        {R"({"lowBatteryThreshold": 15})", [](auto& p) { return p.lowBatteryThreshold == 20; }},
        {R"({"lowBatteryThreshold": 30})", [](auto& p) { return p.lowBatteryThreshold == 30; }},
        {R"({"pomodoroFocusMinutes": 0})", [](auto& p) { return p.pomodoroFocusMinutes == 1; }},
        {R"({"pomodoroFocusMinutes": 500})", [](auto& p) { return p.pomodoroFocusMinutes == 180; }},
        {R"({"pomodoroFocusMinutes": 2.5})", [](auto& p) { return p.pomodoroFocusMinutes == 25; }},
        {R"({"pomodoroShortBreakMinutes": 90})", [](auto& p) { return p.pomodoroShortBreakMinutes == 60; }},
        {R"({"pomodoroLongBreakMinutes": -3})", [](auto& p) { return p.pomodoroLongBreakMinutes == 1; }},
        {R"({"position": "diagonal"})", [](auto& p) { return p.position == DockPosition::bottom; }},
        {R"({"position": "left"})", [](auto& p) { return p.position == DockPosition::left; }},
        {R"({"dockSurfaceStyle": "liquidGlass"})", [](auto& p) { return p.dockSurfaceStyle == DockSurfaceStyle::system; }},
        {R"({"dockSurfaceStyle": "neon"})", [](auto& p) { return p.dockSurfaceStyle == DockSurfaceStyle::system; }},
        {R"({"dockSurfaceStyle": "tonal"})", [](auto& p) { return p.dockSurfaceStyle == DockSurfaceStyle::tonal; }},
        {R"({"musicProgressStyle": "sparkles"})", [](auto& p) { return p.musicProgressStyle == MusicProgressStyle::artwork; }},
        {R"({"musicProgressStyle": "white"})", [](auto& p) { return p.musicProgressStyle == MusicProgressStyle::white; }},
        {R"({"noticeChoices": {"volume": false, "weather": true}})",
         [](auto& p) { return p.noticeChoices == QMap<QString, bool>{{"volume", false}}; }},
        {R"({"noticeChoices": {"volume": false, "timer": "no"}})", [](auto& p) { return p.noticeChoices.isEmpty(); }},
        {R"({"displayPositions": {"A": "left", "B": "top"}})",
         [](auto& p) { return p.displayPositions.value("B") == DockPosition::top && p.displayPositions.size() == 2; }},
        {R"({"displayPositions": {"A": "left", "B": "up"}})", [](auto& p) { return p.displayPositions.isEmpty(); }},
        {R"({"windowFitExclusions": ["a", 1]})", [](auto& p) { return p.windowFitExclusions.isEmpty(); }},
        {R"({"hiddenDisplays": ["x", "y", "x"]})", [](auto& p) { return p.hiddenDisplays == QSet<QString>{"x", "y"}; }},
        {R"({"focusShortcutName": " Focus "})", [](auto& p) { return p.focusShortcutName == " Focus "; }},
        {R"({"focusShortcutName": 3})", [](auto& p) { return !p.focusShortcutName; }},
        // The legacy switch behind the window-overlap choice.
        {R"({"reserveDockSpace": false})", [](auto& p) { return p.windowOverlap == WindowOverlap::ignore; }},
        {R"({"reserveDockSpace": true})", [](auto& p) { return p.windowOverlap == WindowOverlap::reserve; }},
        {R"({"windowOverlap": "hide", "reserveDockSpace": "garbage"})",
         [](auto& p) { return p.windowOverlap == WindowOverlap::hide; }},
        {R"({"windowOverlap": "float", "reserveDockSpace": false})",
         [](auto& p) { return p.windowOverlap == WindowOverlap::ignore; }},
    };
    for (const Case& c : cases) {
        auto decoded = decode(c.json);
        // The assertion ends the test before a failed result is dereferenced. The message to its
        // right is evaluated only on failure, when there is an error to read.
        ASSERT_TRUE(decoded) << c.json << ": " << decoded.error().message.toStdString();
        EXPECT_TRUE(c.check(*decoded)) << c.json;
    }
}

TEST(DockPreferences, StrictFieldsFailTheWholeRecord)
{
    // The "no" for reserveDockSpace fails here because windowOverlap is absent and the old switch
    // has to be read. Next to a valid windowOverlap, as in the tolerant cases, even "garbage"
    // there does no harm.
    for (const char* json : {R"({"iconSize": "60"})", R"({"autoHide": 1})", R"({"dockColorMode": 2})",
                             R"({"timerSound": "yes"})", R"({"reserveDockSpace": "no"})", R"("just text")",
                             R"([1, 2])", "{not json"})
        EXPECT_FALSE(decode(json)) << json;
    // The converter itself reports an unknown style as an error. It is the record's decoding that
    // turns the same "neon" into system.
    EXPECT_EQ(dockSurfaceStyleFromRawValue("neon").error().message, "Unknown Dock style neon");
}

TEST(DockPreferences, EncodingRoundTripsAndLeavesOutAnAbsentShortcut)
{
    DockPreferences p;
    EXPECT_FALSE(QJsonDocument::fromJson(*p.toJsonData()).object().contains("focusShortcutName"));
    // The count holds for a record without a shortcut. A new field that is written in every record
    // changes it, so this number has to move with the encoder.
    EXPECT_EQ(p.toJson().size(), 36);

    // The changed fields cover a number, enums, maps and an optional text, so a field lost in
    // either direction shows up in the comparison below.
    p.iconSize = 47.5;
    p.position = DockPosition::right;
    p.displayPositions = {{"DISPLAY-1", DockPosition::top}};
    p.windowOverlap = WindowOverlap::hide;
    p.hiddenCalendarIDs = {"work", "home"};
    p.setShowsNotice(DockNoticeKind::capsLock, true);
    p.musicProgressStyle = MusicProgressStyle::none;
    p.focusShortcutName = QString("Deep Work");
    p.dockSurfaceStyle = DockSurfaceStyle::contrast;
    auto back = DockPreferences::fromJsonData(*p.toJsonData());
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, p);

    // JSON has no way to write NaN, so encoding has to report failure. A null in its place would
    // read back as the default size.
    p.iconSize = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(p.toJsonData());
}

TEST(DockPreferences, NoticesAndDisplays)
{
    DockPreferences p;
    // Nothing has been chosen yet, so these answers come from the defaults of each kind: capsLock
    // and inputSource are off, timer is on.
    EXPECT_FALSE(p.showsNotice(DockNoticeKind::capsLock));
    EXPECT_FALSE(p.showsNotice(DockNoticeKind::inputSource));
    EXPECT_TRUE(p.showsNotice(DockNoticeKind::timer));
    // The lists are compared in order, so the sequence of the notices is fixed here as well as
    // their presence.
    EXPECT_EQ(p.enabledNotices(), (QList<DockNoticeKind>{DockNoticeKind::volume, DockNoticeKind::devices,
                                                         DockNoticeKind::brightness, DockNoticeKind::lowBattery,
                                                         DockNoticeKind::timer}));
    // An explicit choice is remembered even when it equals the default.
    p.setShowsNotice(DockNoticeKind::timer, true);
    EXPECT_EQ(p.noticeChoices.value("timer"), true);
    p.setShowsNotice(DockNoticeKind::volume, false);
    EXPECT_FALSE(p.enabledNotices().contains(DockNoticeKind::volume));
    // This switch overrules the single choices: even timer, switched on explicitly above, is no
    // longer enabled.
    p.showStatusHUD = false;
    EXPECT_TRUE(p.enabledNotices().isEmpty());

    p.hiddenDisplays = {"A", "B"};
    // Hiding never leaves a connected set without a dock. When every given display is hidden, the
    // first one is used, so A and B give A. As soon as C, which is not hidden, is present, the
    // result is C alone.
    EXPECT_EQ(p.visibleDisplays({"A", "B"}), QStringList{"A"});
    EXPECT_EQ(p.visibleDisplays({"B", "C", "A"}), QStringList{"C"});
    EXPECT_EQ(p.visibleDisplays({"A"}), QStringList{"A"});
    EXPECT_TRUE(p.visibleDisplays({}).isEmpty());

    EXPECT_TRUE(isVertical(DockPosition::left));
    EXPECT_FALSE(isVertical(DockPosition::top));
}
