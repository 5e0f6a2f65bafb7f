/*
 * Draws the focus timer's tile and answers for its buttons. make() copies the store's timer and
 * focus length into a tile, and painting, labels and the redraw interval work from that copy, so a
 * change in the store shows only in a newly made tile. Clicks go the other way, through functions
 * that act on the store itself. layout() places the parts for painting, clicks and tooltips alike,
 * which keeps the hit areas on the drawn buttons. The store is held by pointer and must outlive
 * the tile and the functions it hands out.
 */
#include "integrations/utilities/ui/TimerTile.h"

#include "dock/model/DockStore.h"
#include "widgets/framework/DockWidgetFonts.h"
#include "widgets/framework/ui/DockCardControls.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace morvick {
namespace {

// The context must match the one in the QT_TRANSLATE_NOOP marks below, or the lookup finds no
// translation and returns the English text.
QString timerText(const char* text) { return QCoreApplication::translate("TimerTile", text); }

QColor timerLabel(bool dark, double alpha = 1)
{
    QColor colour = dark ? QColor(255, 255, 255) : QColor(0, 0, 0);
    colour.setAlphaF(alpha);
    return colour;
}

// A disabled symbol is only fainter; controlAt() decides what a click on it does.
void drawTimerSymbol(QPainter& painter, const QRectF& button, const QString& name, const DockWidgetView::Face& face,
                     bool enabled)
{
    DockWidgetView::drawActionSymbol(painter, button, name, face, timerLabel(face.dark, enabled ? 0.8 : 0.3));
}

// Captures the store and not the tile, so the function stays usable after the tile has been
// replaced.
std::function<void()> resetTimerAction(DockStore* store)
{
    return [store] { store->resetTimer(); };
}

} // namespace

TimerTile::TimerTile(DockStore& store, TimerState state, int idleMinutes)
    : m_store(&store)
    , m_state(std::move(state))
    , m_idleMinutes(idleMinutes)
{
}

std::shared_ptr<const DockWidgetView::LiveBody> TimerTile::make(DockStore& store)
{
    return std::make_shared<TimerTile>(store, store.timer(), store.preferences().pomodoroFocusMinutes);
}

// Decides by the store's timer at the time of the click, not by a tile's copy, which may be older.
// Running is tested first because a paused timer is active too. A new focus phase is given in
// seconds, so 25 minutes become 1500.
void TimerTile::togglePlayback(DockStore& store)
{
    const QDateTime now = store.now();
    if (store.timer().isRunning())
        store.pauseTimer(now);
    else if (store.timer().isActive())
        store.resumeTimer(now);
    else
        (void)store.startTimer(TimerState::Phase::focus, now, store.preferences().pomodoroFocusMinutes * 60.0);
}

// Centres the ring and the column of title and buttons as one group. At scale 1 with buttons 20
// wide, the column is 2 * 20 + 10 = 50 and the group 40 + 10 + 50 = 100. In a body 160 wide it
// starts 50 left of the centre; in one 80 wide it starts at the body's left edge and runs over on
// the right.
TimerTile::Layout TimerTile::layout(const QRectF& body, const DockWidgetView::Face& face)
{
    const DockWidgetMetrics m = DockWidgetView::metrics(face);
    const double ring = m.scaled(40);
    const double spacing = m.scaled(10);
    const QSizeF button = WidgetActionIcon::minimumSize(m);
    const QFont titleFont = DockWidgetFont{9, QFont::Medium, DockFontDesign::standard, false}.font(m);
    const double titleHeight = QFontMetricsF(titleFont).height();
    const double column = std::max(2 * button.width() + spacing, m.scaled(40));
    const double total = ring + spacing + column;
    const double left = body.center().x() - std::min(total, body.width()) / 2;
    Layout layout;
    layout.ring = QRectF(left, body.center().y() - ring / 2, ring, ring);
    const double x = layout.ring.right() + spacing;
    const double stack = titleHeight + m.scaled(4) + button.height();
    const double top = body.center().y() - stack / 2;
    // The title may use the space up to the body's right edge, beyond the buttons. In a narrow
    // body the width stops at 0 instead of turning negative.
    layout.title = QRectF(x, top, std::max(0.0, body.right() - x), titleHeight);
    layout.play = QRectF(QPointF(x, top + titleHeight + m.scaled(4)), button);
    layout.reset = QRectF(QPointF(layout.play.right() + spacing, layout.play.top()), button);
    return layout;
}

// When idle this is the bare number of focus minutes the tile was made with.
QString TimerTile::digits(const QDateTime& now) const
{
    return m_state.isActive() ? TimerState::compactText(m_state.remaining(now)) : QString::number(m_idleMinutes);
}

void TimerTile::paintRing(QPainter& painter, const QRectF& ring, double share, const QString& text, bool active,
                          const QColor& accent, bool dark, const QFont& font)
{
    // Half the line width plus one: 3 * 0.5 + 1 = 2.5. The stroke lies half outside its path, so
    // without the inset it would cross the ring's rectangle.
    const double inset = ringLineWidth * 0.5 + 1;
    const QRectF circle = ring.adjusted(inset, inset, -inset, -inset);
    const double radius = std::min(circle.width(), circle.height()) / 2;
    QRectF arc(0, 0, 2 * radius, 2 * radius);
    arc.moveCenter(circle.center());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(timerLabel(dark, 0.14), ringLineWidth, Qt::SolidLine, Qt::RoundCap));
    painter.drawEllipse(arc);
    // With nothing left only the faint track shows.
    if (share > 0) {
        // From twelve o'clock, clockwise, as far as the time left reaches.
        painter.setPen(QPen(accent, ringLineWidth, Qt::SolidLine, Qt::RoundCap));
        // Qt counts arcs in sixteenths of a degree, with 0 at three o'clock and positive angles
        // counterclockwise, hence the start at 90 * 16 and the minus sign. A share of 0.25 gives
        // -1440, a quarter turn that ends at three o'clock.
        painter.drawArc(arc, 90 * 16, -int(std::lround(std::clamp(share, 0.0, 1.0) * 360 * 16)));
    }
    painter.setFont(font);
    painter.setPen(active ? DockWidgetView::primaryText(dark) : DockWidgetView::secondaryText(dark));
    // The font must be sized in points, since pointSizeF() is -1 for one sized in pixels. A 12
    // point font gives a band 16 high.
    const double height = std::ceil(1.3 * font.pointSizeF());
    DockTabularDigits::draw(painter, QRectF(ring.left(), ring.center().y() - height / 2, ring.width(), height),
                            Qt::AlignCenter, text);
    painter.restore();
}

// The exact share serves an animated ring, a timer that is not running and a duration of zero,
// which must not reach the division below.
double TimerTile::strokeEnd(const QDateTime& now, bool animates) const
{
    if (animates || !m_state.isRunning() || !(m_state.duration > 0))
        return 1 - m_state.elapsedFraction(now);
    // The digits read whole minutes above one minute, whole seconds below.
    const double left = m_state.remaining(now);
    // Rounds up as the digits do. Of 1500 seconds, 1450 left count as 25 minutes and fill the
    // ring, and 1440 left give 0.96. Below a minute, 45.3 counts as 46. Rounding can pass the
    // duration, as with 80 left of 90, which counts as 120, so the result is clamped to 1.
    const double shown = left > 60 ? std::ceil(left / 60) * 60 : std::ceil(left);
    return std::clamp(shown / m_state.duration, 0.0, 1.0);
}

// Compares what the drawing depends on. A body of another type is never the same, and the store
// pointer is left out of the comparison.
bool TimerTile::sameAs(const LiveBody& other) const
{
    const auto* tile = dynamic_cast<const TimerTile*>(&other);
    return tile && tile->m_state == m_state && tile->m_idleMinutes == m_idleMinutes;
}

// The time comes from the face, not from the store's clock, so the ring and its digits agree
// within one painting.
void TimerTile::paintBody(QPainter& painter, const QRectF& body, const DockWidgetView::Face& face) const
{
    const DockWidgetMetrics m = DockWidgetView::metrics(face);
    const Layout parts = layout(body, face);
    QFont digitsFont = DockWidgetFont{12, QFont::Light, DockFontDesign::rounded, false}.font(m);
    digitsFont.setWeight(QFont::Light);
    paintRing(painter, parts.ring, strokeEnd(face.time, face.animates), digits(face.time), m_state.isActive(), face.accent, face.dark,
              digitsFont);
    painter.save();
    painter.setFont(DockWidgetFont{9, QFont::Medium, DockFontDesign::standard, false}.font(m));
    painter.setPen(DockWidgetView::secondaryText(face.dark));
    painter.drawText(parts.title, Qt::AlignLeft | Qt::AlignVCenter,
                     m_state.isActive() ? TimerState::title(m_state.phase) : TimerState::title(TimerState::Phase::custom));
    painter.restore();
    drawTimerSymbol(painter, parts.play, m_state.isRunning() ? QStringLiteral("pause.fill") : QStringLiteral("play.fill"),
                    face, true);
    // Reset is drawn even when idle, only dimmed, so the row keeps its shape.
    drawTimerSymbol(painter, parts.reset, QStringLiteral("arrow.counterclockwise"), face, m_state.isActive());
}

void TimerTile::paintCompact(QPainter& painter, const QRectF& tile, const DockWidgetView::Face& face) const
{
    const DockWidgetMetrics m = DockWidgetView::metrics(face);
    // The ring takes 80% of the shorter side, so a tile of 50 by 40 gets a ring 32 across. There
    // is no title and no button in this form.
    QRectF ring(0, 0, std::min(tile.width(), tile.height()) * 0.8, std::min(tile.width(), tile.height()) * 0.8);
    ring.moveCenter(tile.center());
    QFont font = DockWidgetFont{12, QFont::Light, DockFontDesign::rounded, false}.font(m);
    paintRing(painter, ring, strokeEnd(face.time, face.animates), digits(face.time), m_state.isActive(), face.accent, face.dark, font);
}

// No face is passed in here, so the time comes from the store's clock.
QString TimerTile::accessibilityValue() const
{
    const QDateTime now = m_store->now();
    const QString title
        = m_state.isActive() ? TimerState::title(m_state.phase) : TimerState::title(TimerState::Phase::custom);
    return title + QStringLiteral(", ") + digits(now);
}

// Unlike the drawn button, the reset action is left out altogether while the timer is idle. A
// paused timer offers "Start timer", and the toggle then resumes it.
QList<DockWidgetView::LiveBody::Action> TimerTile::actions() const
{
    DockStore* store = m_store;
    QList<Action> list{{QStringLiteral("toggle"),
                        m_state.isRunning() ? timerText(QT_TRANSLATE_NOOP("TimerTile", "Pause timer")) : timerText(QT_TRANSLATE_NOOP("TimerTile", "Start timer")),
                        [store] { togglePlayback(*store); }}};
    if (m_state.isActive())
        list.append({QStringLiteral("reset"), timerText(QT_TRANSLATE_NOOP("TimerTile", "Reset timer")), resetTimerAction(store)});
    return list;
}

// Off both buttons the result is an empty function. Over reset on an idle timer it is one that
// does nothing, so the caller can still tell that the point lies on a control.
std::function<void()> TimerTile::controlAt(
    const QRectF& body, const DockWidgetView::Face& face, const QPointF& point) const
{
    const Layout parts = layout(body, face);
    DockStore* store = m_store;
    if (parts.play.contains(point))
        return [store] { togglePlayback(*store); };
    if (parts.reset.contains(point))
        return m_state.isActive() ? resetTimerAction(store) : std::function<void()>([] {});
    return {};
}

// The reset tip shows even while that button is dimmed.
QString TimerTile::toolTipAt(const QRectF& body, const DockWidgetView::Face& face, const QPointF& point) const
{
    const Layout parts = layout(body, face);
    if (parts.play.contains(point))
        return m_state.isRunning() ? timerText(QT_TRANSLATE_NOOP("TimerTile", "Pause timer")) : timerText(QT_TRANSLATE_NOOP("TimerTile", "Start timer"));
    if (parts.reset.contains(point))
        return timerText(QT_TRANSLATE_NOOP("TimerTile", "Reset timer"));
    return {};
}

std::optional<double> TimerTile::timelineInterval() const
{
    // The ring shrinks smoothly while the timer runs; nothing moves otherwise.
    if (m_state.isRunning())
        return 0.1;
    // Both a paused and an idle timer end here.
    return std::nullopt;
}

} // namespace morvick
