/*
 * Checks the rules by which dock records are built from raw input: spacer URLs, application
 * identity, shortcut names, application folders with their stored form, and the fan in which a
 * folder's items are laid out. The tests call static or free functions and compare the returned
 * values, so they need no store and share no state. Where a rule depends on what lies on disk,
 * bundles and links are made in a temporary folder first, because links are resolved and
 * directories looked up there.
 */
#include "dock/model/DockAppFanLayout.h"
#include "model/DockAppFolder.h"
#include "model/DockApplication.h"
#include "model/DockShortcut.h"
#include "model/DockSpacerKind.h"
#include "platform/Images.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <gtest/gtest.h>

using namespace morvick;

namespace {

QUrl fileURL(const QString& path) { return QUrl::fromLocalFile(path); }

// ASSERT_TRUE leaves only the function it stands in, which must return void. A failure here marks
// the calling test as failed, but that test still runs on.
void makeFolder(const QString& path) { ASSERT_TRUE(QDir().mkpath(path)); }

} // namespace

TEST(DockSpacerKind, MadeURLsReadBackTheirKindAndAreUnique)
{
    const QUrl large = makeSpacerURL(DockSpacerKind::large);
    EXPECT_TRUE(large.toString().startsWith("morvick-spacer://large/"));
    // path() starts with the slash behind the host, so mid(1) leaves the bare identifier.
    EXPECT_EQ(large.path().mid(1), large.path().mid(1).toUpper()); // the UUID in upper case
    EXPECT_EQ(spacerKindFromURL(large), DockSpacerKind::large);
    EXPECT_EQ(spacerKindFromURL(makeSpacerURL(DockSpacerKind::small)), DockSpacerKind::small);
    // The URL also becomes the id of the tile, so two spacers of the same kind must not share one.
    EXPECT_NE(makeSpacerURL(DockSpacerKind::small), makeSpacerURL(DockSpacerKind::small));

    // Each entry misses by one part: an unknown kind as host, a kind in the path with no host
    // before it, a foreign scheme, and a file that is merely named after a kind.
    for (const char* other : {"morvick-spacer://medium/ABC", "morvick-spacer:large", "https://large/ABC",
                              "file:///Applications/large.app"})
        EXPECT_EQ(spacerKindFromURL(QUrl(other)), std::nullopt) << other;
}

TEST(DockApplication, IdentityRuleAndSpacerTile)
{
    test::TempFolder home;
    makeFolder(home.file("Real.app"));
    ASSERT_TRUE(QFile::link(home.file("Real.app"), home.file("Link.app")));

    // Without a bundle identifier the path with its links resolved is the identity, so Link.app
    // and Real.app count as one application.
    EXPECT_EQ(DockApplication::identity(fileURL(home.file("Link.app")), std::nullopt),
              QFileInfo(home.file("Real.app")).canonicalFilePath());
    EXPECT_EQ(DockApplication::identity(fileURL(home.file("Link.app")), QString("com.example.real")),
              "com.example.real");
    const QUrl spacerURL = makeSpacerURL(DockSpacerKind::large);
    // For a spacer the URL wins even over a given bundle identifier.
    EXPECT_EQ(DockApplication::identity(spacerURL, QString("ignored")), spacerURL.toString());

    const DockApplication spacer = DockApplication::spacer(spacerURL);
    EXPECT_EQ(spacer.id, spacerURL.toString());
    EXPECT_TRUE(spacer.name.isEmpty());
    EXPECT_FALSE(spacer.bundleIdentifier);
    EXPECT_TRUE(spacer.isPinned);
    EXPECT_FALSE(spacer.isRunning);
    EXPECT_EQ(spacer.icon.size(), QSize(1, 1));
    // One shared image, not a new one per tile.
    EXPECT_EQ(spacer.icon.cacheKey(), DockApplication::spacer(makeSpacerURL(DockSpacerKind::small)).icon.cacheKey());
}

TEST(DockShortcut, WebLinksAreNamedByTheirHost)
{
    const Images images;
    struct Case {
        const char* url;
        const char* name;
    } cases[] = {
        {"https://www.example.com/page", "example.com"},
        {"http://news.www.example.com", "news.www.example.com"},
        {"mailto:someone@example.com", "mailto:someone@example.com"},
    };
    for (const Case& c : cases) {
        const DockShortcut shortcut = DockShortcut::make(QUrl(c.url), images);
        EXPECT_EQ(shortcut.name, c.name) << c.url;
        EXPECT_EQ(shortcut.id, QUrl(c.url).toString(QUrl::FullyEncoded));
        EXPECT_FALSE(shortcut.isFolder);
    }
    EXPECT_TRUE(DockShortcut::isWebLink(QUrl("HTTPS://example.com")));
    EXPECT_FALSE(DockShortcut::isWebLink(QUrl("https://")));
    EXPECT_FALSE(DockShortcut::isWebLink(QUrl("ftp://example.com")));
    EXPECT_FALSE(DockShortcut::isWebLink(fileURL("/tmp")));
}

TEST(DockShortcut, OnlyPlainDirectoriesAreFolders)
{
    test::TempFolder home;
    const Images images;
    makeFolder(home.file("Projects"));
    // Both levels are made at once, so Editor.app is a real directory and only its extension keeps
    // it from being a folder.
    makeFolder(home.file("Editor.app/Contents"));
    makeFolder(home.file("Plugin.bundle"));
    QFile file(home.file("notes.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    EXPECT_TRUE(DockShortcut::make(fileURL(home.file("Projects")), images).isFolder);
    EXPECT_FALSE(DockShortcut::make(fileURL(home.file("Editor.app")), images).isFolder);
    EXPECT_EQ(DockShortcut::make(fileURL(home.file("Editor.app")), images).name, "Editor");
    EXPECT_FALSE(DockShortcut::make(fileURL(home.file("Plugin.bundle")), images).isFolder);
    const DockShortcut text = DockShortcut::make(fileURL(home.file("notes.txt")), images);
    EXPECT_FALSE(text.isFolder);
    EXPECT_EQ(text.name, "notes.txt");
    // The id is the path with links resolved. The expectation resolves it too, since the temporary
    // folder may itself lie behind a link.
    EXPECT_EQ(text.id, QFileInfo(home.file("notes.txt")).canonicalFilePath());
    EXPECT_FALSE(DockShortcut::make(fileURL(home.file("gone")), images).isFolder);
}

TEST(DockAppFolder, NameNormalisation)
{
    // A name that is blank after trimming falls back to "Apps". Trimming touches the ends only, so
    // the two spaces inside "Work  tools" stay.
    EXPECT_EQ(DockAppFolder::normalizedName("   \n\t "), "Apps");
    EXPECT_EQ(DockAppFolder::normalizedName("  Work  tools \n"), "Work  tools");
    EXPECT_EQ(DockAppFolder::normalizedName(QString(70, 'x')), QString(60, 'x'));
    // A cut that ends in spaces drops them at once, so the name never changes
    // again when read back.
    const QString cutAtSpaces = DockAppFolder::normalizedName(QString(58, 'x') + "\t\t\t end");
    // The cut at 60 leaves 58 letters and two tabs; trimming once more gives the 58 letters.
    EXPECT_EQ(cutAtSpaces, QString(58, 'x'));
    EXPECT_EQ(DockAppFolder::normalizedName(cutAtSpaces), cutAtSpaces);
    // Characters as the user sees them: an emoji with a skin tone is one.
    const QString thumb = QString::fromUtf8("\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD");
    // One thumb with its skin tone is two code points and four UTF-16 units. The 60 that remain
    // are therefore 240 units long, and a limit counted in units would have kept only 15.
    const QString name = DockAppFolder::normalizedName(thumb.repeated(61));
    EXPECT_EQ(name, thumb.repeated(60));
}

TEST(DockAppFolder, ApplicationNormalisation)
{
    test::TempFolder home;
    makeFolder(home.file("Mail.app"));
    ASSERT_TRUE(QFile::link(home.file("Mail.app"), home.file("MailLink.app")));

    const QList<QUrl> given = {
        fileURL(home.file("Mail.app")),      fileURL(home.file("MailLink.app")), // same bundle through a link
        fileURL(home.file("Mail.app")),      fileURL(home.file("Notes.APP")),    // upper-case extension counts
        fileURL(home.file("readme.txt")),    fileURL(home.file("Folder")),       QUrl("https://example.com/x.app"),
        fileURL(home.file("org.example.Editor.desktop")), // a desktop entry stands for its application
    };
    // Eight URLs shrink to three in the order given, the first of several equal ones staying.
    // Notes.APP and the desktop entry were never created, so the extension decides and not what is
    // on disk.
    EXPECT_EQ(DockAppFolder::normalizedApplications(given),
              (QList<QUrl>{fileURL(home.file("Mail.app")), fileURL(home.file("Notes.APP")),
                           fileURL(home.file("org.example.Editor.desktop"))}));

    QList<QUrl> twenty;
    for (int i = 0; i < 20; ++i)
        twenty.append(fileURL(QStringLiteral("/Applications/App%1.app").arg(i)));
    // A folder takes at most 15 applications; the first ones are kept.
    EXPECT_EQ(DockAppFolder::normalizedApplications(twenty), twenty.mid(0, 15));

    QList<QUrl> twelve = twenty.mid(0, 12);
    // The key joins paths with "|" and holds nine of them, even for twelve applications.
    EXPECT_EQ(DockAppFolder::iconKey(twelve).split('|').size(), 9);
    EXPECT_TRUE(DockAppFolder::iconKey(twelve).startsWith("/Applications/App0.app|/Applications/App1.app|"));
    EXPECT_EQ(DockAppFolder::iconKey({}), "");
}

TEST(DockAppFolder, StoredListDecoding)
{
    // Folder A has no name and lists a text file; folder B has a padded name and a number among
    // its URLs. Both are kept, with the same normalisation as fresh input.
    const QByteArray good = R"([{"id":"A","applications":["file:///Applications/Mail.app","file:///x.txt"]},
                                {"id":"B","name":"  Dev ","applications":["file:///Applications/Xcode.app", 3]}])";
    auto folders = decodeAppFolders(good);
    ASSERT_TRUE(folders);
    ASSERT_EQ(folders->size(), 2);
    EXPECT_EQ(folders->at(0).name, "Apps");
    EXPECT_EQ(folders->at(0).applications, QList<QUrl>{QUrl("file:///Applications/Mail.app")});
    EXPECT_EQ(folders->at(1).name, "Dev");
    EXPECT_TRUE(folders->at(1).applications.isEmpty()); // one bad element spoils the array

    // Unlike a bad application list, an entry without a text id fails the whole decoding, and so
    // does a top level that is no array.
    EXPECT_FALSE(decodeAppFolders(R"([{"id":"A"},{"name":"no id"}])"));
    EXPECT_FALSE(decodeAppFolders(R"([{"id":7}])"));
    EXPECT_FALSE(decodeAppFolders(R"({"id":"A"})"));

    // The escaped space shows that encoding and decoding leave the URL as it was.
    const DockAppFolder folder = DockAppFolder::create("Tools", {QUrl("file:///Applications/My%20App.app")});
    EXPECT_FALSE(QUuid::fromString(folder.id).isNull());
    auto back = decodeAppFolders(encodeAppFolders({folder}));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, QList<DockAppFolder>{folder});
}

TEST(DockAppFanLayout, BottomTopAndSideDocks)
{
    using DockAppFanLayout::compute;
    using Item = DockAppFanLayout::Item;
    const Rect screen{0, 0, 1000, 800};
    const Rect leftTile{100, 10, 60, 60};
    const Rect rightTile{800, 10, 60, 60};

    // Item i stands at 70 + 62 * i from the tile and drifts sideways by 0.7 * i * i, which gives
    // 0, 0.7 and 2.8. The tile's centre, 130, lies left of the screen's middle at 500, so the
    // drift goes right; for the tile centred at 830 it goes left and the flag is set.
    EXPECT_EQ(compute(3, DockPosition::bottom, leftTile, screen),
              (QList<Item>{{{0, 70}, false}, {{0.7, 132}, false}, {{2.8, 194}, false}}));
    EXPECT_EQ(compute(3, DockPosition::bottom, rightTile, screen),
              (QList<Item>{{{-0, 70}, true}, {{-0.7, 132}, true}, {{-2.8, 194}, true}}));
    EXPECT_EQ(compute(2, DockPosition::top, leftTile, screen), (QList<Item>{{{0, -70}, false}, {{0.7, -132}, false}}));
    // Beside a side dock the items form a straight column centred on the tile: 62, 0 and -62 for
    // three, and 0 for a single one.
    EXPECT_EQ(compute(3, DockPosition::left, leftTile, screen),
              (QList<Item>{{{70, 62}, false}, {{70, 0}, false}, {{70, -62}, false}}));
    EXPECT_EQ(compute(1, DockPosition::right, Rect{900, 400, 80, 40}, screen), (QList<Item>{{{-80, 0}, true}}));
    // A tile dead centre bends right.
    EXPECT_EQ(compute(2, DockPosition::bottom, Rect{470, 0, 60, 60}, screen)[1].center.x, 0.7);
    // A count of zero or less gives an empty list.
    EXPECT_TRUE(compute(0, DockPosition::bottom, leftTile, screen).isEmpty());
    EXPECT_TRUE(compute(-2, DockPosition::left, leftTile, screen).isEmpty());
}
