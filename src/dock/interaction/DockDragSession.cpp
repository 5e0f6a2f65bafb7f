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

// Escape ends a system drag inside its own loop and is not told apart from a
// drop nowhere; this filter, installed once that loop runs (so it sees events
// before the drag's own), notes it and passes the key on.
class EscapeWatch final : public QObject {
public:
    bool pressed = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
            pressed = true;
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
        EscapeWatch watch;
        QTimer::singleShot(0, &watch, [&watch] { qApp->installEventFilter(&watch); });
        QPointer<SystemDragSession> self(this);
        const Qt::DropAction action = drag->exec(request.allowed, request.preferred);
        qApp->removeEventFilter(&watch);
        if (!self)
            return;
        const Point end = m_pointer ? m_pointer() : Point{};
        emit ended(end, action, watch.pressed && action == Qt::IgnoreAction);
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
