#include "dock/interaction/ui/FolderStackView.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QScrollArea>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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
