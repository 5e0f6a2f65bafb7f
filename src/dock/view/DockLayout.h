#pragma once

#include "foundation/Geometry.h"
#include "model/DockPreferences.h"
#include "model/DockSpacerKind.h"
#include "model/DockWidgetKind.h"
#include "widgets/framework/DockInsertion.h"

#include <QByteArray>
#include <QList>
#include <QRectF>
#include <QString>
#include <QUrl>
#include <cstdint>
#include <optional>
#include <vector>

namespace morvick {

class DockStore;
struct DockApplication;

// Feeds bytes into one 64-bit FNV-1a hash: stable within a run, which is all
// layout keys and tile identities need.
class DockHasher {
public:
    void bytes(const void* data, std::size_t size);
    void byte(std::uint8_t value) { bytes(&value, 1); }
    void text(const QString& value);
    void number(double value);
    void integer(std::int64_t value) { bytes(&value, sizeof value); }
    std::int64_t finish() const { return std::int64_t(m_state); }

private:
    std::uint64_t m_state = 1469598103934665603ull;
};

// What the layout needs of one item of the store's application list.
struct DockLayoutItem {
    QString id;
    QUrl url;
    std::optional<DockSpacerKind> spacer;
    std::optional<DockWidgetKind> widget; // what the tile shows now
    double widgetUnits = 0;              // the widget's width in icon units
    QByteArray widgetKeyExtra;           // folder count or settings actions, for the key
};

// A snapshot of everything the dock's resting layout depends on.
struct DockLayoutInput {
    QList<DockLayoutItem> applications;
    QStringList appFolderIDs;
    QStringList shortcutIDs;
    int recentCount = 0;
    bool clipboardShown = true;
    double iconSize = 60;
    DockPosition position = DockPosition::bottom;
    // Drag state that changes the resting layout.
    std::optional<DockInsertion> insertion;
    std::optional<QString> collapsedID; // a dragged tile making room for its gap
    double gapLength = 0;               // along a horizontal dock

    int extraItemCount() const { return clipboardShown ? 1 : 0; }
    int itemCount() const
    {
        return extraItemCount() + int(applications.size()) + int(appFolderIDs.size()) + int(shortcutIDs.size());
    }
    bool vertical() const { return isVertical(position); }

    static DockLayoutInput from(const DockStore& store, double iconSize, DockPosition position);
};

struct DockLayoutKey {
    std::int64_t key = 0;
    double widgetExtraUnits = 0;
    double spacerAdjustment = 0;
    bool showsWidget = false;
    bool operator==(const DockLayoutKey&) const = default;
};

struct DockTileSpans {
    std::vector<double> spans;
    std::vector<int> separatorsBefore;
};

// One piece of the item stack, in stack coordinates: origin at the top left
// of the padded stack, unscaled, y downwards.
struct DockSlot {
    enum class Kind { clipboard, application, spacer, separator, gap, appFolder, shortcut, trash };
    Kind kind = Kind::application;
    int index = 0;      // tile index, or separator index for separators
    int offset = 0;     // position within its own list (applications, folders, shortcuts)
    QRectF frame;       // the laid-out rectangle (its share of the stack)
    QRectF content;     // what is drawn: the tile without widget margins
    DockInsertion gap;  // for gaps
    bool collapsed = false;
};

struct DockStackLayout {
    std::vector<DockSlot> pieces;
    QSizeF size; // the padded stack
};

namespace DockLayout {

inline constexpr double separatorLength = 11;

DockLayoutKey layoutKey(const DockLayoutInput& input);
// The padded stack's size at rest; none until the panel has a resting layout.
std::optional<Size> contentSize(const DockLayoutInput& input, const DockLayoutKey& key, bool hasRestingSize);
// Resting length of every item in item order and where separators stand.
DockTileSpans tileSpans(const DockLayoutInput& input);
// The stack: slots in order, gaps only where the insertion points.
DockStackLayout stack(const DockLayoutInput& input);

// Tile width along a horizontal dock (across a vertical one) and the margin
// left free around a widget's content.
struct TileWidth {
    double width = 0;
    double margin = 0;
};
TileWidth applicationTileWidth(double iconSize, DockPosition position, std::optional<double> widgetUnits);
double spacerSizeFactor(DockSpacerKind kind);

// How many unscaled points the content may grow along the axis inside the panel.
std::optional<double> magnificationBudget(const std::optional<Size>& contentSize, Size panelSize,
                                          double fittingScale, DockPosition position);
double iconRenderZoom(const DockPreferences& preferences);

// Length of the open insertion gap for the dragged item.
double insertionGapLength(const DockLayoutInput& input, const std::optional<QUrl>& dragged);

// Whether a point of the panel (top-left origin) lies in the band along the
// dock's screen edge where the pointer counts as near the dock.
struct Reach {
    double depth = 0;
    bool inside = false;
};
Reach pointerInReach(Point point, Size panelSize, DockPosition position, double iconSize, bool verticalWidget,
                     bool waveShowing, double magnificationScale, double fittingScale);
// The whole tile index under a fractional position; none outside the tiles
// (the trash, at itemCount, is the last).
std::optional<int> hoveredItemIndex(std::optional<double> position, bool widgetTransitionActive, int itemCount);

} // namespace DockLayout

} // namespace morvick
