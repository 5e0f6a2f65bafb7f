/*
 * Builds the three kinds of menu entry (clickable item, parent of a submenu, dividing line) by
 * filling in a default entry, which brings its own fresh id.
 */
#include "widgets/framework/DockMenuEntry.h"

namespace morvick {

DockMenuEntry DockMenuEntry::item(QString title, std::function<void()> action, bool checked, bool enabled)
{
    DockMenuEntry entry;
    entry.title = std::move(title);
    entry.action = std::move(action);
    entry.checked = checked;
    entry.enabled = enabled;
    return entry;
}

DockMenuEntry DockMenuEntry::submenu(QString title, QList<DockMenuEntry> children)
{
    DockMenuEntry entry;
    entry.title = std::move(title);
    entry.children = std::move(children);
    // Calling an empty std::function throws, so entries without a job of their own get a callable
    // that does nothing.
    entry.action = [] {};
    return entry;
}

DockMenuEntry DockMenuEntry::divider()
{
    DockMenuEntry entry;
    entry.separator = true;
    entry.action = [] {};
    return entry;
}

} // namespace morvick
