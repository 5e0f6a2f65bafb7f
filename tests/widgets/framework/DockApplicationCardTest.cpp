/*
 * Checks the card that belongs to an application tile, against a test world with installed
 * applications, a store and a scheduler moved by hand. The card writes choices to the store and
 * asks it to launch, and the launch shows up in the world's workspace once the due work has run.
 * Two tests use the card alone, one puts it inside a DockCardAnchor to see when it closes, and the
 * last clicks through a live stopwatch tile.
 */
#include "widgets/framework/ui/DockApplicationCard.h"

#include "dock/model/DockStoreTestWorld.h"
#include "integrations/utilities/ui/LiveTileCardView.h"
#include "integrations/utilities/ui/StopwatchTile.h"
#include "support/TestSupport.h"
#include "widgets/framework/DockInteractionState.h"
#include "widgets/framework/ui/DockCardAnchor.h"

#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace morvick;
using namespace morvick::test;

namespace {

// Holds two pinned applications: one that offers widget kinds, and one that offers none and whose
// name contains markup and an ampersand. The store is made last, over a world that already has
// both.
struct ApplicationCardFixture : ::testing::Test {
    ApplicationCardFixture()
    {
        mail = world.install(QStringLiteral("com.apple.mail"), QStringLiteral("Mail"));
        odd = world.install(QStringLiteral("com.example.odd"), QStringLiteral("<b>Odd & Co"));
        world.pin({ mail, odd });
        world.makeStore();
    }
    // Flattens the menu into one string per action, with "-" for a separator and a trailing check
    // mark for the chosen entry, so a test can compare positions and the choice together.
    QStringList menuTexts(DockApplicationCard& card) const
    {
        QStringList texts;
        for (QAction* action : card.widgetTypeButton()->menu()->actions())
            texts << (action->isSeparator()
                    ? QStringLiteral("-")
                    : action->text() + (action->isChecked() ? QStringLiteral(" ✓") : QString()));
        return texts;
    }

    DockStoreTestWorld world;
    DockInteractionState interaction;
    QUrl mail, odd;
};

} // namespace

TEST_F(ApplicationCardFixture, TheHeaderOpensTheApplicationAndTheMenuChoosesWhatTheTileShows)
{
    const DockApplication application = world.application(QStringLiteral("com.apple.mail"));
    DockApplicationCard card(application, *world.store, &interaction);
    // The tile still shows its icon here, yet the card already previews the first kind.
    EXPECT_EQ(card.widgetKind(), DockWidgetKind::email) << "an icon tile's card is its first kind's";
    EXPECT_EQ(card.width(), 370);
    EXPECT_EQ(card.openButton()->text(), QStringLiteral("Mail"));
    EXPECT_EQ(card.openButton()->toolTip(), QStringLiteral("Open App"));
    EXPECT_TRUE(card.kindContent()) << "the widget's live preview";
    const QStringList before = menuTexts(card);
    // The icon entry, a separator and at least one kind; the entries are read by index up to 2.
    ASSERT_GE(before.size(), 3);
    EXPECT_EQ(before[0], QStringLiteral("Icon (Default) ✓"));
    EXPECT_EQ(before[1], QStringLiteral("-"));

    // Choosing a kind keeps the card and moves the checkmark.
    card.chooseWidget(DockWidgetKind::email);
    EXPECT_EQ(world.store->widgetKind(application), DockWidgetKind::email);
    // The texts are copies, so the menu has to be read again. The mark has moved from entry 0 to
    // entry 2, the first kind.
    const QStringList after = menuTexts(card);
    EXPECT_EQ(after[0], QStringLiteral("Icon (Default)"));
    EXPECT_TRUE(after[2].endsWith(QStringLiteral(" ✓")));
    card.chooseWidget(DockWidgetKind::email); // the same kind changes nothing
    EXPECT_EQ(world.store->widgetKind(application), DockWidgetKind::email);

    // The open button launches the application.
    card.openApplication();
    // The launch is checked after the scheduler has run its due work.
    world.scheduler.runDue();
    ASSERT_EQ(world.workspace.launched.size(), 1);
    EXPECT_EQ(world.workspace.launched.front(), mail);
}

TEST_F(ApplicationCardFixture, OutsideTextIsPlainAndKindlessApplicationsGetTheHeaderAlone)
{
    const DockApplication application = world.application(QStringLiteral("com.example.odd"));
    DockApplicationCard card(application, *world.store, &interaction);
    // Qt reads a single ampersand in button text as a mnemonic, so the literal one has to be
    // doubled.
    EXPECT_EQ(card.openButton()->text(), QStringLiteral("<b>Odd && Co")) << "no mnemonic, no markup";
    EXPECT_FALSE(card.widgetKind());
    EXPECT_FALSE(card.kindContent());
    // The card itself is not shown in this test, so isVisible() would be false in any case.
    // isVisibleTo() tells whether the button would appear along with the card.
    EXPECT_FALSE(card.widgetTypeButton()->isVisibleTo(&card)) << "no kinds, no menu";
    EXPECT_EQ(card.width(), 370);
    for (QLabel* label : card.findChildren<QLabel*>())
        EXPECT_NE(label->textFormat(), Qt::RichText);
}

TEST_F(ApplicationCardFixture, InACardTheOpenButtonClosesTheCardBeforeTheLaunch)
{
    ManualScheduler& scheduler = world.scheduler;
    // Everything the anchor asks about its surroundings is fixed here, and its scheduler moves
    // only when the test says so. Heights count upward from the bottom of the screen: the tile
    // spans 10 to 70, and the pointer at (930, 40) is its centre.
    DockCardAnchor::Dependencies dependencies;
    dependencies.interaction = &interaction;
    dependencies.scheduler = &scheduler;
    dependencies.frameClocks = [] { return std::make_unique<ManualFrameClock>(); };
    dependencies.coordinates = [] { return DesktopCoordinates::forPrimary(QRectF(0, 0, 1920, 1080)); };
    dependencies.pointer = [] { return Point { 930, 40 }; };
    dependencies.anchorRect = [] { return std::optional(Rect { 900, 10, 60, 60 }); };
    dependencies.usableScreen = [](const Rect&) { return std::optional(Rect { 0, 70, 1920, 1010 }); };
    DockCardAnchor anchor(dependencies);
    const DockApplication application = world.application(QStringLiteral("com.apple.mail"));
    // Follows the newest card and turns null when that card is deleted; the second opening below
    // makes another one.
    QPointer<DockApplicationCard> card;
    anchor.content = [&] { return card = new DockApplicationCard(application, *world.store, &interaction); };
    bool launchedWhileOpen = false;
    // Notes whether the card is still open at the moment the store calls this, which is how the
    // order of closing and launching becomes visible.
    world.store->willActivateExternalItem = [&] { launchedWhileOpen = anchor.isOpen(); };
    anchor.setPresented(true);
    scheduler.runDue();
    ASSERT_TRUE(anchor.isOpen());
    ASSERT_TRUE(card);
    EXPECT_EQ(anchor.window()->width(), 370);
    card->openApplication();
    // Closed already when the call returns; the request itself is checked after the due work has
    // run.
    EXPECT_FALSE(anchor.isOpen());
    EXPECT_FALSE(launchedWhileOpen);
    scheduler.runDue();
    EXPECT_FALSE(anchor.isPresented());

    // "Icon (Default)" closes the card too; choosing a widget leaves it open.
    anchor.setPresented(true);
    scheduler.runDue();
    card->chooseWidget(DockWidgetKind::email);
    EXPECT_TRUE(anchor.isOpen());
    // An empty kind stands for the "Icon (Default)" entry.
    card->chooseWidget(std::nullopt);
    EXPECT_FALSE(anchor.isOpen());
    EXPECT_FALSE(world.store->widgetKind(application));
}

// The stopwatch's card is its tile, live: its buttons run the one stopwatch
// and the digits move while it runs.
TEST(ApplicationCardLiveTile, TheStopwatchCardIsItsTileWithWorkingButtons)
{
    DockStoreTestWorld world;
    world.pin({world.install(QStringLiteral("com.apple.clock"), QStringLiteral("Clock"))});
    world.makeStore();
    DockInteractionState interaction;
    const DockApplication application = world.application(QStringLiteral("com.apple.clock"));
    // The kind is chosen before the card is made, so the card starts with the stopwatch.
    world.store->setWidget(application, DockWidgetKind::stopwatch);
    DockApplicationCard card(application, *world.store, &interaction);
    ASSERT_EQ(card.widgetKind(), DockWidgetKind::stopwatch);
    card.show();
    auto* tile = card.findChild<LiveTileCardView*>(QStringLiteral("liveTile"));
    ASSERT_TRUE(tile);
    // Works out the click point from the tile's current layout each time, since the layout depends
    // on the face shown.
    const auto control = [&](bool toggle) {
        const auto parts = StopwatchTile::layout(tile->bodyRect(), tile->face());
        return (toggle ? parts.toggle : parts.reset).center().toPoint();
    };
    // Gives an empty string while the face has no live part, so a wait can simply try again.
    const auto shown = [&] { return tile->face().live ? tile->face().live->accessibilityValue() : QString(); };

    EXPECT_EQ(shown(), "00:00.0");
    QTest::mouseClick(tile, Qt::LeftButton, {}, control(true));
    ASSERT_TRUE(world.store->stopwatch().isRunning());
    // 75.36 seconds are one minute and 15.36 seconds. The expected 01:15.3 shows that tenths are
    // cut off, where rounding would give 15.4.
    world.scheduler.advance(75.36);
    ASSERT_TRUE(test::waitUntil([&] { return shown() == "01:15.3"; })) << shown().toStdString();
    QTest::mouseClick(tile, Qt::LeftButton, {}, control(true));
    EXPECT_FALSE(world.store->stopwatch().isRunning());
    // Reset after the stop brings back the default state and zero digits.
    QTest::mouseClick(tile, Qt::LeftButton, {}, control(false));
    EXPECT_EQ(world.store->stopwatch(), StopwatchState{});
    EXPECT_EQ(shown(), "00:00.0");
}
