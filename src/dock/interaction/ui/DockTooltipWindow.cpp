#include "dock/interaction/ui/DockTooltipWindow.h"

#include <QPainter>
#include <QPainterPath>

namespace morvick {

DockTooltipWindow::DockTooltipWindow()
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus
                           | Qt::WindowTransparentForInput)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont font = this->font();
    font.setPixelSize(13);
    setFont(font);
}

void DockTooltipWindow::showLabel(const QString& text, const QPointF& anchor, DockPosition position, double clearance,
                                  bool dark)
{
    m_text = text;
    m_dark = dark;
    const QSize size(fontMetrics().horizontalAdvance(text) + 24, fontMetrics().height() + 10);
    QPointF origin;
    switch (position) {
    case DockPosition::bottom: origin = {anchor.x() - size.width() / 2.0, anchor.y() - clearance - size.height()}; break;
    case DockPosition::top: origin = {anchor.x() - size.width() / 2.0, anchor.y() + clearance}; break;
    case DockPosition::left: origin = {anchor.x() + clearance, anchor.y() - size.height() / 2.0}; break;
    case DockPosition::right: origin = {anchor.x() - clearance - size.width(), anchor.y() - size.height() / 2.0}; break;
    }
    setGeometry(QRect(origin.toPoint(), size));
    update();
    show();
}

void DockTooltipWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), height() / 2.0, height() / 2.0);
    painter.fillPath(path, m_dark ? QColor(0x2C, 0x2F, 0x35, 235) : QColor(0xF2, 0xF4, 0xF7, 240));
    painter.setPen(QColor(m_dark ? 255 : 0, m_dark ? 255 : 0, m_dark ? 255 : 0, 40));
    painter.drawPath(path);
    painter.setPen(m_dark ? Qt::white : QColor(0x1d, 0x1d, 0x1f));
    painter.drawText(rect(), Qt::AlignCenter, m_text);
}

} // namespace morvick
