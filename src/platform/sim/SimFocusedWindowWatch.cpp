#include "platform/sim/SimFocusedWindowWatch.h"

#include "platform/sim/SimDesktop.h"

namespace morvick {

SimFocusedWindowWatch::SimFocusedWindowWatch(SimDesktop& desktop, QObject* parent)
    : FocusedWindowWatch(parent), m_desktop(desktop), m_last(focusedWindow())
{
    connect(&desktop, &SimDesktop::applicationActivated, this, &SimFocusedWindowWatch::refresh);
    connect(&desktop, &SimDesktop::applicationTerminated, this, &SimFocusedWindowWatch::refresh);
    connect(&desktop, &SimDesktop::windowsChanged, this, &SimFocusedWindowWatch::refresh);
}

std::optional<FocusedWindow> SimFocusedWindowWatch::focusedWindow() const
{
    const std::optional<RunningApplicationInfo> front = m_desktop.frontmostApplication();
    if (!front)
        return std::nullopt;
    for (const SimWindow& window : m_desktop.windows(front->pid)) {
        if (window.onscreen && !window.minimized)
            return FocusedWindow{window.number, window.ownerPid, false, Rect::fromQRectF(window.bounds), false};
    }
    return std::nullopt;
}

void SimFocusedWindowWatch::refresh()
{
    const std::optional<FocusedWindow> now = focusedWindow();
    if (now == m_last)
        return;
    const bool sameWindow = now && m_last && now->id == m_last->id;
    m_last = now;
    if (sameWindow)
        emit frameChanged();
    else
        emit focusChanged();
}

} // namespace morvick
