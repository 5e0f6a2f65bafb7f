#pragma once

#include "platform/Backlight.h"

#include <QDBusConnection>
#include <QString>

namespace morvick {

// The first device of /sys/class/backlight, read from sysfs and set through
// logind's Session.SetBrightness (which a session user may call without
// write access to sysfs).
class LinuxBacklight final : public Backlight {
public:
    explicit LinuxBacklight(QDBusConnection systemBus, QString root = QStringLiteral("/sys/class/backlight"));
    bool isAvailable() const override { return !m_device.isEmpty() && m_maximum > 0; }
    std::optional<double> brightness() const override;
    bool setBrightness(double level) override;

private:
    QDBusConnection m_bus;
    QString m_root;
    QString m_device;
    qint64 m_maximum = 0;
};

} // namespace morvick
