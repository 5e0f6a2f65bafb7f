#include "dock/interaction/DockPointer.h"

#include "dock/interaction/DockInteractionState.h"

namespace morvick {

void DockPointer::setLabel(const QString& name, std::optional<double> span, int index)
{
    const Label label{name, span};
    auto it = m_labels.find(index);
    if (it != m_labels.end() && *it == label)
        return;
    m_labels.insert(index, label);
    if (m_shown == index)
        update();
}

void DockPointer::retainLabels(int count)
{
    for (auto it = m_labels.begin(); it != m_labels.end();)
        it = it.key() >= count ? m_labels.erase(it) : std::next(it);
}

void DockPointer::update()
{
    std::optional<int> shown = index;
    if (interaction
        && (interaction->isDragging() || interaction->isReceivingDrop() || interaction->popoverDepth() > 0
            || interaction->menuIsPresented()))
        shown.reset();
    if (shown && (!m_labels.contains(*shown) || m_labels.value(*shown).name.isEmpty()))
        shown.reset();
    m_shown = shown;
    if (present)
        present(shown, shown ? m_labels.value(*shown) : Label{});
}

} // namespace morvick
