#pragma once

#include <QGraphicsEffect>

class QWidget;

namespace morvick {

// Draws a widget, children included, faded and shifted down by `offset`
// points: how the update panel's parts come into place.
class UpdateEntranceEffect final : public QGraphicsEffect {
    Q_OBJECT
public:
    using QGraphicsEffect::QGraphicsEffect;

    void setProgress(double opacity, double offset);
    double opacity() const { return m_opacity; }
    double offset() const { return m_offset; }
    QRectF boundingRectFor(const QRectF& rect) const override;

protected:
    void draw(QPainter* painter) override;

private:
    double m_opacity = 1;
    double m_offset = 0;
};

namespace UpdateMotion {

// The panel's entrance spring.
inline constexpr double entranceResponse = 0.5;
inline constexpr double entranceDamping = 0.88;
inline constexpr double entranceOffset = 8;
// The release-notes sections opening and closing.
inline constexpr double sectionResponse = 0.22;
inline constexpr double sectionDamping = 0.85;

// How long a spring takes to come within a thousandth of its target.
int settlingMilliseconds(double response, double damping);

// Fades `widget` in from nothing and lifts it `offset` points into place along
// the entrance spring, after `delayMs`. Drawn plainly again once settled; the
// motion ends with the widget.
void comeIn(QWidget* widget, double offset, int delayMs);

} // namespace UpdateMotion

} // namespace morvick
