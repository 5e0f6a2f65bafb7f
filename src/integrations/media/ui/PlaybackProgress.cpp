/*
 * Computes the look and motion of the progress fill behind a music tile and paints it. The tint
 * comes from a colour histogram of the artwork, remembered per image, and styleTint picks between
 * it, the accent and white. The position comes from a PlaybackClock: glideSeconds decides whether
 * the edge moves and for how long, and shownFraction blends the old and new share over that time.
 * paint then takes the finished share, colour and radius. Apart from the tint cache and a constant
 * easing curve, nothing is kept between calls.
 */
#include "integrations/media/ui/PlaybackProgress.h"

#include <QEasingCurve>
#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <array>
#include <cmath>

namespace morvick::PlaybackProgress {

std::optional<QColor> artworkTintColor(const QImage& image)
{
    if (image.isNull())
        return std::nullopt;
    // Premultiplied RGBA bytes in memory order, as the histogram reads them.
    QImage small(32, 32, QImage::Format_RGBA8888_Premultiplied);
    // A sized QImage starts with undefined bytes, and the picture is blended over them, so
    // see-through artwork would otherwise mix with garbage.
    small.fill(Qt::transparent);
    {
        QPainter painter(&small);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.drawImage(QRectF(0, 0, 32, 32), image);
    }
    struct Bucket {
        int count = 0;
        qint64 red = 0, green = 0, blue = 0;
    };
    std::array<Bucket, 512> buckets {};
    for (int y = 0; y < 32; ++y) {
        const uchar* row = small.constScanLine(y);
        for (int x = 0; x < 32; ++x) {
            const uchar* pixel = row + 4 * x;
            const int alpha = pixel[3];
            if (alpha < 128)
                continue;
            // Undoes the premultiplication: 100 at alpha 200 becomes 127. The cap holds the result
            // in a byte, which keeps the bucket index below in range.
            const auto plain = [alpha](int c) { return std::min(255, c * 255 / alpha); };
            const int r = plain(pixel[0]), g = plain(pixel[1]), b = plain(pixel[2]);
            // Eight steps per channel give 512 buckets: (200, 40, 10) falls into 6 * 64 + 1 * 8 +
            // 0 = 392.
            Bucket& bucket = buckets[size_t((r / 32) * 64 + (g / 32) * 8 + b / 32)];
            ++bucket.count;
            bucket.red += r;
            bucket.green += g;
            bucket.blue += b;
        }
    }
    struct Candidate {
        QColor colour;
        int count;
    };
    QList<Candidate> all, vivid, colourful;
    for (const Bucket& bucket : buckets) {
        // Colours seen in fewer than 3 of the 1024 pixels are dropped; if that leaves no bucket,
        // the picture has no tint.
        if (bucket.count < 3)
            continue;
        const double n = bucket.count * 255.0;
        const Candidate candidate{QColor::fromRgbF(float(bucket.red / n), float(bucket.green / n), float(bucket.blue / n)),
                                  bucket.count};
        all.append(candidate);
        const double saturation = candidate.colour.hsvSaturationF();
        if (saturation >= 0.35 && candidate.colour.valueF() >= 0.25)
            vivid.append(candidate);
        if (saturation >= 0.22)
            colourful.append(candidate);
    }
    // Muted colours compete only when no vivid one exists, and greys or dark tones only when both
    // lists are empty, so a monochrome cover still gets a tint.
    const QList<Candidate>& pool = !vivid.isEmpty() ? vivid : !colourful.isEmpty() ? colourful : all;
    if (pool.isEmpty())
        return std::nullopt;
    const Candidate* winner = nullptr;
    double best = -1;
    for (const Candidate& candidate : pool) {
        // The power below 1 stops a large area from winning by size alone: at full brightness 100
        // pixels of saturation 0.9 score about 45, 200 pixels of 0.4 about 36. The floor of 0.05
        // keeps greys comparable instead of all scoring zero.
        const double score = (0.5 + 0.5 * candidate.colour.valueF()) * std::pow(candidate.count, 0.85)
            * std::max(double(candidate.colour.hsvSaturationF()), 0.05);
        // Ties keep the earlier bucket.
        if (score > best) {
            best = score;
            winner = &candidate;
        }
    }
    const double saturation = winner->colour.hsvSaturationF();
    // Qt reports a hue of -1 for greys; it becomes 0, which does not show at zero saturation.
    const double hue = std::max(0.0, double(winner->colour.hsvHueF()));
    // Near-greys keep their saturation, since raising it would invent a colour; anything else is
    // lifted, so 0.3 becomes 0.62.
    return QColor::fromHsvF(float(hue), float(saturation < 0.08 ? saturation : std::clamp(saturation, 0.62, 0.95)),
                            float(std::clamp(double(winner->colour.valueF()), 0.72, 0.92)));
}

std::optional<QColor> cachedTintColor(const QImage& image)
{
    // An empty result is stored too, so a picture without a tint is not scanned again. Nothing
    // locks this table.
    static QHash<qint64, std::optional<QColor>> tints;
    if (image.isNull())
        return std::nullopt;
    const auto found = tints.constFind(image.cacheKey());
    if (found != tints.constEnd())
        return *found;
    // Emptied as a whole once it holds 17 entries, which bounds it without tracking use.
    if (tints.size() > 16)
        tints.clear();
    const std::optional<QColor> tint = artworkTintColor(image);
    tints.insert(image.cacheKey(), tint);
    return tint;
}

QColor styleTint(MusicProgressStyle style, const std::optional<QColor>& artworkTint, const QColor& accent)
{
    switch (style) {
    case MusicProgressStyle::artwork: return artworkTint.value_or(QColor(Qt::white));
    case MusicProgressStyle::accent: return accent;
    case MusicProgressStyle::white:
    case MusicProgressStyle::none: break;
    }
    return QColor(Qt::white);
}

std::optional<double> tickInterval(double duration, double widthPoints, double backingScale)
{
    if (!std::isfinite(duration) || duration <= 0 || !std::isfinite(widthPoints) || widthPoints <= 0)
        return std::nullopt;
    const double scale = std::isfinite(backingScale) ? std::max(backingScale, 1.0) : 1.0;
    // 900 s across 100 points at scale 2 is 4.5 s per pixel and stays; 200 s would be 1 s and is
    // raised to 2.
    return std::clamp(duration / (widthPoints * scale), 2.0, 5.0);
}

double cornerRadius(double radius, double height, double layoutHeight)
{
    // Radius 10 at height 24 of 48 becomes 5; a tile taller than its layout keeps the full radius.
    if (layoutHeight > 0 && height > 0)
        return radius * std::min(1.0, height / layoutHeight);
    return radius;
}

std::optional<double> glideSeconds(const std::optional<PlaybackClock>& earlier,
                                   const std::optional<PlaybackClock>& clock)
{
    // Tested before the playing state, so a pause or a seek still glides to its new place even
    // though a paused clock has no ticks.
    if (earlier != clock)
        return readGlideSeconds;
    if (clock && clock->playing && clock->duration > 0)
        return tickGlideSeconds;
    return std::nullopt;
}

double shownFraction(const std::optional<PlaybackClock>& clock, const QDateTime& at, const std::optional<Glide>& glide,
                     double width)
{
    const double to = clock ? clock->fraction(at) : 0;
    if (!glide)
        return to;
    const std::optional<double> seconds = glideSeconds(glide->earlier, clock);
    if (!seconds)
        return to;
    // The share really drawn wins over the one computed from the earlier clock, or the edge would
    // jump when a glide is interrupted. With no earlier clock it grows from the left edge.
    const double from = glide->earlierFraction ? *glide->earlierFraction
        : glide->earlier                       ? glide->earlier->fraction(glide->earlierAt.isValid() ? glide->earlierAt : at)
                                               : 0;
    if (!std::isfinite(width) || std::abs(to - from) * width < 0.5)
        return to;
    static const QEasingCurve easing = [] {
        QEasingCurve curve(QEasingCurve::BezierSpline);
        curve.addCubicBezierSegment(QPointF(0.42, 0), QPointF(0.58, 1), QPointF(1, 1));
        return curve;
    }();
    // 0.2 s into a 0.8 s glide gives 0.25; past the end it stays at 1, so a late frame rests on
    // the target.
    const double t = std::clamp(glide->elapsed / *seconds, 0.0, 1.0);
    return from + (to - from) * easing.valueForProgress(t);
}

void paint(QPainter& painter, const QRectF& frame, double fraction, const QColor& tint, double radius)
{
    if (!std::isfinite(fraction) || fraction <= 0 || frame.isEmpty())
        return;
    const QRectF played(frame.left(), frame.top(), frame.width() * std::min(fraction, 1.0), frame.height());
    painter.save();
    QPainterPath clip;
    // The rounded clip covers the whole frame, so the played edge stays straight until it reaches
    // the right-hand corners.
    clip.addRoundedRect(frame, radius, radius);
    painter.setClipPath(clip, Qt::IntersectClip);
    painter.setClipRect(played, Qt::IntersectClip);
    // Spans the whole frame and not just the played part, so the colours stay put while the edge
    // moves over them.
    QLinearGradient gradient(frame.topLeft(), frame.topRight());
    QColor left = tint, right = tint, line = tint;
    left.setAlphaF(tint.alphaF() * 0.21f);
    right.setAlphaF(tint.alphaF() * 0.1f);
    line.setAlphaF(tint.alphaF() * 0.55f);
    gradient.setColorAt(0, left);
    gradient.setColorAt(1, right);
    painter.fillRect(frame, gradient);
    painter.fillRect(QRectF(frame.left(), frame.bottom() - 2, frame.width(), 2), line);
    painter.restore();
}

} // namespace morvick::PlaybackProgress
