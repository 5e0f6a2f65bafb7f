#include "dock/window/PointerLocation.h"

#include "platform/Screens.h"

#include <QCursor>

namespace morvick {

Point QtPointerLocation::location() const
{
    const QPointF position = QCursor::pos();
    return flippedVertically(Point{position.x(), position.y()}, m_screens.primaryHeight());
}

} // namespace morvick
