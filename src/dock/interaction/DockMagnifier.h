#pragma once

#include "dock/interaction/DockHoverSampler.h"
#include "dock/interaction/DockZoomTarget.h"
#include "dock/view/DockZoomWave.h"
#include "foundation/FrameClock.h"
#include "model/DockPreferences.h"

#include <QObject>
#include <QPointF>
#include <QTransform>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace morvick {

class DockShelfStretch;

// The magnification of one dock panel. Every tile host, companion, running dot
// and separator of the dock registers with it; for the hover focus it computes
// the raised-cosine wave of per-item scales (growth limited to a budget, the
// grown items laid end to end about the dock's middle) and gives every target
// its transform in one pass. The layout never changes: targets keep their
// resting frames and only their transforms move, with the shelf behind them
// stretching by the wave's total growth. When the hover ends everything returns
// to rest over 0.26 s and then drops its detailed rendering. It also answers
// which tile is drawn under a point. One per panel; main thread.
class DockMagnifier final : public QObject {
    Q_OBJECT
public:
    // What a registered target is, with its item (or separator) index.
    struct Part {
        enum class Kind { tile, decoration, indicator, separator };
        Kind kind = Kind::tile;
        int index = 0;
        bool operator==(const Part&) const = default;
        static Part tile(int index) { return {Kind::tile, index}; }
        static Part decoration(int index) { return {Kind::decoration, index}; }
        static Part indicator(int index) { return {Kind::indicator, index}; }
        static Part separator(int index) { return {Kind::separator, index}; }
    };

    struct Geometry {
        std::vector<double> spans;         // resting length of every item along the axis
        std::vector<int> separatorsBefore; // the item each separator stands before
        DockPosition position = DockPosition::bottom;
        double maximum = 1;                // the peak scale
        bool enabled = false;
        std::optional<double> budget;      // most extra length; none: unlimited
        double iconSize = 0;               // carried for readers
        double fittingScale = 1;           // carried for readers
        bool operator==(const Geometry&) const = default;

        // The most extra length the wave can add: (maximum − 1, at least 0) ×
        // the five largest spans, capped by the budget (a negative one is 0).
        double growthLimit() const;
    };

    // What a point of the window hits through the drawn tiles.
    struct HitResult {
        enum class Kind { noWave, none, view };
        Kind kind = Kind::noWave;
        DockHitAnswer answer;
        QPointF restingPoint; // where the point lies on the tile at rest (window coordinates)
        bool operator==(const HitResult& other) const
        {
            return kind == other.kind && answer.view == other.answer.view
                && answer.clickTarget == other.answer.clickTarget && answer.tileIndex == other.answer.tileIndex;
        }
    };

    static constexpr double clearDuration = 0.26;
    static constexpr double settleDelay = clearDuration + 0.05;
    // A target counts as magnified (and renders in detail) above this scale.
    static constexpr double detailThreshold = 1.0005;

    explicit DockMagnifier(std::unique_ptr<FrameClock> clock, QObject* parent = nullptr);
    ~DockMagnifier() override;

    // Registers a target, or changes the part of its entry; a new or changed
    // entry takes its transform at once. Registering again with the same part
    // costs nothing.
    void registerTarget(const std::shared_ptr<DockZoomTarget>& target, Part part);
    int entryCount() const { return int(m_list.size()); }

    const Geometry& geometry() const { return m_geometry; }
    // Stores a new geometry and applies the wave again; an equal one does nothing.
    void update(const Geometry& geometry);

    // The pointer in item units and the hover presence; set before apply().
    std::optional<DockHoverSampler::Focus> focus;
    // Computes the wave for the focus and gives every target its transform.
    void apply();
    // Drops the focus and returns everything to rest, over 0.26 s when animated.
    void clear(bool animated);

    // The wave last applied; none at rest.
    const std::optional<DockZoomWave>& wave() const { return m_wave; }
    bool hasWave() const { return m_wave.has_value(); }
    bool settling() const { return m_settling; }
    // The clearing motion or the settle pass is pending.
    bool isClearing() const { return m_clock->isRunning(); }

    // The shelf that stretches with the wave; it sets itself.
    DockShelfStretch* shelf = nullptr;

    // The target the tile drawn under `windowPoint` answers at the matching
    // point of its resting frame; among overlapping drawn tiles the larger.
    HitResult magnifiedTileContains(QPointF windowPoint);
    // The live target of the first tile entry with this index.
    std::shared_ptr<DockZoomTarget> tileView(int index) const;

    // The transform a part takes from a wave for a target of `bounds`: scaled
    // about the middle of its screen-edge side and moved along the dock.
    static QTransform entryTransform(const std::optional<DockZoomWave>& wave, Part part, const QSizeF& bounds,
                                     DockPosition position);
    // The scale of item `index` in a wave (1 outside it).
    static double scaleOf(const std::optional<DockZoomWave>& wave, int index);

signals:
    // After every application of the wave and every clearing: whatever rides
    // the wave (the tooltip) follows.
    void waveChanged();

private:
    struct Entry {
        std::weak_ptr<DockZoomTarget> target;
        Part part;
        std::optional<QTransform> applied;
        bool detailed = false;
        std::optional<QTransform> clearFrom; // a running return to rest
    };

    void applyEntry(DockZoomTarget& target, Entry& entry, double pixelSize);
    void pruneEntries();
    void settle();
    void frame(double timestamp);
    double pixelSize() const;

    std::vector<std::shared_ptr<Entry>> m_list;
    // The entries by target, so a registration is found without a scan; a
    // key whose target died may name a new one at the same address, which
    // the entry's own weak pointer tells apart.
    std::unordered_map<const DockZoomTarget*, std::weak_ptr<Entry>> m_byTarget;
    // Entries added since the last pruning: a build of n tiles prunes a
    // bounded number of times instead of once per tile.
    std::size_t m_addedSincePrune = 0;
    bool m_settling = false;
    Geometry m_geometry;
    std::optional<DockZoomWave> m_wave;
    std::unique_ptr<FrameClock> m_clock;
    std::optional<double> m_clearStart;
    bool m_settlePending = false;
};

} // namespace morvick
