#pragma once

#include "widgets/framework/DockWidgetMetrics.h"

#include <QFont>
#include <QRectF>
#include <QString>
#include <QSizeF>
#include <optional>

class QPainter;

namespace morvick {

// The families a widget text is drawn in.
enum class DockFontDesign { standard, serif, rounded, monospaced };

// Fonts whose point size follows a magnified tile while the shapes stay those
// of the resting size, kept in two process-wide caches of at most 128
// entries each, emptied whole when full. Main thread.
//
// Qt 6.4 offers no optical-size axis, so the shapes of `opticalSize` cannot
// be asked for: the key still carries it, and the font is the system font at
// `size`.
namespace DockPinnedFonts {

inline constexpr int cacheLimit = 128;

QFont font(DockFontDesign design, double size, double opticalSize, QFont::Weight weight);
// The natural line height of the font at `size`: the rounded-up height of "Hg".
double lineHeight(DockFontDesign design, double size, QFont::Weight weight);
int fontCacheSize();
int lineHeightCacheSize();
void clearCaches();

} // namespace DockPinnedFonts

// A widget's text style: a design size at a 60-point icon, made into the
// on-screen font by the tile's metrics.
struct DockWidgetFont {
    static constexpr double pinnedZoomThreshold = 1.001;

    double value = 15;
    QFont::Weight weight = QFont::Normal;
    DockFontDesign design = DockFontDesign::standard;
    bool wraps = false;

    QFont font(const DockWidgetMetrics& metrics) const;
    // The line spacing of wrapped text on a magnified tile: the resting
    // size's, enlarged by the zoom; none elsewhere.
    std::optional<double> lineHeight(const DockWidgetMetrics& metrics) const;
    // Whether the font comes from the pinned caches.
    static bool pins(const DockWidgetMetrics& metrics) { return metrics.zoom > pinnedZoomThreshold; }
};

// Numbers drawn with digits of one width, so a changing count or percentage
// keeps its place: each digit sits centred in a cell as wide as the font's
// widest digit (Qt 6.4 cannot ask a font for its tabular figures). Texts
// holding anything but digits, spaces and the signs of a number are drawn
// as they are, so that no script's shaping is broken.
namespace DockTabularDigits {
double width(const QFont& font, const QString& text);
void draw(QPainter& painter, const QRectF& rect, Qt::Alignment alignment, const QString& text);
} // namespace DockTabularDigits

// The symbol inside a widget's action button (play, pause, copy …).
namespace WidgetActionIcon {
QFont font(const DockWidgetMetrics& metrics);
// 28 wide and 26 high in design points, not square.
QSizeF minimumSize(const DockWidgetMetrics& metrics);
} // namespace WidgetActionIcon

} // namespace morvick
