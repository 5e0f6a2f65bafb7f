/*
 * Checks how application bundles are read from disk and how their icons, and named symbols, become
 * images. Tests write bundles into temporary folders, query them through ApplicationBundles and
 * draw them through Images, which falls back on a placeholder when it finds no usable picture.
 * Some put broken files, links, FIFOs or outside paths where a picture is expected, or change a
 * file after it was drawn. The pictures made here have one plain colour, so a single pixel tells
 * which file was drawn. The last test instead takes its art from the icon themes installed on the
 * machine.
 */
#include "platform/ApplicationBundles.h"
#include "platform/Images.h"
#include "platform/PropertyList.h"
#include "platform/sim/SimDesktop.h"
#include "foundation/Clock.h"
#include <QFileInfo>
#include "support/TestSupport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonValue>
#include <functional>
#include <cstdio>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

using namespace morvick;

namespace {

// Lays out an application the way the simulated desktop does.
QString makeBundle(const QString& folder, const QString& fileName, const PlistDictionary& info,
    const QColor& iconColor = QColor())
{
    const QString bundle = QDir(folder).filePath(fileName);
    QDir().mkpath(bundle + "/Contents/Resources");
    // Making the Resources folder also made Contents above it, so the folder for the property list
    // exists by now.
    QFile plist(ApplicationBundles::infoPlistPath(bundle));
    EXPECT_TRUE(plist.open(QIODevice::WriteOnly));
    // The result is dereferenced directly, so info must hold storable values. The file is flushed
    // and closed when plist goes out of scope, before the caller gets to read the bundle.
    plist.write(*serializePropertyList(info, PlistFormat::Xml));
    // The default colour is invalid and means no icon file; tests leave it out when they want a
    // placeholder or supply the icon themselves.
    if (iconColor.isValid()) {
        QImage icon(64, 64, QImage::Format_ARGB32);
        icon.fill(iconColor);
        // The picture is saved as PNG under the base name: compass.icns in the property list gives
        // compass.png on disk. Drawing it therefore depends on finding the icon by base name when
        // the extension differs.
        const QString iconName = info.value("CFBundleIconFile").toString().value_or("AppIcon");
        icon.save(bundle + "/Contents/Resources/" + QFileInfo(iconName).completeBaseName() + ".png");
    }
    return bundle;
}

} // namespace

TEST(Bundles, ReadsAMaterialisedBundle)
{
    test::TempFolder root;
    const QString apps = root.file("Applications");
    const QString safari = makeBundle(apps, "Safari.app",
        { { "CFBundleIdentifier", PlistValue("com.apple.Safari") }, { "CFBundleName", PlistValue("Safari") },
            { "CFBundleDisplayName", PlistValue("Safari Browser") },
            { "CFBundleShortVersionString", PlistValue("17.4") },
            { "CFBundleExecutable", PlistValue("Safari") },
            { "CFBundleIconFile", PlistValue("compass.icns") } },
        Qt::blue);
    // Carries an identifier but no name keys, so its name has to come from the file name.
    const QString monitor = makeBundle(apps + "/Utilities", "Activity Monitor.app",
        { { "CFBundleIdentifier", PlistValue("com.apple.ActivityMonitor") } });
    // A folder without the .app extension, which must not turn up in the list of applications.
    QDir().mkpath(apps + "/NotAnApp");

    auto info = ApplicationBundles::infoDictionary(safari);
    ASSERT_TRUE(info);
    EXPECT_EQ(ApplicationBundles::bundleIdentifier(safari), QStringLiteral("com.apple.Safari"));
    EXPECT_EQ(ApplicationBundles::shortVersion(safari), QStringLiteral("17.4"));
    EXPECT_EQ(ApplicationBundles::executableName(safari), QStringLiteral("Safari"));
    // The display name is taken from the path, as the two calls on /x paths further down also
    // show. The bundle name prefers CFBundleDisplayName to CFBundleName, and here the two differ
    // so that the choice is visible.
    EXPECT_EQ(ApplicationBundles::displayName(safari), QStringLiteral("Safari"));
    EXPECT_EQ(ApplicationBundles::bundleName(safari), QStringLiteral("Safari Browser"));
    EXPECT_EQ(ApplicationBundles::bundleName(monitor), QStringLiteral("Activity Monitor"));
    // Only the bundle's own extension goes.
    EXPECT_EQ(ApplicationBundles::displayName("/x/My.app.app/"), QStringLiteral("My.app"));
    EXPECT_EQ(ApplicationBundles::displayName("/x/Web.application.app"), QStringLiteral("Web.application"));

    // The missing folder adds nothing and does not spoil the search of the other. Utilities is
    // searched too, and its application comes after the one in the folder above it, so the order
    // is not alphabetical.
    ApplicationBundles bundles({ apps, root.file("missing") });
    EXPECT_EQ(bundles.installedApplications(), QStringList({ safari, monitor }));
    // The property list spells this identifier with capitals; the lookup ignores case.
    EXPECT_EQ(bundles.applicationForBundleIdentifier("com.apple.activitymonitor"), monitor);
    EXPECT_FALSE(bundles.applicationForBundleIdentifier("com.example.none"));

    Images images;
    const QImage icon = images.applicationIcon(safari, QSize(32, 32));
    ASSERT_EQ(icon.size(), QSize(32, 32));
    EXPECT_EQ(icon.pixelColor(16, 16), QColor(Qt::blue));
    // This bundle has no icon file. The placeholder must still have the size asked for.
    const QImage placeholder = images.applicationIcon(monitor, QSize(32, 32));
    ASSERT_EQ(placeholder.size(), QSize(32, 32));
    EXPECT_NE(placeholder.pixelColor(16, 16), QColor(Qt::blue));
}

TEST(Bundles, DamagedOrMissingBundlesGiveErrorsAndPlaceholders)
{
    test::TempFolder root;
    const QString broken = root.file("Broken.app");
    QDir().mkpath(broken + "/Contents");
    QFile plist(ApplicationBundles::infoPlistPath(broken));
    ASSERT_TRUE(plist.open(QIODevice::WriteOnly));
    // Cut off in the middle of a key, so the XML cannot be parsed. Reading the dictionary then
    // fails just as it does for a bundle that is not there, while the bundle name still falls back
    // on the file name.
    plist.write("<plist><dict><key>CFBundle");
    // Closed by hand because the checks read the file while plist is still in scope, and unflushed
    // bytes would not be on disk yet.
    plist.close();
    EXPECT_FALSE(ApplicationBundles::infoDictionary(broken));
    EXPECT_FALSE(ApplicationBundles::infoDictionary(root.file("Gone.app")));
    EXPECT_FALSE(ApplicationBundles::bundleIdentifier(broken));
    EXPECT_EQ(ApplicationBundles::bundleName(broken), QStringLiteral("Broken"));

    // An icon name that points out of the bundle is not followed.
    QImage outside(8, 8, QImage::Format_ARGB32);
    outside.fill(Qt::red);
    outside.save(root.file("secret.png"));
    // From Resources, three steps up lead through Contents and the bundle to the temporary folder,
    // so the name would reach the red picture exactly. The bundle is given no icon of its own, so
    // red could come from nowhere else.
    const QString sneaky = makeBundle(
        root.path(), "Sneaky.app", { { "CFBundleIconFile", PlistValue("../../../secret.png") } });
    EXPECT_NE(Images().applicationIcon(sneaky, QSize(8, 8)).pixelColor(4, 4), QColor(Qt::red));
}

// Bundles that link one icon file decode it once and share the image; a file
// rewritten, replaced or relinked is drawn afresh.
TEST(Images, ApplicationIconsShareADecodedFileUntilItChanges)
{
    test::TempFolder root;
    // An ASSERT in here leaves the lambda and not the test, but it still marks the test as failed.
    const auto writeIcon = [&](const QString& path, const QColor& color) {
        QImage icon(16, 16, QImage::Format_ARGB32);
        icon.fill(color);
        ASSERT_TRUE(icon.save(path, "PNG"));
    };
    const QString art = root.file("art.png");
    const QString other = root.file("other.png");
    writeIcon(art, Qt::blue);
    writeIcon(other, Qt::green);
    QStringList bundles;
    for (const char* name : {"One.app", "Two.app"}) {
        const QString bundle = makeBundle(root.path(), name, {});
        // Both bundles link the same file under AppIcon, the name that is looked up when the
        // property list names no icon.
        ASSERT_TRUE(QFile::link(art, ApplicationBundles::resourcesPath(bundle) + "/AppIcon.png"));
        bundles.append(bundle);
    }
    const Images images;
    const QSize size(8, 8);
    const QImage first = images.applicationIcon(bundles[0], size);
    EXPECT_EQ(first.pixelColor(4, 4), QColor(Qt::blue));
    // Copies of a QImage share a cache key as long as they share their data. Equal keys thus prove
    // that the file was decoded once, which equal pixels would not.
    EXPECT_EQ(images.applicationIcon(bundles[1], size).cacheKey(), first.cacheKey());
    EXPECT_NE(images.applicationIcon(bundles[1], QSize(4, 4)).cacheKey(), first.cacheKey()) << "another size";

    // The changes run in the order listed and each starts from the state the one before it left.
    struct Change {
        const char* what;
        std::function<void()> apply;
        QColor expected;
    };
    const Change changes[] = {
        {"rewritten in place", [&] {
             writeIcon(art, Qt::red);
             // The same size and inode: only the time tells, and a clock tick may be coarser than the test.
             QFile file(art);
             // ReadWrite opens the file without truncating it, so the red picture stays whole, and
             // the time can be set only on an open file.
             ASSERT_TRUE(file.open(QIODevice::ReadWrite));
             // 86,400 seconds is one day after the start of 1970, which cannot be mistaken for the
             // time of the earlier write.
             ASSERT_TRUE(file.setFileTime(QDateTime::fromSecsSinceEpoch(86'400), QFileDevice::FileModificationTime));
         }, Qt::red},
        {"replaced by a rename", [&] {
             writeIcon(root.file("new.png"), Qt::yellow);
             // The path and the link in the bundle stay as they were, but the path now leads to a
             // new file. The check has to look at what the link leads to, not at the link itself.
             ASSERT_TRUE(::rename(QFile::encodeName(root.file("new.png")), QFile::encodeName(art)) == 0);
         }, Qt::yellow},
        {"relinked", [&] {
             // Neither picture is touched this time; the second bundle's link alone is pointed at
             // the green one.
             const QString link = ApplicationBundles::resourcesPath(bundles[1]) + "/AppIcon.png";
             ASSERT_TRUE(QFile::remove(link));
             ASSERT_TRUE(QFile::link(other, link));
         }, Qt::green},
    };
    for (const Change& change : changes) {
        change.apply();
        // Same bundle and size as before the change, so an entry kept without checking the file
        // would answer with the old colour.
        EXPECT_EQ(images.applicationIcon(bundles[1], size).pixelColor(4, 4), change.expected) << change.what;
    }
}

// A bundle whose icon draws a FIFO, or is one, still shows an icon: nothing
// waits for a writer that never comes.
TEST(Images, PicturesNeverOpenAnythingButRegularFiles)
{
    test::TempFolder root;
    const QString fifo = root.file("pipe.png");
    // Opening a FIFO for reading blocks until some process opens it for writing, and no writer
    // exists here.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // The green rectangle fills the whole picture, so the centre is green whenever the drawing is
    // used without its references. The first image takes the path filled in for %1, the second
    // goes through a link named pipe.png that is put beside each icon.
    const QString drawn = "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink'"
                          " width='16' height='16'><rect width='16' height='16' fill='#0a0'/>"
                          "<image xlink:href='%1' width='16' height='16'/><image href=\"pipe.png\"/></svg>";
    struct Case {
        const char* what;
        QString iconFile; // in the bundle's Resources
        QByteArray contents; // empty: a FIFO
        // True if the icon's own green is expected. False expects a placeholder from the bundle
        // and a null image from decoding the file.
        bool drawn;
    };
    const Case cases[] = {
        { "an SVG whose <image> names a FIFO", "icon.svg", drawn.arg(fifo).toUtf8(), true },
        { "an SVG whose <image> names a FIFO beside it", "icon.svg", drawn.arg("../../../pipe.png").toUtf8(), true },
        { "an SVG whose style sheet instruction names a FIFO", "icon.svg",
            (QStringLiteral("<?xml version='1.0'?>\n<?xml-stylesheet type=\"text/css\" href=\"%1\"?>\n").arg(fifo)
                + drawn.arg("#none"))
                .toUtf8(),
            true },
        { "a FIFO as the icon", "AppIcon.png", {}, false },
        { "a FIFO as the SVG icon", "icon.svg", {}, false },
    };
    // Neither folder is created, so no theme art can stand in for the icon.
    const Images images({ root.file("symbols") }, { root.file("themes") });
    int n = 0;
    for (const Case& c : cases) {
        // A new name for each case gives it a bundle of its own, so no file from the previous case
        // is in the way.
        const QString bundle = makeBundle(root.path(), QStringLiteral("App%1.app").arg(++n),
            { { "CFBundleIconFile", PlistValue(c.iconFile) }, { "CFBundleName", PlistValue(QStringLiteral("Zed")) } });
        const QString icon = bundle + "/Contents/Resources/" + c.iconFile;
        if (c.contents.isEmpty()) {
            ASSERT_EQ(::mkfifo(QFile::encodeName(icon).constData(), 0600), 0);
        } else {
            QFile file(icon);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.contents);
        }
        ::symlink("../../../pipe.png", QFile::encodeName(bundle + "/Contents/Resources/pipe.png").constData());
        // Both ways of reading run on another thread, so that a blocked read shows up as a failed
        // check after 30 seconds and does not hang the test.
        auto drawing = std::async(std::launch::async, [&] {
            return std::pair(images.applicationIcon(bundle, QSize(16, 16)), Images::decodePictureFile(NativePath::fromString(icon), QSize(16, 16)));
        });
        const bool finished = drawing.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
        EXPECT_TRUE(finished) << c.what;
        // The future from std::async waits in its destructor. Leaving this pass with a read still
        // blocked would therefore hang, so the loop repeats until the task is done.
        if (!finished) {
            // Lets each stuck read go, however many there are, so the test can end.
            do {
                for (const QString& pipe : { fifo, icon }) {
                    // A non-blocking open for writing fails at once if nobody reads the FIFO. If a
                    // reader is waiting, the open wakes it, and closing gives it the end of the
                    // file. An icon that is a regular file is not truncated by this.
                    const int writer = ::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK);
                    if (writer >= 0)
                        ::close(writer);
                }
            } while (drawing.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready);
            continue;
        }
        const auto [fromBundle, decoded] = drawing.get();
        // Even a FIFO in place of the icon must give a picture for the bundle, namely the
        // placeholder.
        ASSERT_FALSE(fromBundle.isNull()) << c.what;
        // Compares two truth values: the centre is green exactly when the icon's own drawing was
        // expected.
        EXPECT_EQ(fromBundle.pixelColor(8, 8) == QColor(0, 0xaa, 0), c.drawn) << c.what;
        EXPECT_EQ(!decoded.isNull(), c.drawn) << c.what;
    }
    // A FIFO and a folder both give nothing, as neither is a regular file.
    EXPECT_EQ(Images::readPictureFile(NativePath::fromString(fifo)), std::nullopt);
    EXPECT_EQ(Images::readPictureFile(NativePath::fromString(root.path())), std::nullopt);
    // External references are emptied; fragments and inline data stay.
    EXPECT_EQ(*Images::selfContainedSvg("<svg><image xlink:href = \"/x.png\"/><use href='#a'/>"
                                        "<image href='data:image/png;base64,AA'/><!-- <image href='/y'/> --></svg>"),
        QByteArray("<svg><image xlink:href = \"\"/><use href='#a'/>"
                   "<image href='data:image/png;base64,AA'/><!-- <image href='/y'/> --></svg>"));
    // Only the XML declaration of the instructions stays.
    EXPECT_EQ(*Images::selfContainedSvg("<?xml version='1.0'?><?xml-stylesheet type='text/css' href='/x.css'?>"
                                        "<!DOCTYPE svg [<?xml-stylesheet href='/y.css'?>]><svg/>"),
        QByteArray("<?xml version='1.0'?><!DOCTYPE svg []><svg/>"));
    // The image reference sits inside an entity and would appear only once the entity is expanded,
    // so the whole document is declined. An entity that holds plain text, such as the namespace in
    // the next check, is accepted.
    EXPECT_EQ(Images::selfContainedSvg("<!DOCTYPE svg [<!ENTITY i \"<image href='/x'/>\">]><svg>&i;</svg>"), std::nullopt);
    EXPECT_TRUE(Images::selfContainedSvg("<!DOCTYPE svg [<!ENTITY ns_svg \"http://www.w3.org/2000/svg\">]><svg/>"));
}

TEST(Bundles, AgentFlagsFollowNumbersBooleansAndText)
{
    struct Case {
        PlistDictionary info;
        bool agent;
    };
    // Either key is enough to make an agent, and a no in one does not cancel a yes in the other.
    // Text is matched without regard to case, the text 1 counts as true, and a value of another
    // kind, such as an array, counts as false.
    const Case cases[] = {
        { {}, false },
        { { { "LSUIElement", PlistValue("YES") } }, true },
        { { { "LSUIElement", PlistValue("no") }, { "LSBackgroundOnly", PlistValue("1") } }, true },
        { { { "LSUIElement", PlistValue("no") } }, false },
        { { { "LSUIElement", PlistValue(0) }, { "LSBackgroundOnly", PlistValue(1) } }, true },
        { { { "LSUIElement", PlistValue(true) } }, true },
        { { { "LSUIElement", PlistValue(false) } }, false },
        { { { "LSBackgroundOnly", PlistValue("True") } }, true },
        { { { "LSUIElement", PlistValue(PlistArray {}) } }, false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ApplicationBundles::isAgentApplication(c.info), c.agent)
            << PlistValue(c.info).toJson().toVariant().toString().toStdString();
}

TEST(Images, SymbolsMapToTheThemeOrAPlaceholder)
{
    test::TempFolder theme;
    QDir().mkpath(theme.file("places"));
    QFile svg(theme.file("places/user-trash-symbolic.svg"));
    ASSERT_TRUE(svg.open(QIODevice::WriteOnly));
    svg.write(
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16"><rect width="16" height="16" fill="#000"/></svg>)");
    svg.close();

    Images images({ theme.path() });
    // The symbol name is translated to a theme name, and the file is found in a subfolder of the
    // theme.
    EXPECT_EQ(images.symbolPath("trash"), theme.file("places/user-trash-symbolic.svg"));
    EXPECT_EQ(images.symbolPath("trash.fill"),
        theme.file("places/user-trash-symbolic.svg")); // falls to the plain one
    EXPECT_FALSE(images.symbolPath("no.such.symbol"));
    // A symbol name must not work as a path that climbs out of the theme folder.
    EXPECT_FALSE(images.symbolPath("../../etc/passwd"));
    // Symbols the cards draw have names in the themes, not a blank square.
    for (const char* symbol : {"line.3.horizontal.decrease", "circle", "checklist", "mappin", "mappin.and.ellipse",
                               "arrow.up.forward.square", "arrow.triangle.branch", "square.stack.3d.up.fill",
                               "macwindow", "chevron.left.forwardslash.chevron.right", "doc"})
        EXPECT_NE(Images::themeNamesFor(QString::fromLatin1(symbol)), QStringList{QString::fromLatin1(symbol)})
            << symbol;

    // The file is black and green was asked for: the tint replaces the colour and keeps the shape.
    const QImage trash = images.symbol("trash", QSize(16, 16), Qt::green);
    EXPECT_EQ(trash.pixelColor(8, 8), QColor(Qt::green)); // tinted
    const QImage missing = images.symbol("no.such.symbol", QSize(16, 16), Qt::green);
    EXPECT_EQ(missing.size(), QSize(16, 16));
    EXPECT_EQ(missing.pixelColor(8, 8).alpha(), 0); // an outline, not a filled square
}

TEST(Bundles, SimulatedApplicationsCarryTheIconThemesArt)
{
    test::TempFolder root;
    ManualClock clock;
    SimDesktop desktop(root.path(), clock);
    // Built without folders of its own, so it searches the default places; the test needs the
    // installed themes to be there.
    const Images images;
    // Papirus draws Firefox as SVG; an application it does not know gets the
    // generic application icon, a PNG of the Adwaita theme.
    struct Case {
        const char* identifier;
        const char* name;
        const char* extension;
    };
    for (const Case& c : {Case{"org.mozilla.firefox", "Firefox", "svg"}, Case{"com.example.unknown", "Quuxly", "png"}}) {
        SimInstalledApplication application;
        application.bundleIdentifier = c.identifier;
        application.name = c.name;
        const QString path = desktop.addApplication(application).path;
        // The link carries the extension of the art it points to, so the two cases differ in file
        // name as well as in target.
        const QFileInfo link(ApplicationBundles::resourcesPath(path) + "/AppIcon." + c.extension);
        ASSERT_TRUE(link.isSymLink()) << c.name;
        EXPECT_TRUE(link.symLinkTarget().startsWith("/usr/share/icons/")) << "linked, never copied";
        // One size is small and one large, and both must come out exactly as asked.
        for (int side : {32, 256}) {
            const QImage icon = images.applicationIcon(path, QSize(side, side));
            ASSERT_EQ(icon.size(), QSize(side, side));
            // An alpha above 200 of 255 means nearly solid art at the centre. The comparison with
            // the placeholder is needed as well, since a placeholder also has the right size.
            EXPECT_GT(icon.pixelColor(side / 2, side / 2).alpha(), 200) << c.name << " at " << side;
            EXPECT_NE(icon, Images::placeholderIcon(QSize(side, side), c.name));
        }
        // Writing the world again keeps the link.
        desktop.addApplication(application);
        EXPECT_TRUE(QFileInfo(link.filePath()).isSymLink());
    }
    EXPECT_TRUE(images.themeIcon("user-trash-full", QSize(64, 64)).pixelColor(32, 40).alpha() > 0);
    // A missing theme icon gives a null image, unlike an application icon or a symbol, which are
    // replaced by a placeholder.
    EXPECT_TRUE(images.themeIcon("no-such-icon-anywhere", QSize(64, 64)).isNull());
    // The name would step out of its folder and into another one of the theme, so it is not looked
    // up.
    EXPECT_FALSE(images.themeIconPath("../apps/firefox"));
}
