/*
 * Follows the default sound output, turns changes of its volume, mute and devices into HUD events,
 * and writes the slider's level back to the hardware. Level signals lead to one delayed read that
 * is compared with m_level and m_muted, while device changes are found by comparing a fresh list
 * with m_soundDevices. m_quietVolumeUntil links the two paths: a device change moves it 1.5 s
 * ahead, so that volume changes that come with it stay silent, and the slider lifts it. The
 * output's battery may be looked up later, so that reply first checks that its task, the monitor
 * and the device are still current. Listening begins with start and ends with stop.
 */
#include "system/audio_display/SystemStatusMonitor.h"

#include "foundation/Clock.h"
#include "foundation/Logging.h"
#include "platform/AudioHardware.h"
#include "platform/BluetoothDevices.h"
#include "system/audio_display/ConnectedBluetoothBatteryReader.h"
#include "system/audio_display/DeviceNames.h"
#include "system/audio_display/ExternalDisplayVolume.h"

#include <QPointer>
#include <algorithm>
#include <cmath>
#include <utility>

namespace morvick {

SystemStatusMonitor::SystemStatusMonitor(std::optional<Dependencies> dependencies, QObject* parent)
    : QObject(parent), m_deps(std::move(dependencies))
{
}

SystemStatusMonitor::~SystemStatusMonitor() { stop(); }

double SystemStatusMonitor::now() const
{
    // Monotonic: setting the clock back neither hides notices nor lengthens quiet windows.
    return m_deps ? m_deps->scheduler.clock().continuousSeconds() : 0.0;
}

void SystemStatusMonitor::write(const QString& line)
{
    m_log << line;
    qCInfo(lcNotices).noquote() << line;
}

// Missing answers count against a device: no channel count reads as 0 channels and no transport as
// unknown, and both leave it out. The caller passes in whether Bluetooth outputs are to be left
// out, so the same hardware gives different lists as Bluetooth is switched on and off.
QMap<quint32, QString> SystemStatusMonitor::soundOutputDevices(const AudioHardware& audio, bool bluetoothAnnounced)
{
    QMap<quint32, QString> devices;
    for (quint32 id : audio.devices()) {
        if (audio.outputChannels(id).value_or(0) <= 0 || !audio.isPlugged(id))
            continue;
        using T = AudioHardware::Transport;
        const T transport = audio.transport(id).value_or(T::unknown);
        if (transport == T::unknown || transport == T::virtualDevice || transport == T::aggregate
            || transport == T::airPlay || (bluetoothAnnounced && transport == T::bluetooth))
            continue;
        const QString name = audio.name(id).value_or(QString());
        if (!name.isEmpty())
            devices.insert(id, name);
    }
    return devices;
}

std::optional<QString> SystemStatusMonitor::bluetoothAudioAddress(const AudioHardware& audio, quint32 device)
{
    // An unreadable transport is an empty optional, which also differs from bluetooth, so it gives
    // no address either.
    if (audio.transport(device) != AudioHardware::Transport::bluetooth)
        return std::nullopt;
    const QString uid = audio.uid(device);
    // The address is the text before the first colon: "00-11-22-33-44-55:output" gives
    // "00-11-22-33-44-55". A Bluetooth address has six bytes, hence 12 hex digits once normalized;
    // an identifier that starts with anything of another length is refused.
    const QString address = uid.section(QLatin1Char(':'), 0, 0);
    if (normalizedDeviceAddress(address).size() != 12)
        return std::nullopt;
    return address;
}

bool SystemStatusMonitor::bluetoothAnnounced() const
{
    return m_deps && m_deps->bluetooth && m_deps->bluetooth->isPoweredOn();
}

QString SystemStatusMonitor::audioDeviceSymbol(const AudioHardware& audio, quint32 device, const QString& name)
{
    using T = AudioHardware::Transport;
    switch (audio.transport(device).value_or(T::unknown)) {
    case T::airPlay: return QStringLiteral("airplayaudio");
    case T::builtIn: return QStringLiteral("laptopcomputer");
    case T::hdmi:
    case T::displayPort: return QStringLiteral("tv");
    case T::usb: {
        // A USB output whose name leads to the headphones symbol is shown as a speaker; a
        // different symbol found from the name is kept.
        const QString symbol = deviceSymbolName(name, true, false, false);
        return symbol == QLatin1StringView("headphones") ? QStringLiteral("hifispeaker.fill") : symbol;
    }
    default: return deviceSymbolName(name, true, false, false);
    }
}

std::optional<double> SystemStatusMonitor::outputVolumeScalar(const AudioHardware& audio, quint32 device)
{
    QList<float> channels;
    // Element 0 is the whole device and is tried first; 1 and 2 are its channels. If element 0 is
    // absent or unreadable, channels at 0.4 and 0.6 give 0.5, and a single readable channel gives
    // its own value.
    for (int element : {0, 1, 2}) {
        if (!audio.hasProperty(device, AudioHardware::Property::volume, element))
            continue;
        const std::optional<float> value = audio.volume(device, element);
        if (!value)
            continue;
        if (element == 0)
            return *value;
        channels << *value;
    }
    // No level at all differs from level 0: refreshVolume sends no event for it.
    if (channels.isEmpty())
        return std::nullopt;
    double sum = 0;
    for (float value : std::as_const(channels))
        sum += value;
    return sum / channels.size();
}

// An output without a mute control, or with one that can't be read, counts as not muted.
bool SystemStatusMonitor::isOutputMuted(const AudioHardware& audio, quint32 device)
{
    return audio.hasProperty(device, AudioHardware::Property::mute, 0) && audio.mute(device, 0).value_or(false);
}

void SystemStatusMonitor::start()
{
    if (m_running)
        return;
    // Set before the rest, because the battery reply of refreshOutputNotice is dropped while the
    // monitor isn't running. It is also set without dependencies, so isRunning is true even then.
    m_running = true;
    m_noticeHistory = {};
    if (!m_deps)
        return;
    AudioHardware& audio = m_deps->audio;
    // The device comes first, since the listener, the output notice and the level below all refer
    // to m_device; 0 stands for no output. Level and mute are recorded here without an event, so
    // the state found at the start is not announced.
    m_device = audio.defaultOutput().value_or(0);
    addDeviceListeners();
    refreshOutputNotice();
    m_level = outputVolumeScalar(audio, m_device);
    m_muted = isOutputMuted(audio, m_device);
    QPointer<SystemStatusMonitor> self(this);
    // Queued, so the handler runs from the event loop and not inside the hardware's signal. A call
    // already queued when stop disconnects can still arrive, which is why the handlers check
    // m_running.
    m_listeners << connect(&audio, &AudioHardware::defaultOutputChanged, this,
                           &SystemStatusMonitor::defaultOutputChanged, Qt::QueuedConnection);
    m_soundDevices = soundOutputDevices(audio, bluetoothAnnounced());
    m_listeners << connect(&audio, &AudioHardware::devicesChanged, this, &SystemStatusMonitor::soundDevicesChanged,
                           Qt::QueuedConnection);
    // Another sound server's outputs replace the old ones without a notice each.
    m_listeners << connect(&audio, &AudioHardware::serverChanged, this, [this] {
        if (!m_running)
            return;
        // Storing the new list at once means that a devicesChanged still waiting in the queue
        // finds no difference to announce.
        m_soundDevices = soundOutputDevices(m_deps->audio, bluetoothAnnounced());
        m_quietVolumeUntil = now() + 1.5;
    });
    if (m_deps->display)
        m_listeners << connect(m_deps->display, &ExternalDisplayVolume::didChange, this,
                               &SystemStatusMonitor::externalVolumeChanged);
    startBluetooth();
}

void SystemStatusMonitor::stop()
{
    if (!m_running)
        return;
    // Cleared first, so that a volume refresh still waiting does nothing if it fires while
    // stopped. That refresh also resets m_volumeRefreshScheduled itself, so the flag needs no
    // reset here.
    m_running = false;
    removeDeviceListeners();
    for (const QMetaObject::Connection& connection : std::as_const(m_listeners))
        disconnect(connection);
    m_listeners.clear();
    stopBluetooth();
    m_noticeHistory = {};
    if (m_outputBatteryTask)
        std::exchange(m_outputBatteryTask, nullptr)->cancel();
}

void SystemStatusMonitor::addDeviceListeners()
{
    // The listener keeps the id it was made for, so a change of m_device must replace the listener
    // as well, as defaultOutputChanged does; otherwise it would go on following the old output.
    const quint32 device = m_device;
    m_deviceListener = connect(&m_deps->audio, &AudioHardware::levelChanged, this, [this, device](quint32 changed) {
        if (changed == device)
            scheduleVolumeRefresh();
    });
}

void SystemStatusMonitor::removeDeviceListeners() { disconnect(m_deviceListener); }

void SystemStatusMonitor::scheduleVolumeRefresh()
{
    // The delay runs from the first signal and is not extended: signals at 0, 4 and 9 ms lead to
    // one read at about 12 ms.
    if (!m_running || m_volumeRefreshScheduled)
        return;
    m_volumeRefreshScheduled = true;
    // One read for the burst of notices a single change makes on several elements.
    m_deps->scheduler.after(this, 0.012, [this] {
        // Cleared before the read, so a signal that comes during or after it schedules another
        // one.
        m_volumeRefreshScheduled = false;
        refreshVolume();
    });
}

void SystemStatusMonitor::refreshVolume()
{
    if (!m_running || !m_deps)
        return;
    const std::optional<double> level = outputVolumeScalar(m_deps->audio, m_device);
    const bool muted = isOutputMuted(m_deps->audio, m_device);
    // A change of mute alone is enough for an event, and so is a level that becomes readable after
    // having been unknown.
    if (level && (!m_level || *m_level != *level || m_muted != muted) && now() >= m_quietVolumeUntil && onEvent)
        onEvent(DockHUDEvent::volume(*level, muted));
    // Stored even when no event was sent, so a change made in the quiet window isn't announced
    // late once the window is over.
    m_level = level;
    m_muted = muted;
}

void SystemStatusMonitor::defaultOutputChanged()
{
    if (!m_running)
        return;
    const quint32 device = m_deps->audio.defaultOutput().value_or(0);
    // The signal can arrive with the device unchanged; going on would cancel a battery lookup
    // under way and silence the volume for no reason.
    if (device == m_device)
        return;
    removeDeviceListeners();
    m_device = device;
    addDeviceListeners();
    refreshOutputNotice();
    // The new output's level becomes the baseline, so going from one at 0.3 to one at 0.8 doesn't
    // look like a volume change.
    m_level = outputVolumeScalar(m_deps->audio, m_device);
    m_muted = isOutputMuted(m_deps->audio, m_device);
    m_quietVolumeUntil = now() + 1.5;
}

void SystemStatusMonitor::refreshOutputNotice()
{
    // A lookup for the former output must not fill in the new one's notice.
    if (m_outputBatteryTask)
        std::exchange(m_outputBatteryTask, nullptr)->cancel();
    const std::optional<QString> found = m_deps->audio.name(m_device);
    if (!found || found->isEmpty()) {
        outputNotice.reset();
        if (onOutputDetailsChanged)
            onOutputDetailsChanged();
        return;
    }
    const QString name = *found;
    const QString symbol = audioDeviceSymbol(m_deps->audio, m_device, name);
    // Set without a battery first, so that the output has a description while the lookup runs or
    // if it finds nothing.
    outputNotice = DockHUDEvent::device(name, symbol, true);
    // A paired Bluetooth device of the output's name lends it its battery:
    // a recent reading at once, else one looked up.
    if (bluetoothAnnounced()) {
        // The match is by folded name, not by address, and the first paired device that fits wins.
        const QString folded = foldedDeviceName(name);
        std::optional<BluetoothDeviceState> paired;
        for (const BluetoothDeviceState& device : m_deps->bluetooth->pairedDevices()) {
            if (foldedDeviceName(device.nameOrAddress()) == folded) {
                paired = device;
                break;
            }
        }
        if (paired && !paired->address.isEmpty()) {
            const QString address = paired->address;
            // A reading of up to 60 s ago is good enough here.
            if (const std::optional<int> battery = cachedBatteryPercent(address, name, 60)) {
                outputNotice = DockHUDEvent::device(name, symbol, true, battery);
            } else {
                auto task = std::make_shared<BatteryFollowUp>();
                // Stored before the lookup begins, so that stop or another output can cancel it.
                m_outputBatteryTask = task;
                const quint32 device = m_device;
                QPointer<SystemStatusMonitor> self(this);
                fetchBatteryPercent(address, name, true, task,
                                    [self, task, device, address, name, symbol](std::optional<int> percent) {
                    // The monitor may be gone, stopped or on another output when the reply comes;
                    // self is tested before its members are read.
                    if (!percent || task->cancelled || !self || !self->m_running || self->m_device != device)
                        return;
                    self->rememberBattery(*percent, address, name);
                    self->outputNotice = DockHUDEvent::device(name, symbol, true, percent);
                    if (self->m_outputBatteryTask == task)
                        self->m_outputBatteryTask.reset();
                    if (self->onOutputDetailsChanged)
                        self->onOutputDetailsChanged();
                });
            }
        }
    }
    // Called with or without a battery; a percentage that arrives later brings a second call.
    if (onOutputDetailsChanged)
        onOutputDetailsChanged();
}

void SystemStatusMonitor::externalVolumeChanged(bool fromKeys)
{
    if (!m_running || !m_deps->display)
        return;
    const ExternalDisplayVolume& display = *m_deps->display;
    // A display without a sound device reports 0, which must not match an m_device of 0, meaning
    // no output.
    if (display.device() == 0 || display.device() != m_device)
        return;
    // Only changes made with the keys are shown; others just move the baseline below.
    if (fromKeys && now() >= m_quietVolumeUntil && onEvent)
        onEvent(DockHUDEvent::volume(display.level(), display.muted()));
    m_level = display.level();
    m_muted = display.muted();
}

// Sets the output to a level from 0 to 1: -0.2 becomes 0, 1.7 becomes 1, and a NaN or infinite
// value is ignored. An external display that is the current output gets the level through its own
// control, and the audio hardware is not touched.
void SystemStatusMonitor::setVolume(double level)
{
    if (!std::isfinite(level) || !m_running || !m_deps)
        return;
    const double clamped = level < 0 ? 0.0 : std::min(level, 1.0);
    ExternalDisplayVolume* display = m_deps->display;
    if (display && display->device() != 0 && display->device() == m_device) {
        display->setVolume(false, false, clamped);
        return;
    }
    AudioHardware& audio = m_deps->audio;
    const float value = float(clamped);
    using P = AudioHardware::Property;
    // The whole-device control is tried first. If it can't be set or the write fails, both
    // channels get the same value, so a difference between left and right is lost.
    const bool main = audio.isSettable(m_device, P::volume, 0).value_or(false) && audio.setVolume(m_device, 0, value);
    if (!main) {
        for (int element : {1, 2}) {
            if (audio.isSettable(m_device, P::volume, element).value_or(false))
                audio.setVolume(m_device, element, value);
        }
    }
    // Raising the slider above 0 ends a mute; moving it to 0 leaves the mute as it is.
    if (value > 0 && m_muted)
        audio.setMute(m_device, 0, false);
    m_quietVolumeUntil = -1e300; // the slider's own change is shown
    // The event is built from what the hardware reports after the write, not from the requested
    // level; if that equals the stored state, nothing is shown.
    scheduleVolumeRefresh();
}

bool SystemStatusMonitor::presentDeviceNotice(const DockHUDEvent& event)
{
    // Other kinds of event bypass both the history and the quiet window.
    if (event.kind != DockHUDEvent::Kind::device) {
        if (onEvent)
            onEvent(event);
        return true;
    }
    if (!m_noticeHistory.shouldShow(event, now())) {
        write(QStringLiteral("Device notice skipped: %1 was just shown with the same status").arg(event.name));
        return false;
    }
    // Opens the quiet window: for a notice at 10.0 s, volume changes read before 11.5 s are
    // recorded but not shown.
    m_quietVolumeUntil = now() + 1.5;
    if (onEvent)
        onEvent(event);
    return true;
}

// Finds the outputs that came and went by id, so a device that only changes its name counts as
// neither. Arrivals are presented before departures, each in order of id.
void SystemStatusMonitor::soundDevicesChanged()
{
    if (!m_running)
        return;
    AudioHardware& audio = m_deps->audio;
    const QMap<quint32, QString> current = soundOutputDevices(audio, bluetoothAnnounced());
    QMap<quint32, QString> added;
    QMap<quint32, QString> removed;
    for (auto it = current.cbegin(); it != current.cend(); ++it) {
        if (!m_soundDevices.contains(it.key()))
            added.insert(it.key(), *it);
    }
    for (auto it = m_soundDevices.cbegin(); it != m_soundDevices.cend(); ++it) {
        if (!current.contains(it.key()))
            removed.insert(it.key(), *it);
    }
    if (!added.isEmpty() || !removed.isEmpty())
        write(QStringLiteral("Sound devices: added %1; removed %2")
                  .arg(QStringList(added.values()).join(QStringLiteral(", ")),
                       QStringList(removed.values()).join(QStringLiteral(", "))));
    m_quietVolumeUntil = now() + 1.5;
    QPointer<SystemStatusMonitor> self(this);
    for (auto it = added.cbegin(); it != added.cend(); ++it) {
        const quint32 id = it.key();
        const QString& name = *it;
        const QString symbol = audioDeviceSymbol(audio, id, name);
        // While Bluetooth announces its own connections, soundOutputDevices leaves these outputs
        // out, so an address is expected here only at other times.
        const std::optional<QString> address = bluetoothAudioAddress(audio, id);
        if (!address) {
            presentDeviceNotice(DockHUDEvent::device(name, symbol, true));
            continue;
        }
        // A Bluetooth output: its battery when read lately, else one looked
        // up and shown once it is known.
        const std::optional<int> battery = cachedBatteryPercent(address, name, 120);
        const bool shown = presentDeviceNotice(DockHUDEvent::device(name, symbol, true, battery));
        const QString normalized = normalizedDeviceAddress(*address);
        // Running lookups are compared by normalized address, since the same device may be keyed
        // under another spelling.
        const QStringList running = m_batteryTasks.keys();
        const bool following = std::any_of(running.cbegin(), running.cend(), [&](const QString& key) {
            return normalizedDeviceAddress(key) == normalized;
        });
        // No lookup is started for a notice that was held back as a repeat, for one that already
        // has its battery, or for a device already being looked up.
        if (shown && !battery && !following) {
            cancelFollowUp(*address);
            // The lookup can ask whether it is still wanted: the answer is yes while the monitor
            // exists and the id is among the known outputs.
            m_batteryTasks.insert(*address, followUpBattery(*address, name, symbol, [self, id] {
                return self && self->m_soundDevices.contains(id);
            }, true));
        }
    }
    // A device that has gone can't be relied on to answer for its transport or address, so the
    // symbol comes from the stored name alone and the battery from a reading under that name, up
    // to an hour old.
    for (auto it = removed.cbegin(); it != removed.cend(); ++it)
        presentDeviceNotice(DockHUDEvent::device(*it, deviceSymbolName(*it, true, false, false), false,
                                                 cachedBatteryPercent(std::nullopt, *it, 3600)));
    // Becomes the baseline for the next comparison; without it the same devices would be found
    // added or removed again.
    m_soundDevices = current;
}

} // namespace morvick
