/*
 * Turns pointer movement into three effects: the magnification wave, the index of the tile under
 * the pointer, and cards that open by hovering. handleHover filters each phase, then converts the
 * point to a position along the tiles, which feeds the sampler and the hover intent. The sampler
 * passes its focus to the magnifier through a callback that has to be set before it starts, and
 * the intent calls openHoverCard. endHover takes it all back, and a delayed release frees what the
 * hover kept in memory once the wave has rested.
 */
#include "dock/interaction/ui/DockTooltipWindow.h"
#include "dock/model/DockStore.h"
#include "dock/view/DockView.h"
#include "dock/window/DockGeometry.h"
#include "foundation/Clock.h"
#include "model/DockItemURL.h"
#include "platform/Appearance.h"
#include "system/windows/WindowPreviewService.h"
#include "widgets/framework/DockCardEvents.h"
#include "widgets/framework/DockCardHoverIntent.h"
#include "widgets/framework/DockInteractionState.h"

#include <QEnterEvent>
#include <QHelpEvent>
#include <QToolTip>
#include <cmath>

namespace morvick {

void DockView::enterEvent(QEnterEvent* event)
{
    m_deps.hover.send(HoverPhase::at({event->position().x(), event->position().y()}));
}

// Takes only tooltip events and reports them handled even when there is no text, after hiding any
// tooltip left from another spot.
bool DockView::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    // A widget tile's control or settings icon explains itself.
    const auto* help = static_cast<QHelpEvent*>(event);
    const QPointF point = help->pos();
    QString text;
    if (const DockTileNode* node = nodeAt(point); node && node->face.widget) {
        DockWidgetView::Face face = *node->face.widget;
        // The icon size is scaled as in the view, so that the search for a control matches what
        // lies under the pointer.
        face.iconSize = m_content.iconSize * viewScale();
        text = DockWidgetView::toolTipAt(widgetContent(*node), face, point);
    }
    if (text.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(help->globalPos(), text, this);
    return true;
}

void DockView::leaveEvent(QEvent*)
{
    m_deps.hover.send(HoverPhase::ended());
    updateControlHover(std::nullopt);
}

// Uses the magnifier's own spans while it has any, and otherwise lays out m_input. Coordinate and
// length are both divided by the view scale: at 0.5, x = 300 in a view 800 wide becomes 600 of
// 1600.
std::optional<double> DockView::hoverFocusPosition(Point point) const
{
    const DockMagnifier::Geometry& geometry = m_deps.magnifier.geometry();
    DockTileSpans spans;
    if (!geometry.spans.empty())
        spans = {geometry.spans, geometry.separatorsBefore};
    else
        spans = DockLayout::tileSpans(m_input);
    const double f = viewScale();
    const bool vertical = isVertical(m_content.position);
    // The stack may not be centred in the panel when it is pinned to an edge
    // of a side dock, but it is always centred along the axis.
    const double coordinate = (vertical ? point.y : point.x) / f;
    const double length = (vertical ? height() : width()) / f;
    return DockGeometry::focusPosition(coordinate, length, spans.spans, spans.separatorsBefore, 0);
}

// A restoring session, a widget transition, a drag or a slide leaves the hover as it stands; an
// ended phase or a pointer out of reach goes through endHover. With a popover open the wave is
// left alone and only the card is looked after.
void DockView::handleHover(const HoverPhase& phase)
{
    DockInteractionState& interaction = m_deps.interaction;
    if (interaction.sessionRestoring() || m_widgetTransitionActive)
        return;
    if (interaction.isDragging() || interaction.isReceivingDrop())
        return;
    if (interaction.popoverDepth() != 0) {
        checkCardPointerExit();
        // The empty point is never used: without an active phase the flag is true, and
        // leaveHoverCard returns first.
        leaveHoverCard(phase.active.value_or(Point{}), !phase.active);
        return;
    }
    if (!phase.active) {
        endHover();
        return;
    }
    if (interaction.isSliding && interaction.isSliding())
        return;
    const bool magnification = m_deps.store.preferences().magnification;
    const Point point = *phase.active;
    const bool verticalWidget = m_key.showsWidget;
    // endHover clears the sampler's pointer but may leave its focus to ease out, so a receding
    // wave is passed on as not showing.
    const bool waveShowing = magnification && m_sampler->pointer && m_sampler->focus;
    if (!DockLayout::pointerInReach(point, {double(width()), double(height())}, m_content.position,
                                    m_content.iconSize, verticalWidget, waveShowing,
                                    m_deps.store.preferences().magnificationScale, viewScale())
             .inside) {
        endHover();
        return;
    }
    const std::optional<double> position = hoverFocusPosition(point);
    if (!position)
        return;
    // Where this move went, from the event itself: asking the window system
    // for the pointer would cost a round trip on every move.
    const Point mouse = screenPoint(point.toQPointF());
    // If the window shifts under a resting pointer, the local point changes but the screen point
    // does not. Such a move is dropped here.
    if (m_sampler->lastScreenPoint && *m_sampler->lastScreenPoint == mouse)
        return;
    m_sampler->lastScreenPoint = mouse;

    const std::optional<int> index = DockLayout::hoveredItemIndex(position, m_widgetTransitionActive, m_input.itemCount());
    if (index != m_pointer->index) {
        m_pointer->index = index;
        m_pointer->update();
    }
    QPointer<DockView> self(this);
    // An empty target is passed on as well, so the intent also hears of a pointer that is over
    // nothing to open.
    m_hoverIntent->schedule(hoverCardTarget(index), [self](const QString& key) {
        if (self)
            self->openHoverCard(key);
    });
    if (!magnification) {
        if (m_deps.magnifier.hasWave())
            m_deps.magnifier.clear(false);
        return;
    }
    const bool eases = animationsAllowed();
    m_sampler->eases = eases;
    m_sampler->apply = [self](const std::optional<DockHoverSampler::Focus>& focus) {
        if (!self)
            return;
        self->m_deps.magnifier.focus = focus;
        self->m_deps.magnifier.apply();
    };
    m_sampler->pointer = position;
    // Starts a wave where there was none. With easing, the focus begins with 0 as its second value
    // and the sampler takes over; without, it begins with 1, is applied at once, and the sampler
    // waits for the next move.
    if (!m_sampler->focus) {
        const DockHoverSampler::Focus focus{*position, eases ? 0.0 : 1.0};
        m_sampler->focus = focus;
        m_deps.magnifier.focus = focus;
        m_deps.magnifier.apply();
        if (eases)
            m_sampler->start();
    } else {
        m_sampler->start();
    }
}

// There are three endings. Without a focus, only a leftover wave is cleared; with easing, the
// sampler runs on without a pointer; without easing, focus and wave are dropped on the spot.
void DockView::endHover()
{
    m_hoverIntent->cancel();
    // Without magnification no tile comes back to rest to tell the hover is
    // over: its labels go all the same.
    if (!m_deps.magnifier.hasWave())
        scheduleHoverRelease();
    if (m_pointer->index) {
        m_pointer->index.reset();
        m_pointer->update();
    }
    const bool eases = animationsAllowed();
    m_sampler->eases = eases;
    if (!m_sampler->focus) {
        if (m_deps.magnifier.hasWave())
            m_deps.magnifier.clear(eases);
        return;
    }
    QPointer<DockView> self(this);
    m_sampler->apply = [self](const std::optional<DockHoverSampler::Focus>& focus) {
        if (!self)
            return;
        self->m_deps.magnifier.focus = focus;
        self->m_deps.magnifier.apply();
    };
    // The pointer goes but the focus stays for now, which leaves the sampler something to ease out
    // from. With the last screen point forgotten, a return to the same spot counts as a new move.
    m_sampler->pointer.reset();
    m_sampler->lastScreenPoint.reset();
    if (eases) {
        m_sampler->start();
    } else {
        m_sampler->focus.reset();
        m_sampler->stopLink();
        m_deps.magnifier.focus.reset();
        m_deps.magnifier.apply();
    }
}

// Unlike endHover, this detaches the sampler instead of letting it run the wave out, and leaves
// the easing to the magnifier.
void DockView::resetHover()
{
    m_sampler->detach();
    m_hoverIntent->cancel();
    m_deps.magnifier.clear(animationsAllowed());
    if (m_pointer->index) {
        m_pointer->index.reset();
        m_pointer->update();
    }
}

// Returns a key for openHoverCard: the bare ID for a widget's card, or the ID behind the preview
// prefix for window previews. Widgets are settled first, so a widget tile never falls through to
// previews.
std::optional<QString> DockView::hoverCardTarget(std::optional<int> index) const
{
    const DockInteractionState& interaction = m_deps.interaction;
    if (!index || m_selectedApplicationID || m_previewApplicationID || m_selectedShortcutID || m_showingClipboard
        || interaction.popoverDepth() > 0 || interaction.menuIsPresented() || interaction.isDragging()
        || interaction.isReceivingDrop() || interaction.isEditing())
        return std::nullopt;
    const DockApplication* application = applicationAt(*index);
    if (!application || isSpacerURL(application->url))
        return std::nullopt;
    const DockPreferences& preferences = m_deps.store.preferences();
    if (m_deps.store.widgetKind(*application))
        return preferences.openCardsOnHover ? std::optional(application->id) : std::nullopt;
    // Previews open on hover only where screen capture is already granted.
    if (preferences.windowPreviews && application->isRunning && m_deps.previews
        && m_deps.previews->accessGranted())
        return QStringLiteral("preview:") + application->id;
    return std::nullopt;
}

// The state may have changed since hoverCardTarget chose the key, so it is checked again. A key of
// preview:abc opens the previews of abc; any other key is taken as the ID itself.
void DockView::openHoverCard(const QString& key)
{
    const DockInteractionState& interaction = m_deps.interaction;
    if (m_selectedApplicationID || m_previewApplicationID || interaction.popoverDepth() > 0
        || interaction.menuIsPresented() || interaction.isDragging() || interaction.isReceivingDrop()
        || m_widgetTransitionActive)
        return;
    if (key.startsWith(QLatin1String("preview:"))) {
        // Only an application with a window to show opens its previews.
        const QString id = key.mid(QStringLiteral("preview:").size());
        const DockApplication* application = applicationByID(id);
        if (!m_deps.store.preferences().windowPreviews || !application || !m_deps.previews
            || !m_deps.previews->refresh(*application))
            return;
        m_previewApplicationID = id;
        stateChanged();
        return;
    }
    if (!m_deps.store.preferences().openCardsOnHover)
        return;
    // Both members get the same ID. leaveHoverCard closes a selected card only while they agree,
    // so one selected in another way stays open.
    m_hoverOpenedID = key;
    m_selectedApplicationID = key;
    stateChanged();
}

// Closes a card when the pointer moves along the dock to another tile. Leaving the dock or its
// reach closes nothing here, nor does any move while the card is pinned or a menu is up.
void DockView::leaveHoverCard(Point point, bool ended)
{
    const DockInteractionState& interaction = m_deps.interaction;
    if (ended || interaction.hoverCardPinned() || interaction.menuIsPresented())
        return;
    const bool verticalWidget = m_key.showsWidget;
    const bool waveShowing = m_deps.store.preferences().magnification && m_sampler->pointer && m_sampler->focus;
    if (!DockLayout::pointerInReach(point, {double(width()), double(height())}, m_content.position,
                                    m_content.iconSize, verticalWidget, waveShowing,
                                    m_deps.store.preferences().magnificationScale, viewScale())
             .inside)
        return;
    const std::optional<double> f = hoverFocusPosition(point);
    if (!f)
        return;
    std::optional<QString> open = m_previewApplicationID;
    if (!open && m_hoverOpenedID && m_selectedApplicationID == m_hoverOpenedID)
        open = m_hoverOpenedID;
    if (!open)
        return;
    const auto& applications = m_deps.store.applications();
    int i = -1;
    for (int k = 0; k < applications.size(); ++k)
        if (applications[k].id == *open)
            i = k;
    if (i < 0)
        return;
    // Positions count in tiles, with the extra items first. With one extra item, the application
    // at index 2 sits at 3, so a focus of 3.8 keeps its card and 4.0 closes it.
    if (std::abs(*f - (i + m_input.extraItemCount())) > 0.9) {
        m_hoverIntent->switchUntil = m_deps.scheduler.clock().continuousSeconds() + 1.0;
        m_previewApplicationID.reset();
        if (m_hoverOpenedID) {
            m_hoverOpenedID.reset();
            m_selectedApplicationID.reset();
        }
        stateChanged();
    }
}

void DockView::scheduleHoverRelease()
{
    if (m_hoverRelease.isActive())
        return;
    QPointer<DockView> self(this);
    m_hoverRelease.replace(m_deps.scheduler.after(this, hoverReleaseDelay, [self] {
        if (!self)
            return;
        // Cancelled first, since the guard at the top turns away a new schedule while this handle
        // is active.
        self->m_hoverRelease.cancel();
        // Still easing back: once it rests. A new wave keeps it all, and its
        // end counts again.
        if (self->m_deps.magnifier.isClearing() || (self->m_sampler->isRunning() && !self->m_deps.magnifier.hasWave()))
            self->scheduleHoverRelease();
        else
            self->releaseHoverMemory();
    }));
}

// Refuses while a wave shows or is clearing, as the magnified bitmaps are still in use then.
// Further relief is requested only if something was really let go.
bool DockView::releaseHoverMemory()
{
    if (m_deps.magnifier.hasWave() || m_deps.magnifier.isClearing())
        return false;
    bool released = false;
    // The call stands before the "or", so each node is asked; the other way round, the first
    // success would keep the rest from releasing.
    for (const auto& node : m_nodes)
        if (node)
            released = node->bitmaps.releaseMagnified() || released;
    if (m_shelfPainter.keepsShape()) {
        m_shelfPainter.release();
        released = true;
    }
    if (DockTooltipWindow* tooltip = DockTooltipWindow::existing())
        released = tooltip->releaseWhileHidden() || released;
    if (released && m_deps.cardEvents && m_deps.cardEvents->relieveMemory)
        m_deps.cardEvents->relieveMemory();
    return released;
}

// Sampler, clearing wave and animation clock are separate sources of movement, so the view is at
// rest only when none of them is active.
bool DockView::isAnimating() const
{
    return m_sampler->isRunning() || m_deps.magnifier.isClearing() || m_animationClock->isRunning();
}

} // namespace morvick
