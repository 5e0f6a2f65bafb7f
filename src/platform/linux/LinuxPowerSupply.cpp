/*
 * Reads the battery and mains state and the Caps Lock light from small kernel attribute files, and
 * the active power profile over the bus. Each call reads afresh, synchronously, and keeps no
 * state. A source that cannot be read shows up as an absent value or false, not as an error.
 */
#include "platform/linux/LinuxPowerSupply.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDir>
#include <QFile>

namespace morvick {

namespace {

// Trimming removes the newline that ends an attribute, so "Mains\n" compares equal to "Mains". A
// missing file and an empty one both give an empty string.
QString powerSupplyAttribute(const QString& folder, const char* name)
{
    QFile file(folder + QLatin1Char('/') + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.read(256)).trimmed();
}

// Empty text does not parse, so a missing attribute gives none and stays distinct from a real 0.
std::optional<qint64> powerSupplyNumber(const QString& folder, const char* name)
{
    bool ok = false;
    const qint64 value = powerSupplyAttribute(folder, name).toLongLong(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

} // namespace

std::optional<LinuxPowerSupplyReading> readLinuxPowerSupply(const QString& root)
{
    // Sorted by name, so the battery chosen is the same on each call: BAT0 before BAT1.
    const QStringList supplies = QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    std::optional<LinuxPowerSupplyReading> reading;
    // Collected over the whole loop, which goes on after a battery is found, because an adapter
    // may sort after it.
    bool onMains = false;
    for (const QString& name : supplies) {
        const QString folder = root + QLatin1Char('/') + name;
        const QString type = powerSupplyAttribute(folder, "type");
        if (type == QLatin1String("Mains")) {
            onMains = onMains || powerSupplyAttribute(folder, "online") == QLatin1String("1");
            continue;
        }
        if (type != QLatin1String("Battery") || reading)
            continue;
        // A peripheral's battery (a mouse, a headset) is not the computer's.
        if (powerSupplyAttribute(folder, "scope") == QLatin1String("Device"))
            continue;
        LinuxPowerSupplyReading battery;
        // Energy, else charge, else the kernel's own percentage.
        if (const auto now = powerSupplyNumber(folder, "energy_now")) {
            // Both values come from the same pair, because energy and charge have different units
            // and only their ratio is comparable. A capacity of 57 is reported as 57 of 100.
            battery.current = now;
            battery.maximum = powerSupplyNumber(folder, "energy_full");
        } else if (const auto charge = powerSupplyNumber(folder, "charge_now")) {
            battery.current = charge;
            battery.maximum = powerSupplyNumber(folder, "charge_full");
        } else {
            battery.current = powerSupplyNumber(folder, "capacity");
            battery.maximum = 100;
        }
        // Other states, such as "Full", give false even when mains power is connected.
        battery.charging = powerSupplyAttribute(folder, "status") == QLatin1String("Charging");
        reading = battery;
    }
    if (reading)
        reading->onMains = onMains;
    return reading;
}

bool readLinuxPowerSaver(const QDBusConnection& bus)
{
    QDBusMessage get = QDBusMessage::createMethodCall(QStringLiteral("net.hadess.PowerProfiles"),
        QStringLiteral("/net/hadess/PowerProfiles"), QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("Get"));
    get.setArguments({QStringLiteral("net.hadess.PowerProfiles"), QStringLiteral("ActiveProfile")});
    // Read while the panel is built: a daemon that does not answer at once counts as none.
    const QDBusMessage reply = bus.call(get, QDBus::Block, 500);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return false;
    // The reply's argument is a D-Bus variant, which has to be unwrapped before the profile's name
    // can be read.
    return reply.arguments().first().value<QDBusVariant>().variant().toString() == QLatin1String("power-saver");
}

// There may be one light per keyboard, such as "input3::capslock"; a single lit one is enough.
// Brightness that is not a number counts as off.
bool readLinuxCapsLockLight(const QString& root)
{
    const QStringList lights = QDir(root).entryList({QStringLiteral("*::capslock")},
        QDir::Dirs | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
    for (const QString& light : lights) {
        bool ok = false;
        if (powerSupplyAttribute(root + QLatin1Char('/') + light, "brightness").toInt(&ok) > 0 && ok)
            return true;
    }
    return false;
}

} // namespace morvick
