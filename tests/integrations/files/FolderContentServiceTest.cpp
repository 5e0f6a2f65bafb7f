#include "integrations/files/FolderContentService.h"
#include "platform/Files.h"

#include <QDir>
#include <QFile>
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
    const Files files(Files::Locations{});
    const FolderContentService service(files);
    const QList<QUrl> plan{QUrl::fromLocalFile(file.fileName())};
    constexpr Qt::DropActions all = Qt::CopyAction | Qt::MoveAction;
    EXPECT_EQ(service.dropOperation(plan, QUrl::fromLocalFile(folder), all, false), Qt::MoveAction);
    EXPECT_EQ(service.dropOperation(plan, QUrl::fromLocalFile(folder), all, true), Qt::CopyAction);
    EXPECT_EQ(service.dropOperation({QUrl::fromLocalFile(folder)}, QUrl::fromLocalFile(inner), all, false),
              Qt::IgnoreAction);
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
    EXPECT_EQ(names, (QStringList{"A.txt", "a9.txt", "a09b.txt", "a10.txt", "b.txt", "Z 2", "z 10"}));
}
