#pragma once

#include "platform/Backlight.h"

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

namespace morvick {

// The first device of /sys/class/backlight, read from sysfs and set through
// logind's Session.SetBrightness (which a session user may call without
// write access to sysfs). Setting never waits for logind: one request is in
// flight at a time and key repeats in the meantime collapse into the newest
// level. Main thread (the replies arrive on its event loop).
class LinuxBacklight final : public Backlight {
public:
    explicit LinuxBacklight(QDBusConnection systemBus, QString root = QStringLiteral("/sys/class/backlight"));
    ~LinuxBacklight() override;
    bool isAvailable() const override { return !m_device.isEmpty() && m_maximum > 0; }
    // While a level is on its way, that level: the next key step goes on
    // from it rather than from what sysfs still says.
    std::optional<double> brightness() const override;
    // True when the level was handed on; logind's answer comes later, and a
    // refusal is logged (once until a level is taken again).
    using Backlight::setBrightness;
    bool setBrightness(double level, Answer answered) override;

    const QString& device() const { return m_device; }
    // A level is in flight or waiting to go.
    bool isSetting() const { return m_inFlight.has_value(); }

private:
    void send(uint value, Answer answered);
    void finished(bool taken, const QString& error);

    QDBusConnection m_bus;
    QString m_root;
    QString m_device;
    qint64 m_maximum = 0;
    std::unique_ptr<QObject> m_replies; // owns the watchers; gone with this
    std::optional<uint> m_inFlight;
    Answer m_inFlightAnswer;
    std::optional<uint> m_waiting; // the newest level asked for meanwhile
    Answer m_waitingAnswer;
    bool m_errorLogged = false;
};

} // namespace morvick
