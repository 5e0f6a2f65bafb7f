#pragma once

#include "dock/interaction/DockHoverSampler.h"
#include "dock/model/DockPreferences.h"
#include "dock/view/DockZoomWave.h"
#include "foundation/FrameClock.h"
#include "foundation/Geometry.h"

#include <QObject>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace morvick {

// The magnification of one dock panel: from the geometry and the hover focus
// it computes the zoom wave and hands it to the dock view, which turns it into
// tile transforms in one go (the layout stays at rest). Main thread.
class DockMagnifier final : public QObject {
    Q_OBJECT
public:
    struct Geometry {
        std::vector<double> spans;
        std::vector<int> separatorsBefore;
        DockPosition position = DockPosition::bottom;
        double maximum = 1;
        bool enabled = false;
        std::optional<double> budget;
        double iconSize = 0;
        double fittingScale = 1;
        bool operator==(const Geometry&) const = default;

        // The extra length magnification may add: (maximum − 1) × the five
        // largest spans, capped by a budget (a negative one counts as 0).
        double growthLimit() const;
    };

    // What a point hits while a wave may be drawn.
    struct Hit {
        enum class Kind { noWave, tile, none };
        Kind kind = Kind::noWave;
        int index = -1;
    };

    static constexpr double clearDuration = 0.26;

    explicit DockMagnifier(std::unique_ptr<FrameClock> clock, QObject* parent = nullptr);
    ~DockMagnifier() override;

    const Geometry& geometry() const { return m_geometry; }
    void update(const Geometry& geometry);
    std::optional<DockHoverSampler::Focus> focus;
    void apply();
    void clear(bool animated);
    const std::optional<DockZoomWave>& wave() const { return m_wave; }
    bool hasWave() const { return m_wave.has_value(); }
    bool isClearing() const { return m_clock->isRunning(); }

    // The dock view answers which tile is drawn under a point.
    std::function<std::optional<int>(Point)> drawnTileAt;
    Hit magnifiedTileContains(Point point) const;

signals:
    // The wave changed (or went away); tiles must take their new transforms.
    void waveChanged();

private:
    void setWave(std::optional<DockZoomWave> wave);
    void clearStep(double timestamp);

    Geometry m_geometry;
    std::optional<DockZoomWave> m_wave;
    std::unique_ptr<FrameClock> m_clock;
    std::optional<double> m_clearStart;
    double m_clearFrom = 0;
};

} // namespace morvick
