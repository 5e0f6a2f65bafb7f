#include "dock/interaction/DockDragSession.h"

#include "platform/WindowTranslucency.h"

#include <QBitmap>
#include <QCursor>
#include <QDrag>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace morvick {

namespace {

// The system's drag runs its own loop and eats the pointer's moves; Escape
// ends it and is not told apart from a drop nowhere. This filter, installed
// once that loop runs (so it sees events before the drag's own), notes Escape
// and each move, and passes every event on.
class DragWatch final : public QObject {
public:
    bool escapePressed = false;
    std::function<void()> moved;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
            escapePressed = true;
        // A move reaches the window under the pointer, then maybe its widget: once.
        else if (event->type() == QEvent::MouseMove && watched->isWindowType() && moved)
            moved();
        return false;
    }
};

// The dragged picture where nothing composites. The drag's own picture
// window is a see-through one, which the X server then shows over its whole
// rectangle (a white square around the picture); this one is opaque, cut to
// the picture's shape, and follows the pointer.
class OpaqueDragPicture final : public QWidget {
public:
    OpaqueDragPicture(const QImage& image, QPoint hotSpot)
        : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput
                               | Qt::WindowDoesNotAcceptFocus | Qt::BypassWindowManagerHint),
          m_image(image), m_hotSpot(hotSpot)
    {
        setAttribute(Qt::WA_ShowWithoutActivating);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        const QSize size = (QSizeF(image.size()) / image.devicePixelRatio()).toSize();
        resize(size);
        const QRegion shape(QBitmap::fromImage(
            image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).createAlphaMask()));
        // Its shape comes with its first paint; it takes no pointer, so the
        // drag finds the window under the pointer, not this one.
        WindowTranslucency::shared().watch(this, {}, [shape] { return shape; });
        follow();
        show();
    }
    void follow() { move(QCursor::pos() - m_hotSpot); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // On the desktop's colour, painted under it as a watched window.
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(rect(), m_image);
    }

private:
    QImage m_image;
    QPoint m_hotSpot;
};

class SystemDragSession final : public DockDragSession {
public:
    explicit SystemDragSession(std::function<Point()> pointer) : m_pointer(std::move(pointer)) {}

    void start(QObject* source, const Request& request) override
    {
        auto* drag = new QDrag(source);
        drag->setMimeData(request.data);
        std::unique_ptr<OpaqueDragPicture> picture;
        if (!request.image.isNull() && WindowTranslucency::shared().composited()) {
            drag->setPixmap(QPixmap::fromImage(request.image));
            drag->setHotSpot(request.hotSpot);
        } else if (!request.image.isNull()) {
            // The drag's own picture shrinks to one clear pixel under the
            // pointer's tip.
            QPixmap clear(1, 1);
            clear.fill(Qt::transparent);
            drag->setPixmap(clear);
            drag->setHotSpot(QPoint(0, 0));
            picture = std::make_unique<OpaqueDragPicture>(request.image, request.hotSpot);
        }
        DragWatch watch;
        QPointer<SystemDragSession> self(this);
        watch.moved = [self, shown = picture.get()] {
            if (shown)
                shown->follow();
            if (self && self->m_pointer)
                emit self->moved(self->m_pointer());
        };
        QTimer::singleShot(0, &watch, [&watch] { qApp->installEventFilter(&watch); });
        const Qt::DropAction action = drag->exec(request.allowed, request.preferred);
        qApp->removeEventFilter(&watch);
        if (!self)
            return;
        const Point end = m_pointer ? m_pointer() : Point{};
        emit ended(end, action, watch.escapePressed && action == Qt::IgnoreAction);
    }

private:
    std::function<Point()> m_pointer;
};

} // namespace

std::unique_ptr<DockDragSession> makeSystemDragSession(std::function<Point()> pointer)
{
    return std::make_unique<SystemDragSession>(std::move(pointer));
}

} // namespace morvick
