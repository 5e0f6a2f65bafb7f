/*
 * Checks the tiles that stand for app folders in a dock: which inputs share a cached tile or icon,
 * and where the member icons land in the composite. The fixture installs ten apps, builds the
 * store and clears the caches, which are static and would otherwise carry their counts from one
 * test into the next. One test turns folders into tile applications and compares cache keys and
 * counts; the other feeds flat colours to the composer and samples single pixels at computed
 * centres.
 */
#include "dock/interaction/DockAppFolderTiles.h"
#include "dock/model/DockStoreTestWorld.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace morvick;
using namespace morvick::test;

namespace {

// One flat, opaque colour keeps its value inside its cell when scaled, so the tests can compare
// sampled pixels exactly.
QImage solid(QColor colour)
{
    QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

// The colour at a point of the composite, in points with y up.
QColor at(const QImage& icon, double x, double y)
{
    // A 512-pixel icon gives a scale of 4, so (5, 5) reads pixel (20, 492). y has to stay above 0,
    // since y = 0 maps to the row just past the last one.
    const double scale = icon.width() / 128.0;
    return icon.pixelColor(int(x * scale), int((128 - y) * scale));
}

struct FolderTiles : ::testing::Test {
    DockStoreTestWorld world;
    QList<QUrl> apps;

    FolderTiles()
    {
        DockAppFolderTiles::clearCaches();
        for (int i = 0; i < 10; ++i)
            apps.append(world.install(QStringLiteral("com.example.app%1").arg(i), QStringLiteral("App %1").arg(i)));
        world.makeStore();
    }
    ~FolderTiles() override { DockAppFolderTiles::clearCaches(); }

    DockAppFolder folder(const QString& id, const QString& name, const QList<QUrl>& members)
    {
        return DockAppFolder{id, name, members};
    }
};

} // namespace

TEST_F(FolderTiles, TileApplicationsAndIconsAreCachedByWhatTheyShow)
{
    DockStore& store = *world.store;
    const DockApplication work = DockAppFolderTiles::tileApplication(folder("F1", "Work", apps.mid(0, 3)), store);
    EXPECT_EQ(work.url.toLocalFile(), "/morvick/app-folder/F1");
    EXPECT_EQ(work.id, "/morvick/app-folder/F1");
    EXPECT_FALSE(work.bundleIdentifier);
    EXPECT_EQ(work.name, "Work");
    EXPECT_FALSE(work.isRunning);
    EXPECT_FALSE(work.isPinned);
    EXPECT_EQ(work.icon.width(), 512);

    // Equal members, another name: another tile application, the same icon.
    const DockApplication play = DockAppFolderTiles::tileApplication(folder("F1", "Play", apps.mid(0, 3)), store);
    EXPECT_NE(play.name, work.name);
    // Equal cache keys mean shared image data, not merely equal pixels, so the second tile reused
    // the first one's icon.
    EXPECT_EQ(play.icon.cacheKey(), work.icon.cacheKey());
    EXPECT_EQ(DockAppFolderTiles::cachedTileApplications(), 2);
    EXPECT_EQ(DockAppFolderTiles::cachedFolderIcons(), 1);

    // A tenth member changes neither: only the first nine are drawn.
    const DockApplication nine = DockAppFolderTiles::tileApplication(folder("F2", "Nine", apps.mid(0, 9)), store);
    const DockApplication ten = DockAppFolderTiles::tileApplication(folder("F2", "Nine", apps.mid(0, 10)), store);
    EXPECT_EQ(nine.icon.cacheKey(), ten.icon.cacheKey());
    EXPECT_EQ(DockAppFolderTiles::cachedTileApplications(), 3);

    // The thirteenth key empties the cache first.
    for (int i = 0; i < 9; ++i)
        DockAppFolderTiles::tileApplication(folder(QStringLiteral("G%1").arg(i), "G", {}), store);
    // Three tiles from above and G0 to G8 make twelve.
    EXPECT_EQ(DockAppFolderTiles::cachedTileApplications(), 12);
    DockAppFolderTiles::tileApplication(folder("H", "H", {}), store);
    EXPECT_EQ(DockAppFolderTiles::cachedTileApplications(), 1);
}

TEST_F(FolderTiles, CompositesCentreEveryRow)
{
    const QColor plate = at(DockAppFolderTiles::composeFolderIcon({}), 64, 64);
    EXPECT_GT(plate.alpha(), 0) << "the plate alone";
    EXPECT_EQ(at(DockAppFolderTiles::composeFolderIcon({}), 5, 5).alpha(), 0) << "outside the plate";

    // One icon: 62 % of the 102.4-point plate, in the middle.
    const QImage one = DockAppFolderTiles::composeFolderIcon({solid(Qt::red)});
    // Half of 63.488 is 31.744, which puts the left edge at 32.256; the samples at 33.256 and
    // 31.256 lie one point to either side of it.
    const double half = 0.62 * 102.4 / 2;
    EXPECT_EQ(at(one, 64, 64), QColor(Qt::red));
    EXPECT_EQ(at(one, 64 - half + 1, 64), QColor(Qt::red));
    EXPECT_NE(at(one, 64 - half - 1, 64), QColor(Qt::red));

    // Five: three on top, two centred below.
    const QList<QImage> five = {solid(Qt::red), solid(Qt::green), solid(Qt::blue), solid(Qt::yellow), solid(Qt::cyan)};
    const QImage composite = DockAppFolderTiles::composeFolderIcon(five);
    // The gap is 6.144 and a cell (81.92 - 12.288) / 3 ≈ 23.21, so neighbouring centres lie about
    // 29.35 apart.
    const double s = 102.4, g = 0.06 * s, cell = (0.8 * s - 2 * g) / 3;
    const double block = 2 * cell + g;
    const double topRowY = 64 + block / 2 - cell / 2;   // centre of the top row
    const double lowRowY = topRowY - cell - g;
    EXPECT_EQ(at(composite, 64 - cell - g, topRowY), QColor(Qt::red));
    EXPECT_EQ(at(composite, 64, topRowY), QColor(Qt::green));
    EXPECT_EQ(at(composite, 64 + cell + g, topRowY), QColor(Qt::blue));
    // Two cells centred on 64 sit half a step to each side, at about 49.3 and 78.7, not under the
    // columns above.
    EXPECT_EQ(at(composite, 64 - (cell + g) / 2, lowRowY), QColor(Qt::yellow));
    EXPECT_EQ(at(composite, 64 + (cell + g) / 2, lowRowY), QColor(Qt::cyan));
    EXPECT_NE(at(composite, 64, lowRowY), QColor(Qt::yellow)) << "the short row is centred, with its gap in the middle";

    // Four: a 2 × 2 block.
    const QImage four = DockAppFolderTiles::composeFolderIcon(five.mid(0, 4));
    // A cell is (73.728 - 6.144) / 2 = 33.792 here, larger than in three columns; the centres lie
    // 19.968 from the middle.
    const double cell2 = (0.72 * s - g) / 2;
    EXPECT_EQ(at(four, 64 - (cell2 + g) / 2, 64 + (cell2 + g) / 2), QColor(Qt::red));
    EXPECT_EQ(at(four, 64 + (cell2 + g) / 2, 64 - (cell2 + g) / 2), QColor(Qt::yellow));
}
