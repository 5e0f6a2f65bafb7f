/*
 * Reports which processes have playback streams on the PulseAudio server and whether they are
 * playing. While watching, each stream event requests a complete new list, which receiveStream
 * gathers per process and then swaps into the table that the getters read under the mutex.
 * Differences from the previous table are emitted later as queued signals.
 */
#include "platform/linux/PulseApplicationAudio.h"

#include "platform/linux/ModuleEntries.h"
#include "platform/linux/PulseLoop.h"

#include <QMetaObject>
#include <QPointer>
#include <QSet>
#include <pulse/pulseaudio.h>

#include <type_traits>

namespace morvick {

PulseApplicationAudio::PulseApplicationAudio(QObject* parent) : ApplicationAudio(parent) {}

PulseApplicationAudio::~PulseApplicationAudio() { disconnectServer(); }

void PulseApplicationAudio::setWatching(bool watching)
{
    if (!watching) {
        disconnectServer();
        return;
    }
    // Already watching, so a repeated call keeps the existing connection.
    if (m_pulse)
        return;
    m_pulse = std::make_unique<PulseLoop>();
    const bool started = m_pulse->start(
        QString(), [](pa_context* context, void* self) { static_cast<PulseApplicationAudio*>(self)->contextStateChanged(context); },
        [](pa_context* context, pa_subscription_event_type_t, uint32_t, void* self) {
            // Any stream came, went or changed: read them all again.
            static_cast<PulseApplicationAudio*>(self)->requestStreams(context);
        },
        this);
    if (!started)
        disconnectServer();
}

void PulseApplicationAudio::disconnectServer()
{
    // The loop goes first, because its callbacks fill the tables cleared below and the collecting
    // table has no lock.
    m_pulse.reset();
    m_collecting.clear();
    QMutexLocker lock(&m_mutex);
    m_processes.clear();
}

// The object number is the process id itself; 0 means that the process has no known stream.
quint32 PulseApplicationAudio::processObject(int pid) const
{
    QMutexLocker lock(&m_mutex);
    return pid > 0 && m_processes.contains(pid) ? quint32(pid) : 0;
}

// Empty for an unknown object; false means that the process has streams but all of them are
// corked.
std::optional<bool> PulseApplicationAudio::isRunningOutput(quint32 object) const
{
    QMutexLocker lock(&m_mutex);
    const auto found = m_processes.constFind(int(object));
    if (object == 0 || found == m_processes.constEnd())
        return std::nullopt;
    return *found;
}

void PulseApplicationAudio::contextStateChanged(pa_context* context)
{
    if (pa_context_get_state(context) != PA_CONTEXT_READY)
        return;
    // Subscribes before listing, so a stream that appears while the list is on its way triggers
    // another one.
    dropPulseOperation(pa_context_subscribe(context, PA_SUBSCRIPTION_MASK_SINK_INPUT, nullptr, nullptr));
    requestStreams(context);
}

void PulseApplicationAudio::requestStreams(pa_context* context)
{
    // Lists come back whole and in order: each end of a list starts the next.
    dropPulseOperation(pa_context_get_sink_input_info_list(
        context,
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
        // A process counts as playing if at least one of its streams is not corked: one paused and
        // one running stream give true.
        if (ok && pid > 0)
            m_collecting[pid] = m_collecting.value(pid) || !info->corked;
        return;
    }
    // The list failed, so the partial result is dropped and the published table stays as it was.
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
    // Only processes in both tables are compared. Going from {10: false} to {10: true, 20: true}
    // reports a change of objects and new output for 10; listeners learn about 20 from the first
    // signal.
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        if (before.contains(it.key()) && before.value(it.key()) != it.value())
            outputs.append(quint32(it.key()));
    if (!objectsChanged && outputs.isEmpty())
        return;
    QPointer<PulseApplicationAudio> self(this);
    // Queued, so the signals are emitted from the object's own thread with the mutex released, and
    // slots may call the getters.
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

extern "C" Q_DECL_EXPORT morvick::ApplicationAudio* morvick_make_application_audio()
{
    static_assert(std::is_same_v<decltype(morvick_make_application_audio), morvick::modules::MakeApplicationAudio>);
    // Created without a parent, so the caller takes ownership.
    return new morvick::PulseApplicationAudio();
}
