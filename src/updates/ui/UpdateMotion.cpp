/*
 * Brings a widget into place by drawing it through a temporary effect that fades and shifts it,
 * without touching its layout. comeIn installs the effect, an animation feeds it spring values
 * through setProgress, and the effect is removed at the end.
 */
#include "updates/ui/UpdateMotion.h"

#include "widgets/framework/DockTileAnimations.h"

#include <QPainter>
#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace morvick {

void UpdateEntranceEffect::setProgress(double opacity, double offset)
{
    if (opacity == m_opacity && offset == m_offset)
        return;
    m_opacity = opacity;
    m_offset = offset;
    // The bounds depend on the offset and must be refreshed before the repaint.
    updateBoundingRect();
    update();
}

QRectF UpdateEntranceEffect::boundingRectFor(const QRectF& rect) const
{
    // Grows towards the shift: an offset of 8 adds 8 at the bottom, -8 adds 8 at the top.
    return rect.adjusted(0, std::min(0.0, m_offset), 0, std::max(0.0, m_offset));
}

void UpdateEntranceEffect::draw(QPainter* painter)
{
    painter->save();
    painter->setOpacity(painter->opacity() * std::clamp(m_opacity, 0.0, 1.0));
    painter->translate(0, m_offset);
    drawSource(painter);
    painter->restore();
}

namespace UpdateMotion {

int settlingMilliseconds(double response, double damping)
{
    // The motion's envelope decays as exp(-damping * omega * t).
    const double omega = 2 * std::numbers::pi / response;
    // Solves exp(-damping * omega * t) = 1/1000; the entrance constants give 625 ms.
    return int(std::ceil(1000 * std::log(1000.0) / (std::min(damping, 1.0) * omega)));
}

void comeIn(QWidget* widget, double offset, int delayMs)
{
    auto* effect = new UpdateEntranceEffect(widget);
    effect->setProgress(0, offset);
    widget->setGraphicsEffect(effect);
    const int settle = settlingMilliseconds(entranceResponse, entranceDamping);
    auto* motion = new QVariantAnimation(widget);
    // Linear time; the spring shapes it.
    motion->setStartValue(-delayMs);
    // A delay of 100 runs from -100 to 625 in 725 ms, one unit per millisecond.
    motion->setEndValue(settle);
    motion->setDuration(delayMs + settle);
    QPointer<UpdateEntranceEffect> guarded(effect);
    QObject::connect(motion, &QVariantAnimation::valueChanged, widget, [guarded, offset](const QVariant& value) {
        if (!guarded)
            return;
        const double p = DockTileAnimations::spring(value.toInt() / 1000.0, entranceResponse, entranceDamping);
        // At p = 0.75 an offset of 8 has 2 left.
        guarded->setProgress(std::clamp(p, 0.0, 1.0), offset * (1 - p));
    });
    QObject::connect(motion, &QVariantAnimation::finished, widget, [widget, guarded] {
        // An effect set by someone else meanwhile is left alone.
        if (guarded && widget->graphicsEffect() == guarded)
            widget->setGraphicsEffect(nullptr);
    });
    motion->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace UpdateMotion

} // namespace morvick
