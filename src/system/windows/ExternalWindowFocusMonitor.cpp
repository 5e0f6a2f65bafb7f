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
    m_observer = connect(&m_watch, &FocusedWindowWatch::focusChanged, this, &ExternalWindowFocusMonitor::focusChanged);
}

void ExternalWindowFocusMonitor::stop()
{
    disconnect(m_observer);
    m_observer = {};
}

void ExternalWindowFocusMonitor::focusChanged()
{
    const std::optional<FocusedWindow> focused = m_watch.focusedWindow();
    // Our own window taking the keyboard is no reason to give it up; the next
    // window of another program after it is, even the one that had it before.
    if (focused && focused->own) {
        m_lastExternal.reset();
        return;
    }
    const std::optional<quint64> external = focused ? std::optional(focused->id) : std::nullopt;
    if (external == m_lastExternal)
        return;
    m_lastExternal = external;
    if (m_windowChanged)
        m_windowChanged();
}

} // namespace morvick
