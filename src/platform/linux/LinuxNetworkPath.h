#pragma once

#include "platform/NetworkPath.h"

#include <QByteArray>
#include <QDBusConnection>
#include <QVariantMap>
#include <functional>

class QSocketNotifier;

namespace morvick {

// Whether this machine can reach the network: NetworkManager's state while it
// runs; otherwise the kernel's routing table, read again whenever the kernel
// announces a change of links, addresses or routes. Main thread.
class LinuxNetworkPath final : public NetworkPath {
    Q_OBJECT
public:
    static constexpr const char* managerService = "org.freedesktop.NetworkManager";

    // The IPv4 and IPv6 routing tables as /proc shows them.
    struct RouteTables {
        QByteArray ipv4;
        QByteArray ipv6;
    };
    using RouteReader = std::function<RouteTables()>;

    explicit LinuxNetworkPath(const QDBusConnection& systemBus, RouteReader routes = {}, QObject* parent = nullptr);
    ~LinuxNetworkPath() override;

    NetworkPathStatus current() const override { return m_status; }
    bool followsNetworkManager() const { return m_followsManager; }
    bool followsKernelRoutes() const { return m_notifier != nullptr; }

    // NetworkManager's global state (NMState) and metered flag (NMMetered).
    static NetworkPathStatus fromManagerState(quint32 state, quint32 metered);
    // A default route on an interface other than the loopback, in either
    // table; its interfaces are those of such routes, IPv4 first.
    static NetworkPathStatus fromRouteTables(const RouteTables& tables);

private slots:
    void managerStateChanged(quint32 state);
    void managerPropertiesChanged(const QString& interface, const QVariantMap& changed, const QStringList& invalidated);

private:
    void followManager();
    void readManager();
    // The interfaces of the devices of NetworkManager's primary connection.
    void readPrimaryInterfaces();
    QVariant managerProperty(const QString& path, const char* interface, const char* name) const;
    NetworkPathStatus managerStatus() const;
    void watchKernelRoutes();
    void stopKernelRoutes();
    void kernelRoutesChanged();
    void publish(const NetworkPathStatus& status);

    QDBusConnection m_system;
    RouteReader m_routes;
    bool m_followsManager = false;
    quint32 m_state = 0;
    quint32 m_metered = 0;
    QString m_primaryConnection;
    QStringList m_interfaces;
    int m_netlink = -1;
    QSocketNotifier* m_notifier = nullptr;
    NetworkPathStatus m_status;
};

} // namespace morvick
