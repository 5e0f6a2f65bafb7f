/*
 * Drives Wi-Fi and Bluetooth through blocking D-Bus calls to NetworkManager and BlueZ. Both
 * classes keep only a bus connection (and, for Bluetooth, a timeout) and look up devices, profiles
 * and adapters afresh for each operation, so nothing cached can go stale. A join starts from the
 * access point path that a scan stored as the network's handle, turns the password into security
 * settings, updates or creates a profile, then polls until the activation succeeds or ends.
 * Bluetooth reads BlueZ's whole object tree at once and picks the adapter and devices from it.
 * Callers wait on their own thread throughout.
 */
#include "platform/linux/LinuxRadios.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QThread>

namespace morvick {

namespace {

using ConnectionSettings = QMap<QString, QVariantMap>;
using ManagedObjects = QMap<QDBusObjectPath, QMap<QString, QVariantMap>>;

constexpr const char* radioPropertiesInterface = "org.freedesktop.DBus.Properties";
constexpr const char* nmPath = "/org/freedesktop/NetworkManager";
constexpr const char* nmInterface = "org.freedesktop.NetworkManager";
constexpr const char* nmDevice = "org.freedesktop.NetworkManager.Device";
constexpr const char* nmWireless = "org.freedesktop.NetworkManager.Device.Wireless";
constexpr const char* nmAccessPoint = "org.freedesktop.NetworkManager.AccessPoint";
constexpr const char* nmActive = "org.freedesktop.NetworkManager.Connection.Active";
constexpr const char* nmSettingsPath = "/org/freedesktop/NetworkManager/Settings";
constexpr const char* nmSettings = "org.freedesktop.NetworkManager.Settings";
constexpr const char* nmConnection = "org.freedesktop.NetworkManager.Settings.Connection";
constexpr const char* bluezAdapter = "org.bluez.Adapter1";
constexpr const char* bluezDevice = "org.bluez.Device1";
// Limit for one D-Bus call, 10 seconds. Only connecting a Bluetooth device passes a different one.
constexpr int radioCallTimeoutMs = 10000;

constexpr uint deviceTypeWiFi = 2;
// Access point flags.
constexpr uint apPrivacy = 0x1;
// These key management bits are looked for in an access point's WPA and RSN flags, while apPrivacy
// above belongs to its general flags. The two sets must not be mixed.
constexpr uint apKeyPsk = 0x100;
constexpr uint apKey8021x = 0x200;
constexpr uint apKeySae = 0x400;
constexpr uint apKeyEapSuiteB = 0x2000;
constexpr uint wepKeyTypeKey = 1;
constexpr uint wepKeyTypePassphrase = 2;
constexpr uint activeActivated = 2;
constexpr uint activeDeactivated = 4;
// Device state reasons that mean the network did not take the secret.
constexpr uint reasonNoSecrets = 7;
// First and last of a run of reasons, both included in the range test in waitForActivation.
constexpr uint reasonSupplicantFirst = 8;
constexpr uint reasonSupplicantLast = 11;

// Qt can only put a custom map type into an outgoing message once it is registered, and
// updateSecret and associate both send ConnectionSettings. Both constructors call this; the static
// local makes the registration happen once, even with several threads.
void registerTypes()
{
    static const bool registered = [] {
        qDBusRegisterMetaType<ConnectionSettings>();
        qDBusRegisterMetaType<ManagedObjects>();
        return true;
    }();
    (void)registered;
}

// Sends one method call and blocks the calling thread until the reply or the timeout. No exception
// or separate error comes back: a failure is a message of another type, so check the result with
// succeeded() before reading its arguments.
QDBusMessage call(const QDBusConnection& bus, const QString& service, const QString& path, const char* interface,
                  const char* method, const QVariantList& arguments = {}, int timeoutMs = radioCallTimeoutMs)
{
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, QLatin1String(interface), QLatin1String(method));
    message.setArguments(arguments);
    return bus.call(message, QDBus::Block, timeoutMs);
}

// Error replies, timeouts and calls that could not be sent all count as failure here. A successful
// reply may still carry no arguments, which is why callers that read them test for that too.
bool succeeded(const QDBusMessage& reply) { return reply.type() == QDBusMessage::ReplyMessage; }

// Qt hands over an array of object paths either still packed in a QDBusArgument or already
// unpacked as a list, so both forms are accepted. A value of some other type gives an empty list.
QList<QDBusObjectPath> objectPaths(const QVariant& value)
{
    QList<QDBusObjectPath> paths;
    if (value.canConvert<QDBusArgument>())
        value.value<QDBusArgument>() >> paths;
    else
        paths = value.value<QList<QDBusObjectPath>>();
    return paths;
}

// Builds the translated message for a code. Codes without a case of their own, such as noInterface
// and associationFailed, share the general text but keep their code, so callers can still tell
// them apart.
Error wifiError(WiFi::Code code)
{
    QString message;
    switch (code) {
    case WiFi::wrongPassword:
        message = QCoreApplication::translate("WiFi", "Could not join this network. Check the password and try again.");
        break;
    case WiFi::powerRefused:
        message = QCoreApplication::translate("WiFi", "Wi-Fi could not be switched. Try again.");
        break;
    case WiFi::scanFailed:
        message = QCoreApplication::translate("WiFi", "Could not look for networks.");
        break;
    case WiFi::needsSystemSettings:
        message = QCoreApplication::translate(
            "WiFi", "This network signs in with more than a password. Join it once in the system's network settings.");
        break;
    default:
        message = QCoreApplication::translate("WiFi", "Could not join this network. Move closer or try again.");
        break;
    }
    return Error{QString::fromLatin1(WiFi::errorDomain), code, message};
}

// The interface pointer is null on a bus that is not connected, so the order of these checks
// matters.
bool isServiceOn(const QDBusConnection& bus, const char* service)
{
    return bus.isConnected() && bus.interface() && bus.interface()->isServiceRegistered(QLatin1String(service));
}

} // namespace

// --- NetworkManager ---

NetworkManagerWiFi::NetworkManagerWiFi(QDBusConnection bus) : m_bus(std::move(bus)) { registerTypes(); }

bool NetworkManagerWiFi::isAvailable(const QDBusConnection& bus) { return isServiceOn(bus, service); }

// Reads one property with its own round trip to the service. A failed read gives an invalid
// QVariant, which converts to 0, false or an empty path; callers that must tell a failure from a
// real zero test isValid().
QVariant NetworkManagerWiFi::property(const QString& path, const char* interface, const char* name)
{
    const QDBusMessage reply = call(m_bus, QLatin1String(service), path, radioPropertiesInterface, "Get",
                                    {QLatin1String(interface), QLatin1String(name)});
    if (!succeeded(reply) || reply.arguments().isEmpty())
        return {};
    // Get wraps its answer in a D-Bus variant, so the value has to be taken out of that wrapper.
    return reply.arguments().first().value<QDBusVariant>().variant();
}

// Walks the devices in the order the service lists them and stops at the first of the Wi-Fi type.
// An empty path means no Wi-Fi device, no service or a failed call, and callers treat these alike.
QString NetworkManagerWiFi::wifiDevice()
{
    const QDBusMessage reply = call(m_bus, QLatin1String(service), QLatin1String(nmPath), nmInterface, "GetDevices");
    if (!succeeded(reply) || reply.arguments().isEmpty())
        return {};
    for (const QDBusObjectPath& device : objectPaths(reply.arguments().first()))
        if (property(device.path(), nmDevice, "DeviceType").toUInt() == deviceTypeWiFi)
            return device.path();
    return {};
}

bool NetworkManagerWiFi::hasInterface() { return !wifiDevice().isEmpty(); }

// The software switch must be on and the hardware switch must not be off. If the hardware state
// cannot be read, the software switch alone decides.
bool NetworkManagerWiFi::isPoweredOn()
{
    const QVariant hardware = property(QLatin1String(nmPath), nmInterface, "WirelessHardwareEnabled");
    return property(QLatin1String(nmPath), nmInterface, "WirelessEnabled").toBool()
           && (!hardware.isValid() || hardware.toBool());
}

std::optional<QString> NetworkManagerWiFi::currentNetworkName()
{
    const QString device = wifiDevice();
    if (device.isEmpty())
        return std::nullopt;
    QString accessPoint = property(device, nmWireless, "ActiveAccessPoint").value<QDBusObjectPath>().path();
    // NetworkManager writes "no object" as the path "/", so it is treated like an empty path here
    // and in the other lookups.
    if (accessPoint.isEmpty() || accessPoint == QLatin1String("/")) {
        // Some services only name the access point on the active connection.
        const QString active = property(device, nmDevice, "ActiveConnection").value<QDBusObjectPath>().path();
        // A connection still being set up already names its access point. Asking for the activated
        // state keeps a network from being reported as current before the join is done.
        if (!active.isEmpty() && active != QLatin1String("/")
            && property(active, nmActive, "State").toUInt() == activeActivated)
            accessPoint = property(active, nmActive, "SpecificObject").value<QDBusObjectPath>().path();
    }
    if (accessPoint.isEmpty() || accessPoint == QLatin1String("/"))
        return std::nullopt;
    // An SSID is raw bytes, read here as UTF-8. A hidden network can have an empty one, which is
    // reported as no network name.
    const QString name = QString::fromUtf8(property(accessPoint, nmAccessPoint, "Ssid").toByteArray());
    return name.isEmpty() ? std::nullopt : std::optional(name);
}

Result<QList<WiFiScanResult>> NetworkManagerWiFi::scan()
{
    const QString device = wifiDevice();
    if (device.isEmpty())
        return fail(wifiError(noInterface));
    // A fresh scan where the service allows one now; it refuses while one
    // runs, and then the list it has is as fresh as it gets.
    const QVariant before = property(device, nmWireless, "LastScan");
    // RequestScan only starts a scan and returns at once. Without a readable LastScan there is
    // nothing to compare with, so the wait is skipped and the present list is used.
    if (succeeded(call(m_bus, QLatin1String(service), device, nmWireless, "RequestScan", {QVariantMap()}))
        && before.isValid()) {
        // The scan is over when LastScan changes from the value read before the request, checked
        // every 200 ms. After 8 seconds the list is taken as it stands rather than failing.
        const QDeadlineTimer deadline(8000);
        while (!deadline.hasExpired() && property(device, nmWireless, "LastScan") == before)
            QThread::msleep(200);
    }
    const QDBusMessage reply = call(m_bus, QLatin1String(service), device, nmWireless, "GetAllAccessPoints");
    if (!succeeded(reply) || reply.arguments().isEmpty())
        return fail(wifiError(scanFailed));
    QList<WiFiScanResult> networks;
    // Each access point becomes its own entry, so a network with several access points appears
    // several times under one name, and hidden ones appear with an empty name.
    for (const QDBusObjectPath& accessPoint : objectPaths(reply.arguments().first())) {
        const QString path = accessPoint.path();
        WiFiScanResult network;
        network.name = QString::fromUtf8(property(path, nmAccessPoint, "Ssid").toByteArray());
        // Strength is a percentage; dBm as the panels sort by it.
        network.rssi = qint64(property(path, nmAccessPoint, "Strength").toUInt()) / 2 - 100;
        network.open = property(path, nmAccessPoint, "Flags").toUInt() == 0
                       && property(path, nmAccessPoint, "WpaFlags").toUInt() == 0
                       && property(path, nmAccessPoint, "RsnFlags").toUInt() == 0;
        // associate() uses this path to read the security flags again and to name the access point
        // to join.
        network.handle = path;
        networks.append(network);
    }
    return networks;
}

// Pairs each network name with the path of its profile. It takes one call for the list and one
// more per profile; a profile that cannot be read is skipped, so one failure does not lose the
// rest. A name can occur more than once.
QList<QPair<QString, QString>> NetworkManagerWiFi::savedConnections()
{
    QList<QPair<QString, QString>> saved;
    const QDBusMessage reply =
        call(m_bus, QLatin1String(service), QLatin1String(nmSettingsPath), nmSettings, "ListConnections");
    if (!succeeded(reply) || reply.arguments().isEmpty())
        return saved;
    for (const QDBusObjectPath& connection : objectPaths(reply.arguments().first())) {
        const QDBusMessage settingsReply =
            call(m_bus, QLatin1String(service), connection.path(), nmConnection, "GetSettings");
        if (!succeeded(settingsReply) || settingsReply.arguments().isEmpty())
            continue;
        ConnectionSettings settings;
        settingsReply.arguments().first().value<QDBusArgument>() >> settings;
        // Wired, VPN and other profiles are in the same list and have no SSID to match.
        if (settings.value(QStringLiteral("connection")).value(QStringLiteral("type")).toString()
            != QLatin1String("802-11-wireless"))
            continue;
        const QString name =
            QString::fromUtf8(settings.value(QStringLiteral("802-11-wireless")).value(QStringLiteral("ssid")).toByteArray());
        if (!name.isEmpty())
            saved.append({name, connection.path()});
    }
    return saved;
}

QStringList NetworkManagerWiFi::savedNetworkNames()
{
    QStringList names;
    for (const auto& entry : savedConnections())
        names << entry.first;
    return names;
}

Status NetworkManagerWiFi::setPower(bool on)
{
    // The third argument of Set has the D-Bus type variant, so the bool must be wrapped in
    // QDBusVariant; a bare bool would not match the method's signature.
    const QDBusMessage reply = call(m_bus, QLatin1String(service), QLatin1String(nmPath), radioPropertiesInterface, "Set",
                                    {QLatin1String(nmInterface), QStringLiteral("WirelessEnabled"),
                                     QVariant::fromValue(QDBusVariant(on))});
    if (!succeeded(reply))
        return fail(wifiError(powerRefused));
    return {};
}

Result<QVariantMap> NetworkManagerWiFi::securitySettings(const AccessPointSecurity& security, const QString& password)
{
    // WPA and RSN flags are joined so that a personal password is recognised under either. The
    // order of the tests below decides what a mixed network gets.
    const uint offered = security.wpaFlags | security.rsnFlags;
    // Tested before SAE: an access point with RSN flags 0x500 offers both PSK and SAE and is
    // joined with wpa-psk, while one with 0x400 alone goes on to sae.
    if (offered & apKeyPsk)
        return QVariantMap{{QStringLiteral("key-mgmt"), QStringLiteral("wpa-psk")}, {QStringLiteral("psk"), password}};
    if (security.rsnFlags & apKeySae)
        return QVariantMap{{QStringLiteral("key-mgmt"), QStringLiteral("sae")}, {QStringLiteral("psk"), password}};
    // Reached only when no personal method was found, so an access point with flags 0x300, PSK and
    // 802.1X together, still takes the password.
    if (offered & (apKey8021x | apKeyEapSuiteB))
        return fail(wifiError(needsSystemSettings));
    // Privacy without a WPA or RSN flag is how WEP shows itself.
    if (offered == 0 && (security.flags & apPrivacy)) {
        // A WEP key is 5 or 13 characters, or 10 or 26 hexadecimal digits;
        // anything else is a passphrase.
        static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]*$"));
        const qsizetype length = password.size();
        // Ten characters such as "12345ABCDE" are all hexadecimal and count as a key; ten such as
        // "wintertime" are not and count as a passphrase. With 5 or 13 characters the content does
        // not matter.
        const bool key = length == 5 || length == 13 || ((length == 10 || length == 26) && hex.match(password).hasMatch());
        return QVariantMap{{QStringLiteral("key-mgmt"), QStringLiteral("none")},
                           {QStringLiteral("wep-key0"), password},
                           {QStringLiteral("wep-key-type"), key ? wepKeyTypeKey : wepKeyTypePassphrase}};
    }
    // Flags that match none of the cases above are tried as WPA personal, leaving the service to
    // accept or refuse.
    return QVariantMap{{QStringLiteral("key-mgmt"), QStringLiteral("wpa-psk")}, {QStringLiteral("psk"), password}};
}

// Reads the whole profile, lays the new security values over the old and writes everything back,
// because Update replaces the profile's settings rather than merging them. It must run before the
// profile is activated, or the join would use the old secret.
Status NetworkManagerWiFi::updateSecret(const QString& connection, const QVariantMap& security)
{
    const QDBusMessage current = call(m_bus, QLatin1String(service), connection, nmConnection, "GetSettings");
    if (!succeeded(current) || current.arguments().isEmpty())
        return fail(wifiError(associationFailed));
    ConnectionSettings settings;
    current.arguments().first().value<QDBusArgument>() >> settings;
    // The profile keeps everything else of its own (addresses, routes …).
    const QString securityName = QStringLiteral("802-11-wireless-security");
    QVariantMap merged = settings.value(securityName);
    for (auto it = security.cbegin(); it != security.cend(); ++it)
        merged.insert(it.key(), it.value());
    settings.insert(securityName, merged);
    // The wireless section names its security section, which matters when the profile had none
    // before.
    settings[QStringLiteral("802-11-wireless")].insert(QStringLiteral("security"), securityName);
    const QDBusMessage updated =
        call(m_bus, QLatin1String(service), connection, nmConnection, "Update", {QVariant::fromValue(settings)});
    if (!succeeded(updated))
        return fail(wifiError(associationFailed));
    return {};
}

// Joins in three steps: prepare the secret, reuse or create a profile, then wait for the outcome.
// It blocks until then. A password given for an open network is ignored, and without a password a
// saved profile is activated unchanged.
Status NetworkManagerWiFi::associate(const WiFiScanResult& network, const std::optional<QString>& password)
{
    const QString device = wifiDevice();
    if (device.isEmpty())
        return fail(wifiError(noInterface));
    const QDBusObjectPath accessPoint(network.handle);
    // The secret in the form this access point's security takes.
    std::optional<QVariantMap> security;
    if (password && !network.open) {
        const AccessPointSecurity offered{property(network.handle, nmAccessPoint, "Flags").toUInt(),
                                          property(network.handle, nmAccessPoint, "WpaFlags").toUInt(),
                                          property(network.handle, nmAccessPoint, "RsnFlags").toUInt()};
        Result<QVariantMap> made = securitySettings(offered, *password);
        if (!made)
            return fail(made.error());
        security = std::move(*made);
    }
    QDBusMessage reply;
    QString saved;
    // The loop does not stop at the first match, so when several profiles share the name the last
    // one listed is used.
    for (const auto& entry : savedConnections())
        if (entry.first == network.name)
            saved = entry.second;
    if (!saved.isEmpty()) {
        // A saved network joins with the secret the service keeps, or with
        // the new one put into that same profile: retries never pile up
        // profiles.
        if (security)
            if (Status updated = updateSecret(saved, *security); !updated)
                return updated;
        reply = call(m_bus, QLatin1String(service), QLatin1String(nmPath), nmInterface, "ActivateConnection",
                     {QVariant::fromValue(QDBusObjectPath(saved)), QVariant::fromValue(QDBusObjectPath(device)),
                      QVariant::fromValue(accessPoint)});
        if (!succeeded(reply) || reply.arguments().isEmpty())
            return fail(wifiError(associationFailed));
        return waitForActivation(device, reply.arguments().first().value<QDBusObjectPath>().path());
    }
    // A new profile from the access point; the secret, when there is one,
    // goes into it and so only to the service.
    ConnectionSettings settings;
    if (security)
        settings.insert(QStringLiteral("802-11-wireless-security"), *security);
    // This call answers with two paths, the new profile and then the active connection, so at
    // least two arguments are needed and the second is waited on. ActivateConnection above returns
    // only the active connection.
    reply = call(m_bus, QLatin1String(service), QLatin1String(nmPath), nmInterface, "AddAndActivateConnection",
                 {QVariant::fromValue(settings), QVariant::fromValue(QDBusObjectPath(device)),
                  QVariant::fromValue(accessPoint)});
    if (!succeeded(reply) || reply.arguments().size() < 2)
        return fail(wifiError(network.open ? associationFailed : wrongPassword));
    return waitForActivation(device, reply.arguments().at(1).value<QDBusObjectPath>().path());
}

// Polls the active connection every 250 ms and returns success once it is activated. Every other
// way out of the loop leads to the device's last state reason, which decides the error. An empty
// or "/" path skips the polling.
Status NetworkManagerWiFi::waitForActivation(const QString& device, const QString& active)
{
    // 45 seconds become 45000 ms. The deadline is checked only after a state has been read, so an
    // activation that finishes late still counts, and a slow call can stretch the wait beyond the
    // limit.
    const QDeadlineTimer deadline(qint64(activationTimeout * 1000));
    uint state = 0;
    while (!active.isEmpty() && active != QLatin1String("/")) {
        const QVariant value = property(active, nmActive, "State");
        if (!value.isValid())
            break; // gone: the activation ended without success
        state = value.toUInt();
        if (state == activeActivated)
            return {};
        if (state == activeDeactivated || deadline.hasExpired())
            break;
        QThread::msleep(250);
    }
    // Why it failed: a refused or missing secret is the password's fault.
    const QVariant reason = property(device, nmDevice, "StateReason");
    uint why = 0;
    // StateReason is a structure of two numbers, the device state and the reason. Both must be
    // read in that order even though only the second is used; if it cannot be read, the reason
    // stays 0 and the error is the general one.
    if (reason.canConvert<QDBusArgument>()) {
        const QDBusArgument argument = reason.value<QDBusArgument>();
        uint deviceState = 0;
        argument.beginStructure();
        argument >> deviceState >> why;
        argument.endStructure();
    }
    // A reason of 7, or 8 to 11, gives wrongPassword; 0 or 12 gives associationFailed.
    const bool secretRefused = why == reasonNoSecrets || (why >= reasonSupplicantFirst && why <= reasonSupplicantLast);
    return fail(wifiError(secretRefused ? wrongPassword : associationFailed));
}

// Ends the active connection on the Wi-Fi device and leaves its saved profile in place. Nothing
// active means nothing to do, and a refused call is not reported.
void NetworkManagerWiFi::disassociate()
{
    const QString device = wifiDevice();
    if (device.isEmpty())
        return;
    const QString active = property(device, nmDevice, "ActiveConnection").value<QDBusObjectPath>().path();
    if (active.isEmpty() || active == QLatin1String("/"))
        return;
    call(m_bus, QLatin1String(service), QLatin1String(nmPath), nmInterface, "DeactivateConnection",
         {QVariant::fromValue(QDBusObjectPath(active))});
}

// --- BlueZ ---

struct BlueZBluetooth::Objects {
    // Empty when there is no adapter or BlueZ did not answer; the other methods take that as no
    // controller.
    QString adapter;
    QVariantMap adapterProperties;
    QList<QPair<QString, QVariantMap>> devices; // path, Device1 properties
};

BlueZBluetooth::BlueZBluetooth(QDBusConnection bus, int connectTimeoutMs)
    : m_bus(std::move(bus)), m_connectTimeoutMs(connectTimeoutMs)
{
    registerTypes();
}

bool BlueZBluetooth::isAvailable(const QDBusConnection& bus) { return isServiceOn(bus, service); }

// One GetManagedObjects call returns all objects with their interfaces and properties, so adapter
// and devices come from the same moment. A failed call gives an empty result, the same as no
// Bluetooth at all.
BlueZBluetooth::Objects BlueZBluetooth::objects()
{
    Objects found;
    const QDBusMessage reply = call(m_bus, QLatin1String(service), QStringLiteral("/"),
                                    "org.freedesktop.DBus.ObjectManager", "GetManagedObjects");
    if (!succeeded(reply) || reply.arguments().isEmpty())
        return found;
    ManagedObjects managed;
    reply.arguments().first().value<QDBusArgument>() >> managed;
    for (auto it = managed.cbegin(); it != managed.cend(); ++it) {
        // The map is sorted by object path, so with several adapters the lowest path is kept, for
        // example one ending in hci0 before hci1.
        if (found.adapter.isEmpty() && it->contains(QLatin1String(bluezAdapter))) {
            found.adapter = it.key().path();
            found.adapterProperties = it->value(QLatin1String(bluezAdapter));
        }
        if (it->contains(QLatin1String(bluezDevice)))
            found.devices.append({it.key().path(), it->value(QLatin1String(bluezDevice))});
    }
    return found;
}

bool BlueZBluetooth::hasController() { return !objects().adapter.isEmpty(); }

bool BlueZBluetooth::isPoweredOn()
{
    const Objects found = objects();
    return !found.adapter.isEmpty() && found.adapterProperties.value(QStringLiteral("Powered")).toBool();
}

QList<PairedBluetoothDevice> BlueZBluetooth::pairedDevices()
{
    QList<PairedBluetoothDevice> devices;
    // The loop binds directly to a member of the temporary result, which keeps that whole object
    // alive until the loop ends. Going through a function that returns a reference to the list
    // would not.
    for (const auto& [path, properties] : objects().devices) {
        if (!properties.value(QStringLiteral("Paired")).toBool())
            continue;
        QString name = properties.value(QStringLiteral("Alias")).toString();
        if (name.isEmpty())
            name = properties.value(QStringLiteral("Name")).toString();
        devices.append({properties.value(QStringLiteral("Address")).toString(), name,
                        properties.value(QStringLiteral("Connected")).toBool()});
    }
    return devices;
}

// Finds the device by its exact address and calls a method without arguments on it. An unknown
// address gives noSuchDevice; a refusal gives connectionFailed with BlueZ's own message.
Status BlueZBluetooth::callDevice(const QString& address, const char* method, int timeoutMs)
{
    for (const auto& [path, properties] : objects().devices) {
        if (properties.value(QStringLiteral("Address")).toString() != address)
            continue;
        const QDBusMessage reply = call(m_bus, QLatin1String(service), path, bluezDevice, method, {}, timeoutMs);
        if (succeeded(reply))
            return {};
        // Out of patience, yet the device may have got there in the end:
        // what it says now is the answer.
        const QString why = reply.errorName();
        if (why == QLatin1String("org.freedesktop.DBus.Error.NoReply")
            || why == QLatin1String("org.freedesktop.DBus.Error.Timeout")) {
            // The state that counts as success depends on the method: connected after Connect, not
            // connected after Disconnect. A Connect that timed out while Connected now reads true
            // therefore succeeds.
            const bool wanted = qstrcmp(method, "Connect") == 0;
            const QDBusMessage state = call(m_bus, QLatin1String(service), path, radioPropertiesInterface, "Get",
                                            {QLatin1String(bluezDevice), QStringLiteral("Connected")});
            if (succeeded(state) && !state.arguments().isEmpty()
                && state.arguments().first().value<QDBusVariant>().variant().toBool() == wanted)
                return {};
        }
        return fail(QString::fromLatin1(errorDomain), connectionFailed, reply.errorMessage());
    }
    return fail(QString::fromLatin1(errorDomain), noSuchDevice, QString());
}

Status BlueZBluetooth::connectDevice(const QString& address)
{
    return callDevice(address, "Connect", m_connectTimeoutMs);
}

Status BlueZBluetooth::disconnectDevice(const QString& address)
{
    return callDevice(address, "Disconnect", radioCallTimeoutMs);
}

Status BlueZBluetooth::setPower(bool on)
{
    // A missing adapter and a refused switch are reported with different codes, so the adapter is
    // looked up first.
    const QString adapter = objects().adapter;
    if (adapter.isEmpty())
        return fail(QString::fromLatin1(errorDomain), noController, QString());
    const QDBusMessage reply = call(m_bus, QLatin1String(service), adapter, radioPropertiesInterface, "Set",
                                    {QLatin1String(bluezAdapter), QStringLiteral("Powered"),
                                     QVariant::fromValue(QDBusVariant(on))});
    if (!succeeded(reply))
        return fail(QString::fromLatin1(errorDomain), powerRefused,
                    QCoreApplication::translate("Bluetooth", "Bluetooth could not be switched. Try again."));
    return {};
}

} // namespace morvick
