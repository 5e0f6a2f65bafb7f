/*
 * Collects battery requests under the folded device name and answers them when the level is known,
 * the device is missing or time runs out. read() registers a request and at once tries
 * readPending(), which runs again on each change notice. All waiting requests end in finish(),
 * which clears the key's timer and waiters together.
 */
#include "system/audio_display/ConnectedBluetoothBatteryReader.h"

#include "platform/BluetoothDevices.h"
#include "system/audio_display/DeviceNames.h"

namespace morvick {

ConnectedBluetoothBatteryReader::ConnectedBluetoothBatteryReader(BluetoothDevices& devices, Scheduler& scheduler,
                                                                 QObject* parent)
    : QObject(parent), m_devices(devices), m_scheduler(scheduler)
{
    connect(&m_devices, &BluetoothDevices::changed, this, &ConnectedBluetoothBatteryReader::readPending);
}

void ConnectedBluetoothBatteryReader::read(const QString& name, Reply reply)
{
    const QString key = foldedDeviceName(name);
    // This path replies before read() returns, so the caller must be ready for its callback at
    // once.
    if (key.isEmpty() || !m_devices.isPoweredOn()) {
        reply(std::nullopt);
        return;
    }
    m_waiters[key] << std::move(reply);
    // A later request joins the timer already running: one made 3 seconds after the first waits at
    // most 1 second more.
    if (!m_timeouts.contains(key))
        m_timeouts.insert(key, m_scheduler.after(this, timeoutSeconds, [this, key] { finish(key, std::nullopt); }));
    readPending();
}

void ConnectedBluetoothBatteryReader::readPending()
{
    // The loop works on a copy of the keys, because finish() removes entries from m_waiters as it
    // goes.
    const QList<QString> keys = m_waiters.keys();
    if (keys.isEmpty())
        return;
    // With power off the device list is empty, so every waiting key finds no match and ends with
    // no value.
    const bool powered = m_devices.isPoweredOn();
    const QList<BluetoothDeviceState> devices = powered ? m_devices.pairedDevices() : QList<BluetoothDeviceState>{};
    for (const QString& key : keys) {
        const BluetoothDeviceState* match = nullptr;
        for (const BluetoothDeviceState& device : devices) {
            if (device.connected && !device.name.isEmpty() && foldedDeviceName(device.name) == key) {
                match = &device;
                break;
            }
        }
        if (!match)
            finish(key, std::nullopt); // nothing of that name to ask
        else if (match->battery)
            finish(key, match->battery);
        // Otherwise its level is still on its way: wait, up to the time-out.
    }
}

void ConnectedBluetoothBatteryReader::finish(const QString& key, std::optional<int> value)
{
    m_timeouts.take(key).cancel();
    // The waiters are taken out before any reply runs. A reply may therefore call read() for the
    // same name and start a new wait, and no reply can run twice.
    const QList<Reply> replies = m_waiters.take(key);
    for (const Reply& reply : replies)
        reply(value);
}

} // namespace morvick
