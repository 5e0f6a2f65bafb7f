#pragma once

#include "model/DockPreferences.h"
#include "model/DockWidgetKind.h"

#include <QString>
#include <optional>

namespace morvick {

// What the common frame of a widget tile does by kind and edge; pure.
namespace DockWidgetFrame {

inline constexpr double cornerRadius = 16; // × the tile zoom
inline constexpr double edgePadding = 8; // × the tile zoom, on the screen-edge side
inline constexpr double highlightOpacity = 0.2;

// A side dock shows the square compact tile outside cards.
bool isCompact(DockPosition position, bool inCard);
// The identity of the body: its kind's raw value, one for both volume kinds,
// so switching between those two keeps the body.
QString identity(DockWidgetKind kind);
// The application's icon beside the body.
bool showsApplicationIcon(DockWidgetKind kind, bool jwLibraryHasVideo = false);
// The icon beside the body, in icon sizes.
double applicationIconFraction(DockWidgetKind kind);
// A right dock puts the icon after the body.
bool iconTrails(DockPosition position);

enum class ProgressFill { none, calendarCountdown, musicPlayback, chromeDownload, jwMusic, xcodeBuild };
ProgressFill progressFill(
    DockWidgetKind kind, const std::optional<QString>& bundleIdentifier, bool jwLibraryHasVideo = false);

// The face a compact tile shows.
enum class CompactFace { time, weekdayAndDay, artwork, tabCount, icon };
CompactFace compactFace(DockWidgetKind kind);
// How often a compact face redraws, none for faces without a clock.
std::optional<double> compactTimelineInterval(DockWidgetKind kind);

// The in-card width: the kind's width units × the icon size, on a device pixel.
double inCardWidth(double widthUnits, double iconSize, double displayScale);

} // namespace DockWidgetFrame

} // namespace morvick
