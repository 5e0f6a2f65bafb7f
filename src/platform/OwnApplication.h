#pragma once

#include "foundation/Error.h"
#include "platform/Workspace.h"

#include <QString>

namespace morvick {

// This program as the desktop sees it: an accessory (no tile in the system
// Dock, no menu bar) or a regular application for a while, and the badge on
// its own system-Dock tile.
class OwnApplication {
public:
    static constexpr const char* errorDomain = "Morvick.OwnApplication";

    virtual ~OwnApplication() = default;

    virtual ActivationPolicy activationPolicy() const = 0;
    virtual Status setActivationPolicy(ActivationPolicy policy) = 0;
    // Shown on the tile at once while the program has one; empty removes it.
    virtual QString dockTileBadgeLabel() const = 0;
    virtual void setDockTileBadgeLabel(const QString& label) = 0;
    // The application bundle the program runs from; empty when it runs from none.
    virtual QString bundlePath() const = 0;
};

} // namespace morvick
