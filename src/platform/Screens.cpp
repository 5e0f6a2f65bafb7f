/*
 * Flips rectangles between bottom-left and top-left origins, and answers screen lookups from the
 * list a subclass's screens() supplies.
 */
#include "platform/Screens.h"

namespace morvick {

QRectF flippedRect(const QRectF& rect, double primaryHeight)
{
    // Its own inverse: with primaryHeight 1000, y 100 and height 200 give 700, which gives 100
    // again.
    return QRectF(rect.x(), primaryHeight - rect.y() - rect.height(), rect.width(), rect.height());
}

Screens::~Screens() = default;

std::optional<ScreenInfo> Screens::screen(quint32 displayNumber) const
{
    for (const ScreenInfo& info : screens()) {
        if (info.displayNumber == displayNumber)
            return info;
    }
    return std::nullopt;
}

double Screens::primaryHeight() const
{
    const QList<ScreenInfo> all = screens();
    return all.isEmpty() ? 0.0 : all.first().frame.y() + all.first().frame.height();
}

} // namespace morvick
