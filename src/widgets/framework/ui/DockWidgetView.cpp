#include "widgets/framework/ui/DockWidgetView.h"

#include "dock/view/DockColors.h"

#include <QPainter>
#include <QPainterPath>

namespace morvick::DockWidgetView {

void paint(QPainter& painter, const QRectF& rect, const Face& face)
{
    const double zoom = face.iconSize / 60.0;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath frame;
    frame.addRoundedRect(rect, 16 * zoom, 16 * zoom);
    painter.fillPath(frame, DockColors::widgetTileFill(face.dark, face.reduceTransparency, face.style));
    painter.setPen(QPen(QColor(face.dark ? 255 : 0, face.dark ? 255 : 0, face.dark ? 255 : 0, 28), 1));
    painter.drawPath(frame);

    const double pad = 10 * zoom;
    const double iconSide = std::min(rect.height() - 2 * pad, 30 * zoom);
    const QRectF iconRect(rect.left() + pad, rect.top() + pad, iconSide, iconSide);
    if (!face.icon.isNull())
        painter.drawImage(iconRect, face.icon);
    // A strip of the accent along the bottom: the widget's own colour.
    painter.fillRect(QRectF(rect.left() + pad, rect.bottom() - pad - 3 * zoom, rect.width() - 2 * pad, 3 * zoom),
                     face.accent);

    const QColor primary = face.dark ? QColor(255, 255, 255, 235) : QColor(0x1d, 0x1d, 0x1f);
    const QColor secondary = face.dark ? QColor(255, 255, 255, 150) : QColor(0, 0, 0, 140);
    QFont font = painter.font();
    font.setPixelSize(std::max(1, int(std::lround(13 * zoom))));
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(primary);
    const QRectF text(iconRect.right() + 8 * zoom, rect.top() + pad, rect.right() - pad - iconRect.right() - 8 * zoom,
                      16 * zoom);
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, painter.fontMetrics().elidedText(title(face.kind), Qt::ElideRight, int(text.width())));
    font.setBold(false);
    font.setPixelSize(std::max(1, int(std::lround(11 * zoom))));
    painter.setFont(font);
    painter.setPen(secondary);
    painter.drawText(text.translated(0, 16 * zoom), Qt::AlignLeft | Qt::AlignVCenter,
                     painter.fontMetrics().elidedText(face.applicationName, Qt::ElideRight, int(text.width())));
    painter.restore();
}

} // namespace morvick::DockWidgetView
