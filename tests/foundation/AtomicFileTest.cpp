#include "foundation/AtomicFile.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace morvick {
namespace {

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

unsigned modeOf(const QString& path)
{
    struct stat info { };
    ::stat(QFile::encodeName(path).constData(), &info);
    return info.st_mode & 0777;
}

QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

class AtomicFileTest : public ::testing::Test {
protected:
    test::TempFolder folder;
    QString target = folder.file(QStringLiteral("settings.plist"));
};

TEST_F(AtomicFileTest, WritesAndReplacesLeavingNoTemporaryFiles)
{
    ASSERT_TRUE(writeFileAtomically(target, "first"));
    EXPECT_EQ(modeOf(target), 0600u);

    ::chmod(QFile::encodeName(target).constData(), 0640);
    ASSERT_TRUE(writeFileAtomically(target, "second"));
    EXPECT_EQ(contentOf(target), "second");
    EXPECT_EQ(modeOf(target), 0640u);

    AtomicWriteOptions fresh;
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
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 16;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const Status result = writeFileAtomically(target, QByteArray(4096, 'x'));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().code, int(FileError::WriteFailed));
    EXPECT_EQ(contentOf(target), "good");
    EXPECT_EQ(entries(folder.path()), QStringList { QStringLiteral("settings.plist") });

    const Status noFolder = writeFileAtomically(folder.file(QStringLiteral("absent/file")), "x");
    ASSERT_FALSE(noFolder);
    EXPECT_FALSE(noFolder.error().message.isEmpty());
}

TEST_F(AtomicFileTest, BackupKeepsThePreviousContent)
{
    AtomicWriteOptions backup;
    backup.backupExisting = true;
    ASSERT_TRUE(writeFileAtomically(target, "original", backup));
    EXPECT_FALSE(QFile::exists(backupPathFor(target)));

    ASSERT_TRUE(writeFileAtomically(target, "changed", backup));
    EXPECT_EQ(contentOf(target), "changed");
    EXPECT_EQ(contentOf(backupPathFor(target)), "original");
    EXPECT_EQ(entries(folder.path()),
        QStringList({ QStringLiteral("settings.plist"), QStringLiteral("settings.plist.backup") }));
}

} // namespace
} // namespace morvick
