/*
 * Presents the simulated desktop's network path as a NetworkPath; the desktop is held by reference
 * and must outlive it.
 */
#pragma once

#include "platform/NetworkPath.h"

namespace morvick {

class SimDesktop;

class SimNetworkPath final : public NetworkPath {
    Q_OBJECT
public:
    explicit SimNetworkPath(SimDesktop& desktop, QObject* parent = nullptr);
    NetworkPathStatus current() const override;

private:
    SimDesktop& m_desktop;
};

} // namespace morvick
