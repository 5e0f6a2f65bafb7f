/*
 * Runs the Linux watchers for the desktop session, the network path and system events against
 * services the tests control, and checks the signals and states that come out. Most tests start a
 * private bus, put mock services on it, build the watcher on that bus's connection and then change
 * the mock from the outside. News arrives through the event loop, so a step waits for its effect
 * before the next one begins. The signal spies are not cleared within a test, which makes the
 * expected counts cumulative. The remaining tests feed text, numbers, hooks or the real clock
 * straight to the code and need no mock service.
 */
#include "platform/linux/LinuxDesktopSession.h"
#include "platform/linux/LinuxNetworkPath.h"
#include "platform/linux/LinuxSystemEvents.h"
#include "support/PrivateBus.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QSignalSpy>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <gtest/gtest.h>

namespace morvick {
namespace {

const QString loginService = QStringLiteral("org.freedesktop.login1");
const QString loginPath = QStringLiteral("/org/freedesktop/login1");
// The control interface of python-dbusmock. Calls on it reshape the mock (add a session, a method,
// a property), while calls on the other interfaces are ones that a normal client could make.
const QString mockInterface = QStringLiteral("org.freedesktop.DBus.Mock");

// Reads the dictionary rather than the session, so a check through this covers the step from
// LinuxDesktopSession to LinuxSessionState as well. An absent key would also read as false.
bool screenLocked(const SessionState& state)
{
    return state.currentDictionary()->value(SessionState::screenIsLockedKey).toBool();
}

bool onConsole(const SessionState& state)
{
    return state.currentDictionary()->value(SessionState::onConsoleKey).toBool();
}

// The login manager and the screen saver over a bus the test runs, with
// their real signals: sleep and wake, lock and unlock, the session going to
// the background and back, and the screen saver.
TEST(LinuxDesktopSession, FollowsTheLoginManagerAndTheScreenSaver)
{
    // Declared before the session and the spies, so it is destroyed after them and the bus
    // outlives whatever is connected to it.
    test::PrivateBus bus;
    if (!bus.available())
        GTEST_SKIP() << "dbus-daemon or python3-dbusmock is not installed";
    // Both services have to own their names before the session object is built further down,
    // because its starting state is checked right after construction, without a wait.
    ASSERT_TRUE(bus.startMock({QStringLiteral("--template"), QStringLiteral("logind")}, loginService));
    ASSERT_TRUE(bus.startMock({QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("/org/freedesktop/ScreenSaver"),
                               QStringLiteral("org.freedesktop.ScreenSaver")},
                              QStringLiteral("org.freedesktop.ScreenSaver")));
    // The arguments are session id, seat, user id, user name and whether the session is active.
    // The final true is what isActive() reports below, and the id c7 becomes the last part of the
    // session's object path.
    const QDBusMessage added = bus.call(loginService, loginPath, mockInterface, QStringLiteral("AddSession"),
                                        {QStringLiteral("c7"), QStringLiteral("seat0"), quint32(1000),
                                         QStringLiteral("someone"), true});
    ASSERT_EQ(added.type(), QDBusMessage::ReplyMessage) << added.errorMessage().toStdString();
    const QString sessionPath = QStringLiteral("/org/freedesktop/login1/session/c7");
    // Locked before we start: the state says so at once.
    bus.call(loginService, sessionPath, QStringLiteral("org.freedesktop.login1.Session"),
             QStringLiteral("SetLockedHint"), {true});

    // The same private connection is passed twice, so the login manager and the screen saver are
    // both looked for on the test's bus and not on the machine's own.
    LinuxDesktopSession session(bus.connection(), bus.connection(), QStringLiteral("c7"));
    LinuxSessionState state(session);
    // A failed assertion ends the test here: without a session none of the signals below could
    // arrive, and each wait would only fail in turn.
    ASSERT_TRUE(session.hasSession());
    EXPECT_TRUE(session.isActive());
    EXPECT_TRUE(screenLocked(state));
    bus.call(loginService, sessionPath, QStringLiteral("org.freedesktop.login1.Session"),
             QStringLiteral("SetLockedHint"), {false});
    // The unlock has to be through before the spies exist. Were it still on its way, it would be
    // recorded as the first lock change and shift each count and index below by one.
    ASSERT_TRUE(test::PrivateBus::waitFor([&] { return !session.isLocked(); }));

    QSignalSpy locks(&session, &LinuxDesktopSession::lockedChanged);
    QSignalSpy activity(&session, &LinuxDesktopSession::activeChanged);
    QSignalSpy sleeps(&session, &LinuxDesktopSession::willSleep);
    QSignalSpy wakes(&session, &LinuxDesktopSession::didWake);
    QSignalSpy savers(&session, &LinuxDesktopSession::screenSaverChanged);

    // The login manager's Lock and Unlock, as `loginctl lock-session` sends them.
    bus.call(loginService, sessionPath, QStringLiteral("org.freedesktop.login1.Session"), QStringLiteral("Lock"));
    // Exactly one change is expected for one Lock. The signal's argument is the new state, so true
    // here means locked.
    ASSERT_TRUE(test::PrivateBus::waitFor([&] { return locks.size() == 1; }));
    EXPECT_TRUE(locks.at(0).at(0).toBool());
    EXPECT_TRUE(screenLocked(state));
    bus.call(loginService, sessionPath, QStringLiteral("org.freedesktop.login1.Session"), QStringLiteral("Unlock"));
    // Two is the total so far: the change from Lock plus the one from Unlock.
    ASSERT_TRUE(test::PrivateBus::waitFor([&] { return locks.size() == 2; }));
    EXPECT_FALSE(screenLocked(state));

    // Another session comes to the front, then ours again.
    bus.call(loginService, sessionPath, mockInterface, QStringLiteral("UpdateProperties"),
             {QStringLiteral("org.freedesktop.login1.Session"), QVariantMap{{QStringLiteral("Active"), false}}});
    // UpdateProperties changes the mock's property and also announces it with PropertiesChanged,
    // so the session hears of it as it would from the real service.
    ASSERT_TRUE(test::PrivateBus::waitFor([&] { return activity.size() == 1; }));
    EXPECT_FALSE(activity.at(0).at(0).toBool());
    EXPECT_FALSE(onConsole(state));
    bus.call(loginService, sessionPath, mockInterface, QStringLiteral("UpdateProperties"),
             {QStringLiteral("org.freedesktop.login1.Session"), QVariantMap{{QStringLiteral("Active"), true}}});
    ASSERT_TRUE(test::PrivateBus::waitFor([&] { return activity.size() == 2; }));
    EXPECT_TRUE(onConsole(state));

    // One D-Bus signal covers both directions: PrepareForSleep carries true before the machine
    // sleeps and false after it has woken. The "b" is the D-Bus signature of that single boolean.
    ASSERT_TRUE(bus.emitSignal(loginService, loginPath, QStringLiteral("org.freedesktop.login1.Manager"),
                               QStringLiteral("PrepareForSleep"), QStringLiteral("b"), {true}));
    ASSERT_TRUE(test::PrivateBus::waitFor([&] { return sleeps.size() == 1; }));
    // Guards against taking the announcement of sleep for a wake. It has to be checked before the
    // second signal goes out, since that one does raise didWake.
    EXPECT_EQ(wakes.size(), 0);
    ASSERT_TRUE(bus.emitSignal(loginService, loginPath, QStringLiteral("org.freedesktop.login1.Manager"),
                               QStringLiteral("PrepareForSleep"), QStringLiteral("b"), {false}));
    ASSERT_TRUE(test::PrivateBus::waitFor([&] { return wakes.size() == 1; }));

    // The screen saver uses one string as both its service name and its interface name, hence the
    // same variable in two places of the call.
    const QString saver = QStringLiteral("org.freedesktop.ScreenSaver");
    ASSERT_TRUE(bus.emitSignal(saver, QStringLiteral("/org/freedesktop/ScreenSaver"), saver,
                               QStringLiteral("ActiveChanged"), QStringLiteral("b"), {true}));
    ASSERT_TRUE(test::PrivateBus::waitFor([&] { return savers.size() == 1; }));
    EXPECT_TRUE(session.isScreenSaverRunning());
    ASSERT_TRUE(bus.emitSignal(saver, QStringLiteral("/org/freedesktop/ScreenSaver"), saver,
                               QStringLiteral("ActiveChanged"), QStringLiteral("b"), {false}));
    ASSERT_TRUE(test::PrivateBus::waitFor([&] { return savers.size() == 2; }));
    EXPECT_FALSE(session.isScreenSaverRunning());
    // Still the two changes from Lock and Unlock: going to the background, sleeping and the screen
    // saver starting or stopping must not be reported as locking.
    EXPECT_EQ(locks.size(), 2);
}

// Without a login manager, or one that does not know us, the desktop counts
// as active and unlocked: nothing is held back on a guess.
TEST(LinuxDesktopSession, WithoutALoginSessionTheDesktopCountsAsActive)
{
    test::PrivateBus bus;
    if (!bus.available())
        GTEST_SKIP() << "dbus-daemon or python3-dbusmock is not installed";
    // The order of the rounds matters. Both share one bus, and the mock started in the second
    // round stays on it, so the round without a manager has to come first.
    for (const bool withManager : {false, true}) {
        SCOPED_TRACE(withManager ? "unknown session" : "no login manager");
        // The template is started without any AddSession call, so this round has a manager that
        // answers but has no session to offer.
        if (withManager) {
            ASSERT_TRUE(bus.startMock({QStringLiteral("--template"), QStringLiteral("logind")}, loginService));
        }
        // A login manager that does not know this process.
        LinuxDesktopSession session(bus.connection(), bus.connection(), withManager ? QString() : QStringLiteral("c1"));
        LinuxSessionState state(session);
        EXPECT_FALSE(session.hasSession());
        EXPECT_TRUE(onConsole(state));
        EXPECT_FALSE(screenLocked(state));
        // The expected value is a list with one entry, a single display that is not asleep. That
        // differs from an empty optional, which would hold no list at all.
        EXPECT_EQ(state.onlineDisplaysAsleep(), std::optional(QList<bool>{false}));
    }
}

// Started outside any session (as a user service is at login), the program
// follows the session the user's desktop runs in.
TEST(LinuxDesktopSession, OutsideAnySessionFollowsTheUsersDesktopSession)
{
    test::PrivateBus bus;
    if (!bus.available())
        GTEST_SKIP() << "dbus-daemon or python3-dbusmock is not installed";
    ASSERT_TRUE(bus.startMock({QStringLiteral("--template"), QStringLiteral("logind")}, loginService));
    // The session belongs to the user running the test, not to a fixed id as in the first test,
    // because it is to be found through that user. The cast gives the argument the unsigned 32-bit
    // type D-Bus expects.
    ASSERT_EQ(bus.call(loginService, loginPath, mockInterface, QStringLiteral("AddSession"),
                       {QStringLiteral("c9"), QStringLiteral("seat0"), quint32(::getuid()), QStringLiteral("someone"), true})
                  .type(),
              QDBusMessage::ReplyMessage);
    const QString sessionPath = QStringLiteral("/org/freedesktop/login1/session/c9");
    // Display is a structure of session id and object path. It is written field by field because
    // no C++ type is registered for it, and the begin and end calls must pair up for the signature
    // to come out right.
    QDBusArgument display;
    display.beginStructure();
    display << QStringLiteral("c9") << QDBusObjectPath(sessionPath);
    display.endStructure();
    // Properties.Set takes its value as a D-Bus variant, hence the QDBusVariant around the
    // structure. The outermost QVariant is merely how Qt carries any call argument.
    const QDBusMessage updated = bus.call(
        loginService, QStringLiteral("/org/freedesktop/login1/user/%1").arg(::getuid()),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"),
        {QStringLiteral("org.freedesktop.login1.User"), QStringLiteral("Display"),
         QVariant::fromValue(QDBusVariant(QVariant::fromValue(display)))});
    ASSERT_EQ(updated.type(), QDBusMessage::ReplyMessage) << updated.errorMessage().toStdString();

    // The mock's own GetUser cannot build the path from a number.
    ASSERT_EQ(bus.call(loginService, loginPath, mockInterface, QStringLiteral("AddMethod"),
                       {QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("GetUser"), QStringLiteral("u"),
                        QStringLiteral("o"), QStringLiteral("ret = '/org/freedesktop/login1/user/%d' % args[0]")})
                  .type(),
              QDBusMessage::ReplyMessage);
    // The lookup needs everything above in place. For user 1000, GetUser answers
    // /org/freedesktop/login1/user/1000, the very path whose Display was set, and Display leads on
    // to session c9.
    LinuxDesktopSession session(bus.connection(), bus.connection(), QString());
    ASSERT_TRUE(session.hasSession());
    QSignalSpy locks(&session, &LinuxDesktopSession::lockedChanged);
    bus.call(loginService, sessionPath, QStringLiteral("org.freedesktop.login1.Session"), QStringLiteral("Lock"));
    // The Lock was sent to c9's own path, so its arrival shows that this session is the one being
    // followed, not merely that some session was found.
    ASSERT_TRUE(test::PrivateBus::waitFor([&] { return locks.size() == 1; }));
    EXPECT_TRUE(session.isLocked());
}

TEST(LinuxNetworkPath, FollowsNetworkManagersState)
{
    test::PrivateBus bus;
    if (!bus.available())
        GTEST_SKIP() << "dbus-daemon or python3-dbusmock is not installed";
    ASSERT_TRUE(bus.startMock({QStringLiteral("--template"), QStringLiteral("networkmanager")},
                              QString::fromLatin1(LinuxNetworkPath::managerService)));
    // The route reader returns empty tables, which on their own count as unsatisfied. A satisfied
    // status can therefore only have come from NetworkManager.
    LinuxNetworkPath path(bus.connection(), [] { return LinuxNetworkPath::RouteTables{}; });
    ASSERT_TRUE(path.followsNetworkManager());
    EXPECT_FALSE(path.followsKernelRoutes());
    EXPECT_EQ(path.current().status, NetworkPathStatus::Status::Satisfied);

    QSignalSpy changes(&path, &NetworkPath::changed);
    const QString manager = QStringLiteral("/org/freedesktop/NetworkManager");
    // The state is sent as an unsigned 32-bit number to match the mock method's signature. State
    // 20 reads as unsatisfied and 70, sent afterwards, as satisfied, so each call must produce one
    // change.
    bus.call(QString::fromLatin1(LinuxNetworkPath::managerService), manager, mockInterface,
             QStringLiteral("SetGlobalConnectionState"), {quint32(20)});
    ASSERT_TRUE(test::PrivateBus::waitFor([&] { return changes.size() == 1; }));
    EXPECT_EQ(path.current().status, NetworkPathStatus::Status::Unsatisfied);
    bus.call(QString::fromLatin1(LinuxNetworkPath::managerService), manager, mockInterface,
             QStringLiteral("SetGlobalConnectionState"), {quint32(70)});
    ASSERT_TRUE(test::PrivateBus::waitFor([&] { return changes.size() == 2; }));
    EXPECT_EQ(path.current().status, NetworkPathStatus::Status::Satisfied);
}

// A method of an object the mock adds: name, in and out signatures, code.
struct MockMethod {
    // The order of these fields is the order on the wire, four strings in one structure. Both
    // operators below depend on it.
    QString name, in, out, code;
};
// Qt also runs this operator to work out the D-Bus signature when the type is registered. That is
// how even an empty list of methods is sent with the right element type.
QDBusArgument& operator<<(QDBusArgument& argument, const MockMethod& method)
{
    argument.beginStructure();
    argument << method.name << method.in << method.out << method.code;
    argument.endStructure();
    return argument;
}
// Registration requires a reader beside the writer, although the test only sends this type. It
// must take the fields in the order in which they were written.
const QDBusArgument& operator>>(const QDBusArgument& argument, MockMethod& method)
{
    argument.beginStructure();
    argument >> method.name >> method.in >> method.out >> method.code;
    argument.endStructure();
    return argument;
}

// The interface names its primary connection's devices: read when the
// primary connection changes, none while there is none.
TEST(LinuxNetworkPath, NamesTheInterfacesOfNetworkManagersPrimaryConnection)
{
    test::PrivateBus bus;
    if (!bus.available())
        GTEST_SKIP() << "dbus-daemon or python3-dbusmock is not installed";
    // The element type goes first: the signature of the list is built from the signature already
    // registered for its element. Both must be known before AddObject is called with such a list.
    qDBusRegisterMetaType<MockMethod>();
    qDBusRegisterMetaType<QList<MockMethod>>();
    const QString service = QString::fromLatin1(LinuxNetworkPath::managerService);
    const QString manager = QStringLiteral("/org/freedesktop/NetworkManager");
    ASSERT_TRUE(bus.startMock({QStringLiteral("--template"), QStringLiteral("networkmanager")}, service));
    // Two names are given: wired0 for the device object and enp3s0 for the network interface. Only
    // the second is expected from NetworkPath, so mixing them up would show.
    const QDBusMessage device = bus.call(service, manager, mockInterface, QStringLiteral("AddEthernetDevice"),
                                         {QStringLiteral("wired0"), QStringLiteral("enp3s0"), 100});
    ASSERT_EQ(device.type(), QDBusMessage::ReplyMessage) << device.errorMessage().toStdString();
    // The mock chooses the object path and returns it. The active connection's Devices list has to
    // hold this exact path for the lookup to end at enp3s0.
    const QString devicePath = device.arguments().constFirst().toString();
    const QString active = QStringLiteral("/org/freedesktop/NetworkManager/ActiveConnection/wired");
    const QVariantMap activeProperties{
        {QStringLiteral("Devices"), QVariant::fromValue(QList<QDBusObjectPath>{QDBusObjectPath(devicePath)})}};
    // The object gets properties but no methods. The methods argument cannot be left out, so an
    // empty list of the registered type is passed.
    const QDBusMessage added = bus.call(service, manager, mockInterface, QStringLiteral("AddObject"),
                                        {active, QStringLiteral("org.freedesktop.NetworkManager.Connection.Active"),
                                         activeProperties, QVariant::fromValue(QList<MockMethod>{})});
    ASSERT_EQ(added.type(), QDBusMessage::ReplyMessage) << added.errorMessage().toStdString();

    // The template's manager has no primary connection yet: none ("/").
    const QDBusMessage property = bus.call(
        service, manager, mockInterface, QStringLiteral("AddProperty"),
        {QStringLiteral("org.freedesktop.NetworkManager"), QStringLiteral("PrimaryConnection"),
         QVariant::fromValue(QDBusVariant(QVariant::fromValue(QDBusObjectPath(QStringLiteral("/")))))});
    ASSERT_EQ(property.type(), QDBusMessage::ReplyMessage) << property.errorMessage().toStdString();

    LinuxNetworkPath path(bus.connection(), [] { return LinuxNetworkPath::RouteTables{}; });
    ASSERT_TRUE(path.followsNetworkManager());
    // With "/" as the primary connection there is nothing to follow, so the list is empty even
    // though a wired device exists on the bus.
    EXPECT_TRUE(path.current().interfaces.isEmpty());
    QSignalSpy changes(&path, &NetworkPath::changed);
    // An assertion that fails in here leaves only the lambda, not the test. The test then stops at
    // the wait that follows the call.
    auto setPrimary = [&](const QString& connection) {
        const QDBusMessage set = bus.call(
            service, manager, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"),
            {QStringLiteral("org.freedesktop.NetworkManager"), QStringLiteral("PrimaryConnection"),
             QVariant::fromValue(QDBusVariant(QVariant::fromValue(QDBusObjectPath(connection))))});
        ASSERT_EQ(set.type(), QDBusMessage::ReplyMessage) << set.errorMessage().toStdString();
    };
    setPrimary(active);
    // The change leads from PrimaryConnection to the connection's Devices and from there to the
    // device's interface name. A new list of interfaces has to raise the signal just as a new
    // status does.
    ASSERT_TRUE(test::PrivateBus::waitFor([&] { return changes.size() == 1; }));
    EXPECT_EQ(path.current().interfaces, QStringList{QStringLiteral("enp3s0")});
    EXPECT_EQ(path.current().status, NetworkPathStatus::Status::Satisfied);
    setPrimary(QStringLiteral("/"));
    ASSERT_TRUE(test::PrivateBus::waitFor([&] { return changes.size() == 2; }));
    EXPECT_TRUE(path.current().interfaces.isEmpty());
}

// Checks the two conversions by themselves, with no bus and no waiting: manager numbers to a
// status, and routing table text to a status with interface names.
TEST(LinuxNetworkPath, ReadsTheStateOfNetworkManagerAndOfTheRoutingTables)
{
    using S = NetworkPathStatus::Status;
    const struct {
        quint32 state;
        quint32 metered;
        S status;
        bool expensive;
    } managerCases[] = {{70, 0, S::Satisfied, false}, {60, 1, S::Satisfied, true}, {70, 3, S::Satisfied, true},
                        {70, 4, S::Satisfied, false},  {50, 0, S::Unsatisfied, false}, {40, 0, S::RequiresConnection, false},
                        {20, 0, S::Unsatisfied, false}, {10, 0, S::Unsatisfied, false}, {0, 0, S::Unsatisfied, false}};
    for (const auto& c : managerCases) {
        // The first number decides the status and the second the cost. State 70 is satisfied with
        // metered 3 and with metered 4, but only 3 makes it expensive; state 60 with metered 1 is
        // satisfied and expensive too.
        const NetworkPathStatus status = LinuxNetworkPath::fromManagerState(c.state, c.metered);
        EXPECT_EQ(status.status, c.status) << c.state;
        EXPECT_EQ(status.isExpensive, c.expensive) << c.metered;
    }

    const QByteArray header = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
    // A route with a destination and mask of its own, so it reaches one network only. It must not
    // make the path satisfied.
    const QByteArray lan = "eth0\t0002A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n";
    // Destination and mask are all zeros, which makes this the default route, the kind that
    // counts.
    const QByteArray defaultRoute = "eth0\t00000000\t0102A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n";
    // The same row as the default route above except for Flags, 0002 instead of 0003. Without the
    // lowest bit the route is not up and must be passed over.
    const QByteArray defaultDown = "eth0\t00000000\t0102A8C0\t0002\t0\t0\t100\t00000000\t0\t0\t0\n";
    // An IPv6 address is written as 32 hex digits, so this is the all-zero address. With prefix
    // length 00 it means the default destination.
    const QByteArray zeros(32, '0');
    const QByteArray v6Default = zeros + " 00 " + zeros + " 00 fe800000000000000000000000000001 00000400 00000001 00000000 00000003 wlan0\n";
    // Destination and prefix look just like a default route, but the row rejects traffic and sits
    // on lo. Going by the destination alone would wrongly report a connection.
    const QByteArray v6Reject = zeros + " 00 " + zeros + " 00 " + zeros + " ffffffff 00000001 00000000 00200200 lo\n";
    const QByteArray v6Link = "fe800000000000000000000000000000 40 " + zeros + " 00 " + zeros + " 00000100 00000001 00000000 00000001 wlan0\n";
    // Differs from v6Default in the interface alone. Together with the IPv4 default route it makes
    // eth0 turn up twice, once in each table.
    const QByteArray v6DefaultEth = zeros + " 00 " + zeros + " 00 fe800000000000000000000000000001 00000400 00000001 00000000 00000003 eth0\n";
    const struct {
        QByteArray ipv4;
        QByteArray ipv6;
        S status;
        QStringList interfaces;
    } routeCases[] = {{header + lan + defaultRoute, {}, S::Satisfied, {"eth0"}},
                      {header + lan, v6Link + v6Reject, S::Unsatisfied, {}},
                      {header + defaultDown, {}, S::Unsatisfied, {}},
                      {header, v6Link + v6Default, S::Satisfied, {"wlan0"}},
                      // Each interface once, IPv4's first.
                      {header + defaultRoute, v6Default + v6DefaultEth, S::Satisfied, {"eth0", "wlan0"}},
                      {{}, {}, S::Unsatisfied, {}}};
    for (const auto& c : routeCases) {
        // The two tables are judged together. In the second case neither the IPv4 network route
        // nor the two IPv6 rows give a usable default, so the result is unsatisfied with no names;
        // in the fourth, the IPv6 default alone is enough for wlan0.
        const NetworkPathStatus status = LinuxNetworkPath::fromRouteTables({c.ipv4, c.ipv6});
        EXPECT_EQ(status.status, c.status) << c.ipv4.constData() << c.ipv6.constData();
        EXPECT_EQ(status.interfaces, c.interfaces) << c.ipv4.constData() << c.ipv6.constData();
    }
}

// Without NetworkManager the kernel's routing notifications are followed;
// NetworkManager starting later, or stopping, switches between the two.
TEST(LinuxNetworkPath, FollowsTheKernelsRoutesWhileNetworkManagerIsAway)
{
    test::PrivateBus bus;
    if (!bus.available())
        GTEST_SKIP() << "dbus-daemon or python3-dbusmock is not installed";
    // Built while the bus has no NetworkManager, so the start on the kernel's routes is tested
    // first. The tables stay empty throughout, which makes the two sources tell opposite things.
    LinuxNetworkPath path(bus.connection(), [] { return LinuxNetworkPath::RouteTables{}; });
    EXPECT_FALSE(path.followsNetworkManager());
    EXPECT_TRUE(path.followsKernelRoutes());
    EXPECT_EQ(path.current().status, NetworkPathStatus::Status::Unsatisfied);
    QSignalSpy changes(&path, &NetworkPath::changed);

    const QString manager = QString::fromLatin1(LinuxNetworkPath::managerService);
    ASSERT_TRUE(bus.startMock({QStringLiteral("--template"), QStringLiteral("networkmanager")}, manager));
    ASSERT_TRUE(test::PrivateBus::waitFor([&] { return path.followsNetworkManager(); }));
    EXPECT_FALSE(path.followsKernelRoutes());
    EXPECT_EQ(path.current().status, NetworkPathStatus::Status::Satisfied);
    // Changing the source and changing the status are one event to a listener: unsatisfied to
    // satisfied gives a single signal.
    EXPECT_EQ(changes.size(), 1);

    ASSERT_TRUE(bus.stopMock(manager));
    ASSERT_TRUE(test::PrivateBus::waitFor([&] { return path.followsKernelRoutes(); }));
    EXPECT_EQ(path.current().status, NetworkPathStatus::Status::Unsatisfied);
    // With the service gone the status falls back to what the empty tables say, and this is the
    // second and last change.
    EXPECT_EQ(changes.size(), 2);
}

// The clock timer: the kernel's own timer for a new day, and a clock set by
// hand through the read that fails with ECANCELED. Setting the real clock
// needs CAP_SYS_TIME, so that read is handed in here.
TEST(LinuxSystemEvents, TellsANewDayAClockSetAndANewTimeZone)
{
    for (const bool clockSet : {false, true}) {
        SCOPED_TRACE(clockSet ? "clock set" : "midnight");
        // Started "yesterday": the timer for the coming midnight is already due.
        QDateTime now = QDateTime::currentDateTime().addDays(-1);
        QByteArray zone = "Europe/Lisbon";
        bool cancelled = false;
        LinuxSystemEvents::Hooks hooks;
        // The hooks hold references, so assigning to now or zone later changes what the running
        // object reads. These variables are declared before it and so outlive it.
        hooks.now = [&now] { return now; };
        hooks.timeZone = [&zone] { return zone; };
        if (clockSet) {
            // Fails once in the way a timer descriptor does when the clock is set, then reads for
            // real. Failing each time would keep the timer from ever reporting its expiry.
            hooks.read = [&cancelled](int fd, quint64* expirations) -> ssize_t {
                if (!cancelled) {
                    cancelled = true;
                    errno = ECANCELED;
                    return -1;
                }
                return ::read(fd, expirations, sizeof *expirations);
            };
        }
        LinuxSystemEvents events(QDBusConnection(QString()), hooks);
        ASSERT_TRUE(events.isWatching());
        QSignalSpy clocks(&events, &SystemEvents::clockChanged);
        QSignalSpy days(&events, &SystemEvents::dayChanged);
        QSignalSpy zones(&events, &SystemEvents::timeZoneChanged);
        // Must come after construction, so that the object has already noted yesterday. If it was
        // built on the 4th, its timer is for the midnight that begins the 5th, and with the clock
        // already on the 5th that moment has passed.
        now = QDateTime::currentDateTime();
        if (clockSet)
            zone = "America/Bogota";

        ASSERT_TRUE(test::PrivateBus::waitFor([&] { return days.size() == 1; }));
        // Neither count has a wait of its own, so the clock and zone signals must be out by the
        // time the new day has been seen. In the midnight round the clock was not set and both
        // stay at zero.
        EXPECT_EQ(clocks.size(), clockSet ? 1 : 0);
        EXPECT_EQ(zones.size(), clockSet ? 1 : 0);
        // Set again for the midnight to come: nothing more fires.
        QCoreApplication::processEvents();
        // One pass of the event loop gives a timer that is still due the chance to fire again. A
        // timer left on the old midnight would add a second day here.
        EXPECT_EQ(days.size(), 1);
    }
}

// The real thing: the clock set to (almost exactly) the time it shows. It
// needs CAP_SYS_TIME and touches the machine's clock, so it runs only where
// MORVICK_TEST_SETS_CLOCK is set.
TEST(LinuxSystemEvents, ARealClockSetIsTold)
{
    if (!qEnvironmentVariableIsSet("MORVICK_TEST_SETS_CLOCK"))
        GTEST_SKIP() << "set MORVICK_TEST_SETS_CLOCK to let this test set the system clock";
    // Has to be watching before the clock is set, as only a set that happens afterwards can be
    // noticed.
    LinuxSystemEvents events{QDBusConnection(QString())};
    QSignalSpy clocks(&events, &SystemEvents::clockChanged);
    timespec realtime{};
    timespec before{};
    timespec after{};
    ::clock_gettime(CLOCK_MONOTONIC, &before);
    ::clock_gettime(CLOCK_REALTIME, &realtime);
    ::clock_gettime(CLOCK_MONOTONIC, &after);
    // Forward by the moment the reading itself took, so the clock stays right.
    realtime.tv_nsec += (after.tv_nsec - before.tv_nsec) + (after.tv_sec - before.tv_sec) * 1000000000L;
    // Carries whole seconds out of the nanoseconds, which must stay below one billion. With
    // 999999900 and 300 added, the sum 1000000200 gives one more second and leaves 200. The
    // division has to come before the remainder is stored.
    realtime.tv_sec += realtime.tv_nsec / 1000000000L;
    realtime.tv_nsec %= 1000000000L;
    // A refusal, as happens without the capability, skips the test instead of failing it, since it
    // says nothing about the code under test.
    if (::clock_settime(CLOCK_REALTIME, &realtime) != 0)
        GTEST_SKIP() << "the clock cannot be set here: " << std::strerror(errno);
    ASSERT_TRUE(test::PrivateBus::waitFor([&] { return clocks.size() == 1; }));
}

// A new time zone set through the time and date service is told at once.
TEST(LinuxSystemEvents, TellsANewTimeZoneFromTheTimeAndDateService)
{
    test::PrivateBus bus;
    if (!bus.available())
        GTEST_SKIP() << "dbus-daemon or python3-dbusmock is not installed";
    const QString service = QString::fromLatin1(LinuxSystemEvents::timeDateService);
    ASSERT_TRUE(bus.startMock({QStringLiteral("--template"), QStringLiteral("timedated")}, service));
    QByteArray zone = "Etc/UTC";
    LinuxSystemEvents::Hooks hooks;
    hooks.timeZone = [&zone] { return zone; };
    LinuxSystemEvents events(bus.connection(), hooks);
    QSignalSpy zones(&events, &SystemEvents::timeZoneChanged);
    QSignalSpy clocks(&events, &SystemEvents::clockChanged);

    // Changed before the service is called: when the announcement arrives the hook is asked for
    // the zone, and an old answer would look like no change.
    zone = "Asia/Kolkata";
    bus.call(service, QStringLiteral("/org/freedesktop/timedate1"), service, QStringLiteral("SetTimezone"),
             {QStringLiteral("Asia/Kolkata"), false});
    ASSERT_TRUE(test::PrivateBus::waitFor([&] { return zones.size() == 1; }));
    // A new zone changes how the time is shown, not the clock itself, so no clock signal may come
    // with it.
    EXPECT_EQ(clocks.size(), 0);
}

} // namespace
} // namespace morvick
