/*
 * Checks how watched windows change when compositing starts or stops: see-through with blurred
 * glass while it is on, and opaque, masked or shaped while it is off. The tests switch compositing
 * by hand and put recording callbacks in place of the blur and shape requests. Most then grab a
 * pixel, because a change reaches the window and the callbacks when it is painted. The object
 * under test is shared, so the fixture resets its callbacks and compositing state after each test.
 */
#include "platform/WindowTranslucency.h"

#include <QCoreApplication>
#include <QImage>
#include <QPixmap>
#include <QRegion>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>
#include <memory>

using namespace morvick;

namespace {

// A see-through top-level window that draws nothing itself.
struct Translucency : ::testing::Test {
    WindowTranslucency& translucency = WindowTranslucency::shared();
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>(nullptr, Qt::FramelessWindowHint | Qt::Tool);
    // One entry for each request, so the size counts how often blur was asked for and the last
    // entry is the region now wanted.
    QList<QList<QRect>> requests;

    Translucency()
    {
        window->setAttribute(Qt::WA_TranslucentBackground);
        window->resize(120, 60);
        // Forces the native window into being without showing it, so there is a QWindow for the
        // requests and for windowHandle().
        window->winId();
        translucency.setBlurRequest([this](QWindow*, const QList<QRect>& region) { requests << region; });
    }
    ~Translucency() override
    {
        // The blur callback holds this fixture's pointer and the shape callback may hold locals of
        // the test. The shared object outlives both, so they are cleared before the members go.
        translucency.setBlurRequest({});
        translucency.setShapeRequest({});
        translucency.setComposited(true);
    }
    // grab() paints the widget even though it was never shown. Several tests call this for the
    // painting alone and ignore the colour.
    QRgb pixel(QPoint at) { return window->grab().toImage().pixel(at); }
};

} // namespace

TEST_F(Translucency, WithoutACompositorAWindowIsOpaqueAndItsGlassIsNotBlurred)
{
    translucency.watch(window.get(), [] { return QList<QRect>{QRect(10, 10, 50, 20)}; });
    EXPECT_EQ(qAlpha(pixel({2, 2})), 0) << "see-through while composited";
    ASSERT_FALSE(requests.isEmpty());
    EXPECT_EQ(requests.last(), (QList<QRect>{QRect(10, 10, 50, 20)})) << "its glass is blurred";

    translucency.setComposited(false);
    EXPECT_EQ(pixel({2, 2}), WindowTranslucency::desktopBackground().rgba()) << "the desktop's colour, opaque";
    EXPECT_TRUE(requests.last().isEmpty()) << "no blur without a compositor";
    // Painting again with the same region must not add a request, so the count is taken before and
    // compared after.
    const qsizetype asked = requests.size();
    pixel({2, 2});
    EXPECT_EQ(requests.size(), asked) << "asked again only when it changes";

    translucency.setComposited(true);
    EXPECT_EQ(qAlpha(pixel({2, 2})), 0);
    EXPECT_EQ(requests.last(), (QList<QRect>{QRect(10, 10, 50, 20)}));
}

TEST_F(Translucency, WhereNothingShapesWindowsAWindowShowsOnlyWhatItDrawsWithoutACompositor)
{
    const WindowTranslucency::GlassRegion glass = [] { return QList<QRect>{QRect(0, 0, 40, 30)}; };
    // The region to keep comes from the same callback as the glass. No shape request is set here,
    // so the cut is made with the widget's own mask, which is empty again once compositing is
    // back.
    translucency.watch(window.get(), glass, WindowTranslucency::glassOnly(glass));
    translucency.setComposited(false);
    pixel({1, 1});
    EXPECT_EQ(window->mask(), QRegion(0, 0, 40, 30));
    translucency.setComposited(true);
    pixel({1, 1});
    EXPECT_TRUE(window->mask().isEmpty());
}

TEST_F(Translucency, AShapedWindowShowsWhatItDrawsAndTakesThePointerThereOnly)
{
    QList<WindowTranslucency::Shape> shapes;
    translucency.setShapeRequest([&](QWindow*, const WindowTranslucency::Shape& shape) { shapes << shape; });
    // The callback below reads this by reference, so assigning a new region takes effect at the
    // next painting without watching the window again.
    QRegion drawn(0, 20, 120, 40);
    translucency.watch(window.get(), {}, [&] { return drawn; });
    pixel({1, 1});
    ASSERT_EQ(shapes.size(), 1);
    EXPECT_EQ(shapes.last().bounding, std::nullopt) << "a compositor shows the clear parts as clear";
    EXPECT_EQ(shapes.last().input, QRegion(0, 20, 120, 40)) << "the pointer reaches what lies behind the rest";
    pixel({1, 1});
    EXPECT_EQ(shapes.size(), 1) << "given again only when it changes";

    translucency.setComposited(false);
    pixel({1, 1});
    EXPECT_EQ(shapes.last().bounding, QRegion(0, 20, 120, 40)) << "without one, only what it draws shows";
    // What it draws grows (a magnified tile), beyond the window too.
    drawn = QRegion(0, 20, 120, 40) + QRegion(30, 0, 30, 90);
    pixel({1, 1});
    // Clipped to the window, which is 120 by 60: the tile's column of 90 rows is cut to 60, and of
    // those only the top 20 lie outside the strip that starts at row 20.
    EXPECT_EQ(shapes.last().bounding, QRegion(0, 20, 120, 40) + QRegion(30, 0, 30, 20));
    EXPECT_TRUE(window->mask().isEmpty()) << "the window system shapes it, not Qt's mask";
}

TEST_F(Translucency, WithoutACompositorAWindowStandsOnItsOwnGround)
{
    QColor ground(0x20, 0x30, 0x40, 90);
    translucency.watch(window.get(), {}, {}, [&] { return ground; });
    translucency.setComposited(false);
    // The ground has alpha 90, but qRgb builds a colour with alpha 255, so the comparison also
    // proves the window opaque.
    EXPECT_EQ(pixel({2, 2}), qRgb(0x20, 0x30, 0x40)) << "its colour, made opaque";
    ground = QColor(0x50, 0x10, 0x10);
    window->update();
    EXPECT_EQ(pixel({2, 2}), qRgb(0x50, 0x10, 0x10));
}

TEST_F(Translucency, AWindowWatchedAfterAnotherWasDestroyedHasItsOwnGlass)
{
    // The next window may well be made at the address of the last one.
    for (int round = 0; round < 3; ++round) {
        // Each round has a different rectangle, from (0, 0, 30, 20) to (2, 2, 32, 20), so a region
        // remembered from an earlier window would not match.
        const QRect glass(round, round, 30 + round, 20);
        translucency.watch(window.get(), [glass] { return QList<QRect>{glass}; });
        pixel({1, 1});
        ASSERT_FALSE(requests.isEmpty());
        EXPECT_EQ(requests.last(), QList<QRect>{glass}) << "round " << round;
        window = std::make_unique<QWidget>(nullptr, Qt::FramelessWindowHint | Qt::Tool);
        window->setAttribute(Qt::WA_TranslucentBackground);
        window->resize(120, 60);
        window->winId();
    }
}

TEST_F(Translucency, AWindowIsMadeAgainWithoutAnAlphaChannelWhileNothingComposites)
{
    translucency.watch(window.get());
    QList<QWidget*> remade;
    QObject::connect(&translucency, &WindowTranslucency::windowRecreated, window.get(),
                     [&](QWidget* made) { remade << made; });
    translucency.setComposited(false);
    // The native window is made again from the event loop, not inside setComposited, so events
    // must run before the checks.
    QCoreApplication::processEvents();
    EXPECT_FALSE(window->testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_FALSE(window->windowHandle()->requestedFormat().hasAlpha());
    EXPECT_EQ(remade, QList<QWidget*>{window.get()}) << "its owner describes the new native window";

    translucency.setComposited(true);
    QCoreApplication::processEvents();
    EXPECT_TRUE(window->testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_TRUE(window->windowHandle()->requestedFormat().hasAlpha());
    EXPECT_EQ(remade.size(), 2);
}
