/*
 * Runs LibsecretSecretStore against a real GNOME Keyring on a private D-Bus bus, and against
 * addresses where no keyring answers. The store finds its bus through the environment of this
 * process, so useSessionBus points that at the test's bus before a store is used. The fixture
 * starts the daemon, unlocks it and waits for its service before each test, and stops it
 * afterwards. The tests follow a secret from its adding to its removal and tell a missing secret,
 * a locked keyring and an absent one apart by error code.
 */
#include "platform/linux/LibsecretSecretStore.h"

#include "support/PrivateBus.h"
#include "support/TestSupport.h"

#include <QDBusArgument>
#include <QDBusObjectPath>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace morvick {
namespace {

const QString service = QStringLiteral("app.morvick.Test.clipboard");
const QString account = QStringLiteral("encryption-key");

// The keyring is reached on the session bus, which is the test's own.
void useSessionBus(const QString& address)
{
    // The connection is dropped before the address changes, so the next store connects to the new
    // bus and doesn't go on with the old one.
    LibsecretSecretStore::disconnect();
    qputenv("DBUS_SESSION_BUS_ADDRESS", address.toUtf8());
}

// GNOME Keyring's Secret Service on a bus of the test's own, which stands in
// for the session bus, with a login keyring made and unlocked from a password
// on its standard input, in a folder of the test's own.
class KeyringOnPrivateBus : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("gnome-keyring-daemon"));
        // A skip in SetUp leaves out the test body, but TearDown still runs, so that has to cope
        // with a daemon that was not started.
        if (!bus.available() || daemon.isEmpty())
            GTEST_SKIP() << "needs dbus-daemon and gnome-keyring";
        QDir(home.path()).mkpath(QStringLiteral("data"));
        QDir(home.path()).mkpath(QStringLiteral("runtime"));
        // Starts from the present environment, so PATH and the like remain, and then sends the
        // daemon's home, data and runtime folders into the temporary one. These settings reach the
        // daemon alone, and the user's own keyring files stay out of it.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home.file(QStringLiteral("data")));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.file(QStringLiteral("runtime")));
        keyring.setProcessEnvironment(environment);
        keyring.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        keyring.start(daemon, {QStringLiteral("--foreground"), QStringLiteral("--components=secrets"),
                               QStringLiteral("--unlock")});
        ASSERT_TRUE(keyring.waitForStarted(10000));
        keyring.write("test-password");
        // No newline follows the password; closing the channel is what tells the daemon that it is
        // complete.
        keyring.closeWriteChannel();
        // A started process is not yet a ready one: the keyring can be asked only once its service
        // name is on the bus.
        ASSERT_TRUE(test::PrivateBus::waitFor([this] {
            return bus.connection().interface()->isServiceRegistered(QStringLiteral("org.freedesktop.secrets")).value();
        }));
        useSessionBus(bus.address());
    }
    void TearDown() override
    {
        // Comes before the daemon is killed and before the bus member is destroyed, so no
        // connection is left to a bus that has gone.
        LibsecretSecretStore::disconnect();
        if (keyring.state() != QProcess::NotRunning) {
            keyring.kill();
            keyring.waitForFinished(5000);
        }
    }

    // Members are destroyed in reverse order, so the daemon goes before the folder it writes to
    // and the bus it speaks on.
    test::PrivateBus bus;
    test::TempFolder home;
    QProcess keyring;
};

TEST_F(KeyringOnPrivateBus, KeepsFindsReplacesAndRemovesASecret)
{
    LibsecretSecretStore store;
    auto missing = store.find(service, account);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().code, SecretStore::NotFound);

    // The length is given because the first byte is NUL: measured as a C string the key would be
    // empty. The four escaped bytes and 28 characters make 32, and a store that treated secrets as
    // text would cut or alter them.
    const QByteArray key("\x00\x01\xfe\xff sealed key bytes with a NUL", 32);
    ASSERT_TRUE(store.add(service, account, key, QStringLiteral("Morvick test key")));
    EXPECT_EQ(store.find(service, account), key);
    // Another account under the same service is another secret.
    EXPECT_FALSE(store.find(service, QStringLiteral("other")));

    // Adding under a service and account that already hold a secret must replace it, so the next
    // find gives the new bytes.
    ASSERT_TRUE(store.add(service, account, QByteArray(32, 'b'), QStringLiteral("Morvick test key")));
    EXPECT_EQ(store.find(service, account), QByteArray(32, 'b'));

    // A second store (the next run of the program) sees the same secret.
    EXPECT_EQ(LibsecretSecretStore().find(service, account), QByteArray(32, 'b'));

    ASSERT_TRUE(store.remove(service, account));
    EXPECT_EQ(store.find(service, account).error().code, SecretStore::NotFound);
    EXPECT_TRUE(store.remove(service, account)) << "nothing to remove is no failure";
}

TEST_F(KeyringOnPrivateBus, ALockedKeyringRefusesWithoutAsking)
{
    LibsecretSecretStore store;
    ASSERT_TRUE(store.add(service, account, QByteArray(32, 'k'), QStringLiteral("Morvick test key")));
    // Locks, through the keyring's own D-Bus interface, the collection that the default alias
    // names.
    const QDBusMessage locked = bus.call(
        QStringLiteral("org.freedesktop.secrets"), QStringLiteral("/org/freedesktop/secrets"),
        QStringLiteral("org.freedesktop.Secret.Service"), QStringLiteral("Lock"),
        {QVariant::fromValue(QList<QDBusObjectPath>{QDBusObjectPath(QStringLiteral("/org/freedesktop/secrets/aliases/default"))})});
    ASSERT_EQ(locked.type(), QDBusMessage::ReplyMessage) << locked.errorMessage().toStdString();
    auto refused = LibsecretSecretStore().find(service, account);
    ASSERT_FALSE(refused);
    // Must differ from NotFound: a caller that took a locked secret for a missing one might make a
    // new key and lose what the old one opens.
    EXPECT_EQ(refused.error().code, SecretStore::Refused);
}

TEST(KeyringMissing, NoBusOrABusWithoutAKeyringIsUnavailable)
{
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (daemon.isEmpty())
        GTEST_SKIP() << "needs dbus-daemon";
    // A session bus that can start no service at all (the machine's own
    // configuration would start its keyring on demand).
    test::TempFolder folder;
    QFile config(folder.file(QStringLiteral("bus.conf")));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    config.write("<busconfig><type>session</type><listen>unix:tmpdir=" + QFile::encodeName(folder.path())
                 + "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
                   "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/><allow own=\"*\"/>"
                   "</policy></busconfig>\n");
    config.close();
    QProcess bus;
    // With --nofork the bus stays the direct child, so kill() reaches it. The configuration leaves
    // the socket's name to the daemon, which is why its address is read from standard output.
    bus.start(daemon, {QStringLiteral("--config-file=") + config.fileName(), QStringLiteral("--nofork"),
                       QStringLiteral("--print-address=1")});
    ASSERT_TRUE(bus.waitForStarted(10000));
    ASSERT_TRUE(test::PrivateBus::waitFor([&bus] { return bus.canReadLine(); }));
    const QString address = QString::fromUtf8(bus.readLine()).trimmed();

    // Two ways to have no keyring: a live bus on which nobody offers the service, and the address
    // of a socket that doesn't exist.
    for (const QString& where : {address, folder.file(QStringLiteral("no-bus-here")).prepend(QStringLiteral("unix:path="))}) {
        SCOPED_TRACE(where.toStdString());
        useSessionBus(where);
        LibsecretSecretStore store;
        // Reading and writing must both fail with the same code, so a caller can recognise an
        // absent keyring from whichever it tries first.
        for (const Error& result : {store.find(service, account).error(),
                                    store.add(service, account, QByteArray(32, 'x'), QString()).error()}) {
            EXPECT_EQ(result.code, SecretStore::Unavailable) << result.message.toStdString();
            EXPECT_EQ(result.domain, QLatin1String(SecretStore::errorDomain));
        }
    }
    LibsecretSecretStore::disconnect();
    bus.kill();
    bus.waitForFinished(5000);
}

} // namespace
} // namespace morvick
