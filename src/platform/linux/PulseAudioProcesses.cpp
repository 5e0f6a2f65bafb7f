/*
 * Gathers the server's recording and playback streams into one entry per process and reports
 * differences between successive snapshots as Qt signals. A ready connection or a change event
 * starts a reading of two lists; their streams are merged in m_incoming on the server's thread,
 * and when both lists have ended commit() swaps the result in under m_mutex and queues the
 * signals. The getters look only at that committed snapshot. A lost connection goes through
 * commit() as well, with an empty snapshot.
 */
#include "platform/linux/PulseAudioProcesses.h"

#include "platform/linux/ModuleEntries.h"

#include <QMetaObject>
#include <QPointer>
#include <QSet>
#include <pulse/pulseaudio.h>

#include <type_traits>
#include <utility>

namespace morvick {

namespace {

// The process id a stream's client states; 0 when it states none.
quint32 streamPid(const pa_proplist* properties)
{
    // The property is text set by the client. Anything that is not a whole unsigned number, such
    // as "12a", fails the conversion and gives 0, the same as a missing property.
    const char* value = pa_proplist_gets(properties, PA_PROP_APPLICATION_PROCESS_ID);
    bool ok = false;
    const quint32 pid = value ? QByteArray(value).toUInt(&ok) : 0;
    return ok ? pid : 0;
}

QString streamApplication(const pa_proplist* properties)
{
    const char* value = pa_proplist_gets(properties, PA_PROP_APPLICATION_ID);
    return value ? QString::fromUtf8(value) : QString();
}

} // namespace

PulseAudioProcesses::PulseAudioProcesses() = default;

std::unique_ptr<PulseAudioProcesses> PulseAudioProcesses::connect(const QString& server, int timeoutMs)
{
    std::unique_ptr<PulseAudioProcesses> processes(new PulseAudioProcesses);
    if (!processes->start(server, timeoutMs))
        return nullptr;
    return processes;
}

bool PulseAudioProcesses::start(const QString& server, int timeoutMs)
{
    const bool started = m_pulse.start(
        server,
        [](pa_context*, void* self) { static_cast<PulseAudioProcesses*>(self)->contextStateChanged(); },
        [](pa_context*, pa_subscription_event_type_t, uint32_t, void* self) {
            static_cast<PulseAudioProcesses*>(self)->requestSnapshot();
        },
        this);
    if (!started)
        return false;
    // Without a wait the lists arrive later, told as a change of the list.
    if (timeoutMs <= 0)
        return true;
    // Ends once commit() has stored a snapshot; the lock is needed because that happens on the
    // server's thread.
    return m_pulse.waitFor(timeoutMs, [this] {
        QMutexLocker lock(&m_mutex);
        return m_haveSnapshot;
    });
}

PulseAudioProcesses::~PulseAudioProcesses() = default;

void PulseAudioProcesses::contextStateChanged()
{
    const pa_context_state_t state = pa_context_get_state(m_pulse.context());
    if (state == PA_CONTEXT_READY) {
        // The subscription goes out before the first reading, so a stream that starts in between
        // still brings an event.
        dropPulseOperation(pa_context_subscribe(m_pulse.context(),
            static_cast<pa_subscription_mask_t>(PA_SUBSCRIPTION_MASK_SINK_INPUT | PA_SUBSCRIPTION_MASK_SOURCE_OUTPUT),
            nullptr, nullptr));
        requestSnapshot();
    } else if (!PA_CONTEXT_IS_GOOD(state)) {
        // The server went away: nobody records or plays any more as far as we know.
        commit({}, false);
        // Queued after any signal commit() has just posted, so listeners hear of the emptied list
        // before they hear that the connection ended.
        QPointer<PulseAudioProcesses> self(this);
        QMetaObject::invokeMethod(this, [self] {
            if (self)
                emit self->connectionEnded();
        }, Qt::QueuedConnection);
    }
}

void PulseAudioProcesses::requestSnapshot()
{
    // One reading at a time; changes during it ask for one more.
    if (m_listsPending > 0) {
        // However many changes arrive during a reading, they set one flag and cost one further
        // reading. Starting a second reading here would clear m_incoming while the first is still
        // filling it.
        m_requestAgain = true;
        return;
    }
    m_incoming.clear();
    // Set before either request, because listEnded() counts down from it for each list that ends
    // or cannot be requested.
    m_listsPending = 2;
    pa_operation* recording = pa_context_get_source_output_info_list(
        m_pulse.context(),
        [](pa_context*, const pa_source_output_info* info, int eol, void* data) {
            auto* self = static_cast<PulseAudioProcesses*>(data);
            if (eol == 0 && info)
                self->receiveStream(streamPid(info->proplist), streamApplication(info->proplist), true, !info->corked);
            else
                self->listEnded();
        },
        this);
    // A request that could not be made will have no callback, so its list is counted off here.
    // Otherwise the count would never reach zero, and later changes would only set m_requestAgain.
    if (!recording)
        listEnded();
    dropPulseOperation(recording);
    pa_operation* playing = pa_context_get_sink_input_info_list(
        m_pulse.context(),
        [](pa_context*, const pa_sink_input_info* info, int eol, void* data) {
            auto* self = static_cast<PulseAudioProcesses*>(data);
            if (eol == 0 && info)
                self->receiveStream(streamPid(info->proplist), streamApplication(info->proplist), false, !info->corked);
            else
                self->listEnded();
        },
        this);
    if (!playing)
        listEnded();
    dropPulseOperation(playing);
}

void PulseAudioProcesses::receiveStream(quint32 pid, const QString& application, bool recording, bool running)
{
    // Streams without a usable process id are left out, as the id is the key; they would otherwise
    // be merged into one false process 0.
    if (pid == 0)
        return;
    // The first stream of a process creates its entry and later ones add to it. With one corked
    // and one uncorked playback stream, output becomes false | true, that is true, in whichever
    // order they come. The first application name that is not empty is kept.
    Process& process = m_incoming[pid];
    if (process.bundleIdentifier.isEmpty())
        process.bundleIdentifier = application;
    (recording ? process.input : process.output) |= running;
}

void PulseAudioProcesses::listEnded()
{
    // The two lists take the count from 2 to 1 to 0, and only the second end goes on to commit, so
    // a snapshot never shows playback without recording or the reverse.
    if (--m_listsPending > 0)
        return;
    commit(std::exchange(m_incoming, {}), true);
    // The flag is cleared before the new reading starts, so a change during that one can set it
    // again. The count is zero by now, which lets requestSnapshot() pass its own check.
    if (std::exchange(m_requestAgain, false))
        requestSnapshot();
}

void PulseAudioProcesses::commit(QHash<quint32, Process> processes, bool connected)
{
    bool listChanged = false;
    QList<quint32> runningChanged;
    {
        QMutexLocker lock(&m_mutex);
        const QList<quint32> before = m_processes.keys();
        const QList<quint32> after = processes.keys();
        // A change of connection counts as a change of the list. The first snapshot is therefore
        // announced even when no process has a stream, which tells listeners that isAvailable()
        // has turned true.
        listChanged = QSet<quint32>(before.begin(), before.end()) != QSet<quint32>(after.begin(), after.end())
            || m_connected != connected;
        for (auto it = processes.cbegin(); it != processes.cend(); ++it) {
            // All fields are compared, so a changed application name is reported like a change of
            // recording or playing. Processes that came or went are left to the list signal.
            const auto old = m_processes.constFind(it.key());
            if (old != m_processes.cend() && *old != *it)
                runningChanged << it.key();
        }
        m_processes = std::move(processes);
        m_connected = connected;
        m_haveSnapshot = true;
    }
    if (!listChanged && runningChanged.isEmpty())
        return;
    // The signals wait for the object's own thread and are emitted without the lock held, so slots
    // may call the getters. They carry ids only; a slot reads whatever snapshot is current by
    // then.
    QPointer<PulseAudioProcesses> self(this);
    QMetaObject::invokeMethod(this, [self, listChanged, runningChanged] {
        if (!self)
            return;
        if (listChanged)
            emit self->processListChanged();
        for (const quint32 object : runningChanged)
            emit self->runningChanged(object);
    }, Qt::QueuedConnection);
}

bool PulseAudioProcesses::isAvailable() const
{
    QMutexLocker lock(&m_mutex);
    return m_connected;
}

QList<quint32> PulseAudioProcesses::processObjects() const
{
    QMutexLocker lock(&m_mutex);
    return m_processes.keys();
}

std::optional<int> PulseAudioProcesses::pid(quint32 object) const
{
    QMutexLocker lock(&m_mutex);
    // The object is the process id itself, so the lookup only confirms that the process still has
    // a stream.
    return m_processes.contains(object) ? std::optional(int(object)) : std::nullopt;
}

std::optional<QString> PulseAudioProcesses::bundleIdentifier(quint32 object) const
{
    QMutexLocker lock(&m_mutex);
    const auto found = m_processes.constFind(object);
    // A known process whose streams name no application gives no value, just as an unknown process
    // does.
    if (found == m_processes.cend() || found->bundleIdentifier.isEmpty())
        return std::nullopt;
    return found->bundleIdentifier;
}

std::optional<bool> PulseAudioProcesses::runsInput(quint32 object) const
{
    QMutexLocker lock(&m_mutex);
    const auto found = m_processes.constFind(object);
    // No value means the process has no stream at all; false means it has streams but none of them
    // is recording uncorked.
    return found == m_processes.cend() ? std::nullopt : std::optional(found->input);
}

std::optional<bool> PulseAudioProcesses::runsOutput(quint32 object) const
{
    QMutexLocker lock(&m_mutex);
    const auto found = m_processes.constFind(object);
    return found == m_processes.cend() ? std::nullopt : std::optional(found->output);
}

} // namespace morvick

// Exported unmangled for lookup by name. Ownership passes to the caller, and null means that
// start() failed. With a timeout of 0 or less, the object may come back before any list has
// arrived.
extern "C" Q_DECL_EXPORT morvick::SoundServerStreams* morvick_connect_sound_server_streams(const QString& server, int timeoutMs)
{
    static_assert(std::is_same_v<decltype(morvick_connect_sound_server_streams), morvick::modules::ConnectSoundServerStreams>);
    return morvick::PulseAudioProcesses::connect(server, timeoutMs).release();
}
