/*
 * Tells listeners of a new day, a set clock and a new time zone, by comparing the present date and
 * zone with the last ones seen. The constructor records both before it arms a timer descriptor for
 * the next midnight. When that descriptor becomes readable, one handler sorts out what happened,
 * emits the signals and arms the timer again. News from the system bus takes a shorter path that
 * checks the zone alone.
 */
#include "platform/linux/LinuxSystemEvents.h"

#include <QLoggingCategory>
#include <QSocketNotifier>
#include <QTimeZone>
#include <cerrno>
#include <cstring>
#include <sys/timerfd.h>
#include <unistd.h>

namespace morvick {

namespace {

Q_LOGGING_CATEGORY(lcSystemClock, "morvick.platform.clock")

ssize_t readExpirations(int fd, quint64* expirations) { return ::read(fd, expirations, sizeof *expirations); }

} // namespace

LinuxSystemEvents::LinuxSystemEvents(const QDBusConnection& systemBus, QObject* parent)
    : LinuxSystemEvents(systemBus, Hooks{}, parent)
{
}

LinuxSystemEvents::LinuxSystemEvents(const QDBusConnection& systemBus, Hooks hooks, QObject* parent)
    : SystemEvents(parent), m_hooks(std::move(hooks))
{
    if (!m_hooks.now)
        m_hooks.now = [] { return QDateTime::currentDateTime(); };
    if (!m_hooks.read)
        m_hooks.read = readExpirations;
    if (!m_hooks.timeZone)
        m_hooks.timeZone = [] { return QTimeZone::systemTimeZoneId(); };
    m_day = m_hooks.now().date();
    m_zone = m_hooks.timeZone();
    // Without a bus, a changed zone is still noticed when the timer next wakes.
    if (systemBus.isConnected()) {
        QDBusConnection(systemBus).connect(QString::fromLatin1(timeDateService),
                                           QStringLiteral("/org/freedesktop/timedate1"),
                                           QStringLiteral("org.freedesktop.DBus.Properties"),
                                           QStringLiteral("PropertiesChanged"), this,
                                           SLOT(timeDatePropertiesChanged(QString, QVariantMap, QStringList)));
    }

    // Cancelling on a clock set works only with an absolute timer on the real-time clock.
    // Non-blocking keeps a read with nothing to report from stalling the event loop.
    m_fd = ::timerfd_create(CLOCK_REALTIME, TFD_CLOEXEC | TFD_NONBLOCK);
    if (m_fd < 0) {
        qCWarning(lcSystemClock) << "no clock timer:" << std::strerror(errno);
        return;
    }
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &LinuxSystemEvents::timerReadable);
    arm();
}

LinuxSystemEvents::~LinuxSystemEvents()
{
    // The notifier goes before its descriptor is closed. Left to the parent's cleanup, it would
    // outlive the descriptor it watches.
    delete m_notifier;
    if (m_fd >= 0)
        ::close(m_fd);
}

void LinuxSystemEvents::arm()
{
    if (m_fd < 0)
        return;
    const QDateTime midnight = m_hooks.now().date().addDays(1).startOfDay();
    const qint64 ms = midnight.toMSecsSinceEpoch();
    itimerspec when{};
    // Milliseconds are split into seconds and nanoseconds: 86400000 ms becomes 86400 s and 0 ns.
    when.it_value.tv_sec = time_t(ms / 1000);
    when.it_value.tv_nsec = long(ms % 1000) * 1000000;
    // Cancel-on-set makes the next read fail with ECANCELED once the clock jumps.
    if (::timerfd_settime(m_fd, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &when, nullptr) != 0)
        qCWarning(lcSystemClock) << "the clock timer could not be set:" << std::strerror(errno);
}

void LinuxSystemEvents::timerReadable()
{
    quint64 expirations = 0;
    // Cleared so that a stale ECANCELED can't pass for a clock set if the read fails without
    // setting errno.
    errno = 0;
    const ssize_t read = m_hooks.read(m_fd, &expirations);
    const bool clockSet = read < 0 && errno == ECANCELED;
    // Nothing was consumed here, so the timer keeps its setting. Other failures go on and arm it
    // again.
    if (read < 0 && !clockSet && (errno == EAGAIN || errno == EINTR))
        return;

    if (clockSet)
        emit clockChanged();
    followTimeZone();
    const QDate day = m_hooks.now().date();
    // A clock set within the same day stops short of this, while one set back to yesterday counts
    // as a new day too.
    if (day != m_day) {
        m_day = day;
        emit dayChanged();
    }
    // Either way the timer is spent: set it again for the coming midnight.
    arm();
}

void LinuxSystemEvents::timeDatePropertiesChanged(const QString& interface, const QVariantMap& changed,
                                                  const QStringList& invalidated)
{
    const QString zone = QStringLiteral("Timezone");
    // The signal may carry the new value or just the property's name, so the zone is asked for
    // afresh in both cases.
    if (interface == QStringLiteral("org.freedesktop.timedate1") && (changed.contains(zone) || invalidated.contains(zone)))
        followTimeZone();
}

void LinuxSystemEvents::followTimeZone()
{
    const QByteArray zone = m_hooks.timeZone();
    if (zone == m_zone)
        return;
    // Stored before the signal, so a second report of the same zone stays silent.
    m_zone = zone;
    emit timeZoneChanged();
    // Midnight moved with the zone.
    arm();
}

} // namespace morvick
