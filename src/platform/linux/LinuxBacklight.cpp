#include "platform/linux/LinuxBacklight.h"

#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <algorithm>
#include <cmath>

namespace morvick {

namespace {

std::optional<qint64> readBacklightNumber(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    bool ok = false;
    const qint64 value = file.readAll().trimmed().toLongLong(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

} // namespace

LinuxBacklight::LinuxBacklight(QDBusConnection systemBus, QString root) : m_bus(std::move(systemBus)), m_root(std::move(root))
{
    const QStringList devices = QDir(m_root).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
    for (const QString& device : devices) {
        const qint64 maximum = readBacklightNumber(m_root + QLatin1Char('/') + device + QStringLiteral("/max_brightness")).value_or(0);
        if (maximum > 0) {
            m_device = device;
            m_maximum = maximum;
            return;
        }
    }
}

std::optional<double> LinuxBacklight::brightness() const
{
    if (!isAvailable())
        return std::nullopt;
    const std::optional<qint64> value = readBacklightNumber(m_root + QLatin1Char('/') + m_device + QStringLiteral("/brightness"));
    if (!value)
        return std::nullopt;
    return std::clamp(double(*value) / double(m_maximum), 0.0, 1.0);
}

bool LinuxBacklight::setBrightness(double level)
{
    if (!isAvailable())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.login1"),
                                                       QStringLiteral("/org/freedesktop/login1/session/auto"),
                                                       QStringLiteral("org.freedesktop.login1.Session"),
                                                       QStringLiteral("SetBrightness"));
    call << QStringLiteral("backlight") << m_device << uint(std::lround(std::clamp(level, 0.0, 1.0) * double(m_maximum)));
    return m_bus.call(call, QDBus::Block, 3000).type() == QDBusMessage::ReplyMessage;
}

} // namespace morvick
