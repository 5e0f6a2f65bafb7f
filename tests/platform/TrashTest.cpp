/*
 * Moves files into simulated and Linux trashes inside a temporary folder and checks where they
 * land, what is recorded and what is refused. LinuxTrash receives its home folder, user id and
 * mount list from the test, so volumes are ordinary folders that the list declares to be mounts.
 * Paths are handled as bytes, because file names need not be valid text. The later tests count and
 * erase the contents and check that nothing outside a trash is touched.
 */
#include "platform/Files.h"
#include "platform/linux/LinuxTrash.h"
#include "platform/sim/SimTrash.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimeZone>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace morvick {
namespace {

class TrashTest : public ::testing::Test {
protected:
    // Qt cannot remove names that are no UTF-8: clear the folder by bytes first.
    ~TrashTest() override { (void)Files::rootedAt(folder.path()).remove(root()); }

    // Writes a file below the root, replacing an existing one, and returns its path. The parent
    // folders are made through Qt, so their names must be valid text; the last name may hold any
    // bytes.
    NativePath put(const QByteArray& relative, const QByteArray& bytes = "x") const
    {
        const NativePath path = root().child(relative);
        QDir().mkpath(path.parent().toString());
        // QFile cannot name every byte: write through the descriptor instead.
        const int fd = ::open(path.data(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        EXPECT_GE(fd, 0) << path.bytes().toStdString();
        EXPECT_EQ(::write(fd, bytes.constData(), size_t(bytes.size())), ssize_t(bytes.size()));
        ::close(fd);
        return path;
    }
    // Reads at most 256 bytes, enough for the short files here. It follows links, and the marker
    // for a file that cannot be opened keeps it apart from an empty one.
    static QByteArray contents(const NativePath& path)
    {
        const int fd = ::open(path.data(), O_RDONLY);
        if (fd < 0)
            return "<missing>";
        char buffer[256];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        ::close(fd);
        return QByteArray(buffer, int(std::max<ssize_t>(n, 0)));
    }
    // Does not follow links, so a link whose target is gone still counts as existing.
    static bool exists(const NativePath& path)
    {
        struct stat st;
        return ::lstat(path.data(), &st) == 0;
    }
    NativePath root() const { return NativePath::fromString(folder.path()); }

    test::TempFolder folder;
};

TEST_F(TrashTest, SimulatedTrashTakesFreeNames)
{
    // Three items with the same name come from three folders, so the second and third need a free
    // name.
    SimTrash trash(folder.file(".Trash"));
    const NativePath first = put("a/Notes.txt", "1");
    const NativePath second = put("b/Notes.txt", "2");
    // The file inside is just a means to create the folder; its parent, named Notes.txt, is the
    // item.
    const NativePath folderItem = put("c/Notes.txt/x", "3").parent();
    auto one = trash.moveToTrash(first);
    auto two = trash.moveToTrash(second);
    auto three = trash.moveToTrash(folderItem);
    ASSERT_TRUE(one && two && three);
    EXPECT_EQ(one->toString(), folder.file(".Trash/Notes.txt"));
    // For a file the number goes before the extension, so the type stays recognisable.
    EXPECT_EQ(two->toString(), folder.file(".Trash/Notes 2.txt"));
    EXPECT_EQ(three->toString(), folder.file(".Trash/Notes.txt 2")); // a folder keeps its whole name
    EXPECT_EQ(contents(*two), QByteArray("2"));
    EXPECT_EQ(trash.itemFolders(), QList<NativePath> { NativePath::fromString(folder.file(".Trash")) });
    // The Trash itself, what lies in it and what holds it stay where they are.
    for (const NativePath& refused : { NativePath::fromString(folder.file(".Trash")), *one, root() })
        EXPECT_EQ(trash.moveToTrash(refused).error().code, int(Trash::NotTrashable)) << refused.bytes().toStdString();
}

TEST_F(TrashTest, HomeTrashKeepsWhereEachItemCameFromAsBytes)
{
    const QDateTime when(QDate(2024, 3, 1), QTime(12, 30, 5));
    // With an empty mount list the items go to the home Trash, and the fixed time makes the
    // deletion date predictable.
    LinuxTrash trash(folder.file("data/Trash"), ::getuid(), [] { return QList<LinuxTrash::Mount> {}; },
        [when] { return when; });
    const NativePath home = NativePath::fromString(folder.file("data/Trash"));
    // A name that is no UTF-8 and its sibling that text would mistake for it.
    const NativePath odd = put("Desktop/a\xff.txt", "odd");
    // Decoding the single byte FF as UTF-8 gives the replacement character, whose own bytes are EF
    // BF BD. Code that went through text would therefore move this file instead of the other.
    const NativePath sibling = put("Desktop/a\xef\xbf\xbd.txt", "sibling");
    const NativePath again = put("Other/a\xff.txt", "again");
    // A legal name of 254 bytes. Its record needs 10 more for ".trashinfo", which makes 264 and
    // exceeds the usual limit of 255.
    const NativePath longName = put("Desktop/" + QByteArray(250, 'L') + ".txt", "long");

    auto first = trash.moveToTrash(odd);
    // Must come after the first move: it finds the name taken and gets the number 2.
    auto second = trash.moveToTrash(again);
    auto third = trash.moveToTrash(longName);
    ASSERT_TRUE(first && second && third);
    EXPECT_EQ(*first, home.child("files").child("a\xff.txt"));
    EXPECT_EQ(*second, home.child("files").child("a\xff 2.txt"));
    EXPECT_EQ(contents(*first), "odd");
    EXPECT_EQ(contents(sibling), "sibling");
    EXPECT_FALSE(exists(odd));
    // The record percent-encodes the original path byte by byte and leaves the slashes as they
    // are.
    EXPECT_EQ(contents(home.child("info").child("a\xff.txt.trashinfo")),
        "[Trash Info]\nPath=" + odd.bytes().toPercentEncoding("/") + "\nDeletionDate=2024-03-01T12:30:05\n");
    EXPECT_TRUE(contents(home.child("info").child("a\xff.txt.trashinfo")).contains("a%FF.txt"));
    // The name is shortened to at most 245 bytes so that item and record can share it, while the
    // extension is kept.
    EXPECT_LE(third->fileName().size() + 10, 255);
    EXPECT_TRUE(third->fileName().endsWith(".txt"));
    EXPECT_TRUE(exists(home.child("info").child(third->fileName() + ".trashinfo")));
    EXPECT_EQ(trash.itemFolders(), QList<NativePath> { home.child("files") });
}

TEST_F(TrashTest, LinksGoThemselvesAndWhatCannotGoIsRefused)
{
    LinuxTrash trash(folder.file("data/Trash"), ::getuid(), [] { return QList<LinuxTrash::Mount> {}; });
    const NativePath target = put("real.txt", "kept");
    const NativePath link = root().child("alias.txt");
    // The link holds an absolute target, so it still resolves after the move.
    ASSERT_EQ(::symlink(target.data(), link.data()), 0);
    auto moved = trash.moveToTrash(link);
    ASSERT_TRUE(moved);
    EXPECT_EQ(contents(target), "kept");
    EXPECT_EQ(contents(*moved), "kept"); // the link, still pointing at it

    const NativePath home = NativePath::fromString(folder.file("data/Trash"));
    struct Case {
        NativePath path;
        Trash::ErrorCode code;
    };
    // Besides a missing file, these are the places that cannot go: the Trash, an item already in
    // it, a folder that holds it and the root of the file system.
    const Case cases[] = {
        { root().child("missing.txt"), Trash::NotFound },
        { home, Trash::NotTrashable },
        { *moved, Trash::NotTrashable },
        { root().child("data"), Trash::NotTrashable }, // holds the Trash
        { NativePath("/"), Trash::NotTrashable },
    };
    for (const Case& c : cases) {
        const auto refused = trash.moveToTrash(c.path);
        ASSERT_FALSE(refused) << c.path.bytes().toStdString();
        EXPECT_EQ(refused.error().domain, QString::fromLatin1(Trash::errorDomain));
        EXPECT_EQ(refused.error().code, int(c.code)) << c.path.bytes().toStdString();
    }
}

// Follows the choice between the two places of the trash specification: .Trash/uid when the shared
// folder is a real directory with the sticky bit, otherwise .Trash-uid beside it. When that one is
// a link, the volume has no usable Trash.
TEST_F(TrashTest, VolumeTrashesAreUsedOnlyWhenSafe)
{
    LinuxTrash trash(folder.file("data/Trash"), ::getuid(), [] { return QList<LinuxTrash::Mount> {}; });
    const QByteArray uid = QByteArray::number(qulonglong(::getuid()));
    // lay prepares the volume's top folder before the question is asked.
    struct Case {
        const char* what;
        std::function<void(const NativePath& top)> lay;
        QByteArray expected; // relative to the top, empty: none
    };
    const Case cases[] = {
        { "no shared Trash", [](const NativePath&) {}, ".Trash-" + uid },
        { "a sticky shared Trash",
            [](const NativePath& top) { ::mkdir(top.child(".Trash").data(), 01777); }, ".Trash/" + uid },
        { "a shared Trash without the sticky bit",
            [](const NativePath& top) { ::mkdir(top.child(".Trash").data(), 0777); }, ".Trash-" + uid },
        { "a shared Trash that is a link",
            [](const NativePath& top) {
                ::mkdir(top.child("elsewhere").data(), 01777);
                ::chmod(top.child("elsewhere").data(), 01777);
                ::symlink("elsewhere", top.child(".Trash").data());
            },
            ".Trash-" + uid },
        { "an own Trash that is a link",
            [uid](const NativePath& top) {
                ::mkdir(top.child("elsewhere").data(), 0700);
                ::symlink("elsewhere", top.child(".Trash-" + uid).data());
            },
            "" },
    };
    int n = 0;
    for (const Case& c : cases) {
        // A fresh top folder for each case, volume1 to volume5, keeps the layouts apart.
        const NativePath top = root().child("volume" + QByteArray::number(++n));
        ASSERT_EQ(::mkdir(top.data(), 0755), 0);
        c.lay(top);
        // The mode given to mkdir is cut down by the umask; with 022 the folder would end up as
        // 755 plus the sticky bit. Setting it again gives the exact mode.
        if (QByteArray(c.what) == "a sticky shared Trash")
            ::chmod(top.child(".Trash").data(), 01777);
        // Looking comes before making, since the second call creates the folder that the first
        // must not find.
        EXPECT_EQ(trash.volumeTrash(top, false), std::nullopt) << c.what; // nothing made when only looking
        const auto found = trash.volumeTrash(top, true);
        if (c.expected.isEmpty())
            EXPECT_EQ(found, std::nullopt) << c.what;
        else
            EXPECT_EQ(found, top.child(c.expected)) << c.what;
    }
}

TEST_F(TrashTest, CountedFoldersAreTheHomeTrashAndThoseOfLocalVolumes)
{
    const QByteArray uid = QByteArray::number(qulonglong(::getuid()));
    const NativePath disk = root().child("disk"), network = root().child("network");
    for (const NativePath& top : { disk, network })
        ASSERT_TRUE(QDir().mkpath(top.child(".Trash-" + uid).toString()));
    // Three kinds of volume: disk has a Trash and is local, network has one but is an nfs4 mount,
    // and bare is local without a Trash. Just the first adds a folder to the list.
    LinuxTrash trash(folder.file("data/Trash"), ::getuid(), [=, this] {
        return QList<LinuxTrash::Mount> { { disk, "ext4" }, { network, "nfs4" }, { root().child("bare"), "xfs" } };
    });
    // The home Trash is listed first, although nothing has been moved into it.
    EXPECT_EQ(trash.itemFolders(),
        (QList<NativePath> { NativePath::fromString(folder.file("data/Trash/files")),
            disk.child(".Trash-" + uid).child("files") }));

    // Lines in the form of Linux's mountinfo. The fifth field is the folder, and the type follows
    // the lone dash, since the number of optional fields before it varies. The octal code 040
    // stands for a space, and a line that does not fit is skipped, so three lines give two mounts.
    const auto mounts = LinuxTrash::parseMountTable(
        "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
        "40 22 8:17 / /media/me/My\\040Disk rw master:2 - vfat /dev/sdb1 rw\n"
        "broken line\n");
    ASSERT_EQ(mounts.size(), 2);
    EXPECT_EQ(mounts[1].folder.bytes(), "/media/me/My Disk");
    EXPECT_EQ(mounts[1].type, QStringLiteral("vfat"));
    EXPECT_TRUE(LinuxTrash::isLocalVolumeType(mounts[0].type));
    EXPECT_FALSE(LinuxTrash::isLocalVolumeType(QStringLiteral("nfs4")));
}

// Where a volume's Trash would be made is watched only while it has none.
TEST_F(TrashTest, VolumesWithoutATrashTellWhereOneWouldBeMade)
{
    const QByteArray uid = QByteArray::number(qulonglong(::getuid()));
    const NativePath bare = root().child("bare"), shared = root().child("shared"), done = root().child("done"),
                     network = root().child("network");
    for (const NativePath& top : { bare, shared, done, network })
        ASSERT_TRUE(QDir().mkpath(top.toString()));
    ASSERT_TRUE(QDir().mkpath(shared.child(".Trash").toString()));
    // Set explicitly because mkpath makes folders without the sticky bit, and without it the
    // shared Trash would not be used.
    ASSERT_EQ(::chmod(shared.child(".Trash").data(), 01777), 0);
    ASSERT_TRUE(QDir().mkpath(done.child(".Trash-" + uid).toString()));
    ASSERT_EQ(::chmod(done.child(".Trash-" + uid).data(), 0700), 0);
    // bare is listed twice, as a folder mounted over itself would be, and must still give a single
    // birthplace.
    LinuxTrash trash(folder.file("data/Trash"), ::getuid(), [=] {
        return QList<LinuxTrash::Mount> { { bare, "ext4" }, { bare, "ext4" }, { shared, "vfat" }, { done, "xfs" },
            { network, "nfs4" } };
    });
    // On bare either name may appear in the top folder. On shared the user's folder may appear
    // inside .Trash or beside it, so two places are named. done already has its Trash and network
    // is not local, so neither is listed.
    EXPECT_EQ(trash.birthplaces(),
        (QList<Trash::Birthplace> { { bare, { ".Trash", ".Trash-" + uid } }, { shared.child(".Trash"), { uid } },
            { shared, { ".Trash-" + uid } } }));
}

TEST_F(TrashTest, EmptyingNeverReachesOutsideTheTrash)
{
    const QByteArray uid = QByteArray::number(qulonglong(::getuid()));
    // The folder that the links below point to. Its two files have to survive each case, one
    // directly inside and one a level deeper.
    const NativePath outside = put("Documents/keep.txt", "mine").parent();
    put("Documents/sub/deep.txt", "mine too");
    struct Case {
        const char* what;
        // Lays out a home Trash at data/Trash and a volume top at volume/.
        std::function<void(const NativePath& home, const NativePath& volume)> lay;
        // The number of items the count has to report, 0 where the Trash is refused.
        qint64 counted;
        bool refused; // reported to the user
        QByteArray kept = {}; // an item of the home Trash a refusal leaves in place
    };
    const NativePath volumeTrashFolder = root().child("volume").child(".Trash-" + uid);
    // Makes the parent folders first, so a link can be placed in a folder that does not exist yet.
    const auto link = [](const NativePath& target, const NativePath& at) {
        QDir().mkpath(at.parent().toString());
        ASSERT_EQ(::symlink(target.data(), at.data()), 0) << at.bytes().toStdString();
    };
    // The chmod after mkdir gives the exact mode whatever the umask is, which matters because the
    // modes decide whether a Trash is accepted.
    const auto mkdirs = [](const NativePath& path, mode_t mode = 0700) {
        QDir().mkpath(path.parent().toString());
        ::mkdir(path.data(), mode);
        ::chmod(path.data(), mode);
    };
    const Case cases[] = {
        { "home files is a link",
            [&](const NativePath& home, const NativePath&) {
                mkdirs(home);
                mkdirs(home.child("info"));
                // Emptying files would delete the user's documents if this link were followed.
                link(outside, home.child("files"));
            },
            0, true },
        { "home info is a link",
            [&](const NativePath& home, const NativePath&) {
                mkdirs(home);
                mkdirs(home.child("files"));
                // Here files is a proper folder with an item in it, but the records would be
                // erased through the link. The Trash is refused as a whole, so the count is 0 and
                // the item stays.
                link(outside, home.child("info"));
                ::close(::open(home.child("files").child("trashed.txt").data(), O_WRONLY | O_CREAT, 0600));
            },
            0, true, "files/trashed.txt" },
        { "the home Trash itself is a link",
            [&](const NativePath& home, const NativePath&) { link(outside, home); }, 0, true },
        { "files that others may write in",
            [&](const NativePath& home, const NativePath&) {
                mkdirs(home);
                // Others could exchange entries in such a folder while it is being emptied, so its
                // mode alone is a reason to refuse it.
                mkdirs(home.child("files"), 0777);
                ASSERT_EQ(::symlink(outside.child("keep.txt").data(), home.child("files").child("x").data()), 0);
            },
            0, true },
        { "a volume's files is a link",
            [&](const NativePath&, const NativePath& volume) {
                mkdirs(volume, 0755);
                // The volume's Trash itself has the right owner and mode; just the files folder
                // within it leads elsewhere.
                mkdirs(volume.child(".Trash-" + uid));
                link(outside, volume.child(".Trash-" + uid).child("files"));
            },
            0, true },
        { "an item that is a link, and a folder holding one",
            [&](const NativePath& home, const NativePath&) {
                mkdirs(home);
                mkdirs(home.child("files"));
                // The link is an item of its own: it is erased, and the folder it points to is
                // left alone.
                link(outside, home.child("files").child("alias"));
                // Sits one level deeper, so it is not counted but still met while folder is
                // erased. The items are alias and folder, which gives 2.
                link(outside, home.child("files").child("folder").child("inner-alias"));
                const NativePath locked = home.child("files").child("folder").child("read-only");
                // Made writable first so that a file can be put in; the folder is closed to 0500
                // afterwards. Removing a file needs write permission on its folder, so the erasing
                // has to cope with that.
                mkdirs(locked);
                ::close(::open(locked.child("file").data(), O_WRONLY | O_CREAT, 0400));
                ::chmod(locked.data(), 0500);
            },
            2, false },
    };
    int n = 0;
    for (const Case& c : cases) {
        // Home and volume get a new base in each case, while the documents outside are shared by
        // all of them.
        const NativePath base = root().child("case" + QByteArray::number(++n));
        const NativePath home = base.child("data").child("Trash");
        const NativePath volume = base.child("volume");
        c.lay(home, volume);
        LinuxTrash trash(home.toString(), ::getuid(), [volume] {
            // A tmpfs volume: its Trash is one the move may use.
            return QList<LinuxTrash::Mount> { { volume, QStringLiteral("tmpfs") } };
        });
        // Counted before anything is erased, and the refusal must already show here: a Trash that
        // will not be emptied is not counted either.
        EXPECT_EQ(trash.countItems(512).count, c.counted) << c.what;
        const QList<Error> failures = trash.eraseAll().failures;
        EXPECT_EQ(!failures.isEmpty(), c.refused) << c.what;
        if (c.refused && !failures.isEmpty()) {
            EXPECT_TRUE(failures.first().message.contains(QStringLiteral("was erased"))) << c.what;
        }
        // Checked in each case, refused or not.
        EXPECT_EQ(contents(outside.child("keep.txt")), "mine") << c.what;
        EXPECT_EQ(contents(outside.child("sub").child("deep.txt")), "mine too") << c.what;
        if (!c.refused) {
            // The names can be read at all because the files folder itself stays; just its
            // contents are gone.
            EXPECT_TRUE(Files::entryNames(home.child("files"))->isEmpty()) << c.what;
        }
        if (!c.kept.isEmpty()) {
            EXPECT_TRUE(exists(home.child(c.kept))) << c.what << ": a refused Trash is left as it is";
        }
    }
}

TEST_F(TrashTest, EveryVolumeTrashTheMoveMayUseIsCountedAndEmptied)
{
    const QByteArray uid = QByteArray::number(qulonglong(::getuid()));
    const NativePath memory = root().child("memory");
    const NativePath own = memory.child(".Trash-" + uid);
    // Two items, a.txt and folder, with one file inside the folder and one record for a.txt.
    for (const char* sub : { "files/a.txt", "files/folder/b.txt", "info/a.txt.trashinfo" })
        put("memory/.Trash-" + uid + "/" + sub);
    // mkpath leaves the mode to the umask, and a files folder that others may write in would be
    // refused.
    for (const NativePath& folder : { own, own.child("files"), own.child("info") })
        ::chmod(folder.data(), 0700);
    LinuxTrash trash(folder.file("data/Trash"), ::getuid(),
        [memory] { return QList<LinuxTrash::Mount> { { memory, QStringLiteral("tmpfs") } }; });
    EXPECT_TRUE(trash.itemFolders().contains(own.child("files")));
    // Just the top level of files counts: b.txt is part of folder, and the record is no item.
    EXPECT_EQ(trash.countItems(512), (Trash::Contents { 2, true }));
    const Trash::Erased erased = trash.eraseAll();
    EXPECT_TRUE(erased.failures.isEmpty());
    EXPECT_EQ(erased.deleted, 2) << "the items, not their records";
    EXPECT_EQ(trash.countItems(512), (Trash::Contents { 0, true }));
    // The record goes together with its item, although it is not part of the deleted number.
    EXPECT_TRUE(Files::entryNames(own.child("info"))->isEmpty());
    EXPECT_TRUE(exists(own.child("files"))); // the Trash itself stays
}

// An item on a volume whose Trash the tile would never look at goes to the
// home Trash instead: whatever a move fills is counted and emptied.
TEST_F(TrashTest, AnItemOnAVolumeWhoseTrashIsNotCountedGoesHome)
{
    const QByteArray uid = QByteArray::number(qulonglong(::getuid()));
    const NativePath memory("/dev/shm");
    // The device numbers have to differ, or the item would lie on the home Trash's own volume. An
    // existing Trash there also leads to a skip, because the test removes the one it finds
    // afterwards and must not take somebody's own.
    struct stat here {}, there {};
    if (::stat(root().data(), &here) != 0 || ::stat(memory.data(), &there) != 0 || here.st_dev == there.st_dev
        || exists(memory.child(".Trash-" + uid)) || exists(memory.child(".Trash")))
        GTEST_SKIP() << "needs /dev/shm as a volume of its own, with no Trash on it";
    // Removes itself and whatever is left inside at the end of the test.
    QTemporaryDir items(QStringLiteral("/dev/shm/morvick-trash-XXXXXX"));
    ASSERT_TRUE(items.isValid());
    struct Case {
        const char* what;
        QList<LinuxTrash::Mount> mounts;
    };
    const Case cases[] = {
        // A folder on a device of its own that is no mount (a subvolume, say).
        { "a volume the mount table does not list", {} },
        { "a network volume", { { memory, QStringLiteral("nfs4") } } },
    };
    int n = 0;
    for (const Case& c : cases) {
        // A new home Trash for each case, so the count of 1 at the end covers this case's item
        // alone.
        const NativePath home = root().child("home" + QByteArray::number(++n)).child("Trash");
        LinuxTrash trash(home.toString(), ::getuid(), [&c] { return c.mounts; });
        const NativePath item = NativePath::fromString(items.filePath(QStringLiteral("note%1.txt").arg(n)));
        QFile(item.toString()).open(QIODevice::WriteOnly);
        // Item and home Trash lie on different devices, where a plain rename fails, so the move
        // has to carry the contents over.
        const auto moved = trash.moveToTrash(item);
        // Looked up and cleaned away before the assertions, since a failed ASSERT_TRUE leaves the
        // test at once and would leave the folder behind.
        const bool madeOnTheVolume = exists(memory.child(".Trash-" + uid));
        if (madeOnTheVolume) // not left on a shared machine
            (void)Files::rootedAt(QStringLiteral("/dev/shm")).remove(memory.child(".Trash-" + uid));
        ASSERT_TRUE(moved) << c.what << ": " << moved.error().message.toStdString();
        EXPECT_EQ(*moved, home.child("files").child(item.fileName())) << c.what;
        EXPECT_FALSE(madeOnTheVolume) << c.what;
        EXPECT_EQ(trash.countItems(512), (Trash::Contents { 1, true })) << c.what;
    }
}

TEST(LinuxTrashLocationTest, FollowsTheDataHomeFileManagersUse)
{
    // qgetenv returns an empty value both for an unset and for an empty variable, so whether it
    // was set is remembered separately.
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    const bool had = qEnvironmentVariableIsSet("XDG_DATA_HOME");
    qunsetenv("XDG_DATA_HOME");
    EXPECT_EQ(LinuxTrash::homeTrashFor("/home/me"), QStringLiteral("/home/me/.local/share/Trash"));
    // A relative value is treated like an unset one and leads to the default below the given home
    // folder.
    qputenv("XDG_DATA_HOME", "relative/data");
    EXPECT_EQ(LinuxTrash::homeTrashFor("/home/me"), QStringLiteral("/home/me/.local/share/Trash"));
    qputenv("XDG_DATA_HOME", "/data/me");
    EXPECT_EQ(LinuxTrash::homeTrashFor("/home/me"), QStringLiteral("/data/me/Trash"));
    // The environment belongs to the whole process, so later tests would otherwise see the value
    // set here.
    if (had)
        qputenv("XDG_DATA_HOME", saved);
    else
        qunsetenv("XDG_DATA_HOME");
}

} // namespace
} // namespace morvick
