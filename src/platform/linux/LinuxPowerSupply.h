#pragma once

#include <QString>

class QDBusConnection;
#include <optional>

namespace morvick {

// The first battery the kernel lists under /sys/class/power_supply, with
// whether mains power is connected: what the battery rows of the settings
// panel read.
struct LinuxPowerSupplyReading {
    std::optional<qint64> current; // charge or energy now (or the percentage)
    std::optional<qint64> maximum; // its full value (100 with a percentage)
    bool charging = false;
    bool onMains = false;
};

// None when no battery is listed (a desktop machine). `root` is the folder of
// the power supplies, for tests.
std::optional<LinuxPowerSupplyReading> readLinuxPowerSupply(
    const QString& root = QStringLiteral("/sys/class/power_supply"));

// Whether the power-profiles daemon on `bus` runs the power saver, this
// machine's low power mode; false when no daemon answers.
bool readLinuxPowerSaver(const QDBusConnection& bus);

// Whether a keyboard's Caps Lock light is on, as the kernel lists the lights
// under `root`.
bool readLinuxCapsLockLight(const QString& root = QStringLiteral("/sys/class/leds"));

} // namespace morvick
