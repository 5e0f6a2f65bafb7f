#pragma once

#include "foundation/Geometry.h"
#include "model/DockApplication.h"
#include "model/DockPreferences.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <optional>

namespace morvick {

// What opens an app folder's panel: its applications, the folder tile's
// rectangle and the usable rectangle of its screen (both screen coordinates,
// y up), the dock edge and the look.
struct DockAppFanRequest {
    QList<DockApplication> applications;
    QString folderName;
    Rect tile;
    Rect screen;
    DockPosition position = DockPosition::bottom;
    DockSurfaceStyle style = DockSurfaceStyle::system;
    bool dark = false;
    bool animationsEnabled = true;
};

// Where an app folder's panel stands and where everything in it goes. Up to
// eight applications rise from the tile as a fan of 52-point icons with their
// names in pills beside them (bending towards the screen's middle on a bottom
// or top dock); more, or a fan that does not fit, make a grid of 86 × 90
// cells under a title. `frame` is in screen coordinates; every other point is
// in panel space: origin at the panel's top-left, y down, as a view of the
// panel draws. Pure.
struct DockAppFanGeometry {
    enum class Mode { fan, grid };
    struct Entry {
        int id = 0;
        DockApplication application;
        QPointF center; // of the 52 × 52 icon
        bool labelLeading = false;
        bool operator==(const Entry&) const = default;
    };
    struct Slot {
        QPointF center;
        bool leading = false;
        bool operator==(const Slot&) const = default;
    };

    static constexpr double iconSide = 52;
    static constexpr double slotSpacing = 62;
    static constexpr double cellWidth = 86;
    static constexpr double cellHeight = 90;

    Mode mode = Mode::fan;
    Rect frame;
    QPointF origin; // the tile's centre: where opening grows from and closing shrinks to
    QList<Entry> entries;
    std::optional<Slot> emptyLabel; // fan of an empty folder: the hint's slot
    QString folderName;
    std::optional<Slot> edit;       // fan: the slot of the edit item
    QRectF panel;                   // grid: the grid surface
    int columns = 0;                // grid

    bool operator==(const DockAppFanGeometry&) const = default;

    // `editable`: the folder has an edit action.
    static DockAppFanGeometry make(const DockAppFanRequest& request, bool editable);
    static DockAppFanGeometry makeGrid(const DockAppFanRequest& request);

    // --- Content layout, panel space ---
    static QRectF iconRect(QPointF center);
    // A name pill around text of this fitting size (single line, at most 200 wide).
    static QSizeF pillSize(QSizeF text);
    // Beside the icon: 10 points off its trailing side, or its leading side.
    static QRectF pillRect(const QRectF& icon, QSizeF pill, bool leading);
    // The clickable area of an icon with its pill.
    static QRectF fanHitRect(const QRectF& icon, const QRectF& pill);
    // The empty-folder hint at its slot, kept inside the panel.
    static QRectF emptyHintRect(const Slot& slot, QSizeF pill, double panelWidth);
    // Grid: the title, a cell's name and its clickable (and highlighted) area.
    static QRectF gridTitleRect(double panelWidth);
    static QRectF gridNameRect(QPointF center);
    static QRectF gridHitRect(QPointF center);
    // Grid: the edit button of `width` in the title band, and its clickable area.
    static QRectF gridEditRect(double panelWidth, double width);
};

} // namespace morvick
