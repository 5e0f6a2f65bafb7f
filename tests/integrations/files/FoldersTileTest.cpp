#include "integrations/files/ui/FoldersTile.h"

#include "integrations/files/FinderFolders.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace morvick {
namespace {

TEST(FoldersTileTest, EachColumnOpensItsFolderAndTellsItsName)
{
    QList<QUrl> opened;
    const QList<FoldersTile::Folder> folders = {
        {QUrl::fromLocalFile(QStringLiteral("/home/ana/Desktop/")), FoldersTile::displayName(QUrl::fromLocalFile(QStringLiteral("/home/ana/Desktop/")))},
        {QUrl::fromLocalFile(QStringLiteral("/home/ana/Documents/")), QStringLiteral("Documents")},
        {QUrl::fromLocalFile(QStringLiteral("/")), FoldersTile::displayName(QUrl::fromLocalFile(QStringLiteral("/")))},
    };
    FoldersTile tile(folders, [&](const QUrl& url) { opened.append(url); });
    EXPECT_EQ(folders[0].name, QStringLiteral("Desktop"));
    EXPECT_EQ(folders[2].name, QStringLiteral("/"));

    const QRectF body(0, 0, 300, 60);
    const DockWidgetView::Face face;
    const QList<QRectF> columns = tile.columns(body);
    ASSERT_EQ(columns.size(), 3);
    auto click = tile.controlAt(body, face, columns[1].center());
    ASSERT_TRUE(click);
    click();
    EXPECT_EQ(opened, QList<QUrl>{folders[1].url});
    EXPECT_FALSE(tile.controlAt(body, face, QPointF(400, 30)));

    EXPECT_EQ(tile.accessibilityValue(), QStringLiteral("Desktop, Documents, /"));
    ASSERT_EQ(tile.actions().size(), 3);
    tile.actions().at(2).run();
    EXPECT_EQ(opened.last(), folders[2].url);
    EXPECT_TRUE(tile.sameAs(FoldersTile(folders, {})));
    EXPECT_FALSE(tile.sameAs(FoldersTile(folders.mid(1), {})));
}

TEST(FinderFoldersTest, TheOfferedFoldersAreTheUserFoldersThenTheBookmarks)
{
    test::TempFolder temp;
    const QString home = temp.file(QStringLiteral("home"));
    const QString config = home + QStringLiteral("/.config");
    QDir().mkpath(config + QStringLiteral("/gtk-3.0"));
    auto write = [](const QString& path, const QByteArray& text) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    write(config + QStringLiteral("/user-dirs.dirs"),
          "# written by xdg-user-dirs-update\n"
          "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
          "XDG_DOWNLOAD_DIR=\"$HOME/Téléchargements\"\n"
          "XDG_PUBLICSHARE_DIR=\"$HOME/\"\n"
          "XDG_MUSIC_DIR=\"/srv/music\"\n"
          "XDG_BROKEN=\"relative\"\n");
    write(config + QStringLiteral("/gtk-3.0/bookmarks"),
          "file://" + home.toUtf8() + "/Projects%20Old Old projects\n"
          "file://" + home.toUtf8() + "/Desktop\n"
          "sftp://server/home\n"
          "not a url\n");
    const QList<OfferedFolder> offered = offeredFinderFolders(home, config);
    QStringList names;
    for (const OfferedFolder& folder : offered)
        names.append(folder.name);
    EXPECT_EQ(names, (QStringList{QStringLiteral("Desktop"), QStringLiteral("Téléchargements"), QStringLiteral("music"),
                                  QStringLiteral("Old projects")}));
    EXPECT_EQ(offered.last().url, QUrl::fromLocalFile(home + QStringLiteral("/Projects Old/")));
    EXPECT_TRUE(offeredFinderFolders(home, temp.file(QStringLiteral("nothing"))).isEmpty());
}

} // namespace
} // namespace morvick
