#include "e2e/X11Harness.h"
#include "platform/PropertyList.h"
#include "platform/linux/EdsCalendarStore.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QUrl>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>

using namespace morvick;
using namespace morvick::e2e;

namespace {

// Starting under the sanitizers on a loaded machine takes a while.
constexpr int ownDesktopStartTimeoutMs = 30000;
// The server starts its outputs at full volume: the key that lowers it.
constexpr quint32 ownDesktopLowerVolumeSym = 0x1008FF11;
constexpr quint32 ownDesktopRaiseVolumeSym = 0x1008FF13;

// The dock on this session's own desktop, as a new user starts it: a home of
// its own with every XDG folder in it, and the test's applications installed.
struct X11OwnDesktop : SessionTest {
    QTemporaryDir data;
    QString calendarEntry;

    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // A calendar application, known by its desktop-file id.
        QDir().mkpath(data.filePath("applications"));
        calendarEntry = data.filePath("applications/org.gnome.Calendar.desktop");
        QFile entry(calendarEntry);
        ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
        entry.write("[Desktop Entry]\nType=Application\nName=Calendar\nExec=xclock\nCategories=Office;Calendar;\n");
    }

    static QString folder(const SessionProgram& dock, const char* name)
    {
        return dock.homeFolder() + QLatin1Char('/') + QLatin1String(name);
    }

    bool startDock(SessionProgram& dock)
    {
        dock.useDesktopApplications();
        dock.setEnvironment(QStringLiteral("XDG_DATA_DIRS"), data.path() + QStringLiteral(":/usr/share"));
        dock.setEnvironment(QStringLiteral("XDG_STATE_HOME"), folder(dock, "state"));
        // The runtime folder is the user's alone, as the session makes it.
        const QString runtime = folder(dock, "run");
        QDir().mkpath(runtime);
        ::chmod(QFile::encodeName(runtime).constData(), 0700);
        dock.setEnvironment(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        return dock.start(QStringLiteral(MORVICK_BINARY));
    }

    // Whether the process has a library whose path holds `part` mapped.
    static bool loadsLibrary(qint64 pid, const QByteArray& part)
    {
        QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
        return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(part);
    }

    // The keys of the dock's tiles whose key holds `part`.
    static QStringList tileKeys(SessionProgram& dock, const QString& part)
    {
        QStringList keys;
        for (const QByteArray& word : dock.ask("tiles", "tiles").split(' ')) {
            const QString key = QString::fromUtf8(word.left(word.indexOf('=')));
            if (key.contains(part))
                keys << key;
        }
        return keys;
    }

    static QString tileKey(SessionProgram& dock, const QString& part)
    {
        QString key;
        eventually([&] {
            const QStringList keys = tileKeys(dock, part);
            key = keys.value(0);
            return !key.isEmpty();
        }, ownDesktopStartTimeoutMs);
        return key;
    }

    // The entries of the tile's menu, opened as assistive technology does,
    // then closed with Escape.
    QByteArray menuOf(SessionProgram& dock, const QString& key)
    {
        dock.send("show-menu " + key.toUtf8());
        QByteArray items;
        eventually([&] {
            items = dock.ask("menu-items", "menu-items");
            return items.contains(';');
        });
        session->pressKey(0xff1b);
        eventually([&] { return !dock.ask("menu-items", "menu-items").contains(';'); });
        return items;
    }
};

TEST_F(X11OwnDesktop, AFirstStartKeepsToTheUsersFoldersAndPinsOneTilePerProgram)
{
    if (QStandardPaths::findExecutable(QStringLiteral("xterm")).isEmpty())
        GTEST_SKIP() << "xterm is not installed";
    SessionProgram dock(*session);
    ASSERT_TRUE(startDock(dock));
    // The first start pins the usual kinds: one terminal, the plain program
    // rather than its wrapper, so that a running XTerm is that tile.
    ASSERT_FALSE(tileKey(dock, QStringLiteral("debian-xterm")).isEmpty()) << dock.ask("tiles", "tiles").toStdString();
    EXPECT_TRUE(tileKeys(dock, QStringLiteral("uxterm")).isEmpty()) << dock.ask("tiles", "tiles").toStdString();
    ASSERT_TRUE(dock.quit());

    // Everything it wrote is in the user's XDG folders, and nothing of it is
    // a simulated system.
    const QString home = dock.homeFolder();
    QStringList outside;
    QStringList simulated;
    for (QDirIterator it(home, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString path = QDir(home).relativeFilePath(it.next());
        const QString top = path.section(QLatin1Char('/'), 0, 0);
        if (!QStringList{"config", "data", "cache", "state", "run"}.contains(top))
            outside << path;
        if (path.contains(QLatin1String("simulated")) || path.contains(QLatin1String("Library")))
            simulated << path;
    }
    EXPECT_TRUE(outside.isEmpty()) << outside.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(simulated.isEmpty()) << simulated.join(QLatin1Char(' ')).toStdString();
    const QString preferences = SessionProgram::desktopPreferencesFile(home);
    ASSERT_TRUE(QFileInfo::exists(preferences));
    const Result<PlistValue> stored = readPropertyListFile(preferences);
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->toDictionary().value_or(PlistDictionary()).contains(QStringLiteral("dock.pinnedApps")));
}

TEST_F(X11OwnDesktop, AnEarlierDocksStateMovesOnceAndItsTilesOfferTheirWidgets)
{
    SessionProgram dock(*session);
    const QString home = dock.homeFolder();
    // Where an earlier Morvick kept the real dock's state: a calendar and
    // the system's terminal pinned, magnification off.
    const QString earlier = home + QStringLiteral("/data/morvick/simulated-system/home/Library/Preferences/app.morvick.Morvick.plist");
    QDir().mkpath(QFileInfo(earlier).absolutePath());
    const QStringList pinned{QUrl::fromLocalFile(calendarEntry).toString(),
                             QUrl::fromLocalFile(QStringLiteral("/usr/share/applications/debian-xterm.desktop")).toString()};
    const PlistDictionary values{
        {QStringLiteral("onboarding.completed.v1"), PlistValue(true)},
        {QStringLiteral("onboarding.automaticDockImportCompleted"), PlistValue(true)},
        {QStringLiteral("onboarding.folderImportCompleted"), PlistValue(true)},
        {QStringLiteral("dock.pinnedApps"), PlistValue(pinned)},
        {QStringLiteral("dock.preferences"), PlistValue(QByteArray(R"({"magnification":false})"))},
    };
    {
        QFile file(earlier);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(serializePropertyList(PlistValue(values), PlistFormat::Binary).value());
    }
    ASSERT_TRUE(startDock(dock));
    const QString calendar = tileKey(dock, QStringLiteral("org.gnome.Calendar"));
    ASSERT_FALSE(calendar.isEmpty()) << dock.ask("tiles", "tiles").toStdString();

    // The calendar's menu offers the calendar widgets; a terminal's, the
    // coding agent's, which runs in a terminal here.
    const QByteArray calendarMenu = menuOf(dock, calendar);
    EXPECT_TRUE(calendarMenu.contains("Calendar Widget;")) << calendarMenu.toStdString();
    EXPECT_TRUE(calendarMenu.contains("Week Calendar;")) << calendarMenu.toStdString();
    EXPECT_TRUE(calendarMenu.contains("Show in File Manager;")) << calendarMenu.toStdString();
    if (QFileInfo::exists(QStringLiteral("/usr/share/applications/debian-xterm.desktop"))) {
        const QString terminal = tileKey(dock, QStringLiteral("debian-xterm"));
        const QByteArray terminalMenu = menuOf(dock, terminal);
        EXPECT_TRUE(terminalMenu.contains("Claude Code Widget;")) << terminalMenu.toStdString();
    }
    ASSERT_TRUE(dock.quit());

    // Moved once, every value kept; the earlier simulated system is the
    // simulated desktop's own now.
    EXPECT_FALSE(QFileInfo::exists(earlier));
    const Result<PlistValue> moved = readPropertyListFile(SessionProgram::desktopPreferencesFile(home));
    ASSERT_TRUE(moved);
    const PlistDictionary now = moved->toDictionary().value_or(PlistDictionary());
    EXPECT_EQ(now.value(QStringLiteral("dock.pinnedApps")).toStringList(), pinned);
    EXPECT_TRUE(now.value(QStringLiteral("dock.preferences")).toData().value_or(QByteArray()).contains("\"magnification\":false"));
    EXPECT_FALSE(QFileInfo::exists(home + QStringLiteral("/data/morvick/simulated-system")));
}

TEST_F(X11OwnDesktop, ACalendarsTileTurnedIntoItsWidgetShowsTheDataServersEvent)
{
    if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty()
        || !QFileInfo::exists(QStringLiteral("/usr/libexec/evolution-source-registry"))
        || !QFileInfo::exists(QStringLiteral("/usr/libexec/evolution-calendar-factory")))
        GTEST_SKIP() << "dbus-daemon or evolution-data-server is not installed";
    // The user's session bus, on which the calendar server starts when first
    // called, keeping its files in a home of its own.
    QTemporaryDir serverHome;
    QProcess bus;
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
            const QString path = serverHome.filePath(QString::fromLatin1(name));
            QDir().mkpath(path);
            environment.insert(QString::fromLatin1(name), path);
        }
        environment.insert(QStringLiteral("HOME"), serverHome.path());
        environment.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("memory"));
        bus.setProcessEnvironment(environment);
        bus.start(QStringLiteral("dbus-daemon"),
                  {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        ASSERT_TRUE(bus.waitForStarted(10000) && bus.waitForReadyRead(10000));
    }
    const QByteArray address = bus.readLine().trimmed();
    ASSERT_FALSE(address.isEmpty());

    // An event later today in the server's own calendar, written as any
    // other program of the desktop would.
    const QByteArray savedBus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("DBUS_SESSION_BUS_ADDRESS", address);
    const QString title = QStringLiteral("Planning with Morvick");
    {
        std::unique_ptr<EdsCalendarStore> store = EdsCalendarStore::connect();
        ASSERT_TRUE(store);
        const std::optional<QString> calendar = store->defaultCalendarID(CalendarEntity::event);
        ASSERT_TRUE(calendar);
        const QDateTime now = QDateTime::currentDateTime();
        StoreEventWrite write;
        write.calendarID = *calendar;
        write.title = title;
        write.start = now.addSecs(20 * 60);
        write.end = now.addSecs(80 * 60);
        ASSERT_TRUE(store->saveEvent(std::nullopt, write, CalendarSpan::thisEvent));
    }

    SessionProgram dock(*session);
    ASSERT_TRUE(writeDockPreferences(dock.homeFolder(), {},
                                     {{QStringLiteral("dock.pinnedApps"), QStringList{QUrl::fromLocalFile(calendarEntry).toString()}},
                                      {QStringLiteral("onboarding.automaticDockImportCompleted"), true},
                                      {QStringLiteral("onboarding.folderImportCompleted"), true}}));
    dock.setEnvironment(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString::fromUtf8(address));
    dock.setEnvironment(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("memory"));
    ASSERT_TRUE(startDock(dock));
    const QString calendar = tileKey(dock, QStringLiteral("org.gnome.Calendar"));
    ASSERT_FALSE(calendar.isEmpty()) << dock.ask("tiles", "tiles").toStdString();
    // Nothing shows a calendar yet: the calendar module and the server's
    // client libraries are not loaded.
    EXPECT_FALSE(loadsLibrary(dock.pid(), "/calendar.so"));
    EXPECT_FALSE(loadsLibrary(dock.pid(), "/libecal-"));

    // The tile's menu; the pointer on its widget types, and a click on the
    // calendar widget.
    dock.send("show-menu " + calendar.toUtf8());
    const auto itemAt = [&](const QByteArray& text) {
        QPoint item;
        eventually([&] {
            const QList<QByteArray> words = dock.ask("menu-item " + text, "menu-item").trimmed().split(' ');
            if (words.size() != 3)
                return false;
            item = QPoint(words[1].toInt(), words[2].toInt());
            return true;
        });
        return item;
    };
    const QPoint types = itemAt("Widget Type");
    ASSERT_FALSE(types.isNull()) << dock.ask("menu-items", "menu-items").toStdString();
    session->movePointer(types);
    const QPoint widget = itemAt("Calendar Widget");
    ASSERT_FALSE(widget.isNull()) << dock.ask("menu-items", "menu-items").toStdString();
    session->movePointer(QPoint(widget.x(), types.y()));
    session->click(widget);

    // The tile is the live calendar, with the server's event.
    QByteArray values;
    EXPECT_TRUE(eventually([&] {
        values = dock.ask("widget-values", "widget-values");
        return QUrl::fromPercentEncoding(values).contains(title);
    }, ownDesktopStartTimeoutMs)) << values.toStdString();
    EXPECT_TRUE(loadsLibrary(dock.pid(), "/calendar.so"));
    EXPECT_TRUE(dock.quit());
    if (savedBus.isNull())
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    else
        qputenv("DBUS_SESSION_BUS_ADDRESS", savedBus);
    // The library's connection to the bus ends this process with SIGTERM
    // when the bus goes away: held off until the news of it has come.
    const auto previous = std::signal(SIGTERM, SIG_IGN);
    bus.terminate();
    bus.waitForFinished(5000);
    QDeadlineTimer told(1000);
    while (!told.hasExpired()) {
        QCoreApplication::processEvents();
        QThread::msleep(20);
    }
    std::signal(SIGTERM, previous);
}

TEST_F(X11OwnDesktop, ASoundServerStartedAfterTheDockAndRestartedIsFollowed)
{
    const QString pulseaudio = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
    if (pulseaudio.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("pactl")).isEmpty())
        GTEST_SKIP() << "pulseaudio is not installed";
    SessionProgram dock(*session);
    ASSERT_TRUE(writeDockPreferences(dock.homeFolder(), R"({"showStatusHUD": true})",
                                     {{"onboarding.automaticDockImportCompleted", true},
                                      {"onboarding.folderImportCompleted", true}}));
    ASSERT_TRUE(startDock(dock));
    ASSERT_TRUE(dock.sync(ownDesktopStartTimeoutMs));
    // No server: no output at all, nothing simulated.
    EXPECT_EQ(dock.ask("audio", "audio").trimmed(), QByteArray("audio none"));

    // The user's sound server, on its usual socket in the runtime folder.
    const QString runtime = folder(dock, "run");
    QProcess server;
    const auto startServer = [&] {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        environment.insert(QStringLiteral("HOME"), dock.homeFolder());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder(dock, "config"));
        environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        server.setProcessEnvironment(environment);
        server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        server.start(pulseaudio, {QStringLiteral("-n"), QStringLiteral("--daemonize=no"),
                                  QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--disable-shm=yes"),
                                  QStringLiteral("--use-pid-file=no"),
                                  QStringLiteral("-L"), QStringLiteral("module-null-sink sink_name=desk sink_properties='device.description=\"Desk Speakers\"'"),
                                  QStringLiteral("-L"), QStringLiteral("module-native-protocol-unix auth-anonymous=1")});
        return server.waitForStarted(10000);
    };
    const auto sinkVolume = [&] {
        QProcess pactl;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + runtime + QStringLiteral("/pulse/native"));
        pactl.setProcessEnvironment(environment);
        pactl.start(QStringLiteral("pactl"), {QStringLiteral("get-sink-volume"), QStringLiteral("desk")});
        pactl.waitForFinished(10000);
        return pactl.readAllStandardOutput().simplified();
    };
    const auto followed = [&] {
        return eventually([&] { return dock.ask("audio", "audio").contains("name=Desk Speakers"); }, ownDesktopStartTimeoutMs);
    };
    // A volume key moves the server's own sink.
    const auto keyMovesTheSink = [&] {
        const QByteArray before = sinkVolume();
        return eventually([&] {
            session->pressKey(ownDesktopLowerVolumeSym);
            return sinkVolume() != before && !sinkVolume().isEmpty();
        }, changeTimeoutMs);
    };

    ASSERT_TRUE(startServer());
    ASSERT_TRUE(followed()) << dock.ask("audio", "audio").toStdString();
    EXPECT_TRUE(keyMovesTheSink()) << sinkVolume().toStdString();
    // The HUD names the server's sink by its description (the pointer off
    // the dock, where a volume notice would not cover what it points at).
    // Up and down in turn, so that each press changes the level (a server
    // just come is quiet for a moment, and the level must not run out).
    session->movePointer(QPoint(5, 5));
    int presses = 0;
    EXPECT_TRUE(eventually([&] {
        const QByteArray hud = dock.ask("hud", "hud");
        if (hud.contains("visible=1 output=Desk Speakers"))
            return true;
        session->pressKey(++presses % 2 ? ownDesktopRaiseVolumeSym : ownDesktopLowerVolumeSym);
        QThread::msleep(100);
        return false;
    }, ownDesktopStartTimeoutMs)) << dock.ask("hud", "hud").toStdString();

    // The server dies: no output; it starts again: followed again.
    server.kill();
    server.waitForFinished(10000);
    EXPECT_TRUE(eventually([&] { return dock.ask("audio", "audio").trimmed() == "audio none"; }, changeTimeoutMs));
    ASSERT_TRUE(startServer());
    ASSERT_TRUE(followed()) << dock.ask("audio", "audio").toStdString();
    EXPECT_TRUE(keyMovesTheSink());
    server.terminate();
    server.waitForFinished(10000);
    // Its sound played on the server that is gone now: the quit must not
    // wait on it.
    EXPECT_TRUE(dock.quit());
}

} // namespace
