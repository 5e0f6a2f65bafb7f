/*
 * Checks the dock's placement and pointer rules against rectangles worked out by hand: how
 * magnification moves what is drawn, where menus and tooltips go beside a tile, and how clicks on
 * enlarged tiles map back. Most tests feed plain values to static functions, often through a table
 * of cases. The click router and the shelf stretch hold state, so the order of calls within those
 * two tests matters: each step starts from the press or expansion the previous one left. The
 * direction of y differs between tests, so above and below must be read from each test's own
 * rectangles.
 */
#include "dock/interaction/DockMagnifiedClickRouter.h"
#include "dock/interaction/DockMenuPlacement.h"
#include "dock/interaction/DockShelfStretch.h"
#include "dock/interaction/DockTooltipGeometry.h"

#include <QKeyEvent>
#include <QWheelEvent>
#include <gtest/gtest.h>

using namespace morvick;

namespace {

::testing::AssertionResult near(const Rect& a, const Rect& b)
{
    // Compares each coordinate with an absolute tolerance, because a factor such as 1.4 - 1 is not
    // exactly 0.4 in binary and an exact comparison could fail on rounding.
    if (std::abs(a.x - b.x) < 1e-9 && std::abs(a.y - b.y) < 1e-9 && std::abs(a.width - b.width) < 1e-9
        && std::abs(a.height - b.height) < 1e-9)
        return ::testing::AssertionSuccess();
    // Only the first rectangle is printed, so pass the computed one as a and the expected one as
    // b.
    return ::testing::AssertionFailure() << a.x << "," << a.y << " " << a.width << "×" << a.height;
}

} // namespace

TEST(DockMenuPlacement, ZoomAwareRectanglesCountEveryMagnifiedHost)
{
    const QRectF host(100, 0, 60, 68);
    const QRectF inner(110, 10, 20, 20);
    EXPECT_EQ(DockMenuPlacement::zoomAwareRect(inner, {}), inner) << "an unmagnified host";
    // Scale 2 about the bottom-edge midpoint, moved 5 along the dock.
    QTransform doubled(2, 0, 0, 2, -30 + 5, -68);
    // The transform works in the host's own coordinates, with its top left as origin. Across, 0 to
    // 60 becomes -25 to 95; down, 0 to 68 becomes -68 to 68. Adding the host's x of 100 gives 75
    // to 195.
    const QRectF drawn = DockMenuPlacement::zoomAwareRect(host, {{host, host.size(), doubled}});
    EXPECT_EQ(drawn, QRectF(75, -68, 120, 136));
    EXPECT_EQ(drawn.center().x(), host.center().x() + 5) << "the same bottom-edge midpoint, plus the shift";
    EXPECT_EQ(drawn.bottom(), host.bottom());
    // Nested hosts: the inner one's transform first, then the outer.
    const QRectF outer(0, -100, 400, 200);
    QTransform shifted;
    shifted.translate(7, 0);
    // The list runs from the innermost host outwards, and the order shows in the result. The inner
    // x goes from 110 to 95, then to 102. With the outer shift first, the doubling would also
    // double the 7 and give 109.
    const QRectF both = DockMenuPlacement::zoomAwareRect(inner, {{host, host.size(), doubled}, {outer, outer.size(), shifted}});
    const QRectF once = DockMenuPlacement::zoomAwareRect(inner, {{host, host.size(), doubled}});
    EXPECT_EQ(both, once.translated(7, 0));
    EXPECT_EQ(once.size(), QSizeF(40, 40));
    // A host drawn in other units than its resting rectangle (the fitting scale).
    EXPECT_EQ(DockMenuPlacement::zoomAwareRect(QRectF(0, 0, 30, 34), {{QRectF(0, 0, 30, 34), QSizeF(60, 68), doubled}}),
              QRectF(-15 + 2.5, -34, 60, 68));
}

TEST(DockMenuPlacement, MenusOpenBesideTheDrawnTileAwayFromTheEdge)
{
    const QRectF tile(100, 200, 60, 80); // drawn, y down (Qt)
    const QSizeF menu(120, 300);
    struct Case {
        DockPosition position;
        bool flipped;
        QPointF corner;
    };
    // Every case leaves a gap of 8 and centres the menu on the tile along the dock. The tile's
    // centre is (130, 240), so a menu 120 wide starts at x 70 and one 300 high starts 150 from the
    // centre.
    const Case cases[] = {
        // Qt's windows: y grows downwards.
        {DockPosition::bottom, true, {130 - 60, 200 - 8 - 300}},
        {DockPosition::top, true, {130 - 60, 280 + 8}},
        {DockPosition::left, true, {160 + 8, 240 - 150}},
        {DockPosition::right, true, {100 - 120 - 8, 240 - 150}},
        // y grows upwards: the corner named is the top-left one.
        {DockPosition::bottom, false, {70, 280 + 8 + 300}},
        {DockPosition::top, false, {70, 200 - 8}},
        {DockPosition::left, false, {168, 240 + 150}},
        {DockPosition::right, false, {-28, 240 + 150}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DockMenuPlacement::menuLocation(tile, menu, c.position, c.flipped), c.corner)
            << int(c.position) << (c.flipped ? " flipped" : "");
}

TEST(DockMenuPlacement, DropOperations)
{
    using D = Qt::DropAction;
    struct Case {
        bool internal;
        D preferred;
        Qt::DropActions allowed;
        D chosen;
    };
    // A drag from elsewhere gets the preferred action when it is allowed, otherwise one that is.
    // An internal drag gets a move if the source offers it, even when the tile prefers a copy.
    // With nothing allowed, both end in IgnoreAction.
    const Case cases[] = {
        {false, D::CopyAction, D::MoveAction, D::MoveAction},
        {false, D::CopyAction, D::LinkAction, D::LinkAction},
        {false, D::MoveAction, D::CopyAction | D::MoveAction, D::MoveAction},
        {false, D::CopyAction, Qt::DropActions(), D::IgnoreAction},
        {true, D::CopyAction, D::CopyAction | D::MoveAction, D::MoveAction}, // whatever the tile prefers
        {true, D::MoveAction, D::CopyAction, D::CopyAction}, // the dock's own drag offers no move
        {true, D::CopyAction, DockMenuPlacement::dockTileDragActions, D::CopyAction},
        {true, D::MoveAction, D::LinkAction, D::LinkAction},
        {true, D::MoveAction, Qt::DropActions(), D::IgnoreAction},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DockMenuPlacement::dropOperation(c.internal, c.preferred, c.allowed), c.chosen);
}

namespace {

QMouseEvent mouse(QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    // The global position sits a fixed (1000, 500) from the local one, so a test can tell whether
    // both were moved by the same amount. Alt is held so that lost modifiers would show.
    return QMouseEvent(type, at, at, at + QPointF(1000, 500), button, buttons, Qt::AltModifier);
}

} // namespace

TEST(DockMagnifiedClickRouter, MapsPressesOnEnlargedHostsToTheirRestingFrame)
{
    // A host drawn at 1.5 from the middle of its bottom edge, moved 10 along.
    const QRectF resting(200, 100, 60, 68);
    // Growing by half adds 30 to the width, 15 on each side, and 34 to the height, all upwards.
    // Both rectangles therefore share the bottom edge at 168.
    const QRectF drawn(200 - 15 + 10, 100 - 34, 90, 102);
    QObject control;
    DockMagnifiedClickRouter router;
    DockMagnifiedClickRouter::Hit host{&control, false, drawn, resting};
    // The lambda ignores the point and captures host by reference, so later assignments to host
    // change what the router finds without setting hitTest again.
    router.hitTest = [&host](QPointF) { return host; };

    const QMouseEvent down = mouse(QEvent::MouseButtonPress, drawn.center(), Qt::LeftButton, Qt::LeftButton);
    std::unique_ptr<QMouseEvent> routed = router.route(down);
    ASSERT_TRUE(routed);
    EXPECT_EQ(routed->position(), resting.center());
    // The local point moves from (240, 117) to (230, 134), and the global one must move by the
    // same (-10, 17).
    EXPECT_EQ(routed->globalPosition(), resting.center() + QPointF(1000, 500));
    EXPECT_EQ(routed->modifiers(), Qt::AltModifier);
    EXPECT_EQ(DockMagnifiedClickRouter::capturedView(), &control);
    // Offsets from the drawn corner are divided by the scale of 1.5: 9 becomes 6 and 10.2 becomes
    // 6.8.
    const QPointF corner = drawn.topLeft() + QPointF(9, 10.2);
    routed = router.route(mouse(QEvent::MouseMove, corner, Qt::NoButton, Qt::LeftButton));
    ASSERT_TRUE(routed) << "its drags follow";
    EXPECT_NEAR(routed->position().x(), resting.x() + 6, 1e-9);
    EXPECT_NEAR(routed->position().y(), resting.y() + 6.8, 1e-9);
    // Moves without a button, wheels and keys pass unchanged.
    EXPECT_FALSE(router.route(mouse(QEvent::MouseMove, corner, Qt::NoButton, Qt::NoButton)));
    routed = router.route(mouse(QEvent::MouseButtonRelease, drawn.center(), Qt::LeftButton, Qt::NoButton));
    ASSERT_TRUE(routed);
    EXPECT_EQ(routed->position(), resting.center());
    EXPECT_FALSE(router.press()) << "the release ends the press";
    // The left button is reported as held here, yet the move is not mapped: drags are mapped
    // because of the remembered press, not the event's button state.
    EXPECT_FALSE(router.route(mouse(QEvent::MouseMove, corner, Qt::NoButton, Qt::LeftButton)));

    // Another button's press is mapped; its release is not.
    EXPECT_TRUE(router.route(mouse(QEvent::MouseButtonPress, drawn.center(), Qt::MiddleButton, Qt::MiddleButton)));
    EXPECT_FALSE(router.route(mouse(QEvent::MouseButtonRelease, drawn.center(), Qt::MiddleButton, Qt::NoButton)));
    // Only the left button's release was seen to end a press, so the middle press is still
    // remembered at this point.
    EXPECT_TRUE(router.press());

    // A click target, or a host drawn at rest, is never rewritten.
    host.clickTarget = true;
    EXPECT_FALSE(router.route(down));
    EXPECT_FALSE(DockMagnifiedClickRouter::capturedView());
    // The edges are off by at most 0.45, within the half point that still counts as drawn at rest.
    host = {&control, false, QRectF(200.4, 100.3, 60.05, 68), resting};
    EXPECT_FALSE(router.route(down));
    host = {&control, false, QRectF(201, 100, 60, 68), resting};
    EXPECT_TRUE(router.route(down)) << "a corner more than half a point away";
}

TEST(DockTooltipGeometry, TheLabelRidesItsTile)
{
    const Rect tile{100, 10, 60, 68}; // resting, y up
    const Size label{80, 28};
    // In the sums below, 60 is the size that growth multiplies, 1.4 the largest scale and 120 the
    // span whose half is added on either side along the dock.
    const DockTooltipGeometry::Follow follow{1, 60, true, 1.4, 120};
    struct Case {
        DockPosition position;
        double offset, scale;
        Rect frame;
    };
    const Case cases[] = {
        {DockPosition::bottom, 0, 1, {90, 78 + 24, 80, 28}},
        {DockPosition::bottom, 0, 1.4, {90, 78 + 48, 80, 28}},  // 24 + 0.4 × 60
        {DockPosition::bottom, 10, 1, {100, 102, 80, 28}},       // moved along, to the right
        {DockPosition::left, 10, 1, {160 + 24, 30 - 10, 80, 28}}, // moved down the screen
        {DockPosition::right, 0, 1, {100 - 24 - 80, 30, 80, 28}},
        {DockPosition::top, 0, 1, {90, 10 - 24 - 28, 80, 28}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DockTooltipGeometry::labelFrame(tile, 24, label, c.position, follow, c.offset, c.scale), c.frame)
            << int(c.position) << " " << c.scale;
    // The fitting scale counts for the growth and the shift.
    DockTooltipGeometry::Follow half = follow;
    half.fittingScale = 0.5;
    // Halved, the shift of 10 adds 5 to x, and the growth of 0.4 × 60 adds 12 to y. The gap of 12
    // is passed in already scaled and is used as it is.
    EXPECT_EQ(DockTooltipGeometry::labelFrame(tile, 12, label, DockPosition::bottom, half, 10, 1.4),
              (Rect{95, 78 + 12 + 12, 80, 28}));

    EXPECT_EQ(DockTooltipGeometry::cornerRadius(20), 10);
    EXPECT_EQ(DockTooltipGeometry::cornerRadius(32), 16);
    // The radius is half the height up to a limit of 16, so a height of 50 gives 16 and not 25.
    EXPECT_EQ(DockTooltipGeometry::cornerRadius(50), 16);

    const Rect resting{90, 102, 80, 28};
    DockTooltipGeometry::Follow off = follow;
    off.enabled = false;
    EXPECT_EQ(DockTooltipGeometry::room(resting, DockPosition::bottom, off), resting);
    EXPECT_EQ(DockTooltipGeometry::room(resting, DockPosition::bottom, std::nullopt), resting);
    // Across: 0.4 × 60 + 4; along: 120 / 2 + 4 on each side.
    EXPECT_TRUE(near(DockTooltipGeometry::room(resting, DockPosition::bottom, follow), Rect{26, 102, 208, 56}));
    EXPECT_TRUE(near(DockTooltipGeometry::room(resting, DockPosition::right, follow), Rect{62, 38, 108, 156}));
    // The panel takes its extent along the dock from the second rectangle, and its position and
    // thickness across the dock from the room.
    EXPECT_EQ(DockTooltipGeometry::panelFrame(Rect{26, 102, 208, 56}, Rect{0, 0, 1000, 100}, DockPosition::bottom),
              (Rect{0, 102, 1000, 56}));
}

TEST(DockShelfStretch, StretchesAlongTheDockByTheExpansion)
{
    DockShelfStretch bottom(false);
    bottom.setExpansion(40);
    // The expansion is the total added length, split evenly: 40 moves each end by 20 and leaves
    // the thickness alone.
    EXPECT_EQ(bottom.stretched(QRectF(0, 0, 600, 80)), QRectF(-20, 0, 640, 80));
    DockShelfStretch left(true);
    left.setExpansion(40);
    EXPECT_EQ(left.stretched(QRectF(0, 0, 80, 600)), QRectF(0, -20, 80, 640));

    int changes = 0;
    bottom.changed = [&changes] { ++changes; };
    bottom.setExpansion(40, 0.26);
    EXPECT_FALSE(bottom.isAnimating()) << "an unchanged expansion never animates";
    bottom.setExpansion(10, 0);
    EXPECT_FALSE(bottom.isAnimating());
    // The one call comes from the change to 10 with a duration of 0, which applies at once.
    // Setting 40 again reported nothing.
    EXPECT_EQ(changes, 1);
    bottom.setExpansion(0, 0.26);
    EXPECT_TRUE(bottom.isAnimating());
    // The first advance only fixes the start time, so the shown value is still 10. The arguments
    // are points in time, not steps.
    bottom.advance(1.0);
    EXPECT_EQ(bottom.shownExpansion(), 10);
    // This is 0.13 into 0.26, halfway. A linear run would show 5 here, while the curve must
    // already be below 2.
    bottom.advance(1.13);
    EXPECT_GT(bottom.shownExpansion(), 0);
    EXPECT_LT(bottom.shownExpansion(), 2) << "the clearing curve is quick at first";
    // At 0.3 after the start the duration has passed, so the value lands exactly on 0 and the
    // animation stops.
    bottom.advance(1.3);
    EXPECT_EQ(bottom.shownExpansion(), 0);
    EXPECT_FALSE(bottom.isAnimating());
}

TEST(DockShelfStretch, MaterialsOfTheSurfaceStyles)
{
    using S = DockSurfaceStyle;
    using K = DockShelfStretch::MaterialKind;
    struct Case {
        S style;
        bool dark, reduceTransparency;
        DockShelfStretch::Material material;
    };
    // Reducing transparency matters to the system style, which swaps its blur for a solid colour
    // chosen by dark or light. The other styles are solid here with or without it. The blur case
    // carries a colour of 0, which takes part in the comparison.
    const Case cases[] = {
        {S::system, true, true, {K::solid, 0x2C2F35}},   {S::system, false, true, {K::solid, 0xF2F4F7}},
        {S::system, true, false, {K::blur, 0}},          {S::standard, true, false, {K::solid, 0x262628}},
        {S::standard, false, true, {K::solid, 0xE9E9EB}}, {S::tonal, true, false, {K::solid, 0x29251F}},
        {S::tonal, false, false, {K::solid, 0xEEE6D8}},  {S::contrast, true, false, {K::solid, 0x0B0B0C}},
        {S::contrast, false, false, {K::solid, 0xFFFFFF}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DockShelfStretch::material(c.style, c.dark, c.reduceTransparency), c.material);
}
