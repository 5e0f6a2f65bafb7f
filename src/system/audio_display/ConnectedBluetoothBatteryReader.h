#pragma once

#include "foundation/Scheduler.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <functional>
#include <optional>

namespace morvick {

class BluetoothDevices;

// Asks a connected Bluetooth accessory for its battery level by name.
// Requests for one device share one wait and one 4-second time-out; every
// failure (powered off, no such connected device, no level in time) gives
// no value. Main thread.
class ConnectedBluetoothBatteryReader final : public QObject {
    Q_OBJECT
public:
    using Reply = std::function<void(std::optional<int>)>;
    static constexpr double timeoutSeconds = 4.0;

    ConnectedBluetoothBatteryReader(BluetoothDevices& devices, Scheduler& scheduler, QObject* parent = nullptr);

    // `reply` runs once, possibly at once.
    void read(const QString& name, Reply reply);
    int waitingKeys() const { return int(m_waiters.size()); }

private:
    void readPending();
    void finish(const QString& key, std::optional<int> value);

    BluetoothDevices& m_devices;
    Scheduler& m_scheduler;
    QHash<QString, QList<Reply>> m_waiters;
    QHash<QString, TaskHandle> m_timeouts;
};

} // namespace morvick
