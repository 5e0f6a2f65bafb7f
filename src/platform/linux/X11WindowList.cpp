/*
 * Builds the window list from the client windows, described together in one call and kept in the
 * order they come, then appends the simulated desktop's list if there is one.
 */
#include "platform/linux/X11WindowList.h"

#include "platform/linux/X11ClientWindows.h"

namespace morvick {

X11WindowList::X11WindowList(const X11ClientWindows& windows, std::unique_ptr<WindowList> simulated)
    : m_windows(windows), m_simulated(std::move(simulated))
{
}

X11WindowList::~X11WindowList() = default;

QList<WindowInfo> X11WindowList::windows(bool onscreenOnly) const
{
    QList<WindowInfo> list;
    for (const X11ClientWindows::Client& found : m_windows.describeAll(m_windows.clients())) {
        const X11ClientWindows::Client* client = &found;
        const xcb_window_t window = client->window;
        // A window counts as on screen only if it is viewable and not hidden; when all are asked
        // for, the others are listed too, with this flag false.
        const bool onscreen = client->viewable && !client->hidden;
        if (onscreenOnly && !onscreen)
            continue;
        // An "AXDialog" window gets layer 0, any subrole other than these two gets 3.
        const bool ordinary = client->subrole == QLatin1String("AXStandardWindow")
                              || client->subrole == QLatin1String("AXDialog");
        const Rect bounds = m_windows.toServer(client->frame);
        list.append(WindowInfo{window, client->owner, client->className, ordinary ? 0 : 3,
                               QRectF(bounds.x, bounds.y, bounds.width, bounds.height), onscreen, client->opacity,
                               client->title});
    }
    if (m_simulated)
        list += m_simulated->windows(onscreenOnly);
    return list;
}

} // namespace morvick
