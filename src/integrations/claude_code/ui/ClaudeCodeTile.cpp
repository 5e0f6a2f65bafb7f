/*
 * Draws the agent's tile from a snapshot of the service's state and handles clicks on its capsule.
 * make() takes the snapshot, and the content then stays fixed, so a change in the service shows
 * only through a newly made body. sameAs() and transitionFrom() compare two such bodies, and the
 * paint methods blend from the earlier one while a transition plays. Only the capsule's actions
 * reach back to the service, through a pointer that must stay valid as long as they can run.
 */
#include "integrations/claude_code/ui/ClaudeCodeTile.h"

#include "dock/model/DockStore.h"
#include "integrations/claude_code/ui/AgentActivityPainter.h"

#include <QPainter>

namespace morvick {

namespace {

// Fills in the settled look only; paintBody() adds the values for a playing change.
AgentActivityPainter::TileContent painterContent(const ClaudeCodeViewModel::Tile& tile)
{
    AgentActivityPainter::TileContent content;
    content.title = tile.title;
    content.status = tile.status;
    content.flags = {tile.working, tile.needsAttention, tile.completed};
    content.others = tile.others;
    content.capsule = tile.capsule;
    return content;
}

} // namespace

ClaudeCodeTile::ClaudeCodeTile(ClaudeCodeService& service, ClaudeCodeViewModel::Tile content)
    : m_service(&service)
    , m_content(std::move(content))
{
}

std::shared_ptr<const DockWidgetView::LiveBody> ClaudeCodeTile::make(DockStore& store)
{
    // Read all at once, with the current time, so the status text and flags belong to the same
    // moment.
    ClaudeCodeService& service = store.claudeCode();
    return std::make_shared<ClaudeCodeTile>(service,
        ClaudeCodeViewModel::tile(service.summary(), service.installed(), service.listening(),
            QDateTime::currentDateTime()));
}

bool ClaudeCodeTile::sameAs(const LiveBody& other) const
{
    // Only the content counts, not the service behind it. A body of another type is never the
    // same.
    const auto* tile = dynamic_cast<const ClaudeCodeTile*>(&other);
    return tile && tile->m_content == m_content;
}

namespace {

AgentActivityPainter::Flags tileFlags(const ClaudeCodeViewModel::Tile& tile)
{
    return {tile.working, tile.needsAttention, tile.completed};
}

} // namespace

void ClaudeCodeTile::paintBody(QPainter& painter, const QRectF& body, const DockWidgetView::Face& face) const
{
    AgentActivityPainter::TileContent content = painterContent(m_content);
    if (face.transition && face.transition->liveFrom) {
        // The earlier body may be of another type, and then there is no old status or glyph to
        // blend from.
        if (const auto* earlier = dynamic_cast<const ClaudeCodeTile*>(face.transition->liveFrom.get())) {
            const double elapsed = face.transition->elapsed;
            content.statusFrom = earlier->m_content.status;
            content.flagsFrom = tileFlags(earlier->m_content);
            content.progress = AgentActivityPainter::statusProgress(elapsed);
            // Needs flagsFrom, set above, since the glyph's progress depends on which two glyphs
            // are swapped.
            content.glyphProgress = AgentActivityPainter::glyphProgress(content.flagsFrom, content.flags, elapsed);
            content.glyphScale = glyphScale(face);
        }
    } else if (face.transition) {
        content.glyphScale = glyphScale(face);
    }
    AgentActivityPainter::paintTile(painter, body, DockWidgetView::metrics(face), content, {face.accent, face.dark});
}

double ClaudeCodeTile::glyphScale(const DockWidgetView::Face& face) const
{
    if (!face.transition)
        return 1;
    // Coming into view on a finished turn, the check bounces.
    if (face.transition->appearing)
        return m_content.completed ? AgentActivityPainter::bounceScale(face.transition->elapsed) : 1;
    // liveFrom may be null; the cast then gives null as well and the scale stays 1.
    const auto* earlier = dynamic_cast<const ClaudeCodeTile*>(face.transition->liveFrom.get());
    // The bounce marks a turn finishing, and the glyph leaving its check.
    if (!earlier || earlier->m_content.completed == m_content.completed)
        return 1;
    return AgentActivityPainter::bounceScale(face.transition->elapsed);
}

std::optional<double> ClaudeCodeTile::transitionFrom(const LiveBody& earlier) const
{
    const auto* tile = dynamic_cast<const ClaudeCodeTile*>(&earlier);
    if (!tile)
        return std::nullopt;
    std::optional<double> seconds;
    // Other changes play nothing: if only the count of other sessions goes from 1 to 2, the result
    // stays empty.
    if (tile->m_content.status != m_content.status
        || !AgentActivityPainter::sameGlyph(tileFlags(tile->m_content), tileFlags(m_content)))
        seconds = statusTransitionSeconds;
    // Replaces the shorter time set above. The bounce and the check's swap run side by side, so
    // the longer of the two is taken and neither is cut off.
    if (tile->m_content.completed != m_content.completed)
        seconds = std::max(AgentActivityPainter::bounceSeconds, AgentActivityPainter::completionSwapSeconds);
    return seconds;
}

QString ClaudeCodeTile::toolTipAt(const QRectF& body, const DockWidgetView::Face& face, const QPointF& point) const
{
    // Worked out from the same body, metrics and content as the painting, so the tooltip's area
    // follows the drawn capsule.
    const QRectF capsule
        = AgentActivityPainter::capsuleRect(body, DockWidgetView::metrics(face), painterContent(m_content));
    if (capsule.isEmpty() || !capsule.contains(point))
        return {};
    return m_content.capsuleTooltip;
}

void ClaudeCodeTile::paintCompact(QPainter& painter, const QRectF& tile, const DockWidgetView::Face& face) const
{
    // A centred square sized from the icon: an iconSize of 50 gives a side of 21.
    QRectF glyph(0, 0, 0.42 * face.iconSize, 0.42 * face.iconSize);
    glyph.moveCenter(tile.center());
    const auto* earlier = face.transition ? dynamic_cast<const ClaudeCodeTile*>(face.transition->liveFrom.get()) : nullptr;
    const AgentActivityPainter::Flags flags = tileFlags(m_content);
    // Without an earlier tile both ends are the same and the progress is 1, which paints the
    // settled glyph.
    const AgentActivityPainter::Flags from = earlier ? tileFlags(earlier->m_content) : flags;
    AgentActivityPainter::paintGlyphChange(painter, glyph, from, flags, face.accent,
        earlier ? AgentActivityPainter::glyphProgress(from, flags, face.transition->elapsed) : 1, glyphScale(face));
}

std::optional<double> ClaudeCodeTile::appearanceTransition() const
{
    if (!m_content.completed)
        return std::nullopt;
    return AgentActivityPainter::bounceSeconds;
}

std::optional<double> ClaudeCodeTile::timelineInterval() const
{
    // Only a completed turn's status text is worked out from the clock, so other states need no
    // timed reread.
    if (!m_content.completed)
        return std::nullopt;
    return 60.0;
}

QString ClaudeCodeTile::accessibilityValue() const
{
    return ClaudeCodeViewModel::tileAccessibilityValue(m_content);
}

QList<DockWidgetView::LiveBody::Action> ClaudeCodeTile::actions() const
{
    if (!m_content.capsule)
        return {};
    // The callback captures the service pointer and not this tile, so it can still run after the
    // body has been replaced.
    ClaudeCodeService* service = m_service;
    return {{QStringLiteral("ClaudeCodeConnect"), *m_content.capsule, [service] { connectOrRetry(*service); }}};
}

std::function<void()> ClaudeCodeTile::controlAt(
    const QRectF& body, const DockWidgetView::Face& face, const QPointF& point) const
{
    const QRectF capsule
        = AgentActivityPainter::capsuleRect(body, DockWidgetView::metrics(face), painterContent(m_content));
    if (capsule.isEmpty() || !capsule.contains(point))
        return {};
    ClaudeCodeService* service = m_service;
    return [service] { connectOrRetry(*service); };
}

void ClaudeCodeTile::connectOrRetry(ClaudeCodeService& service)
{
    // Looks at the service at the time of the click, not at the snapshot: if the hooks were
    // installed since the capsule was drawn, a click on Connect restarts the endpoint.
    if (!service.installed()) {
        service.setHooksInstalled(true);
        return;
    }
    service.stop();
    service.start();
}

} // namespace morvick
