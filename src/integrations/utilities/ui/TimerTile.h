#pragma once

#include "model/TimerState.h"
#include "widgets/framework/ui/DockWidgetView.h"

namespace morvick {

class DockStore;

// The focus timer's tile: a ring of the time left with the minutes in it,
// the phase's name, and start/pause and reset buttons. It reads the store's
// timer and changes it only through the store's operations.
class TimerTile final : public DockWidgetView::LiveBody {
public:
    static constexpr double ringLineWidth = 3;

    TimerTile(DockStore& store, TimerState state, int idleMinutes);
    static std::shared_ptr<const DockWidgetView::LiveBody> make(DockStore& store);
    // Pauses a running timer, resumes a paused one, starts a focus phase
    // when idle: what the tile's play button and the card's main button do.
    static void togglePlayback(DockStore& store);

    struct Layout {
        QRectF ring;
        QRectF title;
        QRectF play;
        QRectF reset;
    };
    static Layout layout(const QRectF& body, const DockWidgetView::Face& face);
    // The text in the ring at `now`.
    QString digits(const QDateTime& now) const;
    // The share of the ring drawn at `now` (the time left).
    // A ring that may not animate moves only when its digits change, so it
    // shows the share left at the last change of the text.
    double strokeEnd(const QDateTime& now, bool animates = true) const;
    // Paints a ring of `share` with `text` in it; the card draws a larger one.
    static void paintRing(QPainter& painter, const QRectF& ring, double share, const QString& text, bool active,
                          const QColor& accent, bool dark, const QFont& font);

    bool sameAs(const LiveBody& other) const override;
    void paintBody(QPainter& painter, const QRectF& body, const DockWidgetView::Face& face) const override;
    void paintCompact(QPainter& painter, const QRectF& tile, const DockWidgetView::Face& face) const override;
    QString accessibilityValue() const override;
    QList<Action> actions() const override;
    std::function<void()> controlAt(
        const QRectF& body, const DockWidgetView::Face& face, const QPointF& point) const override;
    QString toolTipAt(const QRectF& body, const DockWidgetView::Face& face, const QPointF& point) const override;
    std::optional<double> timelineInterval() const override;

private:
    DockStore* m_store;
    TimerState m_state;
    int m_idleMinutes;
};

} // namespace morvick
