#include "dock/interaction/DockDragSession.h"

#include <QDrag>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QPixmap>
#include <QPointer>
#include <QTimer>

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

class SystemDragSession final : public DockDragSession {
public:
    explicit SystemDragSession(std::function<Point()> pointer) : m_pointer(std::move(pointer)) {}

    void start(QObject* source, const Request& request) override
    {
        auto* drag = new QDrag(source);
        drag->setMimeData(request.data);
        if (!request.image.isNull()) {
            drag->setPixmap(QPixmap::fromImage(request.image));
            drag->setHotSpot(request.hotSpot);
        }
        DragWatch watch;
        QPointer<SystemDragSession> self(this);
        watch.moved = [self] {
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
