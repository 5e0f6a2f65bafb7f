/*
 * Forwards the desktop's path changes as changed() and asks the desktop afresh on each current(),
 * so no copy goes stale.
 */
#include "platform/sim/SimNetworkPath.h"

#include "platform/sim/SimDesktop.h"

namespace morvick {

SimNetworkPath::SimNetworkPath(SimDesktop& desktop, QObject* parent) : NetworkPath(parent), m_desktop(desktop)
{
    connect(&desktop, &SimDesktop::networkPathChanged, this, &NetworkPath::changed);
}

NetworkPathStatus SimNetworkPath::current() const { return m_desktop.networkPath(); }

} // namespace morvick
