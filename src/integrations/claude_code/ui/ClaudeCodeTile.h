#pragma once

#include "integrations/claude_code/ui/ClaudeCodeViewModel.h"
#include "widgets/framework/ui/DockWidgetView.h"

#include <memory>

namespace morvick {

class DockStore;

// The Claude Code tile's live face: the current session's state, and the
// connect capsule while the hooks are missing or the endpoint is down.
class ClaudeCodeTile final : public DockWidgetView::LiveBody {
public:
    ClaudeCodeTile(ClaudeCodeService& service, ClaudeCodeViewModel::Tile content);
    static std::shared_ptr<const DockWidgetView::LiveBody> make(DockStore& store);

    const ClaudeCodeViewModel::Tile& content() const { return m_content; }

    bool sameAs(const LiveBody& other) const override;
    void paintBody(QPainter& painter, const QRectF& body, const DockWidgetView::Face& face) const override;
    void paintCompact(QPainter& painter, const QRectF& tile, const DockWidgetView::Face& face) const override;
    bool highlighted() const override { return m_content.needsAttention; }
    // A finished turn says when it ended ("Done at …", "Done yesterday"):
    // read again each minute, so the day turning over shows.
    std::optional<double> timelineInterval() const override;
    QString accessibilityValue() const override;
    QList<Action> actions() const override;
    std::function<void()> controlAt(
        const QRectF& body, const DockWidgetView::Face& face, const QPointF& point) const override;
    QString toolTipAt(const QRectF& body, const DockWidgetView::Face& face, const QPointF& point) const override;
    // A new status or glyph plays for 0.2 s; a turn finishing (or the next
    // one starting) also bounces the glyph and eases its check in or out.
    std::optional<double> transitionFrom(const LiveBody& earlier) const override;
    // Coming into view (the tile appears, or the dock slides in) on a
    // finished turn, the glyph bounces.
    std::optional<double> appearanceTransition() const override;
    // The glyph's bounce at this point of a playing change.
    double glyphScale(const DockWidgetView::Face& face) const;
    static constexpr double statusTransitionSeconds = 0.2;

    // The capsule's click: connect the hooks, or restart the endpoint.
    static void connectOrRetry(ClaudeCodeService& service);

private:
    ClaudeCodeService* m_service;
    ClaudeCodeViewModel::Tile m_content;
};

} // namespace morvick
