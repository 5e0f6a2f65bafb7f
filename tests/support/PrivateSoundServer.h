/*
 * Runs a pulseaudio process for as long as one object lives and gives clients its address, a unix
 * socket in a temporary folder. The constructor fixes the address, start() launches the process
 * and waits for the socket file, and control() runs pactl against the same address. Since both the
 * address and the socket path come from the one folder, a server that was killed and started again
 * is found at the same place.
 */
#pragma once

#include "support/TestSupport.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

namespace morvick::test {

// A sound server of the test's own: user mode, one null output, its own
// runtime folder and socket, stopped at the end.
class PrivateSoundServer {
public:
    // Started at once unless asked to wait for start().
    explicit PrivateSoundServer(bool startNow = true)
    {
        // Set even when the start is put off, so a client can be given the address while the
        // server is still down.
        server = QStringLiteral("unix:") + m_folder.file(QStringLiteral("native"));
        if (startNow)
            start();
    }
    // Starts it (again, after kill()) on the same socket.
    bool start()
    {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
        if (program.isEmpty())
            return false;
        const QString socket = m_folder.file(QStringLiteral("native"));
        // A killed server can leave its socket file behind; the wait below would take that old
        // file for the new server.
        QFile::remove(socket);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Runtime, home and configuration folders all lie in the temporary folder, which keeps the
        // user's own sound setup out of it.
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_folder.path());
        environment.insert(QStringLiteral("HOME"), m_folder.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_folder.file(QStringLiteral("config")));
        environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        // With -n only the two modules named here are loaded. Without daemonizing, the server
        // stays the process that m_process holds, so kill() reaches it.
        m_process.start(program, {QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
                                  QStringLiteral("--disable-shm=yes"), QStringLiteral("--use-pid-file=no"),
                                  QStringLiteral("--log-target=stderr"),
                                  QStringLiteral("-L"), QStringLiteral("module-null-sink sink_name=desk sink_properties=device.description=Desk"),
                                  QStringLiteral("-L"), QStringLiteral("module-native-protocol-unix auth-anonymous=1 socket=") + socket});
        if (!m_process.waitForStarted(10000))
            return false;
        // A running process is not enough: the socket appears only once the protocol module has
        // loaded.
        m_ready = test::waitUntil([&] { return QFile::exists(socket); }, 15000);
        return m_ready;
    }
    ~PrivateSoundServer()
    {
        // Runs before the members are destroyed, so the server is stopped while its folder still
        // exists.
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            if (!m_process.waitForFinished(5000)) {
                m_process.kill();
                m_process.waitForFinished(5000);
            }
        }
    }
    bool ready() const { return m_ready; }
    // The server dies as a crashed one would.
    void kill()
    {
        m_process.kill();
        m_process.waitForFinished(10000);
    }

    // pactl against this server; its output.
    QString control(const QStringList& arguments)
    {
        QProcess pactl;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("PULSE_SERVER"), server);
        pactl.setProcessEnvironment(environment);
        pactl.start(QStringLiteral("pactl"), arguments);
        pactl.waitForFinished(10000);
        // Only standard output is returned, so a pactl that failed can look like one that had
        // nothing to print.
        return QString::fromUtf8(pactl.readAllStandardOutput()).trimmed();
    }

    QString server;

private:
    test::TempFolder m_folder;
    QProcess m_process;
    bool m_ready = false;
};

} // namespace morvick::test
