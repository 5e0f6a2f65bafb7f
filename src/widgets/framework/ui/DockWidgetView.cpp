/*
 * Lays out, paints and hit-tests a dock tile from nothing but a rectangle and a `Face`, keeping no
 * state between calls. `frameRect` trims the tile's edge padding, `applicationIconRect` places the
 * icon inside that frame, and `bodyRect` takes the room left beside it. `paint` draws into these
 * rectangles and the point queries compute them again, so a caller must pass both the same
 * rectangle and face for clicks to land on what is shown. A live body, when the face has one,
 * takes over the drawing and answers for its controls; compact tiles have neither an icon
 * rectangle nor controls.
 */
#include "widgets/framework/ui/DockWidgetView.h"

#include "widgets/framework/DockWidgetFonts.h"
#include "widgets/framework/DockWidgetFrame.h"
#include "widgets/framework/DockWidgetGlass.h"
#include "system/connectivity/ui/SystemSettingsTileFace.h"

#include <QFontMetricsF>
#include <QLocale>
#include "widgets/framework/ui/DockCardControls.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace morvick::DockWidgetView {

QColor primaryText(bool dark)
{
    return dark ? QColor(255, 255, 255, 235) : QColor(0x1d, 0x1d, 0x1f);
}
QColor secondaryText(bool dark)
{
    return dark ? QColor(255, 255, 255, 150) : QColor(0, 0, 0, 140);
}

void drawActionSymbol(QPainter& painter, const QRectF& button, const QString& name, const Face& face,
                      const QColor& tint)
{
    const double glyph = WidgetActionIcon::font(metrics(face)).pointSizeF() * 1.2;
    QRectF symbol(0, 0, glyph, glyph);
    symbol.moveCenter(button.center());
    // The symbol is requested in device pixels but drawn in logical units: a glyph of 18 at a
    // display scale of 2 asks for a 36 pixel image, which stays sharp when painted 18 wide.
    painter.drawImage(symbol, dockCardSymbol(name, int(std::lround(glyph * face.displayScale)), tint));
}

namespace {

QFont pixelFont(double size, QFont::Weight weight, DockFontDesign design = DockFontDesign::standard)
{
    return DockPinnedFonts::font(design, size, size, weight);
}

// Draws `text` in `rect` on one line, shrinking the font down to `minimumScale`.
void drawFitted(QPainter& painter, const QRectF& rect, const QString& text, QFont font, double minimumScale,
    Qt::Alignment alignment)
{
    // Scaling works on the point size, so the font passed in must be sized in points; `pointSizeF`
    // gives -1 for a font sized in pixels.
    const double size = font.pointSizeF();
    const double width = QFontMetricsF(font).horizontalAdvance(text);
    if (width > rect.width() && width > 0) {
        // Text 100 wide in a rectangle of 80 is scaled by 0.8. At 160 wide it would need 0.5, so a
        // `minimumScale` of 0.7 holds the font there and the elision below cuts the rest.
        const double scale = std::max(rect.width() / width, minimumScale);
        font.setPointSizeF(size * scale);
    }
    painter.setFont(font);
    painter.drawText(rect, alignment | Qt::TextSingleLine,
        QFontMetricsF(font).elidedText(text, Qt::ElideRight, rect.width()));
}

void drawIcon(QPainter& painter, const QImage& icon, const QRectF& square)
{
    if (!icon.isNull())
        painter.drawImage(square, icon);
}

void paintBadgeSymbol(QPainter& painter, const QRectF& box, bool playing, const QColor& colour)
{
    QPainterPath path;
    // The badge shows what a press would do, so playing draws the two pause bars and anything else
    // the play triangle. In a box 10 wide the bars span 1.2 to 4.2 and 5.8 to 8.8.
    if (playing) {
        const double bar = box.width() * 0.3;
        path.addRoundedRect(
            QRectF(box.left() + box.width() * 0.12, box.top(), bar, box.height()), bar * 0.2, bar * 0.2);
        path.addRoundedRect(QRectF(box.right() - box.width() * 0.12 - bar, box.top(), bar, box.height()),
            bar * 0.2, bar * 0.2);
    } else {
        path.moveTo(box.left() + box.width() * 0.15, box.top());
        path.lineTo(box.right(), box.center().y());
        path.lineTo(box.left() + box.width() * 0.15, box.bottom());
        path.closeSubpath();
    }
    painter.fillPath(path, colour);
}

void paintCompactFace(QPainter& painter, const QRectF& tile, const Face& face)
{
    const double s = face.iconSize;
    const QColor primary = primaryText(face.dark);
    painter.setPen(primary);
    switch (DockWidgetFrame::compactFace(face.kind)) {
    case DockWidgetFrame::CompactFace::time: {
        const QRectF text = tile.adjusted(0.07 * s, 0, -0.07 * s, 0);
        drawFitted(painter, text, compactTimeText(face.time),
            pixelFont(0.25 * s, QFont::Medium, DockFontDesign::rounded), 0.7, Qt::AlignCenter);
        break;
    }
    case DockWidgetFrame::CompactFace::weekdayAndDay: {
        const QFont weekday = pixelFont(0.17 * s, QFont::DemiBold);
        const QFont day = pixelFont(0.49 * s, QFont::Medium, DockFontDesign::rounded);
        const double h1 = QFontMetricsF(weekday).height();
        const double h2 = QFontMetricsF(day).height();
        // The two font heights are centred as one block, so the weekday starts at `top` and the
        // day number directly below it, without a gap.
        const double top = tile.center().y() - (h1 + h2) / 2;
        painter.setPen(secondaryText(face.dark));
        painter.setFont(weekday);
        painter.drawText(
            QRectF(tile.left(), top, tile.width(), h1), Qt::AlignCenter, compactWeekdayText(face.time));
        painter.setPen(primary);
        painter.setFont(day);
        painter.drawText(
            QRectF(tile.left(), top + h1, tile.width(), h2), Qt::AlignCenter, compactDayText(face.time));
        break;
    }
    case DockWidgetFrame::CompactFace::artwork: {
        QRectF square(0, 0, 0.74 * s, 0.74 * s);
        square.moveCenter(tile.center());
        if (!face.artwork.isNull()) {
            QPainterPath clip;
            clip.addRoundedRect(square, 0.13 * s, 0.13 * s);
            painter.save();
            // Intersecting keeps any clip the caller has already set; replacing it could let the
            // artwork paint outside that area. The save and restore limit the rounded clip to this
            // one image, so the badge can hang over the corner.
            painter.setClipPath(clip, Qt::IntersectClip);
            painter.drawImage(square, face.artwork);
            painter.restore();
        } else {
            drawIcon(painter, face.icon, square);
        }
        // The play or pause badge at the bottom trailing corner.
        const double symbol = 0.15 * s;
        // At an icon size of 60 the symbol is 9 and the padding 4.2 on each side, giving a badge
        // of 17.4. It reaches 3.6 past the artwork's right edge and 2.4 below it.
        const double pad = 0.07 * s;
        QRectF badge(0, 0, symbol + 2 * pad, symbol + 2 * pad);
        badge.moveBottomRight(square.bottomRight() + QPointF(0.06 * s, 0.04 * s));
        DockWidgetGlass::paint(
            painter, badge, badge.height() / 2, { face.style, face.dark, face.reduceTransparency });
        paintBadgeSymbol(painter, badge.adjusted(pad, pad, -pad, -pad), face.playing, primary);
        break;
    }
    case DockWidgetFrame::CompactFace::tabCount: {
        const QRectF row = tile.adjusted(0.08 * s, 0, -0.08 * s, 0);
        const QFont font = pixelFont(0.29 * s, QFont::Medium, DockFontDesign::rounded);
        const QString count = QLocale().toString(face.tabCount);
        // The count may use only what the icon and gap leave. For a tile 60 wide at icon size 60,
        // the row is 50.4, the icon 31.2 and the gap 4.2, so the text gets at most 15 and
        // `drawFitted` shrinks a longer number.
        const double textWidth
            = std::min(QFontMetricsF(font).horizontalAdvance(count), row.width() - 0.52 * s - 0.07 * s);
        const double total = 0.52 * s + 0.07 * s + textWidth;
        // Icon, gap and text are centred together, so the icon moves left as the number gets
        // wider, until the cap on the text width is reached.
        QRectF icon(row.center().x() - total / 2, row.center().y() - 0.26 * s, 0.52 * s, 0.52 * s);
        drawIcon(painter, face.icon, icon);
        drawFitted(painter,
            QRectF(icon.right() + 0.07 * s, row.top(), std::max(textWidth, 1.0), row.height()), count, font,
            0.7, Qt::AlignVCenter | Qt::AlignLeft);
        break;
    }
    case DockWidgetFrame::CompactFace::icon: {
        QRectF square(0, 0, 0.74 * s, 0.74 * s);
        square.moveCenter(tile.center());
        drawIcon(painter, face.icon, square);
        break;
    }
    }
}

// The generic body: the widget's title above the application's name.
void paintGenericBody(QPainter& painter, const QRectF& body, const Face& face, const DockWidgetMetrics& m)
{
    // Once insets and icon are taken off, a narrow tile can leave a body with no width, or a
    // negative one, and there is nothing useful to draw.
    if (body.width() <= 1)
        return;
    const QFont titleFont = DockWidgetFont { 13, QFont::DemiBold }.font(m);
    const QFont nameFont = DockWidgetFont { 11, QFont::Normal }.font(m);
    const double h1 = QFontMetricsF(titleFont).height();
    const double h2 = QFontMetricsF(nameFont).height();
    const double gap = m.scaled(2);
    const double top = body.center().y() - (h1 + gap + h2) / 2;
    painter.setPen(primaryText(face.dark));
    painter.setFont(titleFont);
    painter.drawText(QRectF(body.left(), top, body.width(), h1), Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetricsF(titleFont).elidedText(title(face.kind), Qt::ElideRight, body.width()));
    painter.setPen(secondaryText(face.dark));
    painter.setFont(nameFont);
    painter.drawText(QRectF(body.left(), top + h1 + gap, body.width(), h2), Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetricsF(nameFont).elidedText(face.applicationName, Qt::ElideRight, body.width()));
}

} // namespace

bool Face::operator==(const Face& other) const
{
    // Images are compared by cache key, which is cheap but treats separately made images with the
    // same pixels as different. The `has_value` test must come before the transition's fields,
    // since it is what makes reading `other.transition` valid. Live bodies match when they are the
    // same object or say so through `sameAs`. A field added to `Face` has to be added here, or a
    // change in it alone goes unnoticed.
    return kind == other.kind && applicationName == other.applicationName
        && bundleIdentifier == other.bundleIdentifier && icon.cacheKey() == other.icon.cacheKey()
        && iconSize == other.iconSize && zoom == other.zoom && displayScale == other.displayScale
        && position == other.position && inCard == other.inCard && style == other.style && dark == other.dark
        && reduceTransparency == other.reduceTransparency
        && reduceMotion == other.reduceMotion && accent == other.accent
        && highlighted == other.highlighted && time == other.time && animates == other.animates
        && artwork.cacheKey() == other.artwork.cacheKey() && playing == other.playing
        && tabCount == other.tabCount && settingsActions == other.settingsActions
        && pressedSettingsAction == other.pressedSettingsAction && pressDepth == other.pressDepth
        && pressShrinks == other.pressShrinks && pressedControl == other.pressedControl
        && controlHover == other.controlHover && hoveredControl == other.hoveredControl
        && editingField == other.editingField
        && transition.has_value() == other.transition.has_value()
        && (!transition
            || (transition->liveFrom == other.transition->liveFrom
                && transition->settingsActionsFrom == other.transition->settingsActionsFrom
                && transition->progress == other.transition->progress
                && transition->elapsed == other.transition->elapsed
                && transition->appearing == other.transition->appearing
                && transition->timeFrom == other.transition->timeFrom
                && transition->interrupted == other.transition->interrupted))
        && (live == other.live || (live && other.live && live->sameAs(*other.live)));
}

bool isCompact(const Face& face)
{
    return DockWidgetFrame::isCompact(face.position, face.inCard);
}

DockWidgetMetrics metrics(const Face& face)
{
    return DockWidgetMetrics::forTile(
        face.iconSize, face.zoom, face.displayScale, face.bundleIdentifier, face.inCard);
}

double cornerRadius(const Face& face)
{
    return DockWidgetFrame::cornerRadius * face.zoom;
}

QRectF frameRect(const QRectF& rect, const Face& face)
{
    // Only the side named by the position is trimmed, so the frame is off-centre in the tile's
    // rectangle. Everything else is placed from this frame and not from the rectangle.
    const double pad = DockWidgetFrame::edgePadding * face.zoom;
    switch (face.position) {
    case DockPosition::left:
        return rect.adjusted(pad, 0, 0, 0);
    case DockPosition::bottom:
        return rect.adjusted(0, 0, 0, -pad);
    case DockPosition::right:
        return rect.adjusted(0, 0, -pad, 0);
    case DockPosition::top:
        return rect.adjusted(0, pad, 0, 0);
    }
    return rect;
}

QRectF applicationIconRect(const QRectF& rect, const Face& face)
{
    // An empty rectangle means that no icon is shown. `paint` and `bodyRect` test for it, and in
    // `hitTest` it contains no point.
    if (isCompact(face) || !DockWidgetFrame::showsApplicationIcon(face.kind))
        return {};
    const DockWidgetMetrics m = metrics(face);
    const QRectF frame = frameRect(rect, face);
    const QRectF inner = frame.adjusted(m.scaled(10), m.scaled(6), -m.scaled(10), -m.scaled(6));
    const double side = face.iconSize * DockWidgetFrame::applicationIconFraction(face.kind);
    // The icon stands against the inset edge of the frame, on the right when it trails and on the
    // left otherwise; `bodyRect` must ask `iconTrails` too, so that it gives up the same side.
    const double x = DockWidgetFrame::iconTrails(face.position) ? inner.right() - side : inner.left();
    return QRectF(x, frame.center().y() - side / 2, side, side);
}

void paint(QPainter& painter, const QRectF& rect, const Face& face, const PaintOptions& options)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRectF frame = frameRect(rect, face);
    const double radius = cornerRadius(face);
    const DockWidgetGlass::Look look { face.style, face.dark, face.reduceTransparency };

    // The compact face is finished here, with its own restore to match the save above; any further
    // early return needs one as well.
    if (isCompact(face)) {
        if (!options.omitsGlass)
            DockWidgetGlass::paint(painter, frame, radius, look);
        if (face.live)
            face.live->paintCompact(painter, frame, face);
        else
            paintCompactFace(painter, frame, face);
        painter.restore();
        return;
    }

    // Inside a card neither glass nor highlight is drawn; just the contents are.
    if (!face.inCard) {
        if (!options.omitsGlass)
            DockWidgetGlass::paint(
                painter, frame, DockWidgetGlass::cornerRadius(frame, radius, 0, false), look);
        // The highlight goes over the glass and under the contents, and either the face or its
        // live body can ask for it.
        if (face.highlighted || (face.live && face.live->highlighted())) {
            QPainterPath path;
            path.addRoundedRect(frame, radius, radius);
            QColor highlight = face.accent;
            highlight.setAlphaF(float(DockWidgetFrame::highlightOpacity));
            painter.fillPath(path, highlight);
        }
    }
    QPainterPath clip;
    clip.addRoundedRect(frame, radius, radius);
    // From here on, nothing the background, icon or body draws can pass the rounded frame. The
    // final restore removes this clip along with the render hints.
    painter.setClipPath(clip, Qt::IntersectClip);

    if (face.live)
        face.live->paintBackground(painter, frame, face);
    const DockWidgetMetrics m = metrics(face);
    const QRectF icon = applicationIconRect(rect, face);
    if (!icon.isEmpty())
        drawIcon(painter, face.icon, icon);
    const QRectF body = bodyRect(rect, face);
    // A live body comes first, even for system settings. Without a transition the settings face
    // gets no earlier actions and a progress of 1.0, the finished state.
    if (face.live)
        face.live->paintBody(painter, body, face);
    else if (face.kind == DockWidgetKind::systemSettings)
        SystemSettingsTileFace::paint(painter, body, face.settingsActions, m,
                                      {face.transition ? std::optional(face.transition->settingsActionsFrom)
                                                       : std::nullopt,
                                       face.transition ? face.transition->progress : 1.0,
                                       face.pressedSettingsAction, face.pressDepth, face.pressShrinks});
    else
        paintGenericBody(painter, body, face, m);
    painter.restore();
}

QRectF bodyRect(const QRectF& rect, const Face& face)
{
    const DockWidgetMetrics m = metrics(face);
    const QRectF frame = frameRect(rect, face);
    QRectF body = frame.adjusted(m.scaled(10), m.scaled(6), -m.scaled(10), -m.scaled(6));
    const QRectF icon = applicationIconRect(rect, face);
    if (!icon.isEmpty()) {
        // The gap grows with the icon: 8 at an icon size of 60 and 6 at 45.
        const double spacing = 8 * face.iconSize / 60;
        if (DockWidgetFrame::iconTrails(face.position))
            body.setRight(icon.left() - spacing);
        else
            body.setLeft(icon.right() + spacing);
    }
    return body;
}

std::function<void()> controlAt(const QRectF& rect, const Face& face, const QPointF& point)
{
    // An empty function means no control at this point, which `hitTest` relies on when it tests
    // the result as a condition. Cards and compact tiles give none.
    if (!face.live || face.inCard || isCompact(face) || !rect.contains(point))
        return {};
    return face.live->controlAt(bodyRect(rect, face), face, point);
}

std::optional<TextField> textField(const QRectF& rect, const Face& face)
{
    // Unlike the point queries, this one and `controlRects` report on the whole face, so there is
    // no point to check against the rectangle.
    if (!face.live || face.inCard || isCompact(face))
        return std::nullopt;
    return face.live->textField(bodyRect(rect, face), face);
}

QList<std::pair<QString, QRectF>> controlRects(const QRectF& rect, const Face& face)
{
    if (!face.live || face.inCard || isCompact(face))
        return {};
    return face.live->controlRects(bodyRect(rect, face), face);
}

std::function<void(QPointF)> trackAt(const QRectF& rect, const Face& face, const QPointF& point)
{
    if (!face.live || face.inCard || isCompact(face) || !rect.contains(point))
        return {};
    return face.live->trackAt(bodyRect(rect, face), face, point);
}

bool hoversControl(const QRectF& rect, const Face& face, const QPointF& point)
{
    if (!face.live || face.inCard || isCompact(face) || !rect.contains(point))
        return false;
    return face.live->hoversAt(bodyRect(rect, face), face, point);
}

Hit hitTest(const QRectF& rect, const Face& face, const QPointF& point)
{
    if (face.inCard || !rect.contains(point))
        return Hit::none;
    // The order decides overlaps: the icon wins over the body, and an area that opens the
    // application wins over a control. Whatever is left shows the card, which for a compact tile
    // is its whole surface, as the earlier tests all fail there.
    if (applicationIconRect(rect, face).contains(point))
        return Hit::openApplication;
    if (face.live && !isCompact(face) && face.live->opensApplicationAt(bodyRect(rect, face), face, point))
        return Hit::openApplication;
    if (controlAt(rect, face, point) || trackAt(rect, face, point))
        return Hit::control;
    return Hit::showCard;
}

bool togglesWidgetAt(const QRectF& rect, const Face& face, const QPointF& point)
{
    // False only where a live body says that the point opens the application. The application icon
    // itself still gives true, as does a point outside the rectangle, so this is not the reverse
    // of `hitTest`.
    return !(face.live && !face.inCard && !isCompact(face) && rect.contains(point)
             && face.live->opensApplicationAt(bodyRect(rect, face), face, point));
}

QString toolTipAt(const QRectF& rect, const Face& face, const QPointF& point)
{
    if (face.inCard || isCompact(face) || !rect.contains(point))
        return {};
    // A live body's answer is final, even when empty; the settings titles are looked up only for a
    // face without one.
    if (face.live)
        return face.live->toolTipAt(bodyRect(rect, face), face, point);
    if (const std::optional<SystemSettingsAction> action = settingsActionAt(rect, face, point))
        return title(*action);
    return {};
}

std::optional<SystemSettingsAction> settingsActionAt(const QRectF& rect, const Face& face, const QPointF& point)
{
    if (face.kind != DockWidgetKind::systemSettings || isCompact(face) || face.inCard)
        return std::nullopt;
    // Uses the same body rectangle, actions and metrics as `paint`, so the action found is the one
    // drawn under the point.
    return SystemSettingsTileFace::actionAt(bodyRect(rect, face), face.settingsActions, metrics(face), point);
}

QString compactTimeText(const QDateTime& time)
{
    return QLocale().toString(time.time(), QLocale::ShortFormat);
}

QString compactWeekdayText(const QDateTime& time)
{
    // The pattern gives the locale's abbreviated day name.
    return QLocale().toString(time.date(), QStringLiteral("ddd"));
}

QString compactDayText(const QDateTime& time)
{
    // Plain digits without locale formatting, unlike the tab count, which goes through `QLocale`.
    return QString::number(time.date().day());
}

} // namespace morvick::DockWidgetView
