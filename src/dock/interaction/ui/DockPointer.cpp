/*
 * Turns the hovered index, the stored labels and the look into calls on one tooltip. Setting a
 * label or a public field only records it; update() reads them all again, so it has to run before
 * a change shows. Each early return in update() goes through hide(), which keeps m_shown in step
 * with the tooltip.
 */
#include "dock/interaction/ui/DockPointer.h"

#include "dock/interaction/DockMagnifier.h"
#include "dock/view/DockTileMetrics.h"
#include "widgets/framework/DockInteractionState.h"

namespace morvick {

void DockPointer::setLabel(const QString& name, std::optional<double> span, int index)
{
    const Label label{name, span};
    const auto it = m_labels.constFind(index);
    if (it != m_labels.constEnd() && *it == label)
        return;
    m_labels.insert(index, label);
}

void DockPointer::retainLabels(int count)
{
    // erase() returns the next iterator, so entries can go during the walk; with a count of 3,
    // keys 0 to 2 stay.
    for (auto it = m_labels.begin(); it != m_labels.end();)
        it = it.key() >= count ? m_labels.erase(it) : std::next(it);
}

void DockPointer::hide()
{
    m_shown.reset();
    // Handed over first, because the tooltip hides through the presenter it holds at that moment.
    m_tooltip.presenter = presenter;
    m_tooltip.hide();
}

void DockPointer::update()
{
    if (!index || !m_labels.contains(*index) || !magnifier || !interaction) {
        hide();
        return;
    }
    if (interaction->popoverDepth() != 0 || interaction->menuIsPresented() || interaction->isDragging()
        || interaction->isReceivingDrop()) {
        hide();
        return;
    }
    const std::shared_ptr<DockZoomTarget> tile = magnifier->tileView(*index);
    QWindow* window = tile && tile->window ? tile->window() : nullptr;
    const std::optional<QRectF> resting = window && tile->restingRect ? tile->restingRect() : std::nullopt;
    QWidget* view = host ? host->view.data() : nullptr;
    if (!resting || !view) {
        hide();
        return;
    }
    // The contains() test above ensures the key exists, so operator[] inserts no blank label.
    const Label& label = m_labels[*index];
    m_tooltip.name = label.name;
    m_tooltip.position = look.position;
    // The clearance of a tile at rest; the ride adds the growth of the wave.
    m_tooltip.clearance = DockTileMetrics::tooltipClearance(1, label.span.value_or(0));
    m_tooltip.follow = DockTooltipFollow{magnifier, *index, label.span};
    m_tooltip.environment = {look.fittingScale, look.style, look.dark, host};
    m_tooltip.presenter = presenter;
    // The tile's resting frame, from its window into the hosting view.
    if (!m_tooltip.show(QRectF(view->mapFrom(view->window(), resting->topLeft()), resting->size()))) {
        hide();
        return;
    }
    m_shown = index;
}

} // namespace morvick
