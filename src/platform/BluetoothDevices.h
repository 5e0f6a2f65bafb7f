#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <optional>

namespace morvick {

// One paired Bluetooth device as the connection notices see it.
struct BluetoothDeviceState {
    QString address; // as the system gives it; empty when it gives none
    QString name;    // empty when the device has none
    QString icon;    // the system's kind of device ("audio-headset", "input-keyboard" …)
    quint32 deviceClass = 0; // the Bluetooth class of device, 0 when unknown
    bool connected = false;
    bool lowEnergyInput = false; // a keyboard, mouse or controller over Bluetooth LE
    std::optional<int> battery;  // the level the device itself reports, 0…100

    QString nameOrAddress() const { return name.isEmpty() ? address : name; }
    bool operator==(const BluetoothDeviceState&) const = default;
};

// The paired Bluetooth devices and their connections as they change. Main
// thread; nothing here blocks.
class BluetoothDevices : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual bool isPoweredOn() const = 0;
    virtual QList<BluetoothDeviceState> pairedDevices() const = 0;

signals:
    void deviceConnected(const morvick::BluetoothDeviceState& device);
    // Classic devices; Bluetooth LE input devices leave through lowEnergyInputsRemoved.
    void deviceDisconnected(const morvick::BluetoothDeviceState& device);
    void lowEnergyInputsRemoved(const QList<morvick::BluetoothDeviceState>& devices);
    // A battery level, the power or the device list changed.
    void changed();
};

// Devices a test connects, disconnects and recharges.
class SimBluetoothDevices final : public BluetoothDevices {
    Q_OBJECT
public:
    using BluetoothDevices::BluetoothDevices;
    bool isPoweredOn() const override { return m_powered; }
    QList<BluetoothDeviceState> pairedDevices() const override { return m_devices; }

    void setPoweredOn(bool powered)
    {
        m_powered = powered;
        emit changed();
    }
    // Adds the device, or updates the one with its address, quietly.
    void pair(const BluetoothDeviceState& device)
    {
        for (BluetoothDeviceState& known : m_devices) {
            if (known.address == device.address) {
                known = device;
                return;
            }
        }
        m_devices << device;
    }
    void connectDevice(const QString& address) { setConnected(address, true); }
    void disconnectDevice(const QString& address) { setConnected(address, false); }
    void setBattery(const QString& address, std::optional<int> battery)
    {
        if (BluetoothDeviceState* device = find(address)) {
            device->battery = battery;
            emit changed();
        }
    }

private:
    BluetoothDeviceState* find(const QString& address)
    {
        for (BluetoothDeviceState& device : m_devices)
            if (device.address == address)
                return &device;
        return nullptr;
    }
    void setConnected(const QString& address, bool connected)
    {
        BluetoothDeviceState* device = find(address);
        if (!device || device->connected == connected)
            return;
        device->connected = connected;
        const BluetoothDeviceState state = *device;
        if (connected)
            emit deviceConnected(state);
        else if (state.lowEnergyInput)
            emit lowEnergyInputsRemoved({state});
        else
            emit deviceDisconnected(state);
        emit changed();
    }

    QList<BluetoothDeviceState> m_devices;
    bool m_powered = true;
};

} // namespace morvick
