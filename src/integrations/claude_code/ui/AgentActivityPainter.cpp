/*
 * Paints an agent tile's body and its glyph, and turns elapsed time into the progress and scale
 * values that such painting takes. No state is kept between calls: text, flags, colours and
 * animation progress arrive as arguments, so the same input gives the same layout. paintTile
 * reserves the capsule's space first, then stacks the title row and the status row in what is
 * left. Glyph drawing goes through paintGlyphChange, which falls back to a single paintGlyph when
 * there is nothing to blend.
 */
#include "integrations/claude_code/ui/AgentActivityPainter.h"

#include "widgets/framework/DockWidgetFonts.h"
#include "widgets/framework/ui/DockCardControls.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace morvick::AgentActivityPainter {

namespace {

// Replaces the colour's alpha rather than multiplying it, so an accent that is already translucent
// does not come out fainter.
QColor withAlpha(QColor colour, double alpha)
{
    colour.setAlphaF(float(alpha));
    return colour;
}

QColor ink(bool dark, bool secondary)
{
    if (dark)
        return secondary ? QColor(255, 255, 255, 150) : QColor(255, 255, 255, 235);
    return secondary ? QColor(0, 0, 0, 140) : QColor(0x1d, 0x1d, 0x1f);
}

// Both the measuring in capsuleRect and the drawing in paintTile take the font from here; if they
// differed, the label would no longer match its pill.
QFont capsuleFont(const DockWidgetMetrics& m)
{
    return DockWidgetFont {10, QFont::DemiBold}.font(m);
}

// One line of text, shrunk down to `minimumScale` before its end is cut.
void drawLine(QPainter& painter, const QRectF& rect, const QString& text, QFont font, double minimumScale)
{
    const double width = QFontMetricsF(font).horizontalAdvance(text);
    // With text 120 wide in a rect of 100 and a minimum of 0.9, the ratio 0.83 is raised to 0.9;
    // the text is then about 108 wide, and elision cuts the rest. At 105 wide, the ratio 0.95 is
    // used as it is.
    if (width > rect.width() && width > 0)
        font.setPointSizeF(font.pointSizeF() * std::max(rect.width() / width, minimumScale));
    painter.setFont(font);
    painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
        QFontMetricsF(font).elidedText(text, Qt::ElideRight, rect.width()));
}

} // namespace

QString othersBadgeText(int others)
{
    // The context, source text and disambiguation together are the translation lookup key;
    // changing one of them orphans existing translations.
    return QCoreApplication::translate("ClaudeCodeView", "+%1 more", "Other agent sessions").arg(others);
}

QString glyphSymbol(const Flags& flags)
{
    // Flags may overlap, so the order of the tests is the priority: completed beats
    // needsAttention, which beats working.
    if (flags.completed)
        return QStringLiteral("checkmark.circle.fill");
    if (flags.needsAttention)
        return QStringLiteral("hand.raised.fill");
    if (flags.working)
        return QStringLiteral("waveform");
    return QStringLiteral("bubble.left");
}

bool sameGlyph(const Flags& a, const Flags& b)
{
    // Compares the resulting symbols, not the flags: completed with or without working counts as
    // the same glyph.
    return glyphSymbol(a) == glyphSymbol(b);
}

double bounceScale(double elapsed)
{
    if (elapsed <= 0 || elapsed >= bounceSeconds)
        return 1;
    // Up, a little below rest, and back: one damped swing.
    const double u = elapsed / bounceSeconds;
    // The sine gives the swing and (1 - u) damps it: at 0.125 s the scale is 1.15, at 0.25 s it is
    // back to 1, and at 0.375 s it dips to 0.95.
    return 1 + 0.2 * std::sin(2 * std::numbers::pi * u) * (1 - u);
}

double easeInOut(double t)
{
    t = std::clamp(t, 0.0, 1.0);
    // Two parabolas that meet at 0.5: an input of 0.25 gives 0.125, and 0.75 gives 0.875.
    return t < 0.5 ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
}

double statusProgress(double elapsed)
{
    const double t = std::clamp(elapsed / statusSeconds, 0.0, 1.0);
    // Fast at first, then settling: halfway through, at 0.1 s, the change is already 0.75 done.
    return 1 - (1 - t) * (1 - t);
}

double glyphProgress(const Flags& from, const Flags& to, double elapsed)
{
    if (from.completed != to.completed)
        return easeInOut(elapsed / completionSwapSeconds);
    return statusProgress(elapsed);
}

void paintGlyph(QPainter& painter, const QRectF& square, const Flags& flags, const QColor& accent, double scale)
{
    const double side = std::min(square.width(), square.height()) * scale;
    if (side <= 0)
        return;
    // The length of the transform's first row is the horizontal scale even under rotation. Scales
    // below 1 count as 1, so a shrunken painter still gets a full-resolution symbol.
    const double deviceScale = (painter.device() ? painter.device()->devicePixelRatioF() : 1.0)
        * std::max(1.0, std::hypot(painter.worldTransform().m11(), painter.worldTransform().m12()));
    // Rounded up so the image is not smaller than its box in device pixels: a side of 12 at a
    // ratio of 2 asks for 24.
    const int pixels = std::max(1, int(std::ceil(side * deviceScale)));
    QRectF box(0, 0, side, side);
    box.moveCenter(square.center());
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(box, dockCardSymbol(glyphSymbol(flags), pixels, accent));
    painter.restore();
}

void paintGlyphChange(QPainter& painter, const QRectF& square, const Flags& from, const Flags& to,
    const QColor& accent, double progress, double scale)
{
    const double p = std::clamp(progress, 0.0, 1.0);
    if (p >= 1 || sameGlyph(from, to)) {
        paintGlyph(painter, square, to, accent, scale);
        return;
    }
    const double opacity = painter.opacity();
    // Both fades multiply the opacity the painter came with, so a tile that is itself fading stays
    // consistent. At p = 0.5 each symbol is drawn at half that opacity and 0.8 of its scale.
    painter.setOpacity(opacity * (1 - p));
    paintGlyph(painter, square, from, accent, scale * (1 - 0.4 * p));
    painter.setOpacity(opacity * p);
    paintGlyph(painter, square, to, accent, scale * (0.6 + 0.4 * p));
    painter.setOpacity(opacity);
}

QRectF capsuleRect(const QRectF& body, const DockWidgetMetrics& m, const TileContent& content)
{
    if (!content.capsule)
        return {};
    const QFontMetricsF metrics(capsuleFont(m));
    const double width = metrics.horizontalAdvance(*content.capsule) + 2 * m.scaled(9);
    const double height = metrics.height() + 2 * m.scaled(4);
    return QRectF(body.right() - width, body.center().y() - height / 2, width, height);
}

void paintTile(QPainter& painter, const QRectF& body, const DockWidgetMetrics& m, const TileContent& content,
    const Look& look)
{
    if (body.width() <= 1)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QRectF text = body;
    const QRectF capsule = capsuleRect(body, m, content);
    if (!capsule.isEmpty()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(withAlpha(look.accent, 0.18));
        painter.drawRoundedRect(capsule, capsule.height() / 2, capsule.height() / 2);
        painter.setPen(look.accent);
        painter.setFont(capsuleFont(m));
        painter.drawText(capsule, Qt::AlignCenter | Qt::TextSingleLine, *content.capsule);
        // The rows below take their width from this rect, which keeps them clear of the capsule.
        text.setRight(capsule.left() - m.scaled(8));
    }

    const QFont titleFont = DockWidgetFont {12, QFont::DemiBold}.font(m);
    const QFont statusFont
        = DockWidgetFont {10, content.flags.needsAttention ? QFont::DemiBold : QFont::Normal}.font(m);
    const double titleHeight = QFontMetricsF(titleFont).height();
    const double statusHeight = QFontMetricsF(statusFont).height();
    const double gap = m.scaled(4);
    // Centres the two rows and their gap as one block: heights of 14 and 12 with a gap of 4 start
    // 15 above the centre.
    const double top = text.center().y() - (titleHeight + gap + statusHeight) / 2;

    // Title line, with the count of further sessions after it.
    QRectF titleRow(text.left(), top, text.width(), titleHeight);
    if (content.others >= 1) {
        const QFont badgeFont = DockWidgetFont {9, QFont::DemiBold}.font(m);
        const QString badge = othersBadgeText(content.others);
        const double badgeWidth = QFontMetricsF(badgeFont).horizontalAdvance(badge) + 2 * m.scaled(5);
        const double badgeHeight = QFontMetricsF(badgeFont).height() + 2 * m.scaled(1);
        // The title takes only its natural width, so the badge follows it directly, but gives way
        // when space is short: a row of 100 with a badge of 24 and a gap of 5 leaves it 71 at
        // most.
        const double titleWidth = std::min(QFontMetricsF(titleFont).horizontalAdvance(content.title),
            std::max(0.0, titleRow.width() - badgeWidth - m.scaled(5)));
        painter.setPen(ink(look.dark, false));
        drawLine(painter, QRectF(titleRow.left(), titleRow.top(), titleWidth, titleHeight), content.title, titleFont, 0.9);
        const QRectF badgeRect(titleRow.left() + titleWidth + m.scaled(5), titleRow.center().y() - badgeHeight / 2,
            badgeWidth, badgeHeight);
        painter.setPen(Qt::NoPen);
        painter.setBrush(withAlpha(look.accent, 0.16));
        painter.drawRoundedRect(badgeRect, badgeHeight / 2, badgeHeight / 2);
        painter.setPen(look.accent);
        painter.setFont(badgeFont);
        painter.drawText(badgeRect, Qt::AlignCenter | Qt::TextSingleLine, badge);
    } else {
        painter.setPen(ink(look.dark, false));
        drawLine(painter, titleRow, content.title, titleFont, 0.9);
    }

    // Status line: the glyph, then the status.
    const QRectF statusRow(text.left(), top + titleHeight + gap, text.width(), statusHeight);
    const double glyph = QFontMetricsF(statusFont).ascent();
    const QRectF glyphRect(statusRow.left(), statusRow.center().y() - glyph / 2, glyph, glyph);
    const bool playing = content.statusFrom.has_value() && content.progress < 1;
    const double p = playing ? std::clamp(content.progress, 0.0, 1.0) : 1.0;
    const double opacity = painter.opacity();
    // The glyph runs on its own progress because a completion swap lasts 0.22 s against the status
    // text's 0.2 s. Without an outgoing status, 1 draws just the new glyph.
    paintGlyphChange(painter, glyphRect, content.flagsFrom, content.flags, look.accent,
        content.statusFrom ? content.glyphProgress : 1, content.glyphScale);
    const bool quiet = content.flags.working && !content.flags.needsAttention;
    const QRectF line = statusRow.adjusted(glyph + m.scaled(5), 0, 0, 0);
    const double travel = m.scaled(3);
    // When only the flags changed, the text is drawn once and in place instead of cross-fading
    // with itself.
    if (playing && *content.statusFrom != content.status) {
        // Two elements: the outgoing status sinks and fades, the new one rises.
        painter.save();
        // The clip is widened by the travel above and below so that moving text is not cut there,
        // and it stays within any clip already set.
        painter.setClipRect(line.adjusted(0, -travel, 0, travel), Qt::IntersectClip);
        const bool wasQuiet = content.flagsFrom.working && !content.flagsFrom.needsAttention;
        QFont fromFont = statusFont;
        // statusFont follows the new flags, so the outgoing text needs the weight of its own flags
        // to avoid changing as it leaves.
        fromFont.setWeight(content.flagsFrom.needsAttention ? QFont::DemiBold : QFont::Normal);
        painter.setOpacity(opacity * (1 - p));
        painter.setPen(wasQuiet ? ink(look.dark, true) : look.accent);
        drawLine(painter, line.translated(0, travel * p), *content.statusFrom, fromFont, 0.85);
        painter.setOpacity(opacity * p);
        painter.setPen(quiet ? ink(look.dark, true) : look.accent);
        drawLine(painter, line.translated(0, travel * (1 - p)), content.status, statusFont, 0.85);
        painter.restore();
    } else {
        painter.setPen(quiet ? ink(look.dark, true) : look.accent);
        drawLine(painter, line, content.status, statusFont, 0.85);
    }
    painter.restore();
}

} // namespace morvick::AgentActivityPainter
