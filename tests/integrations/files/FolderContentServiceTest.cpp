/*
 * Checks how a folder's content is listed and how dropped files are taken into it. Choosing
 * between move and copy is tested first as a plain table, then with real paths, where the service
 * finds out for itself whether both sides share a volume. The remaining tests write files into
 * temporary folders, call the service, and compare the names or bytes left on disk. The last one
 * also crosses to a second file system, and skips that part where there is none.
 */
#include "integrations/files/FolderContentService.h"
#include "platform/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace morvick;

TEST(FolderContentService, TheDropOperationFollowsTheVolumeAndTheCopyKey)
{
    constexpr Qt::DropActions all = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
    struct Case {
        bool sameVolume;
        Qt::DropActions allowed;
        bool copyRequested;
        Qt::DropAction expected;
    };
    // Without the copy key the volume picks the preferred action and the other one is the
    // fallback. With the key there is no fallback: when the source allows just a move, the answer
    // is IgnoreAction, because a move would take away a file the user asked to keep.
    const Case cases[] = {
        {true, all, false, Qt::MoveAction},                            // within a volume: move
        {false, all, false, Qt::CopyAction},                           // onto another volume: copy
        {true, all, true, Qt::CopyAction},                             // Option asks for a copy
        {true, Qt::MoveAction, true, Qt::IgnoreAction},                // ... which the source refuses
        {false, Qt::MoveAction, false, Qt::MoveAction},                // copy not allowed: move
        {true, Qt::CopyAction, false, Qt::CopyAction},                 // move not allowed: copy
        {true, Qt::LinkAction, false, Qt::IgnoreAction},               // neither: nothing
    };
    for (const Case& c : cases)
        EXPECT_EQ(FolderContentService::chooseDropOperation(c.sameVolume, c.allowed, c.copyRequested), c.expected)
            << c.sameVolume << " " << int(c.allowed) << " " << c.copyRequested;
}

TEST(FolderContentService, DropsOnAFolderOfTheSameDiskMoveAndNeverIntoThemselves)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString folder = root.filePath(QStringLiteral("Projects"));
    const QString inner = folder + QStringLiteral("/Inner");
    QDir().mkpath(inner);
    QFile file(root.filePath(QStringLiteral("plan.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // Empty locations are enough here, as the tests pass full paths.
    const Files files(Files::Locations{});
    const FolderContentService service(files);
    const QList<QUrl> plan{QUrl::fromLocalFile(file.fileName())};
    constexpr Qt::DropActions all = Qt::CopyAction | Qt::MoveAction;
    // The file and the folder lie in the same temporary directory, so they share a volume and a
    // plain drop is a move; the copy key in the next call turns it into a copy.
    EXPECT_EQ(service.dropOperation(plan, QUrl::fromLocalFile(folder), all, false), Qt::MoveAction);
    EXPECT_EQ(service.dropOperation(plan, QUrl::fromLocalFile(folder), all, true), Qt::CopyAction);
    // Inner lies inside Projects, so this would put a folder into its own subfolder. The answer is
    // to ignore it although both actions are allowed.
    EXPECT_EQ(service.dropOperation({QUrl::fromLocalFile(folder)}, QUrl::fromLocalFile(inner), all, false),
              Qt::IgnoreAction);
    // A target that does not exist takes no drop.
    EXPECT_EQ(service.dropOperation(plan, QUrl::fromLocalFile(root.filePath(QStringLiteral("missing"))), all, false),
              Qt::IgnoreAction);
}

TEST(FolderContentService, ListsAFolderAsPeopleSortNames)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    for (const char* name : {"b.txt", "A.txt", "a10.txt", "a9.txt", "a09b.txt", ".hidden", "Z 2", "z 10"}) {
        QFile file(root.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const Files files(Files::Locations{});
    const FolderContentService service(files);
    const auto listed = service.contents(QUrl::fromLocalFile(root.path()));
    ASSERT_TRUE(listed);
    QStringList names;
    for (const FolderContentItem& item : *listed)
        names << item.name;
    // Digits compare as numbers and case is ignored. In "a9.txt" and "a09b.txt" the numbers are
    // equal, so "." against "b" decides; "a10.txt" follows because 10 is more than 9, and "Z 2"
    // comes before "z 10" for the same reason. The name with a leading dot is left out.
    EXPECT_EQ(names, (QStringList{"A.txt", "a9.txt", "a09b.txt", "a10.txt", "b.txt", "Z 2", "z 10"}));
}

// The names a folder's ".hidden" lists stay out, as in the file managers.
TEST(FolderContentService, LeavesOutWhatTheFoldersHiddenListNames)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    for (const char* name : {"keep.txt", "secret.txt", "build", "Keep"}) {
        QFile file(root.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QFile hidden(root.filePath(QStringLiteral(".hidden")));
    ASSERT_TRUE(hidden.open(QIODevice::WriteOnly));
    // Each line tries one edge: a Windows line ending, a plain name, an empty line, "keep", which
    // equals neither "Keep" nor "keep.txt", and a name with no file and no line break after it.
    hidden.write("secret.txt\r\nbuild\n\nkeep\nmissing.txt");
    // Closing writes the buffered text out, so the listing below can read it.
    hidden.close();
    const Files files(Files::Locations{});
    const auto listed = FolderContentService(files).contents(QUrl::fromLocalFile(root.path()));
    ASSERT_TRUE(listed);
    QStringList names;
    for (const FolderContentItem& item : *listed)
        names << item.name;
    EXPECT_EQ(names, (QStringList{"Keep", "keep.txt"})) << "names are matched whole, case and all";
}

TEST(FolderContentService, DropsTakeFreeNamesAndAMoveOntoAnotherDiskIsACopyThenARemoval)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    // Makes the parent folders as well, so a test can name a nested path straight away. A failed
    // ASSERT leaves this lambda and not the test around it.
    auto write = [](const QString& path, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    // A file that cannot be opened reads as empty. The expected texts are not empty, so a missing
    // file shows up as a mismatch.
    auto read = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QString folder = root.filePath(QStringLiteral("Projects"));
    // Three files of one name and different text: the text found under each name later tells which
    // file went where.
    write(folder + QStringLiteral("/plan.txt"), "kept");
    write(root.filePath(QStringLiteral("elsewhere/plan.txt")), "moved");
    write(root.filePath(QStringLiteral("other/plan.txt")), "copied");
    const Files files(Files::Locations{});
    const FolderContentService service(files);
    const QUrl target = QUrl::fromLocalFile(folder);

    // The last argument chooses between moving (false) and copying (true). The order matters for
    // the names: "plan.txt" is taken, so the first drop becomes "plan 2.txt" and the second "plan
    // 3.txt".
    ASSERT_TRUE(service.moveItems({QUrl::fromLocalFile(root.filePath(QStringLiteral("elsewhere/plan.txt")))}, target, false));
    ASSERT_TRUE(service.moveItems({QUrl::fromLocalFile(root.filePath(QStringLiteral("other/./plan.txt")))}, target, true));
    EXPECT_EQ(read(folder + QStringLiteral("/plan.txt")), QByteArray("kept")) << "nothing is replaced";
    EXPECT_EQ(read(folder + QStringLiteral("/plan 2.txt")), QByteArray("moved"));
    EXPECT_EQ(read(folder + QStringLiteral("/plan 3.txt")), QByteArray("copied"));
    // The moved source is gone, while the copied one below is still in its place.
    EXPECT_FALSE(QFile::exists(root.filePath(QStringLiteral("elsewhere/plan.txt"))));
    EXPECT_TRUE(QFile::exists(root.filePath(QStringLiteral("other/plan.txt"))));
    // The root folder contains the target, so taking it in would put it inside itself.
    EXPECT_FALSE(service.canAccept({QUrl::fromLocalFile(QStringLiteral("/"))}, target));
    // A folder is numbered before what follows its last dot.
    write(folder + QStringLiteral("/Photos.2024/a.jpg"), "first");
    write(root.filePath(QStringLiteral("camera/Photos.2024/b.jpg")), "second");
    ASSERT_TRUE(service.moveItems({QUrl::fromLocalFile(root.filePath(QStringLiteral("camera/Photos.2024")))}, target, true));
    EXPECT_EQ(read(folder + QStringLiteral("/Photos 2.2024/b.jpg")), QByteArray("second"));

    // Another file system: the memory disk, where there is one.
    QTemporaryDir memory(QStringLiteral("/dev/shm/morvick-test-XXXXXX"));
    struct stat a, b;
    // The device numbers are read only when both stat calls succeeded. If they are equal, the
    // temporary folder is on the memory disk too, and the move would not cross file systems.
    if (!memory.isValid() || ::stat("/dev/shm", &a) != 0 || ::stat(QFile::encodeName(root.path()).constData(), &b) != 0
        || a.st_dev == b.st_dev)
        GTEST_SKIP() << "no second file system here";
    write(memory.filePath(QStringLiteral("notes/a.txt")), "across");
    // A rename cannot cross file systems, so the folder has to be copied with its content and the
    // source removed after that. The two checks below look at one half each.
    ASSERT_TRUE(service.moveItems({QUrl::fromLocalFile(memory.filePath(QStringLiteral("notes")))}, target, false));
    EXPECT_EQ(read(folder + QStringLiteral("/notes/a.txt")), QByteArray("across"));
    EXPECT_FALSE(QFile::exists(memory.filePath(QStringLiteral("notes"))));
}
