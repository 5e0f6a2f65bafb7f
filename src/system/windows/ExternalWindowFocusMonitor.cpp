#include "system/windows/ExternalWindowFocusMonitor.h"

#include "platform/FocusedWindowWatch.h"
#include "system/session/DesktopActivityGate.h"

namespace morvick {

ExternalWindowFocusMonitor::ExternalWindowFocusMonitor(FocusedWindowWatch& watch, const DesktopActivityGate& gate,
                                                       std::function<void()> windowChanged, QObject* parent)
    : QObject(parent), m_watch(watch), m_gate(gate), m_windowChanged(std::move(windowChanged))
{
}

ExternalWindowFocusMonitor::~ExternalWindowFocusMonitor() { stop(); }

void ExternalWindowFocusMonitor::start()
{
    if (m_observer || m_gate.suspended())
        return;
    const std::optional<FocusedWindow> focused = m_watch.focusedWindow();
    m_lastExternal = focused && !focused->own ? std::optional(focused->id) : std::nullopt;
    m_frontPid = focused && !focused->own ? focused->pid : 0;
    m_observer = connect(&m_watch, &FocusedWindowWatch::focusChanged, this, &ExternalWindowFocusMonitor::focusChanged);
    m_openings = connect(&m_watch, &FocusedWindowWatch::windowOpened, this, &ExternalWindowFocusMonitor::windowOpened);
}

void ExternalWindowFocusMonitor::stop()
{
    disconnect(m_observer);
    m_observer = {};
    disconnect(m_openings);
    m_openings = {};
}

void ExternalWindowFocusMonitor::focusChanged()
{
    // A locked or sleeping desktop moves no user's focus.
    if (m_gate.suspended())
        return;
    const std::optional<FocusedWindow> focused = m_watch.focusedWindow();
    // No window at all is no other program's window: nothing to follow.
    if (!focused)
        return;
    // Our own window taking the keyboard is no reason to give it up; the next
    // window of another program after it is, even the one that had it before.
    if (focused->own) {
        m_lastExternal.reset();
        return;
    }
    if (focused->id == m_lastExternal)
        return;
    m_lastExternal = focused->id;
    m_frontPid = focused->pid;
    if (m_windowChanged)
        m_windowChanged();
}

void ExternalWindowFocusMonitor::windowOpened(quint64, int pid, bool ordinary)
{
    // Only the program in front counts: the one whose window had the focus
    // last, also while one of our panels holds the keyboard over it.
    if (m_gate.suspended() || !ordinary || pid == 0 || pid != m_frontPid)
        return;
    if (m_windowChanged)
        m_windowChanged();
}

} // namespace morvick
