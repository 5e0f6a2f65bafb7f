#pragma once

#include "platform/PowerSources.h"

#include <QDBusConnection>
#include <QHash>
#include <memory>

namespace morvick {

// Batteries over the system bus: this computer's from UPower (its power-
// supply batteries), accessories' from BlueZ (connected devices with a
// Battery1 interface), and UPower's devices as the registry of device
// batteries. This computer's battery is answered from what UPower last
// reported; property changes are followed. UPower is read on a worker
// thread and BlueZ asked without waiting, so the main thread never waits for
// the bus; until the first reading arrives there is no internal battery.
class LinuxPowerSources final : public PowerSources {
    Q_OBJECT
public:
    explicit LinuxPowerSources(QDBusConnection bus, QObject* parent = nullptr);

    ~LinuxPowerSources() override;

    std::optional<InternalBattery> internalBattery() const override;
    // Whether the first reading has arrived.
    bool hasRead() const { return m_read; }
    void readAccessoryBatteries(QObject* context,
                                std::function<void(const QList<AccessoryBattery>&)> reply) const override;
    std::function<QList<RegistryDevice>()> registryReader() const override;
    // UPower's devices that may carry a battery. Blocks on the bus: worker
    // thread only.
    static QList<RegistryDevice> readRegistry(const QDBusConnection& bus);

private slots:
    void upowerChanged();

private:
    struct Reader;
    void readBatteries();
    void applyReading(std::optional<InternalBattery> battery);
    // Blocks on the bus: worker thread only.
    static std::optional<InternalBattery> readInternalBattery(const QDBusConnection& bus);

    QDBusConnection m_bus;
    std::optional<InternalBattery> m_internal;
    QStringList m_watched;
    std::shared_ptr<Reader> m_reader;
    bool m_reading = false;
    bool m_readAgain = false;
    bool m_read = false;
};

} // namespace morvick
