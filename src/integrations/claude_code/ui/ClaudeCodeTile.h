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
    QString accessibilityValue() const override;
    QList<Action> actions() const override;
    std::function<void()> controlAt(
        const QRectF& body, const DockWidgetView::Face& face, const QPointF& point) const override;
    QString toolTipAt(const QRectF& body, const DockWidgetView::Face& face, const QPointF& point) const override;
    // A new status plays for 0.2 s.
    std::optional<double> transitionFrom(const LiveBody& earlier) const override;
    static constexpr double statusTransitionSeconds = 0.2;

    // The capsule's click: connect the hooks, or restart the endpoint.
    static void connectOrRetry(ClaudeCodeService& service);

private:
    ClaudeCodeService* m_service;
    ClaudeCodeViewModel::Tile m_content;
};

} // namespace morvick
