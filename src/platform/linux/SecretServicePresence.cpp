/*
 * Asks only the bus daemon, not the keyring, so checking starts no service.
 */
#include "platform/linux/SecretServicePresence.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusReply>

namespace morvick {

bool secretServiceReachable() { return secretServiceReachable(QDBusConnection::sessionBus()); }

bool secretServiceReachable(const QDBusConnection& bus)
{
    const QString name = QStringLiteral("org.freedesktop.secrets");
    if (!bus.isConnected() || !bus.interface())
        return false;
    QDBusConnectionInterface* daemon = bus.interface();
    // A failed call yields false here and falls through to the activatable names, where an invalid
    // reply also means no.
    if (daemon->isServiceRegistered(name).value())
        return true;
    const QDBusReply<QStringList> activatable = daemon->activatableServiceNames();
    return activatable.isValid() && activatable.value().contains(name);
}

} // namespace morvick
