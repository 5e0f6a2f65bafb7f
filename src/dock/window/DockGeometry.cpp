/*
 * Works out where a dock stands on a screen and where items lie along its axis. The placement
 * first measures the dock at its preferred icon size, then shrinks it to fit, adds room for
 * magnification, places panel and hover strip at the chosen edge, and finally snaps the panel to
 * device pixels. The item functions share one centre calculation, so drawing offsets and pointer
 * positions follow the same spacing. Everything is computed from the arguments, with no state
 * kept.
 */
#include "dock/window/DockGeometry.h"

#include "model/DockPreferences.h"

#include <algorithm>
#include <cmath>

namespace morvick {

namespace {

// One separator is 11 points; recent applications bring a second one.
constexpr double separatorLength = 11;
constexpr double triggerDepth = 5;

// At scale 2, 10.3 becomes 21 pixels, which is 10.5 points.
double roundToPixel(double value, double scale) { return std::round(value * scale) / scale; }

// Fills out with each item's centre when the items start at `start`.
void fillCentres(std::span<const double> spans, std::span<const int> separatorsBefore, double spacing,
                 double start, std::vector<double>& out)
{
    const auto count = spans.size();
    out.assign(count, 0.0);
    // Count separators per item in the output itself, so one list is all we allocate.
    for (int index : separatorsBefore) {
        // An index outside the items places no separator; repeated indices add up.
        if (index >= 0 && static_cast<std::size_t>(index) < count)
            out[static_cast<std::size_t>(index)] += 1;
    }
    for (std::size_t i = 0; i < count; ++i) {
        // Reads the separator count before the next line overwrites it with the centre. Spans 50
        // and 50, spacing 8, one separator before item 1 and start 0 give centres 25 and 58 + 19 +
        // 25 = 102.
        const double extra = (separatorLength + spacing) * out[i];
        out[i] = start + extra + spans[i] / 2;
        start += extra + spans[i] + spacing;
    }
}

} // namespace

DockGeometry DockGeometry::compute(const Rect& usableFrame, double backingScale, DockPosition edge,
                                   const DockPreferences& preferences, int tileCount,
                                   std::span<const double> widgetWidths, double spacerAdjustment,
                                   bool showsRecentApplications)
{
    return compute(usableFrame, backingScale, edge, preferences.iconSize, preferences.magnification,
                   preferences.magnificationScale, preferences.bottomInset, tileCount, widgetWidths,
                   spacerAdjustment, showsRecentApplications);
}

DockGeometry DockGeometry::compute(const Rect& usableFrame, double backingScale, DockPosition edge,
                                   double iconSizePreference, bool magnification, double magnificationScale,
                                   double bottomInset, int tileCount, std::span<const double> widgetWidths,
                                   double spacerAdjustment, bool showsRecentApplications)
{
    const double s = std::isfinite(backingScale) ? std::max(backingScale, 1.0) : 1.0;
    // A screen that reports nonsense gets an empty frame rather than NaNs or
    // infinities in the pixel rounding below.
    const bool usable = usableFrame.isFinite() && std::isfinite(usableFrame.minX() * s) &&
                        std::isfinite(usableFrame.minY() * s) && std::isfinite(usableFrame.maxX() * s) &&
                        std::isfinite(usableFrame.maxY() * s);
    const Rect vf = usable ? usableFrame : Rect{};

    // Rounded down to whole device pixels and at least 1 before that, so the divisions by it below
    // are sound: 48.7 at scale 2 becomes 48.5.
    const double i0 = std::floor(std::max(iconSizePreference, 1.0) * s) / s;
    // An empty dock is still measured as one tile wide.
    const double n = static_cast<double>(std::max(tileCount, 1));
    const double spacers = spacerAdjustment;
    const double separators = showsRecentApplications ? 2 * separatorLength : separatorLength;

    double extraUnits = 0;
    double widestWidget = 0;
    for (std::size_t i = 0; i < widgetWidths.size(); ++i) {
        // In icon units: a widget of width 2 adds 2 + 0.2 - 1 = 1.2 units to the tile count's
        // length.
        extraUnits += widgetWidths[i] + 0.2 - 1;
        widestWidget = i == 0 ? widgetWidths[i] : std::max(widestWidget, widgetWidths[i]);
    }

    const bool vertical = isVertical(edge);
    double along = 0;  // A
    double across = 0; // C
    Size restingSize;
    if (vertical) {
        // Widgets make a vertical dock thicker, not longer.
        const double contentLength = (i0 + 8) * (n + spacers) + separators;
        // Any widget of positive width asks for 1.28 icons, however wide it is. With icon 50 that
        // is 64 against 58; with icon 20 the plain 28 wins.
        const double thickness = std::max(i0 + 8, widestWidget > 0 ? 1.28 * i0 : 0.0);
        restingSize = {thickness + 28, contentLength + 20};
        along = contentLength + 20;
        across = thickness + 28;
    } else {
        // Narrow widgets can make the sum negative; it is then ignored rather than shortening the
        // row.
        const double contentLength = i0 * (n + std::max(extraUnits, 0.0) + spacers) + separators;
        restingSize = {contentLength + 28, i0 + 28};
        along = contentLength + 28;
        across = i0 + 28;
    }

    const double available = vertical ? vf.height : vf.width;
    const double availableAcross = vertical ? vf.width : vf.height;

    // Compares the room left after fixed margins with the resting length plus three icons of
    // headroom. With 806 available, length 850 and icon 50, the fit is 750 / 1000 = 0.75; it never
    // enlarges the dock.
    const double fit = std::min(std::max(available - 32 - 24, 1.0) / (along + 3 * i0), 1.0);
    const double icon = std::max(1 / s, std::floor(i0 * fit * s) / s);
    // Follows the icon after its rounding down, so content and icons shrink alike: 37.5 at scale 1
    // becomes 37, giving 0.74. The cap at fit matters when the icon was held up at one device
    // pixel.
    const double fittingScale = std::min(icon / i0, fit);
    const double length = along * fittingScale;

    // Room for the magnified icons to grow into.
    double headroomAlong = 3;
    double headroomAcross = 0.6;
    if (magnification) {
        headroomAlong = std::max(3.0, (magnificationScale - 1) * (widestWidget + 0.8));
        // A magnification of 2 gives 2.2 icons of extra depth; a magnification of 1 gives 0.6, the
        // same as with magnification off.
        headroomAcross = 1.6 * magnificationScale - 1;
    }

    const double panelAlong = std::min(along * fittingScale + headroomAlong * icon + 24, available);
    const double panelAcross =
        std::min(across * fittingScale + std::max(headroomAcross, 0.0) * icon + 24, availableAcross);

    // The first 12 points of the preference add no distance: 20 moves the panel in by 8, and 12 or
    // less by nothing. It applies to whichever edge the dock is on.
    const double inset = std::max(0.0, bottomInset - 12);
    const double depth = std::min(availableAcross - inset, panelAcross);

    Rect raw;
    Rect trigger;
    // The hover strip stays on the usable frame's edge whatever the inset, and spans the resting
    // length, not the headroom. With y upwards, the top edge is maxY.
    switch (edge) {
    case DockPosition::left:
        raw = {vf.minX() + inset, vf.midY() - panelAlong / 2, depth, panelAlong};
        trigger = {vf.minX(), vf.midY() - length / 2, triggerDepth, length};
        break;
    case DockPosition::right:
        raw = {vf.maxX() - depth - inset, vf.midY() - panelAlong / 2, depth, panelAlong};
        trigger = {vf.maxX() - triggerDepth, vf.midY() - length / 2, triggerDepth, length};
        break;
    case DockPosition::bottom:
        raw = {vf.midX() - panelAlong / 2, vf.minY() + inset, panelAlong, depth};
        trigger = {vf.midX() - length / 2, vf.minY(), length, triggerDepth};
        break;
    case DockPosition::top:
        raw = {vf.midX() - panelAlong / 2, vf.maxY() - depth - inset, panelAlong, depth};
        trigger = {vf.midX() - length / 2, vf.maxY() - triggerDepth, length, triggerDepth};
        break;
    }

    // Snap to device pixels inside the usable frame's whole-pixel bounds.
    const double loX = std::ceil(vf.minX() * s) / s;
    const double loY = std::ceil(vf.minY() * s) / s;
    const double hiX = std::floor(vf.maxX() * s) / s;
    const double hiY = std::floor(vf.maxY() * s) / s;
    const double availW = hiX - loX;
    const double availH = hiY - loY;

    Rect frame;
    if (vertical) {
        frame.width = std::min(std::ceil(raw.width * s) / s, availW);
        // Along the axis the length takes the parity of the available pixels, so that the centring
        // below leaves equal whole-pixel margins on both sides.
        frame.height = std::min(pixelAlignedLength(raw.height, availH, s), availH);
        frame.x = roundToPixel(raw.x, s);
        frame.y = (loY + hiY - frame.height) / 2;
    } else {
        frame.width = std::min(pixelAlignedLength(raw.width, availW, s), availW);
        frame.height = std::min(std::ceil(raw.height * s) / s, availH);
        frame.x = (loX + hiX - frame.width) / 2;
        frame.y = roundToPixel(raw.y, s);
    }
    // Rounding position and size separately can overshoot. On a right edge at 100 with scale 1, a
    // depth of 10.4 gives x 90 and width 11, ending at 101; this pulls x back to 89.
    frame.x = std::min(std::max(frame.x, loX), hiX - frame.width);
    frame.y = std::min(std::max(frame.y, loY), hiY - frame.height);

    return DockGeometry{frame, trigger, icon, length, i0, fittingScale, restingSize};
}

double DockGeometry::pixelAlignedLength(double length, double reference, double scale)
{
    if (!std::isfinite(length) || !std::isfinite(reference) || !std::isfinite(scale) || scale <= 0)
        return length;
    // Whole numbers kept in doubles: exact for every length a screen can have,
    // and no integer conversion that could overflow.
    double pixels = std::ceil(length * scale);
    const double referencePixels = std::round(reference * scale);
    // One extra pixel settles a mismatch: 100.2 at scale 1 becomes 101, then 102 in a reference of
    // 200, leaving 49 on each side.
    if (std::fmod(pixels, 2.0) != std::fmod(referencePixels, 2.0))
        pixels += 1;
    return pixels / scale;
}

double DockGeometry::totalLength(std::span<const double> spans, std::span<const int> separatorsBefore,
                                 double spacing)
{
    double sum = 0;
    for (double span : spans)
        sum += span;
    // The empty case is separate because the size is unsigned and subtracting 1 from zero would
    // wrap.
    const double gaps = static_cast<double>(spans.empty() ? 0 : spans.size() - 1);
    // Each separator brings its own gap. Spans 50 and 50 with spacing 8 and one separator make 100
    // + 8 + 19 = 127.
    return sum + spacing * gaps +
           (separatorLength + spacing) * static_cast<double>(separatorsBefore.size());
}

std::vector<double> DockGeometry::itemOffsets(std::span<const double> spans,
                                              std::span<const int> separatorsBefore, double spacing)
{
    std::vector<double> offsets;
    // Starting half the total before zero puts the row's middle at zero; the 127-point row has its
    // centres at -38.5 and 38.5.
    fillCentres(spans, separatorsBefore, spacing, -totalLength(spans, separatorsBefore, spacing) / 2,
                offsets);
    return offsets;
}

std::optional<double> DockGeometry::focusPosition(double coordinate, double containerLength,
                                                  std::span<const double> spans,
                                                  std::span<const int> separatorsBefore, double spacing)
{
    if (spans.empty())
        return std::nullopt;
    std::vector<double> centres;
    // Half the leftover length comes first, so the centres are in the container's own coordinates.
    fillCentres(spans, separatorsBefore, spacing,
                (containerLength - totalLength(spans, separatorsBefore, spacing)) / 2, centres);

    const std::size_t last = centres.size() - 1;
    if (coordinate <= centres.front()) {
        double position = coordinate - centres.front();
        // Ahead of the first centre, distance is measured in that item's span: 10 points before a
        // 50-point item is -0.2, and 25 or more stops at -0.5. Spans of 1 or less are not divided
        // by, which avoids a zero divisor.
        if (spans.front() > 1)
            position /= spans.front();
        return std::max(position, -0.5);
    }
    if (coordinate >= centres[last]) {
        double position = coordinate - centres[last];
        if (spans[last] > 1)
            position /= spans[last];
        // The mirror case past the last centre, at most half an item beyond the last index.
        return std::min(position, 0.5) + static_cast<double>(last);
    }
    for (std::size_t k = 0; k < last; ++k) {
        // The first centre at or beyond the coordinate ends the search, so the coordinate lies
        // above centres[k] and the divisor is positive. Between centres 25 and 102, coordinate
        // 63.5 gives 0.5.
        if (coordinate <= centres[k + 1])
            return static_cast<double>(k) + (coordinate - centres[k]) / (centres[k + 1] - centres[k]);
    }
    return std::nullopt; // only a NaN coordinate gets here
}

} // namespace morvick
