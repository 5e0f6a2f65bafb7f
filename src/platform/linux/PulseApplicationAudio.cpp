#include "platform/linux/PulseApplicationAudio.h"

#include <QMetaObject>
#include <QPointer>
#include <QSet>
#include <pulse/pulseaudio.h>

namespace morvick {

namespace {

void dropStreamOperation(pa_operation* operation)
{
    if (operation)
        pa_operation_unref(operation);
}

} // namespace

PulseApplicationAudio::PulseApplicationAudio(QObject* parent) : ApplicationAudio(parent) {}

PulseApplicationAudio::~PulseApplicationAudio() { disconnectServer(); }

void PulseApplicationAudio::setWatching(bool watching)
{
    if (!watching) {
        disconnectServer();
        return;
    }
    if (m_loop)
        return;
    m_loop = pa_threaded_mainloop_new();
    if (!m_loop)
        return;
    m_context = pa_context_new(pa_threaded_mainloop_get_api(m_loop), "Morvick");
    if (!m_context) {
        disconnectServer();
        return;
    }
    pa_context_set_state_callback(
        m_context, [](pa_context*, void* self) { static_cast<PulseApplicationAudio*>(self)->contextStateChanged(); }, this);
    pa_context_set_subscribe_callback(
        m_context,
        [](pa_context*, pa_subscription_event_type_t, uint32_t, void* self) {
            // Any stream came, went or changed: read them all again.
            static_cast<PulseApplicationAudio*>(self)->requestStreams();
        },
        this);
    if (pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0
        || pa_threaded_mainloop_start(m_loop) < 0)
        disconnectServer();
}

void PulseApplicationAudio::disconnectServer()
{
    if (m_loop)
        pa_threaded_mainloop_stop(m_loop);
    if (m_context) {
        pa_context_set_state_callback(m_context, nullptr, nullptr);
        pa_context_set_subscribe_callback(m_context, nullptr, nullptr);
        pa_context_disconnect(m_context);
        pa_context_unref(m_context);
        m_context = nullptr;
    }
    if (m_loop) {
        pa_threaded_mainloop_free(m_loop);
        m_loop = nullptr;
    }
    m_collecting.clear();
    QMutexLocker lock(&m_mutex);
    m_processes.clear();
}

quint32 PulseApplicationAudio::processObject(int pid) const
{
    QMutexLocker lock(&m_mutex);
    return pid > 0 && m_processes.contains(pid) ? quint32(pid) : 0;
}

std::optional<bool> PulseApplicationAudio::isRunningOutput(quint32 object) const
{
    QMutexLocker lock(&m_mutex);
    const auto found = m_processes.constFind(int(object));
    if (object == 0 || found == m_processes.constEnd())
        return std::nullopt;
    return *found;
}

void PulseApplicationAudio::contextStateChanged()
{
    if (pa_context_get_state(m_context) != PA_CONTEXT_READY)
        return;
    dropStreamOperation(pa_context_subscribe(m_context, PA_SUBSCRIPTION_MASK_SINK_INPUT, nullptr, nullptr));
    requestStreams();
}

void PulseApplicationAudio::requestStreams()
{
    // Lists come back whole and in order: each end of a list starts the next.
    dropStreamOperation(pa_context_get_sink_input_info_list(
        m_context,
        [](pa_context*, const pa_sink_input_info* info, int eol, void* self) {
            static_cast<PulseApplicationAudio*>(self)->receiveStream(info, eol);
        },
        this));
}

void PulseApplicationAudio::receiveStream(const pa_sink_input_info* info, int eol)
{
    if (eol == 0 && info) {
        const char* pidText = info->proplist ? pa_proplist_gets(info->proplist, PA_PROP_APPLICATION_PROCESS_ID) : nullptr;
        bool ok = false;
        const int pid = pidText ? QByteArray(pidText).toInt(&ok) : 0;
        if (ok && pid > 0)
            m_collecting[pid] = m_collecting.value(pid) || !info->corked;
        return;
    }
    if (eol < 0) {
        m_collecting.clear();
        return;
    }
    QHash<int, bool> before;
    {
        QMutexLocker lock(&m_mutex);
        before = m_processes;
        m_processes = m_collecting;
    }
    const QHash<int, bool> after = m_collecting;
    m_collecting.clear();
    const bool objectsChanged = QSet<int>(before.keyBegin(), before.keyEnd()) != QSet<int>(after.keyBegin(), after.keyEnd());
    QList<quint32> outputs;
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        if (before.contains(it.key()) && before.value(it.key()) != it.value())
            outputs.append(quint32(it.key()));
    if (!objectsChanged && outputs.isEmpty())
        return;
    QPointer<PulseApplicationAudio> self(this);
    QMetaObject::invokeMethod(
        this,
        [self, objectsChanged, outputs] {
            if (!self)
                return;
            if (objectsChanged)
                emit self->processObjectsChanged();
            for (quint32 object : outputs)
                emit self->runningOutputChanged(object);
        },
        Qt::QueuedConnection);
}

} // namespace morvick
