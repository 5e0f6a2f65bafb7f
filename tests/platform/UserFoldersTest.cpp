/*
 * Works out a user's folders from environment variables and checks how preferences and a state
 * file left by an earlier run reach their present places. The migration tests build a layout under
 * a temporary home, plant files at the earlier paths, run the migration and then look at the disk.
 * A migration has three answers the tests tell apart: an error when the move failed, true when
 * something moved, false when there was nothing to do. Running one again after it has succeeded
 * must change nothing.
 */
#include "platform/UserDefaults.h"
#include "foundation/Scheduler.h"
#include "platform/linux/UserFolders.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace morvick;

namespace {

// Starts from an empty environment, not the one the test process runs in, so a variable is set
// only when the list names it. Folder settings of the machine running the tests cannot change a
// result.
QProcessEnvironment environmentOf(const QList<std::pair<QString, QString>>& values)
{
    QProcessEnvironment environment;
    for (const auto& [name, value] : values)
        environment.insert(name, value);
    return environment;
}

// Returns nothing because ASSERT_TRUE needs a void function. A failed open ends only this helper:
// the test is marked as failed but its body goes on. The file closes on return, which flushes the
// bytes before the caller reads the path.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A missing file and an empty one both give an empty array, so a test that must tell them apart
// also asks QFileInfo::exists.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A user folder layout inside a test folder, as the environment would give it.
UserFolders foldersIn(const QString& root)
{
    return UserFolders::fromEnvironment(environmentOf({{QStringLiteral("HOME"), root}}));
}

} // namespace

TEST(UserFolders, FollowTheBaseDirectoryRules)
{
    // The expected folders stand in the order home, config, data, state, cache, runtime. The
    // runtime folder is the one without a fallback below the home, so it stays empty when unset or
    // relative. A closing slash is dropped: "/d/" gives "/d".
    const struct {
        const char* what;
        QList<std::pair<QString, QString>> environment;
        UserFolders expected;
    } table[] = {
        {"only a home",
         {{"HOME", "/home/ana"}},
         {"/home/ana", "/home/ana/.config", "/home/ana/.local/share", "/home/ana/.local/state", "/home/ana/.cache", ""}},
        {"every folder named",
         {{"HOME", "/home/ana/"}, {"XDG_CONFIG_HOME", "/c"}, {"XDG_DATA_HOME", "/d/"}, {"XDG_STATE_HOME", "/s"},
          {"XDG_CACHE_HOME", "/k"}, {"XDG_RUNTIME_DIR", "/run/user/1000"}},
         {"/home/ana", "/c", "/d", "/s", "/k", "/run/user/1000"}},
        {"relative and empty names count as unset",
         {{"HOME", "/home/ana"}, {"XDG_CONFIG_HOME", "config"}, {"XDG_DATA_HOME", ""}, {"XDG_RUNTIME_DIR", "run"}},
         {"/home/ana", "/home/ana/.config", "/home/ana/.local/share", "/home/ana/.local/state", "/home/ana/.cache", ""}},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.what);
        const UserFolders folders = UserFolders::fromEnvironment(environmentOf(row.environment));
        EXPECT_EQ(folders.home, row.expected.home);
        EXPECT_EQ(folders.configHome, row.expected.configHome);
        EXPECT_EQ(folders.dataHome, row.expected.dataHome);
        EXPECT_EQ(folders.stateHome, row.expected.stateHome);
        EXPECT_EQ(folders.cacheHome, row.expected.cacheHome);
        EXPECT_EQ(folders.runtime, row.expected.runtime);
    }
    // The application's own folders are a "morvick" folder inside each base folder. The simulated
    // desktop sits below the data folder, apart from preferences, state and cache.
    const UserFolders folders = UserFolders::fromEnvironment(environmentOf({{"HOME", "/home/ana"}}));
    EXPECT_EQ(folders.preferences(), QStringLiteral("/home/ana/.config/morvick"));
    EXPECT_EQ(folders.state(), QStringLiteral("/home/ana/.local/state/morvick"));
    EXPECT_EQ(folders.cache(), QStringLiteral("/home/ana/.cache/morvick"));
    EXPECT_EQ(folders.simulatedDesktop(), QStringLiteral("/home/ana/.local/share/morvick/simulated-desktop"));
}

TEST(EarlierPreferences, MoveOnceWithEveryValue)
{
    test::TempFolder root;
    const UserFolders folders = foldersIn(root.path());
    const QString earlier = folders.earlierPreferencesFolder();
    // What an earlier Morvick left: its own domain inside a simulated system,
    // beside the simulated system's files.
    {
        // Written through the real store, so the file has the format a run would leave. The test
        // never drives the scheduler and asks for the write itself with synchronizeAll; the scope
        // ends the store before anything is moved.
        ManualScheduler scheduler;
        FileUserDefaultsStore store(earlier, scheduler);
        store.standard().set(QStringLiteral("dock.pinnedApps"), PlistValue(QStringList{QStringLiteral("/a.desktop")}));
        store.standard().set(QStringLiteral("dock.preferences"), PlistValue(QByteArray(R"({"magnification":false})")));
        store.standard().set(QStringLiteral("onboarding.completed.v1"), PlistValue(true));
        ASSERT_TRUE(store.synchronizeAll());
    }
    // Another domain in the same folder. It must not reach the new preferences folder, though it
    // lies right beside the file that does.
    writeFile(earlier + QStringLiteral("/com.apple.dock.plist"), "not ours");
    writeFile(folders.earlierSystem() + QStringLiteral("/Applications/Notes.app/Contents/Info.plist"), "made up");
    const QByteArray before = readFile(earlier + QStringLiteral("/app.morvick.Morvick.plist"));
    // Without this check a missing file would read as empty, and the comparison after the move
    // could pass with no file at either place.
    ASSERT_FALSE(before.isEmpty());

    // The outer test asks whether the call succeeded, and only then may the value be read. The
    // error text after << is evaluated only when the assertion fails, so a successful result is
    // never asked for its error.
    const Result<bool> moved = migrateEarlierPreferences(folders);
    ASSERT_TRUE(moved) << moved.error().message.toStdString();
    EXPECT_TRUE(*moved);
    EXPECT_EQ(readFile(folders.preferences() + QStringLiteral("/app.morvick.Morvick.plist")), before);
    EXPECT_FALSE(QFileInfo::exists(folders.preferences() + QStringLiteral("/com.apple.dock.plist")));
    EXPECT_FALSE(QFileInfo::exists(earlier + QStringLiteral("/app.morvick.Morvick.plist")));
    // The rest is the simulated desktop's own now, out of the real run's way.
    EXPECT_FALSE(QFileInfo::exists(folders.earlierSystem()));
    // The rest of the earlier system keeps its inner layout: the path below earlierSystem() is the
    // same below simulatedDesktop().
    EXPECT_TRUE(QFileInfo::exists(folders.simulatedDesktop() + QStringLiteral("/Applications/Notes.app/Contents/Info.plist")));
    // Nothing is left half-made beside it.
    EXPECT_EQ(QDir(folders.configHome).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("morvick")});
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(folders.preferences()).constData(), &info), 0);
    // The mask 077 keeps the permission bits of group and others. A folder with mode 0700 leaves
    // 0, while 0755 would leave 055 and fail.
    EXPECT_EQ(info.st_mode & 077, 0u) << "the preferences folder is the user's alone";
    {
        // A fresh store on the new folder reads the values back, so the moved file is also found
        // under the name and place the store looks for.
        ManualScheduler scheduler;
        FileUserDefaultsStore store(folders.preferences(), scheduler);
        EXPECT_EQ(store.standard().stringListValue(QStringLiteral("dock.pinnedApps")),
                  QStringList{QStringLiteral("/a.desktop")});
        EXPECT_EQ(store.standard().boolValue(QStringLiteral("onboarding.completed.v1")), true);
    }

    // Once: an earlier file appearing again is not taken over the new one.
    writeFile(earlier + QStringLiteral("/app.morvick.Morvick.plist"), "stale");
    // The earlier folder exists again with a file in it, yet the answer is a success holding
    // false. The bytes at the new place must still be those of the first move.
    const Result<bool> again = migrateEarlierPreferences(folders);
    ASSERT_TRUE(again);
    EXPECT_FALSE(*again);
    EXPECT_EQ(readFile(folders.preferences() + QStringLiteral("/app.morvick.Morvick.plist")), before);
}

TEST(EarlierPreferences, AFailedMoveLeavesThemWhereTheyWere)
{
    test::TempFolder root;
    const UserFolders folders = foldersIn(root.path());
    const QString file = folders.earlierPreferencesFolder() + QStringLiteral("/app.morvick.Morvick.plist");
    writeFile(file, "earlier values");
    // The config folder cannot take anything: a file stands where it should be.
    writeFile(folders.configHome, "in the way");

    // This expects an error: the Result itself is tested, not its value. In the test above, *again
    // was false inside a Result that had succeeded.
    EXPECT_FALSE(migrateEarlierPreferences(folders));
    EXPECT_EQ(readFile(file), QByteArray("earlier values"));
    // The simulated system must still be at its old place too, so a failure to place the
    // preferences may not leave the rest moved already.
    EXPECT_TRUE(QFileInfo::exists(folders.earlierSystem()));

    // Once the way is clear the same files come over.
    QFile::remove(folders.configHome);
    // The failed try may leave nothing behind that counts as done, or this one would answer false
    // and the values would stay at the old path.
    const Result<bool> moved = migrateEarlierPreferences(folders);
    ASSERT_TRUE(moved) << moved.error().message.toStdString();
    EXPECT_TRUE(*moved);
    EXPECT_EQ(readFile(folders.preferences() + QStringLiteral("/app.morvick.Morvick.plist")), QByteArray("earlier values"));
}

// With no earlier files the call succeeds with false and does not even create the config folder,
// so a first run leaves the home as it was.
TEST(EarlierPreferences, NothingToMoveMakesNothing)
{
    test::TempFolder root;
    const UserFolders folders = foldersIn(root.path());
    const Result<bool> moved = migrateEarlierPreferences(folders);
    ASSERT_TRUE(moved);
    EXPECT_FALSE(*moved);
    EXPECT_FALSE(QFileInfo::exists(folders.configHome));
}

// The clipboard history an earlier run kept in the data folder comes to the
// state folder once, never over one already there; a move that fails leaves
// it where it was, to come over once the way is clear.
TEST(EarlierStateFile, MovesOnceAndNeverOverAnother)
{
    struct Case {
        const char* what;
        // Optional, so that a missing file (nullopt) differs from an empty one; both the setup and
        // the final comparisons rely on it.
        std::optional<QByteArray> earlier, present; // none: no such file
        bool blocked;                               // a file where the state folder goes, at first
        bool moved;
        std::optional<QByteArray> left, after; // then at the old and the new place
    };
    // A blocked row needs an earlier file, since the loop dereferences it, and no present one,
    // since writing that would already create the state folder as a directory.
    const Case cases[] = {
        {"moved", "history", std::nullopt, false, true, std::nullopt, "history"},
        {"one already there stays", "stale", "current", false, false, "stale", "current"},
        {"nothing to move", std::nullopt, std::nullopt, false, false, std::nullopt, std::nullopt},
        {"moved once the way is clear", "history", std::nullopt, true, true, std::nullopt, "history"},
    };
    const QString name = QStringLiteral("clipboard.sealed");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempFolder root;
        const UserFolders folders = foldersIn(root.path());
        const QString from = folders.earlierState() + QLatin1Char('/') + name;
        const QString to = folders.state() + QLatin1Char('/') + name;
        if (c.earlier)
            writeFile(from, *c.earlier);
        if (c.present)
            writeFile(to, *c.present);
        if (c.blocked) {
            // A plain file where stateHome should be a directory makes the first call fail. It has
            // to go before the second call, which then does the move the row expects.
            writeFile(folders.stateHome, "in the way");
            EXPECT_FALSE(migrateEarlierStateFile(folders, name));
            EXPECT_EQ(readFile(from), *c.earlier);
            QFile::remove(folders.stateHome);
        }
        const Result<bool> moved = migrateEarlierStateFile(folders, name);
        ASSERT_TRUE(moved) << moved.error().message.toStdString();
        EXPECT_EQ(*moved, c.moved);
        // Existence is asked first because readFile alone would turn a missing file into an empty
        // value and never match nullopt.
        EXPECT_EQ(QFileInfo::exists(from) ? std::optional(readFile(from)) : std::nullopt, c.left);
        EXPECT_EQ(QFileInfo::exists(to) ? std::optional(readFile(to)) : std::nullopt, c.after);
        // Looked at only when a file is expected at the new place; the row with nothing to move
        // has no listing to compare.
        if (c.after)
            EXPECT_EQ(QDir(folders.state()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                      QStringList{name})
                << "nothing half-made beside it";
        // Once: a second run finds nothing more to do.
        EXPECT_EQ(migrateEarlierStateFile(folders, name), Result<bool>(false));
    }
}
