/*
 * Checks how desktop entry files become applications: which are present, which are shown, what
 * they are called and which icon they get. Tests write small entry files into a temporary user and
 * system folder, then read them through a DesktopEntries index, or one at a time with the static
 * read(). The order of the folders given to the index sets precedence, the user's first. The
 * interface language, the default locale and the desktop's name belong to the whole process, so
 * they are set with care and the first two are put back after use.
 */
#include "platform/FileReadScope.h"
#include "platform/linux/DesktopEntries.h"
#include "platform/linux/LinuxApplicationBundles.h"
#include "platform/linux/LinuxImages.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QLocale>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace morvick;

namespace {

// GIO reads which desktop this is once, at its first look: before any test.
const bool desktopEntriesTestDesktop = qputenv("XDG_CURRENT_DESKTOP", "MorvickTest");

// The body follows a header that already says Type=Application, so a body may give Type again, as
// the link case does, and the later line is the one that counts. Missing parent folders are made.
// A failed assertion here returns from this helper only, not from the test that called it.
void writeEntry(const QString& path, const QByteArray& body)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Desktop Entry]\nType=Application\n" + body);
}

struct DesktopEntriesTest : ::testing::Test {
    QTemporaryDir root;
    QString user, system;

    void SetUp() override
    {
        // Reading the flag confirms that the environment was set during static initialization,
        // before GIO could look at it.
        ASSERT_TRUE(desktopEntriesTestDesktop);
        user = root.filePath("home/applications");
        system = root.filePath("usr/applications");
        QDir().mkpath(user);
        QDir().mkpath(system);
    }
    // The interface language is static and would otherwise leak into the next test, so it is
    // cleared even when a test ends early.
    void TearDown() override { DesktopEntries::setInterfaceLanguage({}); }
};

// One row of the table. With present false the entry must not be found at all, and shown and name
// are then not compared. With present true and shown false it can be looked up but is left out of
// the installed applications.
struct EntryCase {
    const char* what;
    const char* userFile;   // relative to the user's folder, or empty
    QByteArray userBody;
    const char* systemFile; // relative to the system folder, or empty
    QByteArray systemBody;
    const char* id;
    bool present;
    bool shown;
    const char* name;
};

TEST_F(DesktopEntriesTest, ReadsTheFoldersAsTheDesktopDoes)
{
    const QList<EntryCase> cases = {
        {"a plain entry", "", {}, "plain.desktop", "Name=Plain\nExec=true\n", "plain", true, true, "Plain"},
        {"Hidden in the user's folder takes the system's away", "gone.desktop", "Name=Gone\nHidden=true\nExec=true\n",
         "gone.desktop", "Name=System\nExec=true\n", "gone", false, false, ""},
        {"NoDisplay is installed but not shown", "", {}, "quiet.desktop", "Name=Quiet\nNoDisplay=true\nExec=true\n",
         "quiet", true, false, "Quiet"},
        {"OnlyShowIn another desktop", "", {}, "other.desktop", "Name=Other\nOnlyShowIn=KDE;\nExec=true\n", "other",
         true, false, "Other"},
        {"NotShowIn this desktop", "", {}, "notme.desktop", "Name=NotMe\nNotShowIn=MorvickTest;\nExec=true\n", "notme",
         true, false, "NotMe"},
        {"OnlyShowIn this desktop", "", {}, "mine.desktop", "Name=Mine\nOnlyShowIn=MorvickTest;\nExec=true\n", "mine",
         true, true, "Mine"},
        {"TryExec missing", "", {}, "absent.desktop",
         "Name=Absent\nTryExec=/nonexistent/morvick-program\nExec=true\n", "absent", false, false, ""},
        {"Exec missing", "", {}, "noprogram.desktop", "Name=NoProgram\nExec=morvick-no-such-program\n", "noprogram",
         false, false, ""},
        {"the first folder wins a duplicate id", "dup.desktop", "Name=Users\nExec=true\n", "dup.desktop",
         "Name=Systems\nExec=true\n", "dup", true, true, "Users"},
        {"a subfolder joins the id", "", {}, "vendor/tool.desktop", "Name=Tool\nExec=true\n", "vendor-tool", true,
         true, "Tool"},
        {"a link is no application", "", {}, "link.desktop", "Type=Link\nName=Link\nURL=https://example.org\n", "link",
         false, false, ""},
    };
    // All the files are written before the index is built, so one scan meets every row at once.
    // File names and ids must therefore differ from row to row, except where a single row makes
    // the clash on purpose.
    for (const EntryCase& c : cases) {
        if (*c.userFile)
            writeEntry(QDir(user).filePath(c.userFile), c.userBody);
        if (*c.systemFile)
            writeEntry(QDir(system).filePath(c.systemFile), c.systemBody);
    }
    // The user's folder comes first, which is what lets its dup.desktop win and its Hidden entry
    // take the system's away.
    DesktopEntries entries({user, system});
    LinuxApplicationBundles bundles(entries);
    const QStringList installed = bundles.installedApplications();
    for (const EntryCase& c : cases) {
        SCOPED_TRACE(c.what);
        const auto entry = entries.entry(QString::fromLatin1(c.id));
        // Stops the test on a mismatch, since the lines below dereference the entry.
        ASSERT_EQ(entry.has_value(), c.present);
        if (!c.present)
            continue;
        EXPECT_EQ(entry->shown, c.shown);
        EXPECT_EQ(entry->name, QString::fromLatin1(c.name));
        // For example, quiet has an entry but must be missing from this list, while plain must be
        // in it.
        EXPECT_EQ(installed.contains(entry->path), c.shown);
        // The entry stands for the application's bundle.
        EXPECT_EQ(ApplicationBundles::bundleIdentifier(entry->path), QString::fromLatin1(c.id));
        EXPECT_EQ(ApplicationBundles::displayName(entry->path), QString::fromLatin1(c.name));
        // The lookup by id also finds entries that are not shown, so hiding one from lists does
        // not make it unknown.
        EXPECT_EQ(bundles.applicationForBundleIdentifier(QString::fromLatin1(c.id)), entry->path);
    }
}

TEST_F(DesktopEntriesTest, NamesFollowTheInterfaceLanguage)
{
    writeEntry(QDir(system).filePath("org.example.Editor.desktop"),
               "Name=Text Editor\nName[pt]=Editor de Texto\nName[fr]=Éditeur de texte\nGenericName=Editor\n"
               "GenericName[pt]=Editor\nKeywords=text;write;\nKeywords[pt]=texto;escrever;\nExec=true %F\n");
    const QString path = QDir(system).filePath("org.example.Editor.desktop");
    // The file has no pt_BR names, so the reader must fall back from the region to the plain
    // language, pt.
    DesktopEntries::setInterfaceLanguage(QStringLiteral("pt_BR"));
    auto entry = DesktopEntries::read(path);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->id, "org.example.Editor");
    EXPECT_EQ(entry->name, "Editor de Texto");
    EXPECT_EQ(entry->keywords, QStringList({"texto", "escrever"}));
    DesktopEntries::setInterfaceLanguage(QStringLiteral("fr"));
    EXPECT_EQ(DesktopEntries::read(path)->name, QString::fromUtf8("Éditeur de texte"));
    // No Spanish name exists, so the unmarked Name is used.
    DesktopEntries::setInterfaceLanguage(QStringLiteral("es"));
    EXPECT_EQ(DesktopEntries::read(path)->name, "Text Editor");
    // The executable is the program found on PATH with symbolic links resolved, and the %F
    // argument is not part of it.
    EXPECT_EQ(DesktopEntries::read(path)->executable, QFileInfo(QStandardPaths::findExecutable("true")).canonicalFilePath());
}

TEST_F(DesktopEntriesTest, ALanguageSwitchReadsTheNamesAgainAtOnce)
{
    // Copies the current default locale, to be put back at the end.
    const QLocale before;
    writeEntry(QDir(system).filePath("org.example.Editor.desktop"),
               "Name=Text Editor\nName[fr]=Éditeur de texte\nExec=true\n");
    QLocale::setDefault(QLocale(QStringLiteral("en")));
    DesktopEntries entries({system});
    ASSERT_EQ(entries.entry("org.example.Editor")->name, "Text Editor");
    int changes = 0;
    QObject::connect(&entries, &DesktopEntries::changed, [&changes] { ++changes; });

    // The switch tells every window first and sets the default locale last.
    QEvent change(QEvent::LanguageChange);
    // At this moment the default locale is still English. Names read again inside the event's own
    // handling would come out in the old language, so the index has to read them after the locale
    // is set.
    QCoreApplication::sendEvent(QCoreApplication::instance(), &change);
    QLocale::setDefault(QLocale(QStringLiteral("fr")));
    EXPECT_TRUE(test::waitUntil([&] { return entries.entry("org.example.Editor")->name == QString::fromUtf8("Éditeur de texte"); }, 5000));
    // One switch of language gives one signal, not one for the event and another for the names.
    EXPECT_EQ(changes, 1);
    QLocale::setDefault(before);
}

TEST_F(DesktopEntriesTest, FollowsEntriesAddedAndRemovedWhileRunning)
{
    writeEntry(QDir(system).filePath("first.desktop"), "Name=First\nExec=true\n");
    DesktopEntries entries({user, system});
    int changes = 0;
    QObject::connect(&entries, &DesktopEntries::changed, [&changes] { ++changes; });
    // This first look also shows the system's entry in force before the user's folder gets a file
    // of the same id.
    ASSERT_TRUE(entries.entry("first"));
    writeEntry(QDir(user).filePath("second.desktop"), "Name=Second\nExec=true\n");
    ASSERT_TRUE(test::waitUntil([&] { return entries.entry("second").has_value(); }, 10000));
    // The user's own entry hides the system's one by the same id.
    writeEntry(QDir(user).filePath("first.desktop"), "Name=First\nHidden=true\n");
    ASSERT_TRUE(test::waitUntil([&] { return !entries.entry("first").has_value(); }, 10000));
    QFile::remove(QDir(user).filePath("second.desktop"));
    ASSERT_TRUE(test::waitUntil([&] { return !entries.entry("second").has_value(); }, 10000));
    // Three steps changed the list: second added, first hidden, second removed. It is a lower
    // bound because one file write may be noticed more than once.
    EXPECT_GE(changes, 3);
}

TEST_F(DesktopEntriesTest, AUserFolderMadeLaterIsFollowed)
{
    // SetUp made this folder, so it is removed to let the index start without it. writeEntry()
    // then makes the folder and the file in quick succession, and the file must still be found.
    QDir(user).removeRecursively();
    DesktopEntries entries({user, system});
    writeEntry(QDir(user).filePath("late.desktop"), "Name=Late\nExec=true\n");
    ASSERT_TRUE(test::waitUntil([&] { return entries.entry("late").has_value(); }, 10000));
}

TEST_F(DesktopEntriesTest, IconsComeFromAPathTheThemeOrTheGenericIcon)
{
    QImage red(32, 32, QImage::Format_ARGB32);
    red.fill(Qt::red);
    const QString iconPath = root.filePath("red.png");
    ASSERT_TRUE(red.save(iconPath));
    writeEntry(QDir(system).filePath("painted.desktop"), "Name=Painted\nExec=true\nIcon=" + iconPath.toUtf8() + "\n");
    writeEntry(QDir(system).filePath("noicon.desktop"), "Name=NoIcon\nExec=true\nIcon=morvick-no-such-icon\n");
    // A path that is a FIFO is never opened: nothing would ever write to it.
    const QString fifo = root.filePath("fifo.png");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    writeEntry(QDir(system).filePath("fifo.desktop"), "Name=Fifo\nExec=true\nIcon=" + fifo.toUtf8() + "\n");

    LinuxImages images;
    // The icon is 32 pixels wide and 64 are asked for, so it must be scaled up to fill the size:
    // the centre pixel, at 32,32, has to be red.
    const QImage painted = images.applicationIcon(QDir(system).filePath("painted.desktop"), QSize(64, 64));
    ASSERT_EQ(painted.size(), QSize(64, 64));
    EXPECT_EQ(painted.pixelColor(32, 32), QColor(Qt::red));
    // Neither an unknown icon name nor the FIFO gives a picture, so both get the generic icon, at
    // the full size asked for.
    for (const char* name : {"noicon.desktop", "fifo.desktop"}) {
        SCOPED_TRACE(name);
        const QImage generic = images.applicationIcon(QDir(system).filePath(name), QSize(64, 64));
        EXPECT_EQ(generic.size(), QSize(64, 64));
        EXPECT_NE(generic.pixelColor(32, 32), QColor(Qt::red));
    }
    // A name the installed theme has is drawn from it.
    if (QIcon::hasThemeIcon(QStringLiteral("utilities-terminal"))) {
        writeEntry(QDir(system).filePath("term.desktop"), "Name=Term\nExec=true\nIcon=utilities-terminal\n");
        const QImage themed = images.applicationIcon(QDir(system).filePath("term.desktop"), QSize(48, 48));
        EXPECT_EQ(themed.size(), QSize(48, 48));
        // What the theme draws is not known here, so only a centre that is not transparent is
        // checked.
        EXPECT_NE(themed.pixelColor(24, 24).alpha(), 0);
    }
}

// A rebuild reads each entry once however often it asks; the next one sees
// what changed on disk.
TEST_F(DesktopEntriesTest, AnEntryIsReadOncePerReadScope)
{
    const QString path = QDir(system).filePath("once.desktop");
    writeEntry(path, "Name=First\nExec=true\nIcon=first\n");
    {
        const FileReadScope reads;
        ASSERT_EQ(DesktopEntries::read(path)->name, "First");
        writeEntry(path, "Name=Second\nExec=true\nIcon=second\n");
        EXPECT_EQ(DesktopEntries::read(path)->icon, "first") << "kept for the scope";
        // The id is part of what a kept read is found by, so the same path under another id does
        // not get the first answer.
        EXPECT_EQ(DesktopEntries::read(path, "other.id")->id, "other.id") << "another id is its own read";
    }
    // Outside any scope the file is read afresh. The scope opened below starts empty too, keeps
    // its first read, and so still answers after the file is removed.
    EXPECT_EQ(DesktopEntries::read(path)->name, "Second");
    const FileReadScope reads;
    EXPECT_EQ(DesktopEntries::read(path)->icon, "second");
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_TRUE(DesktopEntries::read(path).has_value()) << "kept for the scope";
}

} // namespace
