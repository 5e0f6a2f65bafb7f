/*
 * Computes one magnification frame from item spans, a pointer position and a presence. Each item
 * gets a scale from its distance to the pointer, the scales are reduced to fit the budget, and
 * only then are displacements and total expansion derived, so that all results agree. Nothing is
 * stored between calls.
 */
#include "dock/view/DockZoomWave.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>

namespace morvick {

double DockZoomWave::weight(double distance)
{
    // Two tiles away and beyond the curve is flat at zero: most tiles of a
    // long dock, at every frame, skip the power.
    const double t = std::abs(distance);
    // Written as a negation so that a NaN distance also gives zero.
    if (!(t < 2))
        return 0;
    // Distance 0 gives 1, distance 1 gives 0.5 to the power 1.4, about 0.38, and the curve reaches
    // 0 at distance 2.
    return std::pow((std::cos(t * std::numbers::pi / 2) + 1) / 2, 1.4);
}

std::vector<double> DockZoomWave::growths(std::span<const double> spans, std::span<const double> scales)
{
    const std::size_t count = std::min(spans.size(), scales.size());
    std::vector<double> result(count);
    for (std::size_t i = 0; i < count; ++i)
        result[i] = std::max(0.0, (scales[i] - 1) * spans[i]);
    return result;
}

std::vector<double> DockZoomWave::offsetsFor(std::span<const double> spans, std::span<const double> scales)
{
    if (spans.size() != scales.size())
        return std::vector<double>(spans.size(), 0.0);
    const std::vector<double> grown = growths(spans, scales);
    const double total = std::accumulate(grown.begin(), grown.end(), 0.0);
    std::vector<double> result(grown.size());
    // Growth spreads evenly about the row's middle. Growths 10, 20, 10 start the cursor at -20 and
    // give offsets -15, 0 and 15.
    double cursor = -total / 2;
    for (std::size_t i = 0; i < grown.size(); ++i) {
        result[i] = cursor + grown[i] / 2;
        cursor += grown[i];
    }
    return result;
}

std::vector<double> DockZoomWave::limitScales(std::span<const double> spans, std::span<const double> scales,
                                              std::optional<double> budget)
{
    std::vector<double> result(scales.begin(), scales.end());
    if (!budget || spans.size() != scales.size() || scales.empty())
        return result;
    const std::vector<double> grown = growths(spans, scales);
    const double total = std::accumulate(grown.begin(), grown.end(), 0.0);
    double factor = 1;
    if (*budget >= 0) {
        // Also catches a total of zero, so the division below always has a positive divisor.
        if (total <= *budget)
            return result;
        factor = *budget / total;
    } else {
        if (!(total > 0))
            return result;
        // A negative budget leaves no room at all, so every scale falls back to 1.
        factor = 0;
    }
    // Only the part above 1 is reduced, which keeps the wave's shape: with growth 40 and budget 20
    // the factor is 0.5 and a scale of 1.6 becomes 1.3.
    for (double& scale : result)
        scale = (scale - 1) * factor + 1;
    return result;
}

DockZoomWave DockZoomWave::make(std::span<const double> spans, std::span<const int> separatorsBefore, double maximum,
                                std::optional<double> budget, double position, double presence)
{
    DockZoomWave wave;
    std::vector<double> raw(spans.size());
    for (std::size_t i = 0; i < spans.size(); ++i)
        raw[i] = 1 + (maximum - 1) * presence * weight(double(i) - position);
    wave.scales = limitScales(spans, raw, budget);
    wave.offsets = offsetsFor(spans, wave.scales);
    const std::vector<double> grown = growths(spans, wave.scales);
    wave.expansion = std::accumulate(grown.begin(), grown.end(), 0.0);
    wave.separatorOffsets.reserve(separatorsBefore.size());
    for (int index : separatorsBefore) {
        const auto end = std::size_t(std::clamp(index, 0, int(grown.size())));
        // A separator moves by the growth before it less half the expansion. With growths 10, 20,
        // 10, index 1 gives 10 - 20 = -10, the shifted boundary between the first two items.
        const double before = std::accumulate(grown.begin(), grown.begin() + std::ptrdiff_t(end), 0.0);
        wave.separatorOffsets.push_back(before - wave.expansion / 2);
    }
    return wave;
}

} // namespace morvick
