#pragma once

#include "platform/SystemEvents.h"

#include <QByteArray>
#include <QDBusConnection>
#include <QDate>
#include <QDateTime>
#include <functional>
#include <sys/types.h>

class QSocketNotifier;

namespace morvick {

// The clock as the kernel keeps it: a real-time timer set for the next local
// midnight that the kernel also cancels whenever the clock is set, so one
// descriptor tells both a new day and a clock set by hand (or by the
// network time service). A new time zone comes from the time and date
// service on the system bus, or shows as a change of the zone's name at
// either moment. Main thread.
class LinuxSystemEvents final : public SystemEvents {
    Q_OBJECT
public:
    struct Hooks {
        std::function<QDateTime()> now;
        // Reads the expiry count as read(2) does: -1 with errno set, ECANCELED
        // after the clock was set.
        std::function<ssize_t(int fd, quint64* expirations)> read;
        std::function<QByteArray()> timeZone;
    };

    static constexpr const char* timeDateService = "org.freedesktop.timedate1";

    // Hooks left empty use the real clock, read(2) and the system's time zone.
    explicit LinuxSystemEvents(const QDBusConnection& systemBus, QObject* parent = nullptr);
    LinuxSystemEvents(const QDBusConnection& systemBus, Hooks hooks, QObject* parent = nullptr);
    ~LinuxSystemEvents() override;

    // Whether the kernel timer is in use (false only where it cannot be made).
    bool isWatching() const { return m_notifier != nullptr; }

private slots:
    void timeDatePropertiesChanged(const QString& interface, const QVariantMap& changed, const QStringList& invalidated);

private:
    void arm();
    void followTimeZone();
    void timerReadable();

    Hooks m_hooks;
    int m_fd = -1;
    QSocketNotifier* m_notifier = nullptr;
    QDate m_day;
    QByteArray m_zone;
};

} // namespace morvick
