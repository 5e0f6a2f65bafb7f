/*
 * Maps preferences and system settings to colours without keeping state. accentColor() gets a base
 * colour from accent(), which marks system and custom colours as dynamic, and passes dynamic ones
 * to readableAccent() for darkening in the light appearance. The fills come from one table of
 * light and dark values per surface style, except for widget tiles on a translucent surface.
 */
#include "widgets/framework/DockColors.h"

#include <cmath>

namespace morvick::DockColors {

namespace {

// Splits 0xRRGGBB and ignores higher bits: 0xFF9500 gives 255, 149, 0.
QColor hex(unsigned value) { return QColor::fromRgb((value >> 16) & 0xff, (value >> 8) & 0xff, value & 0xff); }

// Undoes the sRGB curve for one channel from 0 to 1, because the luminance weights apply to linear
// light; 0.5 becomes about 0.21.
double linear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

struct StyleColors {
    unsigned surfaceLight, surfaceDark, tileLight, tileDark;
};

StyleColors styleColors(DockSurfaceStyle style)
{
    switch (style) {
    case DockSurfaceStyle::system: return {0xF2F4F7, 0x2C2F35, 0xFBFCFD, 0x3A3E46};
    case DockSurfaceStyle::standard: return {0xE9E9EB, 0x262628, 0xF8F8F9, 0x363639};
    case DockSurfaceStyle::tonal: return {0xEEE6D8, 0x29251F, 0xF9F4EA, 0x3A342B};
    case DockSurfaceStyle::contrast: return {0xFFFFFF, 0x0B0B0C, 0xF0F0F2, 0x1F1F21};
    }
    // Reached only by a value outside the enum, which gets the standard colours.
    return {0xE9E9EB, 0x262628, 0xF8F8F9, 0x363639};
}

} // namespace

QColor brandColor() { return QColor::fromRgbF(0.76f, 0.59f, 0.29f); }

QColor systemAccentColor(std::optional<int> value)
{
    // The system palette's named colours (light variants). No accent set
    // (multicolour) is blue; -1 is the graphite choice, gray.
    switch (value.value_or(4)) {
    case -1: return hex(0x8E8E93); // gray
    case 0: return hex(0xFF3B30);  // red
    case 1: return hex(0xFF9500);  // orange
    case 2: return hex(0xFFCC00);  // yellow
    case 3: return hex(0x28CD41);  // green
    case 5: return hex(0xAF52DE);  // purple
    case 6: return hex(0xFF2D55);  // pink
    // Takes 4, which also stands in for an absent value, and any number without a case of its own.
    default: return hex(0x007AFF); // blue
    }
}

// One leading sign is accepted: "+C99D32" reads as C99D32, "-0" is black, and "-5" gives the
// fallback colour.
QColor customColor(const QString& text)
{
    QString digits = text;
    if (digits.startsWith(QLatin1Char('+')))
        digits.remove(0, 1);
    else if (digits.startsWith(QLatin1Char('-'))) {
        // An unsigned parse takes a minus only before zero.
        digits.remove(0, 1);
        bool ok = false;
        const qulonglong value = digits.toULongLong(&ok, 16);
        return hex(ok && value == 0 ? 0 : 0xC99D32);
    }
    bool ok = !digits.isEmpty();
    // Each character is checked because toULongLong in base 16 would also accept a 0x prefix and
    // surrounding spaces.
    for (QChar c : digits)
        ok = ok && QStringLiteral("0123456789abcdefABCDEF").contains(c);
    const qulonglong value = ok ? digits.toULongLong(&ok, 16) : 0;
    if (!ok || value > 0xFFFFFFFFull)
        return hex(0xC99D32);
    // Eight digits pass, but the top byte is dropped: FFC99D32 gives C99D32. A value needing more
    // than 32 bits has already taken the fallback.
    return hex(unsigned(value & 0xFFFFFF));
}

Accent accent(const DockPreferences& preferences, std::optional<int> systemAccent)
{
    if (preferences.dockColorMode == QLatin1String("system"))
        return {systemAccentColor(systemAccent), true};
    if (preferences.dockColorMode == QLatin1String("custom"))
        return {customColor(preferences.dockCustomColor), true};
    return {brandColor(), false};
}

QColor accentColor(const DockPreferences& preferences, std::optional<int> systemAccent, bool dark)
{
    const Accent a = accent(preferences, systemAccent);
    return a.dynamic ? readableAccent(dark, a.base) : a.base;
}

double relativeLuminance(double red, double green, double blue)
{
    return 0.2126 * linear(red) + 0.7152 * linear(green) + 0.0722 * linear(blue);
}

QColor readableAccent(bool dark, const QColor& color)
{
    if (dark)
        return color;
    const QColor srgb = color.toRgb();
    // White's contrast against luminance L is 1.05 / (L + 0.05), so the loop ends once L is down
    // to about 0.183.
    double r = srgb.redF(), g = srgb.greenF(), b = srgb.blueF();
    // A bounded loop: 0.95^200 takes any colour to black long before.
    for (int step = 0; step < 200 && 1.05 / (relativeLuminance(r, g, b) + 0.05) < 4.5; ++step) {
        // One factor for all three channels keeps their proportions, so the colour darkens without
        // shifting in hue.
        r *= 0.95;
        g *= 0.95;
        b *= 0.95;
    }
    return QColor::fromRgbF(float(r), float(g), float(b), srgb.alphaF());
}

QColor surfaceFill(bool dark, DockSurfaceStyle style)
{
    const StyleColors c = styleColors(style);
    return hex(dark ? c.surfaceDark : c.surfaceLight);
}

QColor tileFill(bool dark, DockSurfaceStyle style)
{
    const StyleColors c = styleColors(style);
    return hex(dark ? c.tileDark : c.tileLight);
}

QColor widgetTileFill(bool dark, bool reduceTransparency, DockSurfaceStyle style)
{
    // The same condition as isTranslucent(), so change both together. The white layer lets the
    // surface behind it show through.
    if (style == DockSurfaceStyle::system && !reduceTransparency)
        return QColor::fromRgbF(1, 1, 1, dark ? 0.10f : 0.34f);
    return tileFill(dark, style);
}

bool isTranslucent(DockSurfaceStyle style, bool reduceTransparency)
{
    return style == DockSurfaceStyle::system && !reduceTransparency;
}

} // namespace morvick::DockColors
