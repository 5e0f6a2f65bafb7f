/*
 * Passes on the desktop's screens and its change signal, keeping no list of its own.
 */
#include "platform/sim/SimScreens.h"

#include "platform/sim/SimDesktop.h"

namespace morvick {

SimScreens::SimScreens(SimDesktop& desktop, QObject* parent) : Screens(parent), m_desktop(desktop)
{
    connect(&desktop, &SimDesktop::screensChanged, this, &Screens::changed);
}

QList<ScreenInfo> SimScreens::screens() const { return m_desktop.screens(); }

std::optional<ScreenInfo> SimScreens::mainScreen() const
{
    // If no screen is found for the main number, the first one stands in; without screens the
    // answer is empty.
    if (auto main = screen(m_desktop.mainScreenNumber()))
        return main;
    const QList<ScreenInfo>& all = m_desktop.screens();
    return all.isEmpty() ? std::nullopt : std::optional(all.first());
}

} // namespace morvick
