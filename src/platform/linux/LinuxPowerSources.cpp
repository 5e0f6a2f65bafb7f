/*
 * Reads battery levels over the system bus. Construction or a change signal from UPower starts a
 * detached thread that makes the blocking calls; its result is queued back to the owner's thread,
 * stored there and announced with changed(). One such read runs at a time, and signals arriving
 * meanwhile fold into one further pass. Accessory levels bypass that stored value: a request asks
 * BlueZ asynchronously and hands the parsed list to the caller's callback. The registry reader is
 * a separate blocking path that works on its own copy of the bus connection.
 */
#include "platform/linux/LinuxPowerSources.h"

#include "platform/linux/DBusValues.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <cmath>
#include <mutex>
#include <thread>

namespace morvick {

namespace {

const QString psUPower = QStringLiteral("org.freedesktop.UPower");
const QString psUPowerDevice = QStringLiteral("org.freedesktop.UPower.Device");
const QString psBlueZ = QStringLiteral("org.bluez");
const QString psProperties = QStringLiteral("org.freedesktop.DBus.Properties");

// Fetches all properties of one interface in a single call, waiting at most 3 s. An error, a
// timeout or an empty reply gives an empty map, so callers see absent properties instead of a
// failure.
QVariantMap psAllProperties(const QDBusConnection& bus, const QString& service, const QString& path, const QString& interface)
{
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, psProperties, QStringLiteral("GetAll"));
    call << interface;
    const QDBusMessage reply = bus.call(call, QDBus::Block, 3000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    return qdbus_cast<QVariantMap>(reply.arguments().constFirst());
}

using PsManagedObjects = QMap<QDBusObjectPath, QMap<QString, QVariantMap>>;

} // namespace

// What a reading thread shares with its owner: the owner, while it lives.
struct LinuxPowerSources::Reader {
    // Held by the destructor while it clears the owner and by the thread while it checks the owner
    // and posts to it, so the owner cannot go away between the check and the post.
    std::mutex mutex;
    LinuxPowerSources* owner = nullptr;
};

LinuxPowerSources::LinuxPowerSources(QDBusConnection bus, QObject* parent)
    : PowerSources(parent), m_bus(std::move(bus))
{
    qDBusRegisterMetaType<QMap<QString, QVariantMap>>();
    qDBusRegisterMetaType<PsManagedObjects>();
    // Any device of UPower changing (a battery's level or state, the charger).
    m_bus.connect(psUPower, QString(), psProperties, QStringLiteral("PropertiesChanged"), this,
                  SLOT(upowerChanged()));
    // A device that comes or goes can change which battery is found without any property of the
    // remaining devices changing.
    m_bus.connect(psUPower, QStringLiteral("/org/freedesktop/UPower"), psUPower,
                  QStringLiteral("DeviceAdded"), this, SLOT(upowerChanged()));
    m_bus.connect(psUPower, QStringLiteral("/org/freedesktop/UPower"), psUPower,
                  QStringLiteral("DeviceRemoved"), this, SLOT(upowerChanged()));
    m_reader = std::make_shared<Reader>();
    m_reader->owner = this;
    // Must come after m_reader is set, because the thread copies that pointer. The signals are
    // already connected, so a change during this first read leads to another pass.
    readBatteries();
}

LinuxPowerSources::~LinuxPowerSources()
{
    // The thread takes this lock only after its bus calls, so destruction never waits for the bus.
    // A reading already queued to this object is dropped by Qt along with it.
    std::lock_guard lock(m_reader->mutex);
    m_reader->owner = nullptr;
}

std::optional<InternalBattery> LinuxPowerSources::readInternalBattery(const QDBusConnection& bus)
{
    QDBusMessage call = QDBusMessage::createMethodCall(psUPower, QStringLiteral("/org/freedesktop/UPower"),
                                                       psUPower, QStringLiteral("EnumerateDevices"));
    const QDBusReply<QList<QDBusObjectPath>> devices = bus.call(call, QDBus::Block, 3000);
    if (!devices.isValid())
        return std::nullopt;
    // The first match wins: with two system batteries, only the one UPower lists first is
    // reported.
    for (const QDBusObjectPath& path : devices.value()) {
        const QVariantMap properties = psAllProperties(bus, psUPower, path.path(), psUPowerDevice);
        // Type 2 is a battery; one that powers the system is this computer's own.
        if (dbusProperty<uint>(properties, "Type") != 2u || !dbusProperty<bool>(properties, "PowerSupply").value_or(false))
            continue;
        // A battery without a percentage is passed over, not reported as 0.
        const std::optional<double> percentage = dbusProperty<double>(properties, "Percentage");
        if (!percentage)
            continue;
        // Discharging (2), empty (3) and pending discharge (6) run on the battery.
        const uint state = dbusProperty<uint>(properties, "State").value_or(0);
        // The level is rounded, so 79.6 becomes 80. A missing state was read as 0 and therefore
        // counts as not running on the battery, as does charging (1).
        return InternalBattery{int(std::lround(*percentage)), state != 2 && state != 3 && state != 6};
    }
    return std::nullopt;
}

// Runs on the owner's thread, like applyReading(), so the flags need no lock. Three signals during
// one read set the same flag three times and cause a single extra pass.
void LinuxPowerSources::readBatteries()
{
    if (m_reading) {
        m_readAgain = true; // one more pass once this one is in
        return;
    }
    m_reading = true;
    // The thread captures copies of the shared pointer and the connection, not `this`, so it may
    // outlive the object.
    std::thread([reader = m_reader, bus = m_bus] {
        const std::optional<InternalBattery> battery = readInternalBattery(bus);
        std::lock_guard lock(reader->mutex);
        // Queued, so that the members are changed on the owner's thread and not on this one.
        if (LinuxPowerSources* owner = reader->owner)
            QMetaObject::invokeMethod(owner, [owner, battery] { owner->applyReading(battery); }, Qt::QueuedConnection);
    }).detach();
}

void LinuxPowerSources::applyReading(std::optional<InternalBattery> battery)
{
    // Cleared before the repeat below; otherwise readBatteries() would merely set m_readAgain
    // again and start nothing.
    m_reading = false;
    const bool first = !m_read;
    m_read = true;
    if (m_readAgain) {
        m_readAgain = false;
        readBatteries();
    }
    // The first reading is announced even when it found no battery, since hasRead() has just
    // turned true. Later ones are announced only if they differ.
    if (battery != m_internal || first) {
        m_internal = battery;
        emit changed();
    }
}

void LinuxPowerSources::upowerChanged() { readBatteries(); }

std::optional<InternalBattery> LinuxPowerSources::internalBattery() const { return m_internal; }

namespace {

QList<AccessoryBattery> psAccessories(const PsManagedObjects& objects)
{
    QList<AccessoryBattery> batteries;
    for (auto it = objects.cbegin(); it != objects.cend(); ++it) {
        const QVariantMap device = it->value(QStringLiteral("org.bluez.Device1"));
        const QVariantMap battery = it->value(QStringLiteral("org.bluez.Battery1"));
        if (device.isEmpty() || battery.isEmpty() || !dbusProperty<bool>(device, "Connected").value_or(false))
            continue;
        // BlueZ sends the level as a byte; a value above 100, or a device without an address, is
        // dropped.
        const std::optional<uchar> percent = dbusProperty<uchar>(battery, "Percentage");
        const QString address = dbusProperty<QString>(device, "Address").value_or(QString());
        if (!percent || *percent > 100 || address.isEmpty())
            continue;
        // The alias comes first, then the device's name, then its address if it has no name
        // property.
        QString name = dbusProperty<QString>(device, "Alias").value_or(QString());
        if (name.isEmpty())
            name = dbusProperty<QString>(device, "Name").value_or(address);
        batteries << AccessoryBattery{address, name, dbusProperty<QString>(device, "Icon").value_or(QString()), int(*percent)};
    }
    return batteries;
}

} // namespace

void LinuxPowerSources::readAccessoryBatteries(QObject* context,
                                               std::function<void(const QList<AccessoryBattery>&)> reply) const
{
    // Asked without waiting: the answer comes back through the event loop.
    const QDBusMessage call = QDBusMessage::createMethodCall(
        psBlueZ, QStringLiteral("/"), QStringLiteral("org.freedesktop.DBus.ObjectManager"),
        QStringLiteral("GetManagedObjects"));
    // `context` is both the watcher's parent and the connection's receiver: if it is destroyed
    // first, the callback is not run.
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, 3000), context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context,
                     [watcher, reply = std::move(reply)] {
        watcher->deleteLater();
        // Stays empty after an error or timeout, so the callback still runs, with an empty list.
        PsManagedObjects objects;
        const QDBusMessage answer = watcher->reply();
        if (answer.type() == QDBusMessage::ReplyMessage && !answer.arguments().isEmpty()) {
            const QDBusArgument argument = answer.arguments().constFirst().value<QDBusArgument>();
            argument >> objects;
        }
        reply(psAccessories(objects));
    });
}

// Makes one blocking call for the list and one per device, each limited to 3 s: four devices can
// take up to 15 s. A failed list gives an empty result.
QList<RegistryDevice> LinuxPowerSources::readRegistry(const QDBusConnection& bus)
{
    QList<RegistryDevice> devices;
    QDBusMessage call = QDBusMessage::createMethodCall(psUPower, QStringLiteral("/org/freedesktop/UPower"),
                                                       psUPower, QStringLiteral("EnumerateDevices"));
    const QDBusReply<QList<QDBusObjectPath>> paths = bus.call(call, QDBus::Block, 3000);
    if (!paths.isValid())
        return devices;
    for (const QDBusObjectPath& path : paths.value()) {
        const QVariantMap properties = psAllProperties(bus, psUPower, path.path(), psUPowerDevice);
        // Line power (type 1) carries no battery; a device that is not
        // there reports none either.
        if (properties.isEmpty() || dbusProperty<uint>(properties, "Type") == 1u
            || !dbusProperty<bool>(properties, "IsPresent").value_or(true))
            continue;
        RegistryDevice device;
        // A Bluetooth device's path names its address ("…/dev_AA_BB_…"),
        // else its serial number may.
        const QString native = dbusProperty<QString>(properties, "NativePath").value_or(QString());
        const qsizetype at = native.lastIndexOf(QLatin1StringView("dev_"));
        // Skips the four characters of "dev_", so "…/dev_AA_BB" gives "AA_BB", with its
        // underscores kept.
        device.address = at >= 0 ? native.mid(at + 4) : dbusProperty<QString>(properties, "Serial").value_or(QString());
        device.name = dbusProperty<QString>(properties, "Model").value_or(QString());
        // Left unset when UPower gives no percentage; the device is listed all the same.
        device.percent = dbusProperty<double>(properties, "Percentage");
        devices << device;
    }
    return devices;
}

std::function<QList<RegistryDevice>()> LinuxPowerSources::registryReader() const
{
    // Captures the connection by value, so the returned function does not depend on this object's
    // lifetime.
    return [bus = m_bus] { return readRegistry(bus); };
}

} // namespace morvick
