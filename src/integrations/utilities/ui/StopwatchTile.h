#pragma once

#include "model/StopwatchState.h"
#include "widgets/framework/ui/DockWidgetView.h"

namespace morvick {

class DockStore;

// What a stopwatch tile keeps while it shows: how many minute digits its
// frame fits. It only grows, so the tile keeps its width after a reset.
class StopwatchTileState final : public DockWidgetView::LiveState {
public:
    int minuteDigits = 2;
};

// The stopwatch tile: a caption over minutes, seconds and tenths, with a
// start/pause button and a reset button. The one stopwatch of the program
// lives in the store, so every stopwatch tile shows the same one; while it
// runs the digits are redrawn every tenth of a second the dock shows.
class StopwatchTile final : public DockWidgetView::LiveBody {
public:
    StopwatchTile(DockStore& store, StopwatchState state, int minuteDigits = 2);
    static std::shared_ptr<const DockWidgetView::LiveBody> make(
        DockStore& store, const std::shared_ptr<DockWidgetView::LiveState>& state = {});
    // The minute digits of a shown text ("100:00.0" has three), never under two.
    static int minuteDigitsOf(const QString& text);

    struct Layout {
        QRectF caption;
        QRectF digits;
        QRectF toggle;
        QRectF reset;
    };
    static Layout layout(const QRectF& body, const DockWidgetView::Face& face, int minuteDigits = 2);
    static double digitsSize(const DockWidgetMetrics& metrics);

    bool sameAs(const LiveBody& other) const override;
    void paintBody(QPainter& painter, const QRectF& body, const DockWidgetView::Face& face) const override;
    void paintCompact(QPainter& painter, const QRectF& tile, const DockWidgetView::Face& face) const override;
    QString accessibilityValue() const override;
    QList<Action> actions() const override;
    std::function<void()> controlAt(
        const QRectF& body, const DockWidgetView::Face& face, const QPointF& point) const override;
    QString toolTipAt(const QRectF& body, const DockWidgetView::Face& face, const QPointF& point) const override;
    QList<std::pair<QString, QRectF>> controlRects(const QRectF& body, const DockWidgetView::Face& face) const override;
    std::optional<double> timelineInterval() const override;

private:
    DockStore* m_store;
    StopwatchState m_state;
    int m_minuteDigits;
};

} // namespace morvick
