/*
 * Drops files on folder tiles and on the trash, working on real files in a temporary home, and
 * follows them to their new place by content. Transfers go through the store's folder transfer
 * worker. In most tests a drop has done its work when the call returns, so results are checked
 * straight away. The last two tests use real worker threads and hold the queue with a Gate, to see
 * what quitting does with transfers that have not run yet.
 */
#include "dock/model/DockStoreTestWorld.h"

#include "foundation/SerialWorker.h"
#include "integrations/files/TrashService.h"
#include "support/TestSupport.h"

#include <condition_variable>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace morvick {
namespace {

// A file whose name may hold any bytes, written without passing through text.
NativePath putBytes(const NativePath& path, const QByteArray& contents)
{
    QDir().mkpath(path.parent().toString());
    // The path goes to the system as raw bytes; QFile would take it as text and could not name
    // such a file.
    const int fd = ::open(path.data(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(::write(fd, contents.constData(), size_t(contents.size())), ssize_t(contents.size()));
    ::close(fd);
    return path;
}

// Reads up to 64 bytes, which is enough for the short texts used here. A file that cannot be
// opened gives "<missing>", so absence can be compared like any content.
QByteArray contentsOf(const NativePath& path)
{
    const int fd = ::open(path.data(), O_RDONLY);
    if (fd < 0)
        return "<missing>";
    char buffer[64];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    ::close(fd);
    return QByteArray(buffer, int(std::max<ssize_t>(n, 0)));
}

class DockStoreDropsTest : public ::testing::Test {
protected:
    ~DockStoreDropsTest() override
    {
        // Qt cannot remove names that are no UTF-8: clear them by bytes first.
        (void)world.platform.files().remove(home());
    }
    NativePath home() const { return NativePath::fromString(world.desktop.homeFolder()); }
    // Creates the folder too, so a drop always has an existing target.
    QUrl folder(const QString& relative) const
    {
        QDir().mkpath(world.desktop.homeFolder() + "/" + relative);
        return QUrl::fromLocalFile(world.desktop.homeFolder() + "/" + relative);
    }

    test::DockStoreTestWorld world;
};

TEST_F(DockStoreDropsTest, TheRootAndEveryAncestorAreRefusedAsFolderDrops)
{
    DockStore& store = world.makeStore();
    const QUrl inbox = folder("Projects/Inbox");
    const QString links = world.desktop.homeFolder() + "/Links";
    QDir().mkpath(links);
    ASSERT_TRUE(QFile::link(world.desktop.homeFolder() + "/Projects", links + "/to-projects"));
    ASSERT_TRUE(QFile::link("/", links + "/to-root"));
    ASSERT_TRUE(QFile::link(links + "/gone", links + "/dangling"));
    // Each entry is the target itself, a folder above it or a link to nothing. Carrying Projects
    // into Projects/Inbox would put a folder inside itself, for a copy as much as for a move.
    const QUrl refused[] = {
        QUrl::fromLocalFile("/"),
        QUrl::fromLocalFile(world.desktop.homeFolder()),
        QUrl::fromLocalFile(world.desktop.homeFolder() + "/Projects/"),
        QUrl::fromLocalFile(links + "/to-projects"), // an ancestor through a link
        QUrl::fromLocalFile(links + "/to-root"),
        QUrl::fromLocalFile(links + "/dangling"), // nothing there
        inbox,
    };
    for (const QUrl& item : refused) {
        EXPECT_FALSE(store.dropFilesOnFolder({ item }, inbox, DockStore::dragOperationMove)) << item.toString().toStdString();
        EXPECT_FALSE(store.dropFilesOnFolder({ item }, inbox, DockStore::dragOperationCopy)) << item.toString().toStdString();
    }
    // The refusals came before anything was queued.
    EXPECT_EQ(store.pendingFolderTransfers(), 0);
    EXPECT_TRUE(QFileInfo(world.desktop.homeFolder() + "/Projects/Inbox").isDir());
}

TEST_F(DockStoreDropsTest, NamesThatAreNoUtf8TravelAsTheirBytes)
{
    DockStore& store = world.makeStore();
    const NativePath desktop = home().child("Desktop");
    // A name with a byte that is no UTF-8, beside the name text would make of it.
    const NativePath odd = putBytes(desktop.child("Report \xff.txt"), "odd");
    // The bytes EF BF BD are U+FFFD, the character a decoder puts in place of a byte such as FF. A
    // path that passes through text on its way would therefore name this file and not the odd one.
    const NativePath sibling = putBytes(desktop.child("Report \xef\xbf\xbd.txt"), "sibling");
    // As a file manager hands it over: the byte percent-escaped.
    const QUrl dropped(QString::fromLatin1("file://" + desktop.bytes().toPercentEncoding("/") + "/Report%20%FF.txt"));
    // Makes sure that %FF was read back as the single byte before the drops rely on it.
    ASSERT_EQ(NativePath::fromUrl(dropped), odd);
    const QUrl inbox = folder("Inbox");
    const NativePath inboxPath = home().child("Inbox");

    ASSERT_TRUE(store.dropFilesOnFolder({ dropped }, inbox, DockStore::dragOperationCopy));
    EXPECT_EQ(contentsOf(inboxPath.child("Report \xff.txt")), "odd");
    ASSERT_TRUE(store.dropFilesOnFolder({ dropped }, inbox, DockStore::dragOperationMove));
    // The copy already holds the plain name, so the moved file gets a number in front of the
    // extension and the copy is not overwritten.
    EXPECT_EQ(contentsOf(inboxPath.child("Report \xff 2.txt")), "odd");
    EXPECT_EQ(contentsOf(odd), "<missing>");
    EXPECT_EQ(contentsOf(sibling), "sibling"); // the other file never moved
    EXPECT_FALSE(store.errorMessage());

    // The trash takes the right one too.
    const NativePath again = putBytes(desktop.child("Report \xff.txt"), "again");
    ASSERT_TRUE(store.dropOnTrash({ again.toUrl() }, false));
    EXPECT_EQ(contentsOf(again), "<missing>");
    EXPECT_EQ(contentsOf(sibling), "sibling");
    EXPECT_EQ(contentsOf(NativePath::fromString(world.desktop.trashFolder()).child("Report \xff.txt")), "again");
}

TEST_F(DockStoreDropsTest, NamesAtTheLengthLimitAreCopiedAndNumbered)
{
    DockStore& store = world.makeStore();
    // 251 letters and the four bytes of ".txt" make 255, the usual limit for one file name.
    const QByteArray longName = QByteArray(251, 'n') + ".txt"; // 255 bytes
    const NativePath source = putBytes(home().child("Desktop").child(longName), "long");
    const QUrl inbox = folder("Inbox");
    ASSERT_TRUE(store.dropFilesOnFolder({ source.toUrl() }, inbox, DockStore::dragOperationCopy));
    // The second copy needs a number, and " 2" would bring the name to 257 bytes. The stem must be
    // shortened to make room, while the extension stays.
    ASSERT_TRUE(store.dropFilesOnFolder({ source.toUrl() }, inbox, DockStore::dragOperationCopy));
    EXPECT_FALSE(store.errorMessage()) << store.errorMessage().value_or(QString()).toStdString();
    const QStringList copies = QDir(inbox.toLocalFile()).entryList(QDir::Files | QDir::Hidden);
    ASSERT_EQ(copies.size(), 2);
    for (const QString& copy : copies) {
        EXPECT_LE(copy.toUtf8().size(), 255);
        EXPECT_TRUE(copy.endsWith(".txt"));
    }
    EXPECT_TRUE(copies.contains(QString::fromLatin1(longName)));
}

TEST_F(DockStoreDropsTest, RemovingAWebLinkNeverRemovesAFileShortcut)
{
    DockStore& store = world.makeStore();
    const QString file = world.file("Desktop/notes.txt");
    // A web link whose path spells the file's path.
    const QUrl web(QStringLiteral("https://example.com") + file);
    store.addShortcuts({ QUrl::fromLocalFile(file) });
    // The web link is not in the dock yet, so this must change nothing.
    store.removeItem(web);
    ASSERT_EQ(store.shortcuts().size(), 1);

    store.addShortcuts({ web });
    store.removeItem(web);
    ASSERT_EQ(store.shortcuts().size(), 1);
    EXPECT_TRUE(store.shortcuts().first().url.isLocalFile());
}

TEST_F(DockStoreDropsTest, AFailedMoveToTheTrashIsToldToTheUser)
{
    DockStore& store = world.makeStore();
    const QString vanishing = world.file("Desktop/vanishing.txt");
    QFile::remove(vanishing);
    // The drop is accepted although the file is already gone. The failure shows up only in the
    // attempt itself, so it is told through the message and not through the return value.
    ASSERT_TRUE(store.dropOnTrash({ QUrl::fromLocalFile(vanishing) }, false));
    ASSERT_TRUE(store.errorMessage());
    EXPECT_TRUE(store.errorMessage()->contains("vanishing.txt"));
    EXPECT_FALSE(store.trash().errorMessage()); // handed over, not shown twice
}

// Holds a serial worker's queue until opened.
class Gate {
public:
    // Returns at once if the gate is open already, since the condition is checked before sleeping.
    // Nothing closes a gate again.
    void wait()
    {
        std::unique_lock lock(m_mutex);
        m_wake.wait(lock, [this] { return m_open; });
    }
    void open()
    {
        {
            // The flag is set under the lock, so a waiter cannot miss it between checking the
            // condition and falling asleep. The lock is released before the wake-up, so the waiter
            // can go on directly.
            std::lock_guard lock(m_mutex);
            m_open = true;
        }
        m_wake.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_open = false;
};

// Kept outside the tests because a Qt message handler is a plain function and cannot capture
// anything.
QStringList capturedWarnings;
void captureWarnings(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtWarningMsg)
        capturedWarnings.append(message);
}

TEST_F(DockStoreDropsTest, TransfersUnderWayAtQuitAreAwaitedWithinTheBound)
{
    // The job posted below waits for a gate that this thread opens later, so it has to run on
    // another thread.
    test::ThreadedWorkers threads;
    DockStore& store = world.makeStore();
    const QString moving = world.file("Desktop/moving.txt");
    const QUrl inbox = folder("Inbox");

    Gate gate;
    store.folderTransferWorker().post([&gate] { gate.wait(); }); // a long transfer ahead of it
    ASSERT_TRUE(store.dropFilesOnFolder({ QUrl::fromLocalFile(moving) }, inbox, DockStore::dragOperationMove));
    bool done = false;
    store.prepareForTermination([&] { done = true; });
    // The transfer is still queued behind the gate, so quitting has to wait for it.
    EXPECT_FALSE(done);
    // Once quitting, nothing more is taken that could not be carried out.
    EXPECT_FALSE(store.dropFilesOnFolder({ QUrl::fromLocalFile(world.file("Desktop/late.txt")) }, inbox,
        DockStore::dragOperationMove));
    EXPECT_FALSE(store.dropOnTrash({ QUrl::fromLocalFile(world.file("Desktop/late.txt")) }, false));

    gate.open();
    ASSERT_TRUE(test::waitUntil([&] { return done; }));
    EXPECT_TRUE(QFile::exists(inbox.toLocalFile() + "/moving.txt"));
    EXPECT_EQ(store.pendingFolderTransfers(), 0);
    // Everything ended within the allowed time, so no step is listed as given up.
    EXPECT_TRUE(store.terminationTimedOut().isEmpty());
}

TEST_F(DockStoreDropsTest, ATransferThatCannotRunBeforeTheEndIsReported)
{
    test::ThreadedWorkers threads;
    DockStore& store = world.makeStore();
    const QString moving = world.file("Desktop/moving.txt");
    const QUrl inbox = folder("Inbox");

    Gate gate;
    SerialWorker& worker = store.folderTransferWorker();
    // The blocking job must be running, not queued, when the store goes:
    // a queued one would be dropped and nothing would hold the worker.
    test::Latch entered;
    worker.post([&gate, &entered] {
        entered.open();
        gate.wait(); // never done in time
    });
    ASSERT_TRUE(entered.wait());
    ASSERT_TRUE(store.dropFilesOnFolder({ QUrl::fromLocalFile(moving) }, inbox, DockStore::dragOperationMove));
    bool done = false;
    store.prepareForTermination([&] { done = true; });
    // Time moves on while the gate stays shut, so it is the time limit that ends the wait and not
    // the transfer.
    world.scheduler.advance(DockStore::terminationStepTimeout * 4);
    ASSERT_TRUE(done);
    EXPECT_EQ(store.terminationTimedOut(), QStringList { QStringLiteral("folder transfers") });

    capturedWarnings.clear();
    // Installed just for the destruction of the store, and the previous handler is put back before
    // the results are checked.
    const QtMessageHandler previous = qInstallMessageHandler(captureWarnings);
    // The long transfer ends only once the store is going: the queued one is dropped then.
    std::thread opener([&] {
        worker.waitForIdle();
        gate.open();
    });
    // The blocking job is still running when the store starts to go, which is why another thread
    // has to open the gate.
    world.store.reset();
    // The thread uses the gate and the worker by reference, so it has to end before they go out of
    // scope.
    opener.join();
    qInstallMessageHandler(previous);
    EXPECT_TRUE(QFile::exists(moving)); // nothing was changed
    // One dropped transfer gives exactly one warning, and the next check wants the file named in
    // it, so the log tells what was left where it was.
    ASSERT_EQ(capturedWarnings.filter("could not run before quitting").size(), 1) << capturedWarnings.join('\n').toStdString();
    EXPECT_TRUE(capturedWarnings.filter("could not run before quitting").first().contains("moving.txt"));
}

} // namespace
} // namespace morvick
