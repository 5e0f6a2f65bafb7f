/*
 * Starts and supersedes auto-hide slides on a panel's layer, using a generation counter to tie
 * each completion to the slide that brought it.
 */
#include "dock/window/DockSlideAnimator.h"

#include "dock/window/DockSlideCurve.h"
#include "dock/window/DockSlideLayer.h"

namespace morvick {

void DockSlideAnimator::cancel()
{
    ++m_generation;
    if (m_layer)
        m_layer->removeSlide();
}

void DockSlideAnimator::slide(DockSlideLayer* layer, bool hidden, Point hiddenOffset,
                              std::function<void()> completion)
{
    // Read before cancel(), which detaches the running slide and loses the point it had reached.
    const std::optional<Point> current = layer ? layer->slideTranslation() : std::nullopt;
    cancel();
    m_layer = layer;
    if (!layer)
        return;
    // Copied after cancel() has raised the counter; a later cancel or slide makes the copy stale.
    const quint64 generation = m_generation;
    layer->addSlide(DockSlideCurve::make(current, hidden, hiddenOffset),
                    [self = QPointer<DockSlideAnimator>(this), generation, completion = std::move(completion)] {
                        if (self && self->m_generation == generation && completion)
                            completion();
                    });
}

bool DockSlideAnimator::isSliding() const { return m_layer && m_layer->hasSlide(); }

} // namespace morvick
