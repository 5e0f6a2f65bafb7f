/*
 * Decides whether the hovered tile's tooltip may show and hands the presenter what it needs to
 * place it. Setting or dropping labels only stores them; nothing reaches the presenter until
 * update() runs.
 */
#include "dock/interaction/DockPointer.h"

#include "dock/interaction/DockInteractionState.h"
#include "dock/interaction/DockMagnifier.h"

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
    // erase() returns the next valid iterator, so the loop must not advance after it. With a count
    // of 3, labels 0 to 2 stay.
    for (auto it = m_labels.begin(); it != m_labels.end();)
        it = it.key() >= count ? m_labels.erase(it) : std::next(it);
}

void DockPointer::update()
{
    auto hide = [this] {
        m_shown.reset();
        if (presenter)
            presenter->hide(owner);
    };
    if (!index || !m_labels.contains(*index) || !magnifier || !interaction) {
        hide();
        return;
    }
    if (interaction->popoverDepth() != 0 || interaction->menuIsPresented() || interaction->isDragging()
        || interaction->isReceivingDrop()) {
        hide();
        return;
    }
    // The shared pointer keeps the target alive while its hooks run. A missing tile, hook, window
    // or rectangle ends in a hide.
    const std::shared_ptr<DockZoomTarget> tile = magnifier->tileView(*index);
    QWindow* window = tile && tile->window ? tile->window() : nullptr;
    const std::optional<Rect> rect = window && tile->restingScreenRect ? tile->restingScreenRect() : std::nullopt;
    if (!rect) {
        hide();
        return;
    }
    const Label& label = m_labels[*index];
    const DockTooltipRequest request{label.name, look.style, look.dark, look.position,
                                     look.fittingScale * clearance};
    // The tile's resting frame goes to the presenter; the follow carries the magnifier and index
    // for the zoom on top.
    const DockTooltipFollow follow{magnifier, *index, label.span};
    m_shown = index;
    if (presenter)
        presenter->show(request, window, owner, follow, *rect, coordinates ? coordinates() : DesktopCoordinates{});
}

} // namespace morvick
