#pragma once

#include "platform/SystemEvents.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <functional>
#include <sys/types.h>

class QSocketNotifier;

namespace morvick {

// The clock as the kernel keeps it: a real-time timer set for the next local
// midnight that the kernel also cancels whenever the clock is set, so one
// descriptor tells both a new day and a clock set by hand (or by the
// network time service). A change of time zone shows as a change of the
// zone's name at either moment. Main thread.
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

    // Hooks left empty use the real clock, read(2) and the system's time zone.
    explicit LinuxSystemEvents(QObject* parent = nullptr);
    explicit LinuxSystemEvents(Hooks hooks, QObject* parent = nullptr);
    ~LinuxSystemEvents() override;

    // Whether the kernel timer is in use (false only where it cannot be made).
    bool isWatching() const { return m_notifier != nullptr; }

private:
    void arm();
    void timerReadable();

    Hooks m_hooks;
    int m_fd = -1;
    QSocketNotifier* m_notifier = nullptr;
    QDate m_day;
    QByteArray m_zone;
};

} // namespace morvick
