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

} // namespace morvick
