/*
 * Builds a fresh window list from the desktop on each call, keeping the desktop's order and adding
 * the owner's name.
 */
#include "platform/sim/SimWindowList.h"

#include "platform/sim/SimDesktop.h"

namespace morvick {

QList<WindowInfo> SimWindowList::windows(bool onscreenOnly) const
{
    if (m_desktop.faults().take(QStringLiteral("windowList.copy")))
        return {};
    const bool titles = m_desktop.permissions().screenCaptureAllowed;
    QList<WindowInfo> list;
    for (const SimWindow& window : m_desktop.windows()) {
        if (onscreenOnly && !window.onscreen)
            continue;
        const SimRunningApplication* owner = m_desktop.application(window.ownerPid);
        // A window whose owner is not found stays in the list with an empty name; a withheld title
        // is empty too.
        list.append(WindowInfo{window.number, window.ownerPid, owner ? owner->info.localizedName : QString(),
                               window.layer, window.bounds, window.onscreen, window.alpha,
                               titles ? window.title : QString()});
    }
    return list;
}

} // namespace morvick
