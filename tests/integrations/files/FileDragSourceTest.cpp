/*
 * Sends made-up mouse gestures to a FileDragSource and counts which of its callbacks fire: open,
 * menu or draggingChanged. Each case gets a new widget and plays a press at (20, 20), an optional
 * move and a release, then compares the three counts.
 */
#include "integrations/files/ui/FileDragSource.h"

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <gtest/gtest.h>

namespace morvick {
namespace {

void sendMouse(QWidget& widget, QEvent::Type type, QPointF at, Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // As in Qt's own events, a release no longer lists its button as held, and a move names no
    // button of its own, only the held ones.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, at, widget.mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : button, held,
                      modifiers);
    QApplication::sendEvent(&widget, &event);
}

// Press, an optional move, release; what the item did.
TEST(FileDragSourceTest, AClickReleasedInsideOpensAndWithoutAFileNothingIsDragged)
{
    // The 5-point move is 3 across and 4 down from the press, small enough to still count as a
    // click. The outside release at x = 200 lies beyond the 52-point width, so nothing opens.
    const struct {
        const char* gesture;
        QUrl url;
        Qt::MouseButton button;
        Qt::KeyboardModifiers modifiers;
        std::optional<QPointF> move;
        QPointF release;
        int opened, menus, drags;
    } cases[] = {
        {"click", QUrl::fromLocalFile("/tmp/a.txt"), Qt::LeftButton, {}, {}, {20, 20}, 1, 0, 0},
        {"released outside", QUrl::fromLocalFile("/tmp/a.txt"), Qt::LeftButton, {}, {}, {200, 20}, 0, 0, 0},
        {"moved 5 points", QUrl::fromLocalFile("/tmp/a.txt"), Qt::LeftButton, {}, QPointF(23, 24), {23, 24}, 1, 0, 0},
        {"no file, dragged", QUrl(), Qt::LeftButton, {}, QPointF(40, 40), {30, 30}, 1, 0, 0},
        {"Control-click", QUrl::fromLocalFile("/tmp/a.txt"), Qt::LeftButton, Qt::ControlModifier, {}, {20, 20}, 0, 1, 0},
        {"right click", QUrl::fromLocalFile("/tmp/a.txt"), Qt::RightButton, {}, {}, {20, 20}, 0, 1, 0},
    };
    for (const auto& c : cases) {
        QWidget cell;
        cell.resize(52, 80);
        auto* source = new FileDragSource(c.url, &cell);
        source->resize(52, 80);
        int opened = 0, menus = 0, drags = 0;
        source->open = [&] { ++opened; };
        // Counts calls with true and false alike, so even a drag that ended at once would show.
        source->draggingChanged = [&](bool) { ++drags; };
        source->menu = [&] {
            ++menus;
            return static_cast<QMenu*>(nullptr);
        };
        sendMouse(*source, QEvent::MouseButtonPress, {20, 20}, c.button, c.modifiers);
        if (c.move)
            sendMouse(*source, QEvent::MouseMove, *c.move, c.button, c.modifiers);
        sendMouse(*source, QEvent::MouseButtonRelease, c.release, c.button, c.modifiers);
        EXPECT_EQ(opened, c.opened) << c.gesture;
        EXPECT_EQ(menus, c.menus) << c.gesture;
        EXPECT_EQ(drags, c.drags) << c.gesture;
    }
}

} // namespace
} // namespace morvick
