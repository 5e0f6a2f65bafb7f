#pragma once

#include "widgets/framework/ui/DockWidgetView.h"

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

namespace morvick {

class Observable;

// A widget tile shown live inside its card, for kinds whose card is their
// tile (the stopwatch, the compact quick note): the face is built again
// whenever what it reads changes and at the body's own pace while the card
// shows, and its buttons take clicks as they do in the dock. Main thread.
class LiveTileCardView final : public QWidget {
    Q_OBJECT
public:
    using Builder = std::function<std::shared_ptr<const DockWidgetView::LiveBody>()>;

    // `face` is the tile's look without its content; `build` makes the
    // content, `now` tells the time its timeline reads.
    LiveTileCardView(DockWidgetView::Face face, double width, Builder build, QList<Observable*> sources,
                     std::function<QDateTime()> now, QWidget* parent = nullptr);

    const DockWidgetView::Face& face() const { return m_face; }
    // Where the tile is drawn, and its body, in the view's coordinates.
    QRectF tileRect() const;
    QRectF bodyRect() const;
    // The face's named controls, where they lie in the view.
    QList<std::pair<QString, QRectF>> controlRects() const;
    // Builds the face again now (what a change of a source does).
    void refresh();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    DockWidgetView::Face shownFace() const;
    std::function<void()> controlAt(const QPointF& point) const;

    DockWidgetView::Face m_face;
    double m_width;
    Builder m_build;
    std::function<QDateTime()> m_now;
    QTimer m_timeline;
    bool m_pressedControl = false;
};

} // namespace morvick
