/*
 * Draws the pinned shortcuts as rows and turns clicks on them into runs. make() copies the pins
 * and their run states out of the service, so painting, hit testing and tooltips read those
 * copies, while a click goes back to the service through the kept pointer. Resting geometry comes
 * from rowRects() alone, so the drawn rows and the ones that answer the pointer agree. Between an
 * earlier tile and a later one, sameAs() tells whether the rows differ, transitionFrom() how long
 * the change is animated, and paintBody() blends the two by the face's transition progress.
 */
#include "integrations/utilities/ui/ShortcutsTile.h"

#include "dock/model/DockStore.h"
#include "widgets/framework/DockWidgetFonts.h"
#include "widgets/framework/IndeterminateShimmer.h"
#include "widgets/framework/ui/DockCardControls.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace morvick {
namespace {

using Kind = ShortcutsAppService::RunState::Kind;

QColor shortcutsLabel(bool dark, double alpha = 1)
{
    QColor colour = dark ? QColor(255, 255, 255) : QColor(0, 0, 0);
    colour.setAlphaF(alpha);
    return colour;
}

} // namespace

void drawShortcutStatusGlyph(QPainter& painter, const QRectF& box,
                             const std::optional<ShortcutsAppService::RunState>& state, bool dark, const QColor& accent,
                             double displayScale)
{
    // The dots are drawn directly rather than taken from a symbol image, so this case returns
    // before the symbol code below.
    if (state && state->kind == Kind::running) {
        // Three dots: the run is under way.
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(DockWidgetView::secondaryText(dark));
        // For a box 10 high the dots are 2.2 across with centres 3.96 apart, about 10.1 in all.
        // That is slightly wider than the box is high, and fits the 1.5 to 1 box that paintRow()
        // passes.
        const double dot = box.height() * 0.22;
        for (int i = -1; i <= 1; ++i)
            painter.drawEllipse(QPointF(box.center().x() + i * dot * 1.8, box.center().y()), dot / 2, dot / 2);
        painter.restore();
        return;
    }
    QString name = QStringLiteral("play.fill");
    QColor colour = accent;
    if (state && state->kind == Kind::succeeded) {
        name = QStringLiteral("checkmark");
        colour = QColor(52, 199, 89);
    } else if (state && state->kind == Kind::failed) {
        name = QStringLiteral("exclamationmark.circle.fill");
        colour = QColor(255, 149, 0);
    }
    // The symbol is a square as high as the box and centred in it, so a wider box only adds
    // margin. The image is requested in device pixels and drawn into the logical square: a side of
    // 9 at display scale 2 asks for 18.
    const double side = box.height();
    QRectF symbol(0, 0, side, side);
    symbol.moveCenter(box.center());
    painter.drawImage(symbol, dockCardSymbol(name, int(std::lround(side * displayScale)), colour));
}

QString shortcutStatusText(const std::optional<ShortcutsAppService::RunState>& state)
{
    if (!state)
        return QCoreApplication::translate("ShortcutsTile", "Click to run");
    // There is no default label, so compilers can warn when a new kind is not listed here. A
    // failure leaves the switch and takes the last return.
    switch (state->kind) {
    case Kind::running: return QCoreApplication::translate("ShortcutsTile", "Running…");
    case Kind::succeeded: return QCoreApplication::translate("ShortcutsTile", "Done");
    case Kind::failed: break;
    }
    return QCoreApplication::translate("ShortcutsTile", "Did not finish");
}

QString shortcutRunHelp(const QString& name, const std::optional<ShortcutsAppService::RunState>& state)
{
    // A failure explains itself with its own message instead of offering the run again. Callers
    // that want the plain “Run” wording pass no state, as actions() does.
    if (state && state->kind == Kind::failed)
        return state->message;
    return QCoreApplication::translate("ShortcutsTile", "Run “%1”").arg(name);
}

// The service is kept by address and not owned. It must outlive the tile and also the callbacks
// the tile hands out, which hold the same pointer.
ShortcutsTile::ShortcutsTile(ShortcutsAppService& service, QList<Row> rows)
    : m_service(&service)
    , m_rows(std::move(rows))
{
}

std::shared_ptr<const DockWidgetView::LiveBody> ShortcutsTile::make(DockStore& store)
{
    ShortcutsAppService& service = store.shortcutsApp();
    QList<Row> rows;
    // Rows keep the order of the pins. A pin with no entry among the runs gets an empty state,
    // which later shows as the play glyph and “Click to run”.
    for (const AppShortcut& pin : service.pinned()) {
        const auto state = service.runs().constFind(pin.id);
        rows.append({pin, state == service.runs().constEnd() ? std::nullopt : std::optional(*state)});
    }
    return std::make_shared<ShortcutsTile>(service, std::move(rows));
}

QList<QRectF> ShortcutsTile::rowRects(const QRectF& body, const DockWidgetView::Face& face) const
{
    const DockWidgetMetrics m = DockWidgetView::metrics(face);
    const bool tall = m_rows.size() == 1;
    const double padding = m.scaled(tall ? 6 : 4);
    const double spacing = m.scaled(4);
    const QRectF area = body.adjusted(0, padding, 0, -padding);
    QList<QRectF> rects;
    const qsizetype count = m_rows.size();
    // Without rows there is nothing to divide the height by. The empty list also makes the loops
    // in controlAt(), toolTipAt() and controlRects() do nothing.
    if (count == 0)
        return rects;
    // The rows share what is left after the padding and the gaps. With a scaling of 1 and a body
    // 60 high, two rows have 52 to share: (52 - 4) / 2 = 24 each, at offsets 4 and 32. A single
    // row has padding 6 and is 48 high.
    const double height = (area.height() - spacing * double(count - 1)) / double(count);
    for (qsizetype i = 0; i < count; ++i)
        rects.append(QRectF(area.left(), area.top() + double(i) * (height + spacing), area.width(), height));
    return rects;
}

bool ShortcutsTile::sameAs(const LiveBody& other) const
{
    // A body of another class casts to null and so counts as different. Comparing the row lists
    // covers order, shortcuts and run states, but not the service pointer.
    const auto* tile = dynamic_cast<const ShortcutsTile*>(&other);
    return tile && tile->m_rows == m_rows;
}

QStringList ShortcutsTile::pinnedIDs() const
{
    QStringList ids;
    for (const Row& row : m_rows)
        ids << row.shortcut.id;
    return ids;
}

void ShortcutsTile::paintInvitation(QPainter& painter, const QRectF& body, const DockWidgetView::Face& face) const
{
    const DockWidgetMetrics m = DockWidgetView::metrics(face);
    const QFont title = DockWidgetFont{12, QFont::DemiBold, DockFontDesign::standard, false}.font(m);
    const QFont hint = DockWidgetFont{10, QFont::Normal, DockFontDesign::standard, false}.font(m);
    const double titleHeight = QFontMetricsF(title).height();
    // Two lines are reserved for the hint even if it wraps to fewer, so the title's place does not
    // depend on the length of the translation.
    const double hintHeight = 2 * QFontMetricsF(hint).lineSpacing();
    const double top = body.center().y() - (titleHeight + m.scaled(2) + hintHeight) / 2;
    painter.setFont(title);
    painter.setPen(DockWidgetView::primaryText(face.dark));
    painter.drawText(QRectF(body.left(), top, body.width(), titleHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     QCoreApplication::translate("ShortcutsTile", "Shortcuts"));
    painter.setFont(hint);
    painter.setPen(DockWidgetView::secondaryText(face.dark));
    painter.drawText(QRectF(body.left(), top + titleHeight + m.scaled(2), body.width(), hintHeight),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                     QCoreApplication::translate("ShortcutsTile", "Pin shortcuts to run them here"));
}

void ShortcutsTile::paintRow(QPainter& painter, const Row& row, const QRectF& rect, bool tall,
                             const DockWidgetView::Face& face, const RowLook& look) const
{
    const DockWidgetMetrics m = DockWidgetView::metrics(face);
    const double radius = m.scaled(tall ? 10 : 8);
    // The lower limit of 9 times the text scale is applied before the zoom, so small widgets keep
    // a readable glyph and zooming still enlarges it. For a tall row at text scale 1 and scale
    // 0.5, 5.5 is raised to 9.
    const double glyph = std::max(m.rounded((tall ? 11 : 9) * m.textScale * m.scale), 9 * m.textScale) * m.zoom;
    const QFont nameFont = DockWidgetFont{tall ? 12.0 : 11.0, QFont::DemiBold, DockFontDesign::standard, false}.font(m);
    const QFont stateFont = DockWidgetFont{10, QFont::Normal, DockFontDesign::standard, false}.font(m);
    painter.save();
    // Multiplied into the opacity already on the painter, so a fade set by the caller is kept.
    painter.setOpacity(painter.opacity() * look.opacity);
    if (look.scale != 1) {
        painter.translate(rect.center());
        painter.scale(look.scale, look.scale);
        painter.translate(-rect.center());
    }
    QPainterPath shape;
    shape.addRoundedRect(rect, radius, radius);
    // The fill goes from 0.065 at rest to 0.11 under the pointer; half way through the hover it is
    // 0.0875.
    painter.fillPath(shape, shortcutsLabel(face.dark, 0.065 + (0.11 - 0.065) * look.hover));
    if (row.state && row.state->kind == Kind::running) {
        painter.save();
        // The shimmer is given the plain rectangle, so without the clip it could spill over the
        // rounded corners. The inner save and restore end the clip before the glyph and text are
        // drawn.
        painter.setClipPath(shape);
        QColor accent = face.accent;
        accent.setAlphaF(0.35);
        // The phase comes from the face's time of day in seconds, not from a stored start. Running
        // rows therefore sweep together, and painting the same moment twice gives the same
        // picture.
        IndeterminateShimmer{accent, true}.paint(painter, rect, face.time.time().msecsSinceStartOfDay() / 1000.0);
        painter.restore();
    }
    const QRectF inner = rect.adjusted(m.scaled(8), 0, -m.scaled(8), 0);
    const QRectF glyphBox(inner.left(), rect.center().y() - glyph / 2, 1.5 * glyph, glyph);
    // The outer optional says whether a glyph is fading out; the inner one may itself be empty,
    // meaning the row had no run before. At progress 0.25 the old glyph is drawn at 0.75 and the
    // new one at 0.25, both multiplied by the row's own opacity.
    if (look.glyphFrom && look.glyphProgress < 1) {
        const double shown = painter.opacity();
        painter.setOpacity(shown * (1 - look.glyphProgress));
        drawShortcutStatusGlyph(painter, glyphBox, *look.glyphFrom, face.dark, face.accent, face.displayScale);
        painter.setOpacity(shown * look.glyphProgress);
        drawShortcutStatusGlyph(painter, glyphBox, row.state, face.dark, face.accent, face.displayScale);
        painter.setOpacity(shown);
    } else {
        drawShortcutStatusGlyph(painter, glyphBox, row.state, face.dark, face.accent, face.displayScale);
    }
    const QRectF text(glyphBox.right() + m.scaled(6), rect.top(), inner.right() - glyphBox.right() - m.scaled(6),
                      rect.height());
    const double nameHeight = QFontMetricsF(nameFont).height();
    // Low rows have no status line, so this is zero and the name alone is centred.
    const double stateHeight = tall ? QFontMetricsF(stateFont).height() + m.scaled(1) : 0;
    const double top = text.center().y() - (nameHeight + stateHeight) / 2;
    // A long name first shrinks a little, to 0.85 of its size, then is cut.
    QFont fitted = nameFont;
    // In a width of 90, a name 100 wide is set at 0.9 and needs no cut. One 120 wide would need
    // 0.75, is held at 0.85 and loses its end to an ellipsis.
    const double natural = QFontMetricsF(nameFont).horizontalAdvance(row.shortcut.name);
    if (natural > text.width() && text.width() > 0)
        fitted.setPointSizeF(nameFont.pointSizeF() * std::max(0.85, text.width() / natural));
    painter.setFont(fitted);
    painter.setPen(DockWidgetView::primaryText(face.dark));
    painter.drawText(QRectF(text.left(), top, text.width(), nameHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetricsF(fitted).elidedText(row.shortcut.name, Qt::ElideRight, text.width()));
    if (tall) {
        painter.setFont(stateFont);
        painter.setPen(DockWidgetView::secondaryText(face.dark));
        painter.drawText(QRectF(text.left(), top + nameHeight + m.scaled(1), text.width(), stateHeight),
                         Qt::AlignLeft | Qt::AlignVCenter, shortcutStatusText(row.state));
    }
    painter.restore();
}

void ShortcutsTile::paintBody(QPainter& painter, const QRectF& body, const DockWidgetView::Face& face) const
{
    // Null when there is no transition or it started from another kind of body. Progress is then 1
    // and the rows are painted in their final look.
    const ShortcutsTile* earlier
        = face.transition ? dynamic_cast<const ShortcutsTile*>(face.transition->liveFrom.get()) : nullptr;
    const double progress = earlier ? std::clamp(face.transition->progress, 0.0, 1.0) : 1;
    // The ids are compared in order, so two pins trading places count as a list change too:
    // nothing fades, and both rows glide.
    const bool listChanges = earlier && earlier->pinnedIDs() != pinnedIDs();
    // Rows coming or going scale from or to 0.94 about their centre as they fade.
    const auto entering = [](double p) { return RowLook{p, 0.94 + 0.06 * p}; };
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_rows.isEmpty() || (listChanges && earlier->m_rows.isEmpty())) {
        painter.save();
        // With an unchanged empty list the invitation is fully shown. It fades in when the last
        // pin goes and out when the first one comes.
        painter.setOpacity(!listChanges ? 1 : m_rows.isEmpty() ? progress : 1 - progress);
        paintInvitation(painter, body, face);
        painter.restore();
    }
    const QList<QRectF> rects = rowRects(body, face);
    const QList<QRectF> earlierRects = listChanges ? earlier->rowRects(body, face) : QList<QRectF>{};
    const bool tall = m_rows.size() == 1;
    // Leaving rows are painted first, so rows that stay or arrive lie on top where they overlap.
    // They keep the place and the tall or low form they had in the earlier tile.
    if (listChanges) {
        const QStringList ids = pinnedIDs();
        for (qsizetype i = 0; i < earlier->m_rows.size(); ++i)
            if (!ids.contains(earlier->m_rows[i].shortcut.id))
                paintRow(painter, earlier->m_rows[i], earlierRects[i], earlier->m_rows.size() == 1, face,
                         entering(1 - progress));
    }
    // Needed even when the list is unchanged, because a glyph swap looks up the row's earlier
    // state by id. Without an earlier tile this is empty, so `before` is -1 below and `earlier` is
    // not touched.
    const QStringList earlierIDs = earlier ? earlier->pinnedIDs() : QStringList{};
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        const Row& row = m_rows[i];
        RowLook look;
        QRectF rect = rects[i];
        const qsizetype before = earlierIDs.indexOf(row.shortcut.id);
        if (listChanges && before < 0) {
            look = entering(progress);
        } else if (listChanges) {
            // A row that stays glides from where it stood.
            const QRectF from = earlierRects[before];
            // Position and size move together: half way from offset 4 and height 24 to offset 6
            // and height 48, the row stands at 5 and is 36 high. Fonts and corner radius already
            // follow the new row count.
            rect = QRectF(from.topLeft() + (rect.topLeft() - from.topLeft()) * progress,
                          from.size() + (rect.size() - from.size()) * progress);
        }
        if (before >= 0 && earlier->m_rows[before].state != row.state) {
            look.glyphFrom = earlier->m_rows[before].state;
            look.glyphProgress = progress;
        }
        // This name must match the ones given out by controlRects(), or the hover would not show.
        if (face.hoveredControl == QStringLiteral("run:") + row.shortcut.id)
            look.hover = face.controlHover;
        paintRow(painter, row, rect, tall, face, look);
    }
    painter.restore();
}

void ShortcutsTile::paintCompact(QPainter& painter, const QRectF& tile, const DockWidgetView::Face& face) const
{
    // The small form has room for one glyph, so it shows the first pin's state, or play when
    // nothing is pinned.
    QRectF glyph(0, 0, tile.width() * 0.45, tile.height() * 0.45);
    glyph.moveCenter(tile.center());
    drawShortcutStatusGlyph(painter, glyph, m_rows.isEmpty() ? std::nullopt : m_rows.first().state, face.dark,
                            face.accent, face.displayScale);
}

QString ShortcutsTile::accessibilityValue() const
{
    QStringList parts;
    for (const Row& row : m_rows)
        parts << row.shortcut.name + QStringLiteral(": ") + shortcutStatusText(row.state);
    return parts.join(QStringLiteral(", "));
}

QList<DockWidgetView::LiveBody::Action> ShortcutsTile::actions() const
{
    QList<Action> list;
    // The callback captures the service pointer and a copy of the shortcut, not the tile, so it
    // still works after the tile has been replaced.
    ShortcutsAppService* service = m_service;
    for (const Row& row : m_rows) {
        const AppShortcut shortcut = row.shortcut;
        list.append({QStringLiteral("run:") + shortcut.id, shortcutRunHelp(shortcut.name, std::nullopt),
                     [service, shortcut] { service->run(shortcut); }});
    }
    return list;
}

std::function<void()> ShortcutsTile::controlAt(
    const QRectF& body, const DockWidgetView::Face& face, const QPointF& point) const
{
    // Hits are tested against the resting places, even while paintBody() is still gliding rows
    // towards them.
    const QList<QRectF> rects = rowRects(body, face);
    ShortcutsAppService* service = m_service;
    for (qsizetype i = 0; i < rects.size(); ++i)
        if (rects[i].contains(point)) {
            const AppShortcut shortcut = m_rows[i].shortcut;
            return [service, shortcut] { service->run(shortcut); };
        }
    return {}; // the empty tile (and the gaps) open the card
}

QString ShortcutsTile::toolTipAt(const QRectF& body, const DockWidgetView::Face& face, const QPointF& point) const
{
    const QList<QRectF> rects = rowRects(body, face);
    for (qsizetype i = 0; i < rects.size(); ++i)
        if (rects[i].contains(point))
            return shortcutRunHelp(m_rows[i].shortcut.name, m_rows[i].state);
    return {};
}

QList<std::pair<QString, QRectF>> ShortcutsTile::controlRects(const QRectF& body, const DockWidgetView::Face& face) const
{
    QList<std::pair<QString, QRectF>> controls;
    const QList<QRectF> rects = rowRects(body, face);
    for (qsizetype i = 0; i < rects.size(); ++i)
        controls.append({QStringLiteral("run:") + m_rows[i].shortcut.id, rects[i]});
    return controls;
}

bool ShortcutsTile::hoversAt(const QRectF& body, const DockWidgetView::Face& face, const QPointF& point) const
{
    const QList<QRectF> rects = rowRects(body, face);
    return std::any_of(rects.begin(), rects.end(), [&point](const QRectF& rect) { return rect.contains(point); });
}

std::optional<double> ShortcutsTile::transitionFrom(const LiveBody& earlier) const
{
    const auto* tile = dynamic_cast<const ShortcutsTile*>(&earlier);
    if (!tile)
        return std::nullopt;
    // A list change takes precedence over a state change; glyphs that change with it fade over the
    // same, longer time.
    if (tile->pinnedIDs() != pinnedIDs())
        return listSeconds;
    // The ids are equal and in the same order here, so one index fits both lists. Only the kinds
    // are compared: a second failure with another message does not animate.
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        const auto& was = tile->m_rows[i].state;
        const auto& now = m_rows[i].state;
        if (was.has_value() != now.has_value() || (was && was->kind != now->kind))
            return glyphSeconds;
    }
    return std::nullopt;
}

std::optional<double> ShortcutsTile::timelineInterval() const
{
    // The shimmer sweeps while a run is under way.
    for (const Row& row : m_rows)
        if (row.state && row.state->kind == Kind::running)
            return 1.0 / 30;
    return std::nullopt;
}

} // namespace morvick
