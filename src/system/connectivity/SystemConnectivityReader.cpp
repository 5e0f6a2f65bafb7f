/*
 * Answers the settings controls' requests about Wi-Fi and Bluetooth by queueing each as a job on
 * one serial worker. The public methods at the end only copy their arguments into a job; the read
 * and perform methods do the work there, which is why the scan cache has no lock. Joining depends
 * on an earlier scan, since it looks its network up in the cache that scanNow fills and a snapshot
 * without networks empties. Each job asks the activity gate first: while it is suspended, a read
 * gives an empty snapshot and a change is answered as cancelled.
 */
#include "system/connectivity/SystemConnectivityReader.h"

#include "foundation/Clock.h"
#include "platform/Bluetooth.h"
#include "system/session/DesktopActivityGate.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <algorithm>

namespace morvick {

namespace {

Q_LOGGING_CATEGORY(lcConnectivity, "morvick.connectivity")

Error connectivityError(int code)
{
    // Only the unsupported code has a text of its own; any other code gets the second one.
    const QString message = code == SystemConnectivityReader::unsupported
        ? QCoreApplication::translate("SystemConnectivityReader", "Wi-Fi is not available on this computer.")
        : QCoreApplication::translate("SystemConnectivityReader",
                                      "This network or device is no longer available. Refresh and try again.");
    return Error{QString::fromLatin1(SystemConnectivityReader::errorDomain), code, message};
}

// Names compared as a file browser does: case aside, digit runs by value
// ("Net 2" before "Net 10"). Collators without numeric support exist, so the
// digit runs are compared here.
int compareNames(const QString& a, const QString& b)
{
    // Both names are walked in step, one run of digits or text at a time, and the first run that
    // differs decides. For "Net 2" and "Net 10" the text is equal, then the digit runs of length 1
    // and 2 give -1.
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            qsizetype ei = i;
            qsizetype ej = j;
            while (ei < a.size() && a[ei].isDigit())
                ++ei;
            while (ej < b.size() && b[ej].isDigit())
                ++ej;
            // Leading zeros aside, a longer run is a larger number.
            QStringView na = QStringView(a).sliced(i, ei - i);
            QStringView nb = QStringView(b).sliced(j, ej - j);
            // One digit is kept, so "000" becomes "0" and not an empty run. "Net 007" and "Net 7"
            // therefore compare as equal.
            while (na.size() > 1 && na.front() == u'0')
                na = na.sliced(1);
            while (nb.size() > 1 && nb.front() == u'0')
                nb = nb.sliced(1);
            // Comparing lengths and then characters avoids a conversion to a number, so a digit
            // run of any length cannot overflow.
            if (na.size() != nb.size())
                return na.size() < nb.size() ? -1 : 1;
            if (const int order = na.compare(nb); order != 0)
                return order;
            i = ei;
            j = ej;
            continue;
        }
        // At least one side starts with text here. If the other starts with a digit its run is
        // empty, so the two differ and the function returns; equal runs are never empty, and the
        // loop always moves on.
        qsizetype ei = i;
        qsizetype ej = j;
        while (ei < a.size() && !a[ei].isDigit())
            ++ei;
        while (ej < b.size() && !b[ej].isDigit())
            ++ej;
        const QString ta = a.sliced(i, ei - i).toCaseFolded();
        const QString tb = b.sliced(j, ej - j).toCaseFolded();
        if (ta != tb) {
            // The locale may rank two different texts as equal; the plain comparison then decides,
            // so differing text does not come out as a tie.
            const int order = QString::localeAwareCompare(ta, tb);
            return order != 0 ? order : ta.compare(tb);
        }
        i = ei;
        j = ej;
    }
    // One name is used up, and the one with characters left comes later: "Net" against "Net2"
    // gives 0 - 1 = -1.
    return (a.size() - i > 0) - (b.size() - j > 0);
}

} // namespace

// The four services are held by reference and must outlive the reader.
SystemConnectivityReader::SystemConnectivityReader(WiFi& wifi, Bluetooth& bluetooth, const DesktopActivityGate& gate,
                                                   const Clock& clock)
    : m_wifi(wifi), m_bluetooth(bluetooth), m_gate(gate), m_clock(clock),
      m_worker(QStringLiteral("app.morvick.connectivity"))
{
}

// The worker is the last member declared, so it is destroyed before the cache its jobs use.
SystemConnectivityReader::~SystemConnectivityReader() = default;

// --- On the worker ---

SystemConnectivitySnapshot SystemConnectivityReader::readSnapshot(SystemSettingsAction action, bool includeNetworks,
                                                                  bool forceScan)
{
    // The caller receives this as an ordinary empty result, not as an error. The cached scan stays
    // as it was.
    if (m_gate.suspended())
        return {};
    switch (action) {
    case SystemSettingsAction::bluetooth: return readBluetooth();
    case SystemSettingsAction::wifi: return readWiFi(includeNetworks, forceScan);
    default: return {};
    }
}

SystemConnectivitySnapshot SystemConnectivityReader::readBluetooth()
{
    SystemConnectivitySnapshot snapshot;
    snapshot.bluetoothEnabled = m_bluetooth.hasController() && m_bluetooth.isPoweredOn();
    // The address is what performToggleBluetoothConnection searches by, so a device without one is
    // left out. A device without a name shows its address instead.
    for (const PairedBluetoothDevice& device : m_bluetooth.pairedDevices()) {
        if (device.address.isEmpty())
            continue;
        snapshot.devices.append(
            {device.address, device.name.isEmpty() ? device.address : device.name, device.connected});
    }
    sortDevices(snapshot.devices);
    return snapshot;
}

SystemConnectivitySnapshot SystemConnectivityReader::readWiFi(bool includeNetworks, bool forceScan)
{
    SystemConnectivitySnapshot snapshot;
    if (!m_wifi.hasInterface())
        return snapshot;
    snapshot.wifiAvailable = true;
    snapshot.wifiEnabled = m_wifi.isPoweredOn();
    snapshot.networkName = m_wifi.currentNetworkName();

    if (!snapshot.wifiEnabled || !includeNetworks) {
        // The next snapshot with networks always scans afresh.
        m_networks.clear();
        // With the scan time gone, the reuse period cannot apply. The emptied table also makes
        // performJoin answer noSuchItem until a scan fills it again.
        m_lastScan.reset();
        m_scanError.reset();
        m_namesUnavailable = false;
        return snapshot;
    }

    const double now = m_clock.continuousSeconds();
    // A scan made at 100 seconds is still used at 119.9 and replaced at 120.
    if (forceScan || !m_lastScan || now - *m_lastScan >= scanReuseSeconds)
        scanNow();

    QStringList saved;
    for (const QString& name : m_wifi.savedNetworkNames())
        if (!name.isEmpty())
            saved << name;
    // Copied after the scan step, so a failure is reported again with each snapshot that reuses
    // it, next to the networks of the last scan that worked.
    snapshot.scanError = m_scanError;
    snapshot.wifiNamesUnavailable = m_namesUnavailable;
    for (auto it = m_networks.cbegin(); it != m_networks.cend(); ++it) {
        // The name fills the first two fields because it is the key of m_networks, and performJoin
        // looks its id up by that key.
        snapshot.networks.append({it.key(), it.key(), !it->open,
                                  snapshot.networkName.has_value() && *snapshot.networkName == it.key(), it->rssi,
                                  saved.contains(it.key())});
    }
    // QHash has no fixed order, so without the sort the list could change places between reads.
    sortNetworks(snapshot.networks);
    return snapshot;
}

void SystemConnectivityReader::scanNow()
{
    // The time is taken before the outcome is known, so a failed scan counts as well: the next try
    // waits out the reuse period unless it is forced.
    m_lastScan = m_clock.continuousSeconds();
    m_scanError.reset();
    Result<QList<WiFiScanResult>> scanned = m_wifi.scan();
    if (!scanned) {
        qCWarning(lcConnectivity, "Wi-Fi scan failed: domain=%s code=%d", qUtf8Printable(scanned.error().domain),
                  scanned.error().code);
        m_scanError = QCoreApplication::translate("SystemConnectivityReader",
                                                  "Could not load nearby networks. Refresh or open Wi-Fi Settings.");
        // Leaves the previous networks and the names flag in place, so a single failure does not
        // empty the list.
        return;
    }
    QHash<QString, WiFiScanResult> networks;
    for (const WiFiScanResult& network : *scanned) {
        if (network.name.isEmpty())
            continue;
        const auto held = networks.constFind(network.name);
        // Access points that share a name become one entry, the strongest: -70 followed by -50
        // keeps -50. At equal strength the first one stays.
        if (held == networks.cend() || network.rssi > held->rssi)
            networks.insert(network.name, network);
    }
    m_networks = std::move(networks);
    // Tells hidden names from an empty neighbourhood: three results without a name set the flag,
    // no results at all clear it.
    if (!scanned->isEmpty()) {
        m_namesUnavailable = m_networks.isEmpty();
        if (m_namesUnavailable)
            qCInfo(lcConnectivity, "Wi-Fi scan returned redacted network names after authorization");
    } else {
        m_namesUnavailable = false;
    }
}

Status SystemConnectivityReader::performSetWiFiPower(bool on)
{
    // The gate is asked before the hardware, so a suspended desktop answers cancelled even on a
    // computer without Wi-Fi.
    if (m_gate.suspended())
        return fail(Error::cancelled());
    if (!m_wifi.hasInterface())
        return fail(connectivityError(unsupported));
    return m_wifi.setPower(on);
}

Status SystemConnectivityReader::performJoin(const QString& id, const std::optional<QString>& password)
{
    if (m_gate.suspended())
        return fail(Error::cancelled());
    // Only networks from the last successful scan can be joined, whatever its age. The iterator
    // stays valid through the call because the table changes on this same worker.
    const auto network = m_networks.constFind(id);
    if (!m_wifi.hasInterface() || network == m_networks.cend())
        return fail(connectivityError(noSuchItem));
    // Without a password the system uses the secret it keeps for a saved
    // network, if any; the refusal of a network that needs one is the error.
    return m_wifi.associate(*network, password);
}

Status SystemConnectivityReader::performDisconnectWiFi()
{
    if (m_gate.suspended())
        return fail(Error::cancelled());
    if (!m_wifi.hasInterface())
        return fail(connectivityError(unsupported));
    // Success means that the request was made; no outcome is read back.
    m_wifi.disassociate();
    return {};
}

Status SystemConnectivityReader::performToggleBluetoothConnection(const QString& address)
{
    if (m_gate.suspended())
        return fail(Error::cancelled());
    // The list is read anew, so the direction follows the device's state now and not the one the
    // caller last saw.
    const QList<PairedBluetoothDevice> devices = m_bluetooth.pairedDevices();
    const auto device = std::find_if(devices.cbegin(), devices.cend(),
                                     [&](const PairedBluetoothDevice& candidate) { return candidate.address == address; });
    // An empty address is refused outright, in line with readBluetooth, which never lists one.
    if (address.isEmpty() || device == devices.cend())
        return fail(connectivityError(noSuchItem));
    const Status changed = device->connected ? m_bluetooth.disconnectDevice(address) : m_bluetooth.connectDevice(address);
    // The domain and message are replaced but the code is kept, except that 0 becomes -1 so that a
    // failure never carries the code 0.
    if (!changed)
        return fail(QString::fromLatin1(statusErrorDomain), changed.error().code == 0 ? -1 : changed.error().code,
                    QCoreApplication::translate(
                        "SystemConnectivityReader",
                        "Could not change this Bluetooth connection. Try again in Bluetooth Settings."));
    return {};
}

void SystemConnectivityReader::sortNetworks(QList<WiFiNetworkSummary>& networks)
{
    // A connected network leads even when it is weaker; among the others -48 comes before -70.
    std::stable_sort(networks.begin(), networks.end(), [](const WiFiNetworkSummary& a, const WiFiNetworkSummary& b) {
        if (a.connected != b.connected)
            return a.connected;
        if (a.signal != b.signal)
            return a.signal > b.signal;
        return compareNames(a.name, b.name) < 0;
    });
}

void SystemConnectivityReader::sortDevices(QList<BluetoothDeviceSummary>& devices)
{
    std::stable_sort(devices.begin(), devices.end(), [](const BluetoothDeviceSummary& a, const BluetoothDeviceSummary& b) {
        if (a.connected != b.connected)
            return a.connected;
        return compareNames(a.name, b.name) < 0;
    });
}

// --- From the main thread ---

void SystemConnectivityReader::snapshot(QObject* owner, SystemSettingsAction action, bool includeNetworks,
                                        bool forceScan, std::function<void(Result<SystemConnectivitySnapshot>)> done)
{
    // The job always yields a value: a failed scan travels inside the snapshot as scanError, not
    // as a failed Result.
    m_worker.run<Result<SystemConnectivitySnapshot>>(
        owner,
        [this, action, includeNetworks, forceScan]() -> Result<SystemConnectivitySnapshot> {
            return readSnapshot(action, includeNetworks, forceScan);
        },
        std::move(done));
}

void SystemConnectivityReader::setWiFiPower(QObject* owner, bool on, std::function<void(Status)> done)
{
    m_worker.run<Status>(owner, [this, on] { return performSetWiFiPower(on); }, std::move(done));
}

// The id and password are copied into the job, since the caller's references may be gone by the
// time it runs.
void SystemConnectivityReader::join(QObject* owner, const QString& id, const std::optional<QString>& password,
                                    std::function<void(Status)> done)
{
    // The password lives in this job alone and goes to the Wi-Fi facility only.
    m_worker.run<Status>(owner, [this, id, password] { return performJoin(id, password); }, std::move(done));
}

void SystemConnectivityReader::disconnectWiFi(QObject* owner, std::function<void(Status)> done)
{
    // A snapshot queued after this one waits its turn on the serial worker, so it reads the
    // interface after the disconnect call.
    m_worker.run<Status>(owner, [this] { return performDisconnectWiFi(); }, std::move(done));
}

void SystemConnectivityReader::toggleBluetoothConnection(QObject* owner, const QString& address,
                                                         std::function<void(Status)> done)
{
    m_worker.run<Status>(owner, [this, address] { return performToggleBluetoothConnection(address); },
                         std::move(done));
}

} // namespace morvick
