/*
 * Checks how running processes are read from a folder laid out like /proc. The parser is tested
 * alone on single stat lines, then the whole table on a folder made by hand, and last on the real
 * system, where the test looks for itself.
 */
#include "platform/linux/LinuxProcessTable.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <unistd.h>

namespace morvick {
namespace {

TEST(LinuxProcessTableTest, StatLinesByTheirLastParenthesis)
{
    struct Case {
        QByteArray line;
        std::optional<ProcessRecord> expected;
    };
    // The fields wanted after the name are the parent, the process group and, past the session and
    // the terminal, the terminal's foreground group: 4200, 4242 and 4300 in the first row. A name
    // may hold spaces and parentheses, so it ends at the last ")", not the first. A line may stop
    // right after the foreground group, but not before it, and the process id must be a number.
    const QList<Case> cases = {
        {"4242 (bash) S 4200 4242 4242 34816 4300 4194304 0", ProcessRecord{4242, 4200, 4242, 4300, "bash"}},
        {"77 (my (odd) tool) R 1 77 77 0 -1 0", ProcessRecord{77, 1, 77, -1, "my (odd) tool"}},
        {"78 (two words) S 5 6 6 0 6 0", ProcessRecord{78, 5, 6, 6, "two words"}},
        {"79 () S 1 79 79 0 -1", ProcessRecord{79, 1, 79, -1, ""}},
        {"", std::nullopt},
        {"garbage", std::nullopt},
        {"80 (cut short) S 1", std::nullopt},
        {"x (bash) S 1 2 3 4 5", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LinuxProcessTable::parseStat(c.line), c.expected) << c.line.constData();
}

TEST(LinuxProcessTableTest, ReadsAFolderLaidOutAsProc)
{
    test::TempFolder root;
    const auto write = [&](int pid, const QByteArray& stat) {
        QDir(root.path()).mkpath(QString::number(pid));
        QFile file(root.path() + QStringLiteral("/%1/stat").arg(pid));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(stat);
    };
    write(10, "10 (xterm) S 1 10 10 0 -1 0\n");
    write(11, "11 (bash) S 10 11 11 34816 12 0\n");
    // A name the kernel cut: the command line names it whole.
    write(12, "12 (a-long-build-to) R 11 12 12 34816 12 0\n");
    {
        QFile cmdline(root.path() + QStringLiteral("/12/cmdline"));
        ASSERT_TRUE(cmdline.open(QIODevice::WriteOnly));
        // The arguments are separated by zero bytes, so the length is given: 26 for the path, 5
        // for "--all" and two zeros make 33. Otherwise the array would end at the first zero.
        cmdline.write(QByteArray("/usr/bin/a-long-build-tool\0--all\0", 33));
    }
    QDir(root.path()).mkpath(QStringLiteral("13")); // ended before its stat was read
    QDir(root.path()).mkpath(QStringLiteral("self"));
    const auto processes = LinuxProcessTable(root.path()).processes();
    ASSERT_TRUE(processes.has_value());
    // Folder 13 has no stat file and "self" is not a number; both are skipped without failing the
    // whole read.
    ASSERT_EQ(processes->size(), 3);
    EXPECT_EQ(processes->at(2).executable, QStringLiteral("/usr/bin/a-long-build-tool"));
    // A folder that cannot be read gives no value, which a caller can tell from an empty list.
    EXPECT_FALSE(LinuxProcessTable(root.path() + QStringLiteral("/missing")).processes().has_value());
}

TEST(LinuxProcessTableTest, TheRealTableHoldsThisProcess)
{
    const auto processes = LinuxProcessTable().processes();
    ASSERT_TRUE(processes.has_value());
    const int self = int(::getpid());
    // Matching the parent as well shows that the fields after the name are read from the right
    // places in a real stat line.
    EXPECT_TRUE(std::any_of(processes->cbegin(), processes->cend(),
                            [self](const ProcessRecord& p) { return p.pid == self && p.parent == int(::getppid()); }));
}

} // namespace
} // namespace morvick
