/*
 * Decides how a widget tile is framed from its kind, the dock's edge and a few facts about the
 * application: whether it is compact, which icon and progress fill it gets and how wide it is in a
 * card. The functions keep no state and depend on their arguments alone. The switches with a
 * default give a new kind the plain choice, so a kind that needs something else must be added to
 * each of them.
 */
#include "widgets/framework/DockWidgetFrame.h"

#include <algorithm>
#include <cmath>

namespace morvick {

bool DockWidgetFrame::isCompact(DockPosition position, bool inCard)
{
    return isVertical(position) && !inCard;
}

QString DockWidgetFrame::identity(DockWidgetKind kind)
{
    // The compact volume kind borrows the other's name; with a name of its own, the body would be
    // replaced on a switch between the two.
    if (kind == DockWidgetKind::volumeCompact)
        return rawValue(DockWidgetKind::volume);
    return rawValue(kind);
}

bool DockWidgetFrame::showsApplicationIcon(DockWidgetKind kind, bool jwLibraryHasVideo)
{
    switch (kind) {
    case DockWidgetKind::calendar:
    case DockWidgetKind::music:
    case DockWidgetKind::calendarWeek:
    case DockWidgetKind::musicCompact:
    case DockWidgetKind::timer:
        return false;
    case DockWidgetKind::jwLibrary:
        // With a video the body stands without the icon, and progressFill turns to jwMusic under
        // the same condition.
        return !jwLibraryHasVideo;
    default:
        return true;
    }
}

double DockWidgetFrame::applicationIconFraction(DockWidgetKind kind)
{
    // On a 60-point icon these are 52 and 48 points.
    return kind == DockWidgetKind::systemSettings ? 52.0 / 60 : 48.0 / 60;
}

bool DockWidgetFrame::iconTrails(DockPosition position)
{
    return position == DockPosition::right;
}

DockWidgetFrame::ProgressFill DockWidgetFrame::progressFill(
    DockWidgetKind kind, const std::optional<QString>& bundleIdentifier, bool jwLibraryHasVideo)
{
    switch (kind) {
    case DockWidgetKind::calendar:
        return ProgressFill::calendarCountdown;
    case DockWidgetKind::music:
    case DockWidgetKind::musicCompact:
        return ProgressFill::musicPlayback;
    case DockWidgetKind::browser:
        // A missing identifier compares unequal to the text, so a browser without one gets no
        // fill.
        return bundleIdentifier == QStringLiteral("com.google.Chrome") ? ProgressFill::chromeDownload
                                                                       : ProgressFill::none;
    case DockWidgetKind::jwLibrary:
        return jwLibraryHasVideo ? ProgressFill::jwMusic : ProgressFill::none;
    case DockWidgetKind::xcode:
        return ProgressFill::xcodeBuild;
    default:
        return ProgressFill::none;
    }
}

DockWidgetFrame::CompactFace DockWidgetFrame::compactFace(DockWidgetKind kind)
{
    switch (kind) {
    case DockWidgetKind::clock:
    case DockWidgetKind::analogClock:
    case DockWidgetKind::clockSeconds:
        return CompactFace::time;
    case DockWidgetKind::calendar:
    case DockWidgetKind::calendarWeek:
        return CompactFace::weekdayAndDay;
    case DockWidgetKind::music:
    case DockWidgetKind::musicCompact:
        return CompactFace::artwork;
    case DockWidgetKind::browser:
        return CompactFace::tabCount;
    default:
        return CompactFace::icon;
    }
}

std::optional<double> DockWidgetFrame::compactTimelineInterval(DockWidgetKind kind)
{
    // Builds on compactFace, so a kind moved to another face there changes its redraw rate here as
    // well. Only the clock with seconds needs a redraw every second; the date faces are looked at
    // once a minute, which catches midnight.
    switch (compactFace(kind)) {
    case CompactFace::time:
        return kind == DockWidgetKind::clockSeconds ? 1.0 : 60.0;
    case CompactFace::weekdayAndDay:
        return 60.0;
    default:
        return std::nullopt;
    }
}

double DockWidgetFrame::inCardWidth(double widthUnits, double iconSize, double displayScale)
{
    // An infinite or NaN scale counts as 1, and smaller ones are raised to 1, so the division
    // below never meets zero.
    const double p = std::isfinite(displayScale) ? std::max(displayScale, 1.0) : 1.0;
    // Rounds in device pixels and converts back: 3 units × 41.1 at scale 2 is 246.6 pixels,
    // rounded to 247, which gives 123.5.
    return std::round(widthUnits * iconSize * p) / p;
}

} // namespace morvick
