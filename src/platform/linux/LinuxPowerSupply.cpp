#include "platform/linux/LinuxPowerSupply.h"

#include <QDir>
#include <QFile>

namespace morvick {

namespace {

QString powerSupplyAttribute(const QString& folder, const char* name)
{
    QFile file(folder + QLatin1Char('/') + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.read(256)).trimmed();
}

std::optional<qint64> powerSupplyNumber(const QString& folder, const char* name)
{
    bool ok = false;
    const qint64 value = powerSupplyAttribute(folder, name).toLongLong(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

} // namespace

std::optional<LinuxPowerSupplyReading> readLinuxPowerSupply(const QString& root)
{
    const QStringList supplies = QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    std::optional<LinuxPowerSupplyReading> reading;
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
            battery.current = now;
            battery.maximum = powerSupplyNumber(folder, "energy_full");
        } else if (const auto charge = powerSupplyNumber(folder, "charge_now")) {
            battery.current = charge;
            battery.maximum = powerSupplyNumber(folder, "charge_full");
        } else {
            battery.current = powerSupplyNumber(folder, "capacity");
            battery.maximum = 100;
        }
        battery.charging = powerSupplyAttribute(folder, "status") == QLatin1String("Charging");
        reading = battery;
    }
    if (reading)
        reading->onMains = onMains;
    return reading;
}

} // namespace morvick
