/*
 * Checks how the program finds out what kind of copy it runs from, swaps that copy for a new one
 * and starts again. The tests build small installations in a temporary folder, with shell scripts
 * or plain text as the program. An update goes through makeStagingFolder, then the caller fills
 * that folder, then replace puts it in the old one's place; relaunch is a separate step that waits
 * for a given process to end.
 */
#include "platform/linux/LinuxProgramInstallation.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

namespace morvick {
namespace {

using Kind = ProgramInstallation::Kind;

void writeInstallationFile(const QString& path, const QByteArray& content, bool executable = false)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();
    // The relaunch test really runs its script, which needs the execute permission.
    if (executable)
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// The marker file in the folder above bin makes a copy the user's own. The build folder has the
// same shape without a marker, and the loose program has no bin folder at all, so both are
// Unmanaged.
TEST(LinuxProgramInstallation, OnlyAMarkedFolderOfTheUsersIsItsOwnToReplace)
{
    test::TempFolder temp;
    writeInstallationFile(temp.file("Morvick/bin/morvick"), "#!/bin/sh\n", true);
    writeInstallationFile(temp.file("Morvick/.morvick-installation"), "{\"version\": \"1.0.0\"}");
    writeInstallationFile(temp.file("build/bin/morvick"), "#!/bin/sh\n", true);
    writeInstallationFile(temp.file("loose/morvick"), "#!/bin/sh\n", true);

    const ProgramInstallation::Copy own = LinuxProgramInstallation(temp.file("Morvick/bin/morvick")).runningCopy();
    EXPECT_EQ(own.kind, Kind::UserFolder);
    // The root is reported with symbolic links resolved, so the expected path has to be resolved
    // too; the temporary folder itself may lie behind a link.
    EXPECT_EQ(own.root, QFileInfo(temp.file("Morvick")).canonicalFilePath());
    EXPECT_EQ(LinuxProgramInstallation(temp.file("build/bin/morvick")).runningCopy().kind, Kind::Unmanaged);
    EXPECT_EQ(LinuxProgramInstallation(temp.file("loose/morvick")).runningCopy().kind, Kind::Unmanaged);
    EXPECT_EQ(LinuxProgramInstallation(QStringLiteral("/usr/bin/env")).runningCopy().kind, Kind::System);
}

TEST(LinuxProgramInstallation, ReplacingSwapsTheWholeFolderAndLeavesNothingBehind)
{
    test::TempFolder temp;
    writeInstallationFile(temp.file("Morvick/bin/morvick"), "old", true);
    writeInstallationFile(temp.file("Morvick/only-in-old"), "x");
    LinuxProgramInstallation installation(temp.file("Morvick/bin/morvick"));
    const Result<QString> staged = installation.makeStagingFolder(temp.file("Morvick"));
    ASSERT_TRUE(staged);
    // The staging folder lies beside the installation, under the same parent, where a folder can
    // normally be moved by a rename instead of a copy.
    EXPECT_EQ(QFileInfo(*staged).absolutePath(), QFileInfo(temp.file("Morvick")).absolutePath());
    writeInstallationFile(*staged + "/bin/morvick", "new", true);

    ASSERT_TRUE(installation.replace(temp.file("Morvick"), *staged));
    QFile program(temp.file("Morvick/bin/morvick"));
    ASSERT_TRUE(program.open(QIODevice::ReadOnly));
    EXPECT_EQ(program.readAll(), "new");
    // A file that existed only in the old copy is gone, so the folder was exchanged and not
    // merged.
    EXPECT_FALSE(QFileInfo::exists(temp.file("Morvick/only-in-old")));
    // Hidden entries are listed as well, because a leftover staging folder could have a name that
    // starts with a dot.
    EXPECT_EQ(QDir(temp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({"Morvick"}));

    // A staging folder that is gone cannot replace anything: the copy stays.
    EXPECT_FALSE(installation.replace(temp.file("Morvick"), temp.file(".morvick-update-gone00")));
    EXPECT_TRUE(QFileInfo::exists(temp.file("Morvick/bin/morvick")));
}


TEST(LinuxProgramInstallation, TheRestartStartsTheProgramOnceTheOldProcessHasEnded)
{
    test::TempFolder temp;
    // The "new program" notes its arguments; a quote or a space in them stays one argument.
    writeInstallationFile(temp.file("Morvick/bin/morvick"),
                          "#!/bin/sh\nprintf '%s|' \"$@\" > \"$(dirname \"$0\")/../started\"\n", true);
    QProcess old;
    // Stands for the old program. Its one second of life is the time in which the check below must
    // still find nothing started.
    old.start(QStringLiteral("/bin/sleep"), {QStringLiteral("1")});
    ASSERT_TRUE(old.waitForStarted());
    LinuxProgramInstallation installation(temp.file("Morvick/bin/morvick"), old.processId());
    ASSERT_TRUE(installation.relaunch(temp.file("Morvick/bin/morvick"), {"--a b", "it's; $(true)"}));
    EXPECT_FALSE(QFileInfo::exists(temp.file("Morvick/started"))) << "not while the old process runs";
    // This also reaps the child. Until then an ended process keeps its id as a zombie and can
    // still look alive to whoever waits for it.
    ASSERT_TRUE(old.waitForFinished(5000));
    // Waits for content, not for the file: the shell creates the empty file before printf writes
    // to it. A new QFileInfo is made on each try because one object keeps its first answer.
    ASSERT_TRUE(test::waitUntil([&] { return QFileInfo(temp.file("Morvick/started")).size() > 0; }, 10000));
    QFile started(temp.file("Morvick/started"));
    ASSERT_TRUE(started.open(QIODevice::ReadOnly));
    // The script's printf puts "|" after each argument, so two bars mean two arguments. The
    // "$(true)" arrives as text, which shows that no shell expanded it on the way.
    EXPECT_EQ(started.readAll(), "--a b|it's; $(true)|");

    // A program that does not exist is reported to the caller at once.
    EXPECT_FALSE(installation.relaunch(temp.file("Morvick/bin/missing"), {}));
}

} // namespace
} // namespace morvick
