/*
 * Checks how a DockCardAnchor opens, places, resizes and closes a card beside a dock tile. The
 * fixture feeds the anchor a movable tile, pointer and screen area, together with a scheduler and
 * frame clock that advance only on command, so each delay and motion can be stepped through. A
 * request made with setPresented is carried out when the scheduler runs, and closing is reported
 * back through callbacks. The shared interaction state counts open cards and knows whether a dock
 * menu shows, which changes several of the closing rules.
 */
#include "widgets/framework/ui/DockCardAnchor.h"

#include "foundation/Clock.h"
#include "foundation/FrameClock.h"
#include "platform/KeyboardFocusBroker.h"
#include "widgets/framework/DockCardEvents.h"
#include "widgets/framework/DockCardSizing.h"
#include "widgets/framework/DockInteractionState.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>
#include <gtest/gtest.h>

using namespace morvick;

namespace {

// A body of a chosen size that can grow.
class Body final : public QWidget {
public:
    explicit Body(QSize size)
        : m_size(size)
    {
    }
    // The only source of the body's size, so changing it and announcing the change is all that
    // growing takes.
    QSize sizeHint() const override { return m_size; }
    void grow(QSize size)
    {
        m_size = size;
        // Posts a layout request instead of resizing at once. Tests must therefore deliver posted
        // events after grow() before the anchor can notice.
        updateGeometry();
    }

private:
    QSize m_size;
};

// A card anchored to a tile that the test places, on a 1920 × 1080 screen
// whose usable part leaves out a 70-point strip at the bottom.
struct CardFixture : ::testing::Test {
    CardFixture()
    {
        dock = std::make_unique<QWidget>(nullptr, Qt::Tool | Qt::FramelessWindowHint);
        // Qt counts from the top, so 1010 to 1080 is the strip that the tile's coordinates,
        // counted from the bottom, call 0 to 70.
        dock->setGeometry(0, 1010, 1920, 70);
        dock->show();
        anchor = std::make_unique<DockCardAnchor>(dependencies());
        // Called for each new card. The body's size is read at that moment, and `lastBody` follows
        // the newest body without owning it.
        anchor->content = [this] {
            auto* body = new Body(bodySize);
            lastBody = body;
            return body;
        };
        // Counts the closings that the card reports to its caller. A close asked for with
        // setPresented(false) does not count here, while onClose below counts that one too.
        anchor->dismissed = [this] { ++dismissedCount; };
        anchor->onOpen = [this] { ++opened; };
        anchor->onClose = [this] { ++closed; };
        events.relieveMemory = [this] { ++reliefs; };
    }

    // Can be called again for a second anchor, which then shares the scheduler, the interaction
    // state, the tile and the pointer with the first.
    DockCardAnchor::Dependencies dependencies()
    {
        DockCardAnchor::Dependencies d;
        d.interaction = &interaction;
        d.scheduler = &scheduler;
        // The raw pointer is taken before ownership passes to the anchor, so `frames` refers to
        // the clock made last and must not be used after its anchor is gone.
        d.frameClocks = [this] {
            auto made = std::make_unique<ManualFrameClock>();
            frames = made.get();
            return std::unique_ptr<FrameClock>(std::move(made));
        };
        d.keyboardFocus = &keyboard;
        d.events = &events;
        d.coordinates = [] { return DesktopCoordinates::forPrimary(QRectF(0, 0, 1920, 1080)); };
        d.pointer = [this] { return pointer; };
        // Reads the member on each call, so a test moves the tile by assigning to it. An empty
        // value stands for a tile that has no size yet.
        d.anchorRect = [this] { return tile; };
        d.anchorWindow = [this] { return dock->windowHandle(); };
        d.usableScreen = [this](const Rect&) { return usable; };
        // Returning false tells the anchor that the window could not be shown, which a test
        // provokes with `refuseToShow`.
        d.showWindow = [this](QWidget* window) {
            if (refuseToShow)
                return false;
            window->show();
            return window->isVisible();
        };
        return d;
    }

    // `hover` stands for a card that closes when the pointer leaves; without it the card acts as
    // one opened by a click. The scheduler runs twice because finishing is queued only once the
    // card has been presented.
    void open(DockPosition position = DockPosition::bottom, bool hover = false)
    {
        anchor->setPosition(position);
        anchor->setClosesOnPointerExit(hover);
        anchor->setPresented(true);
        scheduler.runDue(); // presents
        scheduler.runDue(); // finishes showing
    }
    // Asks for both the anchor's own state and a window that is really visible, so a disagreement
    // between them counts as closed.
    bool isOpen() const { return anchor->isOpen() && anchor->window() && anchor->window()->isVisible(); }
    // Needs a window that exists. It may still be used after a card has closed, as the keyboard
    // test does.
    QWindow* cardWindow() const { return anchor->window()->windowHandle(); }

    ManualScheduler scheduler;
    ManualFrameClock* frames = nullptr;
    DockInteractionState interaction;
    KeyboardFocusBroker keyboard;
    DockCardEvents events;
    std::unique_ptr<QWidget> dock;
    std::unique_ptr<DockCardAnchor> anchor;
    std::optional<Rect> tile = Rect { 900, 10, 60, 60 };
    std::optional<Rect> usable = Rect { 0, 70, 1920, 1010 };
    Point pointer { 930, 40 };
    QSize bodySize { 370, 300 };
    QPointer<Body> lastBody;
    bool refuseToShow = false;
    int dismissedCount = 0, opened = 0, closed = 0, reliefs = 0;
};

} // namespace

TEST_F(CardFixture, ACardOpensBesideItsTileOnEachEdgeAndStaysOnScreen)
{
    struct Case {
        DockPosition position;
        Rect tile;
        Rect usable;
    };
    // The tiles sit in the corners, so a card centred on one would leave the screen. Around the
    // first tile's centre at x = 30, a card 370 wide would start at -155 and has to be moved in.
    const Case cases[] = {
        { DockPosition::bottom, { 0, 0, 60, 60 }, { 0, 70, 1920, 1010 } },
        { DockPosition::top, { 1880, 1020, 40, 60 }, { 0, 0, 1920, 1010 } },
        { DockPosition::left, { 0, 1000, 70, 60 }, { 70, 0, 1850, 1080 } },
        { DockPosition::right, { 1850, 0, 70, 60 }, { 0, 0, 1850, 1080 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.position));
        tile = c.tile;
        usable = c.usable;
        open(c.position);
        ASSERT_TRUE(isOpen());
        const Rect frame = *anchor->cardFrame();
        EXPECT_EQ(frame.size(), (Size { 370, 300 }));
        EXPECT_GE(frame.minX(), c.usable.minX());
        EXPECT_LE(frame.maxX(), c.usable.maxX());
        EXPECT_GE(frame.minY(), c.usable.minY());
        EXPECT_LE(frame.maxY(), c.usable.maxY());
        // Heights count upward, so above a bottom dock's tile means that the card's lowest edge is
        // at or over the tile's highest.
        switch (c.position) {
        case DockPosition::bottom:
            EXPECT_GE(frame.minY(), c.tile.maxY());
            break;
        case DockPosition::top:
            EXPECT_LE(frame.maxY(), c.tile.minY());
            break;
        case DockPosition::left:
            EXPECT_GE(frame.minX(), c.tile.maxX());
            break;
        case DockPosition::right:
            EXPECT_LE(frame.maxX(), c.tile.minX());
            break;
        }
        // The depth is the number of open cards, and must be back at 0 after each round.
        EXPECT_EQ(interaction.popoverDepth(), 1);
        EXPECT_FALSE(anchor->window()->isActiveWindow()) << "opening takes no keyboard";
        const QImage drawn = anchor->window()->grab().toImage();
        EXPECT_EQ(drawn.pixelColor(0, 0).alpha(), 0) << "round corners: the content paints no background";
        EXPECT_GT(drawn.pixelColor(drawn.width() / 2, drawn.height() / 2).alpha(), 240) << "the surface";
        // The caller takes the card away here, which is why the dismissal count is still 0 at the
        // end.
        anchor->setPresented(false);
        scheduler.runDue();
        EXPECT_FALSE(isOpen());
        EXPECT_EQ(interaction.popoverDepth(), 0);
    }
    // One opening, one closing and one memory relief for each of the four edges.
    EXPECT_EQ(opened, 4);
    EXPECT_EQ(closed, 4);
    EXPECT_EQ(reliefs, 4);
    EXPECT_EQ(dismissedCount, 0) << "closed by the caller, not by itself";
}

TEST_F(CardFixture, ARequestWaitsForTheTileToHaveASize)
{
    // Without a tile rectangle the request cannot be placed, so it stays pending instead of
    // failing.
    tile.reset();
    open();
    EXPECT_FALSE(anchor->isOpen());
    EXPECT_TRUE(anchor->hasPendingContent());
    tile = Rect { 900, 10, 60, 60 };
    // The change of the anchor opens the waiting card itself; the scheduler is not run in between.
    anchor->anchorChanged();
    EXPECT_TRUE(isOpen());
    // Asked twice: still one card.
    anchor->setPresented(true);
    scheduler.runDue();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(interaction.popoverDepth(), 1);

    // Withdrawn before the tile has a size: nothing opens.
    anchor->setPresented(false);
    scheduler.runDue();
    tile.reset();
    anchor->setPresented(true);
    // Withdrawn before the scheduler has run, so the later change of the anchor must find nothing
    // pending.
    anchor->setPresented(false);
    scheduler.runDue();
    tile = Rect { 900, 10, 60, 60 };
    anchor->anchorChanged();
    EXPECT_FALSE(anchor->isOpen());
    EXPECT_FALSE(anchor->hasPendingContent());
    EXPECT_EQ(opened, 1);
}

TEST_F(CardFixture, AFailedPresentationReleasesItsContentAndMeasurementAtOnce)
{
    refuseToShow = true;
    anchor->setPresented(true);
    // The window refuses to show during this run, after the content has been made, so everything
    // already set up has to be undone.
    scheduler.runDue();
    EXPECT_FALSE(anchor->isOpen());
    EXPECT_EQ(interaction.popoverDepth(), 0) << "the depth is given back";
    EXPECT_FALSE(anchor->isPresented());
    EXPECT_EQ(dismissedCount, 1) << "the caller learns at once that the card is closed";
    EXPECT_FALSE(anchor->measuredSize());
    EXPECT_FALSE(anchor->contentWidget());
    // The content is deleted later rather than on the spot. Delivering the deferred deletions lets
    // the QPointer show that it is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(lastBody) << "the content is released";
    // Opening and closing are reported as a pair, so a card that never showed reports neither.
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(closed, 0);
    // A later presentation that works opens normally.
    refuseToShow = false;
    open();
    EXPECT_TRUE(isOpen());
}

TEST_F(CardFixture, TheClosingRules)
{
    auto otherWindow = std::make_unique<QWidget>();
    otherWindow->setGeometry(100, 100, 200, 100);
    otherWindow->show();
    // The tile's centre is 40 above the bottom, which is 1040 from the top for Qt. Less the dock's
    // top at 1010, that gives (930, 30) inside the dock window. The second point has the same
    // height but lies far from the tile.
    const QPoint onTile = QPoint(930, 1080 - 40) - dock->geometry().topLeft();
    const QPoint offTile = QPoint(400, 1080 - 40) - dock->geometry().topLeft();
    struct Case {
        const char* name;
        std::function<void()> act;
        bool closes;
    };
    // The actions look up the card's window when they run, so each one meets the card opened for
    // its own case.
    const Case cases[] = {
        { "a click on another window of ours",
            [&] {
                QTest::mousePress(otherWindow->windowHandle(), Qt::LeftButton, {}, { 5, 5 });
            },
            true },
        { "a click on the dock beside the tile",
            [&] { QTest::mousePress(dock->windowHandle(), Qt::LeftButton, {}, offTile); }, true },
        { "a click on the tile itself",
            [&] { QTest::mousePress(dock->windowHandle(), Qt::LeftButton, {}, onTile); }, false },
        { "a click inside the card",
            [&] {
                QTest::mousePress(cardWindow(), Qt::LeftButton, {}, { 5, 5 });
            },
            false },
        { "Escape", [&] { QTest::keyPress(cardWindow(), Qt::Key_Escape); }, true },
        { "another key", [&] { QTest::keyPress(cardWindow(), Qt::Key_A); }, false },
        { "a click in another program", [&] { emit events.clickedInOtherProgram(); }, true },
        { "another application comes to the front", [&] { emit events.otherApplicationActivated(); }, true },
        { "an alert is about to show", [&] { emit events.willPresentNativeAlert(); }, true },
        { "a click elsewhere while a dock menu shows",
            [&] {
                // The flag is set only around the press and cleared again, so it shields the card
                // from this click without reaching into later steps.
                interaction.setMenuPresented(true);
                QTest::mousePress(otherWindow->windowHandle(), Qt::LeftButton, {}, { 5, 5 });
                interaction.setMenuPresented(false);
            },
            false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        ASSERT_TRUE(isOpen());
        c.act();
        // Closing may leave work queued, and the caller's state is read after that work has run.
        scheduler.runDue();
        EXPECT_EQ(!isOpen(), c.closes);
        EXPECT_EQ(interaction.popoverDepth(), c.closes ? 0 : 1);
        if (c.closes) {
            EXPECT_FALSE(anchor->isPresented()) << "the caller's state follows";
        }
        // Closes the cards that survived their case, so that the next one starts at depth 0.
        anchor->setPresented(false);
        scheduler.runDue();
        // Lets go of the mouse button so that a press does not carry over into the next case.
        QTest::mouseRelease(otherWindow->windowHandle(), Qt::LeftButton, {}, { 5, 5 });
    }
    // Six of the ten cases close the card, and each of them has to be reported.
    EXPECT_GE(dismissedCount, 6);
}

TEST_F(CardFixture, TellsItsContentWhenTheAnimationsSwitchTurns)
{
    open();
    int told = 0;
    QObject::connect(anchor.get(), &DockCardAnchor::animationsAllowedChanged, [&] { ++told; });
    // Changes the same shared state in a way that has nothing to do with animations, so the signal
    // must stay silent.
    interaction.setDragging(true);
    EXPECT_EQ(told, 0) << "other changes of the dock say nothing";
    interaction.setAnimationsEnabled(false);
    EXPECT_EQ(told, 1);
    EXPECT_FALSE(anchor->animationsAllowed());
    // Turning the switch back is a change as well, so the count goes up in both directions.
    interaction.setAnimationsEnabled(true);
    EXPECT_EQ(told, 2);
}

TEST_F(CardFixture, EscapeIsConsumedOtherKeysPassOn)
{
    open();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // The filter is called directly because its return value is the point: true means that the key
    // goes no further.
    EXPECT_TRUE(anchor->eventFilter(cardWindow(), &escape));
    scheduler.runDue(); // the caller learns the card closed
    // Opened again because Escape has closed the first card.
    open();
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier);
    EXPECT_FALSE(anchor->eventFilter(cardWindow(), &letter));
    EXPECT_TRUE(anchor->isPinned()) << "a key in the card pins it";
}

TEST_F(CardFixture, ACardOpenedByAClickTakesTheKeyboardAHoverCardDoesNot)
{
    open(DockPosition::bottom, true);
    // The broker's count runs on through the test: 0 after the hover card, 1 after the clicked
    // one.
    EXPECT_EQ(keyboard.keyRequests(), 0) << "hover";
    EXPECT_TRUE(cardWindow()->flags().testFlag(Qt::WindowDoesNotAcceptFocus));
    anchor->dismissCard();
    scheduler.runDue();

    open(DockPosition::bottom, false);
    EXPECT_EQ(keyboard.keyRequests(), 1) << "click";
    EXPECT_FALSE(cardWindow()->flags().testFlag(Qt::WindowDoesNotAcceptFocus));
    // A dock menu over the card has its keys first: Escape is the menu's.
    interaction.setMenuPresented(true);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // The same event is offered twice. While a menu shows, the filter lets it pass and the card
    // stays; afterwards it is consumed and closes the card.
    EXPECT_FALSE(anchor->eventFilter(cardWindow(), &escape));
    EXPECT_TRUE(isOpen());
    interaction.setMenuPresented(false);
    EXPECT_TRUE(anchor->eventFilter(cardWindow(), &escape));
    EXPECT_FALSE(isOpen());
    EXPECT_TRUE(cardWindow()->flags().testFlag(Qt::WindowDoesNotAcceptFocus)) << "the keyboard is given back";
}

TEST_F(CardFixture, AHoverCardClosesWhenThePointerLeavesCardAndTileForLong)
{
    open(DockPosition::bottom, true);
    ASSERT_TRUE(isOpen());
    // Away, and back within 0.35 s: it stays.
    pointer = { 400, 600 };
    // The pointer is examined only when this is called, so each move in the test is followed by a
    // check.
    anchor->checkPointerExit();
    EXPECT_TRUE(anchor->exitClosePending());
    scheduler.advance(0.2);
    pointer = { 930, 40 };
    anchor->checkPointerExit();
    EXPECT_FALSE(anchor->exitClosePending());
    // Goes well past the first deadline, so a close that was merely delayed instead of cancelled
    // would show here.
    scheduler.advance(1);
    EXPECT_TRUE(isOpen());
    // Over the card counts as inside, 3 points outside it too.
    const Rect card = *anchor->cardFrame();
    // The card's edge has some tolerance: 3 points outside still count as inside, 5 points do not.
    pointer = { card.minX() - 3, card.midY() };
    anchor->checkPointerExit();
    EXPECT_FALSE(anchor->exitClosePending());
    // Away for 0.35 s: closed.
    pointer = { card.minX() - 5, card.midY() };
    anchor->checkPointerExit();
    // 0.34 and 0.01 seconds add up to the limit of 0.35. If the check in between restarted the
    // wait, the card would stay open until 0.69.
    scheduler.advance(0.34);
    EXPECT_TRUE(isOpen());
    anchor->checkPointerExit(); // a pending close is not restarted
    scheduler.advance(0.01);
    EXPECT_FALSE(isOpen());
    EXPECT_EQ(dismissedCount, 1);

    // A dock menu keeps it open.
    open(DockPosition::bottom, true);
    pointer = { 400, 600 };
    interaction.setMenuPresented(true);
    // The pointer is away just as before; only the open menu keeps the card from closing.
    anchor->checkPointerExit();
    scheduler.advance(1);
    EXPECT_TRUE(isOpen());
    interaction.setMenuPresented(false);

    // A click inside pins it: leaving no longer closes it, until it closes.
    QTest::mousePress(cardWindow(), Qt::LeftButton, {}, { 5, 5 });
    // The pin is kept in the anchor and in the shared interaction state, and dismissing the card
    // clears both.
    EXPECT_TRUE(anchor->isPinned());
    EXPECT_TRUE(interaction.hoverCardPinned());
    anchor->checkPointerExit();
    scheduler.advance(1);
    EXPECT_TRUE(isOpen());
    anchor->dismissCard();
    EXPECT_FALSE(interaction.hoverCardPinned());
    EXPECT_FALSE(anchor->isPinned());
    scheduler.runDue();

    // A card opened by a click never closes on leaving.
    open(DockPosition::bottom, false);
    // The pointer is just as far away as before, but this card was opened without closing on exit.
    pointer = { 400, 600 };
    anchor->checkPointerExit();
    scheduler.advance(1);
    EXPECT_TRUE(isOpen());
}

TEST_F(CardFixture, TheCardFollowsItsContentAlongTheSpringAndScrollsBeyondTheScreen)
{
    open();
    ASSERT_TRUE(lastBody);
    EXPECT_EQ(anchor->window()->size(), QSize(370, 300));
    lastBody->grow(QSize(370, 500));
    // Growing takes three steps: the posted layout request is delivered, the scheduler runs the
    // new measurement, and the frame clock then moves the height.
    QCoreApplication::sendPostedEvents(); // the layout request
    scheduler.runDue();
    ASSERT_TRUE(frames);
    EXPECT_TRUE(frames->isRunning()) << "the height moves";
    // Steps the motion by hand until the clock stops. The limit of 60 frames keeps a motion that
    // never settles from hanging the test.
    for (int i = 0; i < 60 && frames->isRunning(); ++i)
        frames->tick();
    EXPECT_EQ(anchor->window()->size(), QSize(370, 500));
    const Rect frame = *anchor->cardFrame();
    // The tile ends at 10 + 60 = 70 and the card stands 8 points above it. Its lower edge must not
    // move while the height grows.
    EXPECT_DOUBLE_EQ(frame.minY(), 78) << "still standing above its tile";
    EXPECT_FALSE(anchor->overflows());

    // Taller than the screen allows (1010 - 140 = 870): it scrolls.
    lastBody->grow(QSize(370, 1200));
    QCoreApplication::sendPostedEvents();
    scheduler.runDue();
    for (int i = 0; i < 60 && frames->isRunning(); ++i)
        frames->tick();
    EXPECT_EQ(anchor->window()->height(), 870);
    EXPECT_TRUE(anchor->overflows());

    // Closing while it grows stops the motion; a late measurement changes nothing.
    lastBody->grow(QSize(370, 400));
    QCoreApplication::sendPostedEvents();
    scheduler.runDue();
    // Dismissed while the clock is still running, which must stop it and drop the measured size.
    anchor->dismissCard();
    EXPECT_FALSE(frames->isRunning());
    EXPECT_FALSE(anchor->measuredSize());
    // Runs whatever was queued before the close; none of it may bring the measurement back.
    scheduler.runDue();
    EXPECT_FALSE(anchor->measuredSize());
}

TEST_F(CardFixture, TwoCardsOfOnePanelCountTwiceAndNeverBelowZero)
{
    // Both anchors report to the same interaction state, so their cards add up in one count.
    auto second = std::make_unique<DockCardAnchor>(dependencies());
    second->content = [] { return new Body(QSize(200, 100)); };
    open();
    second->setPresented(true);
    scheduler.runDue();
    EXPECT_EQ(interaction.popoverDepth(), 2);
    anchor->dismissCard();
    second->dismissCard();
    // The second dismissal finds no open card and must not take the depth to -1.
    second->dismissCard();
    EXPECT_EQ(interaction.popoverDepth(), 0);
    // Taking the anchor away closes its card.
    open();
    // Destroying the anchor while its card is open has to give the depth back too, or the dock
    // would go on counting a card that no longer exists.
    anchor.reset();
    EXPECT_EQ(interaction.popoverDepth(), 0);
}
