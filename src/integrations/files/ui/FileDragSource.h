#pragma once

#include <QImage>
#include <QUrl>
#include <QWidget>
#include <functional>

class QMenu;

namespace morvick {

// A view that lies over a file's item and takes its mouse input: a click
// released inside it without a drag opens the file, a Control-click or a right
// click pops up its menu, and a drag of more than 5 points drags the file's
// URL (copy, link or move) with its thumbnail; the owner hears when the drag
// starts and ends, and whether a drop took it. Main thread.
class FileDragSource final : public QWidget {
    Q_OBJECT
public:
    static constexpr double dragThreshold = 5;
    static constexpr double imageLimit = 52;

    FileDragSource(QUrl url, QWidget* parent);
    FileDragSource() = delete;

    QUrl url;
    QImage image; // the drag image; none: no image
    std::function<void()> open;
    std::function<void(bool)> draggingChanged;
    std::function<void()> ended; // after a drop that performed an operation
    std::function<QMenu*()> menu;
    // Pops the menu up at a point of the screen (Qt's coordinates); none: a
    // plain popup.
    std::function<void(QMenu*, QPoint)> present;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void showMenu(const QPoint& global);

    bool m_pressed = false;
    bool m_dragged = false;
    QPointF m_origin;
};

} // namespace morvick
