#pragma once

#include "platform/BluetoothDevices.h"

#include <QDBusConnection>
#include <QHash>
#include <QVariantMap>

class QDBusMessage;

namespace morvick {

// The paired devices of BlueZ on the system bus, followed through its object
// manager and property changes: a device's "Connected" turning true or false
// is its connection or disconnection, its Battery1 "Percentage" its battery.
// The first list is asked for without waiting, so construction never blocks;
// it is asked for again whenever BlueZ starts, and forgotten when it stops.
class BlueZDevices final : public BluetoothDevices {
    Q_OBJECT
public:
    explicit BlueZDevices(QDBusConnection bus, QObject* parent = nullptr);

    bool isPoweredOn() const override;
    QList<BluetoothDeviceState> pairedDevices() const override;
    // Whether the first list has arrived.
    bool isLoaded() const { return m_loaded; }

    // A device's state out of its object's interfaces.
    static BluetoothDeviceState deviceState(const QHash<QString, QVariantMap>& interfaces);

private slots:
    void managedObjectsArrived(const QDBusMessage& reply);
    void interfacesAdded(const QDBusMessage& message);
    void interfacesRemoved(const QDBusMessage& message);
    void propertiesChanged(const QDBusMessage& message);

private:
    void requestObjects();
    void serviceGone();

    QDBusConnection m_bus;
    // Object path to interface to properties.
    QHash<QString, QHash<QString, QVariantMap>> m_objects;
    bool m_loaded = false;
};

} // namespace morvick
