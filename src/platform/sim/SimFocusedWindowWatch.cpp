/*
 * Works out the focused window from the desktop at construction and again on each activation,
 * termination or window change, handing the result to setFocusedWindow().
 */
#include "platform/sim/SimFocusedWindowWatch.h"

#include "platform/sim/SimDesktop.h"

namespace morvick {

SimFocusedWindowWatch::SimFocusedWindowWatch(SimDesktop& desktop, QObject* parent)
    : FocusedWindowWatch(parent), m_desktop(desktop)
{
    setFocusedWindow(frontWindow());
    auto refresh = [this] { setFocusedWindow(frontWindow()); };
    connect(&desktop, &SimDesktop::applicationActivated, this, refresh);
    connect(&desktop, &SimDesktop::applicationTerminated, this, refresh);
    connect(&desktop, &SimDesktop::windowsChanged, this, refresh);
}

std::optional<FocusedWindow> SimFocusedWindowWatch::frontWindow() const
{
    const std::optional<RunningApplicationInfo> front = m_desktop.frontmostApplication();
    if (!front)
        return std::nullopt;
    // The first match wins, so the order of windows() decides which one counts as front; an
    // application with only hidden or minimised windows yields none.
    for (const SimWindow& window : m_desktop.windows(front->pid)) {
        if (window.onscreen && !window.minimized)
            return FocusedWindow{window.number, window.ownerPid, false, Rect::fromQRectF(window.bounds), false};
    }
    return std::nullopt;
}

} // namespace morvick
