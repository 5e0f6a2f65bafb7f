/*
 * Tells whether the machine can reach a network, through which interfaces, and whether the
 * connection is metered. There are two sources, and m_followsManager says which one counts:
 * NetworkManager over D-Bus while its service is registered, otherwise the kernel's routing
 * tables, read again when a netlink socket reports a change. The service watcher switches between
 * them through followManager and watchKernelRoutes. Both sources end in publish, which signals
 * only a status that differs from the last.
 */
#include "platform/linux/LinuxNetworkPath.h"

#include "platform/linux/DBusValues.h"

#include <QDBusConnectionInterface>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusMetaType>
#include <QDBusServiceWatcher>
#include <QFile>
#include <QLoggingCategory>
#include <QSocketNotifier>
#include <cerrno>
#include <cstring>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <sys/socket.h>
#include <unistd.h>

namespace morvick {

namespace {

Q_LOGGING_CATEGORY(lcNetworkPath, "morvick.platform.network")

constexpr auto networkManagerPath = "/org/freedesktop/NetworkManager";
constexpr auto networkManagerInterface = "org.freedesktop.NetworkManager";
constexpr auto networkPropertiesInterface = "org.freedesktop.DBus.Properties";
constexpr auto activeConnectionInterface = "org.freedesktop.NetworkManager.Connection.Active";
constexpr auto deviceInterface = "org.freedesktop.NetworkManager.Device";
// Applies to each call, and the calls block: reading the primary connection takes one call for its
// device list and one more for each device.
constexpr int networkCallTimeoutMs = 2000;

// NMState and NMMetered values.
constexpr quint32 nmConnecting = 40;
constexpr quint32 nmConnectedSite = 60;
constexpr quint32 nmMeteredYes = 1;
constexpr quint32 nmMeteredGuessYes = 3;

// A file that cannot be opened reads as empty, which fromRouteTables takes as a table without
// routes.
QByteArray readProcFile(const char* path)
{
    QFile file(QString::fromLatin1(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

LinuxNetworkPath::LinuxNetworkPath(const QDBusConnection& systemBus, RouteReader routes, QObject* parent)
    : NetworkPath(parent), m_system(systemBus), m_routes(std::move(routes))
{
    if (!m_routes) {
        m_routes = [] { return RouteTables{readProcFile("/proc/net/route"), readProcFile("/proc/net/ipv6_route")}; };
    }
    const QString service = QString::fromLatin1(managerService);
    if (m_system.isConnected()) {
        // The signals are connected before the first read further down, so a change in between is
        // not missed. They stay connected while the kernel's routes are followed; the slots then
        // drop them by m_followsManager.
        m_system.connect(service, QString::fromLatin1(networkManagerPath), QString::fromLatin1(networkManagerInterface),
                         QStringLiteral("StateChanged"), this, SLOT(managerStateChanged(quint32)));
        m_system.connect(service, QString::fromLatin1(networkManagerPath),
                         QString::fromLatin1(networkPropertiesInterface), QStringLiteral("PropertiesChanged"), this,
                         SLOT(managerPropertiesChanged(QString, QVariantMap, QStringList)));
        // NetworkManager may start after us, or stop while we run.
        auto* watcher = new QDBusServiceWatcher(service, m_system,
                                                QDBusServiceWatcher::WatchForRegistration
                                                    | QDBusServiceWatcher::WatchForUnregistration,
                                                this);
        connect(watcher, &QDBusServiceWatcher::serviceRegistered, this, &LinuxNetworkPath::followManager);
        connect(watcher, &QDBusServiceWatcher::serviceUnregistered, this, &LinuxNetworkPath::watchKernelRoutes);
    }
    if (m_system.isConnected() && m_system.interface() && m_system.interface()->isServiceRegistered(service).value())
        followManager();
    else
        watchKernelRoutes();
}

LinuxNetworkPath::~LinuxNetworkPath() { stopKernelRoutes(); }

// The connecting state is matched exactly, not as a range: 40 requires a connection, 50 is
// unsatisfied, and 60 or 70 is satisfied. The interfaces stay empty here; managerStatus adds them.
NetworkPathStatus LinuxNetworkPath::fromManagerState(quint32 state, quint32 metered)
{
    NetworkPathStatus status;
    // A site-wide or full connection reaches the network; one being made
    // soon will; local-only, disconnected or asleep does not.
    if (state >= nmConnectedSite)
        status.status = NetworkPathStatus::Status::Satisfied;
    else if (state == nmConnecting)
        status.status = NetworkPathStatus::Status::RequiresConnection;
    else
        status.status = NetworkPathStatus::Status::Unsatisfied;
    status.isExpensive = metered == nmMeteredYes || metered == nmMeteredGuessYes;
    return status;
}

NetworkPathStatus LinuxNetworkPath::fromRouteTables(const RouteTables& tables)
{
    // /proc/net/route: Iface Destination Gateway Flags … Mask …, in hex.
    NetworkPathStatus status;
    // Several default routes may use one interface, which is listed once, in the order first met.
    auto reachableThrough = [&status](const QByteArray& interface) {
        const QString name = QString::fromUtf8(interface);
        if (!status.interfaces.contains(name))
            status.interfaces << name;
    };
    const QList<QByteArray> ipv4 = tables.ipv4.split('\n');
    // Starts at 1 because the first line holds the column headings.
    for (qsizetype i = 1; i < ipv4.size(); ++i) {
        const QList<QByteArray> fields = ipv4.at(i).simplified().split(' ');
        // The mask is field 7, so a shorter line cannot be judged; this also drops the empty line
        // after the last newline.
        if (fields.size() < 8 || fields.at(0) == "lo")
            continue;
        bool ok = false;
        const uint flags = fields.at(3).toUInt(&ok, 16);
        // A default route that is up: flags 0003 have bit 0x1 set, and destination and mask are
        // both zero. The mask matters, since a route to the lower half of the address space has a
        // zero destination too.
        if (ok && (flags & 0x1) && fields.at(1) == "00000000" && fields.at(7) == "00000000")
            reachableThrough(fields.at(0));
    }
    // /proc/net/ipv6_route: destination, prefix length, …, flags, device last.
    for (const QByteArray& line : tables.ipv6.split('\n')) {
        // This table has no heading line, so every line is looked at.
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 10 || fields.at(9) == "lo")
            continue;
        bool ok = false;
        const uint flags = fields.at(8).toUInt(&ok, 16);
        // Up, and not a rejecting route (RTF_REJECT), for ::/0.
        if (ok && (flags & 0x1) && !(flags & 0x200) && fields.at(0) == QByteArray(32, '0') && fields.at(1) == "00")
            reachableThrough(fields.at(9));
    }
    // One usable default route in either table is enough. The tables say nothing of metering, so
    // isExpensive keeps its default.
    status.status = status.interfaces.isEmpty() ? NetworkPathStatus::Status::Unsatisfied
                                                : NetworkPathStatus::Status::Satisfied;
    return status;
}

void LinuxNetworkPath::readManager()
{
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(managerService),
                                                       QString::fromLatin1(networkManagerPath),
                                                       QString::fromLatin1(networkPropertiesInterface),
                                                       QStringLiteral("GetAll"));
    call << QString::fromLatin1(networkManagerInterface);
    const QDBusMessage reply = m_system.call(call, QDBus::Block, networkCallTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        qCInfo(lcNetworkPath) << "NetworkManager did not answer:" << reply.errorMessage();
        // Without an answer nothing is published and the last status stands.
        return;
    }
    // The full set of properties takes the same way as a change signal, so both are merged by the
    // same code.
    managerPropertiesChanged(QString::fromLatin1(networkManagerInterface),
                             qdbus_cast<QVariantMap>(reply.arguments().constFirst()), {});
}

void LinuxNetworkPath::managerStateChanged(quint32 state)
{
    // A signal may still arrive after the switch to kernel routes and must not overwrite their
    // status.
    if (!m_followsManager)
        return;
    m_state = state;
    // A connection that comes up may bring its devices only now.
    readPrimaryInterfaces();
    publish(managerStatus());
}

void LinuxNetworkPath::managerPropertiesChanged(const QString& interface, const QVariantMap& changed,
                                                const QStringList&)
{
    // The signal names the interface whose properties changed; those of other interfaces on the
    // same object are of no concern here.
    if (!m_followsManager || interface != QString::fromLatin1(networkManagerInterface))
        return;
    // A change signal carries just the properties that changed, so one that is absent keeps its
    // stored value.
    if (const std::optional<quint32> state = dbusProperty<quint32>(changed, "State"))
        m_state = *state;
    if (const std::optional<quint32> metered = dbusProperty<quint32>(changed, "Metered"))
        m_metered = *metered;
    // The devices are read again only when the path differs, which spares the blocking calls on
    // unrelated changes.
    if (const std::optional<QDBusObjectPath> primary = dbusProperty<QDBusObjectPath>(changed, "PrimaryConnection");
        primary && primary->path() != m_primaryConnection) {
        m_primaryConnection = primary->path();
        readPrimaryInterfaces();
    }
    publish(managerStatus());
}

NetworkPathStatus LinuxNetworkPath::managerStatus() const
{
    NetworkPathStatus status = fromManagerState(m_state, m_metered);
    status.interfaces = m_interfaces;
    return status;
}

QVariant LinuxNetworkPath::managerProperty(const QString& path, const char* interface, const char* name) const
{
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(managerService), path,
                                                       QString::fromLatin1(networkPropertiesInterface),
                                                       QStringLiteral("Get"));
    call << QString::fromLatin1(interface) << QString::fromLatin1(name);
    const QDBusMessage reply = m_system.call(call, QDBus::Block, networkCallTimeoutMs);
    // A failed call gives an invalid QVariant, which callers see as an empty list or an empty
    // name.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    return dbusUnwrapped(reply.arguments().constFirst());
}

void LinuxNetworkPath::readPrimaryInterfaces()
{
    // Cleared first, so that a lost connection or a failed call leaves no interfaces of the
    // previous connection behind.
    m_interfaces.clear();
    // "/" names no connection.
    if (m_primaryConnection.isEmpty() || m_primaryConnection == QLatin1String("/"))
        return;
    const QVariant devices = managerProperty(m_primaryConnection, activeConnectionInterface, "Devices");
    for (const QDBusObjectPath& device : qdbus_cast<QList<QDBusObjectPath>>(devices)) {
        const QString name = managerProperty(device.path(), deviceInterface, "Interface").toString();
        if (!name.isEmpty() && !m_interfaces.contains(name))
            m_interfaces << name;
    }
}

void LinuxNetworkPath::followManager()
{
    // Has to be set before readManager, whose result managerPropertiesChanged would otherwise
    // ignore.
    m_followsManager = true;
    // Forgetting the path makes the next read count as a change, so the interfaces are read afresh
    // even if a restarted manager reports the same path.
    m_primaryConnection.clear();
    m_interfaces.clear();
    stopKernelRoutes();
    readManager();
}

void LinuxNetworkPath::watchKernelRoutes()
{
    m_followsManager = false;
    // An open socket is kept when this is called again; the tables are read and published either
    // way.
    if (m_netlink < 0) {
        m_netlink = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC | SOCK_NONBLOCK, NETLINK_ROUTE);
        sockaddr_nl address{};
        address.nl_family = AF_NETLINK;
        // Links and addresses are followed besides routes, for IPv4 and IPv6 alike.
        address.nl_groups = RTMGRP_LINK | RTMGRP_IPV4_IFADDR | RTMGRP_IPV6_IFADDR | RTMGRP_IPV4_ROUTE
            | RTMGRP_IPV6_ROUTE;
        if (m_netlink >= 0 && ::bind(m_netlink, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
            m_notifier = new QSocketNotifier(m_netlink, QSocketNotifier::Read, this);
            connect(m_notifier, &QSocketNotifier::activated, this, &LinuxNetworkPath::kernelRoutesChanged);
        } else {
            // errno is read before stopKernelRoutes, whose close could change it. Without the
            // socket the tables are still read once below, but later changes go unnoticed.
            qCWarning(lcNetworkPath) << "no routing notifications:" << std::strerror(errno);
            stopKernelRoutes();
        }
    }
    publish(fromRouteTables(m_routes()));
}

void LinuxNetworkPath::stopKernelRoutes()
{
    // The notifier goes before the descriptor it watches is closed. Calling this with nothing open
    // does no harm: deleting null is allowed and a negative descriptor is skipped.
    delete m_notifier;
    m_notifier = nullptr;
    if (m_netlink >= 0)
        ::close(m_netlink);
    m_netlink = -1;
}

void LinuxNetworkPath::kernelRoutesChanged()
{
    // What changed does not matter: the tables are read again as a whole.
    char buffer[8192];
    // Empties the socket's queue, or the notifier would fire again for the messages left. The
    // socket does not block, so recv fails once nothing is waiting and the loop ends; a burst of
    // messages leads to one reading of the tables.
    while (::recv(m_netlink, buffer, sizeof buffer, 0) > 0) {
    }
    publish(fromRouteTables(m_routes()));
}

void LinuxNetworkPath::publish(const NetworkPathStatus& status)
{
    if (status == m_status)
        return;
    // Stored before the signal, so that a slot asking for the status gets the new one.
    m_status = status;
    emit changed();
}

} // namespace morvick
