/*
 * Simulates Wi-Fi, Bluetooth and the Location permission in memory. Operations that can fail first
 * ask SimFaults for a planned error, then take the object's mutex and check availability, power
 * and their own data. The setters and the WiFi or Bluetooth calls work on the same fields, so the
 * program sees what a test has set up. The mutexes are not recursive: code that holds one must not
 * call a method that locks it again. The Location class has no mutex and tells of status changes
 * by signal.
 */
#include "platform/sim/SimConnectivity.h"

#include "platform/sim/SimFaults.h"

#include <QCoreApplication>

namespace morvick {

namespace {

// A fault without a domain of its own gets the caller's domain and code, so the operation fails
// with its own kind of error. A Late fault gives no error here, and the operation goes on
// normally.
std::optional<Error> simFaultFor(SimFaults& faults, const QString& operation, const char* domain, int code)
{
    const std::optional<SimFault> fault = faults.take(operation);
    if (!fault || fault->kind == SimFault::Kind::Late)
        return std::nullopt;
    if (!fault->error.domain.isEmpty())
        return fault->error;
    return Error{QString::fromLatin1(domain), code,
                 QCoreApplication::translate("SimConnectivity", "The operation could not be completed.")};
}

} // namespace

// --- Wi-Fi ---

SimWiFi::SimWiFi(SimFaults& faults) : m_faults(faults) {}

// Power and the joined network keep their values and show again once the interface is back.
void SimWiFi::setInterfaceAvailable(bool available)
{
    QMutexLocker lock(&m_mutex);
    m_available = available;
}
void SimWiFi::setPoweredOn(bool on)
{
    QMutexLocker lock(&m_mutex);
    m_power = on;
    // The joined network is forgotten, so turning power on again does not rejoin it.
    if (!on)
        m_current.reset();
}
void SimWiFi::setNetworksInRange(QList<SimWiFiNetwork> networks)
{
    QMutexLocker lock(&m_mutex);
    m_networks = std::move(networks);
}
// Nothing checks that the name is in range, saved, or that power is on.
void SimWiFi::setCurrentNetwork(std::optional<QString> name)
{
    QMutexLocker lock(&m_mutex);
    m_current = std::move(name);
}
void SimWiFi::saveNetwork(const QString& name, const QString& password)
{
    QMutexLocker lock(&m_mutex);
    // Removing first keeps one entry per name and moves it to the end: with A, B saved, saving A
    // again gives B, A.
    m_saved.removeIf([&](const auto& entry) { return entry.first == name; });
    m_saved.append({name, password});
}
void SimWiFi::setNamesWithheld(bool withheld)
{
    QMutexLocker lock(&m_mutex);
    m_namesWithheld = withheld;
}
int SimWiFi::scanCount() const
{
    QMutexLocker lock(&m_mutex);
    return m_scans;
}

bool SimWiFi::hasInterface()
{
    QMutexLocker lock(&m_mutex);
    return m_available;
}
bool SimWiFi::isPoweredOn()
{
    QMutexLocker lock(&m_mutex);
    return m_available && m_power;
}
std::optional<QString> SimWiFi::currentNetworkName()
{
    QMutexLocker lock(&m_mutex);
    return m_available && m_power ? m_current : std::nullopt;
}

Result<QList<WiFiScanResult>> SimWiFi::scan()
{
    // Comes before the counter, so scanCount() leaves out scans stopped by a fault but includes
    // those refused because Wi-Fi is off.
    if (auto error = simFaultFor(m_faults, QStringLiteral("wifi.scan"), errorDomain, scanFailed))
        return fail(*error);
    QMutexLocker lock(&m_mutex);
    ++m_scans;
    if (!m_available || !m_power)
        return fail(QString::fromLatin1(errorDomain), scanFailed,
                    QCoreApplication::translate("SimConnectivity", "Wi-Fi is off."));
    QList<WiFiScanResult> results;
    // The last field carries the real name even when names are withheld, so associate() can still
    // find the network by its handle.
    for (const SimWiFiNetwork& network : m_networks)
        results.append({m_namesWithheld ? QString() : network.name, network.rssi, network.password.isEmpty(),
                         network.name});
    return results;
}

QStringList SimWiFi::savedNetworkNames()
{
    QMutexLocker lock(&m_mutex);
    QStringList names;
    for (const auto& entry : m_saved)
        names << entry.first;
    return names;
}

Status SimWiFi::setPower(bool on)
{
    if (auto error = simFaultFor(m_faults, QStringLiteral("wifi.setPower"), errorDomain, powerRefused))
        return fail(*error);
    QMutexLocker lock(&m_mutex);
    // Setting power through the program's interface needs an interface to act on; setPoweredOn()
    // does not check for one.
    if (!m_available)
        return fail(QString::fromLatin1(errorDomain), noInterface,
                    QCoreApplication::translate("SimConnectivity", "This computer has no Wi-Fi."));
    m_power = on;
    if (!on)
        m_current.reset();
    return {};
}

Status SimWiFi::associate(const WiFiScanResult& network, const std::optional<QString>& password)
{
    if (auto error = simFaultFor(m_faults, QStringLiteral("wifi.associate"), errorDomain, associationFailed))
        return fail(*error);
    QMutexLocker lock(&m_mutex);
    const auto found = std::find_if(m_networks.cbegin(), m_networks.cend(),
                                    [&](const SimWiFiNetwork& candidate) { return candidate.name == network.handle; });
    if (!m_available || !m_power || found == m_networks.cend())
        return fail(QString::fromLatin1(errorDomain), associationFailed,
                    QCoreApplication::translate("WiFi", "Could not join this network. Move closer or try again."));
    // A given password wins, even an empty one; the saved secret is looked up only when none was
    // passed.
    std::optional<QString> secret = password;
    if (!secret) {
        for (const auto& entry : m_saved)
            if (entry.first == found->name)
                secret = entry.second;
    }
    // An open network accepts any secret. For a protected one, a missing secret counts as a wrong
    // one: in the sample world "Dunes 5G" is not saved and fails without a password, while
    // "Lighthouse" joins with its saved one.
    if (!found->password.isEmpty() && secret != found->password)
        return fail(QString::fromLatin1(errorDomain), wrongPassword,
                    QCoreApplication::translate("WiFi", "Could not join this network. Check the password and try again."));
    m_current = found->name;
    // Does the work of saveNetwork() in place, because that method would lock the mutex already
    // held here.
    m_saved.removeIf([&](const auto& entry) { return entry.first == found->name; });
    m_saved.append({found->name, found->password});
    return {};
}

void SimWiFi::disassociate()
{
    QMutexLocker lock(&m_mutex);
    m_current.reset();
}

void SimWiFi::populateSample()
{
    // Each setter locks for itself, so no lock is taken here. The saved secret must equal the
    // network's password, or joining Lighthouse without a password would fail.
    setNetworksInRange({{QStringLiteral("Lighthouse"), -48, QStringLiteral("keepers-light")},
                        {QStringLiteral("Harbour Café"), -63, {}},
                        {QStringLiteral("Dunes 5G"), -71, QStringLiteral("sand-and-sea")},
                        {QStringLiteral("Printer-2F"), -80, {}}});
    saveNetwork(QStringLiteral("Lighthouse"), QStringLiteral("keepers-light"));
    setCurrentNetwork(QStringLiteral("Lighthouse"));
}

// --- Bluetooth ---

SimBluetooth::SimBluetooth(SimFaults& faults) : m_faults(faults) {}

void SimBluetooth::setControllerAvailable(bool available)
{
    QMutexLocker lock(&m_mutex);
    m_available = available;
}
void SimBluetooth::setPoweredOn(bool on)
{
    QMutexLocker lock(&m_mutex);
    m_power = on;
    // Stuck devices come out connected even if they were not before; the others drop, and turning
    // power on reconnects none.
    if (!on)
        for (PairedBluetoothDevice& device : m_devices)
            device.connected = m_stuck.contains(device.address);
}
void SimBluetooth::setPairedDevices(QList<PairedBluetoothDevice> devices)
{
    QMutexLocker lock(&m_mutex);
    m_devices = std::move(devices);
}
void SimBluetooth::setStuckConnected(const QString& address, bool stuck)
{
    QMutexLocker lock(&m_mutex);
    // Removing first keeps an address in the list at most once. The device's own flag follows only
    // at the next connect, disconnect or power off.
    m_stuck.removeAll(address);
    if (stuck)
        m_stuck << address;
}

bool SimBluetooth::hasController()
{
    QMutexLocker lock(&m_mutex);
    return m_available;
}
bool SimBluetooth::isPoweredOn()
{
    QMutexLocker lock(&m_mutex);
    return m_available && m_power;
}
QList<PairedBluetoothDevice> SimBluetooth::pairedDevices()
{
    QMutexLocker lock(&m_mutex);
    return m_devices;
}

Status SimBluetooth::change(const QString& address, bool connect)
{
    // Both directions come through here, so a "bluetooth.connect" fault stops a disconnect too.
    if (auto error = simFaultFor(m_faults, QStringLiteral("bluetooth.connect"), errorDomain, connectionFailed))
        return fail(*error);
    QMutexLocker lock(&m_mutex);
    for (PairedBluetoothDevice& device : m_devices) {
        if (device.address != address)
            continue;
        // Only connecting needs power; a disconnect goes through with the controller off or
        // absent.
        if (connect && !(m_available && m_power))
            return fail(QString::fromLatin1(errorDomain), connectionFailed,
                        QCoreApplication::translate("SimConnectivity", "Bluetooth is off."));
        // Disconnecting a stuck device returns success yet leaves it connected, so the result
        // alone does not show the device's state.
        device.connected = connect || m_stuck.contains(address);
        return {};
    }
    return fail(QString::fromLatin1(errorDomain), noSuchDevice,
                QCoreApplication::translate("SimConnectivity", "No such device."));
}
Status SimBluetooth::connectDevice(const QString& address) { return change(address, true); }
Status SimBluetooth::disconnectDevice(const QString& address) { return change(address, false); }

Status SimBluetooth::setPower(bool on)
{
    if (auto error = simFaultFor(m_faults, QStringLiteral("bluetooth.setPower"), errorDomain, powerRefused))
        return fail(*error);
    // hasController() and setPoweredOn() each lock the mutex, so it must not be held here.
    if (!hasController())
        return fail(QString::fromLatin1(errorDomain), noController,
                    QCoreApplication::translate("SimConnectivity", "This computer has no Bluetooth."));
    setPoweredOn(on);
    return {};
}

void SimBluetooth::populateSample()
{
    setPairedDevices({{QStringLiteral("3C-22-FB-10-20-30"), QStringLiteral("Studio Headphones"), true},
                      {QStringLiteral("A4-83-E7-44-55-66"), QStringLiteral("Travel Keyboard"), false},
                      {QStringLiteral("F0-99-B6-77-88-99"), QString(), false}});
}

// --- Location ---

SimLocationAuthorization::SimLocationAuthorization(int status, QObject* parent)
    : LocationAuthorization(parent), m_status(status)
{
}

void SimLocationAuthorization::setStatus(int status)
{
    // Setting the same status again sends no signal. The new value is stored before the signal, so
    // a slot that reads status() gets it.
    if (status == m_status)
        return;
    m_status = status;
    emit authorizationChanged();
}
void SimLocationAuthorization::setServicesEnabled(bool enabled)
{
    if (enabled == m_servicesEnabled)
        return;
    m_servicesEnabled = enabled;
    emit authorizationChanged();
}
void SimLocationAuthorization::setCanBecomeActive(bool can) { m_canBecomeActive = can; }
void SimLocationAuthorization::setApplicationActive(bool active) { m_active = active; }
void SimLocationAuthorization::activateApplication()
{
    // When activation is blocked the state stays as it was, with no error or signal;
    // setApplicationActive() ignores the block.
    if (m_canBecomeActive)
        m_active = true;
}

} // namespace morvick
