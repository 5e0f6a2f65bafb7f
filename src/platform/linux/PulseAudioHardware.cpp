/*
 * Mirrors the sound server's sinks in a locked snapshot and turns differences between snapshots
 * into Qt signals. Once the connection is ready, the libpulse callbacks subscribe to changes and
 * ask for the default sink and the sink list; the end of that list swaps the collected sinks in
 * and queues the signals. Readers take a copy of one sink under m_mutex and work on the copy, so
 * they never touch libpulse. Setters send their request under the loop's lock, then record the new
 * value in the snapshot and signal it themselves. start() has to succeed before the object is
 * handed out, as it waits for the first snapshot.
 */
#include "platform/linux/PulseAudioHardware.h"
#include "platform/linux/ModuleEntries.h"

#include <QMetaObject>
#include <QPointer>
#include <QSet>
#include <pulse/pulseaudio.h>

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <utility>

namespace morvick {

namespace {

// Picks the first match, so the order of the tests decides when several hold. Bluetooth comes
// before the port names, and HDMI and DisplayPort come before the bus: a PCI sound card whose
// active port is "hdmi-output-0" gives hdmi, while the same card on "analog-output-speaker" falls
// through to builtIn.
AudioHardware::Transport pulseTransport(const pa_sink_info* info)
{
    // A missing property becomes an empty string, which matches none of the names below, and lower
    // case makes the comparisons independent of how the server spells a value.
    auto property = [info](const char* key) {
        const char* value = pa_proplist_gets(info->proplist, key);
        return value ? QString::fromUtf8(value).toLower() : QString();
    };
    const QString bus = property(PA_PROP_DEVICE_BUS);
    const QString api = property(PA_PROP_DEVICE_API);
    const QString driver = info->driver ? QString::fromUtf8(info->driver).toLower() : QString();
    // A sink may have no ports at all, so both the active port and its name are checked before
    // use.
    const QString port = info->active_port && info->active_port->name
        ? QString::fromUtf8(info->active_port->name).toLower() : QString();
    if (bus == QLatin1StringView("bluetooth") || api == QLatin1StringView("bluez") || driver.contains(QLatin1StringView("bluez")))
        return AudioHardware::Transport::bluetooth;
    if (port.contains(QLatin1StringView("hdmi")))
        return AudioHardware::Transport::hdmi;
    if (port.contains(QLatin1StringView("displayport")))
        return AudioHardware::Transport::displayPort;
    if (bus == QLatin1StringView("usb"))
        return AudioHardware::Transport::usb;
    if (driver.contains(QLatin1StringView("combine")))
        return AudioHardware::Transport::aggregate;
    if (driver.contains(QLatin1StringView("raop")))
        return AudioHardware::Transport::airPlay;
    if (bus == QLatin1StringView("pci") || property(PA_PROP_DEVICE_FORM_FACTOR) == QLatin1StringView("internal"))
        return AudioHardware::Transport::builtIn;
    return AudioHardware::Transport::unknown;
}

// A Bluetooth sink names its device's address ("AA:BB:…"): its identifier
// leads with the address in dashes, as the system's Bluetooth outputs do;
// any other sink is known by its name.
QString pulseUid(const pa_sink_info* info, AudioHardware::Transport transport)
{
    const QString name = QString::fromUtf8(info->name);
    if (transport != AudioHardware::Transport::bluetooth)
        return name;
    // The keys are tried in order, and a value counts as an address only with exactly five colons,
    // since "device.string" can hold other text. For example "AA:BB:CC:DD:EE:FF" on a sink named
    // "headset" gives "AA-BB-CC-DD-EE-FF:headset"; with no such value the plain name is used.
    for (const char* key : {"api.bluez5.address", "device.string"}) {
        const char* value = pa_proplist_gets(info->proplist, key);
        const QString address = value ? QString::fromUtf8(value) : QString();
        if (address.count(QLatin1Char(':')) == 5)
            return QString(address).replace(QLatin1Char(':'), QLatin1Char('-')) + QLatin1Char(':') + name;
    }
    return name;
}

// Sends a request whose answer nobody waits for; false when it could not go.
template <class Send>
bool sendUnderLoop(const PulseLoop& pulse, Send&& send)
{
    // The calls come from outside libpulse's thread, so both creating and dropping the operation
    // happen inside locked(). After the drop the pointer is only compared with null. True means
    // the request was queued, not that the server accepted it.
    return pulse.locked([&] {
        pa_operation* operation = send();
        dropPulseOperation(operation);
        return operation != nullptr;
    });
}

} // namespace

PulseAudioHardware::PulseAudioHardware() = default;

std::unique_ptr<PulseAudioHardware> PulseAudioHardware::connect(const QString& server, int timeoutMs)
{
    // The constructor is private, so std::make_unique cannot reach it. If start() fails, the
    // unique_ptr destroys the half-started object on return.
    std::unique_ptr<PulseAudioHardware> hardware(new PulseAudioHardware);
    if (!hardware->start(server, timeoutMs))
        return nullptr;
    return hardware;
}

bool PulseAudioHardware::start(const QString& server, int timeoutMs)
{
    // libpulse takes plain function pointers, so the lambdas capture nothing and get the object
    // back through the last argument, `this`.
    const bool started = m_pulse.start(
        server, [](pa_context*, void* self) { static_cast<PulseAudioHardware*>(self)->contextStateChanged(); },
        [](pa_context*, pa_subscription_event_type_t, uint32_t, void* self) {
            // Any change of an output or of the server's default: read them again.
            static_cast<PulseAudioHardware*>(self)->requestSnapshot();
        },
        this);
    // Wait for the first snapshot.
    return started && m_pulse.waitFor(timeoutMs, [this] {
        // The flag is set on the server's thread, hence the lock. A ready connection alone does
        // not end the wait: the sink list must have been received to its end.
        QMutexLocker lock(&m_mutex);
        return m_haveSnapshot;
    });
}

PulseAudioHardware::~PulseAudioHardware() = default;

void PulseAudioHardware::contextStateChanged()
{
    const pa_context_state_t state = pa_context_get_state(m_pulse.context());
    if (state == PA_CONTEXT_READY) {
        {
            QMutexLocker lock(&m_mutex);
            m_connected = true;
        }
        // Subscribing before the first reading leaves no gap: a sink that changes between the two
        // requests still causes an event and so another reading.
        dropPulseOperation(pa_context_subscribe(
            m_pulse.context(), static_cast<pa_subscription_mask_t>(PA_SUBSCRIPTION_MASK_SINK | PA_SUBSCRIPTION_MASK_SERVER),
            nullptr, nullptr));
        requestSnapshot();
    } else if (!PA_CONTEXT_IS_GOOD(state)) {
        // Only a failed or terminated connection gets here; the states on the way to ready match
        // neither branch. The old value is kept so that a connection that never became ready emits
        // nothing.
        bool wasConnected = false;
        {
            QMutexLocker lock(&m_mutex);
            wasConnected = m_connected;
            m_connected = false;
            // With the snapshot empty, lookups find no sink and the setters refuse, instead of
            // acting on the sinks of a lost connection.
            m_sinks.clear();
            m_defaultSink.clear();
        }
        if (wasConnected) {
            // This runs on the server's thread, so the signals are posted to the thread this
            // object lives in. The guarded pointer is tested when the posted call runs.
            QPointer<PulseAudioHardware> self(this);
            QMetaObject::invokeMethod(this, [self] {
                if (!self)
                    return;
                emit self->devicesChanged();
                emit self->defaultOutputChanged();
            }, Qt::QueuedConnection);
        }
    }
}

// The end of the sink list publishes the default name together with the sinks, so the name must
// already have arrived by then. Several readings may be under way at once; as answers keep their
// order, each list ends before the next one begins and they do not mix.
void PulseAudioHardware::requestSnapshot()
{
    // The server answers in order: its default output first, then the list.
    dropPulseOperation(pa_context_get_server_info(
        m_pulse.context(), [](pa_context*, const pa_server_info* info, void* self) {
            static_cast<PulseAudioHardware*>(self)->receiveServerInfo(info);
        }, this));
    dropPulseOperation(pa_context_get_sink_info_list(
        m_pulse.context(), [](pa_context*, const pa_sink_info* info, int eol, void* self) {
            static_cast<PulseAudioHardware*>(self)->receiveSink(info, eol);
        }, this));
}

void PulseAudioHardware::receiveServerInfo(const pa_server_info* info)
{
    // A failed request delivers null, which leaves an empty name that stands for no known default.
    m_incomingDefault = info && info->default_sink_name ? QString::fromUtf8(info->default_sink_name) : QString();
}

void PulseAudioHardware::receiveSink(const pa_sink_info* info, int eol)
{
    // libpulse calls once per sink with eol 0, then a last time with a non-zero eol and no sink:
    // positive at the end, negative on an error.
    if (eol == 0 && info) {
        Sink sink;
        sink.index = info->index;
        sink.name = QString::fromUtf8(info->name);
        sink.description = QString::fromUtf8(info->description ? info->description : info->name);
        for (int channel = 0; channel < info->volume.channels; ++channel)
            sink.volumes << info->volume.values[channel];
        sink.muted = info->mute != 0;
        sink.transport = pulseTransport(info);
        sink.uid = pulseUid(info, sink.transport);
        // Only a port reported as unavailable counts as unplugged; a port of unknown availability,
        // or a sink without ports, counts as plugged.
        sink.plugged = !(info->active_port && info->active_port->available == PA_PORT_AVAILABLE_NO);
        // The key is one above the server's index because defaultOutput() uses 0 for no output:
        // sink index 0 becomes device 1.
        m_incoming.insert(info->index + 1, sink);
        return;
    }
    // The list is complete (or failed part-way: keep what came).
    bool defaultChanged = false;
    bool listChanged = false;
    QList<quint32> levelsChanged;
    {
        QMutexLocker lock(&m_mutex);
        // The first snapshot has nothing to be compared with, so it raises no change; start() is
        // what waits for it.
        defaultChanged = m_haveSnapshot && m_defaultSink != m_incomingDefault;
        const QList<quint32> before = m_sinks.keys();
        const QList<quint32> after = m_incoming.keys();
        // A hash gives its keys in no fixed order, so they are compared as sets. Sinks 1 and 2
        // becoming 1 and 3 is a change, though the count stays the same.
        listChanged = m_haveSnapshot && QSet<quint32>(before.begin(), before.end()) != QSet<quint32>(after.begin(), after.end());
        if (m_haveSnapshot) {
            for (auto it = m_incoming.cbegin(); it != m_incoming.cend(); ++it) {
                // Only a sink present in both snapshots can have a changed level; a new one is
                // covered by the change of the list.
                const auto old = m_sinks.constFind(it.key());
                if (old != m_sinks.cend() && (old->volumes != it->volumes || old->muted != it->muted))
                    levelsChanged << it.key();
                // A display or headphones plugged into a sink's port count as
                // an output coming or going.
                if (old != m_sinks.cend() && old->plugged != it->plugged)
                    listChanged = true;
            }
        }
        // The exchange also empties m_incoming, so the next list starts without sinks that have
        // since gone.
        m_sinks = std::exchange(m_incoming, {});
        m_defaultSink = m_incomingDefault;
        m_haveSnapshot = true;
    }
    if (!defaultChanged && !listChanged && levelsChanged.isEmpty())
        return;
    QPointer<PulseAudioHardware> self(this);
    // The signals are emitted after the lock is released and on the object's own thread. m_mutex
    // is not recursive, so a slot that calls a getter while it was held would deadlock.
    QMetaObject::invokeMethod(this, [self, defaultChanged, listChanged, levelsChanged] {
        if (!self)
            return;
        if (listChanged)
            emit self->devicesChanged();
        if (defaultChanged)
            emit self->defaultOutputChanged();
        for (quint32 device : levelsChanged)
            emit self->levelChanged(device);
    }, Qt::QueuedConnection);
}

bool PulseAudioHardware::isConnected() const
{
    QMutexLocker lock(&m_mutex);
    return m_connected;
}

std::optional<PulseAudioHardware::Sink> PulseAudioHardware::sink(quint32 device) const
{
    QMutexLocker lock(&m_mutex);
    const auto it = m_sinks.constFind(device);
    return it == m_sinks.cend() ? std::nullopt : std::optional(*it);
}

std::optional<quint32> PulseAudioHardware::defaultOutput() const
{
    QMutexLocker lock(&m_mutex);
    // Two kinds of nothing are kept apart: no value while there is no connection, and 0 when
    // connected but no sink bears the default's name.
    if (!m_connected)
        return std::nullopt;
    for (auto it = m_sinks.cbegin(); it != m_sinks.cend(); ++it) {
        if (it->name == m_defaultSink)
            return it.key();
    }
    return quint32(0); // no output at all
}

bool PulseAudioHardware::setDefaultOutput(quint32 device)
{
    // sink() and isConnected() each take and release m_mutex themselves, so neither may be called
    // while it is held.
    const std::optional<Sink> found = sink(device);
    if (!found || !isConnected())
        return false;
    const QByteArray name = found->name.toUtf8();
    const bool sent = sendUnderLoop(
        m_pulse, [&] { return pa_context_set_default_sink(m_pulse.context(), name.constData(), nullptr, nullptr); });
    if (!sent)
        return false;
    bool changed = false;
    {
        // The new default is recorded without waiting for the server. When the next snapshot
        // brings the same name, receiveSink() finds no difference and does not signal a second
        // time.
        QMutexLocker lock(&m_mutex);
        changed = m_defaultSink != found->name;
        m_defaultSink = found->name;
    }
    if (changed)
        emit defaultOutputChanged();
    return true;
}

QList<quint32> PulseAudioHardware::devices() const
{
    QMutexLocker lock(&m_mutex);
    QList<quint32> ids = m_sinks.keys();
    // Sorted because the hash order can differ from one snapshot to the next.
    std::sort(ids.begin(), ids.end());
    return ids;
}

std::optional<QString> PulseAudioHardware::name(quint32 device) const
{
    const std::optional<Sink> found = sink(device);
    return found ? std::optional(found->description) : std::nullopt;
}

std::optional<int> PulseAudioHardware::outputChannels(quint32 device) const
{
    const std::optional<Sink> found = sink(device);
    return found ? std::optional(int(found->volumes.size())) : std::nullopt;
}

std::optional<AudioHardware::Transport> PulseAudioHardware::transport(quint32 device) const
{
    const std::optional<Sink> found = sink(device);
    return found ? std::optional(found->transport) : std::nullopt;
}

QString PulseAudioHardware::uid(quint32 device) const
{
    const std::optional<Sink> found = sink(device);
    return found ? found->uid : QString();
}

bool PulseAudioHardware::isPlugged(quint32 device) const
{
    const std::optional<Sink> found = sink(device);
    return found && found->plugged;
}

bool PulseAudioHardware::hasProperty(quint32 device, Property property, int element) const
{
    const std::optional<Sink> found = sink(device);
    if (!found)
        return false;
    // Mute exists for the whole sink only, as element 0. For volume, element 0 is the whole sink
    // and 1 up to the channel count are single channels: a stereo sink accepts 0, 1 and 2 and
    // refuses 3.
    if (property == Property::mute)
        return element == 0;
    return element >= 0 && element <= found->volumes.size();
}

std::optional<bool> PulseAudioHardware::isSettable(quint32 device, Property property, int element) const
{
    // The server scales in software where the hardware cannot: always settable.
    if (!hasProperty(device, property, element))
        return std::nullopt;
    return true;
}

std::optional<float> PulseAudioHardware::volume(quint32 device, int element) const
{
    const std::optional<Sink> found = sink(device);
    // The test for an empty list also protects the division below, as element 0 would pass the
    // range check on a sink without channels.
    if (!found || element < 0 || element > found->volumes.size() || found->volumes.isEmpty())
        return std::nullopt;
    double raw = 0;
    // The whole sink reads as the mean of its channels: raw values 65536 and 32768 average 49152,
    // which over PA_VOLUME_NORM (65536) gives 0.75.
    if (element == 0) {
        for (quint32 value : found->volumes)
            raw += value;
        raw /= found->volumes.size();
    } else {
        raw = found->volumes[element - 1];
    }
    // Above 100 % (amplified) shows as full.
    return float(std::min(1.0, raw / PA_VOLUME_NORM));
}

bool PulseAudioHardware::setVolume(quint32 device, int element, float volume)
{
    std::optional<Sink> found = sink(device);
    if (!found || !isConnected() || element < 0 || element > found->volumes.size() || found->volumes.isEmpty())
        return false;
    // Clamping first keeps a request from amplifying or going negative: 0.5 becomes 32768, and
    // both 1.0 and 1.7 become 65536.
    const quint32 raw = quint32(std::lround(std::clamp(double(volume), 0.0, 1.0) * PA_VOLUME_NORM));
    // The server takes the volumes of all channels in one request, so a change of one channel
    // starts from a copy of the last known values and leaves the others as they were.
    QList<quint32> volumes = found->volumes;
    if (element == 0)
        std::fill(volumes.begin(), volumes.end(), raw);
    else
        volumes[element - 1] = raw;
    pa_cvolume cv;
    pa_cvolume_init(&cv);
    cv.channels = quint8(volumes.size());
    for (int channel = 0; channel < volumes.size(); ++channel)
        cv.values[channel] = volumes[channel];
    // The lambdas refer to locals here, which works because sendToSink() calls both before it
    // returns. The second stores the new volumes and tells whether they differ from the old ones,
    // so setting the same volume again emits nothing.
    return sendToSink(device, [&] { return pa_context_set_sink_volume_by_index(m_pulse.context(), found->index, &cv, nullptr, nullptr); },
                      [&](Sink& sink) { return std::exchange(sink.volumes, volumes) != volumes; });
}

std::optional<bool> PulseAudioHardware::mute(quint32 device, int element) const
{
    const std::optional<Sink> found = sink(device);
    if (!found || element != 0)
        return std::nullopt;
    return found->muted;
}

bool PulseAudioHardware::setMute(quint32 device, int element, bool muted)
{
    const std::optional<Sink> found = sink(device);
    if (!found || element != 0 || !isConnected())
        return false;
    return sendToSink(device, [&] { return pa_context_set_sink_mute_by_index(m_pulse.context(), found->index, muted, nullptr, nullptr); },
                      [&](Sink& sink) { return std::exchange(sink.muted, muted) != muted; });
}

// Sends first and touches the snapshot only once the request is queued, so a request that could
// not go leaves the shown state unchanged. `send` runs under the loop's lock and `record` under
// m_mutex, one after the other and never nested.
bool PulseAudioHardware::sendToSink(quint32 device, const std::function<pa_operation*()>& send,
                                    const std::function<bool(Sink&)>& record)
{
    const bool sent = sendUnderLoop(m_pulse, send);
    if (!sent)
        return false;
    // Shown at once; the server's own report confirms it later.
    bool changed = false;
    {
        // The sink is looked up again because the server's thread may have replaced the snapshot
        // since the caller took its copy. If it has gone, nothing is recorded or signalled, yet
        // the result stays true because the request was sent.
        QMutexLocker lock(&m_mutex);
        const auto it = m_sinks.find(device);
        if (it != m_sinks.end())
            changed = record(*it);
    }
    if (changed)
        emit levelChanged(device);
    return true;
}

} // namespace morvick

// C linkage keeps the exported name unmangled, so it can be found by that name at run time. The
// caller owns the returned object and gets null when no connection was made in time.
extern "C" Q_DECL_EXPORT morvick::SoundServerOutputs* morvick_connect_sound_server_outputs(const QString& server, int timeoutMs)
{
    // Stops the build if this signature drifts from the declared function type, which a lookup by
    // name could not notice.
    static_assert(std::is_same_v<decltype(morvick_connect_sound_server_outputs), morvick::modules::ConnectSoundServerOutputs>);
    return morvick::PulseAudioHardware::connect(server, timeoutMs).release();
}
