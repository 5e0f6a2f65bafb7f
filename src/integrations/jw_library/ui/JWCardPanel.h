#pragma once

#include <QPainter>
#include <QVBoxLayout>
#include <QWidget>

namespace morvick {

// The panel surface of the JW Library card: the text colour at 4.5 % in a
// rounded rectangle, around a column of its contents.
class JWCardPanel final : public QWidget {
public:
    explicit JWCardPanel(int margin, QWidget* parent = nullptr) : QWidget(parent)
    {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(margin, margin, margin, margin);
        column->setSpacing(10);
    }
    QVBoxLayout* column() const { return static_cast<QVBoxLayout*>(layout()); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = palette().color(QPalette::WindowText);
        fill.setAlphaF(0.045f);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(QRectF(rect()), 12, 12);
    }
};

} // namespace morvick
