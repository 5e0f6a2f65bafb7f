#include "dock/model/DockStore.h"
#include "dock/model/DockStoreTestWorld.h"
#include "integrations/calculator/CalculatorSession.h"
#include "integrations/calculator/ui/CalculatorCard.h"
#include "integrations/calculator/ui/CalculatorTile.h"
#include "support/TestSupport.h"
#include "widgets/framework/DockCardMotionWindow.h"
#include "widgets/framework/DockInteractionState.h"
#include "widgets/framework/ui/DockWidgetLiveBodies.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QFontMetricsF>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace morvick::calculator_card_test {

using test::DockStoreTestWorld;

struct CalculatorCardFixture : ::testing::Test {
    CalculatorCardFixture()
    {
        world.pin({world.install(QStringLiteral("org.example.calc"), QStringLiteral("Calculator"))});
        world.makeStore();
        application = world.application(QStringLiteral("org.example.calc"));
    }
    void click(CalculatorApplicationCard& card, const QStringList& keys)
    {
        for (const QString& key : keys) {
            QPushButton* button = card.keyButton(key);
            ASSERT_TRUE(button) << key.toStdString();
            button->click();
        }
    }

    DockStoreTestWorld world;
    DockInteractionState interaction;
    DockApplication application;
};

TEST_F(CalculatorCardFixture, KeypadEditsTheSharedExpressionAndKeepsItAsTheNote)
{
    CalculatorApplicationCard card(application, *world.store, &interaction);
    ASSERT_EQ(CalculatorApplicationCard::keys().size(), 20);
    EXPECT_EQ(card.keyButton(QStringLiteral("\u232B"))->accessibleName(), "Delete");
    EXPECT_EQ(card.keyButton(QStringLiteral("AC"))->accessibleName(), "Clear");
    EXPECT_FALSE(card.equalsButton()->isEnabled());
    EXPECT_FALSE(card.copyButton()->isEnabled());
    EXPECT_EQ(card.resultLabel()->text(), QStringLiteral("\u2014"));

    click(card, {"7", "\u00D7", "6"});
    EXPECT_EQ(card.resultLabel()->text(), "42");
    EXPECT_TRUE(card.equalsButton()->isEnabled());
    card.equalsButton()->click();
    EXPECT_EQ(card.field()->text(), "42");
    EXPECT_EQ(world.store->noteDrafts().value(application.id), "42");

    card.copyButton()->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "42");

    // The result line groups digits as the locale does; the copy does not, so
    // pasting it back gives the same number.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    click(card, {"AC", "1", "2", "3", "4", "5", "6", "7", "÷", "2"});
    EXPECT_EQ(card.resultLabel()->text(), QStringLiteral("617.283,5"));
    card.copyButton()->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "617283.5");
    QLocale::setDefault(previous);

    click(card, {"AC", "5", "0", "%", "\u2212", "1", "\u232B"});
    EXPECT_EQ(card.field()->text(), "50%-");
    EXPECT_FALSE(card.equalsButton()->isEnabled());

    // A typed text longer than the limit is refused.
    card.setExpression(QString(257, u'1'));
    EXPECT_EQ(world.store->calculator().expression(), "50%-");
    EXPECT_EQ(card.field()->text(), "50%-");

    // The tile reads the same expression, and a new card starts from it.
    auto state = DockWidgetLiveBodies::tileState(DockWidgetKind::calculator, *world.store);
    auto body = DockWidgetLiveBodies::make(DockWidgetKind::calculator, *world.store, application, state);
    const auto* tile = dynamic_cast<const CalculatorTile*>(body.get());
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->content().expression, "50%-");
    EXPECT_FALSE(tile->canCopy());
    EXPECT_TRUE(tile->actions().isEmpty());
}

TEST_F(CalculatorCardFixture, SavesOnceAfterTypingStopsAndAtOnceWhenItCloses)
{
    const int before = world.persistence.saves.value("configurations");
    {
        auto card = std::make_unique<CalculatorApplicationCard>(application, *world.store, &interaction);
        const int opened = world.persistence.saves.value("configurations");
        card->setExpression("1");
        card->setExpression("1+");
        card->setExpression("1+2");
        ASSERT_TRUE(test::waitUntil(
            [&] { return world.persistence.saves.value("configurations") > opened; }));
        EXPECT_EQ(world.persistence.saves.value("configurations"), opened + 1);
        EXPECT_EQ(world.store->itemConfiguration(application).note, "1+2");

        // Focus in the field keeps the dock from sliding away.
        card->show();
        card->field()->setFocus();
        QApplication::processEvents();
        if (card->field()->hasFocus())
            EXPECT_TRUE(interaction.isEditing());
    }
    EXPECT_FALSE(interaction.isEditing());
    EXPECT_GT(world.persistence.saves.value("configurations"), before + 1);
}

} // namespace morvick::calculator_card_test

namespace morvick::calculator_card_test {

// A long result first shrinks to fit, never below half its size, and only
// then gives up its end, keeping the whole as its tooltip.
TEST_F(CalculatorCardFixture, ALongResultShrinksToHalfBeforeItIsCut)
{
    CalculatorApplicationCard card(application, *world.store, &interaction);
    card.resize(card.sizeHint());
    card.show();
    card.layout()->activate();
    QLabel* result = card.resultLabel();
    const double full = result->font().pointSizeF();
    const double room = result->contentsRect().width();
    ASSERT_GT(room, 40);
    const QFont fullFont = result->font();
    QString digits;
    while (QFontMetricsF(fullFont).horizontalAdvance(world.store->calculator().resultText()) < room * 1.3) {
        digits += QLatin1Char('1');
        world.store->calculator().edit(digits);
    }
    EXPECT_LT(result->font().pointSizeF(), full);
    EXPECT_GE(result->font().pointSizeF(), full / 2);
    EXPECT_TRUE(result->toolTip().isEmpty()) << "the shrunk result shows whole";

    world.store->calculator().edit(QString(120, u'9') + QStringLiteral("+1"));
    EXPECT_DOUBLE_EQ(result->font().pointSizeF(), full / 2);
    EXPECT_TRUE(result->text().endsWith(QStringLiteral("\u2026")));
    EXPECT_EQ(result->toolTip(), world.store->calculator().resultText());
}

// A pressed key dims and shrinks, easing in with motion and at once without.
TEST_F(CalculatorCardFixture, APressedKeyDimsAtOnceWithoutMotionAndEasesWithIt)
{
    for (const bool motion : {false, true}) {
        DockPreferences preferences = world.store->preferences();
        preferences.animationsEnabled = motion;
        world.store->setPreferences(preferences);
        CalculatorApplicationCard card(application, *world.store, &interaction);
        QPushButton* seven = card.keyButton(QStringLiteral("7"));
        ASSERT_TRUE(seven);
        const auto depth = [&] { return seven->property("pressDepth").toDouble(); };
        QTest::mousePress(seven, Qt::LeftButton);
        if (motion)
            EXPECT_LT(depth(), 1) << "the press eases in";
        ASSERT_TRUE(test::waitUntil([&] { return depth() == 1; }));
        QTest::mouseRelease(seven, Qt::LeftButton);
        ASSERT_TRUE(test::waitUntil([&] { return depth() == 0; }));
        EXPECT_TRUE(world.store->calculator().expression().endsWith(u'7'));
    }
}

// In a card the keypad moves as the card allows: the dock's switch and the
// desktop's reduced motion, read at each press.
TEST_F(CalculatorCardFixture, InACardAPressedKeyMovesOnlyAsTheCardAllows)
{
    for (const test::DockCardMotionCase& row : test::dockCardMotionCases) {
        SCOPED_TRACE(row.name);
        test::DockCardMotionWindow shown(row, world.scheduler);
        auto* card = new CalculatorApplicationCard(application, *world.store, &interaction, &shown.window);
        EXPECT_EQ(card->motionAllowed(), row.moves());
        QPushButton* seven = card->keyButton(QStringLiteral("7"));
        ASSERT_TRUE(seven);
        QTest::mousePress(seven, Qt::LeftButton);
        EXPECT_EQ(seven->property("pressDepth").toDouble() < 1, row.moves()) << "only a moving press eases in";
        QTest::mouseRelease(seven, Qt::LeftButton);
    }
}

} // namespace morvick::calculator_card_test
