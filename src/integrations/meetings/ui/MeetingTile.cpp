/*
 * Shows a meeting application in the dock: the running call with its microphone button, or else
 * the next calendar meeting with a join button, plus a line for new messages. MeetingTile::make
 * copies what it needs from the store into a Content value and binds the click callbacks; the tile
 * then paints, names its controls and answers pointer queries from that copy. MeetingTileState is
 * handed in from outside and carries what must last from one tile to the next, such as the last
 * click and the last failure. Painting and hit testing share meetingTileLayout and joinRect, so a
 * change of geometry has to reach both.
 */
#include "integrations/meetings/ui/MeetingTile.h"

#include "dock/model/DockStore.h"
#include "integrations/calendar/CalendarEventsService.h"
#include "integrations/calendar/CalendarFormatting.h"
#include "integrations/calendar/CalendarUpcoming.h"
#include "integrations/calendar/ui/CalendarTiles.h"
#include "integrations/meetings/ui/MeetingControls.h"
#include "model/DockApplication.h"
#include "system/workspace/DockNotificationService.h"
#include "widgets/framework/DockInteractionState.h"
#include "widgets/framework/DockReadableColor.h"
#include "widgets/framework/DockWidgetFonts.h"
#include "widgets/framework/DockWidgetMetrics.h"
#include "widgets/framework/ui/DockCardControls.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace morvick {

namespace {

QColor meetingPrimaryInk(bool dark) { return dark ? QColor(255, 255, 255, 235) : QColor(0x1d, 0x1d, 0x1f); }
QColor meetingSecondaryInk(bool dark) { return dark ? QColor(255, 255, 255, 150) : QColor(0, 0, 0, 140); }
const QColor meetingGreen(0x34, 0xc7, 0x59);

// Uses a context of its own, "MeetingTile", apart from the strings of the microphone button. The
// comment tells translators how a text is used and is part of the lookup.
QString tileText(const char* text, const char* comment = nullptr)
{
    return QCoreApplication::translate("MeetingTile", text, comment);
}

// joinRect measures this same text, so the button grows with a longer translation.
QString joinTitle() { return tileText("Join", "Join a meeting; short, on a small button"); }

void drawMeetingLine(QPainter& painter, const QRectF& rect, const QString& text, const QFont& font, const QColor& colour)
{
    painter.setFont(font);
    painter.setPen(colour);
    // The text is cut with an ellipsis at the rectangle's width. The floor of 0 covers rows whose
    // neighbours have left them a negative width.
    painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
        QFontMetricsF(font).elidedText(text, Qt::ElideRight, std::max(rect.width(), 0.0)));
}

// The face's lines, top to bottom, and the rectangles that take clicks.
struct MeetingTileLayout {
    QRectF content;
    // Stays a null rectangle while there is no call.
    QRectF microphone;
    QRectF join;
};

// With a scale and zoom of 1, a body 200 wide puts the microphone at 156 to 196 and leaves 4 to
// 148 for the text. Without a call the text runs to the body's right edge.
MeetingTileLayout meetingTileLayout(const MeetingTile::Content& content, const QRectF& body, const DockWidgetMetrics& m)
{
    MeetingTileLayout layout;
    layout.content = body.adjusted(m.scaled(4), 0, 0, 0);
    if (content.call) {
        const double side = m.scaled(40);
        layout.microphone = QRectF(body.right() - side - 4 * m.zoom, body.center().y() - side / 2, side, side);
        layout.content.setRight(layout.microphone.left() - m.scaled(8));
    }
    return layout;
}

// Shared by joinRect, which measures the button, and paintFace, which draws it; different fonts
// would let the title outgrow its capsule.
QFont joinFont(const DockWidgetMetrics& m) { return DockWidgetFont{9.5, QFont::DemiBold}.font(m); }

} // namespace

// --- State ---

MeetingTileState::MeetingTileState(DockStore& store, DockInteractionState* interaction)
    : m_store(&store)
    , m_interaction(interaction)
    , m_service(&store.meetings())
    , m_watch(std::make_unique<QObject>())
{
    // Without an interaction state there is nothing that could hide the dock, so the tile counts
    // as visible.
    const bool visible = !interaction || interaction->isDockVisible();
    m_service->setWidgetShown(m_token, visible);
    // m_watch is the context object of both connections, so destroying it cuts them. The state
    // itself need not be a QObject for that.
    QObject::connect(m_service, &Observable::changed, m_watch.get(), [this] { failuresChanged(); });
    if (!interaction)
        return;
    // A dock that slides away hides the tile without removing it.
    QObject::connect(interaction, &Observable::changed, m_watch.get(),
        [this, interaction, shown = visible]() mutable {
            // The signal may fire without a change of visibility, so the lambda keeps the last
            // value it reported and passes on only real switches. It is mutable because that copy
            // changes between calls.
            if (interaction->isDockVisible() == shown || !m_service)
                return;
            shown = interaction->isDockVisible();
            m_service->setWidgetShown(m_token, shown);
        });
}

MeetingTileState::~MeetingTileState()
{
    // Goes first, so that a change signalled by the call below cannot run failuresChanged on an
    // object that is being destroyed.
    m_watch.reset();
    if (m_service)
        m_service->setWidgetShown(m_token, false);
}

// Binds the state to the first application it is given; later calls return at once, although make
// calls this for each new tile. Until then failuresChanged does nothing, because it has no key to
// look up.
void MeetingTileState::follow(const DockApplication& application)
{
    if (m_applicationID)
        return;
    m_applicationID = application.id;
    // Must be the same key that make uses to find the call.
    m_key = application.bundleIdentifier.value_or(QString());
    // What fails before the tile shows opens nothing.
    if (m_service && m_service->failures().contains(m_key))
        m_failure = m_service->failures().value(m_key);
}

// False when there is no interaction state to ask.
bool MeetingTileState::reduceMotion() const { return m_interaction && m_interaction->reduceMotion(); }

// Takes the time from the store's clock, the same one failuresChanged measures against.
void MeetingTileState::noteClick()
{
    if (m_store)
        m_lastClick = m_store->now();
}

void MeetingTileState::failuresChanged()
{
    if (!m_service || !m_store || !m_applicationID)
        return;
    const auto found = m_service->failures().constFind(m_key);
    const std::optional<QString> failure = found == m_service->failures().cend() ? std::nullopt
                                                                                 : std::optional(*found);
    // The service signals other changes too, so an unchanged failure ends here. Otherwise each
    // signal soon after a click would request the card again.
    if (failure == m_failure)
        return;
    // Stored even when the failure has cleared, so the same failure counts as new when it comes
    // back.
    m_failure = failure;
    // Only the tile's own recent click shows its failure in the card.
    if (failure && m_lastClick && m_lastClick->msecsTo(m_store->now()) < qint64(MeetingTile::clickFailureWindow * 1000))
        m_store->requestApplicationCard(*m_applicationID);
}

// --- Tile ---

MeetingTile::MeetingTile(Content content, std::function<void()> toggle, std::function<bool(const MeetingLink&)> join)
    : m_content(std::move(content))
    , m_toggle(std::move(toggle))
    , m_join(std::move(join))
{
}

// Turns an upcoming event into display text. A running event shows only the minutes left; a coming
// one shows its countdown followed by the start in local time.
MeetingTile::Meeting MeetingTile::meetingRow(const CalendarUpcoming& upcoming)
{
    Meeting meeting;
    meeting.title = upcoming.event.title.isEmpty() ? QCoreApplication::translate("MeetingTile", "Untitled event", "Event")
                                                   : upcoming.event.title;
    meeting.tint = upcoming.event.tint;
    if (upcoming.phase == CalendarUpcoming::Phase::now)
        meeting.countdown = QCoreApplication::translate("MeetingTile", "%1 min left", "Calendar countdown").arg(upcoming.minutes);
    else
        meeting.countdown = CalendarUpcoming::countdownText(upcoming.minutes) + QStringLiteral(" · ")
            + calendarTimeOfDay(upcoming.event.start.toLocalTime().time());
    // Both conditions are needed: the event must be at a point where joining is offered, and it
    // must have a link to open.
    if (upcoming.showsJoinButton() && upcoming.event.meeting)
        meeting.join = upcoming.event.meeting;
    return meeting;
}

// Builds the tile's data from its arguments alone, with the time passed in as now. A call wins
// over the calendar, while the messages line is filled in either way.
MeetingTile::Content MeetingTile::content(const std::optional<MeetingService::Call>& call,
    const QString& bundleIdentifier, const QList<CalendarEventSummary>& events, const std::optional<QString>& badge,
    const QDateTime& now)
{
    Content content;
    content.call = call;
    content.messages = meetingMessagesText(badge);
    if (call) {
        content.duration = meetingDurationText(call->since, now, call->microphoneDetail());
        // Leaves content.meeting empty during a call; joinRect and the actions also check for a
        // call before they offer to join.
        return content;
    }
    // Two services are told apart here, and each kind other than zoom is matched with Teams links.
    const MeetingLink::Service service = MeetingService::kindForBundleIdentifier(bundleIdentifier)
            == MeetingService::Kind::zoom
        ? MeetingLink::Service::zoom
        : MeetingLink::Service::teams;
    // Filtered before the upcoming event is chosen, so an earlier event without a link, or with
    // one for the other service, cannot take the place of this application's meeting.
    QList<CalendarEventSummary> meetings;
    for (const CalendarEventSummary& event : events)
        if (event.meeting && event.meeting->service == service)
            meetings.append(event);
    if (const std::optional<CalendarUpcoming> upcoming = CalendarUpcoming::make(meetings, now, calendarLead))
        content.meeting = meetingRow(*upcoming);
    return content;
}

std::shared_ptr<DockWidgetView::LiveState> MeetingTile::makeState(DockStore& store, DockInteractionState* interaction)
{
    return std::make_shared<MeetingTileState>(store, interaction);
}

// Takes a snapshot: a later change in the store shows only in the next tile made. The state may be
// null or of another type, in which case the tile works without click tracking.
std::shared_ptr<const DockWidgetView::LiveBody> MeetingTile::make(
    DockStore& store, const DockApplication& application, const std::shared_ptr<DockWidgetView::LiveState>& state)
{
    const QString key = application.bundleIdentifier.value_or(QString());
    MeetingService& service = store.meetings();
    const auto found = service.calls().constFind(key);
    const std::optional<MeetingService::Call> call = found == service.calls().cend() ? std::nullopt
                                                                                    : std::optional(*found);
    // The qualified name is needed because the variable being declared hides the method of the
    // same name.
    Content content = MeetingTile::content(
        call, key, store.calendar().events(), store.notificationBadges().badgeLabel(application), store.now());
    // With reduced motion the ring stands still: no face is made for it 30 times a second.
    const auto tileState = std::dynamic_pointer_cast<MeetingTileState>(state);
    content.motion = store.preferences().animationsEnabled && !(tileState && tileState->reduceMotion());
    // Set only while the ring really turns; otherwise ringTurn keeps its default.
    if (content.call && content.call->pending && content.motion)
        content.ringTurn = ringTurnAt(store.now());
    CalendarTileJoinFeedback& feedback = CalendarTileJoinFeedback::of(store);
    if (content.meeting && content.meeting->join)
        content.joinOutcome = feedback.outcome(*content.meeting->join);
    // Ties the state to the application before the callbacks below exist, so a click always finds
    // a state that knows what it follows.
    if (tileState)
        tileState->follow(application);
    // The callbacks can outlive the store, the state and the feedback, so they hold weak
    // references and check them on each use. A strong reference to the state would delay its
    // destructor, which tells the service that the tile is no longer shown.
    QPointer<DockStore> weak(&store);
    std::weak_ptr<DockWidgetView::LiveState> kept = state;
    QPointer<CalendarTileJoinFeedback> shown(&feedback);
    const DockApplication app = application;
    return std::make_shared<MeetingTile>(
        std::move(content),
        [weak, kept, app] {
            if (!weak)
                return;
            // Recorded before the toggle, so that a failure reported from within toggleMute
            // already finds the click.
            if (auto tileState = std::dynamic_pointer_cast<MeetingTileState>(kept.lock()))
                tileState->noteClick();
            weak->meetings().toggleMute(app);
        },
        [weak, shown](const MeetingLink& link) {
            const auto open = [weak](const MeetingLink& meeting) { return weak && weak->openMeeting(meeting); };
            // Joining through the feedback object lets a later tile show the outcome on its
            // button. If that object is gone, the link is still opened directly.
            return shown ? shown->join(link, open) : open(link);
        });
}

// A turning ring needs its frame rate. A call counts its minutes from its own start, not from the
// clock's full minute, so it is looked at far more often than the calendar countdown.
std::optional<double> MeetingTile::timelineInterval() const
{
    if (m_content.call && m_content.call->pending && m_content.motion)
        return ringFrameSeconds;
    return m_content.call ? 1.0 : 60.0;
}

// Derives the turn from the clock alone, so a newly made tile continues the ring where the one
// before it stood. Were the period 900 ms, a time of 2250 ms would leave 450 and give 0.5; the
// result stays below 1.
double MeetingTile::ringTurnAt(const QDateTime& time)
{
    const qint64 period = qint64(ringTurnSeconds * 1000);
    return double(time.toMSecsSinceEpoch() % period) / double(period);
}

// Compares the content and leaves out the callbacks, which cannot be compared.
bool MeetingTile::sameAs(const LiveBody& other) const
{
    const auto* tile = dynamic_cast<const MeetingTile*>(&other);
    return tile && tile->m_content == m_content;
}

// Only a difference in the call starts a transition; new messages or another calendar meeting
// replace the old text at once. Without motion there is none at all.
std::optional<double> MeetingTile::transitionFrom(const LiveBody& earlier) const
{
    const auto* tile = dynamic_cast<const MeetingTile*>(&earlier);
    if (!tile || !m_content.motion)
        return std::nullopt;
    // A call coming or going, or its microphone changing, glides like a spring would.
    if (tile->m_content.call.has_value() != m_content.call.has_value() || tile->m_content.call != m_content.call)
        return 0.5;
    return std::nullopt;
}

QRectF MeetingTile::microphoneRect(const QRectF& body, const DockWidgetView::Face& face) const
{
    return meetingTileLayout(m_content, body, DockWidgetView::metrics(face)).microphone;
}

// Works out where paintFace's centred column puts the second row of the meeting, so the heights,
// gaps and fonts here must match the ones used there. It returns an empty rectangle when there is
// nothing to join.
QRectF MeetingTile::joinRect(const QRectF& body, const DockWidgetView::Face& face) const
{
    if (m_content.call || !m_content.meeting || !m_content.meeting->join)
        return {};
    const DockWidgetMetrics m = DockWidgetView::metrics(face);
    const MeetingTileLayout layout = meetingTileLayout(m_content, body, m);
    const QFont title = DockWidgetFont{11, QFont::DemiBold}.font(m);
    const QFont font = joinFont(m);
    // The row is as tall as the padded button or the countdown text, whichever is taller.
    const double rowHeight = std::max(QFontMetricsF(font).height() + m.scaled(2.5) * 2,
        QFontMetricsF(DockWidgetFont{10}.font(m)).height());
    double total = QFontMetricsF(title).height() + m.scaled(2) + rowHeight;
    if (m_content.messages)
        total += m.scaled(3) + QFontMetricsF(DockWidgetFont{10, QFont::Medium}.font(m)).height();
    // With a title of 14, a row of 16, messages of 12 and a scale of 1, the total is 14 + 2 + 16 +
    // 3 + 12 = 47. Around a centre of 50 the column starts at 26.5 and the button at 42.5.
    const double top = layout.content.center().y() - total / 2 + QFontMetricsF(title).height() + m.scaled(2);
    // Skips the tint bar, 3 wide, and the gap of 6 after it.
    const double textLeft = layout.content.left() + m.scaled(3) + m.scaled(6);
    const double width = m.scaled(6) * 2 + QFontMetricsF(font).horizontalAdvance(joinTitle());
    return QRectF(textLeft, top, width, rowHeight);
}

// Paints one face, or two during a transition. If the earlier body is missing or is not a
// MeetingTile, the new face is painted alone at full strength.
void MeetingTile::paintBody(QPainter& painter, const QRectF& body, const DockWidgetView::Face& face) const
{
    const auto* earlier = face.transition && face.transition->progress < 1
        ? dynamic_cast<const MeetingTile*>(face.transition->liveFrom.get())
        : nullptr;
    if (!earlier || earlier == this) {
        paintFace(painter, body, face, 1);
        return;
    }
    // A change of the call: the face before fades out under the new one, and
    // a microphone button coming or going grows from or shrinks to 0.8.
    const double progress = std::clamp(face.transition->progress, 0.0, 1.0);
    DockWidgetView::Face settled = face;
    settled.transition.reset();
    const bool appears = !earlier->m_content.call && m_content.call;
    const bool leaves = earlier->m_content.call && !m_content.call;
    const double opacity = painter.opacity();
    painter.save();
    // Scales the opacity the painter came with instead of replacing it. At a progress of 0.5 both
    // faces have half of it, and a leaving microphone has shrunk to 0.9.
    painter.setOpacity(opacity * (1 - progress));
    earlier->paintFace(painter, body, settled, leaves ? 1 - 0.2 * progress : 1);
    painter.restore();
    painter.save();
    painter.setOpacity(opacity * progress);
    paintFace(painter, body, settled, appears ? 0.8 + 0.2 * progress : 1);
    painter.restore();
}

// Collects the text lines with their heights first, then centres and draws them, and puts the
// microphone on top at the end. The scale applies to the microphone alone.
void MeetingTile::paintFace(
    QPainter& painter, const QRectF& body, const DockWidgetView::Face& face, double microphoneScale) const
{
    const DockWidgetMetrics m = DockWidgetView::metrics(face);
    const MeetingTileLayout layout = meetingTileLayout(m_content, body, m);
    const QRectF area = layout.content;
    const QColor primary = meetingPrimaryInk(face.dark);
    const QColor secondary = meetingSecondaryInk(face.dark);
    // Every font and box the lines use lives as long as the lines are drawn.
    const QFont messagesFont = DockWidgetFont{10, QFont::Medium}.font(m);
    const QFont headlineFont = DockWidgetFont{12, QFont::DemiBold}.font(m);
    const QFont smallFont = DockWidgetFont{10}.font(m);
    const QFont meetingTitleFont = DockWidgetFont{11, QFont::DemiBold}.font(m);
    const QFont buttonFont = joinFont(m);
    // Computed once and shared with the drawing below, so the visible button is the same rectangle
    // that takes clicks.
    const QRectF join = joinRect(body, face);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);

    // Lines are stacked and centred as one column.
    struct Line {
        double height;
        std::function<void(const QRectF&)> draw;
    };
    QList<Line> lines;
    // joinRect repeats this gap of 3 between the meeting and the messages line.
    double spacing = m.scaled(3);
    const auto messagesLine = [&] {
        const double height = QFontMetricsF(messagesFont).height();
        // height is captured by value: it belongs to messagesLine, which has returned by the time
        // the row is drawn.
        lines.append({height, [&, height](const QRectF& row) {
            const double symbol = height * 0.8;
            painter.drawImage(QRectF(row.left(), row.center().y() - symbol / 2, symbol, symbol),
                dockCardSymbol(QStringLiteral("message.fill"), int(std::lround(symbol * face.displayScale)), secondary));
            drawMeetingLine(painter, row.adjusted(symbol + m.scaled(3), 0, 0, 0), *m_content.messages, messagesFont, secondary);
        }});
    };
    if (m_content.call) {
        spacing = m.scaled(2);
        // These references serve only for measuring. The drawing functions run after this block
        // has ended, so they name the outer fonts instead.
        const QFont& titleFont = headlineFont;
        const QFont& durationFont = smallFont;
        lines.append({QFontMetricsF(titleFont).height(), [&](const QRectF& row) {
            const double dot = m.scaled(6);
            painter.setPen(Qt::NoPen);
            painter.setBrush(meetingGreen);
            painter.drawEllipse(QRectF(row.left(), row.center().y() - dot / 2, dot, dot));
            drawMeetingLine(painter, row.adjusted(dot + m.scaled(4), 0, 0, 0), tileText("On a call"), headlineFont, primary);
        }});
        lines.append({QFontMetricsF(durationFont).height(), [&](const QRectF& row) {
            QFont font = smallFont;
            // Shrinks to 0.8 of its size before it is cut.
            const double natural = QFontMetricsF(font).horizontalAdvance(m_content.duration);
            // Text 100 wide in a row of 90 gets the factor 0.9. In a row of 70 the factor stops at
            // 0.8, and drawMeetingLine cuts the rest.
            if (natural > row.width() && natural > 0)
                font.setPointSizeF(font.pointSizeF() * std::max(0.8, row.width() / natural));
            drawMeetingLine(painter, row, m_content.duration, font, secondary);
        }});
        if (m_content.messages)
            messagesLine();
    } else {
        if (m_content.meeting) {
            const QFont& titleFont = meetingTitleFont;
            // The same formula as in joinRect; the two must change together.
            const double rowHeight = std::max(QFontMetricsF(buttonFont).height() + m.scaled(2.5) * 2,
                QFontMetricsF(smallFont).height());
            const double height = QFontMetricsF(titleFont).height() + m.scaled(2) + rowHeight;
            // The title and the row below it form one line of the column, so the gap between them
            // is the 2 counted in its height, not the column's spacing.
            lines.append({height, [&, rowHeight](const QRectF& row) {
                const QRectF bar(row.left(), row.center().y() - m.scaled(13), m.scaled(3), m.scaled(26));
                painter.setPen(Qt::NoPen);
                painter.setBrush(readableColor(m_content.meeting->tint.color(), face.dark));
                painter.drawRoundedRect(bar, bar.width() / 2, bar.width() / 2);
                const double textLeft = bar.right() + m.scaled(6);
                const QRectF title(textLeft, row.top(), row.right() - textLeft, QFontMetricsF(meetingTitleFont).height());
                drawMeetingLine(painter, title, m_content.meeting->title, meetingTitleFont, primary);
                double x = textLeft;
                const double second = title.bottom() + m.scaled(2);
                // Empty when the meeting offers no link; the countdown then starts directly under
                // the title.
                if (!join.isEmpty()) {
                    // An outcome of false turns the capsule orange with white text; otherwise it
                    // has the accent colour with black text.
                    const bool failed = m_content.joinOutcome == false;
                    QPainterPath capsule;
                    capsule.addRoundedRect(join, join.height() / 2, join.height() / 2);
                    painter.fillPath(capsule, failed ? QColor(0xff, 0x95, 0x00) : face.accent);
                    painter.setFont(buttonFont);
                    painter.setPen(failed ? QColor(Qt::white) : QColor(Qt::black));
                    painter.drawText(join, Qt::AlignCenter, joinTitle());
                    x = join.right() + m.scaled(5);
                }
                QFont font = smallFont;
                const QString& countdown = m_content.meeting->countdown;
                const double available = row.right() - x;
                const double natural = QFontMetricsF(font).horizontalAdvance(countdown);
                // Shrinks to 0.85 at the least, using the width that is left beside the button.
                if (natural > available && natural > 0)
                    font.setPointSizeF(font.pointSizeF() * std::max(0.85, available / natural));
                drawMeetingLine(painter, QRectF(x, second, available, rowHeight), countdown, font, secondary);
            }});
        }
        if (m_content.messages)
            messagesLine();
        // The placeholder appears only when there is nothing else: waiting messages alone already
        // fill the tile.
        if (!m_content.meeting && !m_content.messages) {
            lines.append({QFontMetricsF(headlineFont).height(), [&](const QRectF& row) {
                drawMeetingLine(painter, row, tileText("No meeting"), headlineFont, primary);
            }});
            lines.append({QFontMetricsF(smallFont).height(), [&](const QRectF& row) {
                drawMeetingLine(painter, row, tileText("No upcoming meetings"), smallFont, secondary);
            }});
        }
    }
    // One gap fewer than there are lines. Two lines of 15 and 12 with a gap of 2 make 29, so the
    // first starts 14.5 above the centre.
    double total = spacing * std::max<qsizetype>(lines.size() - 1, 0);
    for (const Line& line : lines)
        total += line.height;
    double y = area.center().y() - total / 2;
    for (const Line& line : lines) {
        line.draw(QRectF(area.left(), y, area.width(), line.height));
        y += line.height + spacing;
    }
    if (m_content.call) {
        const double symbol = m.textSize(15);
        // The fill brightens as the pointer comes to rest on the button.
        const double hover = face.hoveredControl == QLatin1String("microphone") ? face.controlHover : 0.0;
        QRectF circle = layout.microphone;
        // setSize keeps the top left corner, so the circle is moved back onto its centre. Clicks
        // go by the unscaled rectangle from microphoneRect.
        if (microphoneScale != 1) {
            circle.setSize(circle.size() * microphoneScale);
            circle.moveCenter(layout.microphone.center());
        }
        // Either the tile's own motion flag or the face's reduceMotion stills the ring, and a
        // pending call is then dimmed. The turn is negated to run clockwise.
        paintMeetingMicrophone(painter, circle, *m_content.call, symbol * microphoneScale,
            m_content.motion && !face.reduceMotion, hover, face.dark, face.displayScale, -m_content.ringTurn);
    }
    painter.restore();
}

// Draws a single symbol without text. An icon size of 50 gives a box of 21; the call's circle
// grows by 0.3 of that on each side, to 33.6. The hover is fixed at none here.
void MeetingTile::paintCompact(QPainter& painter, const QRectF& tile, const DockWidgetView::Face& face) const
{
    const double side = 0.42 * face.iconSize;
    QRectF box(0, 0, side, side);
    box.moveCenter(tile.center());
    painter.save();
    if (m_content.call) {
        QRectF circle = box.adjusted(-side * 0.3, -side * 0.3, side * 0.3, side * 0.3);
        paintMeetingMicrophone(painter, circle, *m_content.call, side * 0.8, m_content.motion && !face.reduceMotion,
            false, face.dark, face.displayScale, -m_content.ringTurn);
    } else {
        painter.drawImage(box, dockCardSymbol(QStringLiteral("video.fill"), int(std::lround(side * face.displayScale)),
                                   face.accent));
    }
    painter.restore();
}

// Follows the order of the painted lines, for example "On a call, Just started, 2 new messages".
// Messages without a call or meeting are read alone, without the placeholder texts.
QString MeetingTile::accessibilityValue() const
{
    QStringList parts;
    if (m_content.call) {
        parts << tileText("On a call") << m_content.duration;
    } else if (m_content.meeting) {
        parts << m_content.meeting->title << m_content.meeting->countdown;
    } else if (!m_content.messages) {
        parts << tileText("No meeting") << tileText("No upcoming meetings");
    }
    if (m_content.messages)
        parts << *m_content.messages;
    return parts.join(QStringLiteral(", "));
}

// Offers the pointer's controls as named actions, at most one at a time. The microphone's label is
// its tooltip, which does not depend on the animation flag passed here.
QList<DockWidgetView::LiveBody::Action> MeetingTile::actions() const
{
    QList<Action> actions;
    if (m_content.call)
        actions.append({QStringLiteral("toggleMicrophone"), MeetingMicrophoneLook::of(*m_content.call, true).help, m_toggle});
    if (!m_content.call && m_content.meeting && m_content.meeting->join) {
        // Link and callback are copied, so the action stays valid after the tile is gone.
        const MeetingLink link = *m_content.meeting->join;
        const auto join = m_join;
        actions.append({QStringLiteral("join"), joinTitle(), [join, link] {
            if (join)
                join(link);
        }});
    }
    return actions;
}

// Returns what a click at the point would do, or an empty function where there is no control.
std::function<void()> MeetingTile::controlAt(const QRectF& body, const DockWidgetView::Face& face, const QPointF& point) const
{
    if (m_content.call) {
        const QRectF circle = microphoneRect(body, face);
        const QPointF offset = point - circle.center();
        // Measured as a circle, so the corners of the microphone's square do not toggle the call.
        if (std::hypot(offset.x(), offset.y()) <= circle.width() / 2)
            return m_toggle;
        return {};
    }
    // Without a link joinRect is empty and contains no point; the checks after it guard the
    // dereferences below.
    if (joinRect(body, face).contains(point) && m_content.meeting && m_content.meeting->join) {
        const MeetingLink link = *m_content.meeting->join;
        const auto join = m_join;
        return [join, link] {
            if (join)
                join(link);
        };
    }
    return {};
}

// Uses the same circle as controlAt. The join button has no hover look, so without a call the
// answer is false.
bool MeetingTile::hoversAt(const QRectF& body, const DockWidgetView::Face& face, const QPointF& point) const
{
    if (!m_content.call)
        return false;
    const QRectF circle = microphoneRect(body, face);
    const QPointF offset = point - circle.center();
    return std::hypot(offset.x(), offset.y()) <= circle.width() / 2;
}

// Names the one control on show with its bounding rectangle; for the microphone that is the square
// around the circle.
QList<std::pair<QString, QRectF>> MeetingTile::controlRects(const QRectF& body, const DockWidgetView::Face& face) const
{
    if (m_content.call)
        return {{QStringLiteral("microphone"), microphoneRect(body, face)}};
    if (m_content.meeting && m_content.meeting->join)
        return {{QStringLiteral("join"), joinRect(body, face)}};
    return {};
}

// The tooltip answers over the microphone's whole square, while controlAt accepts only the circle.
// Over the join button it names the service behind the link.
QString MeetingTile::toolTipAt(const QRectF& body, const DockWidgetView::Face& face, const QPointF& point) const
{
    if (m_content.call && microphoneRect(body, face).contains(point))
        return MeetingMicrophoneLook::of(*m_content.call, m_content.motion).help;
    if (joinRect(body, face).contains(point) && m_content.meeting && m_content.meeting->join)
        return QCoreApplication::translate("MeetingTile", "Join on %1", "Join a meeting")
            .arg(m_content.meeting->join->displayName());
    return {};
}

} // namespace morvick
