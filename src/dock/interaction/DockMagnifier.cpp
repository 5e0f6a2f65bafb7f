#include "dock/interaction/DockMagnifier.h"

#include <algorithm>
#include <functional>
#include <numeric>

namespace morvick {

double DockMagnifier::Geometry::growthLimit() const
{
    std::vector<double> largest = spans;
    const std::size_t count = std::min<std::size_t>(5, largest.size());
    std::partial_sort(largest.begin(), largest.begin() + std::ptrdiff_t(count), largest.end(), std::greater<>());
    const double limit =
        (maximum - 1) * std::accumulate(largest.begin(), largest.begin() + std::ptrdiff_t(count), 0.0);
    if (budget)
        return std::min(limit, std::max(*budget, 0.0));
    return limit;
}

DockMagnifier::DockMagnifier(std::unique_ptr<FrameClock> clock, QObject* parent)
    : QObject(parent), m_clock(std::move(clock))
{
    connect(m_clock.get(), &FrameClock::frame, this, &DockMagnifier::clearStep);
}

DockMagnifier::~DockMagnifier() = default;

void DockMagnifier::update(const Geometry& geometry)
{
    if (geometry == m_geometry)
        return;
    m_geometry = geometry;
    apply();
}

void DockMagnifier::apply()
{
    if (!focus || !m_geometry.enabled || focus->presence <= 0 || m_geometry.spans.empty()) {
        setWave(std::nullopt);
        return;
    }
    setWave(DockZoomWave::make(m_geometry.spans, m_geometry.separatorsBefore, m_geometry.maximum, m_geometry.budget,
                               focus->position, focus->presence));
}

void DockMagnifier::clear(bool animated)
{
    if (animated && focus && m_wave) {
        m_clearFrom = focus->presence;
        m_clearStart.reset();
        m_clock->start();
        return;
    }
    m_clock->stop();
    focus.reset();
    setWave(std::nullopt);
}

void DockMagnifier::clearStep(double timestamp)
{
    if (!m_clearStart)
        m_clearStart = timestamp;
    const double t = std::clamp((timestamp - *m_clearStart) / clearDuration, 0.0, 1.0);
    const double eased = 1 - (1 - t) * (1 - t);
    if (t >= 1 || !focus) {
        m_clock->stop();
        focus.reset();
        setWave(std::nullopt);
        return;
    }
    focus->presence = m_clearFrom * (1 - eased);
    apply();
}

void DockMagnifier::setWave(std::optional<DockZoomWave> wave)
{
    if (wave == m_wave)
        return;
    m_wave = std::move(wave);
    emit waveChanged();
}

DockMagnifier::Hit DockMagnifier::magnifiedTileContains(Point point) const
{
    if (!m_wave)
        return {};
    if (drawnTileAt) {
        if (const auto index = drawnTileAt(point))
            return {Hit::Kind::tile, *index};
    }
    return {Hit::Kind::none, -1};
}

} // namespace morvick
