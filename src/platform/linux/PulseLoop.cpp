/*
 * Brings up a libpulse context on a threaded mainloop and takes it down again. start sets both
 * callbacks before connecting and runs the thread last, so no state change is missed and its setup
 * needs no lock. After a failed start the destructor releases whatever was made.
 */
#include "platform/linux/PulseLoop.h"

#include <QDeadlineTimer>
#include <QThread>
#include <pulse/operation.h>

namespace morvick {

PulseLoop::~PulseLoop()
{
    if (m_loop)
        pa_threaded_mainloop_stop(m_loop);
    if (m_context) {
        // Cleared first, because disconnecting reports a final state change, which would reach an
        // owner already being destroyed.
        pa_context_set_state_callback(m_context, nullptr, nullptr);
        pa_context_set_subscribe_callback(m_context, nullptr, nullptr);
        pa_context_disconnect(m_context);
        pa_context_unref(m_context);
    }
    if (m_loop)
        pa_threaded_mainloop_free(m_loop);
}

bool PulseLoop::start(const QString& server, pa_context_notify_cb_t stateChanged,
    pa_context_subscribe_cb_t subscribed, void* owner)
{
    m_loop = pa_threaded_mainloop_new();
    if (!m_loop)
        return false;
    m_context = pa_context_new(pa_threaded_mainloop_get_api(m_loop), "Morvick");
    if (!m_context)
        return false;
    pa_context_set_state_callback(m_context, stateChanged, owner);
    pa_context_set_subscribe_callback(m_context, subscribed, owner);
    const QByteArray address = server.toUtf8();
    if (pa_context_connect(m_context, address.isEmpty() ? nullptr : address.constData(), PA_CONTEXT_NOAUTOSPAWN,
            nullptr)
        < 0)
        return false;
    return pa_threaded_mainloop_start(m_loop) >= 0;
}

bool PulseLoop::waitFor(int timeoutMs, const std::function<bool()>& ready) const
{
    // A timeout of 0 has expired already, so the result is false without asking ready.
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        const pa_context_state_t state = locked([this] { return pa_context_get_state(m_context); });
        if (!PA_CONTEXT_IS_GOOD(state))
            return false;
        // Called with the lock released; a ready that reads the context takes it through locked.
        if (ready())
            return true;
        QThread::msleep(5);
    }
    return false;
}

void dropPulseOperation(pa_operation* operation)
{
    if (operation)
        pa_operation_unref(operation);
}

} // namespace morvick
