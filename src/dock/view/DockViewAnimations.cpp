#include "dock/view/DockTileAnimations.h"
#include "dock/view/DockView.h"

#include <algorithm>

namespace morvick {

bool DockView::stepTransitions(double timestamp)
{
    bool running = false;
    const auto started = [timestamp](std::optional<double>& start) {
        if (*start < 0)
            start = timestamp;
        return timestamp - *start;
    };
    const auto step = [&](DockTileNode& node) {
        if (!node.transitionStart && !node.motionStart && !node.morphStart && !node.growStart)
            return;
        const QRectF before = dirtyBounds(node);
        if (node.transitionStart) {
            const double t = started(node.transitionStart);
            const DockTileAnimations::Transition transition
                = node.slot.kind == DockSlot::Kind::gap ? DockTileAnimations::gapFade(t, !node.leaving)
                : node.leaving                          ? DockTileAnimations::removal(t)
                                                        : DockTileAnimations::insertion(t);
            node.transitionScale = transition.scale;
            node.transitionOpacity = transition.opacity;
            if (transition.done)
                node.transitionStart.reset();
        }
        if (node.growStart) {
            const double t = started(node.growStart);
            node.growScale = DockTileAnimations::trashGrowScale(node.growFrom, node.face.fixedScale, t);
            if (t >= DockTileAnimations::trashGrowDuration) {
                node.growScale = node.face.fixedScale;
                node.growStart.reset();
            }
        }
        if (node.motionStart) {
            const DockTileAnimations::TrashMotion motion
                = DockTileAnimations::trashMotion(started(node.motionStart));
            node.motionScale = motion.scale;
            node.motionAngle = motion.angle;
            if (motion.done)
                node.motionStart.reset();
        }
        if (node.morphStart) {
            const double t = started(node.morphStart);
            const bool toIcon = !node.face.widget.has_value();
            node.morph = DockTileAnimations::faceDissolve(toIcon, t);
            if (t >= DockTileAnimations::faceDissolveDuration(toIcon)) {
                node.morph = 1;
                node.morphStart.reset();
                node.morphFrom = QImage();
            }
        }
        running = running || node.transitionStart || node.motionStart || node.morphStart || node.growStart;
        invalidateNode(node, before);
    };
    for (auto& node : m_nodes)
        step(*node);
    for (auto& node : m_leaving)
        step(*node);
    // A tile whose removal has played is gone.
    std::erase_if(m_leaving, [this](const std::unique_ptr<DockTileNode>& node) {
        if (node->transitionStart)
            return false;
        update(dirtyBounds(*node).toAlignedRect());
        return true;
    });
    return running;
}

} // namespace morvick
