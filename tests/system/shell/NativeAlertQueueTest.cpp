/*
 * Checks a queue that shows native alerts one after another. Presenting a message announces it at
 * once by a signal, and the alert itself follows on a later scheduler turn, so the tests turn the
 * scheduler by hand. The activity gate is looked at both before the announcement and again before
 * the alert, and a message that can't be shown stays in the pending list.
 */
#include "system/shell/NativeAlertQueue.h"

#include "foundation/Scheduler.h"
#include "platform/SimPlatform.h"
#include "platform/sim/SimAlerts.h"
#include "system/session/DesktopActivityGate.h"

#include <gtest/gtest.h>

namespace morvick {
namespace {

struct AlertWorld : ::testing::Test {
    SimPlatform platform;
    ManualScheduler& scheduler = platform.manualScheduler();
    SimAlerts& alerts = platform.simAlerts();
    DesktopActivityGate gate;
    NativeAlertQueue queue{platform.alerts(), gate, scheduler};
    int announcements = 0;

    AlertWorld()
    {
        QObject::connect(&queue, &NativeAlertQueue::willPresentNativeAlert, [this] { ++announcements; });
    }
    QStringList shownTexts() const
    {
        // The informative text is what the caller passed to present(); the message text is the
        // same fixed title for the alerts here.
        QStringList texts;
        for (const AlertRequest& request : alerts.shown())
            texts << request.informativeText;
        return texts;
    }
};

TEST_F(AlertWorld, MessagesShowOneAtATimeEachAnnouncedAndEqualOnesWaitOnce)
{
    // While the first alert is up, more arrive: one twice, one equal to the one on screen.
    bool once = false;
    // The hook runs while an alert is up, so these calls to present() come from inside runDue().
    // Without the flag, the second "first" would queue the messages again when its turn came, and
    // the queue would not run dry.
    alerts.setWhileShowing([this, &once](const AlertRequest& request) {
        if (request.informativeText == QLatin1String("first") && !std::exchange(once, true)) {
            queue.present(QStringLiteral("second"));
            queue.present(QStringLiteral("second"));
            // A message is compared with those waiting, not with the one on screen. So this one is
            // queued, while the repeated "second" is dropped.
            queue.present(QStringLiteral("first"));
        }
    });
    queue.present(QStringLiteral("first"));
    // The queue counts as presenting from the announcement on, before the scheduler has put up any
    // alert.
    EXPECT_TRUE(queue.isPresenting());
    EXPECT_EQ(announcements, 1);
    scheduler.runDue();
    scheduler.runDue();
    scheduler.runDue();
    EXPECT_EQ(shownTexts(), (QStringList{"first", "second", "first"}));
    EXPECT_EQ(announcements, 3);
    EXPECT_FALSE(queue.isPresenting());
    const AlertRequest& shown = alerts.shown().first();
    EXPECT_EQ(shown.messageText, QStringLiteral("Morvick"));
    EXPECT_EQ(shown.buttons, QStringList{"OK"});
}

TEST_F(AlertWorld, NothingShowsWhileInactiveAndNothingIsLost)
{
    gate.setSuspended(true);
    queue.present(QStringLiteral("a"));
    queue.present(QStringLiteral("a"));
    queue.present(QStringLiteral("b"));
    scheduler.runDue();
    EXPECT_TRUE(alerts.shown().isEmpty());
    EXPECT_EQ(queue.pending(), (QStringList{"a", "b"}));

    gate.setSuspended(false);
    // The test gives the queue its push after the gate opens; two turns then show the two
    // messages.
    queue.presentNext();
    scheduler.runDue();
    scheduler.runDue();
    EXPECT_EQ(shownTexts(), (QStringList{"a", "b"}));
}

TEST_F(AlertWorld, ADesktopGoneBetweenAnnouncementAndAlertPutsTheMessageBackFirst)
{
    queue.present(QStringLiteral("a"));
    gate.setSuspended(true);
    queue.present(QStringLiteral("b"));
    // "a" has been announced and taken off the list when the gate closes. This turn finds the gate
    // shut and puts it back at the front; at the end, the order would be b, a. Presenting ends
    // too, so a later call can start again.
    scheduler.runDue();
    EXPECT_TRUE(alerts.shown().isEmpty());
    EXPECT_EQ(queue.pending(), (QStringList{"a", "b"}));
    EXPECT_FALSE(queue.isPresenting());
}

} // namespace
} // namespace morvick
