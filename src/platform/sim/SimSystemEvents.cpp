/*
 * Passes the desktop's clock, day and time zone signals on as its own, signal to signal, so
 * listeners need not know the desktop.
 */
#include "platform/sim/SimSystemEvents.h"

#include "platform/sim/SimDesktop.h"

namespace morvick {

SimSystemEvents::SimSystemEvents(SimDesktop& desktop, QObject* parent) : SystemEvents(parent)
{
    connect(&desktop, &SimDesktop::clockChanged, this, &SystemEvents::clockChanged);
    connect(&desktop, &SimDesktop::dayChanged, this, &SystemEvents::dayChanged);
    connect(&desktop, &SimDesktop::timeZoneChanged, this, &SystemEvents::timeZoneChanged);
}

} // namespace morvick
