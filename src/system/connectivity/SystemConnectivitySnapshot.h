#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace morvick {

// One nearby network as the panels show it; `id` is the name the scan cache
// holds it under and the key a join takes.
struct WiFiNetworkSummary {
    QString id;
    QString name;
    bool secure = false;
    bool connected = false;
    qint64 signal = 0;
    bool saved = false;

    bool operator==(const WiFiNetworkSummary&) const = default;
};

// One paired device; `id` is its address.
struct BluetoothDeviceSummary {
    QString id;
    QString name;
    bool connected = false;

    bool operator==(const BluetoothDeviceSummary&) const = default;
};

// What one setting's panel shows: a Wi-Fi snapshot leaves the Bluetooth
// fields empty and the other way round.
struct SystemConnectivitySnapshot {
    bool wifiAvailable = false;
    bool wifiEnabled = false;
    std::optional<QString> networkName;
    QList<WiFiNetworkSummary> networks;
    std::optional<QString> scanError;
    bool wifiNamesUnavailable = false;
    bool bluetoothEnabled = false;
    QList<BluetoothDeviceSummary> devices;

    bool operator==(const SystemConnectivitySnapshot&) const = default;
};

} // namespace morvick
