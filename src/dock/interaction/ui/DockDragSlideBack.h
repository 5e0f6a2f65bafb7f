#pragma once

#include <QImage>
#include <QPoint>
#include <QWidget>

class QVariantAnimation;

namespace morvick {

// The picture of a tile's drag gliding back to where the drag began, after a
// drag that ended without a drop and would not move or remove the tile (or
// that Escape cancelled). A window of its own that takes no input; it goes
// away when it arrives. Main thread.
class DockDragSlideBack final : public QWidget {
    Q_OBJECT
public:
    static constexpr int durationMs = 250;

    // `from` and `to`: the picture's top-left corner in Qt's global coordinates.
    static void play(const QImage& image, QPoint from, QPoint to);
    // How many are gliding now.
    static int playing();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    DockDragSlideBack(const QImage& image, QPoint from, QPoint to);
    ~DockDragSlideBack() override;

    QImage m_image;
};

} // namespace morvick
