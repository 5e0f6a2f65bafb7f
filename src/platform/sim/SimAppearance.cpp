/*
 * Reads the appearance from the desktop on each call and relays its change signal, keeping no copy
 * here.
 */
#include "platform/sim/SimAppearance.h"

#include "platform/sim/SimDesktop.h"

namespace morvick {

SimAppearance::SimAppearance(SimDesktop& desktop, QObject* parent) : Appearance(parent), m_desktop(desktop)
{
    connect(&desktop, &SimDesktop::appearanceChanged, this, &Appearance::changed);
}

AppearanceSettings SimAppearance::current() const { return m_desktop.appearance(); }

} // namespace morvick
