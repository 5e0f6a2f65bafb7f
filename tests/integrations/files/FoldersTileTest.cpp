/*
 * Checks the tile that shows folders in columns and the functions that decide which folders, names
 * and icons it gets. The tile is tested without a window: it is given a rectangle, and the test
 * asks what lies at a point and runs what it gets back. The folder functions read the
 * user-dirs.dirs and GTK bookmark files that the tests write into a temporary home. The last test
 * loads icons from a small theme and follows the size of the table that keeps them, which is
 * shared by the whole process.
 */
#include "integrations/files/ui/FoldersTile.h"

#include "integrations/files/FinderFolders.h"
#include "platform/Files.h"
#include "platform/Images.h"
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
    // The callback records each URL, so the test can see what a click would have opened.
    FoldersTile tile(folders, [&](const QUrl& url) { opened.append(url); });
    EXPECT_EQ(folders[0].name, QStringLiteral("Desktop"));
    // The root has no last path component to use as a name, so it is shown as "/".
    EXPECT_EQ(folders[2].name, QStringLiteral("/"));

    const QRectF body(0, 0, 300, 60);
    const DockWidgetView::Face face;
    const QList<QRectF> columns = tile.columns(body, face);
    ASSERT_EQ(columns.size(), 3);
    // controlAt() returns the action for a point without running it, and an empty function where
    // there is none. Nothing is opened until click() is called.
    auto click = tile.controlAt(body, face, columns[1].center());
    ASSERT_TRUE(click);
    click();
    EXPECT_EQ(opened, QList<QUrl>{folders[1].url});
    // The body is 300 wide, so x = 400 is outside every column.
    EXPECT_FALSE(tile.controlAt(body, face, QPointF(400, 30)));

    EXPECT_EQ(tile.toolTipAt(body, face, columns[0].center()), QStringLiteral("Desktop")) << "the name, not the path";
    EXPECT_EQ(tile.accessibilityValue(), QStringLiteral("Desktop, Documents, /"));
    ASSERT_EQ(tile.actions().size(), 3);
    tile.actions().at(2).run();
    EXPECT_EQ(opened.last(), folders[2].url);
    // Two tiles are the same when their folders are; the callback, which is empty here, does not
    // count.
    EXPECT_TRUE(tile.sameAs(FoldersTile(folders, {})));
    // mid(1) drops the first folder, so the lists differ.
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
    // Three entries give a folder, one of them outside the home. The public folder set to the home
    // itself counts as switched off, and a value that is not an absolute path is passed over.
    write(config + QStringLiteral("/user-dirs.dirs"),
          "# written by xdg-user-dirs-update\n"
          "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
          "XDG_DOWNLOAD_DIR=\"$HOME/Téléchargements\"\n"
          "XDG_PUBLICSHARE_DIR=\"$HOME/\"\n"
          "XDG_MUSIC_DIR=\"/srv/music\"\n"
          "XDG_BROKEN=\"relative\"\n");
    // Each line is a URL, with an optional label after the first space. The first is offered as
    // "Old projects", Desktop is already among the user folders, and the last two are no local
    // folders.
    write(config + QStringLiteral("/gtk-3.0/bookmarks"),
          "file://" + home.toUtf8() + "/Projects%20Old Old projects\n"
          "file://" + home.toUtf8() + "/Desktop\n"
          "sftp://server/home\n"
          "not a url\n");
    const QList<OfferedFolder> offered = offeredFinderFolders(home, config);
    QStringList names;
    for (const OfferedFolder& folder : offered)
        names.append(folder.name);
    // User folders come in the order of their file and are named by their last component, so
    // "/srv/music" becomes "music"; the bookmark follows under its label. None of these folders
    // was created, so being offered does not depend on existing.
    EXPECT_EQ(names, (QStringList{QStringLiteral("Desktop"), QStringLiteral("Téléchargements"), QStringLiteral("music"),
                                  QStringLiteral("Old projects")}));
    // The "%20" in the bookmark is decoded to a space, and the URL gets a trailing slash the
    // bookmark did not have.
    EXPECT_EQ(offered.last().url, QUrl::fromLocalFile(home + QStringLiteral("/Projects Old/")));
    // With neither file to read the list is empty; no usual names are filled in.
    EXPECT_TRUE(offeredFinderFolders(home, temp.file(QStringLiteral("nothing"))).isEmpty());
}

TEST(FinderFoldersTest, AFolderHasTheIconOfTheUserFolderItIs)
{
    test::TempFolder temp;
    const QString home = temp.file(QStringLiteral("home"));
    const QString config = home + QStringLiteral("/.config");
    QDir().mkpath(config);
    QFile dirs(config + QStringLiteral("/user-dirs.dirs"));
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
    // Only downloads and music are set here. The other user folders keep their usual names, which
    // is what the Desktop and Documents cases rely on.
    dirs.write("XDG_DOWNLOAD_DIR=\"$HOME/Téléchargements\"\nXDG_MUSIC_DIR=\"/srv/music\"\n");
    dirs.close();
    // Paths are compared after tidying, so a trailing slash or "/../" makes no difference. Once an
    // entry points elsewhere, the usual name loses its meaning: "Downloads" and "Music" in the
    // home are then plain folders.
    const struct {
        QString path;
        QString icon;
    } cases[] = {
        {home, QStringLiteral("user-home")},
        {home + QStringLiteral("/"), QStringLiteral("user-home")},
        {home + QStringLiteral("/Desktop"), QStringLiteral("user-desktop")}, // not renamed: its usual name
        {home + QStringLiteral("/Documents/../Documents/."), QStringLiteral("folder-documents")},
        {home + QStringLiteral("/Téléchargements/"), QStringLiteral("folder-download")},
        {home + QStringLiteral("/Downloads"), QStringLiteral("folder")}, // renamed away
        {QStringLiteral("/srv/music"), QStringLiteral("folder-music")},
        {home + QStringLiteral("/Music"), QStringLiteral("folder")},
        {home + QStringLiteral("/Projects"), QStringLiteral("folder")},
    };
    for (const auto& c : cases) {
        // The names are in order of preference: the first is the folder's own icon, and the last
        // is used when a theme lacks the others.
        const QStringList names = folderIconNames(c.path, home, config);
        EXPECT_EQ(names.first(), c.icon) << c.path.toStdString();
        EXPECT_EQ(names.last(), QStringLiteral("folder")) << "the plain folder's icon stands behind every other";
    }
}

// A French desktop names its folders in French: the defaults are those
// folders, not English names that do not exist there.
TEST(FinderFoldersTest, TheDefaultFoldersAreTheDesktopsOwnInItsLanguage)
{
    test::TempFolder temp;
    const QString home = temp.file(QStringLiteral("home"));
    // The first location is the home and the fifth the configuration folder. That folder does not
    // exist yet, so the first check sees no settings at all.
    const Files files(Files::Locations{home, {}, {}, {}, home + QStringLiteral("/.config")});
    const auto url = [&](const QString& name) { return QUrl::fromLocalFile(home + QLatin1Char('/') + name + QLatin1Char('/')); };
    const QList<QUrl> english = {url(QStringLiteral("Desktop")), url(QStringLiteral("Documents")),
                                 url(QStringLiteral("Downloads"))};
    EXPECT_EQ(defaultFinderFolders(files), english) << "no user-dirs.dirs";

    QDir().mkpath(home + QStringLiteral("/.config"));
    QFile dirs(home + QStringLiteral("/.config/user-dirs.dirs"));
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
    dirs.write("XDG_DESKTOP_DIR=\"$HOME/Bureau\"\n"
               "XDG_DOCUMENTS_DIR=\"$HOME/\"\n" // switched off
               "XDG_DOWNLOAD_DIR=\"$HOME/Téléchargements/\"\n");
    dirs.close();
    // Documents points at the home, so it falls back to its usual name instead of leaving a gap.
    // The slash at the end of the download entry is not doubled. The same Files object gave the
    // English list before, so the settings must be read again on a later call.
    EXPECT_EQ(defaultFinderFolders(files),
              (QList<QUrl>{url(QStringLiteral("Bureau")), english[1], url(QStringLiteral("Téléchargements"))}));
}

// Icons drawn from a theme folder the test writes.
TEST(FoldersTileTest, EntriesAreDrawnOncePerPathAndTheTableEmptiesBeyondItsLimit)
{
    test::TempFolder temp;
    const QString theme = temp.file(QStringLiteral("icons"));
    QDir().mkpath(theme + QStringLiteral("/places"));
    // Red stands for the desktop icon and blue for the plain folder, so the colour at the centre
    // tells which file was used.
    QImage red(16, 16, QImage::Format_ARGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(theme + QStringLiteral("/places/user-desktop.png")));
    QImage blue(16, 16, QImage::Format_ARGB32);
    blue.fill(Qt::blue);
    ASSERT_TRUE(blue.save(theme + QStringLiteral("/places/folder.png")));
    const Images images({}, {theme + QStringLiteral("/places")});
    const QString home = temp.file(QStringLiteral("home"));
    auto centre = [](const QImage& image) { return image.pixelColor(image.rect().center()); };

    const FoldersTile::Entry desktop = FoldersTile::entry(QUrl::fromLocalFile(home + QStringLiteral("/Desktop/")), images, home);
    EXPECT_EQ(desktop.name, QStringLiteral("Desktop"));
    ASSERT_FALSE(desktop.icon.isNull());
    EXPECT_EQ(centre(desktop.icon), QColor(Qt::red)) << "the folder's own icon";
    // "Work" is no user folder and gets the plain icon.
    const FoldersTile::Entry other = FoldersTile::entry(QUrl::fromLocalFile(home + QStringLiteral("/Work")), images, home);
    ASSERT_FALSE(other.icon.isNull());
    EXPECT_EQ(centre(other.icon), QColor(Qt::blue));

    // Starts from the present size because the table is static and earlier tests may have left
    // entries in it. Each path is new, so the loop adds exactly the number missing to the limit.
    for (int i = FoldersTile::entryCacheSize(); i < FoldersTile::entryCacheLimit; ++i)
        FoldersTile::entry(QUrl::fromLocalFile(home + QStringLiteral("/more/%1").arg(i)), images, home);
    EXPECT_EQ(FoldersTile::entryCacheSize(), FoldersTile::entryCacheLimit);
    // The same folder as at the start of the test, now without its trailing slash: both spellings
    // have to lead to one entry.
    FoldersTile::entry(QUrl::fromLocalFile(home + QStringLiteral("/Desktop")), images, home);
    EXPECT_EQ(FoldersTile::entryCacheSize(), FoldersTile::entryCacheLimit) << "a path it holds is no new entry";
    // The table is full, so this path clears it and is then stored itself, which leaves 1 and not
    // 0.
    FoldersTile::entry(QUrl::fromLocalFile(home + QStringLiteral("/one-more")), images, home);
    EXPECT_EQ(FoldersTile::entryCacheSize(), 1) << "a new path beyond the limit empties the table first";
}

} // namespace
} // namespace morvick
