#pragma once

#include <QString>
#include <functional>

#include <pulse/context.h>
#include <pulse/subscribe.h>
#include <pulse/thread-mainloop.h>

namespace morvick {

// One connection to the sound server (PulseAudio, or PipeWire's PulseAudio
// server) on libpulse's own thread. The owner's callbacks run on that
// thread; everything else it sends goes through `locked`.
class PulseLoop {
public:
    PulseLoop() = default;
    PulseLoop(const PulseLoop&) = delete;
    PulseLoop& operator=(const PulseLoop&) = delete;
    // Stops the thread first, so no callback runs while the owner goes.
    ~PulseLoop();

    // Connects to `server` (empty: the user's default) without starting a
    // server, and starts the thread; false when that cannot begin.
    bool start(const QString& server, pa_context_notify_cb_t stateChanged, pa_context_subscribe_cb_t subscribed,
        void* owner);
    // Polls `ready` until it holds (true), the connection fails or
    // `timeoutMs` passes (false): libpulse's own wait has no time limit.
    bool waitFor(int timeoutMs, const std::function<bool()>& ready) const;

    // Runs `work` under the server thread's lock.
    template <class Work>
    auto locked(Work&& work) const
    {
        pa_threaded_mainloop_lock(m_loop);
        struct Unlock {
            pa_threaded_mainloop* loop;
            ~Unlock() { pa_threaded_mainloop_unlock(loop); }
        } unlock{m_loop};
        return work();
    }

    pa_context* context() const { return m_context; }

private:
    pa_threaded_mainloop* m_loop = nullptr;
    pa_context* m_context = nullptr;
};

// Lets go of a request nobody waits for.
void dropPulseOperation(pa_operation* operation);

} // namespace morvick
