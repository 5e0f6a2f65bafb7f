#pragma once

#include <QDeadlineTimer>
#include <algorithm>
#include <cstdlib>
#include <memory>

#include <poll.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

namespace morvick {

// xcb hands out replies and errors that the caller frees with free().
struct XcbFree {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, XcbFree>;

// How a reply awaited within a deadline came out.
enum class XcbWait {
    answered, // a reply (or none for an error, such as a window gone)
    timedOut, // the deadline passed first; the reply is thrown away when it comes
    broken,   // the connection failed
};

// The reply to the request of `sequence`, awaited no longer than `deadline`.
// Requests are meant to be sent together first and their replies collected
// after, so a batch costs one round trip. Another thread may be reading the
// same connection (Qt's event reader does): the reply is then taken from
// what that thread has read, looked at again every millisecond.
template <typename Reply>
ReplyPtr<Reply> xcbReplyWithin(xcb_connection_t* connection, unsigned int sequence, const QDeadlineTimer& deadline,
                               XcbWait* outcome = nullptr)
{
    auto finish = [outcome](XcbWait how) {
        if (outcome)
            *outcome = how;
    };
    xcb_flush(connection);
    for (;;) {
        void* reply = nullptr;
        xcb_generic_error_t* error = nullptr;
        if (xcb_poll_for_reply(connection, sequence, &reply, &error)) {
            std::free(error);
            finish(xcb_connection_has_error(connection) ? XcbWait::broken : XcbWait::answered);
            return ReplyPtr<Reply>(static_cast<Reply*>(reply));
        }
        if (xcb_connection_has_error(connection)) {
            finish(XcbWait::broken);
            return {};
        }
        if (deadline.hasExpired()) {
            xcb_discard_reply(connection, sequence);
            finish(XcbWait::timedOut);
            return {};
        }
        pollfd item{xcb_get_file_descriptor(connection), POLLIN, 0};
        ::poll(&item, 1, deadline.isForever() ? 1 : int(std::clamp<qint64>(deadline.remainingTime(), 0, 1)));
    }
}

} // namespace morvick
