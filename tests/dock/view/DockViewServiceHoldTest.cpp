#include "DockViewFixture.h"
#include "integrations/developer/XcodeSession.h"
#include "integrations/developer/ui/XcodeViews.h"

#include <QPointer>

using namespace morvick;
using namespace morvick::test;

namespace {

class DockViewServiceHoldTest : public DockViewFixture {
protected:
    const DockTileNode* tileShowing(DockWidgetKind kind) const
    {
        for (const auto& node : view->nodes())
            if (node && node->liveKind == kind)
                return node.get();
        return nullptr;
    }
    void rebuildAndRelease()
    {
        settle();
        world.scheduler.runDue();
        settle();
    }
};

// A widget tile holds the service it shows: while it stands the service is
// kept; once the last such tile goes the store frees the service, with what
// the tile kept beside it (the Xcode tile's feedback), and a tile that comes
// later gets a new one that feeds its face.
TEST_F(DockViewServiceHoldTest, ATilesServiceIsFreedWhenTheLastTileGoesAndMadeAgainWhenOneComes)
{
    using Held = DockStore::HeldService;
    populate();
    DockStore& store = *world.store;
    world.desktop.launch(QStringLiteral("com.apple.dt.Xcode"));
    store.refreshApplications();
    DockView& dock = makeView();
    dock.show();
    const DockApplication xcodeApp = world.application(QStringLiteral("com.apple.dt.Xcode"));
    ASSERT_FALSE(store.hasService(Held::xcode));

    store.setWidget(xcodeApp, DockWidgetKind::xcode);
    rebuildAndRelease();
    ASSERT_TRUE(tileShowing(DockWidgetKind::xcode));
    ASSERT_TRUE(store.hasService(Held::xcode));
    EXPECT_EQ(store.holdCount(Held::xcode), 1);
    QPointer<XcodeSession> first(&store.xcode());
    QPointer<XcodeTileFeedback> feedback(&XcodeTileFeedback::of(store));

    store.setWidget(xcodeApp, std::nullopt);
    rebuildAndRelease();
    EXPECT_FALSE(tileShowing(DockWidgetKind::xcode));
    EXPECT_EQ(store.holdCount(Held::xcode), 0);
    EXPECT_FALSE(first) << "freed once nothing shows it";
    EXPECT_FALSE(feedback) << "the tile's feedback goes with its session";

    store.setWidget(xcodeApp, DockWidgetKind::xcode);
    rebuildAndRelease();
    const DockTileNode* tile = tileShowing(DockWidgetKind::xcode);
    ASSERT_TRUE(tile);
    EXPECT_TRUE(store.hasService(Held::xcode));
    EXPECT_TRUE(tile->face.widget && tile->face.widget->live) << "the new session feeds the face";
    EXPECT_EQ(store.holdCount(Held::xcode), 1);
}

} // namespace
