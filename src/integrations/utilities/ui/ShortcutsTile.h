#pragma once

#include "integrations/utilities/ShortcutsAppService.h"
#include "widgets/framework/ui/DockWidgetView.h"

namespace morvick {

class DockStore;

// The texts a shortcut's run shows in the tile and the card.
QString shortcutStatusText(const std::optional<ShortcutsAppService::RunState>& state);
QString shortcutRunHelp(const QString& name, const std::optional<ShortcutsAppService::RunState>& state);
// A run's glyph in `box`: play in the accent colour with no run, three dots
// while it runs, a green check after success, an orange mark after failure.
void drawShortcutStatusGlyph(QPainter& painter, const QRectF& box,
                             const std::optional<ShortcutsAppService::RunState>& state, bool dark, const QColor& accent,
                             double displayScale);

// The Shortcuts tile: the pinned shortcuts (at most two) as rows that run on
// a click and show their last run; with none pinned, an invitation whose
// click opens the card.
class ShortcutsTile final : public DockWidgetView::LiveBody {
public:
    struct Row {
        AppShortcut shortcut;
        std::optional<ShortcutsAppService::RunState> state;
        bool operator==(const Row&) const = default;
    };

    ShortcutsTile(ShortcutsAppService& service, QList<Row> rows);
    static std::shared_ptr<const DockWidgetView::LiveBody> make(DockStore& store);

    const QList<Row>& rows() const { return m_rows; }
    // Where each row stands in the body.
    QList<QRectF> rowRects(const QRectF& body, const DockWidgetView::Face& face) const;

    bool sameAs(const LiveBody& other) const override;
    void paintBody(QPainter& painter, const QRectF& body, const DockWidgetView::Face& face) const override;
    void paintCompact(QPainter& painter, const QRectF& tile, const DockWidgetView::Face& face) const override;
    QString accessibilityValue() const override;
    QList<Action> actions() const override;
    std::function<void()> controlAt(
        const QRectF& body, const DockWidgetView::Face& face, const QPointF& point) const override;
    QString toolTipAt(const QRectF& body, const DockWidgetView::Face& face, const QPointF& point) const override;
    std::optional<double> timelineInterval() const override;
    // Each row is a control named "run:" and its shortcut's id; the one the
    // pointer rests on is filled more strongly.
    QList<std::pair<QString, QRectF>> controlRects(const QRectF& body, const DockWidgetView::Face& face) const override;
    bool hoversAt(const QRectF& body, const DockWidgetView::Face& face, const QPointF& point) const override;
    // Rows pinned or unpinned scale and fade in or out as the others glide;
    // a row's new run state swaps its glyph with a short fade.
    std::optional<double> transitionFrom(const LiveBody& earlier) const override;

    static constexpr double listSeconds = 0.5;
    static constexpr double glyphSeconds = 0.22;

private:
    struct RowLook {
        double opacity = 1;
        double scale = 1;
        double hover = 0; // 0 resting … 1 the pointer rests on it
        // The glyph it had, fading out as the new one fades in.
        std::optional<std::optional<ShortcutsAppService::RunState>> glyphFrom;
        double glyphProgress = 1;
    };
    void paintRow(QPainter& painter, const Row& row, const QRectF& rect, bool tall, const DockWidgetView::Face& face,
                  const RowLook& look) const;
    void paintInvitation(QPainter& painter, const QRectF& body, const DockWidgetView::Face& face) const;
    QStringList pinnedIDs() const;

    ShortcutsAppService* m_service;
    QList<Row> m_rows;
};

} // namespace morvick
