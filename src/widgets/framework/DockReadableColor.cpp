/*
 * Darkens a colour until it has enough contrast against white to be read in a light appearance.
 * The channels are linearised and weighted into a luminance, the luminance gives the contrast
 * ratio, and the darkening loop measures again after each step.
 */
#include "widgets/framework/DockReadableColor.h"

#include <cmath>

namespace morvick {

namespace {

double linearised(double component)
{
    return component <= 0.04045 ? component / 12.92 : std::pow((component + 0.055) / 1.055, 2.4);
}

} // namespace

double contrastAgainstWhite(const QColor& color)
{
    const QColor rgb = color.toRgb();
    const double luminance = 0.2126 * linearised(rgb.redF()) + 0.7152 * linearised(rgb.greenF())
        + 0.0722 * linearised(rgb.blueF());
    // White has luminance 1 and gives 1.05 / 1.05 = 1; black has 0 and gives 1.05 / 0.05 = 21.
    return 1.05 / (luminance + 0.05);
}

QColor readableColor(const QColor& color, bool dark)
{
    if (dark || !color.isValid())
        return color;
    QColor rgb = color.toRgb();
    double red = rgb.redF(), green = rgb.greenF(), blue = rgb.blueF();
    // Black passes long before this bound; it only guards against a NaN.
    for (int step = 0; step < 200 && contrastAgainstWhite(QColor::fromRgbF(float(red), float(green), float(blue))) < 4.5;
         ++step) {
        // One factor for all three channels keeps their proportions, and so the hue.
        red *= 0.95;
        green *= 0.95;
        blue *= 0.95;
    }
    return QColor::fromRgbF(float(red), float(green), float(blue), rgb.alphaF());
}

} // namespace morvick
