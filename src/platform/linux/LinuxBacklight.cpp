/*
 * Finds a backlight device in sysfs, reads its level there and sets it by asking logind over
 * D-Bus. The constructor picks the device once; without one, reading and setting both decline.
 * setBrightness() sends a level or parks it in m_waiting, and finished() clears the request, sends
 * the parked level and then reports back. m_inFlight is the gate that keeps requests from
 * overlapping.
 */
#include "platform/linux/LinuxBacklight.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QLoggingCategory>
#include <QDir>
#include <QFile>
#include <algorithm>
#include <cmath>

namespace morvick {

namespace {

Q_LOGGING_CATEGORY(lcBacklight, "morvick.platform.backlight")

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

LinuxBacklight::LinuxBacklight(QDBusConnection systemBus, QString root)
    : m_bus(std::move(systemBus)), m_root(std::move(root)), m_replies(std::make_unique<QObject>())
{
    // Sorted by name, so the same set of devices gives the same choice. A device whose
    // max_brightness is missing, unreadable or not above zero is passed over, which keeps
    // m_maximum usable as a divisor.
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

LinuxBacklight::~LinuxBacklight() = default;

std::optional<double> LinuxBacklight::brightness() const
{
    if (!isAvailable())
        return std::nullopt;
    // The waiting level is newer than the one in flight, so it wins: with 40 in flight, 60 waiting
    // and a maximum of 100, the answer is 0.6.
    if (const std::optional<uint> pending = m_waiting ? m_waiting : m_inFlight)
        return double(*pending) / double(m_maximum);
    const std::optional<qint64> value = readBacklightNumber(m_root + QLatin1Char('/') + m_device + QStringLiteral("/brightness"));
    if (!value)
        return std::nullopt;
    return std::clamp(double(*value) / double(m_maximum), 0.0, 1.0);
}

bool LinuxBacklight::setBrightness(double level, Answer answered)
{
    if (!isAvailable())
        return false;
    // NaN has to go first, since clamp would pass it on to lround. Half of a maximum of 937 is
    // 468.5, rounded to 469.
    const uint value = uint(std::lround(std::clamp(std::isnan(level) ? 0.0 : level, 0.0, 1.0) * double(m_maximum)));
    if (m_inFlight) {
        // A level still waiting is replaced before it went out: it gets no answer.
        m_waiting = value;
        m_waitingAnswer = std::move(answered);
    } else {
        send(value, std::move(answered));
    }
    return true;
}

void LinuxBacklight::send(uint value, Answer answered)
{
    m_inFlight = value;
    m_inFlightAnswer = std::move(answered);
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.login1"),
                                                       QStringLiteral("/org/freedesktop/login1/session/auto"),
                                                       QStringLiteral("org.freedesktop.login1.Session"),
                                                       QStringLiteral("SetBrightness"));
    call << QStringLiteral("backlight") << m_device << value;
    // m_replies is both parent and context, so once it is destroyed no reply can reach the
    // captured this. A timeout after three seconds also ends in finished(), as an error, and lets
    // the next level go.
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, 3000), m_replies.get());
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, m_replies.get(), [this](QDBusPendingCallWatcher* done) {
        done->deleteLater();
        finished(!done->isError(), done->error().message());
    });
}

void LinuxBacklight::finished(bool taken, const QString& error)
{
    if (taken) {
        m_errorLogged = false;
    } else if (!m_errorLogged) {
        m_errorLogged = true;
        qCWarning(lcBacklight) << "the backlight" << m_device << "was not set:" << error;
    }
    // send() fills m_inFlight and m_inFlightAnswer anew, so the old request is cleared and its
    // answer moved out before the waiting level goes.
    m_inFlight.reset();
    const Answer answered = std::exchange(m_inFlightAnswer, {});
    if (const std::optional<uint> next = std::exchange(m_waiting, std::nullopt))
        send(*next, std::exchange(m_waitingAnswer, {}));
    // Last: the answer may ask for the next level at once.
    if (answered)
        answered(taken);
}

} // namespace morvick
