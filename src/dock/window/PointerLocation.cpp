/*
 * Reads the cursor afresh on each call and converts it through Screens' coordinates.
 */
#include "dock/window/PointerLocation.h"

#include "platform/Screens.h"

#include <QCursor>

namespace morvick {

Point QtPointerLocation::location() const
{
    return m_screens.coordinates().toScreen(QPointF(QCursor::pos()));
}

} // namespace morvick
