#include "integrations/files/ui/FileDragSource.h"

#include <QDrag>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <cmath>

namespace morvick {

FileDragSource::FileDragSource(QUrl url, QWidget* parent) : QWidget(parent), url(std::move(url)) {}

void FileDragSource::showMenu(const QPoint& global)
{
    if (!menu)
        return;
    if (QMenu* shown = menu()) {
        shown->setAttribute(Qt::WA_DeleteOnClose);
        if (present)
            present(shown, global);
        else
            shown->popup(global);
    }
}

void FileDragSource::mousePressEvent(QMouseEvent* event)
{
    m_dragged = false;
    if (event->button() == Qt::RightButton
        || (event->button() == Qt::LeftButton && event->modifiers().testFlag(Qt::ControlModifier))) {
        m_pressed = false;
        showMenu(event->globalPosition().toPoint());
        return;
    }
    m_pressed = event->button() == Qt::LeftButton;
    m_origin = event->position();
}

void FileDragSource::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressed || m_dragged)
        return;
    const QPointF travel = event->position() - m_origin;
    if (std::hypot(travel.x(), travel.y()) <= dragThreshold)
        return;
    m_dragged = true;
    m_pressed = false;
    auto* drag = new QDrag(this);
    auto* data = new QMimeData;
    data->setUrls({url});
    drag->setMimeData(data);
    if (!image.isNull()) {
        const double side = std::min({imageLimit, double(width()), double(height())});
        const QImage scaled = image.scaled(QSize(int(side), int(side)) * devicePixelRatioF(), Qt::KeepAspectRatio,
                                           Qt::SmoothTransformation);
        QPixmap pixmap = QPixmap::fromImage(scaled);
        pixmap.setDevicePixelRatio(devicePixelRatioF());
        drag->setPixmap(pixmap);
        drag->setHotSpot(QPoint(int(side / 2), int(side / 2)));
    }
    QPointer<FileDragSource> self(this);
    if (draggingChanged)
        draggingChanged(true);
    const Qt::DropAction action = drag->exec(Qt::CopyAction | Qt::LinkAction | Qt::MoveAction, Qt::CopyAction);
    if (!self)
        return;
    if (draggingChanged)
        draggingChanged(false);
    if (action != Qt::IgnoreAction && ended)
        ended();
}

void FileDragSource::mouseReleaseEvent(QMouseEvent* event)
{
    const bool click = m_pressed && !m_dragged && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    if (click && open)
        open();
}

} // namespace morvick
