#include "integrations/files/TrashService.h"

#include "foundation/Scheduler.h"
#include "platform/Files.h"
#include "platform/linux/LinuxTrash.h"
#include "platform/sim/SimTrash.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QThread>
#include <atomic>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace morvick {
namespace {

// Makes the parent folders first, so tests can name nested paths freely. An existing file is
// overwritten. The ASSERT leaves only this helper when opening fails: the calling test is marked
// failed but runs on. The file is closed on return, so a count made right after sees it complete.
void put(const QString& path, const QByteArray& bytes = "x")
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A Trash whose items lie straight in the folders given.
class ListedTrash final : public Trash {
public:
    explicit ListedTrash(QList<NativePath> folders)
        : folders(std::move(folders))
    {
    }
    // An empty folder list yields a default path here instead of an out-of-range access, which
    // lets the test count a Trash without folders.
    QString homeFolder() const override { return folders.value(0).toString(); }
    QList<NativePath> itemFolders() const override { return folders; }
    // Moving fails on purpose: this class exists for its folder list, and nothing here moves a
    // file through it.
    Result<NativePath> moveToTrash(const NativePath&) const override { return trashError(MoveFailed, {}); }
    QList<NativePath> folders;
};

// ListedTrash does not override countItems, so this runs the counting inherited from Trash, with
// the service's own cap for each folder.
Trash::Contents countTrashItems(const QList<NativePath>& folders)
{
    return ListedTrash(folders).countItems(TrashService::maximumEntriesPerFolder);
}

TEST(TrashCountTest, CountsEntriesWithinTheCapAndSkipsHousekeeping)
{
    test::TempFolder folder;
    put(folder.file("only/.DS_Store"));
    put(folder.file("only/.localized"));
    // 600 entries lie well above the cap of 512, so the count has to stop early in this folder.
    for (int i = 0; i < 600; ++i)
        put(folder.file(QStringLiteral("full/%1").arg(i)));
    put(folder.file("two/a"));
    put(folder.file("two/b"));
    put(folder.file("plain-file"));
    const auto path = [&](const char* name) { return NativePath::fromString(folder.file(name)); };

    EXPECT_EQ(countTrashItems({}), (Trash::Contents { 0, true }));
    EXPECT_EQ(countTrashItems({ path("missing") }), (Trash::Contents { 0, true }));
    EXPECT_EQ(countTrashItems({ path("only") }), (Trash::Contents { 0, true }));
    // A folder that does not exist adds nothing and still leaves the second value true: 2 + 0
    // items, readable.
    EXPECT_EQ(countTrashItems({ path("two"), path("missing") }), (Trash::Contents { 2, true }));
    // A plain file in place of a folder turns the second value false, but the folder after it is
    // still counted, so the 2 survives.
    EXPECT_EQ(countTrashItems({ path("plain-file"), path("two") }), (Trash::Contents { 2, false }));
    // Only the first 512 entries read count, "." and ".." among them when read.
    const Trash::Contents full = countTrashItems({ path("full") });
    // The lower bound is 512 less the two entries "." and "..", for when the directory read
    // returns them and they use up places under the cap.
    EXPECT_GE(full.count, 510);
    EXPECT_LE(full.count, 512);
}

// Members are initialized in the order they are declared: trashFolder is computed from folder, and
// trash from trashFolder, so reordering them would read unconstructed members.
class TrashServiceTest : public ::testing::Test {
protected:
    test::TempFolder folder;
    ManualScheduler scheduler;
    QString trashFolder = folder.file("home/.Trash");
    SimTrash trash { trashFolder };
};

TEST_F(TrashServiceTest, StateFollowsTheTrashAndMovesInto)
{
    TrashService service(trash, scheduler);
    service.start();
    EXPECT_TRUE(service.isStarted());
    EXPECT_FALSE(service.isFull());
    EXPECT_TRUE(service.readable());
    const qint64 revision = service.visualRevision();

    put(folder.file("home/Desktop/a.txt"));
    put(folder.file("home/Desktop/b.txt"));
    // The batch names a.txt twice and includes a web address. Neither may count as an item or
    // leave an error, so four URLs end as two items in the Trash.
    service.recycle({ QUrl::fromLocalFile(folder.file("home/Desktop/a.txt")),
        QUrl::fromLocalFile(folder.file("home/Desktop/a.txt")), QUrl("https://example.com/"),
        QUrl::fromLocalFile(folder.file("home/Desktop/b.txt")) });
    // No ThreadedWorkers exist in this test, so the moves are already finished when recycle
    // returns and nothing has to be awaited.
    EXPECT_EQ(service.recyclingCount(), 0);
    EXPECT_TRUE(QFile::exists(trashFolder + "/a.txt"));
    EXPECT_TRUE(QFile::exists(trashFolder + "/b.txt"));
    EXPECT_TRUE(service.isFull());
    EXPECT_EQ(service.itemCount(), 2);
    EXPECT_GT(service.visualRevision(), revision);
    EXPECT_FALSE(service.errorMessage());

    // Emptied behind our back: the slow poll notices within its interval.
    QDir(trashFolder).removeRecursively();
    // Advancing by the sum of both spans lets a poll fall after the last count has become old
    // enough to be repeated.
    scheduler.advance(TrashService::recountAfter + TrashService::pollInterval);
    EXPECT_FALSE(service.isFull());
    EXPECT_EQ(service.itemCount(), 0);

    // A failure is for the user; the rest of the batch still goes.
    put(folder.file("home/c.txt"));
    // The missing file comes first, so c.txt arriving in the Trash proves that a failure does not
    // end the batch.
    service.recycle({ QUrl::fromLocalFile(folder.file("home/gone.txt")), QUrl::fromLocalFile(folder.file("home/c.txt")) });
    ASSERT_TRUE(service.errorMessage());
    EXPECT_TRUE(service.errorMessage()->contains("gone.txt")) << service.errorMessage()->toStdString();
    EXPECT_TRUE(QFile::exists(trashFolder + "/c.txt"));
    service.stop();
    EXPECT_FALSE(service.isStarted());
}

// An emptying redraws the tile for what it erased, not when it found nothing.
TEST_F(TrashServiceTest, AnEmptyingRedrawsForWhatItErased)
{
    TrashService service(trash, scheduler);
    service.start();
    for (const int items : { 0, 2 }) {
        // The Trash folder need not exist on the first pass, and with no items put() would not
        // create it; on the second pass mkpath simply succeeds.
        ASSERT_TRUE(QDir().mkpath(trashFolder));
        for (int i = 0; i < items; ++i)
            put(trashFolder + QStringLiteral("/item %1").arg(i));
        // A forced count brings the service up to date before the baseline is taken, so the
        // revision steps of this refresh stay out of the difference measured below.
        service.requestRefresh(true);
        ASSERT_EQ(service.itemCount(), items);
        const qint64 before = service.visualRevision();
        // The callback stands in for the alert; returning true is the user's consent to empty.
        service.confirmAndEmpty([](const AlertRequest&) { return true; });
        ASSERT_FALSE(service.emptying());
        EXPECT_EQ(service.itemCount(), 0);
        EXPECT_FALSE(service.errorMessage());
        // The start's step; then one for the items erased and one for the count that fell.
        EXPECT_EQ(service.visualRevision() - before, items > 0 ? 3 : 1) << items << " items";
    }
}

TEST_F(TrashServiceTest, EmptyingATrashWhoseFilesIsALinkErasesNothingAndSaysSo)
{
    test::ThreadedWorkers threads;
    put(folder.file("Documents/report.txt"), "keep");
    const QString home = folder.file("data/Trash");
    // Creates the Trash with its info folder but leaves "files" out, because that name must be
    // free for the link below.
    ASSERT_TRUE(QDir().mkpath(home + "/info"));
    ::chmod(QFile::encodeName(home).constData(), 0700);
    // "files" now leads to Documents, which holds one report. Counting through the link would show
    // 1 item, and erasing through it would delete the user's document.
    ASSERT_EQ(::symlink(QFile::encodeName(folder.file("Documents")).constData(),
                  QFile::encodeName(home + "/files").constData()),
        0);
    // The empty mount list confines this Trash to its home folder, so volumes of the machine
    // running the test cannot add items.
    LinuxTrash linked(home, ::getuid(), [] { return QList<LinuxTrash::Mount> {}; });
    TrashService service(linked, scheduler);
    service.start();
    // Counting happens on a worker thread, so the unreadable state has to be awaited before the
    // item count means anything.
    ASSERT_TRUE(test::waitUntil([&] { return !service.readable(); }));
    EXPECT_EQ(service.itemCount(), 0) << "the linked folder's items are not the Trash's";
    service.confirmAndEmpty([](const AlertRequest&) { return true; });
    ASSERT_TRUE(test::waitUntil([&] { return !service.emptying(); }));
    // The document behind the link must outlive the emptying; this is the loss the test guards
    // against.
    EXPECT_TRUE(QFile::exists(folder.file("Documents/report.txt")));
    ASSERT_TRUE(service.errorMessage());
    EXPECT_TRUE(service.errorMessage()->contains(home + "/files")) << service.errorMessage()->toStdString();
    EXPECT_TRUE(service.errorMessage()->startsWith("Some items could not be deleted (1). "))
        << "one refusal is told as such too";
}

// Another program's first move to the Trash on a volume makes the volume's
// Trash: it is counted then, not at the poll's next recount.
TEST_F(TrashServiceTest, AVolumesTrashMadeAfterStartIsCountedAtOnce)
{
    const QByteArray uid = QByteArray::number(qulonglong(::getuid()));
    const NativePath volume = NativePath::fromString(folder.file("volume"));
    ASSERT_TRUE(QDir().mkpath(volume.toString()));
    // This local Trash hides the fixture's SimTrash. Its one mount is an ordinary temporary folder
    // presented as an ext4 volume, with no Trash folder on it when the service starts.
    LinuxTrash trash(folder.file("data/Trash"), ::getuid(), [=] { return QList<LinuxTrash::Mount> { { volume, "ext4" } }; });
    TrashService service(trash, scheduler);
    service.start();
    EXPECT_EQ(service.itemCount(), 0);
    // Far less time than the poll waits before it counts again goes by.
    const auto settles = [&](qint64 count) {
        // Two clocks move here. Each round gives real file notifications 50 ms to arrive, using a
        // condition that never holds, and then advances the scheduler by watchDelay so a delayed
        // refresh can run. It gives up after 100 rounds, about 5 seconds of waiting.
        for (int i = 0; i < 100 && service.itemCount() != count; ++i) {
            test::waitUntil([] { return false; }, 50);
            scheduler.advance(TrashService::watchDelay);
        }
        return service.itemCount() == count;
    };
    const QString volumeTrash = volume.child(".Trash-" + uid).toString();
    const auto throwAway = [&](const QString& name) {
        ASSERT_TRUE(QDir().mkpath(volumeTrash + "/info"));
        // The mode is set explicitly because the one mkpath gives depends on the process's umask.
        ASSERT_EQ(::chmod(QFile::encodeName(volumeTrash).constData(), 0700), 0);
        put(volumeTrash + "/files/" + name);
    };

    throwAway("photo.jpg");
    EXPECT_TRUE(settles(1));
    EXPECT_TRUE(service.isFull());
    // Removed as a whole, and made again: both seen.
    ASSERT_TRUE(QDir(volumeTrash).removeRecursively());
    // Falling back to 0 also shows that the watch survives the removal of the folder it was
    // following.
    EXPECT_TRUE(settles(0));
    EXPECT_FALSE(service.isFull());
    // The first file recreates the whole Trash and the second follows at once. The count must
    // settle at 2 whether one refresh sees both or a later one catches up.
    throwAway("a.txt");
    put(volumeTrash + "/files/b.txt");
    EXPECT_TRUE(settles(2));
    service.stop();
}

// A Trash whose calls wait until the test lets them go, on the worker's thread.
class HeldTrash final : public Trash {
public:
    // Keeps a reference to the wrapped Trash, which must therefore outlive this object and its
    // pending calls.
    explicit HeldTrash(const Trash& inner)
        : inner(inner)
    {
    }
    QString homeFolder() const override { return inner.homeFolder(); }
    QList<NativePath> itemFolders() const override
    {
        // Decided when asked, handed over when let go.
        const QList<NativePath> folders = stale ? QList<NativePath> { *stale } : inner.itemFolders();
        wait();
        return folders;
    }
    // Waits before passing the move on, so the file stays where it was until release().
    Result<NativePath> moveToTrash(const NativePath& path) const override
    {
        wait();
        return inner.moveToTrash(path);
    }
    void hold()
    {
        std::lock_guard lock(mutex);
        held = true;
    }
    // Clears the flag under the lock and notifies after leaving it, so a woken worker does not run
    // straight into a mutex still held here.
    void release()
    {
        {
            std::lock_guard lock(mutex);
            held = false;
        }
        wake.notify_all();
    }

    // Returns at once unless held. The predicate is checked again on each wake-up, so a spurious
    // one does not let a call through.
    void wait() const
    {
        std::unique_lock lock(mutex);
        wake.wait(lock, [this] { return !held; });
    }
    const Trash& inner;
    // While set, itemFolders answers with this one path instead of the real folders. It is atomic
    // because the test thread writes it while a worker may read it, and the path it points to must
    // stay alive meanwhile.
    std::atomic<const NativePath*> stale = nullptr;

private:
    mutable std::mutex mutex;
    mutable std::condition_variable wake;
    bool held = false;
};

TEST_F(TrashServiceTest, MovesAndCountsRunOnTheirOwnThreadsAndLateCountsAreDropped)
{
    test::ThreadedWorkers threads;
    HeldTrash held(trash);
    TrashService service(held, scheduler);
    QList<qint64> counts;
    // Records the count at each change, so a wrong value that shows only briefly is caught even
    // when a later count replaces it.
    QObject::connect(&service, &Observable::changed, [&] { counts.append(service.itemCount()); });

    // A count under way when the service stops must not land: it would say 3.
    put(trashFolder + "/old.txt");
    for (const char* name : { "elsewhere/1", "elsewhere/2", "elsewhere/3" })
        put(folder.file(name));
    const NativePath elsewhere = NativePath::fromString(folder.file("elsewhere"));
    // The wrong folder and the hold are both set before the refresh is requested, so that count
    // picks up "elsewhere" with its 3 files and blocks before it can report.
    held.stale = &elsewhere;
    held.hold();
    service.requestRefresh(true);
    service.stop();
    held.stale = nullptr;
    held.release();
    service.start();
    // The count after the restart reads the real Trash, which holds just old.txt.
    ASSERT_TRUE(test::waitUntil([&] { return service.itemCount() == 1; }));
    EXPECT_FALSE(counts.contains(3));
    EXPECT_TRUE(service.isFull());

    // A move waits on its thread while the main thread goes on.
    put(folder.file("home/doc.txt"));
    held.hold();
    service.recycle({ QUrl::fromLocalFile(folder.file("home/doc.txt")) });
    EXPECT_EQ(service.recyclingCount(), 1);
    bool idle = false;
    QObject context;
    // Registered while a move is pending, so the callback must wait for it and not run at once.
    service.whenRecyclingIdle(&context, [&] { idle = true; });
    EXPECT_FALSE(idle);
    held.release();
    ASSERT_TRUE(test::waitUntil([&] { return idle; }));
    EXPECT_EQ(service.recyclingCount(), 0);
    EXPECT_TRUE(QFile::exists(trashFolder + "/doc.txt"));
    // The folder watch may see the move first: its refresh waits on the
    // scheduler, and follows the count under way.
    ASSERT_TRUE(test::waitUntil([&] {
        scheduler.advance(TrashService::watchDelay);
        return service.itemCount() == 2;
    }));
}

// Counts as a script says, the first one held until let go.
class ScriptedTrash final : public Trash {
public:
    QString homeFolder() const override { return {}; }
    QList<NativePath> itemFolders() const override { return {}; }
    Result<NativePath> moveToTrash(const NativePath&) const override { return trashError(MoveFailed, {}); }
    // Replaces the counting as a whole, so the empty folder list above is not consulted.
    Contents countItems(int) const override
    {
        std::unique_lock lock(mutex);
        wake.wait(lock, [this] { return !held; });
        // Takes values from the front while more than one remains and then repeats the last: {3,
        // 1} yields 3, 1, 1 and so on. An empty script yields 0.
        const qint64 count = script.size() > 1 ? script.takeFirst() : script.value(0);
        return {count, true};
    }
    // Installs the script and the hold under one lock, so no worker can take a value from the new
    // script before it is held.
    void run(QList<qint64> counts)
    {
        std::lock_guard lock(mutex);
        script = std::move(counts);
        held = true;
    }
    void release()
    {
        {
            std::lock_guard lock(mutex);
            held = false;
        }
        wake.notify_all();
    }

private:
    mutable std::mutex mutex;
    mutable std::condition_variable wake;
    mutable QList<qint64> script;
    bool held = false;
};

// A Trash that takes every item at once, whose counts wait until let go and
// whose emptying fails for each of `refusals`.
class TakingTrash final : public Trash {
public:
    QString homeFolder() const override { return {}; }
    QList<NativePath> itemFolders() const override { return {}; }
    // Reports success without touching the disk, so a test may recycle a path that does not exist.
    Result<NativePath> moveToTrash(const NativePath& path) const override { return path; }
    Contents countItems(int) const override
    {
        std::unique_lock lock(mutex);
        wake.wait(lock, [this] { return !held; });
        return {0, true};
    }
    // Does not wait, unlike countItems: hold() delays the counts and not the erasing.
    Erased eraseAll() const override { return {0, refusals}; }
    void hold(bool on)
    {
        {
            std::lock_guard lock(mutex);
            held = on;
        }
        wake.notify_all();
    }
    // Not covered by the mutex, so it is filled before an emptying is started.
    QList<Error> refusals;

private:
    mutable std::mutex mutex;
    mutable std::condition_variable wake;
    bool held = false;
};

TEST(TrashActionsTest, AMoveFillsTheTileAtOnceAndEachActionStartsWithoutTheLastFailure)
{
    test::ThreadedWorkers threads;
    ManualScheduler scheduler;
    TakingTrash trash;
    TrashService service(trash, scheduler);
    service.setErrorMessage(QStringLiteral("earlier"));
    // With counts held, a full tile can come only from the finished move. A count would say 0 and
    // turn it empty again.
    trash.hold(true);
    const qint64 revision = service.visualRevision();
    service.recycle({QUrl::fromLocalFile(QStringLiteral("/tmp/some-file"))});
    EXPECT_FALSE(service.errorMessage()) << "cleared when the move starts";
    ASSERT_TRUE(test::waitUntil([&] { return service.recyclingCount() == 0; }));
    EXPECT_TRUE(service.isFull()) << "full before any count says so";
    EXPECT_GT(service.visualRevision(), revision);
    trash.hold(false);

    // Emptying: a step at once, then every refusal counted with the first one's words.
    ASSERT_TRUE(test::waitUntil([&] { return !service.isFull(); })); // the forced count after the move
    trash.refusals = {Error{QStringLiteral("test"), 1, QStringLiteral("first refused")},
                      Error{QStringLiteral("test"), 2, QStringLiteral("second refused")}};
    service.setErrorMessage(QStringLiteral("earlier"));
    const qint64 before = service.visualRevision();
    trash.hold(true);
    service.confirmAndEmpty([](const AlertRequest&) { return true; });
    EXPECT_TRUE(service.emptying());
    // The step comes as the emptying starts, before anything is known to be erased.
    EXPECT_EQ(service.visualRevision(), before + 1);
    EXPECT_FALSE(service.errorMessage());
    trash.hold(false);
    ASSERT_TRUE(test::waitUntil([&] { return !service.emptying(); }));
    // Both refusals are in the number, but only the first one's text is quoted.
    EXPECT_EQ(service.errorMessage(), QStringLiteral("Some items could not be deleted (2). first refused"));
}

TEST(TrashRefreshTest, ACountUnderWayIsKeptForWatchEventsAndOnlyAForcedRequestDropsIt)
{
    test::ThreadedWorkers threads;
    ManualScheduler scheduler;
    ScriptedTrash trash;
    TrashService service(trash, scheduler);
    QList<qint64> counts;
    QObject::connect(&service, &Observable::changed, [&] { counts.append(service.itemCount()); });

    // A request while a count runs keeps that count and brings one more.
    trash.run({3, 1});
    service.start();
    service.requestRefresh(false);
    trash.release();
    ASSERT_TRUE(test::waitUntil([&] { return service.itemCount() == 1; }));
    EXPECT_TRUE(counts.contains(3));

    // A forced one drops what the running count finds.
    trash.run({2, 4});
    service.requestRefresh(false);
    service.requestRefresh(true);
    trash.release();
    ASSERT_TRUE(test::waitUntil([&] { return service.itemCount() == 4; }));
    EXPECT_FALSE(counts.contains(2));
}

} // namespace
} // namespace morvick
