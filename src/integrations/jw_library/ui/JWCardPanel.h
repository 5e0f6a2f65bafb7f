#pragma once

#include <QPainter>
#include <QVBoxLayout>
#include <QWidget>

class QHBoxLayout;
class QLabel;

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

    // A panel saying something is on its way: the small progress indicator
    // beside `text`, centred in a block at least 80 high.
    static JWCardPanel* loading(const QString& text, QWidget* parent);
    // `text` behind the warning symbol, both secondary, for a panel that
    // says why there is nothing to show.
    static QHBoxLayout* notice(QLabel* text, QWidget* owner);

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
