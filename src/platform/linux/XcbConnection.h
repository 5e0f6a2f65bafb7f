#pragma once

#include <cstdint>
#include <cstring>

#include <xcb/xcb.h>
#include <xcb/xinput.h>

namespace morvick {

// A connection of one's own to `display` (the environment's when null), and
// the root window of its screen; a null connection when none can be had.
struct XcbOwnConnection {
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = 0;
};

inline XcbOwnConnection openOwnXcbConnection(const char* display = nullptr)
{
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(display, &screenNumber);
    if (!connection || xcb_connection_has_error(connection)) {
        if (connection)
            xcb_disconnect(connection);
        return {};
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    if (!screens.rem) {
        xcb_disconnect(connection);
        return {};
    }
    return {connection, screens.data->root};
}

// Selects the master devices' X Input events of `mask` on the root window
// for this connection (replacing what it selected there before).
inline void selectRootInputEvents(xcb_connection_t* connection, xcb_window_t root, uint32_t mask)
{
    struct {
        xcb_input_event_mask_t header;
        uint32_t mask;
    } selection;
    std::memset(&selection, 0, sizeof selection);
    selection.header.deviceid = XCB_INPUT_DEVICE_ALL_MASTER;
    selection.header.mask_len = 1;
    selection.mask = mask;
    xcb_input_xi_select_events(connection, root, 1, &selection.header);
    xcb_flush(connection);
}

} // namespace morvick
