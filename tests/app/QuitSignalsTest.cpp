#include "app/QuitSignals.h"

#include <QCoreApplication>
#include <QObject>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <gtest/gtest.h>
#include <thread>

namespace morvick {
namespace {

// Each case runs in a process of its own, started afresh.
struct QuitSignalsDeathTest : ::testing::Test {
    QuitSignalsDeathTest() { GTEST_FLAG_SET(death_test_style, "threadsafe"); }

    static void saveAndSay() { std::fputs("saved what could be saved\n", stderr); }
};

// The main thread is stuck where no event loop runs: the watchdog saves and
// ends the process by the signal once the grace is over.
TEST_F(QuitSignalsDeathTest, AStuckMainThreadStillEndsAfterSaving)
{
    EXPECT_EXIT(
        {
            QuitSignals::install();
            QObject context;
            QuitSignals::deliverTo(&context, [] {});
            QuitSignals::setWatchdog(0.3, &saveAndSay);
            std::raise(SIGTERM);
            std::this_thread::sleep_for(std::chrono::seconds(120)); // never takes it
            std::exit(0);
        },
        ::testing::KilledBySignal(SIGTERM), "saved what could be saved");
}

// The event loop took the first signal but the shutdown hangs: a second one
// ends the process at once.
TEST_F(QuitSignalsDeathTest, ASecondSignalEndsAHungShutdown)
{
    EXPECT_EXIT(
        {
            QuitSignals::install();
            QObject context;
            QuitSignals::deliverTo(&context, [] {
                std::raise(SIGINT);
                std::this_thread::sleep_for(std::chrono::seconds(120)); // the shutdown hangs
            });
            QuitSignals::setWatchdog(60, &saveAndSay);
            std::raise(SIGTERM);
            for (;;)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        },
        ::testing::KilledBySignal(SIGINT), "saved what could be saved");
}

// An orderly shutdown that takes longer than the grace is left alone once the
// loop has taken the signal.
TEST_F(QuitSignalsDeathTest, AnOrderlyShutdownIsNotCutShort)
{
    EXPECT_EXIT(
        {
            QuitSignals::install();
            QObject context;
            bool quitting = false;
            QuitSignals::deliverTo(&context, [&quitting] { quitting = true; });
            QuitSignals::setWatchdog(0.2, &saveAndSay);
            std::raise(SIGTERM);
            while (!quitting)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            std::this_thread::sleep_for(std::chrono::seconds(1)); // a slow, orderly shutdown
            QuitSignals::disarm();
            std::fputs("ended in order\n", stderr);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "ended in order");
}

} // namespace
} // namespace morvick
