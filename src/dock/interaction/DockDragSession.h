#pragma once

#include "foundation/Geometry.h"

#include <QImage>
#include <QObject>
#include <QPoint>
#include <functional>
#include <memory>

class QMimeData;

namespace morvick {

// One drag out of the dock, as the window system runs it: the pointer's moves
// and the end, where the drag was dropped with which operation, or whether
// the user cancelled it with Escape. `start` may return before the drag ends
// or only after it (the system's drag runs its own loop); the signals come in
// either case, on the main thread.
class DockDragSession : public QObject {
    Q_OBJECT
public:
    struct Request {
        QMimeData* data = nullptr; // the session takes it
        QImage image;
        QPoint hotSpot;
        Qt::DropActions allowed = Qt::MoveAction;
        Qt::DropAction preferred = Qt::MoveAction;
    };

    using QObject::QObject;
    virtual void start(QObject* source, const Request& request) = 0;
    // Whether a drag that ends without a drop would slide back to its start.
    bool slidesBack = true;

signals:
    // Screen coordinates.
    void moved(morvick::Point point);
    void ended(morvick::Point point, Qt::DropAction action, bool cancelled);
};

using DockDragSessionFactory = std::function<std::unique_ptr<DockDragSession>()>;

// The system's drag (Qt's, over the window system's protocol); `pointer` tells
// where the pointer is in screen coordinates when the drag ends.
std::unique_ptr<DockDragSession> makeSystemDragSession(std::function<Point()> pointer);

} // namespace morvick
