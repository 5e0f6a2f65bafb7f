#pragma once

#include "model/DockPreferences.h"

#include <QColor>
#include <optional>

namespace morvick {

// The dock's accent colour and the surface colours of each surface style.
// Pure: the system accent and light or dark are passed in.
namespace DockColors {

// The program's own colour: sRGB 0.76, 0.59, 0.29.
QColor brandColor();
// The system colour for a system accent value (0 red … 6 pink); blue for
// none, for -1 (no accent set) and for any other value.
QColor systemAccentColor(std::optional<int> value);
// "C99D32"-style text as an unsigned hexadecimal number, low 24 bits; an
// empty or unparsable text gives 0xC99D32.
QColor customColor(const QString& text);
// The accent before darkening, and whether it is darkened for readability.
struct Accent {
    QColor base;
    bool dynamic = false;
};
Accent accent(const DockPreferences& preferences, std::optional<int> systemAccent);
// The accent as drawn: in the light appearance a dynamic accent darkens in 5 %
// steps until white text on it reaches a 4.5 contrast.
QColor accentColor(const DockPreferences& preferences, std::optional<int> systemAccent, bool dark);
QColor readableAccent(bool dark, const QColor& color);
double relativeLuminance(double red, double green, double blue);

QColor surfaceFill(bool dark, DockSurfaceStyle style);
QColor tileFill(bool dark, DockSurfaceStyle style);
QColor widgetTileFill(bool dark, bool reduceTransparency, DockSurfaceStyle style);
// Only the system style is translucent, and only with transparency allowed.
bool isTranslucent(DockSurfaceStyle style, bool reduceTransparency);

} // namespace DockColors

} // namespace morvick
