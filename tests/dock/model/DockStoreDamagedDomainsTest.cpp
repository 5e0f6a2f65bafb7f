/*
 * Starts the store on preference files that are damaged, odd or left over from an interrupted
 * save, and checks that sound values survive and that saving still works. Each entry of cases()
 * holds a function that lays out the Preferences folder and says what should be left of it. The
 * first test walks that table: lay the files, start a world on them, change something, write it
 * out, then read the folder again through a new defaults store. The second one blocks the folder
 * itself and follows the failed save to the message the user sees.
 */
#include "DockStoreTestWorld.h"

#include "foundation/AtomicFile.h"
#include "foundation/Clock.h"
#include "support/BinaryPlistBuilder.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <limits>
#include <sys/stat.h>

namespace morvick {
namespace {

using test::BinaryPlistBuilder;

const QString own = QStringLiteral("app.morvick.Morvick.plist");
const QString global = QStringLiteral("NSGlobalDomain.plist");

QByteArray keyHoldingNull()
{
    BinaryPlistBuilder plist;
    // The numbers refer to objects in the order they are added: 0 is this dictionary, 1 its key
    // and 2 its value. Moving an add() call changes what they point to.
    plist.add(plist.dictionary({ 1 }, { 2 }));
    plist.add(BinaryPlistBuilder::utf16(QStringLiteral("AppleLocale") + QChar(u'\0')));
    plist.add(BinaryPlistBuilder::ascii("en_GB"));
    return plist.build();
}

// Sound keys of our own domain, with one value beside them no file can hold.
QByteArray soundKeysAnd(const QByteArray& unstorable)
{
    BinaryPlistBuilder plist;
    // Keys and values alternate below, so the keys are objects 1, 3 and 5 and the values 2, 4 and
    // 6.
    plist.add(plist.dictionary({ 1, 3, 5 }, { 2, 4, 6 }));
    plist.add(BinaryPlistBuilder::ascii("dock.preferences"));
    // A data object written by hand. Its marker has room for lengths up to 14 only, so 0x4F says
    // that an integer follows, 0x10 makes that one byte wide, and 15 is the length of the JSON
    // text. Change the text and the length has to change with it.
    plist.add(QByteArray(1, '\x4F') + QByteArray(1, '\x10') + QByteArray(1, char(15)) + R"({"iconSize":44})");
    plist.add(BinaryPlistBuilder::ascii("onboarding.completed.v1"));
    plist.add(BinaryPlistBuilder::boolean(true));
    plist.add(BinaryPlistBuilder::ascii("maintenance.lastRun"));
    plist.add(unstorable);
    return plist.build();
}

// The same two sound keys through the real serialiser, for cases where the damage lies elsewhere.
QByteArray soundKeys()
{
    return *serializePropertyList(
        PlistDictionary {
            { "dock.preferences", PlistValue(QByteArray(R"({"iconSize":44})")) },
            { "onboarding.completed.v1", PlistValue(true) },
        },
        PlistFormat::Binary);
}

// The file is closed when it goes out of scope, so its bytes are on disk once this returns.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

struct Case {
    const char* what;
    // Runs before a world exists, so the store meets the files at its very start.
    std::function<void(const QString& preferences)> lay;
    bool soundKeysKept; // "dock.preferences" and "onboarding.completed.v1"
    QStringList setAside; // what the preferences folder holds besides the domain files
};

// Sound keys are lost only where the file as a whole gives nothing readable. One value that cannot
// be stored costs just itself, yet the original file is still set aside.
QList<Case> cases()
{
    // Captured by value below, since the function that uses it runs after this one has returned.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    return {
        { "binary key in UTF-16 holding U+0000",
            [](const QString& folder) { writeFile(folder + "/" + own, keyHoldingNull()); }, false,
            { own + ".damaged" } },
        { "the same as the global domain",
            [](const QString& folder) {
                // The damage is in the global domain only and must not spread to our own file.
                writeFile(folder + "/" + global, keyHoldingNull());
                writeFile(folder + "/" + own, soundKeys());
            },
            true, { global + ".damaged" } },
        { "200,000 levels deep",
            [](const QString& folder) { writeFile(folder + "/" + own, BinaryPlistBuilder::nestedArrays(200'000)); }, false,
            { own + ".damaged" } },
        { "NaN beside sound keys",
            [nan](const QString& folder) {
                writeFile(folder + "/" + own, soundKeysAnd(BinaryPlistBuilder::real(nan)));
            },
            true, { own + ".damaged" } },
        { "a date no file keeps beside sound keys",
            [](const QString& folder) {
                writeFile(folder + "/" + own, soundKeysAnd(BinaryPlistBuilder::date(3e9)));
            },
            true, { own + ".damaged" } },
        { "a FIFO in place of the file",
            [](const QString& folder) {
                // An ordinary open for reading would wait here for a writer that never comes, so
                // start-up must recognise the FIFO without getting stuck on it.
                ASSERT_EQ(::mkfifo(QFile::encodeName(folder + "/" + own).constData(), 0600), 0);
            },
            false, { own + ".damaged" } },
        { "a link to /dev/zero in place of the file",
            [](const QString& folder) { ASSERT_TRUE(QFile::link("/dev/zero", folder + "/" + own)); }, false,
            { own + ".damaged" } },
        { "a temporary file of a killed save",
            [](const QString& folder) {
                writeFile(folder + "/" + own, soundKeys());
                // Nothing is set aside in this case and the listing at the end is compared in
                // full, so this leftover has to be gone by then.
                writeFile(folder + "/." + own + ".morvick-Xy12Ab", "half");
            },
            true, {} },
        { "damaged dock values",
            [](const QString& folder) {
                // The file itself is well formed, so it stays in place. Only two values are wrong:
                // a number where a list belongs, and JSON that breaks off.
                writeFile(folder + "/" + own,
                    *serializePropertyList(
                        PlistDictionary {
                            { "dock.preferences", PlistValue(QByteArray(R"({"iconSize":44})")) },
                            { "onboarding.completed.v1", PlistValue(true) },
                            { "dock.shortcuts", PlistValue(42) },
                            { "dock.timer", PlistValue(QByteArray("{\"phase\":")) },
                        },
                        PlistFormat::Binary));
            },
            true, {} },
    };
}

QStringList folderEntries(const QString& folder)
{
    // Without these flags the listing would leave out dot files, such as the temporary file of a
    // save, as well as FIFOs and links to nothing.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

TEST(DockStoreDamagedDomainsTest, StartUpKeepsSoundKeysSetsTheRestAsideAndSavesAfterwards)
{
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.what);
        test::TempFolder root;
        const QString preferences = root.path() + "/home/Library/Preferences";
        ASSERT_TRUE(QDir().mkpath(preferences));
        c.lay(preferences);

        const QUrl document = QUrl::fromLocalFile(root.path() + "/home/Report.txt");
        {
            // The world ends with this block, so the checks after it see only what reached the
            // disk.
            test::DockStoreTestWorld world(root.path());
            world.file("Report.txt");
            DockStore& store = world.makeStore();
            UserDefaults& defaults = world.platform.defaults().standard();
            EXPECT_EQ(store.preferences().iconSize, c.soundKeysKept ? 44 : DockPreferences {}.iconSize);
            EXPECT_EQ(defaults.boolValue("onboarding.completed.v1").value_or(false), c.soundKeysKept);

            // Collects a message at the moment of the change, so that one cleared again before the
            // check is noticed too.
            QString reported;
            QObject::connect(&store, &Observable::changed, [&] {
                if (store.errorMessage())
                    reported = *store.errorMessage();
            });
            // These two changes write "dock.shortcuts" and "dock.timer", the very keys that hold
            // damaged values in the last case.
            store.addShortcuts({ document });
            store.startTimer(TimerState::Phase::custom, world.scheduler.clock().now(), 60);
            // Writes at once instead of waiting for the delay that gathers several changes.
            ASSERT_TRUE(world.platform.defaults().synchronizeAll());
            EXPECT_TRUE(reported.isEmpty()) << reported.toStdString();
            for (const QString& aside : c.setAside)
                EXPECT_TRUE(folderEntries(preferences).contains(aside)) << aside.toStdString();
        }
        // What was saved reads back, with the sound keys and any kept copies.
        ManualScheduler scheduler;
        FileUserDefaultsStore reopened(preferences, scheduler);
        UserDefaults& defaults = reopened.standard();
        EXPECT_EQ(defaults.stringListValue("dock.shortcuts"), QStringList { document.toString(QUrl::FullyEncoded) });
        EXPECT_TRUE(defaults.dataValue("dock.timer"));
        EXPECT_EQ(defaults.boolValue("onboarding.completed.v1").value_or(false), c.soundKeysKept);
        if (QString(c.what) == "damaged dock values") {
            // The old values move to keys of their own before new ones take their place, so
            // nothing the user had is overwritten.
            EXPECT_EQ(defaults.integerValue("dock.shortcuts.unreadable"), 42);
            EXPECT_EQ(defaults.dataValue("dock.timer.unreadable"), QByteArray("{\"phase\":"));
        }
        QStringList expected = { own };
        expected += c.setAside;
        // The global file is expected only where it exists. Everything else must match exactly,
        // which also catches stray files.
        if (folderEntries(preferences).contains(global))
            expected += global;
        expected.sort();
        EXPECT_EQ(folderEntries(preferences), expected);
    }
}

TEST(DockStoreDamagedDomainsTest, ASaveThatFailsReachesTheUser)
{
    test::DockStoreTestWorld world;
    DockStore& store = world.makeStore();
    // Writes out what start-up left pending, so the failure below comes from the new shortcut.
    ASSERT_TRUE(world.platform.defaults().synchronizeAll());
    // The preferences folder turns into a file: nothing can be saved there.
    const QString preferences = world.desktop.homeFolder() + "/Library/Preferences";
    ASSERT_TRUE(QDir(preferences).removeRecursively());
    ASSERT_TRUE(QDir().mkpath(world.desktop.homeFolder() + "/Library"));
    writeFile(preferences, "in the way");

    store.addShortcuts({ QUrl::fromLocalFile(world.file("Report.txt")) });
    // The change is only in memory so far; the save, and with it the failure, comes after the
    // coalescing delay.
    EXPECT_FALSE(store.errorMessage());
    world.scheduler.advance(world.platform.defaults().coalescingDelay());
    ASSERT_TRUE(store.errorMessage());
    EXPECT_TRUE(store.errorMessage()->startsWith("Your settings could not be saved.")) << store.errorMessage()->toStdString();
    QFile::remove(preferences);
}

} // namespace
} // namespace morvick
