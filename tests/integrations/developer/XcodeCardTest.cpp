#include "dock/model/DockStore.h"
#include "dock/model/DockStoreTestWorld.h"
#include "integrations/developer/XcodeSession.h"
#include "integrations/developer/ui/XcodeViews.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace morvick {
namespace {

using test::DockStoreTestWorld;

// The card springs to a new activity and to a new set of actions only while
// the dock's animations are on; either way it ends showing the change.
TEST(XcodeCard, SpringsToItsChangesOnlyWhileAnimationsAreOn)
{
    for (const bool animations : {true, false}) {
        SCOPED_TRACE(animations ? "animations on" : "animations off");
        DockStoreTestWorld world;
        const QString xcode = QString::fromLatin1(XcodeSession::bundleIdentifier);
        world.pin({world.install(xcode, QStringLiteral("Xcode"))});
        DockStore& store = world.makeStore();
        DockPreferences preferences = store.preferences();
        preferences.animationsEnabled = animations;
        store.setPreferences(preferences);
        XcodeApplicationCard card(world.application(xcode), store);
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

} // namespace
} // namespace morvick
