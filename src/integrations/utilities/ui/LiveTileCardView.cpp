/*
 * Shows a dock tile as a widget that rebuilds its content and repaints. A change of a source or a
 * tick of the timeline leads to refresh, which builds new content into m_face, sets the time it
 * shows and asks for a repaint. Painting, hit tests and tool tips take their layout from shownFace
 * and tileRect, so a click meets what is drawn. A press merely notes that it hit a control; the
 * action runs on release.
 */
#include "integrations/utilities/ui/LiveTileCardView.h"

#include "foundation/Observable.h"
#include "widgets/framework/DockWidgetFrame.h"
#include "widgets/framework/ui/DockCardAnchor.h"
#include "widgets/framework/ui/DockCardControls.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <cmath>

namespace morvick {

LiveTileCardView::LiveTileCardView(DockWidgetView::Face face, double width, Builder build, QList<Observable*> sources,
                                   std::function<QDateTime()> now, QWidget* parent)
    : QWidget(parent)
    , m_face(std::move(face))
    , m_width(width)
    , m_build(std::move(build))
    , m_now(std::move(now))
{
    setObjectName(QStringLiteral("liveTile"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(int(std::ceil(m_face.iconSize + DockWidgetFrame::edgePadding)));
    setMouseTracking(true);
    // Null entries are skipped, so the list may hold a source that does not exist.
    for (Observable* source : sources)
        if (source)
            connect(source, &Observable::changed, this, &LiveTileCardView::refresh);
    connect(&m_timeline, &QTimer::timeout, this, &LiveTileCardView::refresh);
    refresh();
}

QSize LiveTileCardView::sizeHint() const { return {int(std::ceil(m_width)), height()}; }

QRectF LiveTileCardView::tileRect() const
{
    // The tile keeps its own width and is centred in the view: a tile of 200 in a view of 300
    // starts at 50.
    QRectF tile(0, 0, m_width, height());
    tile.moveCenter(QRectF(rect()).center());
    return tile;
}

QRectF LiveTileCardView::bodyRect() const { return DockWidgetView::bodyRect(tileRect(), shownFace()); }

QList<std::pair<QString, QRectF>> LiveTileCardView::controlRects() const
{
    const DockWidgetView::Face face = shownFace();
    return face.live ? face.live->controlRects(DockWidgetView::bodyRect(tileRect(), face), face)
                     : QList<std::pair<QString, QRectF>>{};
}

void LiveTileCardView::refresh()
{
    m_face.live = m_build ? m_build() : nullptr;
    const std::optional<double> interval = m_face.live ? m_face.live->timelineInterval() : std::nullopt;
    const QDateTime now = m_now ? m_now() : QDateTime();
    if (interval && *interval > 0 && now.isValid()) {
        const double seconds = now.toMSecsSinceEpoch() / 1000.0;
        // Rounds down to a whole step since the epoch: with an interval of 60, second 125.4
        // becomes 120. Rebuilds within one step therefore show the same time.
        m_face.time = QDateTime::fromMSecsSinceEpoch(qint64(std::llround(std::floor(seconds / *interval) * *interval * 1000)));
        // At least 1 ms, because a QTimer with an interval of 0 fires whenever the event loop is
        // idle.
        const int every = std::max(1, int(std::lround(*interval * 1000)));
        // A running timer of the right pace is left alone: starting it again would begin its wait
        // anew, and frequent source changes could put off the tick for good.
        if (!m_timeline.isActive() || m_timeline.interval() != every)
            m_timeline.start(every);
    } else {
        m_face.time = now;
        m_timeline.stop();
    }
    update();
}

DockWidgetView::Face LiveTileCardView::shownFace() const
{
    // Works on a copy and reads the surroundings at each call, so a change of style, accent or
    // screen scale shows at the next paint without a refresh.
    DockWidgetView::Face face = m_face;
    const DockCardEnvironment environment = DockCardEnvironment::of(this);
    face.style = environment.style;
    face.dark = environment.dark;
    face.accent = environment.accent;
    face.displayScale = devicePixelRatioF();
    return face;
}

void LiveTileCardView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    DockWidgetView::paint(painter, tileRect(), shownFace());
}

std::function<void()> LiveTileCardView::controlAt(const QPointF& point) const
{
    const DockWidgetView::Face face = shownFace();
    if (!face.live || !tileRect().contains(point))
        return {};
    // The tile inside its card keeps its buttons, which the dock's preview
    // of other kinds leaves out.
    return face.live->controlAt(DockWidgetView::bodyRect(tileRect(), face), face, point);
}

void LiveTileCardView::mousePressEvent(QMouseEvent* event)
{
    // Set anew on each press, so pressing another button while the left one is held cancels the
    // pending click.
    m_pressedControl = event->button() == Qt::LeftButton && bool(controlAt(event->position()));
    // A press beside the controls is ignored, which lets it pass on to the parent widget.
    event->setAccepted(m_pressedControl);
}

void LiveTileCardView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_pressedControl || event->button() != Qt::LeftButton)
        return;
    m_pressedControl = false;
    // What stands under the pointer now runs: a face rebuilt meanwhile
    // holds the current state.
    if (const std::function<void()> run = controlAt(event->position()))
        run();
}

bool LiveTileCardView::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const DockWidgetView::Face face = shownFace();
        const QString tip = face.live ? face.live->toolTipAt(bodyRect(), face, help->pos()) : QString();
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, this);
        // Handled even without a tip, so that the parent does not show its own in this place.
        return true;
    }
    return QWidget::event(event);
}

} // namespace morvick
