/*
 * Checks how icon files are chosen and how icons are drawn and shared. IconThemeFiles picks a
 * theme's file for a name and size, Images draws the icons of application bundles on worker
 * threads, and LinuxImages does so for desktop entries with theme icons. Themes, bundles and
 * entries are written to temporary folders with one-colour SVG squares, so the colour of a centre
 * pixel tells which file was used. Equal cache keys show that two askers hold copies of one image
 * and not two drawings.
 */
#include "platform/ApplicationBundles.h"
#include "platform/Images.h"
#include "platform/linux/DesktopEntries.h"
#include "platform/linux/IconThemeFiles.h"
#include "platform/linux/LinuxImages.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace morvick;

namespace {

// An SVG square of one colour, big enough to be worth drawing off the main thread.
QByteArray iconDrawingSvg(const QColor& color)
{
    // QColor::name gives the #rrggbb form that SVG reads as a fill: red becomes #ff0000.
    return "<svg xmlns='http://www.w3.org/2000/svg' width='64' height='64'><rect width='64' height='64' fill='"
           + color.name().toLatin1() + "'/></svg>";
}

void iconDrawingWrite(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // A failed ASSERT leaves this helper only; the calling test goes on and fails later on the
    // missing file.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Themes laid out under one search path: folder name → index.theme body.
void iconDrawingTheme(const QString& root, const QString& name, const QByteArray& index)
{
    iconDrawingWrite(root + "/" + name + "/index.theme", index);
}

// The colour at the centre of the file a lookup found; invalid when none.
QColor iconDrawingFound(const IconThemeFiles& files, const IconThemeFiles::Setting& setting, const QString& name,
                        int size)
{
    const auto path = files.find(setting, name, size);
    // Read at the middle of an 8 by 8 drawing, away from the edges, where scaling could blend the
    // colour. An invalid QColor equals another invalid one, so the tables can expect it for a
    // lookup that finds nothing.
    return path ? Images::renderIconFile(*path, QSize(8, 8)).pixelColor(4, 4) : QColor();
}

TEST(IconThemeFiles, FindsTheFileTheThemeRulesChoose)
{
    test::TempFolder root;
    const QString icons = root.file("icons");
    // Mine offers two fixed folders, one scalable range from 64 to 256 and one folder at double
    // scale, so that each way a folder can fit a size has an example.
    iconDrawingTheme(icons, "Mine", "[Icon Theme]\nName=Mine\nInherits=Parent\n"
                                     "Directories=16x16/apps,48x48/apps,scalable/apps\n"
                                     "ScaledDirectories=24x24@2x/apps\n"
                                     "[16x16/apps]\nSize=16\nType=Fixed\n"
                                     "[48x48/apps]\nSize=48\nType=Fixed\n"
                                     "[24x24@2x/apps]\nSize=24\nScale=2\nType=Fixed\n"
                                     "[scalable/apps]\nSize=64\nMinSize=64\nMaxSize=256\nType=Scalable\n");
    // Parent inherits Mine in turn, which closes a loop. The search has to notice a theme it has
    // already been through, or it would not come to hicolor or to an end.
    iconDrawingTheme(icons, "Parent", "[Icon Theme]\nInherits=Mine\nDirectories=apps\n[apps]\nSize=32\n");
    // Neither Mine nor Parent inherits Other, so its icon may turn up only when Other is named as
    // the fallback theme.
    iconDrawingTheme(icons, "Other", "[Icon Theme]\nDirectories=48x48/apps\n[48x48/apps]\nSize=48\nType=Fixed\n");
    iconDrawingTheme(icons, "hicolor", "[Icon Theme]\nDirectories=48x48/apps\n[48x48/apps]\nSize=48\nType=Fixed\n");
    const auto svg = [](const QColor& color) { return iconDrawingSvg(color); };
    iconDrawingWrite(icons + "/Mine/16x16/apps/sized.svg", svg(Qt::red));
    iconDrawingWrite(icons + "/Mine/48x48/apps/sized.svg", svg(Qt::green));
    iconDrawingWrite(icons + "/Mine/scalable/apps/sized.svg", svg(Qt::blue));
    iconDrawingWrite(icons + "/Mine/24x24@2x/apps/doubled.svg", svg(Qt::yellow));
    iconDrawingWrite(icons + "/Mine/16x16/apps/doubled.svg", svg(Qt::red));
    iconDrawingWrite(icons + "/Parent/apps/inherited.svg", svg(Qt::cyan));
    iconDrawingWrite(icons + "/hicolor/48x48/apps/last.svg", svg(Qt::magenta));
    iconDrawingWrite(icons + "/Other/48x48/apps/elsewhere.svg", svg(Qt::gray));

    const IconThemeFiles files;
    // In order: the theme, the fallback theme, left empty here, and the folders to search for
    // themes.
    const IconThemeFiles::Setting setting{"Mine", {}, {icons}};
    struct Case {
        const char* what;
        const char* name;
        int size;
        QColor expected; // invalid: nothing found
    };
    // Size 30 fits no folder that holds sized, so distance decides: 16 is 14 away, 48 is 18 away
    // and the range starting at 64 is 34 away, which makes it the red one. For doubled, 24 at
    // scale 2 counts as 48 pixels and fits exactly, so yellow wins over the red file of size 16.
    const Case cases[] = {
        {"a folder made for the size", "sized", 16, Qt::red},
        {"a fixed folder of that size", "sized", 48, Qt::green},
        {"within a scalable folder's range", "sized", 128, Qt::blue},
        {"the nearest size when none is made for it", "sized", 30, Qt::red},
        {"a doubled folder counts its pixels", "doubled", 48, Qt::yellow},
        {"from the theme it inherits", "inherited", 64, Qt::cyan},
        {"hicolor after the chain, though an inheritance loop", "last", 48, Qt::magenta},
        {"a theme outside the chain is not read", "elsewhere", 48, QColor()},
        {"a name that climbs", "../Other/48x48/apps/elsewhere", 48, QColor()},
        {"a hidden name", ".sized", 48, QColor()},
        {"no such icon", "missing", 48, QColor()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(iconDrawingFound(files, setting, c.name, c.size), c.expected) << c.what;

    // The fallback theme is searched when the theme lacks the icon.
    EXPECT_EQ(iconDrawingFound(files, {"Mine", "Other", {icons}}, "elsewhere", 48), QColor(Qt::gray));
    // A theme that is not installed still reaches hicolor.
    EXPECT_EQ(iconDrawingFound(files, {"Absent", {}, {icons}}, "last", 48), QColor(Qt::magenta));
}

// Icons drawn on real worker threads while the main thread and other threads
// ask for them: each is drawn right, and every asker shares one copy.
TEST(Images, IconsPreparedOnWorkersAreSharedWithEveryAsker)
{
    test::ThreadedWorkers threads;
    test::TempFolder root;
    const QColor colors[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan, Qt::magenta};
    QStringList bundles;
    // The colours repeat every six bundles, so App7 is green (7 % 6 = 1). Neighbours differ, and
    // an icon handed out for the bundle beside it would show.
    for (int i = 0; i < 24; ++i) {
        const QString bundle = root.file(QStringLiteral("App%1.app").arg(i));
        iconDrawingWrite(ApplicationBundles::resourcesPath(bundle) + "/AppIcon.svg",
                         iconDrawingSvg(colors[i % std::size(colors)]));
        bundles.append(bundle);
    }
    const QSize size(96, 96);
    // A new Images in each round starts without the icons of the round before, which gives the
    // threads three chances to meet in a different order.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        const Images images;
        images.prepareApplicationIcons(bundles, size);
        // Askers from several threads, while the workers fill the cache.
        std::vector<std::vector<QImage>> seen(4);
        std::vector<std::thread> askers;
        // Slot 0 belongs to the main thread. The outer vector has its full size before a thread
        // starts and each thread appends to its own slot, so no lock is needed.
        for (size_t t = 1; t < seen.size(); ++t) {
            askers.emplace_back([&, t] {
                // Going backwards while the main thread goes forwards, the askers want some icons
                // long before the others do. Reversing the list afterwards makes seen[t][i] the
                // icon of bundle i again.
                for (qsizetype i = bundles.size() - 1; i >= 0; --i)
                    seen[t].push_back(images.applicationIcon(bundles[i], size));
                std::reverse(seen[t].begin(), seen[t].end());
            });
        }
        for (const QString& bundle : std::as_const(bundles))
            seen[0].push_back(images.applicationIcon(bundle, size));
        // The threads use seen, bundles and images by reference, so they must have ended before
        // the lists are compared and before those variables go.
        for (std::thread& asker : askers)
            asker.join();
        for (qsizetype i = 0; i < bundles.size(); ++i) {
            const QImage& first = seen[0][size_t(i)];
            ASSERT_EQ(first.size(), size);
            EXPECT_EQ(first.pixelColor(48, 48), colors[i % std::size(colors)]) << i;
            // Copies of a QImage share their cache key until one is altered, while a separate
            // drawing gets a key of its own. Equal pixels alone would not show that the icon was
            // shared.
            for (size_t t = 1; t < seen.size(); ++t)
                EXPECT_EQ(seen[t][size_t(i)].cacheKey(), first.cacheKey()) << "one copy of icon " << i;
            EXPECT_EQ(images.applicationIcon(bundles[i], size).cacheKey(), first.cacheKey());
        }
    }
    // Destroyed while its workers still draw: the jobs finish on their own.
    {
        const Images images;
        images.prepareApplicationIcons(bundles, QSize(200, 200));
    }
}

// A desktop entry's theme icon is drawn from the theme's file by a worker and
// taken by applicationIcon; drawn the same way without one.
TEST(Images, EntryIconsOfTheThemeAreDrawnOnWorkers)
{
    test::ThreadedWorkers threads;
    test::TempFolder root;
    const QString icons = root.file("icons");
    iconDrawingTheme(icons, "DrawnTheme", "[Icon Theme]\nDirectories=scalable/apps\n"
                                          "[scalable/apps]\nSize=64\nMinSize=8\nMaxSize=512\nType=Scalable\n");
    iconDrawingWrite(icons + "/DrawnTheme/scalable/apps/drawn-app.svg", iconDrawingSvg(Qt::green));
    const QString entries = root.file("applications");
    iconDrawingWrite(entries + "/drawn.desktop", "[Desktop Entry]\nType=Application\nName=Drawn\nExec=true\nIcon=drawn-app\n");
    // Names the same theme icon as the first entry but with its extension, so both must come down
    // to one cached image.
    iconDrawingWrite(entries + "/other.desktop",
                     "[Desktop Entry]\nType=Application\nName=Other\nExec=true\nIcon=drawn-app.svg\n");

    // The theme name and search paths belong to the whole process, so they are kept here and put
    // back at the end for the tests that follow.
    const QStringList previousPaths = QIcon::themeSearchPaths();
    const QString previousTheme = QIcon::themeName();
    QIcon::setThemeSearchPaths({icons});
    QIcon::setThemeName(QStringLiteral("DrawnTheme"));
    for (const bool prepared : {true, false}) {
        SCOPED_TRACE(prepared ? "prepared" : "asked at once");
        // Made anew for each pass, so the pass without preparation can't be served by what the
        // prepared one drew.
        const LinuxImages images;
        const QStringList paths{entries + "/drawn.desktop", entries + "/other.desktop"};
        if (prepared)
            images.prepareApplicationIcons(paths, QSize(48, 48));
        const QImage drawn = images.applicationIcon(paths[0], QSize(48, 48));
        ASSERT_EQ(drawn.size(), QSize(48, 48));
        EXPECT_EQ(drawn.pixelColor(24, 24), QColor(Qt::green));
        EXPECT_EQ(images.applicationIcon(paths[1], QSize(48, 48)).cacheKey(), drawn.cacheKey())
            << "one copy for the name, with or without its extension";
    }
    QIcon::setThemeName(previousTheme);
    QIcon::setThemeSearchPaths(previousPaths);
}

} // namespace
