/*
 * Exercises atomic writing, exclusive creation, cleanup of stale temporary files and size-limited
 * reading on a real file system. The fixture supplies a temporary folder and a target path inside
 * it. Outcomes are judged by the returned status or error code, by the bytes and mode bits on
 * disk, and often by the folder's whole listing, where a leftover temporary file shows up as an
 * extra name. Several tests rely on POSIX calls and on Linux's /proc to bring about states that
 * are hard to reach otherwise.
 */
#include "foundation/AtomicFile.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace morvick {
namespace {

// The marker text keeps a missing or unreadable file distinct from an empty one, which matters
// where a test expects "".
QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

unsigned modeOf(const QString& path)
{
    // The struct starts zeroed, so a failed stat yields mode 0, which matches none of the modes
    // expected here.
    struct stat info { };
    ::stat(QFile::encodeName(path).constData(), &info);
    return info.st_mode & 0777;
}

QStringList entries(const QString& folder)
{
    // Hidden is needed to see leftovers whose names start with a dot, and sorting by name lets the
    // result be compared with a literal list.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

class AtomicFileTest : public ::testing::Test {
protected:
    // Must stay declared before target, whose initialiser calls it: members are initialised in
    // declaration order.
    test::TempFolder folder;
    QString target = folder.file(QStringLiteral("settings.plist"));
};

TEST_F(AtomicFileTest, WritesAndReplacesLeavingNoTemporaryFiles)
{
    ASSERT_TRUE(writeFileAtomically(target, "first"));
    // A target that did not exist before gets owner-only permissions.
    EXPECT_EQ(modeOf(target), 0600u);

    ::chmod(QFile::encodeName(target).constData(), 0640);
    ASSERT_TRUE(writeFileAtomically(target, "second"));
    EXPECT_EQ(contentOf(target), "second");
    EXPECT_EQ(modeOf(target), 0640u);

    AtomicWriteOptions fresh;
    // With keepPermissions off, the 0640 set above is dropped for 0600. Empty content counts as a
    // normal write, so the file ends up empty rather than being left as "second".
    fresh.keepPermissions = false;
    ASSERT_TRUE(writeFileAtomically(target, "", fresh));
    EXPECT_EQ(contentOf(target), "");
    EXPECT_EQ(modeOf(target), 0600u);
    EXPECT_EQ(entries(folder.path()), QStringList { QStringLiteral("settings.plist") });
}

TEST_F(AtomicFileTest, NoReplaceRefusesAnExistingTarget)
{
    AtomicWriteOptions once;
    once.noReplace = true;
    ASSERT_TRUE(writeFileAtomically(target, "mine", once));

    // The first write passed with the same options because nothing was there yet; this one must
    // fail, keep "mine" and clear away whatever it created.
    const Status again = writeFileAtomically(target, "theirs", once);
    ASSERT_FALSE(again);
    EXPECT_EQ(again.error().domain, QString::fromLatin1(filesErrorDomain));
    EXPECT_EQ(again.error().code, int(FileError::AlreadyExists));
    EXPECT_EQ(contentOf(target), "mine");
    EXPECT_EQ(entries(folder.path()), QStringList { QStringLiteral("settings.plist") });

    const Status exclusive = createFileExclusively(target, "theirs");
    ASSERT_FALSE(exclusive);
    EXPECT_EQ(exclusive.error().code, int(FileError::AlreadyExists));
    EXPECT_EQ(contentOf(target), "mine");

    const QString marker = folder.file(QStringLiteral("marker"));
    ASSERT_TRUE(createFileExclusively(marker, "made"));
    EXPECT_EQ(contentOf(marker), "made");
}

TEST_F(AtomicFileTest, AFailedWriteLeavesTheOldFileIntact)
{
    ASSERT_TRUE(writeFileAtomically(target, "good"));

    // Cap the size of any file this process writes, so the write itself fails
    // part way through.
    struct rlimit saved { };
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default SIGXFSZ kills the process when a write passes the limit. Ignored, it lets the
    // write return an error instead.
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    // Copying the saved limits keeps the hard limit as it was, so the soft one can be raised back
    // later without privileges.
    struct rlimit small = saved;
    small.rlim_cur = 16;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // 4096 bytes against a cap of 16: the write cannot complete, while the 4 bytes of "good" were
    // stored before the cap applied.
    const Status result = writeFileAtomically(target, QByteArray(4096, 'x'));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    // Limit and handler are both back before the assertions below, since a failing ASSERT leaves
    // the test at once and the settings apply to the whole process.
    std::signal(SIGXFSZ, previousHandler);

    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().code, int(FileError::WriteFailed));
    EXPECT_EQ(contentOf(target), "good");
    EXPECT_EQ(entries(folder.path()), QStringList { QStringLiteral("settings.plist") });

    // The parent folder is not created on demand: the write fails, and its error must carry a
    // message.
    const Status noFolder = writeFileAtomically(folder.file(QStringLiteral("absent/file")), "x");
    ASSERT_FALSE(noFolder);
    EXPECT_FALSE(noFolder.error().message.isEmpty());
}

TEST_F(AtomicFileTest, BackupKeepsThePreviousContent)
{
    AtomicWriteOptions backup;
    backup.backupExisting = true;
    ASSERT_TRUE(writeFileAtomically(target, "original", backup));
    // The first write had nothing to preserve, so asking for a backup creates none.
    EXPECT_FALSE(QFile::exists(backupPathFor(target)));

    ASSERT_TRUE(writeFileAtomically(target, "changed", backup));
    EXPECT_EQ(contentOf(target), "changed");
    EXPECT_EQ(contentOf(backupPathFor(target)), "original");
    EXPECT_EQ(entries(folder.path()),
        QStringList({ QStringLiteral("settings.plist"), QStringLiteral("settings.plist.backup") }));
}

TEST_F(AtomicFileTest, NamesAtTheFileNameLimitAreWrittenWithoutLeftovers)
{
    // The temporary name is longer than the target's unless it is shortened.
    const QString longest = folder.file(QString(255, QLatin1Char('n')));
    // The usual limit of 255 counts bytes, not characters: é takes two bytes in UTF-8, so 127 of
    // them make 254. Shortening such a name has to reckon in encoded bytes.
    const QString multibyte = folder.file(QString(127, QChar(u'é')));
    for (const QString& path : { longest, multibyte }) {
        ASSERT_TRUE(writeFileAtomically(path, "content")) << path.size();
        EXPECT_EQ(contentOf(path), "content");
    }
    EXPECT_EQ(entries(folder.path()).size(), 2);
}

TEST_F(AtomicFileTest, OnlyTemporaryFilesNoWriterHoldsAreRemoved)
{
    // The first two names share the pattern of a dot, a file name, ".morvick-" and six characters.
    // The third lacks the ".morvick-" part, so cleanup must leave it alone even though it is
    // hidden and looks temporary.
    const QString dead = folder.file(QStringLiteral(".settings.plist.morvick-Ab3dE9"));
    const QString alive = folder.file(QStringLiteral(".other.plist.morvick-Zz0000"));
    const QString notOurs = folder.file(QStringLiteral(".settings.plist.XXb3dE"));
    for (const QString& path : { dead, alive, notOurs, target })
        ASSERT_TRUE(createFileExclusively(path, "x"));
    // A writer that still lives holds the lock on its temporary file.
    const int writer = ::open(QFile::encodeName(alive).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    // A flock lock belongs to the open file description, so it also blocks a second open in the
    // same process. That lets this test play both the writer and the cleaner.
    ASSERT_EQ(::flock(writer, LOCK_EX), 0);

    // Only the unlocked file with the matching name goes: one is locked and the other two do not
    // match.
    EXPECT_EQ(removeStaleTemporaryFiles(folder.path()), 1);
    ::close(writer);
    EXPECT_EQ(entries(folder.path()),
        QStringList({ QStringLiteral(".other.plist.morvick-Zz0000"), QStringLiteral(".settings.plist.XXb3dE"),
            QStringLiteral("settings.plist") }));
    // Closing the descriptor released the lock, so the file spared before is now removed.
    EXPECT_EQ(removeStaleTemporaryFiles(folder.path()), 1); // its writer is gone now
    // A folder that does not exist counts as nothing removed.
    EXPECT_EQ(removeStaleTemporaryFiles(folder.file(QStringLiteral("absent"))), 0);
}

TEST_F(AtomicFileTest, ReadsOnlyRegularFilesAndAtMostTheLimit)
{
    ASSERT_TRUE(writeFileAtomically(target, "0123456789"));
    const QString fifo = folder.file(QStringLiteral("fifo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString zeroes = folder.file(QStringLiteral("zeroes"));
    // The link leads to a character device, so the kind of file must be judged after following
    // links.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zeroes));
    const QString dangling = folder.file(QStringLiteral("dangling"));
    ASSERT_TRUE(QFile::link(folder.file(QStringLiteral("gone")), dangling));

    struct Case {
        QString path;
        qint64 limit;
        std::optional<FileError> error;
    };
    // The limit is inclusive: the ten bytes of target pass with 10 and fail with 9.
    const Case cases[] = {
        { target, 10, std::nullopt },
        { target, 9, FileError::TooLarge },
        { fifo, 10, FileError::NotRegularFile }, // no writer: must not wait for one
        { zeroes, 10, FileError::NotRegularFile }, // reports size 0, never ends
        { folder.path(), 10, FileError::NotRegularFile },
        { dangling, 10, FileError::NotFound },
        // Reports size 0 and has more: the limit holds all the same.
        { QStringLiteral("/proc/self/maps"), 16, FileError::TooLarge },
    };
    for (const Case& c : cases) {
        const auto read = readRegularFile(c.path, c.limit);
        // A row without an error is compared with target's ten digits, so another successful row
        // would need the same content.
        if (!c.error) {
            ASSERT_TRUE(read) << c.path.toStdString();
            EXPECT_EQ(*read, "0123456789");
            continue;
        }
        ASSERT_FALSE(read) << c.path.toStdString();
        EXPECT_EQ(read.error().code, int(*c.error)) << c.path.toStdString();
        EXPECT_EQ(read.error().domain, QString::fromLatin1(filesErrorDomain));
    }
    // The same file reads in full under a 16 MiB limit: its reported size of 0 must not be taken
    // as empty, and the earlier TooLarge came from the limit alone.
    const auto proc = readRegularFile(QStringLiteral("/proc/self/maps"), 1 << 24);
    ASSERT_TRUE(proc);
    EXPECT_GT(proc->size(), 0);
}

} // namespace
} // namespace morvick
