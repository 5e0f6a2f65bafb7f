#include "platform/UserDefaults.h"

#include "foundation/Scheduler.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QProcess>
#include <csignal>
#include <gtest/gtest.h>
#include <random>

namespace morvick {
namespace {

// What the saving process had said when it was killed.
struct Progress {
    qint64 saving = 0;
    qint64 saved = 0;
};

// Reads the process's lines until it has begun `saves` more saves.
Progress runUntil(QProcess& process, Progress progress, qint64 saves)
{
    const qint64 target = progress.saving + saves;
    while (progress.saving < target) {
        if (!process.canReadLine() && !process.waitForReadyRead(10'000))
            break;
        while (process.canReadLine()) {
            const QList<QByteArray> words = process.readLine().trimmed().split(' ');
            if (words.size() != 2)
                continue;
            (words[0] == "saving" ? progress.saving : progress.saved) = words[1].toLongLong();
        }
    }
    return progress;
}

TEST(UserDefaultsKillTest, ASaveKilledAtAnyMomentLeavesTheOldOrTheNewStateAndNothingBehind)
{
    test::TempFolder folder;
    std::random_device device;
    const unsigned seed = device();
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> saves(1, 6);

    qint64 lastSaved = 0;
    for (int round = 0; round < 6; ++round) {
        QProcess process;
        process.start(QStringLiteral(MORVICK_SAVING_PROCESS), { folder.path() });
        ASSERT_TRUE(process.waitForStarted(10'000));
        const Progress progress = runUntil(process, {}, saves(random));
        ::kill(pid_t(process.processId()), SIGKILL);
        ASSERT_TRUE(process.waitForFinished(10'000));
        ASSERT_GE(progress.saving, 1) << process.readAllStandardError().toStdString();

        // The next start: every file reads, the state is one that was whole,
        // and no temporary file is left.
        ManualScheduler scheduler;
        FileUserDefaultsStore store(folder.path(), scheduler);
        UserDefaults& defaults = store.standard();
        // Nothing is stored only while the very first save was cut short.
        const qint64 state = defaults.integerValue(QStringLiteral("state")).value_or(0);
        // At least what it said was saved; never older than the last round.
        EXPECT_GE(state, progress.saved) << "round " << round;
        EXPECT_GE(state, lastSaved) << "round " << round;
        QStringList files;
        if (state > 0) {
            const auto payload = defaults.dataValue(QStringLiteral("payload"));
            ASSERT_TRUE(payload) << "round " << round;
            EXPECT_EQ(*payload, QByteArray(64 * 1024, char('a' + state % 26))) << "round " << round;
            files.append(QStringLiteral("app.morvick.Morvick.plist"));
        }
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), files)
            << "round " << round;
        lastSaved = state;
    }
}

} // namespace
} // namespace morvick
