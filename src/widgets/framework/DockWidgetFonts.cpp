/*
 * Turns a widget's text style and the tile's metrics into fonts, line heights and evenly spaced
 * numbers. A magnified tile takes its fonts from a process-wide cache, as its size passes through
 * many values; a resting tile has its font made on each call. Line heights have a second cache,
 * and filling it goes through the font cache as well. Number texts are split into cells that both
 * measuring and drawing use, so the two agree.
 */
#include "widgets/framework/DockWidgetFonts.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QHash>
#include <algorithm>
#include <cmath>
#include <numeric>

namespace morvick {

namespace {

// Sizes are compared exactly, so every distinct size during a magnification takes an entry of its
// own; this is why the caches need a limit.
struct Key {
    double size = 0;
    double opticalSize = 0;
    int weight = 0;
    DockFontDesign design = DockFontDesign::standard;
    bool operator==(const Key&) const = default;
};

size_t qHash(const Key& key, size_t seed = 0)
{
    // Zero is normalised: 0.0 and -0.0 hash alike.
    return qHashMulti(seed, key.size == 0 ? 0.0 : key.size, key.opticalSize == 0 ? 0.0 : key.opticalSize,
        key.weight, int(key.design));
}

QHash<Key, QFont>& fontCache()
{
    static QHash<Key, QFont> cache;
    return cache;
}

QHash<Key, double>& lineHeightCache()
{
    static QHash<Key, double> cache;
    return cache;
}

QFont systemFont(DockFontDesign design)
{
    switch (design) {
    case DockFontDesign::monospaced:
        return QFontDatabase::systemFont(QFontDatabase::FixedFont);
    case DockFontDesign::serif: {
        QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
        font.setStyleHint(QFont::Serif);
        font.setFamilies({ QStringLiteral("serif") });
        return font;
    }
    case DockFontDesign::rounded: // no rounded system design here: the plain font
    case DockFontDesign::standard:
        break;
    }
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont);
}

QFont makeFont(DockFontDesign design, double size, QFont::Weight weight)
{
    QFont font = systemFont(design);
    // Our points are logical pixels; Qt's points are 1/72 inch at 96 per inch.
    // A point size keeps fractional sizes, which a pixel size would round.
    font.setPointSizeF(std::max(size, 0.5) * 0.75);
    font.setWeight(weight);
    return font;
}

} // namespace

QFont DockPinnedFonts::font(DockFontDesign design, double size, double opticalSize, QFont::Weight weight)
{
    const Key key { size, opticalSize, int(weight), design };
    QHash<Key, QFont>& cache = fontCache();
    if (auto found = cache.constFind(key); found != cache.constEnd())
        return *found;
    // Emptying before the insert keeps the cache at cacheLimit entries or fewer. Callers hold
    // copies of the fonts, so nothing of theirs is lost.
    if (cache.size() >= cacheLimit)
        cache.clear();
    // The optical size is part of the key but not of the font made: keys that differ in it alone
    // hold equal fonts.
    const QFont made = makeFont(design, size, weight);
    cache.insert(key, made);
    return made;
}

double DockPinnedFonts::lineHeight(DockFontDesign design, double size, QFont::Weight weight)
{
    const Key key { size, size, int(weight), design };
    QHash<Key, double>& cache = lineHeightCache();
    if (auto found = cache.constFind(key); found != cache.constEnd())
        return *found;
    const QFontMetricsF metrics(font(design, size, size, weight));
    // "Hg" reaches both above and below the line, so its box covers ascender and descender.
    const double height = std::ceil(metrics.boundingRect(QStringLiteral("Hg")).height());
    if (cache.size() >= cacheLimit)
        cache.clear();
    cache.insert(key, height);
    return height;
}

int DockPinnedFonts::fontCacheSize()
{
    return int(fontCache().size());
}
int DockPinnedFonts::lineHeightCacheSize()
{
    return int(lineHeightCache().size());
}

void DockPinnedFonts::clearCaches()
{
    fontCache().clear();
    lineHeightCache().clear();
}

QFont DockWidgetFont::font(const DockWidgetMetrics& metrics) const
{
    const double size = metrics.textSize(value);
    // Dividing by the zoom gives the resting size, passed along as the optical size.
    if (pins(metrics))
        return DockPinnedFonts::font(design, size, size / metrics.zoom, weight);
    return makeFont(design, size, weight);
}

std::optional<double> DockWidgetFont::lineHeight(const DockWidgetMetrics& metrics) const
{
    if (!wraps || !pins(metrics))
        return std::nullopt;
    const double size = metrics.textSize(value);
    // Measures at the resting size and scales the result, so the rounding up happens once at rest
    // and the line spacing grows evenly with the zoom. A size of 30 at zoom 2 is measured at 15; a
    // height of 18 there becomes 36.
    return DockPinnedFonts::lineHeight(design, size / std::max(metrics.zoom, 1.0), weight) * metrics.zoom;
}

QFont WidgetActionIcon::font(const DockWidgetMetrics& metrics)
{
    return makeFont(DockFontDesign::standard, metrics.baseFontSize(), QFont::Medium);
}

QSizeF WidgetActionIcon::minimumSize(const DockWidgetMetrics& metrics)
{
    return { metrics.scaled(28), metrics.scaled(26) };
}

namespace DockTabularDigits {

namespace {

// An empty text counts as a number; it has no cells, so its width is 0 and nothing is drawn.
bool isNumberText(const QString& text)
{
    for (const QChar c : text) {
        if (!(c.isDigit() || c.isSpace() || c == QLatin1Char('%') || c == QChar(0x066A) || c == QLatin1Char('.')
              || c == QLatin1Char(',') || c == QLatin1Char('-') || c == QLatin1Char('+') || c == QChar(0x2212)))
            return false;
    }
    return true;
}

// Each character's cell of a number text: a digit's as wide as the widest
// digit of its script (Latin, Arabic-Indic …), measured once a script.
QList<double> cells(const QFontMetricsF& metrics, const QString& text)
{
    QList<double> widths;
    widths.reserve(text.size());
    QHash<char16_t, double> widestOf; // by the script's zero
    for (const QChar c : text) {
        if (!c.isDigit()) {
            widths.append(metrics.horizontalAdvance(c));
            continue;
        }
        // A script's ten digits follow one another in Unicode, so taking away the digit's value
        // leads to its zero: U+0663 (Arabic-Indic three) minus 3 is U+0660. That zero names the
        // script and starts the measuring loop.
        const char16_t zero = char16_t(c.unicode() - c.digitValue());
        auto widest = widestOf.find(zero);
        if (widest == widestOf.end()) {
            double measured = 0;
            for (int digit = 0; digit < 10; ++digit)
                measured = std::max(measured, metrics.horizontalAdvance(QChar(char16_t(zero + digit))));
            widest = widestOf.insert(zero, measured);
        }
        widths.append(*widest);
    }
    return widths;
}

} // namespace

// Uses the same cells as `draw`, so a layout made with this width fits what is painted, provided
// the painter has the same font set.
double width(const QFont& font, const QString& text)
{
    const QFontMetricsF metrics(font);
    if (!isNumberText(text))
        return metrics.horizontalAdvance(text);
    const QList<double> widths = cells(metrics, text);
    return std::accumulate(widths.cbegin(), widths.cend(), 0.0);
}

void draw(QPainter& painter, const QRectF& rect, Qt::Alignment alignment, const QString& text)
{
    if (!isNumberText(text)) {
        painter.drawText(rect, int(alignment), text);
        return;
    }
    const QList<double> widths = cells(QFontMetricsF(painter.font()), text);
    const double total = std::accumulate(widths.cbegin(), widths.cend(), 0.0);
    // Left alignment is the fallback when neither other flag is set. The start is not clamped: a
    // text wider than the rectangle runs out over its left edge when right-aligned and over both
    // when centred.
    double x = rect.left();
    if (alignment & Qt::AlignRight)
        x = rect.right() - total;
    else if (alignment & Qt::AlignHCenter)
        x = rect.center().x() - total / 2;
    const Qt::Alignment vertical = alignment & Qt::AlignVertical_Mask;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // The caller's horizontal alignment is already spent on x; inside its cell each character
        // is centred, while the vertical alignment is passed through.
        painter.drawText(QRectF(x, rect.top(), widths[i], rect.height()), int(vertical | Qt::AlignHCenter), QString(text[i]));
        x += widths[i];
    }
}

} // namespace DockTabularDigits

} // namespace morvick
