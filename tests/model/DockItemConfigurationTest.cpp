/*
 * Pins down widget kinds and item configurations as values: raw names, widths, the catalogue that
 * maps an application to its kinds, and JSON in both directions. Decoding repairs or drops many
 * unsuitable fields, but a wrongly typed keepActiveWhenClosed or a wrong container fails the whole
 * map. The offered kinds and the added identifiers are set through free functions and outlast the
 * call, so a test that narrows the offer has to widen it again before it ends.
 */
#include "model/DockItemConfiguration.h"
#include "model/DockWidgetKind.h"

#include <QJsonObject>
#include <gtest/gtest.h>

using namespace morvick;

namespace {
using K = DockWidgetKind;
using A = SystemSettingsAction;
} // namespace

TEST(DockWidgetKind, RawValuesTitlesAndRetiredKinds)
{
    ASSERT_EQ(allDockWidgetKinds.size(), 30u);
    // The JSON holds raw values, so each kind must come back from its own. Two kinds sharing one
    // raw value would fail here, because the lookup can return only one of them.
    for (DockWidgetKind kind : allDockWidgetKinds)
        EXPECT_EQ(dockWidgetKindFromRawValue(rawValue(kind)), kind);
    EXPECT_EQ(rawValue(K::chatGPT), "chatGPT");
    EXPECT_EQ(title(K::systemSettings), "Quick Settings Widget");
    EXPECT_EQ(title(K::volumeCompact), "Compact Volume");
    // The lookup respects case: "chatGPT" is a kind, "ChatGPT" is not.
    EXPECT_EQ(dockWidgetKindFromRawValue("ChatGPT"), std::nullopt);
    int retired = 0;
    for (DockWidgetKind kind : allDockWidgetKinds)
        retired += isRetired(kind);
    EXPECT_EQ(retired, 4);
    EXPECT_TRUE(isRetired(K::noteCompact));
}

TEST(DockWidgetKind, WidthsFollowContent)
{
    DockItemConfiguration c;
    EXPECT_EQ(widthUnits(K::meeting, c), 4.4);
    // An absent folder list has a width of its own, 4.3, which is more than the 2.3 of a list with
    // one folder. Nine folders give 7.3, only 5.0 more than one.
    EXPECT_DOUBLE_EQ(widthUnits(K::finder, c), 4.3);
    c.finderFolders = QList<QUrl>{QUrl("file:///a")};
    EXPECT_DOUBLE_EQ(widthUnits(K::finder, c), 2.3);
    c.finderFolders = QList<QUrl>(9, QUrl("file:///a"));
    EXPECT_DOUBLE_EQ(widthUnits(K::finder, c), 7.3);

    // Each action after the first adds 0.8: 2.17, then 2.97, then 3.77. An empty list is as wide
    // as one action.
    const std::pair<QList<A>, double> settings[] = {
        {{}, 2.17}, {{A::wifi}, 2.17}, {{A::wifi, A::sound}, 2.97}, {{A::wifi, A::sound, A::bluetooth}, 3.77}};
    for (const auto& [actions, width] : settings) {
        c.settingsActions = actions;
        EXPECT_DOUBLE_EQ(widthUnits(K::systemSettings, c), width) << actions.size();
    }
}

TEST(DockWidgetKind, Catalogue)
{
    // Either the identifier or the name can supply the kinds. "RELÓGIO" matches in capitals, so
    // ignoring case has to work beyond ASCII. "System Settings" gives nothing without an
    // identifier, so that name alone is not enough.
    struct Case {
        std::optional<QString> bundle;
        QString name;
        QList<DockWidgetKind> kinds;
    } cases[] = {
        {"com.apple.Music", "Music", {K::music, K::musicCompact, K::volume, K::volumeCompact}},
        {"com.spotify.client", "Spotify", {K::music, K::musicCompact}},
        {std::nullopt, QString::fromUtf8("RELÓGIO"), {K::clock, K::analogClock, K::clockSeconds, K::stopwatch, K::timer}},
        {std::nullopt, "Google Chrome", {K::browser}},
        {"com.unknown.notes", "Notes", {K::note}},
        {"com.unknown.thing", "Thing", {}},
        // Identifiers match with case; the name may still match.
        {"com.apple.music", "Whatever", {}},
        {"com.apple.safari", "Safari", {K::browser}},
        {"com.mitchellh.ghostty", "Ghostty", {K::terminal}},
        {"com.apple.systempreferences", "System Settings", {K::systemSettings}},
        {std::nullopt, "System Settings", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(supportedWidgetKinds(c.bundle, c.name), c.kinds) << c.name.toStdString();
}

TEST(DockItemConfiguration, SettingsActionsNormalisation)
{
    // Actions outside wifi, bluetooth and sound are dropped, a repeated one keeps its first place,
    // and a list left empty becomes the default three. In the last case privacy and the second
    // bluetooth go, which leaves bluetooth, sound, wifi in the given order.
    const std::pair<QList<A>, QList<A>> cases[] = {
        {{A::displays, A::battery}, {A::wifi, A::bluetooth, A::sound}},
        {{A::sound, A::wifi, A::sound}, {A::sound, A::wifi}},
        {{}, {A::wifi, A::bluetooth, A::sound}},
        {{A::bluetooth, A::privacy, A::sound, A::wifi, A::bluetooth}, {A::bluetooth, A::sound, A::wifi}},
    };
    for (const auto& [given, expected] : cases)
        EXPECT_EQ(DockItemConfiguration::normalizedSettingsActions(given), expected);
}

TEST(DockItemConfiguration, DecodingToleratesAllButAStrictFlag)
{
    // Record a uses compact raw values, which decode to the full kinds: noteCompact to note and
    // finderCompact to finder. Its number in place of note text does not fail the record.
    auto map = decodeItemConfigurations(R"({
        "a": {"widget": "noteCompact", "preferredWidget": "finderCompact", "note": 4},
        "b": {"widget": "assistant", "settingsActions": ["sound", "displays"], "finderFolders": []},
        "c": {"widget": "hologram", "settingsActions": ["wifi", "lasers"], "finderFolders": ["file:///tmp", 2]},
        "d": {"keepActiveWhenClosed": false, "note": "hi", "finderFolders": ["file:///Users/me/Documents"]}
    })");
    ASSERT_TRUE(map);
    const DockItemConfiguration& a = map->value("a");
    EXPECT_EQ(a.widget, K::note);
    EXPECT_EQ(a.preferredWidget, K::finder);
    EXPECT_EQ(a.note, "");
    EXPECT_EQ(a.settingsActions, (QList<A>{A::wifi, A::bluetooth, A::sound}));
    EXPECT_EQ(map->value("b").widget, K::assistant); // cleared later by the store
    EXPECT_EQ(map->value("b").settingsActions, QList<A>{A::sound});
    // An empty folder list decodes to no list, not to an empty one.
    EXPECT_FALSE(map->value("b").finderFolders);
    EXPECT_FALSE(map->value("c").widget);
    // The unknown name "lasers" discards the list with its valid "wifi", so the default three
    // return. In record b "displays" is a known action, so it alone is removed and sound stays.
    EXPECT_EQ(map->value("c").settingsActions, (QList<A>{A::wifi, A::bluetooth, A::sound}));
    // One entry that is not a string discards the whole list, including the valid file URL beside
    // it.
    EXPECT_FALSE(map->value("c").finderFolders);
    EXPECT_EQ(map->value("d").keepActiveWhenClosed, false);
    EXPECT_EQ(map->value("d").note, "hi");
    EXPECT_EQ(map->value("d").finderFolders, QList<QUrl>{QUrl("file:///Users/me/Documents")});

    // In the first text record a is sound, yet the flag in record b fails the whole map.
    for (const char* bad : {R"({"a": {}, "b": {"keepActiveWhenClosed": "yes"}})", R"({"a": []})", R"([])", "{"})
        EXPECT_FALSE(decodeItemConfigurations(bad)) << bad;
}

TEST(DockItemConfiguration, EncodingWritesOptionalKeysOnlyWhenPresent)
{
    DockItemConfiguration plain;
    // Optional fields that are unset leave no key behind, not even a null.
    EXPECT_EQ(plain.toJson().keys(), (QStringList{"note", "settingsActions"}));

    DockItemConfiguration full;
    full.widget = K::finder;
    full.preferredWidget = K::finder;
    full.note = "shopping";
    full.keepActiveWhenClosed = true;
    full.settingsActions = {A::bluetooth};
    // The encoded space has to survive the trip through text and back.
    full.finderFolders = QList<QUrl>{QUrl("file:///Users/me/My%20Files")};
    const DockItemConfigurations configurations{{"com.apple.finder", full}, {"x", plain}};
    auto back = decodeItemConfigurations(encodeItemConfigurations(configurations));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, configurations);
}

TEST(WidgetCatalogue, LinuxApplicationsOfferTheKindsOfTheirJobAndOnlyOfferedKindsCount)
{
    struct Case {
        std::optional<QString> bundle;
        QString name;
        QList<K> kinds;
    };
    const Case cases[] = {
        {"org.gnome.Calendar", "Calendar", {K::calendar, K::calendarWeek}},
        {"org.gnome.Evolution", "Evolution", {K::email, K::calendar, K::calendarWeek, K::reminder}},
        {"xterm", "XTerm", {K::terminal, K::claudeCode}},
        {"org.pulseaudio.pavucontrol", "Volume Control", {K::volume, K::volumeCompact}},
        {"gnome-control-center", "Settings", {K::systemSettings}},
        {"org.gnome.Rhythmbox3", "Rhythmbox", {K::music, K::musicCompact, K::volume, K::volumeCompact}},
        // An unknown desktop entry still matches by its name.
        {"org.example.Reloj", QString::fromUtf8("Relógio"), {K::clock, K::analogClock, K::clockSeconds,
                                                             K::stopwatch, K::timer}},
        {"org.example.Unknown", "Unknown", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(supportedWidgetKinds(c.bundle, c.name), c.kinds) << c.name.toStdString();

    // The offer filters what the catalogue finds. Evolution has email, calendar, calendarWeek and
    // reminder, and only calendar and reminder remain.
    setOfferedWidgetKinds(QList<K>{K::calendar, K::claudeCode, K::reminder});
    EXPECT_EQ(supportedWidgetKinds(QString("xterm"), "XTerm"), QList<K>{K::claudeCode});
    EXPECT_EQ(supportedWidgetKinds(QString("org.gnome.Evolution"), "Evolution"), (QList<K>{K::calendar, K::reminder}));
    EXPECT_TRUE(supportedWidgetKinds(QString("com.spotify.client"), "Spotify").isEmpty());
    // Both kinds are registered although music is not offered at this moment. The filter works at
    // lookup, so music appears once the offer is lifted.
    addWidgetKinds({"org.example.catalogue.Player"}, {K::music, K::calendar});
    EXPECT_EQ(supportedWidgetKinds(QString("org.example.catalogue.Player"), "Player"), QList<K>{K::calendar});
    // Without this reset, later tests in the same process would see only the three kinds offered
    // above.
    setOfferedWidgetKinds(std::nullopt);
    EXPECT_EQ(supportedWidgetKinds(QString("org.example.catalogue.Player"), "Player"),
              (QList<K>{K::music, K::calendar}));
}
