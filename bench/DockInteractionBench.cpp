/*
 * Measures the path from a pointer position to tile zoom without any painting. The benchmark sets
 * the sampler's pointer and ticks its manual clock; the sampler's apply callback hands the
 * resulting focus to the magnifier, which updates the registered targets. Their changed callbacks
 * count into one shared total, reported as redraws per move.
 */
#include "dock/interaction/DockHoverSampler.h"
#include "dock/interaction/DockMagnifier.h"
#include "dock/interaction/DockZoomTarget.h"
#include "foundation/FrameClock.h"

#include <QPointer>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace morvick {
namespace {

// One pointer move over a dock of 40 tiles, each with its running dot, up to
// the transforms the tiles draw with: the sampler's frame step and the
// magnifier's pass over every target.
void BM_PointerMoveToTransforms(benchmark::State& state)
{
    constexpr int tiles = 40;
    // No handle to this clock is kept, so nothing here ticks it; the magnifier advances through
    // the apply() calls below.
    auto magnifierClock = std::make_unique<ManualFrameClock>();
    DockMagnifier magnifier(std::move(magnifierClock));
    DockMagnifier::Geometry geometry;
    geometry.spans.assign(tiles, 60.0);
    geometry.separatorsBefore = {30};
    geometry.maximum = 2;
    geometry.enabled = true;
    geometry.iconSize = 60;
    magnifier.update(geometry);
    std::vector<std::shared_ptr<DockZoomTarget>> targets;
    int drawn = 0;
    for (int i = 0; i < tiles; ++i) {
        auto tile = std::make_shared<DockZoomTarget>();
        tile->bounds = QSizeF(60, 68);
        tile->changed = [&drawn] { ++drawn; };
        tile->applyZoom = [](double) {};
        magnifier.registerTarget(tile, DockMagnifier::Part::tile(i));
        auto dot = std::make_shared<DockZoomTarget>();
        dot->bounds = QSizeF(6, 6);
        dot->changed = [&drawn] { ++drawn; };
        magnifier.registerTarget(dot, DockMagnifier::Part::indicator(i));
        targets.push_back(std::move(tile));
        targets.push_back(std::move(dot));
    }

    auto samplerClock = std::make_unique<ManualFrameClock>();
    // The sampler takes ownership of the clock in the next line; this non-owning pointer is what
    // still lets the loop tick it.
    QPointer<ManualFrameClock> frames(samplerClock.get());
    DockHoverSampler sampler(std::move(samplerClock));
    sampler.apply = [&magnifier](const std::optional<DockHoverSampler::Focus>& focus) {
        magnifier.focus = focus;
        magnifier.apply();
    };
    sampler.focus = DockHoverSampler::Focus{0, 1};
    double position = 0;
    for (auto _ : state) {
        // The position is in tiles, not points. After 108 moves it is 39.96; the next gives 40.33,
        // which wraps to 0.33, so later passes hit new offsets within the tiles.
        position += 0.37;
        if (position > tiles)
            position -= tiles;
        sampler.pointer = position;
        sampler.start();
        frames->tick(1.0 / 120);
        benchmark::DoNotOptimize(targets.front()->shown());
    }
    state.counters["tiles"] = tiles;
    state.counters["redraws/move"] = benchmark::Counter(double(drawn), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PointerMoveToTransforms)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
} // namespace morvick
