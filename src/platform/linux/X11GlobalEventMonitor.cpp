#include "platform/linux/X11GlobalEventMonitor.h"

#include "platform/linux/X11Desktop.h"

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
    struct {
        xcb_input_event_mask_t header;
        quint32 mask;
    } selection;
    std::memset(&selection, 0, sizeof selection);
    selection.header.deviceid = XCB_INPUT_DEVICE_ALL_MASTER;
    selection.header.mask_len = 1;
    selection.mask = rawPresses ? XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS : 0;
    xcb_input_xi_select_events(m_desktop.connection(), m_desktop.root(), 1, &selection.header);
    m_desktop.flush();
}

bool X11GlobalEventMonitor::pointerOverOwnWindow()
{
    for (xcb_window_t window : m_desktop.windowsUnderPointer()) {
        if (m_desktop.isOwnWindow(window))
            return true;
    }
    return false;
}

void X11GlobalEventMonitor::handle(const xcb_generic_event_t* event)
{
    if (!m_started || (event->response_type & ~0x80) != XCB_GE_GENERIC)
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
