#include "dock/view/DockView.h"
#include "widgets/framework/DockInteractionState.h"
#include "widgets/framework/DockTileAnimations.h"

#include <algorithm>

namespace morvick {

namespace {
// The pressable style's ease, each way.
constexpr double pressSeconds = 0.13;
// A slider's knob fades in and out as the pointer comes onto it and leaves.
constexpr double controlHoverSeconds = 0.12;
// How many interrupted changes a body that carries them on is told of: a
// longer chain of changes, each cut short, keeps only the latest.
constexpr int interruptedChainLimit = 4;

// `transition` as it stands now, its chain of interrupted changes cut at the limit.
std::shared_ptr<const DockWidgetView::FaceTransition> frozenFaceTransition(const DockWidgetView::FaceTransition& transition,
                                                                          int depth = 1)
{
    auto frozen = std::make_shared<DockWidgetView::FaceTransition>(transition);
    frozen->interrupted = transition.interrupted && depth < interruptedChainLimit
        ? frozenFaceTransition(*transition.interrupted, depth + 1)
        : nullptr;
    return frozen;
}
} // namespace

void DockView::startFaceTransition(DockTileNode& node, const DockWidgetView::Face& before,
                                   const DockWidgetView::Face& after)
{
    // Motion only while the dock is seen and allowed to move; otherwise the
    // change shows at once. A button's answer to a click moves unless the
    // system asks for reduced motion.
    const bool answersClick = before.live && after.live && after.live->answersClickFrom(*before.live);
    if (!(answersClick ? motionAllowed() : animationsAllowed()) || !m_deps.interaction.isDockVisible()
        || before.kind != after.kind) {
        node.faceTransition.reset();
        node.faceTransitionStart.reset();
        node.faceDrawnFrom = QImage();
        return;
    }
    DockWidgetView::FaceTransition transition;
    double seconds = 0;
    bool springs = false;
    if (before.live && after.live) {
        if (const std::optional<double> length = after.live->transitionFrom(*before.live)) {
            transition.liveFrom = before.live;
            transition.timeFrom = before.time;
            seconds = *length;
        }
    } else if (after.kind == DockWidgetKind::systemSettings && before.settingsActions != after.settingsActions) {
        transition.settingsActionsFrom = before.settingsActions;
        seconds = DockTileAnimations::dockSpringSettlingDuration();
        springs = true;
    }
    // A change that shows at once lets one that plays go on to the new content.
    if (seconds <= 0)
        return;
    transition.progress = 0;
    // An earlier change still plays: this one starts from what it drew. A
    // body that carries it on itself is told how far it came (and plays as
    // long as what is left of it, at least); otherwise the picture drawn
    // now fades into the new change.
    const bool interrupts = node.faceTransitionStart && node.faceTransition;
    QImage drawnFrom;
    if (interrupts && after.live && after.live->continuesInterruptedChange()) {
        transition.interrupted = frozenFaceTransition(*node.faceTransition);
        seconds = std::max(seconds, node.faceTransitionSeconds - node.faceTransition->elapsed);
    } else if (interrupts) {
        drawnFrom = node.widgetFace.isNull() ? renderWidgetFace(node, widgetFaceSize(node)) : node.widgetFace;
    }
    node.faceDrawnFrom = drawnFrom;
    node.faceTransition = transition;
    node.faceTransitionStart = -1;
    node.faceTransitionSeconds = seconds;
    node.faceTransitionSprings = springs;
    m_animationClock->start();
}

void DockView::startFaceAppearance(DockTileNode& node)
{
    if (!node.face.widget || !node.face.widget->live || !animationsAllowed() || !m_deps.interaction.isDockVisible())
        return;
    const std::optional<double> seconds = node.face.widget->live->appearanceTransition();
    if (!seconds || *seconds <= 0)
        return;
    DockWidgetView::FaceTransition transition;
    transition.appearing = true;
    transition.progress = 0;
    node.faceDrawnFrom = QImage();
    node.faceTransition = transition;
    node.faceTransitionStart = -1;
    node.faceTransitionSeconds = *seconds;
    node.faceTransitionSprings = false;
    node.widgetFace = QImage();
    m_animationClock->start();
}

void DockView::setPressedIcon(DockTileNode& node, std::optional<qsizetype> icon)
{
    if (icon)
        node.pressedIcon = icon;
    aimPress(node, icon.has_value());
}

void DockView::setPressedControl(DockTileNode& node, std::optional<QPointF> at)
{
    if (at)
        node.pressedControl = at;
    aimPress(node, at.has_value());
}

void DockView::aimPress(DockTileNode& node, bool held)
{
    if (node.press.aim(held, animationsAllowed())) {
        m_animationClock->start();
        return;
    }
    if (!node.press.on) {
        node.pressedIcon.reset();
        node.pressedControl.reset();
    }
    node.widgetFace = QImage();
    invalidateNode(node, dirtyBounds(node));
}

void DockView::setControlHovered(DockTileNode& node, bool hovered)
{
    if (hovered == node.controlHover.on)
        return;
    if (node.controlHover.aim(hovered, animationsAllowed())) {
        m_animationClock->start();
        return;
    }
    node.widgetFace = QImage();
    invalidateNode(node, dirtyBounds(node));
}

bool DockView::stepTransitions(double timestamp)
{
    bool running = false;
    const auto started = [timestamp](std::optional<double>& start) {
        if (*start < 0)
            start = timestamp;
        return timestamp - *start;
    };
    const auto step = [&](DockTileNode& node) {
        if (!node.transitionStart && !node.motionStart && !node.morphStart && !node.faceTransitionStart
            && !node.press.started && !node.controlHover.started && !node.growStart)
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
        if (node.faceTransitionStart && node.faceTransition) {
            const double t = started(node.faceTransitionStart);
            const double linear = std::clamp(t / node.faceTransitionSeconds, 0.0, 1.0);
            // The dock spring, or an ease-out.
            node.faceTransition->progress
                = node.faceTransitionSprings ? DockTileAnimations::dockSpring(t) : 1 - (1 - linear) * (1 - linear);
            node.faceTransition->elapsed = std::min(t, node.faceTransitionSeconds);
            if (t >= node.faceTransitionSeconds) {
                node.faceTransition.reset();
                node.faceTransitionStart.reset();
                node.faceDrawnFrom = QImage();
            }
            node.widgetFace = QImage();
        } else {
            node.faceTransitionStart.reset();
            node.faceDrawnFrom = QImage();
        }
        if (node.press.started) {
            node.press.step(timestamp, pressSeconds);
            if (!node.press.started && !node.press.on) {
                node.pressedIcon.reset();
                node.pressedControl.reset();
            }
            node.widgetFace = QImage();
        }
        if (node.controlHover.started) {
            node.controlHover.step(timestamp, controlHoverSeconds);
            node.widgetFace = QImage();
        }
        running = running || node.transitionStart || node.motionStart || node.morphStart || node.faceTransitionStart
            || node.press.started || node.controlHover.started || node.growStart;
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
