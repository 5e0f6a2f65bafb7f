#pragma once

#include "platform/SessionState.h"

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QVariantMap>

namespace morvick {

// The login session as the desktop reports it: the login manager on the
// system bus (sleep, lock, whether our session is the one in front) and the
// screen saver on the session bus. Without a login manager the session counts
// as active and unlocked, so nothing is held back on a guess. Main thread.
class LinuxDesktopSession final : public QObject {
    Q_OBJECT
public:
    static constexpr const char* loginService = "org.freedesktop.login1";

    // `sessionId` names our login session (XDG_SESSION_ID); without it, or
    // when it is unknown, the session of this process, else the session the
    // user's desktop runs in.
    LinuxDesktopSession(const QDBusConnection& systemBus, const QDBusConnection& sessionBus,
                        const QString& sessionId = qEnvironmentVariable("XDG_SESSION_ID"), QObject* parent = nullptr);
    ~LinuxDesktopSession() override;

    // Whether the login manager knows our session.
    bool hasSession() const { return !m_sessionPath.isEmpty(); }
    bool isLocked() const { return m_locked; }
    bool isActive() const { return m_active; }
    bool isScreenSaverRunning() const { return m_screenSaver; }

signals:
    void willSleep();
    void didWake();
    void lockedChanged(bool locked);
    void activeChanged(bool active);
    void screenSaverChanged(bool running);

private slots:
    void prepareForSleep(bool start);
    void sessionLocked();
    void sessionUnlocked();
    void sessionPropertiesChanged(const QString& interface, const QVariantMap& changed, const QStringList& invalidated);
    void screenSaverActiveChanged(bool running);

private:
    QString findSession(const QString& sessionId) const;
    // One object path from the login manager (a method's answer, or the
    // user's "Display" property); empty when there is none.
    QString askForPath(const QString& path, const QString& interface, const QString& method,
                       const QVariantList& arguments) const;
    void readSession();
    void setLocked(bool locked);
    void setActive(bool active);

    QDBusConnection m_system;
    QDBusConnection m_sessionBus;
    QString m_sessionPath;
    bool m_locked = false;
    bool m_active = true;
    bool m_screenSaver = false;
};

// The session dictionary from what the login manager says. The displays are
// taken as awake: a sleeping display is heard about, not read.
class LinuxSessionState final : public SessionState {
public:
    explicit LinuxSessionState(const LinuxDesktopSession& session) : m_session(session) {}
    std::optional<QVariantMap> currentDictionary() const override;
    std::optional<QList<bool>> onlineDisplaysAsleep() const override;

private:
    const LinuxDesktopSession& m_session;
};

} // namespace morvick
