#include "platform/linux/X11GlobalEventMonitor.h"

#include "platform/linux/X11Desktop.h"
#include "platform/linux/XcbConnection.h"

#include <QCoreApplication>
#include <cstdlib>
#include <cstring>

#include <xcb/xinput.h>

namespace morvick {

namespace {

constexpr quint32 leftButton = 1;
constexpr quint32 rightButton = 3;

} // namespace

X11GlobalEventMonitor::X11GlobalEventMonitor(X11Desktop& desktop, QObject* parent)
    : GlobalEventMonitor(parent), m_desktop(desktop)
{
    connect(&desktop, &X11Desktop::eventReceived, this, &X11GlobalEventMonitor::handle);
}

X11GlobalEventMonitor::~X11GlobalEventMonitor()
{
    if (m_started)
        select(false);
}

bool X11GlobalEventMonitor::isAvailable() const { return m_desktop.inputOpcode() != 0; }

void X11GlobalEventMonitor::start()
{
    if (m_started || !isAvailable())
        return;
    m_started = true;
    select(true);
    // Property changes of the root window tell when the active window changes;
    // the root's mask on this connection is Qt's too, so add to it.
    xcb_connection_t* connection = m_desktop.connection();
    xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, m_desktop.root()), nullptr);
    const quint32 mask = (attributes ? attributes->your_event_mask : 0) | XCB_EVENT_MASK_PROPERTY_CHANGE;
    std::free(attributes);
    xcb_change_window_attributes(connection, m_desktop.root(), XCB_CW_EVENT_MASK, &mask);
    m_active = m_desktop.windowProperty(m_desktop.root(), "_NET_ACTIVE_WINDOW").value_or(0);
    m_desktop.flush();
}

void X11GlobalEventMonitor::stop()
{
    if (!m_started)
        return;
    m_started = false;
    select(false);
}

void X11GlobalEventMonitor::select(bool rawPresses)
{
    // Raw events go to the root window only; the selection is this
    // connection's for the master devices, apart from what Qt selects.
    selectRootInputEvents(m_desktop.connection(), m_desktop.root(),
                          rawPresses ? XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS : 0);
}

bool X11GlobalEventMonitor::pointerOverOwnWindow()
{
    for (xcb_window_t window : m_desktop.windowsUnderPointer()) {
        if (m_desktop.isOwnWindow(window))
            return true;
    }
    return false;
}

void X11GlobalEventMonitor::activeWindowChanged()
{
    const xcb_window_t active = m_desktop.windowProperty(m_desktop.root(), "_NET_ACTIVE_WINDOW").value_or(0);
    if (active == m_active)
        return;
    m_active = active;
    // No window at all, or one of ours (a card taking the keyboard), is no
    // other program; neither is a window that says it belongs to this process.
    if (active == 0 || m_desktop.isOwnWindow(active))
        return;
    if (const auto pid = m_desktop.cardinals(active, "_NET_WM_PID", XCB_ATOM_CARDINAL);
        pid && !pid->isEmpty() && qint64(pid->first()) == QCoreApplication::applicationPid())
        return;
    emit otherProgramActivated();
}

void X11GlobalEventMonitor::handle(const xcb_generic_event_t* event)
{
    if (!m_started)
        return;
    if ((event->response_type & ~0x80) == XCB_PROPERTY_NOTIFY) {
        const auto* property = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        if (property->window == m_desktop.root() && property->atom == m_desktop.atom("_NET_ACTIVE_WINDOW"))
            activeWindowChanged();
        return;
    }
    if ((event->response_type & ~0x80) != XCB_GE_GENERIC)
        return;
    const auto* generic = reinterpret_cast<const xcb_ge_generic_event_t*>(event);
    if (generic->extension != m_desktop.inputOpcode() || generic->event_type != XCB_INPUT_RAW_BUTTON_PRESS)
        return;
    const auto* press = reinterpret_cast<const xcb_input_raw_button_press_event_t*>(event);
    // Wheels and other buttons are not clicks.
    if (press->detail != leftButton && press->detail != rightButton)
        return;
    if (pointerOverOwnWindow())
        return;
    emit mouseDown(press->detail == leftButton ? Button::left : Button::right);
}

} // namespace morvick
