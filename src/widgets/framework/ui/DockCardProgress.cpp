/*
 * A repeating timer moves one step index round the spokes, and painting derives every spoke's
 * opacity from that index alone. Showing the widget starts the timer and hiding it stops it, so
 * the index stays where it was and the turn resumes from there.
 */
#include "widgets/framework/ui/DockCardProgress.h"

#include <QCoreApplication>
#include <QPainter>

namespace morvick {

DockCardProgress::DockCardProgress(QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(side, side);
    setAccessibleName(QCoreApplication::translate("DockCardProgress", "In progress"));
    m_timer.setInterval(80);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_step = (m_step + 1) % spokes;
        update();
    });
}

void DockCardProgress::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_timer.start();
}

void DockCardProgress::hideEvent(QHideEvent* event)
{
    m_timer.stop();
    QWidget::hideEvent(event);
}

void DockCardProgress::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(width() / 2.0, height() / 2.0);
    const double radius = std::min(width(), height()) / 2.0;
    QColor ink = palette().color(QPalette::WindowText);
    for (int spoke = 0; spoke < spokes; ++spoke) {
        // The newest spoke is the brightest; the others fade behind it.
        const int age = (m_step - spoke + spokes) % spokes;
        // With `m_step` 2, spoke 2 has age 0 and alpha 0.85, while spoke 3 has age 11 and alpha
        // 0.2. Adding `spokes` before the remainder keeps the age from going negative.
        ink.setAlphaF(float(0.85 - 0.65 * age / (spokes - 1)));
        painter.setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::RoundCap));
        painter.save();
        painter.rotate(360.0 * spoke / spokes);
        painter.drawLine(QPointF(0, -radius * 0.45), QPointF(0, -radius * 0.9));
        painter.restore();
    }
}

} // namespace morvick
