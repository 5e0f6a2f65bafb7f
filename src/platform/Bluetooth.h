#pragma once

#include "foundation/Error.h"

#include <QList>
#include <QString>

namespace morvick {

// A device paired with this computer. An address the system does not give is
// empty; a name it does not know is empty too.
struct PairedBluetoothDevice {
    QString address;
    QString name;
    bool connected = false;

    bool operator==(const PairedBluetoothDevice&) const = default;
};

// The computer's Bluetooth controller and its paired devices. Calls block, so
// they run on a worker; implementations are safe to call from one.
class Bluetooth {
public:
    static constexpr const char* errorDomain = "Morvick.Bluetooth";
    enum Code { noController = 1, noSuchDevice = 2, connectionFailed = 3, powerRefused = 4 };

    virtual ~Bluetooth() = default;

    virtual bool hasController() = 0;
    virtual bool isPoweredOn() = 0;
    virtual QList<PairedBluetoothDevice> pairedDevices() = 0;
    virtual Status connectDevice(const QString& address) = 0;
    virtual Status disconnectDevice(const QString& address) = 0;
    virtual Status setPower(bool on) = 0;
};

} // namespace morvick
