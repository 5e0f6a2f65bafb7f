#pragma once

#include <QWidget>
#include <functional>

class QLabel;
class QPainter;
class QPushButton;
class QToolButton;

namespace morvick {

struct DockWidgetMetrics;

// The pieces the developer tools' cards share.
namespace DeveloperCardParts {

// A title over a caption that wraps, a spacer and a 28-point Refresh button.
struct Header {
    QWidget* widget = nullptr;
    QLabel* caption = nullptr;
    QToolButton* refresh = nullptr;
};
Header header(const QString& title, QWidget* parent);

// A symbol in a 16-point column beside a text: monospaced on one line, or up
// to two lines; cut in the middle and selectable.
QWidget* activityRow(const QString& symbol, const QString& text, bool monospaced, QWidget* parent);

// A borderless footer button in 11-point medium type, at the leading edge.
QWidget* footer(const QString& title, std::function<void()> action, QWidget* parent, QPushButton** made = nullptr);

// The symbol for a card's label, drawn for the widget's display.
void setSymbol(QLabel* label, const QString& symbol, double points, const QColor& colour);

// The orange line that tells why the last action failed; hidden at first.
QLabel* failureLabel(QWidget* parent);

} // namespace DeveloperCardParts

// What the developer tiles paint with.
namespace DeveloperTilePaint {

QColor primary(bool dark);
QColor secondary(bool dark);
// One line, cut at its end to fit.
void drawLine(QPainter& painter, const QRectF& rect, const QString& text, const QFont& font, const QColor& colour);
// A symbol centred in the square that fits `box`.
void drawSymbol(QPainter& painter, const QString& name, const QRectF& box, const QColor& colour, double displayScale);

} // namespace DeveloperTilePaint

} // namespace morvick
