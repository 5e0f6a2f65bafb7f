#pragma once

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QProcessEnvironment>
#include <QDeadlineTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QFile>
#include <QThread>
#include <QUuid>
#include <functional>
#include <list>
#include <utility>

namespace morvick::test {

// A D-Bus daemon of the test's own, with python-dbusmock services on it that
// stand in for the system's and the session's services. Both buses of a
// mock are this one bus. `available()` is false (and tests skip) where
// dbus-daemon or dbusmock is not installed.
class PrivateBus {
public:
    // Services with a file in `activatableServices` start when first called,
    // as the session's activatable services do.
    explicit PrivateBus(const QString& activatableServices = {})
    {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        m_python = findPythonWithDbusmock();
        if (daemon.isEmpty() || m_python.isEmpty())
            return;
        QStringList arguments{QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")};
        if (!activatableServices.isEmpty()) {
            // The session bus's own configuration, with one more service folder.
            QFile config(m_configFolder.filePath(QStringLiteral("session.conf")));
            if (!config.open(QIODevice::WriteOnly))
                return;
            config.write("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
                         "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n<busconfig>\n"
                         "<include>/usr/share/dbus-1/session.conf</include>\n<servicedir>"
                         + activatableServices.toHtmlEscaped().toUtf8() + "</servicedir>\n</busconfig>\n");
            config.close();
            arguments.first() = QStringLiteral("--config-file=") + config.fileName();
        }
        m_daemon.start(daemon, arguments);
        if (!m_daemon.waitForStarted(10000))
            return;
        QDeadlineTimer deadline(10000);
        while (!m_daemon.canReadLine() && !deadline.hasExpired())
            m_daemon.waitForReadyRead(100);
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
        if (m_address.isEmpty())
            return;
        m_name = QStringLiteral("morvick-test-bus-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
        m_connection = QDBusConnection::connectToBus(m_address, m_name);
    }
    ~PrivateBus()
    {
        for (auto& [name, mock] : m_mocks) {
            mock.kill();
            mock.waitForFinished(5000);
        }
        if (!m_name.isEmpty())
            QDBusConnection::disconnectFromBus(m_name);
        if (m_daemon.state() != QProcess::NotRunning) {
            m_daemon.kill();
            m_daemon.waitForFinished(5000);
        }
    }
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    bool available() const { return m_connection.isConnected(); }
    // The Python that has dbusmock (and the D-Bus bindings it uses).
    const QString& python() const { return m_python; }
    QDBusConnection connection() const { return m_connection; }
    const QString& address() const { return m_address; }

    // Starts `python3 -m dbusmock <arguments>` and waits until it owns `name`.
    bool startMock(const QStringList& arguments, const QString& name)
    {
        auto& [owned, mock] = m_mocks.emplace_back();
        owned = name;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), m_address);
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
        mock.setProcessEnvironment(environment);
        mock.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        mock.start(m_python, QStringList{QStringLiteral("-m"), QStringLiteral("dbusmock")} + arguments);
        if (!mock.waitForStarted(10000))
            return false;
        return waitFor([&] { return m_connection.interface()->isServiceRegistered(name).value(); });
    }

    // Ends the mock that owns `name` and waits until the name is gone.
    bool stopMock(const QString& name)
    {
        for (auto& [owned, mock] : m_mocks) {
            if (owned == name && mock.state() != QProcess::NotRunning) {
                mock.kill();
                mock.waitForFinished(5000);
            }
        }
        return waitFor([&] { return !m_connection.interface()->isServiceRegistered(name).value(); });
    }

    // A call on the bus; the reply, or an error message.
    QDBusMessage call(const QString& service, const QString& path, const QString& interface, const QString& method,
                      const QVariantList& arguments = {}) const
    {
        QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
        message.setArguments(arguments);
        return m_connection.call(message, QDBus::Block, 10000);
    }
    // Asks a mock object to emit a signal (dbusmock's EmitSignal).
    bool emitSignal(const QString& service, const QString& path, const QString& interface, const QString& name,
                    const QString& signature, const QVariantList& arguments) const
    {
        QVariantList wrapped;
        for (const QVariant& argument : arguments)
            wrapped << QVariant::fromValue(QDBusVariant(argument));
        return call(service, path, QStringLiteral("org.freedesktop.DBus.Mock"), QStringLiteral("EmitSignal"),
                    {interface, name, signature, QVariant::fromValue(wrapped)})
                   .type()
            == QDBusMessage::ReplyMessage;
    }

    // Runs the event loop until `done` holds, for at most thirty seconds: the
    // mocks and the program are other processes, answering in their own time
    // (a start under the sanitizers on a busy machine takes seconds).
    static bool waitFor(const std::function<bool()>& done)
    {
        QDeadlineTimer deadline(30000);
        while (!done()) {
            if (deadline.hasExpired())
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(5);
        }
        return true;
    }

private:
    static QString findPythonWithDbusmock()
    {
        for (const QString& candidate : {QStringLiteral("/usr/bin/python3"), QStandardPaths::findExecutable(QStringLiteral("python3"))}) {
            if (candidate.isEmpty())
                continue;
            QProcess probe;
            probe.start(candidate, {QStringLiteral("-c"), QStringLiteral("import dbusmock")});
            if (probe.waitForFinished(20000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0)
                return candidate;
        }
        return {};
    }

    QTemporaryDir m_configFolder;
    QProcess m_daemon;
    std::list<std::pair<QString, QProcess>> m_mocks;
    QString m_python;
    QString m_address;
    QString m_name;
    QDBusConnection m_connection{QString()};
};

} // namespace morvick::test
