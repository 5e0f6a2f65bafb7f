// The browser tile on the simulated desktop, driven through a real X server:
// its Search Tabs button sinks while the pointer holds it down and, let go,
// opens the tile's card.

#include "X11Harness.h"

#include <gtest/gtest.h>

namespace morvick::e2e {
namespace {

constexpr int browserTileStartTimeoutMs = 30000;

// How much ink the button shows: the summed distance of its pixels from the
// tile's surface at its corner.
qint64 browserButtonInk(const QImage& image)
{
    const QRgb surface = image.pixel(0, 0);
    qint64 ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            ink += std::abs(qRed(pixel) - qRed(surface)) + std::abs(qGreen(pixel) - qGreen(surface))
                + std::abs(qBlue(pixel) - qBlue(surface));
        }
    return ink;
}

TEST(X11BrowserTile, SearchTabsSinksWhileHeldAndOpensTheCard)
{
    if (const std::optional<QString> missing = X11Session::unavailable())
        GTEST_SKIP() << missing->toStdString();
    QString error;
    std::unique_ptr<X11Session> session = X11Session::start(QSize(1280, 800), {}, &error);
    ASSERT_TRUE(session) << error.toStdString();
    SessionProgram dock(*session);
    const QString safari = QStringLiteral("com.apple.Safari");
    ASSERT_TRUE(startWithWidget(dock, safari, QStringLiteral("browser")));

    const QString key = QStringLiteral("app:") + safari;
    QRect search, before;
    // Once the dock has slid in, the button stands still.
    ASSERT_TRUE(eventually(
        [&] {
            eventually([] { return false; }, 150);
            before = std::exchange(search, widgetControl(dock, key, QStringLiteral("searchTabs")));
            return !search.isEmpty() && search == before;
        },
        browserTileStartTimeoutMs)) << dock.ask("widget-controls " + key.toUtf8(), "widget-controls").toStdString();
    session->roundTrip();
    ASSERT_TRUE(session->syncWindowManager() && dock.sync());
    approach(*session, search.center());
    ASSERT_TRUE(dock.sync());
    std::optional<QImage> resting;
    ASSERT_TRUE(eventually([&] { return (resting = session->screenImage(search)).has_value(); }));
    ASSERT_GT(browserButtonInk(*resting), 0) << "the magnifying glass shows";

    session->pressButton(1);
    std::optional<QImage> held;
    const bool sank = eventually([&] {
        held = session->screenImage(search);
        return held && browserButtonInk(*held) < browserButtonInk(*resting) * 0.9;
    }, changeTimeoutMs);
    EXPECT_TRUE(sank) << "ink at rest " << browserButtonInk(*resting) << ", held "
                      << (held ? browserButtonInk(*held) : -1);
    const QByteArray whileHeld = dock.ask("state", "state");
    EXPECT_TRUE(whileHeld.contains(" card=0")) << "nothing opens before the button is let go: " << whileHeld.toStdString();

    session->releaseButton(1);
    EXPECT_TRUE(stateReaches(dock, "card", QStringLiteral("1"))) << dock.ask("state", "state").toStdString();
}

} // namespace
} // namespace morvick::e2e
