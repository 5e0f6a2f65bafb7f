#include "dock/interaction/ui/FolderStackView.h"
#include "integrations/files/FileThumbnailService.h"
#include "integrations/files/ui/FileDragSource.h"
#include "support/DrawingThumbnailer.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QScrollArea>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace morvick;
using namespace morvick::test;

namespace {

struct FolderStack : ::testing::Test {
    QTemporaryDir root;
    QString folder = root.filePath(QStringLiteral("Projects"));

    FolderStack() { QDir().mkpath(folder); }

    void touch(const QString& name) const
    {
        QFile file(folder + QLatin1Char('/') + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    static DockShortcut shortcutOf(const QString& path)
    {
        DockShortcut shortcut;
        shortcut.url = QUrl::fromLocalFile(path);
        shortcut.name = QStringLiteral("Projects");
        shortcut.isFolder = true;
        return shortcut;
    }
    static QStringList names(const FolderStackView& stack)
    {
        QStringList result;
        for (const FolderContentItem& item : stack.items())
            result << item.name;
        return result;
    }
};

} // namespace

// The listing runs on the stack's own worker thread; every entry shows, in
// the order people sort names, however many there are.
TEST_F(FolderStack, ListsTheWholeFolderOnItsWorker)
{
    ThreadedWorkers threaded;
    for (int i = 1; i <= 30; ++i)
        touch(QStringLiteral("File %1.txt").arg(i));
    touch(QStringLiteral(".hidden"));
    FolderStackView stack(shortcutOf(folder), false, {});
    ASSERT_TRUE(waitUntil([&] { return stack.itemsVisible(); }));
    EXPECT_EQ(stack.bodyState(), "grid");
    ASSERT_EQ(stack.items().size(), 30) << "no cap on the entries";
    EXPECT_EQ(names(stack).mid(0, 3), (QStringList{"File 1.txt", "File 2.txt", "File 3.txt"}));
    EXPECT_FALSE(names(stack).contains(".hidden"));
    EXPECT_EQ(stack.gridArea()->height(), FolderStackView::gridHeightLimit) << "eight rows scroll";
    EXPECT_EQ(stack.appearance(), 1) << "without animations the cells are there at once";

    // A change to another folder does nothing; to this one, the grid stays
    // while the new listing comes.
    touch(QStringLiteral("File 31.txt"));
    stack.contentsChanged(QUrl::fromLocalFile(root.path()));
    stack.contentsChanged(QUrl::fromLocalFile(folder));
    EXPECT_EQ(stack.bodyState(), "grid");
    ASSERT_TRUE(waitUntil([&] { return stack.items().size() == 31; }));
}

TEST_F(FolderStack, ShowsLoadingThenTheEmptyFolderOrTheFailure)
{
    // A folder the stack cannot list at once waits for its worker.
    const QString missing = root.filePath(QStringLiteral("Gone"));
    FolderStackView failing(shortcutOf(missing), false, {});
    EXPECT_TRUE(failing.loading());
    EXPECT_EQ(failing.bodyState(), "loading");
    QCoreApplication::processEvents();
    EXPECT_FALSE(failing.loading());
    EXPECT_EQ(failing.bodyState(), "error");
    EXPECT_TRUE(failing.error());

    FolderStackView empty(shortcutOf(folder), false, {});
    QCoreApplication::processEvents();
    EXPECT_EQ(empty.bodyState(), "empty");

    // A failure after a listing keeps the items but shows the error.
    touch(QStringLiteral("Plan.txt"));
    empty.load();
    ASSERT_EQ(empty.items().size(), 1);
    QDir(folder).removeRecursively();
    empty.load();
    EXPECT_EQ(empty.bodyState(), "error");
    EXPECT_EQ(empty.items().size(), 1);
}

// Odd entries never hold the stack up: a FIFO named like a picture is not
// read (it would wait for a writer for good), and a name that is no UTF-8 is
// listed as the bytes it is.
TEST_F(FolderStack, OpensOverAFifoAndNamesThatAreNoText)
{
    ThreadedWorkers threaded;
    touch(QStringLiteral("Plan.txt"));
    const QByteArray fifo = QFile::encodeName(folder + QStringLiteral("/pipe.png"));
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
    const NativePath odd = NativePath::fromString(folder).child("caf\xe9.txt");
    ::close(::open(odd.data(), O_WRONLY | O_CREAT, 0600));

    // Should a read wait on the FIFO, this lets it go after a while so the
    // test fails instead of hanging.
    std::atomic<bool> done = false, released = false;
    std::thread guard([&] {
        for (int i = 0; i < 600 && !done; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (!done) {
            released = true;
            const int writer = ::open(fifo.constData(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0)
                ::close(writer);
        }
    });
    {
        FolderStackView stack(shortcutOf(folder), false, {});
        const bool shown = waitUntil([&] { return stack.itemsVisible() && stack.thumbnailCount() == 3; }, 30000);
        done = true;
        guard.join();
        ASSERT_TRUE(shown);
        EXPECT_FALSE(released) << "a read waited on the FIFO";
        EXPECT_EQ(names(stack), (QStringList{"caf\uFFFD.txt", "pipe.png", "Plan.txt"}));
        EXPECT_EQ(NativePath::fromUrl(stack.items()[0].url), odd) << "the item is the file, byte for byte";
    }
    ::unlink(odd.data());
}

// A picture's cell comes from the desktop's shared thumbnail cache: made and
// stored there the first time, in the cache's own naming.
TEST_F(FolderStack, PicturesComeThroughTheSharedThumbnailCache)
{
    ThreadedWorkers threaded;
    QImage picture(400, 300, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const QString path = folder + QStringLiteral("/Photo.png");
    ASSERT_TRUE(picture.save(path));
    touch(QStringLiteral("Notes.txt"));
    const QString cache = root.filePath(QStringLiteral("thumbnails"));
    FolderStackView::Dependencies dependencies;
    dependencies.thumbnailCache = cache;
    FolderStackView stack(shortcutOf(folder), false, dependencies);
    ASSERT_TRUE(waitUntil([&] { return stack.itemsVisible() && stack.thumbnailCount() == 2; }));
    EXPECT_TRUE(QFile::exists(cache + QStringLiteral("/large/") + FileThumbnailService::cacheName(path)));
    EXPECT_FALSE(QFile::exists(cache + QStringLiteral("/large/") + FileThumbnailService::cacheName(folder + QStringLiteral("/Notes.txt"))));
}

// A document the shared cache has nothing of gets the picture the desktop's
// thumbnailing service draws; a folder is never asked for.
TEST_F(FolderStack, DocumentsAreDrawnByTheDesktopsThumbnailingService)
{
    ThreadedWorkers threaded;
    QFile report(folder + QStringLiteral("/Report.pdf"));
    ASSERT_TRUE(report.open(QIODevice::WriteOnly));
    report.write("%PDF-1.4\n");
    report.close();
    QDir().mkpath(folder + QStringLiteral("/Drafts"));
    const QString cache = root.filePath(QStringLiteral("thumbnails"));
    FileThumbnailService thumbnails(cache);
    DrawingThumbnailer thumbnailer(cache, Qt::darkGreen);
    thumbnails.setThumbnailer(&thumbnailer);
    FolderStackView::Dependencies dependencies;
    dependencies.thumbnailCache = cache;
    dependencies.thumbnails = &thumbnails;
    FolderStackView stack(shortcutOf(folder), false, dependencies);
    ASSERT_TRUE(waitUntil([&] { return stack.itemsVisible() && stack.thumbnailCount() == 2; }));
    ASSERT_EQ(names(stack), (QStringList{QStringLiteral("Drafts"), QStringLiteral("Report.pdf")}));
    const auto* source = stack.cell(1)->findChild<FileDragSource*>();
    ASSERT_TRUE(source);
    EXPECT_TRUE(waitUntil([&] { return !source->image.isNull() && source->image.pixelColor(0, 0) == QColor(Qt::darkGreen); }));
    EXPECT_EQ(thumbnailer.asked, QStringList{QStringLiteral("application/pdf")});
}

// A large folder shows a first page of cells, and more as the grid is
// scrolled; every thumbnail comes from the worker, each cell's once.
TEST_F(FolderStack, ShowsALargeFolderPageByPage)
{
    ThreadedWorkers threaded;
    const int count = FolderStackView::pageSize * 3 + 5;
    for (int i = 1; i <= count; ++i)
        touch(QStringLiteral("File %1.txt").arg(i));
    FolderStackView stack(shortcutOf(folder), false, {});
    ASSERT_TRUE(waitUntil([&] { return stack.items().size() == count; }));
    EXPECT_EQ(stack.cellCount(), FolderStackView::pageSize);
    EXPECT_EQ(stack.items().front().name, "File 1.txt");
    EXPECT_EQ(stack.items()[FolderStackView::pageSize].name,
              QStringLiteral("File %1.txt").arg(FolderStackView::pageSize + 1));
    ASSERT_TRUE(waitUntil([&] { return stack.thumbnailCount() == FolderStackView::pageSize; }));
    for (int i = 0; i < 5; ++i)
        stack.showMore();
    EXPECT_EQ(stack.cellCount(), count);
    ASSERT_TRUE(waitUntil([&] { return stack.thumbnailCount() == count; }));
    EXPECT_EQ(stack.cell(count - 1)->accessibleName(), QStringLiteral("File %1.txt").arg(count));
}
