/*
 * Runs a private dbus-daemon with a python-dbusmock service on it, so a test can talk to a
 * NetworkManager or BlueZ that is not the machine's own. The daemon prints its address, the test
 * connects to it, and the mock is then launched with that address as its system bus. Each step
 * returns an error text or an empty string, and the first error ends the start. The helpers after
 * the class fill the mock through its control interfaces, so they need a start that returned an
 * empty string, with the template that fits them.
 */
#pragma once

#include "support/TestSupport.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace morvick::test {

inline constexpr const char* pythonWithMock = "/usr/bin/python3";

// A private bus standing in for the system bus, with a mocked service on it.
class MockedSystemBus {
public:
    ~MockedSystemBus()
    {
        // The mock goes first, while the bus it is connected to still runs. kill() does not wait,
        // so each process gets up to five seconds to end before its QProcess is destroyed.
        for (QProcess* process : {&m_mock, &m_daemon}) {
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(5000);
            }
        }
        // Qt keeps named connections in a table for the whole process, so dropping the bus member
        // alone would leave this one open.
        QDBusConnection::disconnectFromBus(m_name);
    }

    // Empty when the bus and the mock could not start (the test then skips).
    QString start(const QString& templateName, const QString& serviceName)
    {
        if (QString why = startBus(); !why.isEmpty())
            return why;
        return startMock(templateName, serviceName);
    }

    // The bus alone, with no service on it yet.
    QString startBus()
    {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        // The interpreter is needed only by startMock(), but a machine without it is told so here,
        // before any process has been started.
        if (daemon.isEmpty() || !QFile::exists(QString::fromLatin1(pythonWithMock)))
            return QStringLiteral("dbus-daemon or python3 is not installed");
        // With --nofork the daemon stays the child that the destructor can kill, and
        // --print-address makes it write its address to the output read below.
        m_daemon.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address")});
        if (!m_daemon.waitForReadyRead(10000))
            return QStringLiteral("dbus-daemon did not start");
        address = QString::fromUtf8(m_daemon.readLine()).trimmed();
        // The object's address in the name keeps two buses alive at once from sharing one
        // connection.
        m_name = QStringLiteral("morvick-radios-%1").arg(quintptr(this));
        bus = QDBusConnection::connectToBus(address, m_name);
        if (!bus.isConnected())
            return QStringLiteral("could not reach the private bus");
        return {};
    }

    // The mocked service, on the bus startBus() started.
    QString startMock(const QString& templateName, const QString& serviceName)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Only the child gets this variable, as it is set in a copy of the environment. The mock's
        // --system option then leads it to the private bus.
        environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), address);
        m_mock.setProcessEnvironment(environment);
        // Python's own error text, such as a missing dbusmock module, shows up in the test's
        // output.
        m_mock.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_mock.start(QString::fromLatin1(pythonWithMock),
                     {QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--system"),
                      QStringLiteral("--template"), templateName});
        // A started process does not yet own its name, so the bus is asked until it does. A mock
        // that dies at once is noticed only when this wait runs out. The question goes through the
        // connection startBus() made, so that must have succeeded.
        if (!test::waitUntil([&] { return bus.interface()->isServiceRegistered(serviceName).value(); }, 15000))
            return QStringLiteral("python3-dbusmock is not installed or did not start");
        return {};
    }

    // A call to the mock's own controls; its first answer.
    QVariant mock(const QString& path, const QString& interface, const QString& method, const QVariantList& arguments,
                  const QString& serviceName)
    {
        QDBusMessage message = QDBusMessage::createMethodCall(serviceName, path, interface, method);
        message.setArguments(arguments);
        const QDBusMessage reply = bus.call(message);
        // A refused call marks the test as failed but does not stop it. The answer is then no use
        // as an object path for later calls.
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << method.toStdString() << ": "
                                                             << reply.errorMessage().toStdString();
        return reply.arguments().value(0);
    }

    // QDBusConnection has no default constructor, so this stands for no connection until
    // startBus() assigns the real one.
    QDBusConnection bus{QStringLiteral("none")};
    QString address; // what DBUS_SYSTEM_BUS_ADDRESS names for a program on this bus

private:
    QProcess m_daemon;
    QProcess m_mock;
    QString m_name;
};


// The mocked NetworkManager with a Wi-Fi device, three access points (Home,
// secured and saved and joined; an open café; a secured office) and the
// mocked BlueZ with one adapter and two paired devices, one connected.
inline QString addSampleNetworks(MockedSystemBus& system)
{
    const QString nm = QStringLiteral("org.freedesktop.NetworkManager");
    // The mocked objects are built from the top down: each call below names objects that an
    // earlier one made, so the order matters.
    auto mock = [&](const QString& method, const QVariantList& arguments) {
        return system.mock(QStringLiteral("/org/freedesktop"), QStringLiteral("org.freedesktop.DBus.Mock"), method,
                           arguments, nm);
    };
    const QString device = mock("AddWiFiDevice", {"wlan0", "wlan0", 100u}).toString();
    // The argument types decide the D-Bus signature: a plain int would go out as a signed number,
    // so the unsigned suffix and the uchar, sent as one byte, must stay.
    const QString home = mock("AddAccessPoint", {device, "home", "Home", "00:11:22:33:44:01", 2u, 2412u, 54000u,
                                                 QVariant::fromValue(uchar(80)), 0x100u}).toString();
    mock("AddAccessPoint", {device, "cafe", "Café <Libre>", "00:11:22:33:44:02", 2u, 2437u, 54000u,
                            QVariant::fromValue(uchar(40)), 0u});
    mock("AddAccessPoint", {device, "office", "Office", "00:11:22:33:44:03", 2u, 2462u, 54000u,
                            QVariant::fromValue(uchar(60)), 0x100u});
    const QString saved = mock("AddWiFiConnection", {device, "home", "Home", "wpa-psk"}).toString();
    // This ties the device, the saved connection and the access point together by the object paths
    // returned above.
    mock("AddActiveConnection", {QStringList{device}, saved, home, "home", 2u});
    return device;
}

// Every later join is turned down for want of a working secret.
inline void refuseSecrets(MockedSystemBus& system, const QString& device)
{
    // The mock runs the last text as Python at each such call: it sets the device's StateReason to
    // the pair (120, 7), then answers with two "/" paths. The call itself therefore succeeds, and
    // the refusal shows only in the property. The device path is pasted into the Python source, so
    // it must be one the mock knows, such as addSampleNetworks() returns.
    system.mock(QStringLiteral("/org/freedesktop/NetworkManager"), QStringLiteral("org.freedesktop.DBus.Mock"),
                QStringLiteral("AddMethod"),
                {"org.freedesktop.NetworkManager", "AddAndActivateConnection", "a{sa{sv}}oo", "oo",
                 "objects['" + device + "'].Set('org.freedesktop.NetworkManager.Device', 'StateReason', "
                 "dbus.Struct((dbus.UInt32(120), dbus.UInt32(7)), signature='uu'))\n"
                 "ret = (dbus.ObjectPath('/'), dbus.ObjectPath('/'))"},
                QStringLiteral("org.freedesktop.NetworkManager"));
}

// Works on a mock started with the BlueZ name, whose controls sit at "/" on an interface of their
// own. The adapter comes first, then its devices, then pairing and connecting, since the later
// calls pick a device by adapter and address.
inline void addSampleDevices(MockedSystemBus& system)
{
    auto mock = [&](const QString& method, const QVariantList& arguments) {
        return system.mock(QStringLiteral("/"), QStringLiteral("org.bluez.Mock"), method, arguments,
                           QStringLiteral("org.bluez"));
    };
    mock("AddAdapter", {"hci0", "desk"});
    mock("AddDevice", {"hci0", "11:22:33:44:55:66", "Studio <Headphones>"});
    mock("AddDevice", {"hci0", "11:22:33:44:55:77", "Keyboard"});
    mock("AddDevice", {"hci0", "11:22:33:44:55:88", "Stranger"}); // seen, never paired
    mock("PairDevice", {"hci0", "11:22:33:44:55:66", 0x240404u});
    mock("PairDevice", {"hci0", "11:22:33:44:55:77", 0x240404u});
    mock("ConnectDevice", {"hci0", "11:22:33:44:55:66"});
}

} // namespace morvick::test
