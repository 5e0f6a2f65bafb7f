/*
 * Checks that whole platforms are put together from the right parts: SimPlatform, closed off in
 * its own root on manual time, and DesktopPlatform, on the user's desktop or on a simulated one.
 * The tests reach each service through the platform's accessors, then look at the files it wrote,
 * the answers it gives or the concrete type behind the interface. What would come from the user's
 * session is replaced first where it matters: the XDG folders by an argument, the session bus by
 * an environment variable that is put back afterwards. Both must be in place before the platform
 * is built.
 */
#include "foundation/Clock.h"
#include "foundation/Scheduler.h"
#include "platform/ApplicationBundles.h"
#include "platform/DesktopPlatform.h"
#include "platform/Files.h"
#include "platform/Screens.h"
#include "platform/SimPlatform.h"
#include "platform/UserDefaults.h"
#include "platform/Workspace.h"
#include "platform/CalendarStore.h"
#include "platform/Backlight.h"
#include "platform/sim/SimDDCMonitor.h"
#include "platform/sim/SimConnectivity.h"
#include "platform/sim/SimDesktop.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QFileInfo>
#include <QGuiApplication>
#include <gtest/gtest.h>

using namespace morvick;

TEST(PlatformTest, SimPlatformKeepsEverythingUnderItsRootAndOnManualTime)
{
    // Declared outside the block so the folder can still be looked for once the platform is gone.
    QString root;
    {
        SimPlatform platform;
        root = platform.rootFolder();
        ASSERT_TRUE(QFileInfo(root).isDir());
        // The added "/" keeps a sibling folder whose name merely begins like the root from
        // passing.
        EXPECT_TRUE(platform.files().homeDirectory().startsWith(root + "/"));
        EXPECT_TRUE(platform.files().trashFolder().startsWith(root + "/"));
        EXPECT_TRUE(platform.desktop().applicationsFolder().startsWith(root + "/"));
        // Compared by address: the scheduler and the platform must share one clock, or moving time
        // in one would not show in the other.
        EXPECT_EQ(&platform.clock(), &platform.scheduler().clock());

        platform.desktop().addApplication({.bundleIdentifier = "com.apple.Notes", .name = "Notes"});
        // The bundle lookup and the simulated desktop must give the same path for one application,
        // as both look at the same installation.
        EXPECT_EQ(platform.bundles().applicationForBundleIdentifier("com.apple.Notes"),
                  platform.desktop().installedApplication("com.apple.Notes")->path);

        int launched = 0;
        QObject::connect(&platform.workspace(), &Workspace::didLaunch, [&] { ++launched; });
        platform.workspace().openApplication(*platform.workspace().urlForApplication("com.apple.Notes"), {}, nullptr, {});
        const double before = platform.clock().continuousSeconds();
        // Runs what is due now without moving time on, so the launch is reported while the clock
        // still reads the same as before.
        platform.manualScheduler().runDue();
        EXPECT_EQ(launched, 1);
        EXPECT_EQ(platform.clock().continuousSeconds(), before);

        platform.desktop().addScreen({.frame = QRectF(0, 0, 800, 600)});
        EXPECT_EQ(platform.screens().screens().size(), 1);
    }
    EXPECT_FALSE(QFileInfo::exists(root)) << "an owned root is removed with the platform";
}

TEST(PlatformTest, DesktopPlatformLoadsTheDefaultWorldAndUsesTheRealScreens)
{
    test::TempFolder folder;
    DesktopPlatform platform(folder.path());
    ASSERT_FALSE(platform.worldError()) << platform.worldError()->message.toStdString();
    // These two screens belong to the simulated world. The platform's own screens, checked below,
    // are Qt's, however many there are.
    EXPECT_EQ(platform.desktop().screens().size(), 2);
    EXPECT_FALSE(platform.workspace().runningApplications().isEmpty());
    EXPECT_EQ(platform.screens().screens().size(), QGuiApplication::screens().size());
    EXPECT_TRUE(platform.desktop().installedApplication("com.apple.finder")->path.startsWith(folder.path() + "/"));
}

// The desktop's own dock and the simulated desktop's keep their state apart:
// the one in the user's XDG folders, the other in the simulated home.
TEST(PlatformTest, EachDesktopsDockKeepsItsPreferencesInAFolderOfItsOwn)
{
    test::TempFolder folder;
    const QString file = QStringLiteral("/app.morvick.Morvick.plist");
    {
        // The rest comes from the environment, but the four homes are moved beneath the temporary
        // folder, so this run does not write into the user's own.
        UserFolders user = UserFolders::fromEnvironment();
        user.configHome = folder.file(QStringLiteral("config"));
        user.dataHome = folder.file(QStringLiteral("data"));
        user.stateHome = folder.file(QStringLiteral("state"));
        user.cacheHome = folder.file(QStringLiteral("cache"));
        // An earlier run's clipboard history, kept in the data folder then.
        ASSERT_TRUE(QDir().mkpath(user.earlierState()));
        {
            // The inner block closes the file, so its content is on disk before the platform is
            // built and looks for it.
            QFile earlier(user.earlierState() + QStringLiteral("/clipboard.sealed"));
            ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
            earlier.write("sealed history");
        }
        DesktopPlatform own(folder.file(QStringLiteral("world")), DesktopPlatform::Applications::Desktop, user);
        EXPECT_TRUE(own.realDesktop());
        EXPECT_EQ(own.files().applicationSupportFolder(), user.state());
        EXPECT_EQ(own.files().temporaryFolder(), user.cache() + QStringLiteral("/tmp"));
        own.defaults().standard().set(QStringLiteral("dock.test"), PlistValue(true));
        // Setting a value changes it in memory. The file is looked for only after this call has
        // written it out.
        ASSERT_TRUE(own.defaults().synchronizeAll());
        EXPECT_TRUE(QFileInfo::exists(user.preferences() + file));
        // The old history must be readable in the state folder and gone from the data folder:
        // moved, not copied. If the old file stayed, there would be two histories.
        QFile history(user.state() + QStringLiteral("/clipboard.sealed"));
        ASSERT_TRUE(history.open(QIODevice::ReadOnly));
        EXPECT_EQ(history.readAll(), QByteArray("sealed history"));
        EXPECT_FALSE(QFileInfo::exists(user.earlierState() + QStringLiteral("/clipboard.sealed")));
        // Start at login goes where the session looks: the config folder's autostart.
        ASSERT_TRUE(own.loginItem().registerItem());
        EXPECT_TRUE(QFileInfo::exists(user.configHome + QStringLiteral("/autostart/morvick.desktop")));
    }
    // The first platform has ended by now and its value is on disk, so finding the key here would
    // mean that both read the same file.
    DesktopPlatform simulated(folder.file(QStringLiteral("simulated")), DesktopPlatform::Applications::Simulated);
    EXPECT_FALSE(simulated.realDesktop());
    EXPECT_FALSE(simulated.defaults().standard().contains(QStringLiteral("dock.test")));
    simulated.defaults().standard().set(QStringLiteral("dock.test"), PlistValue(false));
    ASSERT_TRUE(simulated.defaults().synchronizeAll());
    // The file name is the same for both docks. Only the folder keeps them apart, here the Library
    // folder of the simulated home.
    EXPECT_TRUE(QFileInfo::exists(folder.file(QStringLiteral("simulated/home/Library/Preferences")) + file));
}

TEST(PlatformTest, DesktopPlatformOnTheSimulatedDesktopUsesTheSimulatedRadios)
{
    test::TempFolder folder;
    DesktopPlatform platform(folder.path(), DesktopPlatform::Applications::Simulated);
    // The cast gives null if the system's Wi-Fi was chosen instead. This one is an assertion
    // because the pointer is used further down, while the casts below only need to succeed.
    auto* wifi = dynamic_cast<SimWiFi*>(&platform.wifi());
    ASSERT_NE(wifi, nullptr) << "no system Wi-Fi on the simulated desktop";
    EXPECT_NE(dynamic_cast<SimBluetooth*>(&platform.bluetooth()), nullptr);
    EXPECT_NE(dynamic_cast<SimLocationAuthorization*>(&platform.locationAuthorization()), nullptr);
    // Brightness keys in a demonstration leave the real screens alone.
    EXPECT_NE(dynamic_cast<SimBacklight*>(&platform.backlight()), nullptr);
    EXPECT_NE(dynamic_cast<SimDDCBus*>(&platform.ddc()), nullptr);
    // The sample world: networks to scan and join.
    const Result<QList<WiFiScanResult>> scanned = wifi->scan();
    // The result holds either a list or an error, so it is checked before it is read.
    ASSERT_TRUE(scanned);
    EXPECT_FALSE(scanned->isEmpty());
}

// A desktop whose session bus offers no service at all: the calendar server is
// not installed there. Its calendars say so rather than showing samples that
// would lose what is written into them.
TEST(PlatformTest, WithoutACalendarServiceTheDesktopsCalendarsAreUnavailable)
{
    test::TempFolder folder;
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (daemon.isEmpty())
        GTEST_SKIP() << "dbus-daemon is not installed";
    // The bus gets a configuration of its own instead of --session, whose service folders would
    // let the bus start an installed calendar server on demand. This one names no such folder.
    const QString config = folder.path() + QStringLiteral("/bus.conf");
    QFile file(config);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The policy has to allow sending, receiving and owning names outright, since a bus without
    // such rules refuses them.
    file.write("<busconfig><type>session</type><listen>unix:tmpdir=/tmp</listen>"
               "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
               "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>");
    // Closed before the daemon starts, so that it reads the whole text and not an empty file.
    file.close();
    QProcess bus;
    bus.start(daemon, {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                          QStringLiteral("--print-address=1")});
    // The first output is the address, so waiting for it also makes sure the bus is listening.
    ASSERT_TRUE(bus.waitForStarted(10000) && bus.waitForReadyRead(10000));
    const QByteArray address = bus.readLine().trimmed();
    ASSERT_FALSE(address.isEmpty());
    const QByteArray previous = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("DBUS_SESSION_BUS_ADDRESS", address);
    {
        // The block ends this platform while its bus is still running and before the old address
        // is put back.
        DesktopPlatform platform(folder.path() + QStringLiteral("/desktop"), DesktopPlatform::Applications::Desktop);
        CalendarStore& store = platform.calendarStore();
        for (CalendarEntity entity : {CalendarEntity::event, CalendarEntity::reminder}) {
            EXPECT_EQ(store.authorization(entity), CalendarAuthorization::unavailable);
            EXPECT_TRUE(store.calendars(entity).isEmpty());
        }
        // A complete event, from 10:00 to 11:00, so that the refusal is due to the missing service
        // and not to the event.
        StoreEventWrite write;
        write.title = QStringLiteral("Planning");
        write.start = QDateTime(QDate(2026, 6, 3), QTime(10, 0));
        write.end = write.start.addSecs(3600);
        // No identifier is given, so this asks for a new event. The failure must reach the caller,
        // who would otherwise take the event for saved.
        EXPECT_FALSE(store.saveEvent(std::nullopt, write, CalendarSpan::thisEvent)) << "nothing is taken only to be lost";
    }
    qputenv("DBUS_SESSION_BUS_ADDRESS", previous);
    bus.terminate();
    bus.waitForFinished(5000);

    // The simulated desktop keeps its sample calendars.
    DesktopPlatform simulated(folder.path() + QStringLiteral("/simulated"), DesktopPlatform::Applications::Simulated);
    // The private bus has ended by now, and the simulated desktop must have its calendars all the
    // same.
    EXPECT_NE(simulated.calendarStore().authorization(CalendarEntity::event), CalendarAuthorization::unavailable);
    EXPECT_FALSE(simulated.calendarStore().calendars(CalendarEntity::event).isEmpty());
}
