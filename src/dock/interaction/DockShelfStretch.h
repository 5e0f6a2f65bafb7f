#pragma once

#include "model/DockPreferences.h"

#include <QEasingCurve>
#include <QRectF>
#include <functional>
#include <optional>

namespace morvick {

// The dock's shelf behind the tiles: it stretches along the dock by the
// magnification wave's expansion, half at each end, while the tiles keep their
// resting layout. During a hover it follows the wave at once; when the hover
// ends it returns to rest with the wave's clearing motion. Main thread.
class DockShelfStretch {
public:
    enum class MaterialKind { solid, glass, blur };
    struct Material {
        MaterialKind kind = MaterialKind::blur;
        quint32 color = 0; // 0xRRGGBB for solid
        bool operator==(const Material&) const = default;
    };

    // The shelf's material for a surface style: the system style is a blur
    // (solid with reduced transparency, where blur would go unseen); the other
    // styles are solid colours. No glass material exists on this desktop.
    static Material material(DockSurfaceStyle style, bool dark, bool reduceTransparency);
    // The timing of the return to rest, shared with the wave's clearing.
    static QEasingCurve clearingCurve();

    explicit DockShelfStretch(bool vertical) : m_vertical(vertical) {}
    DockShelfStretch(const DockShelfStretch&) = delete;
    DockShelfStretch& operator=(const DockShelfStretch&) = delete;

    bool vertical() const { return m_vertical; }
    void setVertical(bool vertical);
    // The backing scale of the shelf's window; the magnifier reads its device
    // pixel from it.
    double backingScale = 1;
    // Told of every change of the drawn stretch.
    std::function<void()> changed;

    // The expansion the shelf is stretched to (the end of a running return).
    double expansion() const { return m_expansion; }
    // What is drawn now.
    double shownExpansion() const;
    bool isAnimating() const { return m_animation.has_value(); }
    // Over `duration` seconds with the clearing curve when it changes and the
    // duration is above 0; at once otherwise.
    void setExpansion(double expansion, double duration = 0);
    // Moves a running return on to `timestamp` (frame-clock seconds).
    void advance(double timestamp);

    // The shelf's rectangle grown by the shown expansion along the dock axis.
    QRectF stretched(const QRectF& bounds) const;

private:
    struct Animation {
        double from = 0;
        double duration = 0;
        std::optional<double> start;
        double shown = 0;
    };

    bool m_vertical = false;
    double m_expansion = 0;
    std::optional<Animation> m_animation;
};

} // namespace morvick
