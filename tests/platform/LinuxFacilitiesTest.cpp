/*
 * Checks the Linux helpers that rely on the environment, on files in the user's folders and on the
 * kernel's memory pressure text. The file tests build their own temporary home and hand its paths
 * to the code, so the real desktop settings stay untouched. Memory pressure is polled through a
 * manual scheduler, where time moves only when the test advances it. Several cases check refusals:
 * a relative path, a missing program, a pipe in place of a file or text that cannot be parsed.
 */
#include "foundation/Scheduler.h"
#include "platform/linux/DesktopEntries.h"
#include "platform/linux/LinuxIconTheme.h"
#include "platform/linux/LinuxLoginItem.h"
#include "platform/linux/LinuxMemoryPressure.h"
#include "platform/linux/PasswordDatabase.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace morvick;

TEST(LinuxHome, IsHomeAsOtherProgramsReadIt)
{
    // HOME belongs to the whole process, so it is kept here and put back before the first check. A
    // failed assertion then cannot leave a changed value to later tests.
    const QByteArray saved = qgetenv("HOME");
    qputenv("HOME", "/elsewhere/./user/");
    const QString fromEnvironment = realHomeDirectory();
    // A relative or missing HOME names no place: the password database's.
    qputenv("HOME", "relative");
    const QString fromDatabase = realHomeDirectory();
    qunsetenv("HOME");
    const QString unset = realHomeDirectory();
    qputenv("HOME", saved);

    // The path is tidied as well as taken over: the "." step and the trailing slash are gone.
    EXPECT_EQ(fromEnvironment, QStringLiteral("/elsewhere/user"));
    const passwd* entry = ::getpwuid(::getuid());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(fromDatabase, QDir::cleanPath(QString::fromLocal8Bit(entry->pw_dir)));
    EXPECT_EQ(unset, fromDatabase);
}

TEST(LinuxLoginItem, WritesAndRemovesTheAutostartEntry)
{
    test::TempFolder home;
    // The name holds a space, double quotes and a percent sign, each of which has a meaning of its
    // own in an Exec line.
    const QString program = home.file("bin/Mor vick \"100%\"");
    QDir().mkpath(home.file("bin"));
    {
        QFile exe(program);
        ASSERT_TRUE(exe.open(QIODevice::WriteOnly));
        // The file needs no content, but it must be executable to count as a program that can be
        // started.
        exe.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    LinuxLoginItem item(home.file(".config"), program);
    int changed = 0;
    QObject::connect(&item, &LoginItem::statusChanged, [&] { ++changed; });
    EXPECT_EQ(item.status(), LoginItem::Status::NotRegistered);

    ASSERT_TRUE(item.registerItem());
    EXPECT_EQ(item.entryPath(), home.file(".config/autostart/morvick.desktop"));
    EXPECT_EQ(item.status(), LoginItem::Status::Enabled);
    QFile entry(item.entryPath());
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    const QByteArray text = entry.readAll();
    EXPECT_TRUE(text.startsWith("[Desktop Entry]\n"));
    // Quoted, inner quote escaped for the command line and again for the file, % doubled.
    const QByteArray expectedExec
        = "Exec=\"" + QFile::encodeName(home.file("bin/Mor vick ")) + "\\\\\"100%%\\\\\"\"\n";
    // In the file each inner quote appears as two backslashes and a quote. One backslash is for
    // the command line's quoting, and the second keeps the first through the reading of the file's
    // string escapes.
    EXPECT_TRUE(text.contains(expectedExec)) << text.toStdString();
    // Hidden files are counted too, so a temporary file left behind by the writing would show up
    // here.
    EXPECT_EQ(QDir(home.file(".config/autostart")).entryList(QDir::Files | QDir::Hidden).size(), 1);

    ASSERT_TRUE(item.unregisterItem());
    EXPECT_FALSE(QFile::exists(item.entryPath()));
    EXPECT_EQ(item.status(), LoginItem::Status::NotRegistered);
    EXPECT_TRUE(item.unregisterItem()); // nothing to remove is fine
    // One change for registering and one for removing. The second removal succeeds but alters
    // nothing, so it sends no signal.
    EXPECT_EQ(changed, 2);
}

TEST(LinuxLoginItem, RefusesWhatCannotBeStartedSafely)
{
    test::TempFolder home;
    LinuxLoginItem missing(home.file(".config"), home.file("nothing-here"));
    EXPECT_EQ(missing.status(), LoginItem::Status::NotFound);
    EXPECT_FALSE(missing.registerItem());
    EXPECT_FALSE(QFile::exists(missing.entryPath()));
    // A line break in the path would end the Exec line and let the rest count as a key of its own,
    // here Hidden=true. No entry is made at all.
    EXPECT_FALSE(LinuxLoginItem::desktopEntry("/opt/morvick\nHidden=true"));
    EXPECT_FALSE(LinuxLoginItem::desktopEntry("relative/morvick"));
}

// A FIFO where the desktop keeps a file would hold a reader forever: every
// file read from the desktop's folders is taken only when it is a regular
// one, opened without waiting.
TEST(DesktopFolderFiles, AFifoInPlaceOfAFileIsReadAsNoFile)
{
    test::TempFolder home;
    // Uses EXPECT because the lambda returns a value, and ASSERT works only in functions that
    // return nothing.
    auto fifo = [&](const QString& relative) {
        const QString path = home.file(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        EXPECT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0) << relative.toStdString();
        return path;
    };
    auto write = [&](const QString& relative, const QByteArray& text) {
        const QString path = home.file(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return path;
    };

    EXPECT_EQ(LinuxIconTheme::gtkSettingsTheme(fifo("config/gtk-3.0/settings.ini")), QString());
    EXPECT_EQ(LinuxIconTheme::gtkSettingsTheme(write("config/gtk-4.0/settings.ini",
                                                     "[Settings]\ngtk-icon-theme-name=Papirus\n")),
              QStringLiteral("Papirus"));

    const QString program = write("bin/morvick", "");
    QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    LinuxLoginItem item(home.file(".config"), program);
    fifo(".config/autostart/morvick.desktop");
    // The pipe has the entry's exact name, so a check for mere existence would report the item as
    // enabled.
    EXPECT_EQ(item.status(), LoginItem::Status::NotRegistered);
    ASSERT_TRUE(item.registerItem()); // the FIFO is replaced by the entry
    EXPECT_EQ(item.status(), LoginItem::Status::Enabled);

    const QString applications = home.file("applications");
    fifo("applications/stuck.desktop");
    write("applications/fine.desktop", "[Desktop Entry]\nType=Application\nName=Fine\nExec=true\n");
    EXPECT_FALSE(DesktopEntries::read(home.file("applications/stuck.desktop")));
    DesktopEntries entries({applications});
    // One unreadable neighbour must not stop the folder from being read: the good entry is still
    // found.
    EXPECT_TRUE(entries.entry(QStringLiteral("fine")));
    EXPECT_FALSE(entries.entry(QStringLiteral("stuck")));
}

TEST(LinuxMemoryPressure, ReadsLevelsFromPressureStallText)
{
    struct Case {
        const char* text;
        std::optional<MemoryPressure::Level> level;
    };
    const Case cases[] = {
        { "some avg10=0.00 avg60=0.00 avg300=0.00 total=0\nfull avg10=0.00 avg60=0.00 avg300=0.00 total=0\n",
            MemoryPressure::Level::Normal },
        { "some avg10=12.50 avg60=3.00 avg300=1.00 total=99\nfull avg10=1.00 avg60=0 avg300=0 total=1\n",
            MemoryPressure::Level::Warning },
        { "some avg10=20.00 avg60=3.00 avg300=1.00 total=99\nfull avg10=15.00 avg60=0 avg300=0 total=1\n",
            MemoryPressure::Level::Critical },
        { "some avg10=55.00 avg60=3.00 avg300=1.00 total=99\n", MemoryPressure::Level::Critical },
        { "garbage", std::nullopt },
        { "", std::nullopt },
    };
    // Either line can raise the level. With "some" at 20 it is "full" at 15 that makes it
    // critical, while "some" at 55 does so with no "full" line. Text without figures gives no
    // level, which is not the same as normal.
    for (const Case& c : cases)
        EXPECT_EQ(LinuxMemoryPressure::levelFromText(c.text), c.level) << c.text;
}

TEST(LinuxMemoryPressure, RaisesOncePerRiseAndNeverWithoutTheFile)
{
    test::TempFolder folder;
    const QString path = folder.file("memory");
    auto write = [&](const char* text) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    };
    write("some avg10=0.00 avg60=0 avg300=0 total=0\nfull avg10=0.00 avg60=0 avg300=0 total=0\n");
    ManualScheduler scheduler;
    // The interval of 5.0 matches the steps of advance(5.0) below, so each step brings one reading
    // of the file. The file is written beforehand so that the first level is normal.
    LinuxMemoryPressure pressure(scheduler, nullptr, path, 5.0);
    std::vector<MemoryPressure::Level> raised;
    QObject::connect(&pressure, &MemoryPressure::pressureRaised,
                     [&](MemoryPressure::Level level) { raised.push_back(level); });
    scheduler.advance(5.0);
    write("some avg10=15.00 avg60=0 avg300=0 total=0\nfull avg10=0.00 avg60=0 avg300=0 total=0\n");
    scheduler.advance(5.0);
    scheduler.advance(5.0); // still warning: no second signal
    write("some avg10=50.00 avg60=0 avg300=0 total=0\nfull avg10=20.00 avg60=0 avg300=0 total=0\n");
    scheduler.advance(5.0);
    // Four readings give normal, warning, warning and critical. Only the two rises are reported,
    // in that order.
    EXPECT_EQ(raised, (std::vector{MemoryPressure::Level::Warning, MemoryPressure::Level::Critical}));
    pressure.returnFreedMemory(); // must simply not crash

    LinuxMemoryPressure absent(scheduler, nullptr, folder.file("no-such-file"), 5.0);
    bool fired = false;
    QObject::connect(&absent, &MemoryPressure::pressureRaised, [&] { fired = true; });
    // Long enough for twelve intervals of 5.0, so the silence is not just a reading that had yet
    // to come.
    scheduler.advance(60.0);
    EXPECT_FALSE(fired);
}
