#pragma once

#include <xcb/xcb.h>

namespace morvick {

// A connection of our own to `display` (the environment's when null) and the
// root window of its default screen; null with `root` 0 when none can be had.
inline xcb_connection_t* connectWithRoot(const char* display, xcb_window_t* root)
{
    *root = 0;
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(display, &screenNumber);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return nullptr;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    *root = screens.rem ? screens.data->root : 0;
    return connection;
}

} // namespace morvick
