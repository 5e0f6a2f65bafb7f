/*
 * Keeps a menu-bar item's state in memory, turning clicks and popover changes into flags, counters
 * and signals that callers can read back, without opening a window.
 */
#include "platform/sim/ui/SimStatusItem.h"

namespace morvick {

SimStatusItem::SimStatusItem(QObject* parent) : StatusItem(parent) {}

SimStatusItem::~SimStatusItem() = default;

void SimStatusItem::setVisible(bool visible) { m_visible = visible; }

void SimStatusItem::setImage(const QImage& image, bool isTemplate)
{
    m_image = image;
    m_template = isTemplate;
}

void SimStatusItem::setPopoverContent(QWidget* content)
{
    // The item owns its content, so reset deletes the previous widget. A size set earlier is
    // applied to the new one, so both setters work in either order.
    m_content.reset(content);
    if (m_content && m_contentSize.isValid())
        m_content->resize(m_contentSize);
}

void SimStatusItem::setPopoverContentSize(const QSize& size)
{
    m_contentSize = size;
    if (m_content)
        m_content->resize(size);
}

bool SimStatusItem::showPopover(bool animated)
{
    if (!m_available || !isVisible())
        return false;
    m_lastShowAnimated = animated;
    if (!m_popoverShown) {
        m_popoverShown = true;
        ++m_showCount;
    }
    return true;
}

void SimStatusItem::closePopover(bool animated)
{
    m_lastCloseAnimated = animated;
    if (!m_popoverShown)
        return;
    // Cleared before the signal, so a slot sees the popover closed and a nested close emits
    // nothing.
    m_popoverShown = false;
    emit popoverDidClose();
}

void SimStatusItem::remove()
{
    closePopover(false);
    m_removed = true;
}

void SimStatusItem::click()
{
    if (m_available && isVisible())
        emit clicked();
}

void SimStatusItem::clickElsewhere()
{
    if (m_popoverShown)
        closePopover(true);
}

} // namespace morvick
