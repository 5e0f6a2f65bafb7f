/*
 * Sorts the mouse input over a file's item into three outcomes: a menu, a click or a drag. A press
 * notes the button and its place, each move measures the distance from there, and a release counts
 * as a click only if no drag began. m_pressed and m_dragged carry that decision between the
 * handlers, and the results leave through optional callbacks that the owner sets.
 */
#include "integrations/files/ui/FileDragSource.h"

#include "integrations/files/FileThumbnailService.h"

#include <QDrag>
#include <QFileInfo>
#include <QIcon>
#include <QPainter>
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
    // The menu deletes itself on closing, so the callback has to hand out a new heap-allocated one
    // each time; a null answer shows nothing.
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
        // Clearing the press keeps the release of a Control-click from opening the file as well.
        m_pressed = false;
        showMenu(event->globalPosition().toPoint());
        return;
    }
    m_pressed = event->button() == Qt::LeftButton;
    m_origin = event->position();
}

void FileDragSource::mouseMoveEvent(QMouseEvent* event)
{
    // Without a file nothing is dragged; the press may still end in a click.
    if (!m_pressed || m_dragged || url.isEmpty())
        return;
    // Straight-line distance from the press: a travel of (3, 4) is exactly 5 and does not drag
    // yet, (4, 4) is about 5.7 and does.
    const QPointF travel = event->position() - m_origin;
    if (std::hypot(travel.x(), travel.y()) <= dragThreshold)
        return;
    m_dragged = true;
    m_pressed = false;
    auto* drag = new QDrag(this);
    auto* data = new QMimeData;
    data->setUrls({url});
    drag->setMimeData(data);
    // The thumbnail when there is one, else the type's icon: the drag never
    // waits for a thumbnail.
    const double side = std::min({imageLimit, double(width()), double(height())});
    const qreal dpr = devicePixelRatioF();
    QImage picture = image;
    if (picture.isNull()) {
        const QString path = url.toLocalFile();
        for (const QString& name : FileThumbnailService::typeIconNames(path, QFileInfo(path).isDir())) {
            if (QIcon::hasThemeIcon(name)) {
                picture = QIcon::fromTheme(name).pixmap(QSize(int(side), int(side)), dpr).toImage();
                break;
            }
        }
    }
    if (!picture.isNull() && side > 0) {
        // A square of that side at the top centre of the item, where the
        // picture stands, held where the pointer took it.
        QImage square{QSize(int(side), int(side)) * dpr, QImage::Format_ARGB32_Premultiplied};
        square.fill(Qt::transparent);
        {
            // Centred in device pixels: at a ratio of 2 and a side of 52 the square is 104 wide,
            // and a 2:1 picture becomes 104 by 52, drawn at (0, 26). The block ends the painter
            // before the square is converted.
            const QImage scaled = picture.scaled(square.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
            QPainter painter(&square);
            painter.drawImage(QPoint((square.width() - scaled.width()) / 2, (square.height() - scaled.height()) / 2),
                              scaled);
        }
        QPixmap pixmap = QPixmap::fromImage(square);
        pixmap.setDevicePixelRatio(dpr);
        drag->setPixmap(pixmap);
        // For an item 100 by 80 with a side of 52 the square starts at x = 24, so a press at (50,
        // 20) gives the hot spot (26, 20).
        const QPointF frame(width() / 2.0 - side / 2, 0);
        drag->setHotSpot((m_origin - frame).toPoint());
    }
    // exec() returns only when the drag is over, and this widget may be destroyed meanwhile; after
    // that no member may be touched.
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
