#pragma once

#include <cstdlib>
#include <memory>

#include <xcb/xcb.h>

namespace morvick {

// xcb hands out replies and errors that the caller frees with free().
struct XcbFree {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, XcbFree>;

// A connection of our own to the display DISPLAY names, and the root window
// of its screen; none when the display cannot be reached.
inline xcb_connection_t* connectToDisplay(xcb_window_t& root)
{
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    if (!connection || xcb_connection_has_error(connection)) {
        if (connection)
            xcb_disconnect(connection);
        return nullptr;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    if (!screens.rem) {
        xcb_disconnect(connection);
        return nullptr;
    }
    root = screens.data->root;
    return connection;
}

} // namespace morvick
