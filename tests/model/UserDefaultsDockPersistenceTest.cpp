/*
 * Runs the dock's stored state through saving, loading and migration, with a temporary folder as
 * home. Loads turn an unusable value into a fallback instead of an error, and a save first copies
 * such a value to a key ending in "unreadable" before it overwrites it. Creating the persistence
 * object also runs a one-time migration from a sandbox preferences file, guarded by a flag in the
 * defaults. What a test puts in the defaults and the home folder before open() therefore decides
 * what it sees afterwards.
 */
#include "foundation/Scheduler.h"
#include "model/DockSpacerKind.h"
#include "model/UserDefaultsDockPersistence.h"
#include "platform/Files.h"
#include "platform/UserDefaults.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimeZone>
#include <functional>
#include <gtest/gtest.h>

using namespace morvick;

namespace {

const QString bundleID = QStringLiteral("app.morvick.Morvick");

// Members are constructed in the order they are declared, and the later ones use the earlier:
// files needs home, store needs scheduler, and defaults refers into store. Reordering them would
// use objects that do not exist yet. Each test gets a fresh fixture, so no stored value passes
// from one test to another.
class DockPersistenceTest : public ::testing::Test {
protected:
    test::TempFolder home;
    Files files = Files::rootedAt(home.path());
    ManualScheduler scheduler;
    MemoryUserDefaultsStore store{scheduler};
    UserDefaults& defaults = store.standard();

    // Each call creates a new object over the same defaults, which stands for another start of the
    // application. The constructor does the migration, and nullopt as the identifier leaves it
    // out.
    std::unique_ptr<UserDefaultsDockPersistence> open(std::optional<QString> id = bundleID)
    {
        return std::make_unique<UserDefaultsDockPersistence>(defaults, files, id);
    }
    // Writes the bytes directly, past the save methods, so a test can plant damaged records. The
    // value is stored as data, since the same JSON stored as text counts as unreadable.
    void setData(const char* key, const QByteArray& json) { defaults.set(key, PlistValue(json)); }
    // The assertions need a function that returns void, and a failing one leaves only this helper,
    // not the test that called it.
    void writeSandboxFile(const PlistDictionary& values)
    {
        // The path comes from the class under test, so the file lies where the migration looks for
        // it.
        const QString path = UserDefaultsDockPersistence::sandboxPreferencesPath(home.path(), bundleID);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The file is flushed and closed when it goes out of scope, so its content is complete
        // before a following open() reads it.
        file.write(*serializePropertyList(PlistValue(values), PlistFormat::Binary));
    }
};

} // namespace

TEST_F(DockPersistenceTest, EverythingSurvivesARestart)
{
    test::TempFolder folder;
    // The spacer and the space in "My Editor.app" are the entries a conversion to text and back
    // could most easily change.
    const QList<QUrl> pinned = {QUrl::fromLocalFile("/Applications/Mail.app"), makeSpacerURL(DockSpacerKind::small),
                                QUrl::fromLocalFile("/Applications/My Editor.app")};
    DockPreferences preferences;
    preferences.position = DockPosition::left;
    preferences.iconSize = 44;
    DockItemConfiguration configuration;
    configuration.widget = DockWidgetKind::note;
    configuration.note = "milk";
    const QList<DockAppFolder> folders = {DockAppFolder::create("Dev", {QUrl::fromLocalFile("/Applications/Xcode.app")})};
    TimerState timer;
    timer.phase = TimerState::Phase::focus;
    timer.duration = 1500;
    // The time ends in 456 milliseconds, so rounding to whole seconds would show as a difference.
    timer.endsAt = QDateTime::fromMSecsSinceEpoch(1'800'000'123'456, QTimeZone::utc());
    timer.completedFocus = 2;
    timer.day = "2027-01-15";
    {
        // The block destroys the persistence object and then its store before a second pair opens
        // the same folder. Nothing can be answered from memory, and the scheduler is not advanced
        // here, so the data must be on disk by the time the store is gone.
        FileUserDefaultsStore fileStore(folder.path(), scheduler);
        UserDefaultsDockPersistence persistence(fileStore.standard(), files, bundleID);
        persistence.savePinnedApplications(pinned);
        persistence.saveRecentApplications({QUrl::fromLocalFile("/Applications/Notes.app")});
        persistence.saveShortcuts({QUrl::fromLocalFile("/Users/me/Downloads"), QUrl("https://example.com")});
        persistence.saveApplicationOrder({"com.apple.mail", "x"});
        persistence.saveAppFolders(folders);
        persistence.saveItemConfigurations({{"com.apple.Notes", configuration}});
        persistence.savePreferences(preferences);
        persistence.saveTimer(timer);
    }
    FileUserDefaultsStore fileStore(folder.path(), scheduler);
    UserDefaultsDockPersistence persistence(fileStore.standard(), files, bundleID);
    EXPECT_EQ(persistence.loadPinnedApplications(), pinned);
    EXPECT_EQ(persistence.loadRecentApplications(), QList<QUrl>{QUrl::fromLocalFile("/Applications/Notes.app")});
    EXPECT_EQ(persistence.loadShortcuts(),
              (QList<QUrl>{QUrl::fromLocalFile("/Users/me/Downloads"), QUrl("https://example.com")}));
    EXPECT_EQ(persistence.loadApplicationOrder(), (QStringList{"com.apple.mail", "x"}));
    EXPECT_EQ(persistence.loadAppFolders(), folders);
    EXPECT_EQ(persistence.loadItemConfigurations(), (DockItemConfigurations{{"com.apple.Notes", configuration}}));
    EXPECT_EQ(persistence.loadPreferences(), preferences);
    EXPECT_EQ(persistence.loadTimer(), timer);
}

TEST_F(DockPersistenceTest, FallbacksForMissingMistypedAndDamagedValues)
{
    // This one object serves the whole test while the defaults change beneath it, so each load has
    // to read the current value and not one remembered from the start.
    auto persistence = open();
    // Nothing stored.
    EXPECT_EQ(persistence->loadPinnedApplications(), std::nullopt);
    EXPECT_TRUE(persistence->loadRecentApplications().isEmpty());
    EXPECT_TRUE(persistence->loadShortcuts().isEmpty());
    EXPECT_TRUE(persistence->loadApplicationOrder().isEmpty());
    EXPECT_TRUE(persistence->loadAppFolders().isEmpty());
    EXPECT_TRUE(persistence->loadItemConfigurations().isEmpty());
    EXPECT_EQ(persistence->loadPreferences(), DockPreferences{});
    EXPECT_EQ(persistence->loadTimer(), std::nullopt);

    // An emptied dock is not a first start.
    defaults.set("dock.pinnedApps", PlistValue(QStringList{}));
    EXPECT_EQ(persistence->loadPinnedApplications(), QList<QUrl>{});
    // Another type reads as absent; a string that is no URL loses only itself.
    defaults.set("dock.pinnedApps", PlistValue(42));
    EXPECT_EQ(persistence->loadPinnedApplications(), std::nullopt);
    defaults.set("dock.recentApps", PlistValue(QStringList{"file:///Applications/A.app", "http://[bad", ""}));
    EXPECT_EQ(persistence->loadRecentApplications(), QList<QUrl>{QUrl("file:///Applications/A.app")});

    // Unlike the URL lists, a JSON record is taken whole or not at all. The first folder is sound,
    // but the missing id in the second loses both.
    setData("dock.appFolders", R"([{"id":"A","name":"Ok"},{"name":"no id"}])");
    EXPECT_TRUE(persistence->loadAppFolders().isEmpty());
    setData("dock.preferences", R"("bottom")");
    EXPECT_EQ(persistence->loadPreferences(), DockPreferences{});
    // The position is valid, yet the wrong type of iconSize sends the whole record back to the
    // defaults.
    setData("dock.preferences", R"({"iconSize":"big","position":"left"})");
    EXPECT_EQ(persistence->loadPreferences(), DockPreferences{});
    setData("dock.itemConfigurations", R"({"a":[1,2]})");
    EXPECT_TRUE(persistence->loadItemConfigurations().isEmpty());
    defaults.set("dock.preferences", PlistValue(QStringLiteral("{}"))); // text, not data
    EXPECT_EQ(persistence->loadPreferences(), DockPreferences{});
    // An unknown phase is not replaced by a default one, so there is no timer at all.
    setData("dock.timer", R"({"phase":"nap","duration":5,"completedFocus":0,"day":""})");
    EXPECT_EQ(persistence->loadTimer(), std::nullopt);
    // An end date so far away that writing it again would move it.
    setData("dock.timer", R"({"phase":"focus","duration":5,"endsAt":4444444444444.4,"completedFocus":0,"day":""})");
    EXPECT_EQ(persistence->loadTimer(), std::nullopt);
    // Any whole count is a count: below zero or beyond a million, the record stays.
    for (const QByteArray count : {QByteArray("-3"), QByteArray("5000000")}) {
        setData("dock.timer", R"({"phase":"focus","duration":5,"completedFocus":)" + count + R"(,"day":""})");
        const std::optional<TimerState> timer = persistence->loadTimer();
        ASSERT_TRUE(timer) << count.constData();
        EXPECT_EQ(timer->completedFocus, count.toLongLong());
    }
}

TEST_F(DockPersistenceTest, UnreadableValuesAreKeptAsideBeforeTheFirstOverwrite)
{
    // Both texts are well-formed JSON that fails on content: a folder without an id and a strict
    // flag given as text. Being readable as JSON is not enough for a value to count as sound.
    const QByteArray badFolders = R"([{"name":"lost id"}])";
    const QByteArray badConfigurations = R"({"a":{"keepActiveWhenClosed":"yes"}})";
    setData("dock.appFolders", badFolders);
    setData("dock.itemConfigurations", badConfigurations);
    defaults.set("dock.preferences", PlistValue(QStringLiteral("not data")));
    auto persistence = open();

    persistence->saveAppFolders({});
    persistence->saveItemConfigurations({});
    persistence->savePreferences({});
    // The copies keep their type as well as their content: the first two are still data and the
    // third is still text.
    EXPECT_EQ(defaults.dataValue("dock.appFolders.unreadable"), badFolders);
    EXPECT_EQ(defaults.dataValue("dock.itemConfigurations.unreadable"), badConfigurations);
    EXPECT_EQ(defaults.stringValue("dock.preferences.unreadable"), "not data");
    EXPECT_TRUE(persistence->loadAppFolders().isEmpty());
    // The main key now holds a sound empty list, so the loss is limited to what could not be read.
    EXPECT_EQ(defaults.dataValue("dock.appFolders"), QByteArray("[]"));

    // Later saves leave the kept copy alone, and good values are never copied.
    const DockAppFolder folder = DockAppFolder::create("x", {});
    persistence->saveAppFolders({folder});
    persistence->saveAppFolders({});
    EXPECT_EQ(defaults.dataValue("dock.appFolders.unreadable"), badFolders);

    // With the kept copy gone and a new object in use, only the current value can decide. It is
    // readable, so this save must not make a copy.
    defaults.remove("dock.appFolders.unreadable");
    auto second = open();
    second->saveAppFolders({folder});
    EXPECT_FALSE(defaults.contains("dock.appFolders.unreadable"));
}

TEST_F(DockPersistenceTest, EveryKeyKeepsEachBrokenValueUnderItsOwnNumber)
{
    auto persistence = open();
    using Save = std::function<void()>;
    // Each key is damaged in two different ways: broken is there before its first save, and
    // brokenLater arrives after a good value has been saved. Together they show that the check is
    // made at each save and not just once for each object.
    struct Case {
        const char* key;
        PlistValue broken; // at start
        PlistValue brokenLater; // while running
        Save save;
    };
    const QList<QUrl> urls = {QUrl::fromLocalFile("/Applications/Mail.app")};
    const Case cases[] = {
        {"dock.pinnedApps", PlistValue(42), PlistValue(QStringList{"file:///A.app", ""}),
         [&] { persistence->savePinnedApplications(urls); }},
        {"dock.recentApps", PlistValue(QStringList{"file:///A.app", "http://[bad"}), PlistValue("x"),
         [&] { persistence->saveRecentApplications(urls); }},
        {"dock.shortcuts", PlistValue(QByteArray("[]")), PlistValue(PlistArray{PlistValue(1)}),
         [&] { persistence->saveShortcuts(urls); }},
        {"dock.applicationOrder", PlistValue(PlistArray{PlistValue(1), PlistValue("a")}), PlistValue(true),
         [&] { persistence->saveApplicationOrder({"com.apple.mail"}); }},
        {"dock.timer", PlistValue(QByteArray("{")), PlistValue(QStringLiteral("{}")),
         [&] {
             TimerState timer;
             timer.duration = 60;
             persistence->saveTimer(timer);
         }},
        {"dock.appFolders", PlistValue(QByteArray("{}")), PlistValue(QByteArray(R"([{"name":"no id"}])")),
         [&] { persistence->saveAppFolders({}); }},
        {"dock.itemConfigurations", PlistValue(QByteArray("[]")), PlistValue(7),
         [&] { persistence->saveItemConfigurations({}); }},
        {"dock.preferences", PlistValue(QByteArray("nope")), PlistValue(QByteArray("[1]")),
         [&] { persistence->savePreferences({}); }},
    };
    for (const Case& c : cases) {
        const QString key = QString::fromLatin1(c.key);
        // The first copy carries no number, the second ends in 2 and the next would end in 3. Each
        // key counts for itself, so the cases can share the same defaults.
        const QString first = key + ".unreadable", second = key + ".unreadable.2";
        defaults.set(key, c.broken);
        c.save();
        EXPECT_EQ(defaults.persistentValue(first), c.broken) << c.key;
        c.save(); // the saved value is sound: nothing more is kept
        EXPECT_FALSE(defaults.contains(second)) << c.key;

        defaults.set(key, c.brokenLater);
        c.save();
        // The second broken value must take a new key and leave the first copy as it was.
        EXPECT_EQ(defaults.persistentValue(first), c.broken) << c.key;
        EXPECT_EQ(defaults.persistentValue(second), c.brokenLater) << c.key;

        // This value equals the first copy, not the latest one, so the comparison has to cover all
        // kept copies. Checking only the second would create a third.
        defaults.set(key, c.broken); // a value already kept is not kept twice
        c.save();
        EXPECT_FALSE(defaults.contains(key + ".unreadable.3")) << c.key;
    }
}

TEST_F(DockPersistenceTest, TimerThatCannotBeEncodedIsRemoved)
{
    auto persistence = open();
    TimerState timer;
    timer.duration = 60;
    persistence->saveTimer(timer);
    EXPECT_EQ(persistence->loadTimer(), timer);
    // JSON cannot hold infinity, so this save fails to encode. The sound record of 60 seconds
    // saved before it has to go too, or the next load would return a timer that is out of date.
    timer.duration = std::numeric_limits<double>::infinity();
    persistence->saveTimer(timer);
    EXPECT_FALSE(defaults.contains("dock.timer"));
}

TEST_F(DockPersistenceTest, MigrationCopiesOnlyMissingDockAndOnboardingKeysOnce)
{
    // The first three entries qualify by name and the last two do not. "clipboard.paused" belongs
    // to neither group, and "Dock.Upper" shows that the match respects case.
    writeSandboxFile({{"dock.preferences", PlistValue(QByteArray(R"({"iconSize":40})"))},
                      {"dock.pinnedApps", PlistValue(QStringList{"file:///Applications/Old.app"})},
                      {"onboarding.completed.v1", PlistValue(true)},
                      {"clipboard.paused", PlistValue(true)},
                      {"Dock.Upper", PlistValue(1)}});
    // This value exists before the migration, so 70 has to win over the 40 in the sandbox file.
    setData("dock.preferences", R"({"iconSize":70})");
    auto persistence = open();

    EXPECT_EQ(defaults.boolValue("migration.directDistribution"), true);
    EXPECT_EQ(defaults.boolValue("onboarding.completed.v1"), true);
    EXPECT_EQ(persistence->loadPinnedApplications(), QList<QUrl>{QUrl("file:///Applications/Old.app")});
    EXPECT_EQ(persistence->loadPreferences().iconSize, 70);
    EXPECT_FALSE(defaults.contains("clipboard.paused"));
    EXPECT_FALSE(defaults.contains("Dock.Upper"));

    // The guard holds: a second start copies nothing, even a key removed since.
    defaults.remove("onboarding.completed.v1");
    // The returned object is dropped at once, because creating it is all that the migration needs.
    open();
    EXPECT_FALSE(defaults.contains("onboarding.completed.v1"));
}

TEST_F(DockPersistenceTest, MigrationWithoutSourceOrIdentifier)
{
    // Without an identifier there is no sandbox path to look in. The guard stays unset, so a later
    // start that has one can still migrate.
    open(std::nullopt);
    EXPECT_FALSE(defaults.contains("migration.directDistribution"));

    open(); // no sandbox file: nothing copied, the guard still set
    EXPECT_EQ(defaults.boolValue("migration.directDistribution"), true);
    // The file appears only after the guard was set, so the next start must ignore it although its
    // key is missing from the defaults.
    writeSandboxFile({{"dock.shortcuts", PlistValue(QStringList{"file:///tmp"})}});
    open();
    EXPECT_FALSE(defaults.contains("dock.shortcuts"));

    // A damaged file copies nothing but still sets the guard.
    defaults.remove("migration.directDistribution");
    QFile file(UserDefaultsDockPersistence::sandboxPreferencesPath(home.path(), bundleID));
    // Truncating removes the valid property list written above, so no part of it is left behind
    // the new text.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("garbage, not a property list");
    // Closing here puts the text on disk before open() reads the file, as this object lives until
    // the end of the test.
    file.close();
    open();
    EXPECT_EQ(defaults.boolValue("migration.directDistribution"), true);
    EXPECT_FALSE(defaults.contains("dock.shortcuts"));
}
