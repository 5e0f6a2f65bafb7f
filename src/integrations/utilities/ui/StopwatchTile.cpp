/*
 * Shows a stopwatch reading with a start or pause button and a reset button beside it. The tile
 * holds a copy of the stopwatch state and works out the reading from it for a given moment: the
 * face's time when painting, the store's clock for accessibility. make() also settles how many
 * minute digits to reserve, and layout() turns that into the rectangles that painting, clicks and
 * tooltips share. A click does not alter the tile but writes a new state to the store.
 */
#include "integrations/utilities/ui/StopwatchTile.h"

#include "dock/model/DockStore.h"
#include "widgets/framework/DockWidgetFonts.h"
#include "widgets/framework/ui/DockCardControls.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace morvick {
namespace {

// The text arrives in a variable, which the translation tools cannot extract. Callers therefore
// wrap each literal in QT_TRANSLATE_NOOP with the same “Stopwatch” context.
QString stopwatchText(const char* text) { return QCoreApplication::translate("Stopwatch", text); }

QFont digitsFont(const DockWidgetMetrics& m)
{
    QFont font = DockWidgetFont{19, QFont::Light, DockFontDesign::rounded, false}.font(m);
    // Replaces the size set above with digitsSize(), which has its own lower limit. layout()
    // measures with this font and paintBody() draws with it, so the reserved width fits the text.
    font.setPointSizeF(StopwatchTile::digitsSize(m));
    font.setWeight(QFont::Light);
    return font;
}

void drawSymbol(QPainter& painter, const QRectF& button, const QString& name, const DockWidgetView::Face& face)
{
    DockWidgetView::drawActionSymbol(painter, button, name, face, DockWidgetView::primaryText(face.dark));
}

} // namespace

// At least two minute digits are reserved, whatever the caller passes. The store is kept by
// address and must outlive the tile and its callbacks.
StopwatchTile::StopwatchTile(DockStore& store, StopwatchState state, int minuteDigits)
    : m_store(&store)
    , m_state(std::move(state))
    , m_minuteDigits(std::max(2, minuteDigits))
{
}

std::shared_ptr<const DockWidgetView::LiveBody> StopwatchTile::make(
    DockStore& store, const std::shared_ptr<DockWidgetView::LiveState>& state)
{
    const StopwatchState& stopwatch = store.stopwatch();
    int digits = minuteDigitsOf(StopwatchState::format(stopwatch.elapsed(store.now())));
    // The kept count only grows. After a reading with three minute digits, a reset brings the text
    // back to two, but three stay reserved and the buttons do not jump. Without a state of this
    // type, the current reading alone decides.
    if (auto* kept = dynamic_cast<StopwatchTileState*>(state.get())) {
        kept->minuteDigits = std::max(kept->minuteDigits, digits);
        digits = kept->minuteDigits;
    }
    return std::make_shared<StopwatchTile>(store, stopwatch, digits);
}

int StopwatchTile::minuteDigitsOf(const QString& text)
{
    // Counts the characters before the first colon: “123:00.0” gives 3, and “7:05” is raised to 2.
    // A text without a colon counts in full.
    const qsizetype colon = text.indexOf(u':');
    return std::max<int>(2, int(colon < 0 ? text.size() : colon));
}

double StopwatchTile::digitsSize(const DockWidgetMetrics& m)
{
    // The limit applies before the zoom: at text scale 1 and scale 0.4, 7.6 is raised to 9, and a
    // zoom of 2 then makes it 18.
    return std::max(m.rounded(19 * m.textScale * m.scale), 9 * m.textScale) * m.zoom;
}

StopwatchTile::Layout StopwatchTile::layout(const QRectF& body, const DockWidgetView::Face& face, int minuteDigits)
{
    const DockWidgetMetrics m = DockWidgetView::metrics(face);
    const QSizeF button = WidgetActionIcon::minimumSize(m);
    const double spacing = m.rounded(10 * m.scale) * m.zoom;
    const QFont caption = DockWidgetFont{9, QFont::Medium, DockFontDesign::standard, false}.font(m);
    const QFont digits = digitsFont(m);
    // Measures zeros instead of the current reading, so the width stays put while the digits
    // change. Three minute digits measure “000:00.0”.
    const double digitsWidth = std::ceil(QFontMetricsF(digits).horizontalAdvance(
        QString(std::max(2, minuteDigits), u'0') + QStringLiteral(":00.0")));
    const double captionHeight = QFontMetricsF(caption).height();
    const double digitsHeight = std::ceil(QFontMetricsF(digits).height());
    const double column = m.rounded(3 * m.scale) * m.zoom;
    const double total = digitsWidth + 2 * (spacing + button.width());
    // The group is centred while it fits: 80 wide in a body of 100, it starts 10 from the left. If
    // it is wider than the body, it starts at the left edge and runs over on the right.
    double x = body.center().x() - std::min(total, body.width()) / 2;
    // Caption and digits are centred as one block and the buttons on their own, so both share the
    // body's middle line.
    const double top = body.center().y() - (captionHeight + column + digitsHeight) / 2;
    Layout layout;
    layout.caption = QRectF(x, top, digitsWidth, captionHeight);
    layout.digits = QRectF(x, top + captionHeight + column, digitsWidth, digitsHeight);
    x += digitsWidth + spacing;
    layout.toggle = QRectF(QPointF(x, body.center().y() - button.height() / 2), button);
    x += button.width() + spacing;
    layout.reset = QRectF(QPointF(x, body.center().y() - button.height() / 2), button);
    return layout;
}

bool StopwatchTile::sameAs(const LiveBody& other) const
{
    const auto* tile = dynamic_cast<const StopwatchTile*>(&other);
    // The reading is not compared, as it follows from the state and the time. The reserved digits
    // are, because they move the buttons.
    return tile && tile->m_state == m_state && tile->m_minuteDigits == m_minuteDigits;
}

void StopwatchTile::paintBody(QPainter& painter, const QRectF& body, const DockWidgetView::Face& face) const
{
    const DockWidgetMetrics m = DockWidgetView::metrics(face);
    const Layout parts = layout(body, face, m_minuteDigits);
    const QColor primary = DockWidgetView::primaryText(face.dark);
    const QColor secondary = DockWidgetView::secondaryText(face.dark);
    painter.save();
    painter.setFont(DockWidgetFont{9, QFont::Medium, DockFontDesign::standard, false}.font(m));
    painter.setPen(secondary);
    painter.drawText(parts.caption, Qt::AlignLeft | Qt::AlignVCenter, stopwatchText(QT_TRANSLATE_NOOP("Stopwatch", "Stopwatch")));
    painter.setFont(digitsFont(m));
    painter.setPen(primary);
    // Uses the time carried by the face rather than asking the store, so the reading belongs to
    // the moment being painted.
    DockTabularDigits::draw(painter, parts.digits, Qt::AlignLeft | Qt::AlignVCenter,
                            StopwatchState::format(m_state.elapsed(face.time)));
    drawSymbol(painter, parts.toggle, m_state.isRunning() ? QStringLiteral("pause.fill") : QStringLiteral("play.fill"),
               face);
    drawSymbol(painter, parts.reset, QStringLiteral("arrow.counterclockwise"), face);
    painter.restore();
}

void StopwatchTile::paintCompact(QPainter& painter, const QRectF& tile, const DockWidgetView::Face& face) const
{
    const DockWidgetMetrics m = DockWidgetView::metrics(face);
    painter.save();
    QFont font = digitsFont(m);
    // The digits stand alone here, centred in the whole tile, at 0.7 of their usual size.
    font.setPointSizeF(font.pointSizeF() * 0.7);
    painter.setFont(font);
    painter.setPen(DockWidgetView::primaryText(face.dark));
    DockTabularDigits::draw(painter, tile, Qt::AlignCenter, StopwatchState::format(m_state.elapsed(face.time)));
    painter.restore();
}

QString StopwatchTile::accessibilityValue() const
{
    // No face is passed in, so the moment comes from the store's clock.
    return StopwatchState::format(m_state.elapsed(m_store->now()));
}

namespace {

std::function<void()> toggleStopwatch(DockStore* store)
{
    // Reads the state from the store when clicked, not from the tile's copy, so a callback kept
    // from an older tile toggles the stopwatch as it is now.
    return [store] { store->setStopwatch(store->stopwatch().toggled(store->now())); };
}

std::function<void()> resetStopwatch(DockStore* store)
{
    // Puts a newly constructed state in place of the old one, whether or not the stopwatch was
    // running.
    return [store] { store->setStopwatch(StopwatchState{}); };
}

} // namespace

QList<DockWidgetView::LiveBody::Action> StopwatchTile::actions() const
{
    // The names match those in controlRects(). The first label follows the tile's copy of the
    // state and says what a click will do.
    return {{QStringLiteral("toggle"),
             m_state.isRunning() ? stopwatchText(QT_TRANSLATE_NOOP("Stopwatch", "Pause stopwatch")) : stopwatchText(QT_TRANSLATE_NOOP("Stopwatch", "Start stopwatch")),
             toggleStopwatch(m_store)},
            {QStringLiteral("reset"), stopwatchText(QT_TRANSLATE_NOOP("Stopwatch", "Reset stopwatch")), resetStopwatch(m_store)}};
}

std::function<void()> StopwatchTile::controlAt(
    const QRectF& body, const DockWidgetView::Face& face, const QPointF& point) const
{
    // The same digit count as in paintBody() is needed here, or the clickable areas would drift
    // from the drawn buttons.
    const Layout parts = layout(body, face, m_minuteDigits);
    if (parts.toggle.contains(point))
        return toggleStopwatch(m_store);
    if (parts.reset.contains(point))
        return resetStopwatch(m_store);
    // The caption, the digits and the gaps have no action of their own.
    return {};
}

QList<std::pair<QString, QRectF>> StopwatchTile::controlRects(const QRectF& body, const DockWidgetView::Face& face) const
{
    const Layout parts = layout(body, face, m_minuteDigits);
    return {{QStringLiteral("toggle"), parts.toggle}, {QStringLiteral("reset"), parts.reset}};
}

QString StopwatchTile::toolTipAt(const QRectF& body, const DockWidgetView::Face& face, const QPointF& point) const
{
    const Layout parts = layout(body, face, m_minuteDigits);
    if (parts.toggle.contains(point))
        return m_state.isRunning() ? stopwatchText(QT_TRANSLATE_NOOP("Stopwatch", "Pause stopwatch")) : stopwatchText(QT_TRANSLATE_NOOP("Stopwatch", "Start stopwatch"));
    if (parts.reset.contains(point))
        return stopwatchText(QT_TRANSLATE_NOOP("Stopwatch", "Reset stopwatch"));
    return {};
}

std::optional<double> StopwatchTile::timelineInterval() const
{
    // A tenth matches the last digit shown. A paused reading does not change, so it needs no
    // regular repaint.
    if (m_state.isRunning())
        return 0.1;
    return std::nullopt;
}

} // namespace morvick
