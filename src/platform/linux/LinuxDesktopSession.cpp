/*
 * Follows the login session over D-Bus and turns what it hears into a few flags and Qt signals.
 * The constructor finds the session's object path, subscribes to its signals and then reads its
 * current properties, which pass through the same slot as later changes. Lock signals and property
 * changes meet in setLocked() and setActive(), which emit when the value really changes.
 * LinuxSessionState builds its dictionary from those flags. The lookups block the calling thread,
 * each with a timeout of callTimeoutMs.
 */
#include "platform/linux/LinuxDesktopSession.h"

#include "platform/linux/DBusValues.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QScreen>
#include <algorithm>
#include <unistd.h>

namespace morvick {

namespace {

Q_LOGGING_CATEGORY(lcSession, "morvick.platform.session")

constexpr auto loginPath = "/org/freedesktop/login1";
constexpr auto managerInterface = "org.freedesktop.login1.Manager";
constexpr auto sessionInterface = "org.freedesktop.login1.Session";
constexpr auto propertiesInterface = "org.freedesktop.DBus.Properties";
// Asked while the program starts: the login manager answers at once or not at all.
constexpr int callTimeoutMs = 2000;

struct ScreenSaverService {
    const char* service;
    const char* path;
    const char* interface;
};
// The freedesktop name most desktops own, and the one GNOME keeps for itself.
constexpr ScreenSaverService screenSavers[] = {
    {"org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver", "org.freedesktop.ScreenSaver"},
    {"org.gnome.ScreenSaver", "/org/gnome/ScreenSaver", "org.gnome.ScreenSaver"},
};

QString latin(const char* text) { return QString::fromLatin1(text); }

} // namespace

LinuxDesktopSession::LinuxDesktopSession(const QDBusConnection& systemBus, const QDBusConnection& sessionBus,
                                         const QString& sessionId, QObject* parent)
    : QObject(parent), m_system(systemBus), m_sessionBus(sessionBus)
{
    if (m_system.isConnected()) {
        // Sleep is announced by the manager and not by a session, so it is followed even when no
        // session is found below.
        m_system.connect(latin(loginService), latin(loginPath), latin(managerInterface),
                         QStringLiteral("PrepareForSleep"), this, SLOT(prepareForSleep(bool)));
        m_sessionPath = findSession(sessionId);
    }
    if (hasSession()) {
        // Subscribed before readSession(): a lock or switch that happens between the two is then
        // still delivered, where the reverse order could miss it.
        m_system.connect(latin(loginService), m_sessionPath, latin(sessionInterface), QStringLiteral("Lock"), this,
                         SLOT(sessionLocked()));
        m_system.connect(latin(loginService), m_sessionPath, latin(sessionInterface), QStringLiteral("Unlock"), this,
                         SLOT(sessionUnlocked()));
        m_system.connect(latin(loginService), m_sessionPath, latin(propertiesInterface),
                         QStringLiteral("PropertiesChanged"), this,
                         SLOT(sessionPropertiesChanged(QString, QVariantMap, QStringList)));
        // Signals emitted from here reach nobody, since no one can have connected during
        // construction. Users of the class must read isLocked() and isActive() once and follow the
        // signals from then on.
        readSession();
    } else {
        qCInfo(lcSession) << "no login session found; the desktop counts as active";
    }
    if (m_sessionBus.isConnected()) {
        for (const ScreenSaverService& saver : screenSavers) {
            m_sessionBus.connect(latin(saver.service), latin(saver.path), latin(saver.interface),
                                 QStringLiteral("ActiveChanged"), this, SLOT(screenSaverActiveChanged(bool)));
        }
    }
}

LinuxDesktopSession::~LinuxDesktopSession() = default;

QString LinuxDesktopSession::askForPath(const QString& path, const QString& interface, const QString& method,
                                        const QVariantList& arguments) const
{
    QDBusMessage call = QDBusMessage::createMethodCall(latin(loginService), path, interface, method);
    call.setArguments(arguments);
    // A login manager that hangs can cost findSession() three timeouts in a row, six seconds:
    // GetSession, GetSessionByPID and GetUser each wait here.
    const QDBusMessage reply = m_system.call(call, QDBus::Block, callTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    // Properties.Get wraps its value in a variant, while the manager's methods answer with a bare
    // path; both shapes pass through here.
    QVariant value = dbusUnwrapped(reply.arguments().constFirst());
    if (value.userType() == qMetaTypeId<QDBusArgument>()) {
        // The user's display session: a (name, path) pair.
        const QDBusArgument pair = value.value<QDBusArgument>();
        QString name;
        QDBusObjectPath object;
        pair.beginStructure();
        pair >> name >> object;
        pair.endStructure();
        value = QVariant::fromValue(object);
    }
    if (value.userType() != qMetaTypeId<QDBusObjectPath>())
        return {};
    const QString found = value.value<QDBusObjectPath>().path();
    // The root path stands for no object, so it becomes empty just like an error reply.
    // hasSession() and the fallbacks in findSession() test for emptiness.
    return found == QLatin1String("/") ? QString() : found;
}

QString LinuxDesktopSession::findSession(const QString& sessionId) const
{
    const QString manager = latin(managerInterface);
    if (!sessionId.isEmpty()) {
        if (QString path = askForPath(latin(loginPath), manager, QStringLiteral("GetSession"), {sessionId}); !path.isEmpty())
            return path;
    }
    // The cast sets the D-Bus type: the manager takes process and user ids as unsigned 32-bit
    // numbers, and a signed argument would not match the method's signature.
    if (QString path = askForPath(latin(loginPath), manager, QStringLiteral("GetSessionByPID"), {quint32(::getpid())});
        !path.isEmpty())
        return path;
    // Started outside any session (a user service at login): the session
    // the user's desktop runs in.
    const QString user = askForPath(latin(loginPath), manager, QStringLiteral("GetUser"), {quint32(::getuid())});
    if (user.isEmpty())
        return {};
    // Display holds a pair such as ("2", "/org/freedesktop/login1/session/_32"), of which
    // askForPath() keeps the second part.
    return askForPath(user, latin(propertiesInterface), QStringLiteral("Get"),
                      {QStringLiteral("org.freedesktop.login1.User"), QStringLiteral("Display")});
}

void LinuxDesktopSession::readSession()
{
    QDBusMessage call = QDBusMessage::createMethodCall(latin(loginService), m_sessionPath, latin(propertiesInterface),
                                                       QStringLiteral("GetAll"));
    call << latin(sessionInterface);
    const QDBusMessage reply = m_system.call(call, QDBus::Block, callTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return;
    const QVariantMap properties = qdbus_cast<QVariantMap>(reply.arguments().constFirst());
    sessionPropertiesChanged(latin(sessionInterface), properties, {});
}

void LinuxDesktopSession::prepareForSleep(bool start)
{
    if (start)
        emit willSleep();
    else
        emit didWake();
}

void LinuxDesktopSession::sessionLocked() { setLocked(true); }

void LinuxDesktopSession::sessionUnlocked() { setLocked(false); }

void LinuxDesktopSession::sessionPropertiesChanged(const QString& interface, const QVariantMap& changed,
                                                   const QStringList&)
{
    // PropertiesChanged is sent for the object as a whole, so changes of another interface on the
    // same path can arrive here too.
    if (interface != latin(sessionInterface))
        return;
    // Only real Booleans count, as in the session dictionary.
    if (const std::optional<bool> active = dbusProperty<bool>(changed, "Active"))
        setActive(*active);
    // A property absent from the map leaves its flag as it was: a change that carries just
    // LockedHint does not touch m_active.
    if (const std::optional<bool> locked = dbusProperty<bool>(changed, "LockedHint"))
        setLocked(*locked);
}

void LinuxDesktopSession::screenSaverActiveChanged(bool running)
{
    // Both screen saver services feed this one flag, so a desktop that reports the same state
    // under both names gives one signal.
    if (running == m_screenSaver)
        return;
    m_screenSaver = running;
    emit screenSaverChanged(running);
}

void LinuxDesktopSession::setLocked(bool locked)
{
    // A lock can be reported twice, by the Lock signal and by LockedHint; the second report finds
    // the flag set and stops here. The flag is stored before the signal, so a listener calling
    // isLocked() sees the new value.
    if (locked == m_locked)
        return;
    m_locked = locked;
    emit lockedChanged(locked);
}

void LinuxDesktopSession::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    emit activeChanged(active);
}

std::optional<QVariantMap> LinuxSessionState::currentDictionary() const
{
    QVariantMap dictionary;
    dictionary.insert(latin(onConsoleKey), m_session.isActive());
    dictionary.insert(latin(loginDoneKey), true);
    // Listed only while the lock is in force, as the other system does.
    if (m_session.isLocked())
        dictionary.insert(latin(screenIsLockedKey), true);
    return dictionary;
}

std::optional<QList<bool>> LinuxSessionState::onlineDisplaysAsleep() const
{
    // qGuiApp is null in a program without a GUI application, and then one display is assumed.
    // Three screens give three times false and no screens give a single false, so the list is not
    // empty.
    const qsizetype screens = qGuiApp ? QGuiApplication::screens().size() : 0;
    return QList<bool>(std::max<qsizetype>(1, screens), false);
}

} // namespace morvick
