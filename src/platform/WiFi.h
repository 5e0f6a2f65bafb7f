#pragma once

#include "foundation/Error.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace morvick {

// One network a scan saw. A name the system withholds is empty.
struct WiFiScanResult {
    QString name;
    qint64 rssi = 0; // dBm; closer to zero is stronger
    bool open = false; // offers the mode without security
    QString handle; // what the facility needs to join this very network

    bool operator==(const WiFiScanResult&) const = default;
};

// The computer's Wi-Fi interface. Calls block and may take seconds (a scan),
// so they run on a worker; implementations are safe to call from one.
class WiFi {
public:
    static constexpr const char* errorDomain = "Morvick.WiFi";
    enum Code {
        noInterface = 1,
        scanFailed = 2,
        powerRefused = 3,
        // The network refused the password, or asked for one and got none.
        wrongPassword = 4,
        associationFailed = 5,
        // The network signs in with more than a password (enterprise).
        needsSystemSettings = 6,
    };

    virtual ~WiFi() = default;

    virtual bool hasInterface() = 0;
    virtual bool isPoweredOn() = 0;
    // The network the interface is associated with, if any.
    virtual std::optional<QString> currentNetworkName() = 0;
    // A fresh scan for every network in range.
    virtual Result<QList<WiFiScanResult>> scan() = 0;
    // The names of the networks the system keeps profiles (and secrets) for.
    virtual QStringList savedNetworkNames() = 0;
    virtual Status setPower(bool on) = 0;
    // Joins the network; without a password the system uses the secret it
    // keeps for a saved network. The password goes to the system and nowhere
    // else: implementations never log or keep it.
    virtual Status associate(const WiFiScanResult& network, const std::optional<QString>& password) = 0;
    virtual void disassociate() = 0;
};

} // namespace morvick
