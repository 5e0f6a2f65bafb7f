#pragma once

#include "foundation/Geometry.h"
#include "model/DockPreferences.h"
#include "platform/Screens.h"

#include <QPointer>
#include <QString>
#include <QUuid>
#include <optional>

class QWindow;

namespace morvick {

class DockMagnifier;

// What the dock's tooltip shows: the name, the look, the dock edge (which side
// of the tile the label sits on) and the clearance from the tile's resting
// frame before magnification.
struct DockTooltipRequest {
    QString name;
    DockSurfaceStyle style = DockSurfaceStyle::system;
    bool dark = false;
    DockPosition position = DockPosition::bottom;
    double clearance = 24;
    bool operator==(const DockTooltipRequest&) const = default;
};

// The magnified tile a shown tooltip rides: its magnifier, its item index in
// the wave and its resting length along the dock (none: the icon size).
struct DockTooltipFollow {
    QPointer<DockMagnifier> magnifier;
    int index = 0;
    std::optional<double> span;
};

// The one tooltip of the process, as its drivers see it: each driver shows and
// hides under its own identity, and a hide from anyone but the driver that
// showed last is ignored. Main thread.
class DockTooltipPresenter {
public:
    virtual ~DockTooltipPresenter() = default;
    // `anchor`: the tile's resting frame in screen coordinates; `coordinates`
    // maps them onto the windows' coordinates.
    virtual void show(const DockTooltipRequest& request, QWindow* parent, const QUuid& owner,
                      const std::optional<DockTooltipFollow>& follow, const Rect& anchor,
                      const DesktopCoordinates& coordinates) = 0;
    virtual void hide(const QUuid& owner) = 0;
};

} // namespace morvick
