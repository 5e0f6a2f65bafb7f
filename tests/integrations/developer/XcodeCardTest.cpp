#include "dock/model/DockStore.h"
#include "dock/model/DockStoreTestWorld.h"
#include "integrations/developer/XcodeSession.h"
#include "integrations/developer/ui/DeveloperCardParts.h"
#include "integrations/developer/ui/XcodeViews.h"
#include "support/TestSupport.h"

#include <QTest>
#include <gtest/gtest.h>

namespace morvick {
namespace {

using test::DockStoreTestWorld;

// A dock with Xcode pinned, its animations on or off, and Xcode's card.
struct XcodeCardWorld {
    DockStoreTestWorld world;
    DockStore& store;
    std::unique_ptr<XcodeApplicationCard> card;

    static DockStore& storeWithXcode(DockStoreTestWorld& world)
    {
        world.pin({world.install(QString::fromLatin1(XcodeSession::bundleIdentifier), QStringLiteral("Xcode"))});
        return world.makeStore();
    }
    explicit XcodeCardWorld(bool animations)
        : store(storeWithXcode(world))
    {
        DockPreferences preferences = store.preferences();
        preferences.animationsEnabled = animations;
        store.setPreferences(preferences);
        card = std::make_unique<XcodeApplicationCard>(world.application(QString::fromLatin1(XcodeSession::bundleIdentifier)), store);
    }
};

// The card springs to a new activity and to a new set of actions only while
// the dock's animations are on; either way it ends showing the change.
TEST(XcodeCard, SpringsToItsChangesOnlyWhileAnimationsAreOn)
{
    for (const bool animations : {true, false}) {
        SCOPED_TRACE(animations ? "animations on" : "animations off");
        XcodeCardWorld world(animations);
        XcodeApplicationCard& card = *world.card;
        DockStore& store = world.store;
        EXPECT_FALSE(card.springing());

        XcodeToolbarReading building;
        building.activity = XcodeToolbarReading::Activity::building;
        store.xcode().applyReading(building);
        EXPECT_EQ(card.springing(), animations);
        EXPECT_TRUE(test::waitUntil([&] { return !card.springing(); }));

        const QList<XcodeSession::Action> before = card.shownActions();
        XcodeToolbarReading paused;
        paused.paused = true;
        store.xcode().applyReading(paused);
        ASSERT_NE(card.shownActions(), before);
        EXPECT_EQ(card.springing(), animations);
        EXPECT_TRUE(test::waitUntil([&] { return !card.springing(); }));
    }
}

// The card's badge moves to a build's outcome as the tile's does, only while
// the dock's animations are on, and comes to rest showing it.
TEST(XcodeCard, TheBadgeMovesToAnOutcomeOnlyWhileAnimationsAreOn)
{
    for (const bool animations : {true, false}) {
        SCOPED_TRACE(animations ? "animations on" : "animations off");
        XcodeCardWorld world(animations);
        XcodeApplicationCard& card = *world.card;
        XcodeSession& xcode = world.store.xcode();
        XcodeToolbarReading building;
        building.activity = XcodeToolbarReading::Activity::building;
        xcode.applyReading(building);
        ASSERT_TRUE(test::waitUntil([&] { return !card.springing(); }));
        XcodeToolbarReading done;
        done.succeeded = true;
        done.outcomeText = QStringLiteral("build succeeded | today at 10:42");
        xcode.applyReading(done);
        ASSERT_EQ(xcode.completionCount(), 1);
        QWidget* badge = nullptr;
        for (QWidget* child : card.findChildren<QWidget*>())
            if (child->toolTip() == QStringLiteral("Build succeeded"))
                badge = child;
        ASSERT_NE(badge, nullptr) << "the badge tells of the success";
        const QImage first = badge->grab().toImage();
        EXPECT_TRUE(test::waitUntil([&] { return !card.springing(); }));
        const QImage last = badge->grab().toImage();
        EXPECT_EQ(first != last, animations) << "the mark grows in while the card moves, else shows at once";
    }
}

// A held action button dims and, while the dock animates, shrinks about its
// centre, easing there and back; with animations off it only dims, at once.
TEST(XcodeCard, ActionButtonsSinkWhileHeld)
{
    for (const bool animations : {true, false}) {
        SCOPED_TRACE(animations ? "animations on" : "animations off");
        XcodeCardWorld world(animations);
        XcodeApplicationCard& card = *world.card;
        DockStore& store = world.store;
        card.show();
        auto* build = card.findChild<DeveloperPressButton*>(QStringLiteral("xcode-action:build"));
        ASSERT_NE(build, nullptr);

        QTest::mousePress(build, Qt::LeftButton);
        if (animations)
            EXPECT_LT(build->depth(), 1) << "eases down";
        ASSERT_TRUE(test::waitUntil([&] { return build->depth() == 1; }));
        EXPECT_DOUBLE_EQ(build->drawnOpacity(), DeveloperPressButton::heldOpacity);
        EXPECT_DOUBLE_EQ(build->drawnScale(), animations ? DeveloperPressButton::heldScale : 1.0);
        const QImage held = build->grab().toImage();

        QTest::mouseRelease(build, Qt::LeftButton);
        ASSERT_TRUE(test::waitUntil([&] { return build->depth() == 0; }));
        EXPECT_DOUBLE_EQ(build->drawnScale(), 1.0);
        EXPECT_NE(build->grab().toImage(), held) << "drawn as it rests again";
    }
}

} // namespace
} // namespace morvick
