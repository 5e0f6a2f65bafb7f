/*
 * Turns presses the desktop reports into mouseDown(), dropping those that arrive while stopped;
 * the connection itself is made once, at construction.
 */
#include "platform/sim/SimGlobalEventMonitor.h"

#include "platform/sim/SimDesktop.h"

namespace morvick {

SimGlobalEventMonitor::SimGlobalEventMonitor(SimDesktop& desktop, QObject* parent) : GlobalEventMonitor(parent)
{
    connect(&desktop, &SimDesktop::otherWindowPressed, this, [this](bool rightButton) {
        if (m_started)
            emit mouseDown(rightButton ? Button::right : Button::left);
    });
}

} // namespace morvick
