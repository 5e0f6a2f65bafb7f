/*
 * Exercises the preferences store on real files in a temporary folder, and on the in-memory store
 * where saves or signals have to be counted. A test sets values, saves them by advancing the
 * manual scheduler past the coalescing delay or by synchronizing, then often opens a second store
 * on the same folder to see what reached the disk. The folder and the scheduler are shared by the
 * stores a test opens, so a second file store stands for the next start of the program. Raw reads
 * and writes go round the store to plant damaged or foreign files and to check exact bytes.
 */
#include "platform/UserDefaults.h"

#include "foundation/AtomicFile.h"
#include "foundation/Scheduler.h"
#include "support/BinaryPlistBuilder.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <limits>
#include <sys/stat.h>
#include <memory>

using namespace morvick;

namespace {

// GoogleTest builds a new fixture for each test, so no files or pending timers carry over. Stores
// are locals of the test bodies and go away before the folder and scheduler do, which matters
// because a store still saves at its end.
class UserDefaultsTest : public ::testing::Test {
protected:
    // Two calls give two independent stores that share only the files. The format applies to files
    // the store creates; one that already exists keeps its own.
    std::unique_ptr<FileUserDefaultsStore> open(PlistFormat format = PlistFormat::Binary)
    {
        return std::make_unique<FileUserDefaultsStore>(folder.path(), scheduler, nullptr, format);
    }
    // Takes a domain, without the extension, while writeRaw and readRaw take the full file name.
    QString path(const QString& domain) const { return folder.file(domain + ".plist"); }
    void writeRaw(const QString& name, const QByteArray& bytes) const
    {
        // WriteOnly truncates, so the bytes replace the whole file. A failed ASSERT here leaves
        // only this helper, not the test that called it.
        QFile file(folder.file(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QByteArray readRaw(const QString& name) const
    {
        // A missing file and an empty one both read as an empty array, so compare the result with
        // content that is not empty.
        QFile file(folder.file(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QStringList entries() const
    {
        // Hidden files are listed because the temporary file of a save starts with a dot; without
        // that flag a leftover would go unnoticed.
        return QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    test::TempFolder folder;
    ManualScheduler scheduler;
};

} // namespace

TEST_F(UserDefaultsTest, WritesAreCoalescedAtomicAndReadBack)
{
    {
        auto store = open();
        UserDefaults& defaults = store->standard();
        defaults.set("dock.pinnedApps", QStringList { "file:///Applications/Safari.app/" });
        defaults.set("dock.preferences", QByteArray(R"({"iconSize":48})"));
        defaults.set("migration.directDistribution", true);
        // No time has passed on the scheduler, so the three changes above exist only in memory.
        EXPECT_FALSE(QFile::exists(path("app.morvick.Morvick"))); // not yet: coalesced
        scheduler.advance(store->coalescingDelay());
        EXPECT_FALSE(defaults.hasPendingChanges());
        EXPECT_EQ(entries(), QStringList { "app.morvick.Morvick.plist" }); // no temporary files left
        // Set after the last advance, so only the end of the store can bring this value to the
        // disk.
        defaults.set("dock.timer", QByteArray("{}"));
        // The store saves what is pending when it goes away.
    }
    auto store = open();
    UserDefaults& defaults = store->standard();
    EXPECT_EQ(
        defaults.stringListValue("dock.pinnedApps"), QStringList { "file:///Applications/Safari.app/" });
    EXPECT_EQ(defaults.dataValue("dock.preferences"), QByteArray(R"({"iconSize":48})"));
    EXPECT_EQ(defaults.boolValue("migration.directDistribution"), true);
    EXPECT_EQ(defaults.dataValue("dock.timer"), QByteArray("{}"));
    EXPECT_EQ(entries(), QStringList { "app.morvick.Morvick.plist" });
}

// Preferences hold the hook endpoint's token: new files are owner-only, a
// looser one is tightened as soon as it is read (with nothing to save), and a
// save never brings a looser mode back.
TEST_F(UserDefaultsTest, FilesAreReadableByTheirOwnerOnly)
{
    const auto modeOf = [this](const QString& domain) {
        struct stat status {};
        // The mask drops the file type bits: a regular file's 0100600 becomes 0600. A failed stat
        // gives 0, so a missing file cannot pass for an owner-only one.
        return ::stat(QFile::encodeName(path(domain)).constData(), &status) == 0 ? unsigned(status.st_mode & 0777)
                                                                                 : 0u;
    };
    {
        auto store = open();
        store->standard().set("ClaudeCodeHookToken", QStringLiteral("0E9C1C8B-5B1B-4E7E-9A55-6C1D2B3A4F50"));
        ASSERT_TRUE(store->synchronizeAll());
        EXPECT_EQ(modeOf("app.morvick.Morvick"), 0600u);
    }
    // Taken before the mode is loosened, to show later that tightening it did not rewrite the
    // content.
    const QByteArray saved = readRaw("app.morvick.Morvick.plist");
    ASSERT_EQ(::chmod(QFile::encodeName(path("app.morvick.Morvick")).constData(), 0644), 0);
    auto store = open();
    EXPECT_EQ(store->standard().stringValue("ClaudeCodeHookToken"), "0E9C1C8B-5B1B-4E7E-9A55-6C1D2B3A4F50");
    EXPECT_EQ(modeOf("app.morvick.Morvick"), 0600u);
    EXPECT_EQ(readRaw("app.morvick.Morvick.plist"), saved) << "only the mode changed";

    ASSERT_EQ(::chmod(QFile::encodeName(path("app.morvick.Morvick")).constData(), 0644), 0);
    // This time a change is pending, so the file is written anew while the one on disk is still
    // 0644.
    store->standard().set("x", 1);
    ASSERT_TRUE(store->synchronizeAll());
    EXPECT_EQ(modeOf("app.morvick.Morvick"), 0600u);
}

TEST_F(UserDefaultsTest, ManyWritesCostOneSave)
{
    MemoryUserDefaultsStore store(scheduler);
    // All twenty changes fall within one delay, since the scheduler stands still during the loop.
    // The single save then holds the last value, 19.
    for (int i = 0; i < 20; ++i)
        store.standard().set("maintenance.completedSlot", i);
    scheduler.advance(store.coalescingDelay());
    EXPECT_EQ(store.saveCount(), 1);
    // Looks at what was saved, not at the live value, which would be 19 even without a save.
    EXPECT_EQ(store.saved("app.morvick.Morvick").value("maintenance.completedSlot"), PlistValue(19));
}

TEST_F(UserDefaultsTest, DamagedFileIsKeptAsideAndOtherDomainsLive)
{
    writeRaw("NSGlobalDomain.plist",
        *serializePropertyList(PlistDictionary { { "AppleAccentColor", PlistValue(4) } }, PlistFormat::Xml));
    writeRaw("app.morvick.Morvick.plist", "<plist><dict><key>dock.");
    // Occupies the first name for a damaged copy, so the store has to move on to the suffix
    // ".damaged.2".
    writeRaw("app.morvick.Morvick.plist.damaged", "an older damaged copy");
    {
        auto store = open();
        UserDefaults& defaults = store->standard();
        // The persistent domain holds only the domain's own keys, so it is empty although the next
        // lookup still finds 4 in the global domain.
        EXPECT_TRUE(defaults.persistentDomain().isEmpty());
        EXPECT_EQ(defaults.integerValue("AppleAccentColor"), 4); // through the global domain
        defaults.set("onboarding.completed.v1", true);
        ASSERT_TRUE(defaults.synchronize());
    }
    // The earlier damaged copy was not replaced; the new one sits beside it.
    EXPECT_EQ(readRaw("app.morvick.Morvick.plist.damaged"), QByteArray("an older damaged copy"));
    EXPECT_EQ(readRaw("app.morvick.Morvick.plist.damaged.2"), QByteArray("<plist><dict><key>dock."));
    auto store = open();
    EXPECT_EQ(store->standard().boolValue("onboarding.completed.v1"), true);
    EXPECT_EQ(store->global().integerValue("AppleAccentColor"), 4);
}

TEST_F(UserDefaultsTest, TopLevelThatIsNotADictionaryCountsAsDamaged)
{
    // This is a well-formed property list, so it parses; only the array at its root makes it count
    // as damaged.
    writeRaw(
        "com.apple.dock.plist", *serializePropertyList(PlistArray { PlistValue(1) }, PlistFormat::Binary));
    auto store = open();
    EXPECT_TRUE(store->domain("com.apple.dock").persistentDomain().isEmpty());
    EXPECT_TRUE(QFile::exists(folder.file("com.apple.dock.plist.damaged")));
}

TEST_F(UserDefaultsTest, WrongTypeFallsBackWithoutTouchingOtherKeys)
{
    writeRaw("app.morvick.Morvick.plist",
        *serializePropertyList(
            PlistDictionary {
                { "dock.pinnedApps", PlistValue(7) },
                { "dock.shortcuts", PlistValue(QStringList { "file:///tmp/" }) },
                { "clipboard.paused", PlistValue(1) },
            },
            PlistFormat::Binary));
    auto store = open();
    UserDefaults& defaults = store->standard();
    // The typed getters return an empty optional on a mismatch instead of converting, so 7 does
    // not become a list.
    EXPECT_FALSE(defaults.stringListValue("dock.pinnedApps"));
    EXPECT_FALSE(defaults.boolValue("clipboard.paused")); // an integer is not a Boolean
    EXPECT_EQ(defaults.stringListValue("dock.shortcuts"), QStringList { "file:///tmp/" });
    // Changing an unrelated key forces the file to be saved, which shows that the mistyped 7 is
    // carried through a save.
    defaults.set("dock.recentApps", QStringList {});
    ASSERT_TRUE(defaults.synchronize());
    auto reopened = open();
    EXPECT_EQ(reopened->standard().integerValue("dock.pinnedApps"), 7); // stays until overwritten
}

TEST_F(UserDefaultsTest, KeepsTheFormatOfAFileItFound)
{
    writeRaw("com.apple.dock.plist",
        *serializePropertyList(PlistDictionary { { "orientation", PlistValue("left") } }, PlistFormat::Xml));
    // The store asks for binary while the file is XML, so XML after the save can only come from
    // the file found.
    auto store = open(PlistFormat::Binary);
    UserDefaults& dock = store->domain("com.apple.dock");
    EXPECT_EQ(dock.stringValue("orientation"), QStringLiteral("left"));
    dock.set("autohide-delay", 1000.0);
    ASSERT_TRUE(dock.synchronize());
    EXPECT_TRUE(readRaw("com.apple.dock.plist").startsWith("<?xml"));
    // The counterpart: this domain has no file yet, so it takes the store's binary format.
    store->standard().set("x", 1);
    ASSERT_TRUE(store->synchronizeAll());
    EXPECT_TRUE(readRaw("app.morvick.Morvick.plist").startsWith("bplist"));
}

TEST_F(UserDefaultsTest, SynchronizeTakesInOutsideChangesAndOurPendingEditsWin)
{
    auto store = open();
    UserDefaults& dock = store->domain("com.apple.dock");
    dock.set("autohide", false);
    dock.set("tilesize", 48);
    ASSERT_TRUE(dock.synchronize());

    // Another process rewrites the file; meanwhile we change one key.
    writeRaw("com.apple.dock.plist",
        *serializePropertyList(
            PlistDictionary { { "autohide", PlistValue(true) }, { "tilesize", PlistValue(64) } },
            PlistFormat::Binary));
    // Three versions now meet. The last sync left tilesize 48, the file says 64 and the pending
    // edit says 32, so 32 wins; autohide has no pending edit and takes the file's true.
    dock.set("tilesize", 32);
    QStringList changed;
    // Connected after the edit above, so the list records only what synchronizing changes:
    // autohide goes from false to true, while tilesize stays 32.
    QObject::connect(&dock, &UserDefaults::valueChanged, [&](const QString& key) { changed.append(key); });
    ASSERT_TRUE(dock.synchronize());
    EXPECT_EQ(dock.boolValue("autohide"), true);
    EXPECT_EQ(dock.integerValue("tilesize"), 32);
    EXPECT_EQ(changed, QStringList{"autohide"});
    auto reopened = open();
    EXPECT_EQ(reopened->domain("com.apple.dock").integerValue("tilesize"), 32);
}

TEST_F(UserDefaultsTest, SignalsOnlyRealChanges)
{
    MemoryUserDefaultsStore store(scheduler);
    UserDefaults& defaults = store.standard();
    QStringList keys, domains;
    // Of the four calls below, the second set and the second removal change nothing, so two
    // signals are expected here and two from the store, which adds the domain.
    QObject::connect(&defaults, &UserDefaults::valueChanged, [&](const QString& key) { keys.append(key); });
    QObject::connect(&store, &UserDefaultsStore::valueChanged,
                     [&](const QString& domain, const QString& key) { domains.append(domain + "/" + key); });
    defaults.set("mail.mode", "unread");
    defaults.set("mail.mode", "unread");
    defaults.remove("mail.mode");
    defaults.remove("mail.mode");
    EXPECT_EQ(keys, QStringList({"mail.mode", "mail.mode"}));
    EXPECT_EQ(domains, QStringList({"app.morvick.Morvick/mail.mode", "app.morvick.Morvick/mail.mode"}));
    // A registered default is what a removal falls back to.
    defaults.registerDefaults({ { "mail.mode", PlistValue("all") } });
    EXPECT_EQ(defaults.stringValue("mail.mode"), QStringLiteral("all"));
    // A registered default answers lookups but does not become part of the stored domain.
    EXPECT_TRUE(defaults.persistentValue("mail.mode").isNone());
}

TEST_F(UserDefaultsTest, DomainNamesCannotLeaveTheFolder)
{
    auto store = open();
    // Used as a file name, this would resolve to a place beside the folder.
    UserDefaults& odd = store->domain("../escape");
    odd.set("k", 1);
    // Synchronizing reports success although no file is written; the value lives on in memory.
    EXPECT_TRUE(odd.synchronize());
    EXPECT_EQ(odd.integerValue("k"), 1);
    EXPECT_TRUE(entries().isEmpty());
    // The listing above covers the folder itself, this check the parent.
    EXPECT_FALSE(QFile::exists(folder.file("../escape.plist")));
}

TEST_F(UserDefaultsTest, AFileDamagedWhileRunningIsKeptAsideBeforeTheNextSave)
{
    auto store = open();
    UserDefaults& defaults = store->standard();
    // This key is not changed again, so after the damage it can only come back from what the
    // running store holds.
    defaults.set("dock.pinnedApps", QStringList { "file:///Applications/Mail.app/" });
    defaults.set("maintenance.completedSlot", 3);
    ASSERT_TRUE(defaults.synchronize());

    // Someone else damages the file; our next change must not write over it
    // unseen, nor forget the keys it did not touch.
    writeRaw("app.morvick.Morvick.plist", "bplist00 broken");
    defaults.set("maintenance.completedSlot", 4);
    ASSERT_TRUE(defaults.synchronize());
    EXPECT_EQ(readRaw("app.morvick.Morvick.plist.damaged"), QByteArray("bplist00 broken"));
    auto reopened = open();
    EXPECT_EQ(reopened->standard().stringListValue("dock.pinnedApps"),
        QStringList { "file:///Applications/Mail.app/" });
    EXPECT_EQ(reopened->standard().integerValue("maintenance.completedSlot"), 4);

    // Damaged again with nothing of ours pending: still set aside, and what
    // we hold is written back.
    writeRaw("app.morvick.Morvick.plist", "<plist><dict>");
    ASSERT_TRUE(defaults.synchronize());
    EXPECT_TRUE(QFile::exists(folder.file("app.morvick.Morvick.plist.damaged.2")));
    EXPECT_EQ(open()->standard().integerValue("maintenance.completedSlot"), 4);
}

TEST_F(UserDefaultsTest, ValuesNoFileCanHoldAreLeftOutOnceACopyIsKept)
{
    test::BinaryPlistBuilder plist;
    // The numbers refer to objects in the order they are added, with this dictionary as 0. Keys 1
    // and 3 pair with values 2 and 4, so dock.iconScale is NaN and onboarding.completed.v1 is
    // true.
    plist.add(plist.dictionary({ 1, 3 }, { 2, 4 }));
    plist.add(test::BinaryPlistBuilder::ascii("dock.iconScale"));
    plist.add(test::BinaryPlistBuilder::real(std::numeric_limits<double>::quiet_NaN()));
    plist.add(test::BinaryPlistBuilder::ascii("onboarding.completed.v1"));
    plist.add(test::BinaryPlistBuilder::boolean(true));
    const QByteArray original = plist.build();
    writeRaw("app.morvick.Morvick.plist", original);
    {
        auto store = open();
        UserDefaults& defaults = store->standard();
        EXPECT_EQ(defaults.boolValue("onboarding.completed.v1"), true);
        EXPECT_FALSE(defaults.contains("dock.iconScale"));
        // The copy is made on reading, before any save could drop the value from the original.
        EXPECT_EQ(readRaw("app.morvick.Morvick.plist.damaged"), original);
        // The domain stays writable and is written again without the value.
        scheduler.advance(store->coalescingDelay());
        EXPECT_FALSE(defaults.hasPendingChanges());
        defaults.set("maintenance.completedSlot", 1);
        ASSERT_TRUE(defaults.synchronize());
    }
    auto store = open();
    EXPECT_EQ(store->standard().boolValue("onboarding.completed.v1"), true);
    EXPECT_EQ(store->standard().integerValue("maintenance.completedSlot"), 1);
    EXPECT_FALSE(QFile::exists(folder.file("app.morvick.Morvick.plist.damaged.2"))); // one copy only
}

TEST_F(UserDefaultsTest, AFailedSaveAndARefusedValueAreSaidOnce)
{
    auto store = open();
    UserDefaults& defaults = store->standard();
    QStringList said;
    QObject::connect(store.get(), &UserDefaultsStore::saveFailed,
        [&](const QString& domain, const Error& error) { said.append(domain + ": " + error.message); });

    defaults.set("dock.when", QDateTime::fromSecsSinceEpoch(4'000'000'000)); // past what files keep
    defaults.set("dock.ok", 1);
    // The refusal is reported from within set, before the scheduler moves.
    ASSERT_EQ(said.size(), 1);
    EXPECT_TRUE(said[0].contains("dock.when"));
    EXPECT_FALSE(defaults.contains("dock.when"));
    scheduler.advance(store->coalescingDelay());
    EXPECT_FALSE(defaults.hasPendingChanges()); // the rest still saves

    // The folder cannot be written: said at the first failure, not at every retry.
    const QString blocked = folder.file("blocked");
    writeRaw("blocked", "a file where the folder should be");
    // A plain file stands where the parent folder should be, so the store cannot create its own
    // folder below it.
    FileUserDefaultsStore failing(blocked + "/Preferences", scheduler);
    QObject::connect(&failing, &UserDefaultsStore::saveFailed,
        [&](const QString& domain, const Error&) { said.append(domain); });
    failing.standard().set("a", 1);
    scheduler.advance(failing.coalescingDelay());
    failing.standard().set("a", 2);
    scheduler.advance(failing.coalescingDelay());
    // One for the refused date and one for the first failed save; the second failed save adds
    // none.
    EXPECT_EQ(said.size(), 2);
    // A failed save keeps its change pending, so a later attempt can still write it.
    EXPECT_TRUE(failing.standard().hasPendingChanges());
    // With the obstacle gone the next save succeeds, which also ends this run of failures.
    QFile::remove(blocked);
    failing.standard().set("a", 3);
    scheduler.advance(failing.coalescingDelay());
    EXPECT_FALSE(failing.standard().hasPendingChanges());
    // A new run of failures is said again.
    QDir(blocked).removeRecursively();
    writeRaw("blocked", "blocked again");
    failing.standard().set("a", 4);
    scheduler.advance(failing.coalescingDelay());
    EXPECT_EQ(said.size(), 3);
    QFile::remove(blocked); // lets the store save at its end
}

TEST_F(UserDefaultsTest, TemporaryFilesOfKilledSavesGoWhenTheStoreOpens)
{
    // The name of a save's temporary file: a dot, the target file's name, then ".morvick-" and a
    // suffix. The other hidden file does not fit this pattern and has to survive.
    writeRaw(".app.morvick.Morvick.plist.morvick-k1LLed", "half a save");
    writeRaw(".hidden-note", "someone else's");
    // Opening is enough: no domain is used and no time passes before the check.
    auto store = open();
    EXPECT_EQ(entries(), QStringList { ".hidden-note" });
}
