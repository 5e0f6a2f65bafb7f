/*
 * Keeps a copy of BlueZ's objects in m_objects and answers isPoweredOn() and pairedDevices() from
 * it, without a call on the bus. The constructor subscribes to changes and then asks for the full
 * list, whose reply fills in what the changes have not already brought. Each handler edits the
 * copy before it emits, so a receiver that reads back sees the new state. Connections and
 * disconnections are found by comparing a device's state before and after a property change.
 */
#include "platform/linux/BlueZDevices.h"

#include "platform/linux/DBusValues.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusServiceWatcher>

namespace morvick {

namespace {

const QString bzService = QStringLiteral("org.bluez");
const QString bzDevice = QStringLiteral("org.bluez.Device1");
const QString bzBattery = QStringLiteral("org.bluez.Battery1");
const QString bzAdapter = QStringLiteral("org.bluez.Adapter1");
const QString bzObjectManager = QStringLiteral("org.freedesktop.DBus.ObjectManager");
const QString bzProperties = QStringLiteral("org.freedesktop.DBus.Properties");
// The HID-over-GATT service: a keyboard, mouse or controller on Bluetooth LE.
const QString bzHidOverGatt = QStringLiteral("00001812-0000-1000-8000-00805f9b34fb");

using BzInterfaces = QMap<QString, QVariantMap>;
using BzManagedObjects = QMap<QDBusObjectPath, BzInterfaces>;

} // namespace

BlueZDevices::BlueZDevices(QDBusConnection bus, QObject* parent) : BluetoothDevices(parent), m_bus(std::move(bus))
{
    qDBusRegisterMetaType<BzInterfaces>();
    qDBusRegisterMetaType<BzManagedObjects>();
    // Subscribed before the list is asked for, so that a change made between the two is not lost.
    m_bus.connect(bzService, QStringLiteral("/"), bzObjectManager, QStringLiteral("InterfacesAdded"), this,
                  SLOT(interfacesAdded(QDBusMessage)));
    m_bus.connect(bzService, QStringLiteral("/"), bzObjectManager, QStringLiteral("InterfacesRemoved"), this,
                  SLOT(interfacesRemoved(QDBusMessage)));
    // The empty path matches every object, so this one slot hears adapters, devices and batteries
    // alike and tells them apart by the message's path and interface argument.
    m_bus.connect(bzService, QString(), bzProperties, QStringLiteral("PropertiesChanged"), this,
                  SLOT(propertiesChanged(QDBusMessage)));
    auto* watcher = new QDBusServiceWatcher(bzService, m_bus, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(watcher, &QDBusServiceWatcher::serviceRegistered, this, &BlueZDevices::requestObjects);
    connect(watcher, &QDBusServiceWatcher::serviceUnregistered, this, &BlueZDevices::serviceGone);
    requestObjects();
}

void BlueZDevices::requestObjects()
{
    const QDBusMessage call =
        QDBusMessage::createMethodCall(bzService, QStringLiteral("/"), bzObjectManager, QStringLiteral("GetManagedObjects"));
    // No slot is named for failure: an error, or no reply within 10000 ms, leaves m_objects and
    // m_loaded as they are.
    m_bus.callWithCallback(call, this, SLOT(managedObjectsArrived(QDBusMessage)), nullptr, 10000);
}

void BlueZDevices::serviceGone()
{
    // Its objects went with it.
    if (m_objects.isEmpty())
        return;
    m_objects.clear();
    emit changed();
}

// A missing property falls back to an empty, zero or false value, so an object without Device1
// gives a disconnected state. propertiesChanged() relies on this for a path it has not met before.
BluetoothDeviceState BlueZDevices::deviceState(const QHash<QString, QVariantMap>& interfaces)
{
    const QVariantMap device = interfaces.value(bzDevice);
    BluetoothDeviceState state;
    state.address = dbusProperty<QString>(device, "Address").value_or(QString());
    // BlueZ makes the alias of a nameless device out of its address.
    state.name = dbusProperty<QString>(device, "Name").value_or(QString());
    // A non-empty alias wins: Name "Mouse" with Alias "Desk" gives "Desk"; with an empty alias
    // "Mouse" stays.
    if (const QString alias = dbusProperty<QString>(device, "Alias").value_or(QString()); !alias.isEmpty())
        state.name = alias;
    state.icon = dbusProperty<QString>(device, "Icon").value_or(QString());
    state.deviceClass = dbusProperty<uint>(device, "Class").value_or(0);
    state.connected = dbusProperty<bool>(device, "Connected").value_or(false);
    const QStringList uuids = dbusProperty<QStringList>(device, "UUIDs").value_or(QStringList());
    state.lowEnergyInput = uuids.contains(bzHidOverGatt, Qt::CaseInsensitive);
    if (interfaces.contains(bzBattery)) {
        const std::optional<uchar> percent = dbusProperty<uchar>(interfaces.value(bzBattery), "Percentage");
        // A byte can hold up to 255: 100 is taken, 101 leaves the battery as a fresh state has it.
        if (percent && *percent <= 100)
            state.battery = int(*percent);
    }
    return state;
}

bool BlueZDevices::isPoweredOn() const
{
    for (const QHash<QString, QVariantMap>& interfaces : m_objects)
        if (dbusProperty<bool>(interfaces.value(bzAdapter), "Powered").value_or(false))
            return true;
    return false;
}

QList<BluetoothDeviceState> BlueZDevices::pairedDevices() const
{
    QList<BluetoothDeviceState> devices;
    QStringList paths = m_objects.keys();
    // A hash gives its keys in no fixed order; sorting by object path keeps the list's order the
    // same from call to call.
    paths.sort();
    for (const QString& path : std::as_const(paths)) {
        const QHash<QString, QVariantMap>& interfaces = m_objects[path];
        if (interfaces.contains(bzDevice))
            devices << deviceState(interfaces);
    }
    return devices;
}

void BlueZDevices::managedObjectsArrived(const QDBusMessage& reply)
{
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return;
    BzManagedObjects objects;
    reply.arguments().constFirst().value<QDBusArgument>() >> objects;
    // Changes that came in while the list was on its way are newer: keep them.
    for (auto it = objects.cbegin(); it != objects.cend(); ++it) {
        QHash<QString, QVariantMap>& known = m_objects[it.key().path()];
        for (auto interface = it->cbegin(); interface != it->cend(); ++interface)
            if (!known.contains(interface.key()))
                known.insert(interface.key(), interface.value());
    }
    m_loaded = true;
    emit changed();
}

void BlueZDevices::interfacesAdded(const QDBusMessage& message)
{
    const QList<QVariant> arguments = message.arguments();
    if (arguments.size() < 2)
        return;
    const QString path = arguments[0].value<QDBusObjectPath>().path();
    BzInterfaces interfaces;
    arguments[1].value<QDBusArgument>() >> interfaces;
    // The object may be known already: a device that gains Battery1 later keeps its Device1. An
    // interface that comes again has its whole property map replaced, not merged.
    QHash<QString, QVariantMap>& known = m_objects[path];
    for (auto it = interfaces.cbegin(); it != interfaces.cend(); ++it)
        known.insert(it.key(), it.value());
    emit changed();
}

void BlueZDevices::interfacesRemoved(const QDBusMessage& message)
{
    const QList<QVariant> arguments = message.arguments();
    if (arguments.size() < 2)
        return;
    const QString path = arguments[0].value<QDBusObjectPath>().path();
    auto found = m_objects.find(path);
    if (found == m_objects.end())
        return;
    for (const QString& interface : arguments[1].toStringList())
        found->remove(interface);
    // An object goes only with its last interface; a device that loses just Battery1 stays listed.
    if (found->isEmpty())
        m_objects.erase(found);
    emit changed();
}

void BlueZDevices::propertiesChanged(const QDBusMessage& message)
{
    const QList<QVariant> arguments = message.arguments();
    if (arguments.size() < 2)
        return;
    const QString interface = arguments[0].toString();
    const QVariantMap changedProperties = qdbus_cast<QVariantMap>(arguments[1]);
    QHash<QString, QVariantMap>& known = m_objects[message.path()];
    // Taken as a copy before the merge below, which writes into the same maps through references.
    const BluetoothDeviceState before = deviceState(known);
    QVariantMap& properties = known[interface];
    for (auto it = changedProperties.cbegin(); it != changedProperties.cend(); ++it)
        properties.insert(it.key(), it.value());
    // The third argument names properties whose held value is no longer valid; when it is absent,
    // value(2) yields an empty list and nothing is removed.
    for (const QString& name : arguments.value(2).toStringList())
        properties.remove(name);
    // Connected going from true to false emits lowEnergyInputsRemoved() for a low energy input
    // device and deviceDisconnected() for another, not both. A change that leaves Connected alone,
    // such as a new alias, emits changed() only.
    if (interface == bzDevice && known.contains(bzDevice)) {
        const BluetoothDeviceState after = deviceState(known);
        if (after.connected && !before.connected)
            emit deviceConnected(after);
        else if (!after.connected && before.connected && after.lowEnergyInput)
            emit lowEnergyInputsRemoved({after});
        else if (!after.connected && before.connected)
            emit deviceDisconnected(after);
    }
    emit changed();
}

} // namespace morvick
