/*
 * Builds and paints three dock tiles: a calendar tile that counts down to an event or shows the
 * day, a week strip, and a reminder tile. Each make() reads the DockStore into a content value,
 * adds callbacks where the tile has controls, and the tile then paints, hit-tests and describes
 * itself from that snapshot. Painting and hit testing take their boxes from the same helpers, so
 * both need the same body and face to agree. A join result has to outlast the tile that was
 * clicked, so it lives in a CalendarTileJoinFeedback owned by the store, and CalendarTile::make()
 * reads it back for the next tile.
 */
#include "integrations/calendar/ui/CalendarTiles.h"

#include "dock/model/DockStore.h"
#include "integrations/calendar/CalendarEventsService.h"
#include "integrations/calendar/RemindersService.h"
#include "integrations/calendar/ui/CalendarCardParts.h"
#include "widgets/framework/DockReadableColor.h"
#include "widgets/framework/DockWidgetFonts.h"
#include "widgets/framework/ui/DockCardControls.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <algorithm>
#include <cmath>

namespace morvick {

namespace {

// Main text colour for light and dark tiles. The dark variant has alpha 235 of 255, about 92%, so
// a little of the tile shows through the text.
QColor tilePrimary(bool dark) { return dark ? QColor(255, 255, 255, 235) : QColor(0x1d, 0x1d, 0x1f); }
QColor tileSecondary(bool dark) { return dark ? QColor(255, 255, 255, 150) : QColor(0, 0, 0, 140); }
QColor tileRed(bool dark) { return dark ? QColor(0xff, 0x45, 0x3a) : QColor(0xd7, 0x00, 0x15); }

// Rows are both measured and placed with this height, so a block's total and the offsets of its
// rows add up.
double textHeight(const QFont& font) { return QFontMetricsF(font).height(); }

// Draws one line, cut with an ellipsis at the width of the rectangle. The painter's font and pen
// stay changed afterwards, so code that draws text next has to set its own.
void drawLine(QPainter& painter, const QRectF& rect, const QString& text, const QFont& font, const QColor& colour,
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter, bool strike = false)
{
    // Strike-out goes on a copy of the font, and the elision below measures that same copy, so the
    // measured text is the drawn text.
    QFont drawn = font;
    drawn.setStrikeOut(strike);
    painter.setFont(drawn);
    painter.setPen(colour);
    // The width is clamped because a cramped tile can leave a box with no room; elision then works
    // with 0 instead of a negative width.
    painter.drawText(rect, alignment | Qt::TextSingleLine,
        QFontMetricsF(drawn).elidedText(text, Qt::ElideRight, std::max(rect.width(), 0.0)));
}

// Draws a symbol as a centred square that fits the shorter side of the box. The image is requested
// in device pixels and drawn in logical ones: a side of 12 at display scale 2 asks for 24 pixels
// and still covers 12 units, which keeps it sharp.
void drawSymbol(QPainter& painter, const QString& name, const QRectF& box, const QColor& colour, double displayScale)
{
    const double side = std::min(box.width(), box.height());
    // An empty box would ask for an image of zero or negative size.
    if (side <= 0)
        return;
    QImage image = dockCardSymbol(name, int(std::lround(side * displayScale)), colour);
    QRectF square(0, 0, side, side);
    square.moveCenter(box.center());
    painter.drawImage(square, image);
}

// countdownLayout() measures this text and paintJoinButton() draws it. Both must use the same
// string, or the capsule would not fit its label in some language.
QString joinCallTitle()
{
    return QCoreApplication::translate("CalendarJoin", "Join call", "Join a meeting; short, on a small button");
}

// The countdown layout's boxes, shared by painting and hit testing.
struct CountdownLayout {
    QRectF stripe;
    QRectF title;
    // Stays a null rectangle when the content has no link, which callers read as "no button".
    QRectF join;
    // Begins after the join button when there is one, otherwise at the left edge of the title.
    QRectF countdown;
    QFont titleFont;
    QFont countdownFont;
    QFont joinFont;
};

// Places a stripe at the left and two rows beside it: the title, then the optional join button
// followed by the countdown text. The two rows are centred as one block on the middle of the body.
CountdownLayout countdownLayout(const CalendarTileContent& content, const QRectF& body, const DockWidgetMetrics& m)
{
    CountdownLayout layout;
    layout.titleFont = DockWidgetFont{11, QFont::DemiBold}.font(m);
    layout.countdownFont = DockWidgetFont{10, QFont::Normal}.font(m);
    // The join button's own size rule: 9.5 at widget scale, never under 9 × text scale.
    const double joinSize = std::max(9 * m.textScale, m.rounded(9.5 * m.scale * m.textScale)) * m.zoom;
    // joinSize already contains the zoom, so the unzoomed size is passed separately by dividing it
    // out again.
    layout.joinFont = DockPinnedFonts::font(DockFontDesign::standard, joinSize, joinSize / m.zoom, QFont::DemiBold);
    const double left = body.left() + m.scaled(4);
    // Starting 15 above the centre with a height of 30 centres the stripe vertically.
    layout.stripe = QRectF(left, body.center().y() - m.scaled(15), m.scaled(3.5), m.scaled(30));
    const double textLeft = layout.stripe.right() + m.scaled(8);
    // A body narrower than the stripe and its gap gives a width of 0, not a negative one.
    const double width = std::max(body.right() - textLeft, 0.0);
    const double titleHeight = textHeight(layout.titleFont);
    double secondHeight = textHeight(layout.countdownFont);
    QSizeF joinSize2;
    if (content.link) {
        // The factor 0.9 and the paddings 6 and 3 appear again in paintJoinButton(). Change them
        // in both places, or the label will no longer fit its capsule.
        const double symbol = QFontMetricsF(layout.joinFont).height() * 0.9;
        // Width is padding on both sides, the symbol, a gap and the label. With scaled values of 6
        // and 3, a symbol of 10 and a label of 40, that makes 12 + 10 + 3 + 40 = 65.
        joinSize2 = QSizeF(m.scaled(6) * 2 + symbol + m.scaled(3)
                + QFontMetricsF(layout.joinFont).horizontalAdvance(joinCallTitle()),
            QFontMetricsF(layout.joinFont).height() + m.scaled(2.5) * 2);
        // The button can be taller than the countdown text, so the second row takes the larger
        // height and both are centred in it.
        secondHeight = std::max(secondHeight, joinSize2.height());
    }
    const double spacing = content.link ? m.scaled(4) : m.scaled(2);
    // With a title of 14, spacing of 4 and a second row of 16, the block is 34 high and starts 17
    // above the centre.
    const double top = body.center().y() - (titleHeight + spacing + secondHeight) / 2;
    layout.title = QRectF(textLeft, top, width, titleHeight);
    const double secondTop = top + titleHeight + spacing;
    double x = textLeft;
    if (content.link) {
        layout.join = QRectF(QPointF(x, secondTop + (secondHeight - joinSize2.height()) / 2), joinSize2);
        // Moves the start of the countdown past the button. Without a link x is still textLeft, so
        // the text lines up with the title.
        x = layout.join.right() + m.scaled(6);
    }
    layout.countdown = QRectF(x, secondTop, std::max(body.right() - x, 0.0), secondHeight);
    return layout;
}

// The capsule by outcome: accent with black ink while idle or opened, orange
// with white ink when the meeting did not open; the symbol tells which.
void paintJoinButton(QPainter& painter, const CountdownLayout& layout, const DockWidgetView::Face& face,
    const DockWidgetMetrics& m, std::optional<bool> outcome)
{
    // Comparing the optional with false is true only for a stored false. An empty optional,
    // meaning no click yet, does not count as a failure; testing !outcome here would mix up the
    // two.
    const bool failed = outcome == false;
    const QColor ink = failed ? QColor(Qt::white) : QColor(Qt::black);
    QPainterPath capsule;
    capsule.addRoundedRect(layout.join, layout.join.height() / 2, layout.join.height() / 2);
    painter.fillPath(capsule, failed ? QColor(0xff, 0x95, 0x00) : face.accent);
    const QRectF inner = layout.join.adjusted(m.scaled(6), 0, -m.scaled(6), 0);
    // Same symbol size as in countdownLayout(), so the label starts where the measured width
    // expects it.
    const double symbol = QFontMetricsF(layout.joinFont).height() * 0.9;
    // The empty case has to be tested first, because the second test dereferences the optional.
    const QString name = !outcome ? QStringLiteral("video.fill")
        : *outcome                ? QStringLiteral("checkmark")
                                  : QStringLiteral("exclamationmark.triangle.fill");
    drawSymbol(painter, name, QRectF(inner.left(), inner.top(), symbol, inner.height()), ink, face.displayScale);
    drawLine(painter, inner.adjusted(symbol + m.scaled(3), 0, 0, 0), joinCallTitle(), layout.joinFont, ink);
}

// The day layout's boxes, shared by painting and hit testing.
struct DayLayout {
    QRectF badge;
    QFont weekdayFont;
    QFont dayFont;
    // Left edge of the divider, which is one scaled unit wide.
    double dividerX = 0;
    // Room to the right of the divider for today's entry or the message; it covers the full height
    // of the body and the text is centred in it.
    QRectF list;
};

// Places the date badge at the left, centred vertically, then the divider, then the list in the
// remaining width. The badge is as wide as its text, so the divider and the list shift with the
// weekday and day strings.
DayLayout dayLayout(const CalendarTileContent& content, const QRectF& body, const DockWidgetMetrics& m)
{
    DayLayout layout;
    layout.weekdayFont = DockWidgetFont{10, QFont::Normal}.font(m);
    layout.dayFont = DockWidgetFont{27, QFont::Medium, DockFontDesign::rounded}.font(m);
    // The wider of the two rows decides. The extra 6 is what paintContent() takes off again as
    // insets of 4 at the left and 2 at the right, which leaves the text its measured width.
    const double badgeWidth = std::max(QFontMetricsF(layout.weekdayFont).horizontalAdvance(content.weekday),
                                  QFontMetricsF(layout.dayFont).horizontalAdvance(content.day))
        + m.scaled(6);
    const double badgeHeight = textHeight(layout.weekdayFont) + textHeight(layout.dayFont);
    layout.badge = QRectF(body.left(), body.center().y() - badgeHeight / 2, badgeWidth, badgeHeight);
    layout.dividerX = layout.badge.right() + m.scaled(10);
    // The list starts after the divider's width of 1 and a gap of 10; the 11 taken off the width
    // is the sum of those two.
    layout.list = QRectF(layout.dividerX + m.scaled(1) + m.scaled(10), body.top(),
        std::max(body.right() - layout.dividerX - m.scaled(11), 0.0), body.height());
    return layout;
}

QString openCalendarTitle() { return QCoreApplication::translate("CalendarTile", "Open Calendar"); }

// Only a stored failure changes the text. Before a click and after a successful one the tip names
// the service of the link.
QString joinToolTip(const MeetingLink& link, std::optional<bool> outcome)
{
    if (outcome == false)
        return QCoreApplication::translate("CalendarJoin", "The meeting link did not open.", "Join a meeting");
    return QCoreApplication::translate("CalendarJoin", "Join on %1", "Join a meeting").arg(link.displayName());
}

} // namespace

// --- Calendar tile ---

CalendarTileJoinFeedback::CalendarTileJoinFeedback(Scheduler& scheduler, QObject* parent)
    : Observable(parent)
    , m_scheduler(scheduler)
{
}

// Finds the store's one feedback object, or creates it on first use. It is a direct child of the
// store, so Qt deletes it with the store, and tiles rebuilt later from the same store find the
// same outcome.
CalendarTileJoinFeedback& CalendarTileJoinFeedback::of(DockStore& store)
{
    auto* feedback = store.findChild<CalendarTileJoinFeedback*>(QString(), Qt::FindDirectChildrenOnly);
    if (!feedback)
        feedback = new CalendarTileJoinFeedback(store.scheduler(), &store);
    return *feedback;
}

// Opens the link at once, records the result and notifies, then clears it after openedSeconds or
// failedSeconds. The return value is the result of opening, not of the later reset.
bool CalendarTileJoinFeedback::join(const MeetingLink& link, const std::function<bool(const MeetingLink&)>& open)
{
    // A missing open function counts as a failed attempt instead of being called, which would
    // throw.
    const bool opened = open && open(link);
    m_link = link.url;
    m_outcome = opened;
    notifyChanged();
    // The reset runs later, when this object may be gone; the QPointer is null by then and the
    // callback does nothing.
    QPointer<CalendarTileJoinFeedback> self(this);
    m_scheduler.after(this, opened ? openedSeconds : failedSeconds, [self] {
        // A callback that finds the outcome already cleared skips the second notification, which
        // would announce no change.
        if (self && self->m_outcome) {
            self->m_outcome.reset();
            self->m_link.reset();
            self->notifyChanged();
        }
    });
    return opened;
}

// The outcome belongs to the one link last joined. Another meeting's tile gets an empty optional
// and shows its button as idle, even while the first result is still held.
std::optional<bool> CalendarTileJoinFeedback::outcome(const MeetingLink& link) const
{
    return m_link == link.url ? m_outcome : std::nullopt;
}

// An outcome without a link is dropped, so that two tiles with no button never differ in sameAs()
// because of it. The test reads m_content since the parameter has been moved from by then, which
// needs m_content to be declared before m_joinOutcome.
CalendarTile::CalendarTile(CalendarTileContent content, std::function<bool(const MeetingLink&)> join,
    std::function<void()> openCalendar, std::optional<bool> joinOutcome)
    : m_content(std::move(content))
    , m_join(std::move(join))
    , m_openCalendar(std::move(openCalendar))
    , m_joinOutcome(m_content.link ? joinOutcome : std::nullopt)
{
}

// Takes a snapshot of the calendar service, the current time and the join feedback. The content
// does not follow later changes; a new tile has to be made for those, and sameAs() tells whether
// it differs.
std::shared_ptr<const DockWidgetView::LiveBody> CalendarTile::make(DockStore& store)
{
    const CalendarEventsService& service = store.calendar();
    // The preference is in minutes and the content takes seconds: 15 minutes become 900.
    const double lead = store.preferences().calendarCountdownMinutes * 60.0;
    CalendarTileJoinFeedback& feedback = CalendarTileJoinFeedback::of(store);
    CalendarTileContent content = service.authorization() == CalendarAuthorization::unavailable
        ? CalendarTileContent::unavailable(store.now(), CalendarSystem::current())
        : CalendarTileContent::make(service.authorized(), service.events(), service.todayEvents(), store.now(), lead,
              CalendarSystem::current());
    // Has to be read before the content is moved into the new tile below.
    const std::optional<bool> outcome = content.link ? feedback.outcome(*content.link) : std::nullopt;
    // The callbacks can be called after the store or the feedback is gone, so they hold weak
    // pointers and check them on each call.
    QPointer<DockStore> weak(&store);
    QPointer<CalendarTileJoinFeedback> shown(&feedback);
    return std::make_shared<CalendarTile>(
        std::move(content),
        [weak, shown](const MeetingLink& link) {
            const auto open = [weak](const MeetingLink& meeting) { return weak && weak->openMeeting(meeting); };
            // Going through the feedback records the outcome and shows it on the button. If the
            // feedback is gone the meeting is still tried directly, only without that display.
            return shown ? shown->join(link, open) : open(link);
        },
        // The date badge opens the desktop's calendar, as the card's "Open Calendar" does.
        [weak] {
            if (!weak)
                return;
            // The hook is optional, and when set it runs before the calendar application is
            // opened.
            if (weak->willActivateExternalItem)
                weak->willActivateExternalItem();
            weak->openCalendarApplication();
        },
        outcome);
}

// Compares what is visible: content and join outcome. The callbacks are left out, since
// std::function objects cannot be compared with each other. A body of another type makes the cast
// return null and counts as different.
bool CalendarTile::sameAs(const LiveBody& other) const
{
    const auto* tile = dynamic_cast<const CalendarTile*>(&other);
    return tile && tile->m_content == m_content && tile->m_joinOutcome == m_joinOutcome;
}

// Gives the tile this one is replacing, or null when no transition runs or the previous body was
// of another type. A non-null result also means face.transition is set, which the paint methods
// rely on when they read its progress.
const CalendarTile* CalendarTile::earlierOf(const DockWidgetView::Face& face) const
{
    if (!face.transition || !face.transition->liveFrom)
        return nullptr;
    return dynamic_cast<const CalendarTile*>(face.transition->liveFrom.get());
}

// Returns how many seconds the change from the earlier tile should take, or nothing for no
// animation. The tests run from the largest change to the smallest, so a new event wins over a
// moved fill, and a moved fill over a new join outcome.
std::optional<double> CalendarTile::transitionFrom(const LiveBody& earlier) const
{
    const auto* tile = dynamic_cast<const CalendarTile*>(&earlier);
    if (!tile)
        return std::nullopt;
    // Two tiles without an upcoming event both give an empty optional and so compare as equal.
    const auto eventID = [](const CalendarTileContent& content) {
        return content.upcoming ? std::optional(content.upcoming->event.id) : std::nullopt;
    };
    // Another event, or the countdown coming or going: the layouts trade places.
    if (eventID(tile->m_content) != eventID(m_content) || tile->m_content.layout != m_content.layout
        || tile->m_content.fillIdentity() != m_content.fillIdentity())
        return layoutSeconds;
    // The same fill, a minute on: it glides to its new width, slowly when it grows.
    if (tile->m_content.progress == m_content.progress)
        return tile->m_joinOutcome != m_joinOutcome ? std::optional(joinFeedbackSeconds) : std::nullopt;
    // Going from 0.40 to 0.47 takes fillGrowSeconds, and going back from 0.47 to 0.40 takes
    // fillShrinkSeconds.
    return m_content.progress > tile->m_content.progress ? fillGrowSeconds : fillShrinkSeconds;
}

// True when the join outcome is the sole difference, so the change comes from a click or from its
// reset and not from new calendar data.
bool CalendarTile::answersClickFrom(const LiveBody& earlier) const
{
    const auto* tile = dynamic_cast<const CalendarTile*>(&earlier);
    return tile && tile->m_content == m_content && tile->m_joinOutcome != m_joinOutcome;
}

// Progress and opacity are parameters, not read from the tile, so that paintBackground() can ask
// for values between two tiles.
void CalendarTile::paintFill(QPainter& painter, const QRectF& frame, const DockWidgetView::Face& face,
    double progress, double opacity) const
{
    // The layout test also protects the access to upcoming below, which is relied on for the
    // countdown layout alone.
    if (m_content.layout != CalendarTileContent::Layout::countdown || opacity <= 0)
        return;
    // The tile itself is the progress bar: the share of the window passed, from the leading edge.
    const CalendarTint tint = m_content.upcoming->event.tint;
    // A frame 200 wide at progress 0.25 is filled for 50. The clamp keeps the fill inside the
    // frame for values below 0 or above 1.
    const double width = frame.width() * std::clamp(progress, 0.0, 1.0);
    painter.save();
    // Multiplies instead of replacing, so an opacity the caller has already set still applies.
    painter.setOpacity(painter.opacity() * opacity);
    painter.fillRect(QRectF(frame.left(), frame.top(), width, frame.height()), tint.color(0.2));
    // A stronger strip, 2 units high before zoom, runs along the bottom edge over the same width.
    painter.fillRect(QRectF(frame.left(), frame.bottom() - 2 * face.zoom, width, 2 * face.zoom), tint.color(0.75));
    painter.restore();
}

// Paints the progress fill in one of three ways: plain without an earlier tile, gliding when both
// tiles share a fill identity, and cross-fading otherwise. Inside a card there is no fill.
void CalendarTile::paintBackground(QPainter& painter, const QRectF& frame, const DockWidgetView::Face& face) const
{
    if (face.inCard)
        return;
    const CalendarTile* earlier = earlierOf(face);
    if (!earlier) {
        paintFill(painter, frame, face, m_content.progress, 1);
        return;
    }
    const double t = face.transition->progress;
    if (earlier->m_content.fillIdentity() == m_content.fillIdentity()) {
        const double from = earlier->m_content.progress;
        // Straight interpolation: from 0.40 to 0.50 at half the transition, the fill stands at
        // 0.45.
        paintFill(painter, frame, face, from + (m_content.progress - from) * t, 1);
        return;
    }
    // A new event or phase: the old fill fades out, the new one fades in.
    earlier->paintFill(painter, frame, face, earlier->m_content.progress, 1 - t);
    paintFill(painter, frame, face, m_content.progress, t);
}

// Recomputes the layout that paintContent() uses, so the clickable area is the painted capsule.
// Without a button it returns a null rectangle.
QRectF CalendarTile::joinButtonRect(const QRectF& body, const DockWidgetView::Face& face) const
{
    if (m_content.layout != CalendarTileContent::Layout::countdown || !m_content.link)
        return {};
    return countdownLayout(m_content, body, DockWidgetView::metrics(face)).join;
}

// Text is cross-faded only when the layout or the fill identity changes. A countdown that moves on
// by a minute swaps its text directly while the background glides.
void CalendarTile::paintBody(QPainter& painter, const QRectF& body, const DockWidgetView::Face& face) const
{
    const CalendarTile* earlier = earlierOf(face);
    if (!earlier
        || (earlier->m_content.layout == m_content.layout
            && earlier->m_content.fillIdentity() == m_content.fillIdentity())) {
        paintContent(painter, body, face);
        return;
    }
    // The layouts of two events (or of a countdown and the day) cross-fade.
    const double t = face.transition->progress;
    // Each tile gets its own save and restore, so the second opacity is based on the original one
    // and not on the faded one. At t = 0.25 the old layout is drawn at 0.75 and the new one at
    // 0.25.
    painter.save();
    painter.setOpacity(painter.opacity() * (1 - t));
    // The same face goes to the earlier tile, so in there earlierOf() returns that tile itself.
    // Its outcome equals its own, and its button is painted without a second fade.
    earlier->paintContent(painter, body, face);
    painter.restore();
    painter.save();
    painter.setOpacity(painter.opacity() * t);
    paintContent(painter, body, face);
    painter.restore();
}

// Paints one tile's text and controls in its own layout. Fading between two layouts is left to
// paintBody(); only the change of a join outcome is handled here.
void CalendarTile::paintContent(QPainter& painter, const QRectF& body, const DockWidgetView::Face& face) const
{
    const DockWidgetMetrics m = DockWidgetView::metrics(face);
    if (m_content.layout == CalendarTileContent::Layout::countdown) {
        const CountdownLayout layout = countdownLayout(m_content, body, m);
        // upcoming is dereferenced without a test, so content in the countdown layout must carry
        // an upcoming event.
        const QColor tint = readableColor(m_content.upcoming->event.tint.color(), face.dark);
        QPainterPath stripe;
        stripe.addRoundedRect(layout.stripe, layout.stripe.width() / 2, layout.stripe.width() / 2);
        painter.fillPath(stripe, tint);
        drawLine(painter, layout.title, m_content.title, layout.titleFont, tilePrimary(face.dark));
        if (m_content.link) {
            // The outcome of a click fades in over the look before it.
            const CalendarTile* earlier = earlierOf(face);
            // The links must match as well: an outcome that belonged to another meeting's button
            // is not faded into this one.
            if (earlier && earlier->m_content.link == m_content.link && earlier->m_joinOutcome != m_joinOutcome) {
                const double t = face.transition->progress;
                // Both looks are scaled from the opacity on entry, since this may already run
                // inside the cross-fade of paintBody(). It is put back afterwards for the
                // countdown text.
                const double base = painter.opacity();
                painter.setOpacity(base * (1 - t));
                paintJoinButton(painter, layout, face, m, earlier->m_joinOutcome);
                painter.setOpacity(base * t);
                paintJoinButton(painter, layout, face, m, m_joinOutcome);
                painter.setOpacity(base);
            } else {
                paintJoinButton(painter, layout, face, m, m_joinOutcome);
            }
        }
        if (!m_content.countdown.isEmpty()) {
            QFont main = layout.countdownFont;
            main.setWeight(QFont::DemiBold);
            // The countdown is measured in the heavier weight it is drawn in, and capped at its
            // box. The suffix starts right behind it, and gets a width of 0 when the countdown
            // needs all the room.
            const double mainWidth = std::min(QFontMetricsF(main).horizontalAdvance(m_content.countdown),
                layout.countdown.width());
            drawLine(painter, QRectF(layout.countdown.left(), layout.countdown.top(), mainWidth,
                layout.countdown.height()), m_content.countdown, main, tint);
            if (!m_content.suffix.isEmpty())
                drawLine(painter, layout.countdown.adjusted(mainWidth, 0, 0, 0), m_content.suffix,
                    layout.countdownFont, tileSecondary(face.dark));
        }
        return;
    }

    // The day layout: a date badge, a divider, and the rest of today.
    const DayLayout day = dayLayout(m_content, body, m);
    const QRectF& badge = day.badge;
    const QFont& weekdayFont = day.weekdayFont;
    const QFont& dayFont = day.dayFont;
    // These insets add up to the 6 that dayLayout() added to the badge width.
    const QRectF badgeInner = badge.adjusted(m.scaled(4), 0, -m.scaled(2), 0);
    drawLine(painter, QRectF(badgeInner.left(), badge.top(), badgeInner.width(), textHeight(weekdayFont)),
        m_content.weekday, weekdayFont, face.accent, Qt::AlignCenter);
    drawLine(painter,
        QRectF(badgeInner.left(), badge.top() + textHeight(weekdayFont), badgeInner.width(), textHeight(dayFont)),
        m_content.day, dayFont, tilePrimary(face.dark), Qt::AlignCenter);
    QColor dividerColour = tilePrimary(face.dark);
    dividerColour.setAlphaF(0.12f);
    painter.fillRect(QRectF(day.dividerX, body.center().y() - m.scaled(14), m.scaled(1), m.scaled(28)), dividerColour);
    const QRectF& list = day.list;
    if (m_content.entry) {
        const QFont titleFont = DockWidgetFont{11, QFont::DemiBold}.font(m);
        const QFont detailFont = DockWidgetFont{10, QFont::Normal}.font(m);
        // Title, gap and detail are centred as one block, so the rows below must use the same gap
        // of 3.
        const double total = textHeight(titleFont) + m.scaled(3) + textHeight(detailFont);
        const double top = list.center().y() - total / 2;
        drawLine(painter, QRectF(list.left(), top, list.width(), textHeight(titleFont)), m_content.entry->title,
            titleFont, readableColor(m_content.entry->tint.color(), face.dark));
        drawLine(painter,
            QRectF(list.left(), top + textHeight(titleFont) + m.scaled(3), list.width(), textHeight(detailFont)),
            m_content.entryDetail, detailFont, tileSecondary(face.dark));
    } else {
        // The message may wrap, so it is drawn directly instead of through drawLine(), which keeps
        // text on a single line. Its box is two lines high and centred in the list.
        const QFont font = DockWidgetFont{10, QFont::Normal, DockFontDesign::standard, true}.font(m);
        painter.setFont(font);
        painter.setPen(tileSecondary(face.dark));
        const double lines = textHeight(font) * 2;
        painter.drawText(QRectF(list.left(), list.center().y() - lines / 2, list.width(), lines),
            Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, m_content.message);
    }
}

// Sizes are fractions of the icon size and not scaled metrics. At an icon size of 50 the minutes
// are 15 high and the track is inset by 9 on each side.
void CalendarTile::paintCompact(QPainter& painter, const QRectF& tile, const DockWidgetView::Face& face) const
{
    const double s = face.iconSize;
    if (m_content.layout == CalendarTileContent::Layout::countdown) {
        const QColor tint = readableColor(m_content.upcoming->event.tint.color(), face.dark);
        const QFont number = DockPinnedFonts::font(DockFontDesign::rounded, 0.3 * s, 0.3 * s, QFont::DemiBold);
        const QString minutes = QLocale().toString(m_content.upcoming->minutes);
        // Top and bottom move by the same amount, which lifts the box without shrinking it and
        // makes room for the track below.
        drawLine(painter, tile.adjusted(0, -0.12 * s, 0, -0.12 * s), minutes, number, tint, Qt::AlignCenter);
        const QRectF track(tile.left() + 0.18 * s, tile.center().y() + 0.16 * s, tile.width() - 0.36 * s, 0.05 * s);
        QColor empty = tint;
        empty.setAlphaF(0.25f);
        painter.fillRect(track, empty);
        // The solid part is drawn over the pale track, so the pale rest shows the time still to
        // go.
        painter.fillRect(QRectF(track.left(), track.top(), track.width() * m_content.progress, track.height()), tint);
        return;
    }
    const QFont weekday = DockPinnedFonts::font(DockFontDesign::standard, 0.17 * s, 0.17 * s, QFont::DemiBold);
    const QFont day = DockPinnedFonts::font(DockFontDesign::rounded, 0.49 * s, 0.49 * s, QFont::Medium);
    const double top = tile.center().y() - (textHeight(weekday) + textHeight(day)) / 2;
    drawLine(painter, QRectF(tile.left(), top, tile.width(), textHeight(weekday)), m_content.weekday, weekday,
        face.accent, Qt::AlignCenter);
    drawLine(painter, QRectF(tile.left(), top + textHeight(weekday), tile.width(), textHeight(day)), m_content.day,
        day, tilePrimary(face.dark), Qt::AlignCenter);
}

// The countdown label is used alone; in the day layout the date comes first, because the badge
// shows it and the label does not replace it.
QString CalendarTile::accessibilityValue() const
{
    if (m_content.layout == CalendarTileContent::Layout::countdown)
        return m_content.accessibilityLabel;
    // The badge's date, then today's next event or the message.
    const QString date = QLocale().toString(m_content.date, QLocale::LongFormat);
    return date + QStringLiteral(", ") + m_content.accessibilityLabel;
}

// Offers the controls without a pointer position. Opening the calendar goes with the day layout,
// while joining depends on the link and the callback alone.
QList<DockWidgetView::LiveBody::Action> CalendarTile::actions() const
{
    QList<Action> list;
    if (m_content.layout == CalendarTileContent::Layout::day && m_openCalendar)
        list.append({QStringLiteral("CalendarOpen"), openCalendarTitle(), m_openCalendar});
    if (m_content.link && m_join) {
        // The link and the callback are copied into the closure, so the action still works after
        // this tile has been replaced.
        const MeetingLink link = *m_content.link;
        auto join = m_join;
        list.append({QStringLiteral("CalendarJoin"),
            QCoreApplication::translate("CalendarJoin", "Join on %1", "Join a meeting").arg(link.displayName()),
            [join, link] { join(link); }});
    }
    return list;
}

// The badge exists in the day layout only. Together with joinButtonRect(), which needs the
// countdown layout, at most one of the two rectangles is non-empty.
QRectF CalendarTile::dateBadgeRect(const QRectF& body, const DockWidgetView::Face& face) const
{
    if (m_content.layout != CalendarTileContent::Layout::day)
        return {};
    return dayLayout(m_content, body, DockWidgetView::metrics(face)).badge;
}

// Returns the action under the point without running it. An empty function means there is no
// control there.
std::function<void()> CalendarTile::controlAt(
    const QRectF& body, const DockWidgetView::Face& face, const QPointF& point) const
{
    if (const QRectF join = joinButtonRect(body, face); !join.isEmpty() && join.contains(point) && m_join) {
        // A non-empty join rectangle implies a link, so it can be dereferenced here. The copies
        // let the returned action outlive the tile.
        const MeetingLink link = *m_content.link;
        auto action = m_join;
        return [action, link] { action(link); };
    }
    if (const QRectF badge = dateBadgeRect(body, face); !badge.isEmpty() && badge.contains(point) && m_openCalendar)
        return m_openCalendar;
    return {};
}

// Uses the same rectangles as controlAt(), but does not ask whether a callback is set.
QString CalendarTile::toolTipAt(const QRectF& body, const DockWidgetView::Face& face, const QPointF& point) const
{
    if (const QRectF join = joinButtonRect(body, face); !join.isEmpty() && join.contains(point))
        return joinToolTip(*m_content.link, m_joinOutcome);
    if (const QRectF badge = dateBadgeRect(body, face); !badge.isEmpty() && badge.contains(point))
        return openCalendarTitle();
    return {};
}

// --- Week strip ---

CalendarWeekTile::CalendarWeekTile(QList<CalendarWeekColumn> columns) : m_columns(std::move(columns)) {}

std::shared_ptr<const DockWidgetView::LiveBody> CalendarWeekTile::make(DockStore& store)
{
    return std::make_shared<CalendarWeekTile>(
        calendarWeekColumns(store.calendar().events(), store.now(), CalendarSystem::current()));
}

bool CalendarWeekTile::sameAs(const LiveBody& other) const
{
    const auto* tile = dynamic_cast<const CalendarWeekTile*>(&other);
    return tile && tile->m_columns == m_columns;
}

// Draws each day as a column with the weekday, the number on a disc and a row of event dots, the
// whole stack centred vertically. Days without events keep the space for the dots, so the numbers
// stay on one line.
void CalendarWeekTile::paintBody(QPainter& painter, const QRectF& body, const DockWidgetView::Face& face) const
{
    const DockWidgetMetrics m = DockWidgetView::metrics(face);
    // A column is a seventh of the width but at least 8. Below a width of 56 the strip is
    // therefore wider than the body and sticks out evenly on both sides.
    const double column = std::max(body.width() / 7, 8.0);
    const QFont weekdayFont = DockWidgetFont{8, QFont::Normal}.font(m);
    const double capSize = m.textSize(12) * m.zoom;
    // The number follows the column width, with a floor of 9 and the cap applied last, so the cap
    // wins over the floor. A column of 10 asks for 6.5 and is raised to 9.
    const double numberSize = std::min(std::max(0.65 * column, 9.0), capSize);
    const double disc = m.scaled(21);
    const double dot = m.scaled(3);
    const double spacing = m.scaled(4);
    const double total = textHeight(weekdayFont) + spacing + disc + spacing + dot;
    const double top = body.center().y() - total / 2;
    // Centres a full week of seven columns, whatever the size of m_columns.
    const double left = body.center().x() - column * 7 / 2;
    for (int i = 0; i < m_columns.size(); ++i) {
        const CalendarWeekColumn& day = m_columns[i];
        const double x = left + i * column;
        drawLine(painter, QRectF(x, top, column, textHeight(weekdayFont)), day.weekday, weekdayFont,
            tileSecondary(face.dark), Qt::AlignCenter);
        // In columns narrower than the disc the box narrows too. Both radii below then follow the
        // smaller width, so today's mark stays round.
        const double discWidth = std::min(disc, column);
        const QRectF circle(x + (column - discWidth) / 2, top + textHeight(weekdayFont) + spacing, discWidth, disc);
        if (day.today) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(face.accent);
            painter.drawEllipse(circle.center(), discWidth / 2, std::min(discWidth, disc) / 2);
        }
        const QFont numberFont
            = DockPinnedFonts::font(DockFontDesign::standard, numberSize, numberSize / m.zoom,
                day.today ? QFont::DemiBold : QFont::Normal);
        // drawLine() sets a pen again after the NoPen used for the disc. Today's number is black
        // in both modes, as it stands on the accent colour.
        drawLine(painter, circle, QLocale().toString(day.date.day()), numberFont,
            day.today ? QColor(Qt::black) : tilePrimary(face.dark), Qt::AlignCenter);
        const double dotsTop = circle.bottom() + spacing;
        // Three dots of 3 with gaps of 2 take 9 + 4 = 13. The lower limit of 0 avoids a negative
        // gap count for a day without markers.
        const double dotsWidth = day.markers.size() * dot + std::max<qsizetype>(day.markers.size() - 1, 0) * 2;
        double dx = x + (column - dotsWidth) / 2;
        for (const CalendarTint& tint : day.markers) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(readableColor(tint.color(), face.dark));
            painter.drawEllipse(QRectF(dx, dotsTop, dot, dot));
            dx += dot + 2;
        }
    }
}

// Shows today's column alone; if no column is marked as today, nothing is painted.
void CalendarWeekTile::paintCompact(QPainter& painter, const QRectF& tile, const DockWidgetView::Face& face) const
{
    for (const CalendarWeekColumn& day : m_columns) {
        if (!day.today)
            continue;
        const double s = face.iconSize;
        const QFont weekday = DockPinnedFonts::font(DockFontDesign::standard, 0.17 * s, 0.17 * s, QFont::DemiBold);
        const QFont number = DockPinnedFonts::font(DockFontDesign::rounded, 0.45 * s, 0.45 * s, QFont::Medium);
        const double top = tile.center().y() - (textHeight(weekday) + textHeight(number)) / 2;
        drawLine(painter, QRectF(tile.left(), top, tile.width(), textHeight(weekday)),
            QLocale().toString(day.date, QStringLiteral("ddd")), weekday, face.accent, Qt::AlignCenter);
        drawLine(painter, QRectF(tile.left(), top + textHeight(weekday), tile.width(), textHeight(number)),
            QLocale().toString(day.date.day()), number, tilePrimary(face.dark), Qt::AlignCenter);
    }
}

// Counts days that have markers, not events: a day with three markers adds one. The number is
// passed to translate(), which picks the plural form and fills in %n.
QString CalendarWeekTile::accessibilityValue() const
{
    int busy = 0;
    for (const CalendarWeekColumn& day : m_columns)
        if (!day.markers.isEmpty())
            ++busy;
    return QCoreApplication::translate("CalendarWeek", "%n day(s) with events this week", nullptr, busy);
}

// --- Reminders tile ---

namespace {
QString markAsDoneTitle() { return QCoreApplication::translate("RemindersTile", "Mark as done"); }
} // namespace

ReminderTile::ReminderTile(ReminderTileContent content, std::function<void()> complete)
    : m_content(std::move(content))
    , m_complete(std::move(complete))
{
}

// Takes a snapshot of the reminders service. A completion callback is made only for a first
// reminder that is not done yet; otherwise it stays empty, and actions() and controlAt() use that
// as the sign that nothing can be completed.
std::shared_ptr<const DockWidgetView::LiveBody> ReminderTile::make(DockStore& store)
{
    RemindersService& service = store.reminders();
    ReminderTileContent content = ReminderTileContent::make(service.status(), service.items(), service.finishing(),
        service.loaded(), store.now(), CalendarSystem::current());
    std::function<void()> complete;
    if (content.first && !content.done) {
        QPointer<RemindersService> weak(&service);
        // The reminder is copied, because the content is moved into the tile below and the
        // callback may run much later.
        const ReminderSummary first = *content.first;
        complete = [weak, first] {
            if (weak)
                weak->complete(first);
        };
    }
    return std::make_shared<ReminderTile>(std::move(content), std::move(complete));
}

// The callback cannot be compared, but make() derives its presence from first and done, which are
// part of the content.
bool ReminderTile::sameAs(const LiveBody& other) const
{
    const auto* tile = dynamic_cast<const ReminderTile*>(&other);
    return tile && tile->m_content == m_content;
}

// The clickable area has the action icon's minimum size, which can differ from the drawn symbol;
// paintBody() centres the symbol in it. Without a reminder the rectangle is null.
QRectF ReminderTile::completeButtonRect(const QRectF& body, const DockWidgetView::Face& face) const
{
    if (!m_content.first)
        return {};
    const QSizeF size = WidgetActionIcon::minimumSize(DockWidgetView::metrics(face));
    return QRectF(body.left(), body.center().y() - size.height() / 2, size.width(), size.height());
}

namespace {
QFont reminderBadgeFont(const DockWidgetMetrics& m) { return DockWidgetFont{10, QFont::DemiBold}.font(m); }
QFont reminderStateFont(const DockWidgetMetrics& m)
{
    return DockWidgetFont{11, QFont::Normal, DockFontDesign::standard, true}.font(m);
}

// Beside the symbol and its spacing.
QRectF reminderStateRect(const QRectF& body, const DockWidgetMetrics& m)
{
    // Leaves the same icon width and gap of 8 that paintBody() uses beside the button, so state
    // text and reminder titles start at the same x.
    const double left = body.left() + WidgetActionIcon::minimumSize(m).width() + m.scaled(8);
    return QRectF(left, body.top(), std::max(body.right() - left, 0.0), body.height());
}
} // namespace

// Place of the open count at the right edge. A count of 1 gets no badge, since the tile already
// shows that reminder.
QRectF ReminderTile::badgeRect(const QRectF& body, const DockWidgetView::Face& face) const
{
    if (!m_content.first || m_content.count < 2)
        return {};
    const DockWidgetMetrics m = DockWidgetView::metrics(face);
    const QFont font = reminderBadgeFont(m);
    // Digits of one width: the badge keeps its size as the count changes.
    const QSizeF badge(DockTabularDigits::width(font, QLocale().toString(m_content.count)) + 2 * m.scaled(6),
        textHeight(font) + 2 * m.scaled(2));
    return QRectF(body.right() - badge.width(), body.center().y() - badge.height() / 2, badge.width(), badge.height());
}

// Gives the state text split into lines for the room beside the icon, or nothing when a reminder
// is shown. The width passed on is at least 1, even in a body without room.
QStringList ReminderTile::stateLines(const QRectF& body, const DockWidgetView::Face& face) const
{
    if (m_content.first)
        return {};
    const DockWidgetMetrics m = DockWidgetView::metrics(face);
    return calendarTwoLines(m_content.state, reminderStateFont(m), std::max(reminderStateRect(body, m).width(), 1.0));
}

// Has two forms: an icon with the state text when there is no reminder, and otherwise the
// completion circle, title, due text and an optional count badge.
void ReminderTile::paintBody(QPainter& painter, const QRectF& body, const DockWidgetView::Face& face) const
{
    const DockWidgetMetrics m = DockWidgetView::metrics(face);
    // The action font's size in logical pixels (its point size is three quarters of it).
    const double symbolSide = WidgetActionIcon::font(m).pointSizeF() / 0.75;
    if (!m_content.first) {
        const QSizeF iconSize = WidgetActionIcon::minimumSize(m);
        const QRectF icon(body.left(), body.center().y() - iconSize.height() / 2, iconSize.width(), iconSize.height());
        drawSymbol(painter, m_content.fullAccess ? QStringLiteral("checkmark.circle") : QStringLiteral("checklist"),
            QRectF(0, 0, symbolSide, symbolSide).translated(icon.center() - QPointF(symbolSide / 2, symbolSide / 2)),
            face.accent, face.displayScale);
        const QFont font = reminderStateFont(m);
        const QStringList lines = stateLines(body, face);
        const QRectF text = reminderStateRect(body, m);
        const double lineHeight = textHeight(font);
        // Half the height of the whole block goes above the centre, so one line and several lines
        // are both centred.
        double top = text.center().y() - lineHeight * lines.size() / 2;
        for (const QString& line : lines) {
            drawLine(painter, QRectF(text.left(), top, text.width(), lineHeight), line, font, tileSecondary(face.dark));
            top += lineHeight;
        }
        return;
    }
    const QRectF button = completeButtonRect(body, face);
    const QRectF symbol = QRectF(0, 0, symbolSide, symbolSide).translated(
        button.center() - QPointF(symbolSide / 2, symbolSide / 2));
    if (m_content.done)
        drawSymbol(painter, QStringLiteral("checkmark.circle.fill"), symbol, face.accent, face.displayScale);
    else
        drawSymbol(painter, QStringLiteral("circle"), symbol, m_content.first->tint.color(), face.displayScale);
    // Right limit for the title and due text. The badge moves it inward, so long titles are cut
    // before they reach the count.
    double right = body.right();
    if (const QRectF capsule = badgeRect(body, face); !capsule.isEmpty()) {
        QColor fill = face.accent;
        fill.setAlphaF(0.18f);
        QPainterPath path;
        path.addRoundedRect(capsule, capsule.height() / 2, capsule.height() / 2);
        painter.fillPath(path, fill);
        // DockTabularDigits::draw() takes neither font nor colour, so both must be set on the
        // painter first. The font has to be the one badgeRect() measured with.
        painter.setFont(reminderBadgeFont(m));
        painter.setPen(tilePrimary(face.dark));
        DockTabularDigits::draw(painter, capsule, Qt::AlignCenter, QLocale().toString(m_content.count));
        right = capsule.left() - m.scaled(6);
    }
    const double left = button.right() + m.scaled(8);
    const QFont titleFont = DockWidgetFont{11, QFont::DemiBold}.font(m);
    const QFont dueFont = DockWidgetFont{10, QFont::Normal}.font(m);
    const double total = textHeight(titleFont) + m.scaled(2) + textHeight(dueFont);
    const double top = body.center().y() - total / 2;
    const double width = std::max(right - left, 0.0);
    // A completed reminder stays visible with its title struck through and in the secondary
    // colour.
    drawLine(painter, QRectF(left, top, width, textHeight(titleFont)), m_content.title, titleFont,
        m_content.done ? tileSecondary(face.dark) : tilePrimary(face.dark), Qt::AlignLeft | Qt::AlignVCenter,
        m_content.done);
    drawLine(painter, QRectF(left, top + textHeight(titleFont) + m.scaled(2), width, textHeight(dueFont)),
        m_content.dueText, dueFont, m_content.overdue ? tileRed(face.dark) : tileSecondary(face.dark));
}

// With open reminders the count fills the tile, red when overdue. At zero the same symbols as in
// paintBody() stand in for it, sized by the icon size.
void ReminderTile::paintCompact(QPainter& painter, const QRectF& tile, const DockWidgetView::Face& face) const
{
    const double s = face.iconSize;
    if (m_content.count > 0) {
        const QFont number = DockPinnedFonts::font(DockFontDesign::rounded, 0.36 * s, 0.36 * s, QFont::DemiBold);
        drawLine(painter, tile, QLocale().toString(m_content.count), number,
            m_content.overdue ? tileRed(face.dark) : tilePrimary(face.dark), Qt::AlignCenter);
        return;
    }
    QRectF box(0, 0, 0.42 * s, 0.42 * s);
    box.moveCenter(tile.center());
    drawSymbol(painter, m_content.fullAccess ? QStringLiteral("checkmark.circle") : QStringLiteral("checklist"), box,
        face.accent, face.displayScale);
}

QString ReminderTile::accessibilityValue() const
{
    if (!m_content.first)
        return m_content.state;
    QString value = m_content.title + QStringLiteral(", ") + m_content.dueText;
    // Same limit as in badgeRect(), so the count is spoken when the badge would be shown.
    if (m_content.count >= 2)
        value += QStringLiteral(", ")
            + QCoreApplication::translate("RemindersTile", "%1 open", "Open reminders")
                  .arg(QLocale().toString(m_content.count));
    return value;
}

QList<DockWidgetView::LiveBody::Action> ReminderTile::actions() const
{
    if (!m_complete)
        return {};
    return {{QStringLiteral("ReminderComplete"), markAsDoneTitle(), m_complete}};
}

// QRectF::contains() is false for a null rectangle, so a tile without a reminder returns an empty
// function here without a test of its own.
std::function<void()> ReminderTile::controlAt(
    const QRectF& body, const DockWidgetView::Face& face, const QPointF& point) const
{
    if (!completeButtonRect(body, face).contains(point))
        return {};
    // While the completion is saved the button is disabled but still there:
    // a click on it does nothing rather than open the card.
    if (!m_complete)
        return [] { };
    return m_complete;
}

// The tip depends on the button's place alone, so it also shows while the completion is being
// saved and m_complete is empty.
QString ReminderTile::toolTipAt(const QRectF& body, const DockWidgetView::Face& face, const QPointF& point) const
{
    if (!completeButtonRect(body, face).contains(point))
        return {};
    return markAsDoneTitle();
}

} // namespace morvick
