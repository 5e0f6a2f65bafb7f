/*
 * Drives a NativeAppActivityWatch against a simulated accessibility world and checks when its
 * callback runs. A test posts notifications on elements, moves the scheduler's clock by hand and
 * counts the calls that come out, so the interval is tested without real waiting. The last test
 * swaps in real worker threads and a second watch to check which thread delivers.
 */
#include "system/workspace/NativeAppActivityWatch.h"

#include "support/TestSupport.h"
#include "system/workspace/WorkspaceTestWorld.h"

#include <QCoreApplication>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>

namespace morvick {
namespace {

class NativeAppActivityWatchTest : public ::testing::Test {
protected:
    static constexpr int pid = 4242;

    NativeAppActivityWatchTest()
    {
        app = world.axWorld.addApplication(pid, QStringLiteral("Browser"));
        window = addWindow();
    }

    // Publishes the whole window list again under AXWindows but posts no notification, so a test
    // that wants the watch to learn of the window must post AXWindowCreated itself.
    AXElement addWindow()
    {
        const AXElement added = world.axWorld.add(app, QStringLiteral("AXWindow"));
        windows.append(added);
        world.axWorld.set(app, QStringLiteral("AXWindows"), AXValue(windows));
        return added;
    }
    void start(double interval = 0.25, bool exposesContent = false)
    {
        NativeActivityWatchOptions options;
        options.interval = interval;
        options.exposesContent = exposesContent;
        // onChanged is looked up at each delivery, so a test may set it after start(); left empty,
        // the delivery is just counted.
        watch.start(pid, options, [this]() {
            ++calls;
            if (onChanged)
                onChanged();
        });
    }
    void title(const AXElement& element) { world.axWorld.post(element, QStringLiteral("AXTitleChanged")); }

    test::WorkspaceTestWorld world;
    // Built from references into world, so it must be declared after it; it is then also destroyed
    // first.
    NativeAppActivityWatch watch{world.accessibility, world.scheduler, world.gate};
    AXElement app;
    AXElement window;
    QList<AXElement> windows;
    int calls = 0;
    std::function<void()> onChanged;
};

TEST_F(NativeAppActivityWatchTest, ABurstOfNotificationsCallsBackOnceAnIntervalAfterItsFirst)
{
    start(0.25);
    for (int i = 0; i < 5; ++i)
        title(window);
    world.scheduler.advance(0.1);
    for (int i = 0; i < 5; ++i)
        title(window);
    // The clock is now at 0.2 and reaches 0.3 below. The first burst at 0 makes the call due at
    // 0.25; had the second burst at 0.1 restarted the wait, it would be due at 0.35 and the count
    // would still be 0.
    world.scheduler.advance(0.1);
    EXPECT_EQ(calls, 0);
    world.scheduler.advance(0.1);
    EXPECT_EQ(calls, 1);
    world.scheduler.advance(1.0);
    EXPECT_EQ(calls, 1);
}

TEST_F(NativeAppActivityWatchTest, WindowsCreatedDuringABurstAreHeardFromTheNextDelivery)
{
    start(0.25);
    // Captured by reference and assigned only after the lambda is written; it must be filled
    // before the clock first advances.
    AXElement created;
    onChanged = [&]() {
        if (calls == 1)
            title(created); // arrives while the owner reads: one more call later
    };
    created = addWindow();
    world.axWorld.post(app, QStringLiteral("AXWindowCreated"));
    world.scheduler.advance(0.3);
    EXPECT_EQ(calls, 1);
    world.scheduler.advance(0.3);
    EXPECT_EQ(calls, 2);
}

TEST_F(NativeAppActivityWatchTest, StopSilencesTheWatchEvenWithADeliveryPending)
{
    start(0.25);
    title(window);
    // The title before stop() leaves a delivery waiting, the one after it tests that nothing is
    // heard any more.
    watch.stop();
    world.scheduler.advance(1.0);
    title(window);
    world.scheduler.advance(1.0);
    EXPECT_EQ(calls, 0);

    // Reusable after a stop; a negative interval delivers without delay.
    start(-1.0);
    title(window);
    world.scheduler.runDue();
    EXPECT_EQ(calls, 1);
}

TEST_F(NativeAppActivityWatchTest, AnInactiveDesktopAttachesNothingAndDropsNotifications)
{
    // Made settable before the first start, so the empty write list below is down to the suspended
    // gate.
    world.axWorld.setSettable(app, QStringLiteral("AXManualAccessibility"));
    world.axWorld.setSettable(app, QStringLiteral("AXEnhancedUserInterface"));
    world.gate.setSuspended(true);
    start(0.05, true);
    title(window);
    world.scheduler.advance(1.0);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(world.axWorld.attributeWrites().isEmpty());

    world.gate.setSuspended(false);
    start(0.05, true);
    // Suspended after attaching this time: the notification is dropped, not kept for later, so the
    // final count is 1.
    world.gate.setSuspended(true);
    title(window);
    world.scheduler.advance(1.0);
    EXPECT_EQ(calls, 0);
    world.gate.setSuspended(false);
    title(window);
    world.scheduler.advance(1.0);
    EXPECT_EQ(calls, 1);

    // Asked to expose its content: both switches, in this order.
    QStringList written;
    for (const auto& write : world.axWorld.attributeWrites())
        written << write.attribute;
    EXPECT_EQ(written, (QStringList{QStringLiteral("AXManualAccessibility"), QStringLiteral("AXEnhancedUserInterface")}));
}

TEST_F(NativeAppActivityWatchTest, OnRealThreadsNotificationsAreHeardOnTheMainThreadAndDeliveredOnTheQueue)
{
    test::ThreadedWorkers threads;
    NativeAppActivityWatch threaded { world.accessibility, world.scheduler, world.gate };
    std::atomic<int> delivered { 0 };
    std::atomic<QThread*> deliveredOn { nullptr };
    NativeActivityWatchOptions options;
    options.interval = 0.25;
    threaded.start(pid, options, [&]() {
        deliveredOn = QThread::currentThread();
        ++delivered;
    });

    // The attachment runs on the watch's queue; once it is in place, a
    // notification heard on the main thread arms the coalescing timer there.
    const int pending = world.scheduler.pendingCount();
    // Titles posted before the attachment is in place go unheard, so each poll posts another until
    // the scheduler holds one more entry than before.
    ASSERT_TRUE(test::waitUntil([&]() {
        title(window);
        return world.scheduler.pendingCount() > pending;
    }));
    // These join the delivery already armed, which is why exactly one call is expected.
    for (int i = 0; i < 5; ++i)
        title(window);
    QCoreApplication::processEvents();
    world.scheduler.advance(0.25);
    // The callback stores deliveredOn before raising the count, so a count above zero means the
    // thread pointer is set.
    ASSERT_TRUE(test::waitUntil([&]() { return delivered.load() > 0; }));
    EXPECT_EQ(delivered.load(), 1);
    ASSERT_NE(deliveredOn.load(), nullptr);
    EXPECT_NE(deliveredOn.load(), QThread::currentThread());
    EXPECT_EQ(deliveredOn.load()->objectName(), QString::fromLatin1(NativeAppActivityWatch::queueName));

    // Stopped with nothing pending: later notifications reach nobody.
    threaded.stop();
    title(window);
    QCoreApplication::processEvents();
    world.scheduler.advance(1.0);
    QCoreApplication::processEvents();
    EXPECT_EQ(delivered.load(), 1);
    EXPECT_EQ(calls, 0); // the fixture's own watch never started
}

} // namespace
} // namespace morvick
