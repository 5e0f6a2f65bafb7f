/*
 * Paints a digital and an analog clock face into the rectangle it is given. The moment painted
 * comes from face.time, while the tiles themselves keep just what sameAs compares: the seconds
 * switch for one, an entry's time for the other. Both forms of the digital tile end in drawTime,
 * which fits the text to its line and centres it. The analog tile has a single drawing, used for
 * the body and the compact form alike.
 */
#include "integrations/utilities/ui/ClockTiles.h"

#include "integrations/utilities/ClockFormat.h"
#include "widgets/framework/DockWidgetFonts.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <numbers>

namespace morvick {
namespace {

// Draws the time on one line, its designator in the smaller rounded font;
// the whole shrinks down to 0.6 of its size to fit, and only then is cut.
void drawTime(QPainter& painter, const QRectF& line, const ClockFormat::TimeText& time, QFont font, QFont designator)
{
    // Measures the same three runs that are drawn below, so the width used for centring agrees
    // with what is painted. A negative designatorStart means there is no designator and the text
    // is one run.
    const auto widthAt = [&](double factor) {
        QFont f = font;
        f.setPointSizeF(font.pointSizeF() * factor);
        QFont d = designator;
        d.setPointSizeF(designator.pointSizeF() * factor);
        if (time.designatorStart < 0)
            return QFontMetricsF(f).horizontalAdvance(time.text);
        const QString before = time.text.left(time.designatorStart);
        const QString mark = time.text.mid(time.designatorStart, time.designatorLength);
        const QString after = time.text.mid(time.designatorStart + time.designatorLength);
        return QFontMetricsF(f).horizontalAdvance(before) + QFontMetricsF(d).horizontalAdvance(mark)
            + QFontMetricsF(f).horizontalAdvance(after);
    };
    double factor = 1;
    const double full = widthAt(1);
    // A text 120 wide on a line of 90 gets the factor 0.75; one 200 wide would need 0.45 and is
    // held at 0.6, leaving the clip to cut the rest. The test for full > 0 keeps an empty text
    // from dividing by zero.
    if (full > line.width() && full > 0)
        factor = std::max(0.6, line.width() / full);
    font.setPointSizeF(font.pointSizeF() * factor);
    designator.setPointSizeF(designator.pointSizeF() * factor);

    painter.save();
    painter.setClipRect(line);
    // Capped at the line's width so that a text still too wide starts at the left edge and loses
    // its end, not both ends.
    const double width = std::min(widthAt(factor), line.width());
    double x = line.center().x() - width / 2;
    // Centres the box from ascent to descent: with 20 and 6 the baseline lies 7 below the centre,
    // and the box reaches 13 to either side. The designator shares this baseline.
    const double baseline = line.center().y() + (QFontMetricsF(font).ascent() - QFontMetricsF(font).descent()) / 2;
    // Each run moves x on by its own advance, so the runs must be drawn in reading order. An empty
    // run occurs when the designator begins or ends the text.
    const auto run = [&](const QString& text, const QFont& f) {
        if (text.isEmpty())
            return;
        painter.setFont(f);
        painter.drawText(QPointF(x, baseline), text);
        x += QFontMetricsF(f).horizontalAdvance(text);
    };
    if (time.designatorStart < 0) {
        run(time.text, font);
    } else {
        run(time.text.left(time.designatorStart), font);
        run(time.text.mid(time.designatorStart, time.designatorLength), designator);
        run(time.text.mid(time.designatorStart + time.designatorLength), font);
    }
    painter.restore();
}

} // namespace

bool DigitalClockTile::sameAs(const LiveBody& other) const
{
    // The time is not compared, because it is the face and not the tile that carries it.
    const auto* clock = dynamic_cast<const DigitalClockTile*>(&other);
    return clock && clock->m_seconds == m_seconds;
}

void DigitalClockTile::paintBody(QPainter& painter, const QRectF& body, const DockWidgetView::Face& face) const
{
    const DockWidgetMetrics m = DockWidgetView::metrics(face);
    const QFont weekdayFont = DockWidgetFont{9, QFont::Medium, DockFontDesign::standard, false}.font(m);
    const QFont timeFont = DockWidgetFont{24, QFont::Medium, DockFontDesign::rounded, false}.font(m);
    // The size has a floor of 9 times the text scale: with a text scale of 1 and a scale of 0.8
    // the first term is about 8, so 9 wins. Zoom comes last and so enlarges the floor as well.
    const double designatorSize
        = std::max(m.rounded(10 * m.textScale * m.scale), 9 * m.textScale) * m.zoom;
    const QFont designatorFont = DockWidgetFont::pins(m)
        ? DockPinnedFonts::font(DockFontDesign::rounded, designatorSize, designatorSize / m.zoom, QFont::Medium)
        : [&] {
              QFont f = timeFont;
              f.setPointSizeF(designatorSize);
              return f;
          }();
    const double spacing = m.rounded(3 * m.scale) * m.zoom;
    const double weekdayHeight = QFontMetricsF(weekdayFont).height();
    const double timeHeight = QFontMetricsF(timeFont).height();
    // Weekday, gap and time are centred as one block: heights of 12, 3 and 30 put the top 22.5
    // above the centre.
    const double top = body.center().y() - (weekdayHeight + spacing + timeHeight) / 2;

    painter.save();
    painter.setFont(weekdayFont);
    painter.setPen(DockWidgetView::secondaryText(face.dark));
    painter.drawText(QRectF(body.left(), top, body.width(), weekdayHeight), Qt::AlignCenter,
                     ClockFormat::weekday(face.time));
    painter.setPen(DockWidgetView::primaryText(face.dark));
    drawTime(painter, QRectF(body.left(), top + weekdayHeight + spacing, body.width(), timeHeight),
             ClockFormat::time(face.time, m_seconds), timeFont, designatorFont);
    painter.restore();
}

void DigitalClockTile::paintCompact(QPainter& painter, const QRectF& tile, const DockWidgetView::Face& face) const
{
    const DockWidgetMetrics m = DockWidgetView::metrics(face);
    QFont font = DockWidgetFont{15, QFont::Medium, DockFontDesign::rounded, false}.font(m);
    QFont designator = font;
    designator.setPointSizeF(font.pointSizeF() * 0.6);
    painter.save();
    painter.setPen(DockWidgetView::primaryText(face.dark));
    // Passes false where the body passes m_seconds, so both digital kinds look alike when compact.
    drawTime(painter, tile, ClockFormat::time(face.time, false), font, designator);
    painter.restore();
}

bool AnalogClockTile::sameAs(const LiveBody& other) const
{
    const auto* clock = dynamic_cast<const AnalogClockTile*>(&other);
    // Compares whole seconds, the pace of the hands: two entries within the same second count as
    // one face.
    return clock && clock->m_time.toSecsSinceEpoch() == m_time.toSecsSinceEpoch();
}

QString AnalogClockTile::accessibilityValue() const { return ClockFormat::spokenTime(m_time); }

void AnalogClockTile::paintBody(QPainter& painter, const QRectF& body, const DockWidgetView::Face& face) const
{
    (void)face;
    // The radius leaves a margin of 6, so a body whose shorter side is 12 or less draws nothing.
    const double r = radius(body.size());
    if (r <= 0)
        return;
    const QPointF centre = body.center();
    // Angles are in radians, clockwise from twelve o'clock; the cosine is subtracted because y
    // grows downwards. A quarter turn thus points right, and a negative distance lands on the
    // opposite side of the centre.
    const auto at = [&](double angle, double distance) {
        return QPointF(centre.x() + distance * std::sin(angle), centre.y() - distance * std::cos(angle));
    };
    const auto pen = [](QColor colour, double width) {
        QPen p(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin);
        p.setMiterLimit(10);
        return p;
    };

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // The face stays white in both appearances.
    painter.setBrush(QColor::fromRgbF(1, 1, 1, 0.9));
    painter.drawEllipse(centre, r, r);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(pen(QColor::fromRgbF(0, 0, 0, 0.45), 1));
    for (int mark = 0; mark < 12; ++mark) {
        const double angle = mark * std::numbers::pi / 6;
        painter.drawLine(at(angle, 0.80 * r), at(angle, 0.91 * r));
    }
    const ClockFormat::Hands hands = ClockFormat::hands(face.time.time());
    painter.setPen(pen(Qt::black, 2.5));
    painter.drawLine(centre, at(hands.hour, 0.5 * r));
    painter.setPen(pen(Qt::black, 1.8));
    painter.drawLine(centre, at(hands.minute, 0.74 * r));
    painter.setPen(pen(QColor(255, 59, 48), 0.8));
    // Drawn last, over the other hands, with a tail of 0.15 r behind the centre that comes from
    // the negative distance.
    painter.drawLine(at(hands.second, -0.15 * r), at(hands.second, 0.79 * r));
    painter.restore();
}

void AnalogClockTile::paintCompact(QPainter& painter, const QRectF& tile, const DockWidgetView::Face& face) const
{
    paintBody(painter, tile, face);
}

} // namespace morvick
