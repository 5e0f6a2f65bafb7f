#include "platform/linux/LinuxRadios.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDeadlineTimer>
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
constexpr int radioCallTimeoutMs = 10000;

constexpr uint deviceTypeWiFi = 2;
constexpr uint activeActivated = 2;
constexpr uint activeDeactivated = 4;
// Device state reasons that mean the network did not take the secret.
constexpr uint reasonNoSecrets = 7;
constexpr uint reasonSupplicantFirst = 8;
constexpr uint reasonSupplicantLast = 11;

void registerTypes()
{
    static const bool registered = [] {
        qDBusRegisterMetaType<ConnectionSettings>();
        qDBusRegisterMetaType<ManagedObjects>();
        return true;
    }();
    (void)registered;
}

QDBusMessage call(const QDBusConnection& bus, const QString& service, const QString& path, const char* interface,
                  const char* method, const QVariantList& arguments = {})
{
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, QLatin1String(interface), QLatin1String(method));
    message.setArguments(arguments);
    return bus.call(message, QDBus::Block, radioCallTimeoutMs);
}

bool succeeded(const QDBusMessage& reply) { return reply.type() == QDBusMessage::ReplyMessage; }

QList<QDBusObjectPath> objectPaths(const QVariant& value)
{
    QList<QDBusObjectPath> paths;
    if (value.canConvert<QDBusArgument>())
        value.value<QDBusArgument>() >> paths;
    else
        paths = value.value<QList<QDBusObjectPath>>();
    return paths;
}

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
    default:
        message = QCoreApplication::translate("WiFi", "Could not join this network. Move closer or try again.");
        break;
    }
    return Error{QString::fromLatin1(WiFi::errorDomain), code, message};
}

bool isServiceOn(const QDBusConnection& bus, const char* service)
{
    return bus.isConnected() && bus.interface() && bus.interface()->isServiceRegistered(QLatin1String(service));
}

} // namespace

// --- NetworkManager ---

NetworkManagerWiFi::NetworkManagerWiFi(QDBusConnection bus) : m_bus(std::move(bus)) { registerTypes(); }

bool NetworkManagerWiFi::isAvailable(const QDBusConnection& bus) { return isServiceOn(bus, service); }

QVariant NetworkManagerWiFi::property(const QString& path, const char* interface, const char* name)
{
    const QDBusMessage reply = call(m_bus, QLatin1String(service), path, radioPropertiesInterface, "Get",
                                    {QLatin1String(interface), QLatin1String(name)});
    if (!succeeded(reply) || reply.arguments().isEmpty())
        return {};
    return reply.arguments().first().value<QDBusVariant>().variant();
}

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
    if (accessPoint.isEmpty() || accessPoint == QLatin1String("/")) {
        // Some services only name the access point on the active connection.
        const QString active = property(device, nmDevice, "ActiveConnection").value<QDBusObjectPath>().path();
        if (!active.isEmpty() && active != QLatin1String("/")
            && property(active, nmActive, "State").toUInt() == activeActivated)
            accessPoint = property(active, nmActive, "SpecificObject").value<QDBusObjectPath>().path();
    }
    if (accessPoint.isEmpty() || accessPoint == QLatin1String("/"))
        return std::nullopt;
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
    if (succeeded(call(m_bus, QLatin1String(service), device, nmWireless, "RequestScan", {QVariantMap()}))
        && before.isValid()) {
        const QDeadlineTimer deadline(8000);
        while (!deadline.hasExpired() && property(device, nmWireless, "LastScan") == before)
            QThread::msleep(200);
    }
    const QDBusMessage reply = call(m_bus, QLatin1String(service), device, nmWireless, "GetAllAccessPoints");
    if (!succeeded(reply) || reply.arguments().isEmpty())
        return fail(wifiError(scanFailed));
    QList<WiFiScanResult> networks;
    for (const QDBusObjectPath& accessPoint : objectPaths(reply.arguments().first())) {
        const QString path = accessPoint.path();
        WiFiScanResult network;
        network.name = QString::fromUtf8(property(path, nmAccessPoint, "Ssid").toByteArray());
        // Strength is a percentage; dBm as the panels sort by it.
        network.rssi = qint64(property(path, nmAccessPoint, "Strength").toUInt()) / 2 - 100;
        network.open = property(path, nmAccessPoint, "Flags").toUInt() == 0
                       && property(path, nmAccessPoint, "WpaFlags").toUInt() == 0
                       && property(path, nmAccessPoint, "RsnFlags").toUInt() == 0;
        network.handle = path;
        networks.append(network);
    }
    return networks;
}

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
    const QDBusMessage reply = call(m_bus, QLatin1String(service), QLatin1String(nmPath), radioPropertiesInterface, "Set",
                                    {QLatin1String(nmInterface), QStringLiteral("WirelessEnabled"),
                                     QVariant::fromValue(QDBusVariant(on))});
    if (!succeeded(reply))
        return fail(wifiError(powerRefused));
    return {};
}

Status NetworkManagerWiFi::associate(const WiFiScanResult& network, const std::optional<QString>& password)
{
    const QString device = wifiDevice();
    if (device.isEmpty())
        return fail(wifiError(noInterface));
    const QDBusObjectPath accessPoint(network.handle);
    QDBusMessage reply;
    QString saved;
    for (const auto& entry : savedConnections())
        if (entry.first == network.name)
            saved = entry.second;
    if (!saved.isEmpty() && !password) {
        // The service joins with the secret it keeps for this network.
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
    if (password && !network.open)
        settings.insert(QStringLiteral("802-11-wireless-security"),
                        QVariantMap{{QStringLiteral("key-mgmt"), QStringLiteral("wpa-psk")},
                                    {QStringLiteral("psk"), *password}});
    reply = call(m_bus, QLatin1String(service), QLatin1String(nmPath), nmInterface, "AddAndActivateConnection",
                 {QVariant::fromValue(settings), QVariant::fromValue(QDBusObjectPath(device)),
                  QVariant::fromValue(accessPoint)});
    if (!succeeded(reply) || reply.arguments().size() < 2)
        return fail(wifiError(network.open ? associationFailed : wrongPassword));
    return waitForActivation(device, reply.arguments().at(1).value<QDBusObjectPath>().path());
}

Status NetworkManagerWiFi::waitForActivation(const QString& device, const QString& active)
{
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
    if (reason.canConvert<QDBusArgument>()) {
        const QDBusArgument argument = reason.value<QDBusArgument>();
        uint deviceState = 0;
        argument.beginStructure();
        argument >> deviceState >> why;
        argument.endStructure();
    }
    const bool secretRefused = why == reasonNoSecrets || (why >= reasonSupplicantFirst && why <= reasonSupplicantLast);
    return fail(wifiError(secretRefused ? wrongPassword : associationFailed));
}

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
    QString adapter;
    QVariantMap adapterProperties;
    QList<QPair<QString, QVariantMap>> devices; // path, Device1 properties
};

BlueZBluetooth::BlueZBluetooth(QDBusConnection bus) : m_bus(std::move(bus)) { registerTypes(); }

bool BlueZBluetooth::isAvailable(const QDBusConnection& bus) { return isServiceOn(bus, service); }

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

Status BlueZBluetooth::callDevice(const QString& address, const char* method)
{
    for (const auto& [path, properties] : objects().devices) {
        if (properties.value(QStringLiteral("Address")).toString() != address)
            continue;
        const QDBusMessage reply = call(m_bus, QLatin1String(service), path, bluezDevice, method);
        if (!succeeded(reply))
            return fail(QString::fromLatin1(errorDomain), connectionFailed, reply.errorMessage());
        return {};
    }
    return fail(QString::fromLatin1(errorDomain), noSuchDevice, QString());
}

Status BlueZBluetooth::connectDevice(const QString& address) { return callDevice(address, "Connect"); }
Status BlueZBluetooth::disconnectDevice(const QString& address) { return callDevice(address, "Disconnect"); }

Status BlueZBluetooth::setPower(bool on)
{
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
