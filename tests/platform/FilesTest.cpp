/*
 * Tries out the file operations of Files and the change reports of FolderWatch on real files in a
 * temporary folder. The fixture roots a Files at that folder, and its helpers write the input,
 * read back the outcome and look for *.partial names. Operations hand back a result that tests
 * false on failure, which the tests check before they look at the disk. FolderWatch speaks through
 * signals, so its tests connect first, then change the disk, then let events run. Tests that need
 * a second file system or a mount namespace skip where the machine offers none.
 */
#include "platform/Files.h"

#include "platform/FolderWatch.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace morvick;

namespace {

class FilesTest : public ::testing::Test {
protected:
    QString put(const QString& relative, const QByteArray& bytes) const
    {
        const QString path = folder.file(relative);
        // Opening a QFile for writing creates the file but not its folder, so the parents come
        // first.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // The local QFile closes on return, which flushes the bytes, so the caller can use the
        // path at once.
        file.write(bytes);
        return path;
    }
    static QByteArray contents(const QString& path)
    {
        QFile file(path);
        // The marker keeps a file that can't be opened apart from an empty one, so a comparison
        // with the expected bytes fails visibly.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    QStringList leftovers(const QString& dir) const
    {
        // The Hidden flag matters: without it a partial copy whose name starts with a dot would go
        // unnoticed. The listing covers the given folder itself, not its subfolders.
        return QDir(dir).entryList({ "*.partial" }, QDir::AllEntries | QDir::Hidden | QDir::System);
    }

    test::TempFolder folder;
    // Built from folder, so it must stay declared after it: members are initialised in the order
    // of their declaration.
    Files files = Files::rootedAt(folder.path());
};

} // namespace

TEST_F(FilesTest, LocationsDeriveFromTheGivenHome)
{
    EXPECT_EQ(files.homeDirectory(), QDir::cleanPath(folder.path()));
    EXPECT_EQ(files.trashFolder(), folder.file(".Trash"));
    EXPECT_TRUE(files.applicationSupportFolder().startsWith(folder.path()));
    EXPECT_TRUE(files.temporaryFolder().startsWith(folder.path()));
}

TEST_F(FilesTest, MoveAndCopyNeverReplaceWhatIsThere)
{
    struct Case {
        const char* name;
        bool folderSource;
        bool folderTarget;
        bool isMove;
    };
    const Case cases[] = {
        { "move file onto file", false, false, true },
        { "copy file onto file", false, false, false },
        { "move folder onto folder", true, true, true },
        { "copy folder onto folder", true, true, false },
        { "move file onto folder", false, true, true },
        { "copy folder onto file", true, false, false },
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder for each case, case0/ to case5/, so that what one case leaves behind can't
        // decide the next.
        const QString base = QStringLiteral("case%1/").arg(n++);
        // For a folder the file inside is written and its parent taken: in the third case
        // case2/src/inner.txt yields the path of case2/src.
        const QString from = c.folderSource ? QFileInfo(put(base + "src/inner.txt", "source")).absolutePath()
                                            : put(base + "src.txt", "source");
        const QString to = c.folderTarget ? QFileInfo(put(base + "dst/keep.txt", "target")).absolutePath()
                                          : put(base + "dst.txt", "target");
        auto result = c.isMove ? files.move(from, to) : files.copy(from, to);
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error().code, Files::AlreadyExists);
        // Both sides are read after the refusal: the target must keep its own bytes, and a move
        // that failed must not have taken the source away.
        EXPECT_EQ(contents(c.folderTarget ? to + "/keep.txt" : to), QByteArray("target"));
        EXPECT_EQ(contents(c.folderSource ? from + "/inner.txt" : from), QByteArray("source"));
        EXPECT_TRUE(leftovers(folder.file(base)).isEmpty());
    }
}

TEST_F(FilesTest, CopiesAFolderTreeWholeWithLinksAsLinks)
{
    const QString src = folder.file("Project");
    put("Project/a.txt", "alpha");
    put("Project/deep/b.bin", QByteArray(300000, 'x'));
    // The link's target is the relative text a.txt, read against the folder the link lies in.
    ASSERT_TRUE(QFile::link("a.txt", src + "/link"));
    ::chmod(QFile::encodeName(src + "/a.txt").constData(), 0640);

    ASSERT_TRUE(files.copy(src, folder.file("Copy")));
    EXPECT_EQ(contents(folder.file("Copy/a.txt")), QByteArray("alpha"));
    EXPECT_EQ(contents(folder.file("Copy/deep/b.bin")), QByteArray(300000, 'x'));
    // symLinkTarget answers with an absolute path, so a link copied with its relative text points
    // into Copy. A link rewritten to the original's full path would point into Project, and one
    // copied as a plain file would have no target.
    EXPECT_EQ(QFileInfo(folder.file("Copy/link")).symLinkTarget(), folder.file("Copy/a.txt"));
    EXPECT_EQ(QFileInfo(folder.file("Copy/a.txt")).permissions(), QFileInfo(src + "/a.txt").permissions());
    EXPECT_TRUE(leftovers(folder.path()).isEmpty());
    EXPECT_EQ(contents(src + "/a.txt"), QByteArray("alpha")); // the original stays
}

TEST_F(FilesTest, MoveWithinAndAcrossFileSystems)
{
    const QString from = put("report.pdf", "pdf bytes");
    // The refused move must leave the source in place, since the same file is moved for good just
    // below.
    EXPECT_FALSE(files.move(from, folder.file("Documents/report.pdf"))); // no such folder yet
    ASSERT_TRUE(files.createFolder(folder.file("Documents")));
    ASSERT_TRUE(files.move(from, folder.file("Documents/report.pdf")));
    EXPECT_FALSE(files.exists(from));
    EXPECT_EQ(contents(folder.file("Documents/report.pdf")), QByteArray("pdf bytes"));

    // /dev/shm is a separate file system on most machines: the move becomes a
    // checked copy followed by removal.
    struct stat here {
    }, shm {};
    // Equal device numbers mean one file system, where a plain rename would do and the copying
    // path would not be tried. The skip ends the test here, after the move within one file system
    // has been checked.
    if (::stat("/dev/shm", &shm) != 0 || ::stat(QFile::encodeName(folder.path()).constData(), &here) != 0
        || here.st_dev == shm.st_dev)
        GTEST_SKIP() << "no second file system to move across";
    // QTemporaryDir fills in the X's with a unique name and removes the folder when it goes out of
    // scope.
    QTemporaryDir other(QStringLiteral("/dev/shm/morvick-test-XXXXXX"));
    ASSERT_TRUE(other.isValid());
    put("Stack/one.txt", "1");
    put("Stack/sub/two.txt", "2");
    ASSERT_TRUE(files.move(folder.file("Stack"), other.filePath("Stack")));
    EXPECT_FALSE(files.exists(folder.file("Stack")));
    EXPECT_EQ(contents(other.filePath("Stack/sub/two.txt")), QByteArray("2"));
    EXPECT_TRUE(leftovers(other.path()).isEmpty());
}

TEST_F(FilesTest, ResolvesLinksAsFarAsThePathExists)
{
    put("real/file.txt", "x");
    ASSERT_TRUE(QFile::link(folder.file("real"), folder.file("alias")));
    // The expected path is resolved too, since the temporary folder may itself lie behind a link.
    const QString realFolder = QFileInfo(folder.file("real")).canonicalFilePath();
    EXPECT_EQ(Files::resolved(folder.file("alias/file.txt")), realFolder + "/file.txt");
    // Nothing called missing exists, so it can't be a link, and missing/.. cancels out as text:
    // alias/missing/../gone.app becomes gone.app in the real folder, though that file doesn't
    // exist either.
    EXPECT_EQ(Files::resolved(folder.file("alias/missing/../gone.app")), realFolder + "/gone.app");
    // Worked out from the text: the dot goes, b/.. cancels and the closing slash is dropped,
    // leaving /a/c.
    EXPECT_EQ(Files::standardized("/a/./b/../c/"), QStringLiteral("/a/c"));
}

TEST_F(FilesTest, RemovingAFolderLeavesLinkTargetsAlone)
{
    put("outside/precious.txt", "keep");
    put("doomed/x.txt", "x");
    ASSERT_TRUE(QFile::link(folder.file("outside"), folder.file("doomed/link")));
    // The link itself has to be unlinked. A removal that went down through it would delete
    // precious.txt in the other folder.
    ASSERT_TRUE(files.remove(folder.file("doomed")));
    EXPECT_FALSE(files.exists(folder.file("doomed")));
    EXPECT_EQ(contents(folder.file("outside/precious.txt")), QByteArray("keep"));
}

// A volume mounted in a mount namespace of its own (a child's, so the test
// needs no privilege over its own): its mount table tells the watch.
TEST_F(FilesTest, FolderWatchReportsAVolumeMounted)
{
    const QString point = folder.file("point");
    QDir().mkpath(point);
    const QString go = folder.file("go");
    QProcess child;
    // The shell waits for the file go before it mounts, so the watch is in place first and the
    // mount arrives as a change. Private propagation keeps the mount inside the child's namespace.
    // After a mount that worked, sleep keeps that namespace alive; a mount that failed ends the
    // child, which the test answers by skipping.
    child.start(QStringLiteral("unshare"),
                {QStringLiteral("-m"), QStringLiteral("--propagation"), QStringLiteral("private"), QStringLiteral("sh"),
                 QStringLiteral("-c"),
                 QStringLiteral("while [ ! -e '%1' ]; do sleep 0.05; done; mount -t tmpfs morvick-test '%2' && sleep 30")
                     .arg(go, point)});
    if (!child.waitForStarted(5000))
        GTEST_SKIP() << "unshare is not installed";
    FolderWatch watch;
    // The table of the child's namespace once unshare has made it.
    bool watching = false;
    test::waitUntil([&] {
        if (child.state() == QProcess::NotRunning)
            return true;
        const QString table = QStringLiteral("/proc/%1/mountinfo").arg(child.processId());
        // unshare makes the namespace and then turns into the shell under the same process id.
        // Until the exe link ends in sh, as dash and bash do too, the mount table could still be
        // the machine's own, so watchMounts is not called before that.
        watching = QFileInfo(QStringLiteral("/proc/%1/exe").arg(child.processId())).symLinkTarget().endsWith(QLatin1String("sh"))
                   && watch.watchMounts(table);
        return watching;
    }, 10000);
    if (child.state() == QProcess::NotRunning)
        GTEST_SKIP() << "no mount namespace here: " << child.readAllStandardError().toStdString();
    ASSERT_TRUE(watching);
    bool changed = false;
    QObject::connect(&watch, &FolderWatch::mountsChanged, [&] { changed = true; });
    // Lets the shell's loop end, and with it the mount begin. The signal is connected before this,
    // so the change can't be missed.
    put("go", "");
    const bool seen = test::waitUntil([&] { return changed || child.state() == QProcess::NotRunning; }, 10000);
    if (child.state() == QProcess::NotRunning)
        GTEST_SKIP() << "no mount namespace here: " << child.readAllStandardError().toStdString();
    child.kill();
    child.waitForFinished(5000);
    EXPECT_TRUE(seen && changed);
}

TEST_F(FilesTest, FolderWatchReportsNewEntries)
{
    FolderWatch watch;
    EXPECT_FALSE(watch.watch(folder.file("missing")));
    ASSERT_TRUE(watch.watch(folder.path()));
    QStringList seen;
    QEventLoop loop;
    QObject::connect(&watch, &FolderWatch::folderChanged, [&](const QString& changed) {
        seen.append(changed);
        loop.quit();
    });
    // Written before the loop runs: the notice waits until events are handled, so quit() can't
    // come ahead of exec() and be lost.
    put("new.txt", "n");
    // inotify answers through the event loop; the timer only bounds a failure.
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
    ASSERT_FALSE(seen.isEmpty());
    // The signal carries the folder that was given to watch(), not the path of the new entry.
    EXPECT_EQ(seen.first(), folder.path());
}

// A name watch wakes for its names only: a busy folder costs nothing.
TEST_F(FilesTest, FolderWatchForNamesWakesOnlyForThem)
{
    const QString watched = folder.file("top");
    QDir().mkpath(watched);
    // The plain watch on the same folder is the control: it proves that the changes were reported
    // at all, without which a silent name watch would prove nothing.
    FolderWatch names, everything;
    EXPECT_FALSE(names.watchForNames(folder.file("missing"), {"wanted"}));
    ASSERT_TRUE(names.watchForNames(watched, {"wanted", ".also"}));
    ASSERT_TRUE(everything.watch(watched));
    int woken = 0, seen = 0;
    QObject::connect(&names, &FolderWatch::folderChanged, [&](const QString& changed) {
        EXPECT_EQ(changed, watched);
        ++woken;
    });
    QObject::connect(&everything, &FolderWatch::folderChanged, [&] { ++seen; });

    put("top/other.txt", "o");
    QDir().mkpath(folder.file("top/unwanted"));
    // Once the plain watch has heard of them, the name watch had its chance too.
    ASSERT_TRUE(test::waitUntil([&] { return seen >= 1; }));
    test::waitUntil([] { return false; }, 200);
    EXPECT_EQ(woken, 0);

    // The folder is made elsewhere and renamed into place, so the name watch has to notice an
    // entry that is moved in, not just one created there.
    QDir().mkpath(folder.file("made/wanted"));
    ASSERT_TRUE(QDir().rename(folder.file("made/wanted"), watched + "/wanted")) << "moved in";
    EXPECT_TRUE(test::waitUntil([&] { return woken == 1; }));
    EXPECT_EQ(names.nameWatches().value(watched), (QByteArrayList{"wanted", ".also"}));

    // The folder gone: told once more, and no longer watched.
    ASSERT_TRUE(QDir(watched).removeRecursively());
    EXPECT_TRUE(test::waitUntil([&] { return woken == 2 && names.nameWatches().isEmpty(); }));
}
