#pragma once

#include "platform/PowerSources.h"

#include <QDBusConnection>
#include <QHash>

namespace morvick {

// Batteries over the system bus: this computer's from UPower (its power-
// supply batteries), accessories' from BlueZ (connected devices with a
// Battery1 interface). Reads are answered from what the services last
// reported; property changes are followed.
class LinuxPowerSources final : public PowerSources {
    Q_OBJECT
public:
    explicit LinuxPowerSources(QDBusConnection bus, QObject* parent = nullptr);

    std::optional<InternalBattery> internalBattery() const override;
    QList<AccessoryBattery> accessoryBatteries() const override;

private slots:
    void upowerChanged();

private:
    void readBatteries();

    QDBusConnection m_bus;
    std::optional<InternalBattery> m_internal;
    QStringList m_watched;
};

} // namespace morvick
