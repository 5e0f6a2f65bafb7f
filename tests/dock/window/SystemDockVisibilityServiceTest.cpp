/*
 * Tests how the system Dock is put out of the way and given back: its auto-hide goes through
 * System Events scripts, its reveal delay through the Dock's own defaults, followed by a Dock
 * restart. The user's earlier values are kept under two markers in the program's defaults until
 * they are restored. The fixture simulates the Dock, System Events and the clock, and works
 * synchronously. The last two tests cover quitting, where the restore must finish within a time
 * limit, first through the whole store and then with a real worker thread.
 */
#include "system/session/DesktopActivityGate.h"
#include "dock/window/SystemDockVisibilityService.h"
#include "foundation/Scheduler.h"
#include "platform/ScriptHost.h"
#include "platform/SimPlatform.h"
#include "platform/UserDefaults.h"
#include "platform/Workspace.h"
#include "platform/sim/SimDesktop.h"
#include "dock/model/DockStore.h"
#include "dock/model/DockStoreTestWorld.h"
#include "dock/model/DockStoreTermination.h"
#include "foundation/SerialWorker.h"
#include "platform/sim/SimScriptWorld.h"
#include "support/TestSupport.h"

#include <QObject>
#include <QSemaphore>
#include <gtest/gtest.h>

using namespace morvick;

namespace {

using Service = SystemDockVisibilityService;
const QString dockId = QStringLiteral("com.apple.dock");
const QString eventsId = QStringLiteral("com.apple.systemevents");

// The system Dock: System Events answers for its auto-hide, and the Dock
// process is counted when it is told to quit.
struct SystemDockWorld : ::testing::Test {
    SimPlatform platform;
    SimDesktop& desktop = platform.desktop();
    DesktopActivityGate gate;
    // Declared after the platform and the gate it refers to, so it is built after them and
    // destroyed before them.
    Service service{Service::Dependencies{platform.defaults(), platform.scriptHost(), platform.workspace(), gate}};
    QObject context;
    // The simulated auto-hide setting, which the read script returns. Tests also overwrite it
    // directly, even with a value that is no boolean.
    ScriptDescriptor autohide = ScriptDescriptor::boolean(false);
    QStringList scripts;
    QStringList failures;
    int dockRestarts = 0;

    SystemDockWorld()
    {
        SimInstalledApplication dock;
        dock.bundleIdentifier = dockId;
        dock.name = QStringLiteral("Dock");
        desktop.addApplication(dock);
        desktop.launch(dockId);
        // Brings the Dock back after each quit, as macOS does. Without it a second restart would
        // find no Dock to quit and dockRestarts would stop at 1.
        QObject::connect(&platform.workspace(), &Workspace::didTerminate, &context,
                         [this](const RunningApplicationInfo& application) {
                             if (application.bundleIdentifier == dockId) {
                                 ++dockRestarts;
                                 desktop.launch(dockId);
                             }
                         });
        desktop.scripting().addApplication(eventsId, QStringLiteral("System Events"));
        // Stands in for System Events: it records each script, answers the read script with the
        // current setting, and applies the hide and restore scripts to it. The restore script
        // carries the value at its end, so one ending in "true" leaves auto-hide on.
        desktop.scripting().respond(eventsId, [this](const QString& source) -> Result<ScriptDescriptor> {
            scripts << source;
            if (source == QLatin1String(Service::readScript))
                return autohide;
            if (source.startsWith(QLatin1String(Service::restoreScriptPrefix))) {
                autohide = ScriptDescriptor::boolean(source.endsWith(QLatin1String("true")));
                // The Dock's stored preference follows the scripted change, so both views of the
                // setting agree.
                dockDefaults().set(QStringLiteral("autohide"), PlistValue(*autohide.booleanValue()));
            } else if (source == QLatin1String(Service::hideScript)) {
                autohide = ScriptDescriptor::boolean(true);
                dockDefaults().set(QStringLiteral("autohide"), PlistValue(true));
            }
            return ScriptDescriptor::missingValue();
        });
    }

    UserDefaults& dockDefaults() { return platform.defaults().domain(dockId); }
    UserDefaults& ours() { return platform.defaults().standard(); }
    PlistValue delay() { return dockDefaults().persistentValue(QStringLiteral("autohide-delay")); }
    // The edges default to the bottom, where the simulated Dock stands unless a test sets its
    // orientation. Failures are collected instead of asserted, so a test can expect them.
    void request(bool hidden, QSet<QString> edges = {QStringLiteral("bottom")})
    {
        service.setSystemDockHidden(hidden, edges, &context, [this](const QString& message) { failures << message; });
        platform.manualScheduler().runDue(); // the Dock quits on the next turn
    }
};

TEST_F(SystemDockWorld, HidingAndRestoringRoundTripsTheUsersSettings)
{
    request(true);
    // The user's auto-hide was off, so false is saved. They had no delay at all, which is saved as
    // -1.0 and makes the restore remove the key rather than write a number.
    EXPECT_EQ(ours().persistentValue(QString::fromLatin1(Service::marker)), PlistValue(false));
    EXPECT_EQ(ours().persistentValue(QString::fromLatin1(Service::delayMarker)), PlistValue(-1.0));
    EXPECT_EQ(delay(), PlistValue(1000.0));
    EXPECT_EQ(dockRestarts, 1);
    EXPECT_EQ(autohide, ScriptDescriptor::boolean(true));

    request(true); // nothing more to do
    // The count stays at 1: a repeated hide must not quit the Dock again, nor save our own values
    // over the user's.
    EXPECT_EQ(dockRestarts, 1);

    request(false);
    EXPECT_EQ(autohide, ScriptDescriptor::boolean(false));
    EXPECT_FALSE(ours().persistentValue(QString::fromLatin1(Service::marker)).isValid());
    EXPECT_FALSE(ours().persistentValue(QString::fromLatin1(Service::delayMarker)).isValid());
    // The key is gone, not set to some default: the saved -1.0 meant there was none.
    EXPECT_FALSE(delay().isValid());
    EXPECT_EQ(dockRestarts, 2);
    EXPECT_TRUE(failures.isEmpty());
}

TEST_F(SystemDockWorld, AUserChangedDelayStandsAndOtherEdgesKeepTheDelayNormal)
{
    // The first hide saves this 0.5 and puts 1000 in its place. The 2.0 set afterwards is no
    // longer our value, so the restore leaves it alone, drops the saved 0.5 and does not restart
    // the Dock: dockRestarts stays at 1 from the hide.
    dockDefaults().set(QStringLiteral("autohide-delay"), PlistValue(0.5));
    request(true);
    dockDefaults().set(QStringLiteral("autohide-delay"), PlistValue(2.0)); // the user, meanwhile
    request(false);
    EXPECT_EQ(delay(), PlistValue(2.0));
    EXPECT_FALSE(ours().persistentValue(QString::fromLatin1(Service::delayMarker)).isValid());
    EXPECT_EQ(dockRestarts, 1);

    // The system Dock now stands left while only the bottom edge is asked for. Auto-hide is still
    // turned on, but the delay stays at the user's 2.0.
    dockDefaults().set(QStringLiteral("orientation"), PlistValue(QStringLiteral("left")));
    request(true, {QStringLiteral("bottom")});
    EXPECT_EQ(delay(), PlistValue(2.0));
    EXPECT_EQ(autohide, ScriptDescriptor::boolean(true));
}

TEST_F(SystemDockWorld, FailedStepsKeepTheSavedValuesForTheNextRestore)
{
    request(true);
    ASSERT_EQ(delay(), PlistValue(1000.0));

    // The restore runs the auto-hide script first and goes on to the delay only if that succeeds,
    // so one failing script holds up both.
    desktop.scripting().fail(eventsId, -1743, QStringLiteral("Not authorised."));
    request(false);
    EXPECT_EQ(failures, QStringList{QStringLiteral("Not authorised.")});
    // The step stopped before the delay: both saved values wait.
    EXPECT_TRUE(ours().persistentValue(QString::fromLatin1(Service::marker)).isValid());
    EXPECT_EQ(delay(), PlistValue(1000.0));

    desktop.scripting().clearFailure(eventsId);
    bool finished = false;
    // The saved values are enough to complete the earlier restore. With the synchronous worker the
    // callback has already run when finish returns, so no scheduler turn is needed.
    service.finish(true, &context, [&finished] { finished = true; });
    EXPECT_TRUE(finished);
    EXPECT_EQ(autohide, ScriptDescriptor::boolean(false));
    EXPECT_FALSE(delay().isValid());
    EXPECT_FALSE(ours().persistentValue(QString::fromLatin1(Service::delayMarker)).isValid());
}

TEST_F(SystemDockWorld, AnUnreadableAutoHideFailsTheHideInsteadOfGuessing)
{
    // Neither true nor false, so there is no value to save. The hide has to stop before it writes
    // a marker, a delay or runs the hide script, or a later restore would have nothing right to go
    // back to.
    autohide = ScriptDescriptor::text(QStringLiteral("maybe"));
    request(true);
    ASSERT_EQ(failures.size(), 1);
    EXPECT_FALSE(ours().persistentValue(QString::fromLatin1(Service::marker)).isValid());
    EXPECT_FALSE(delay().isValid());
    EXPECT_FALSE(scripts.contains(QString::fromLatin1(Service::hideScript)));

    gate.setSuspended(true); // nothing is scripted while nobody sees the desktop
    autohide = ScriptDescriptor::boolean(false);
    request(true);
    EXPECT_EQ(failures.size(), 2);
    // Still the one read from the first attempt: the second request failed at the gate, before any
    // script ran.
    EXPECT_EQ(scripts.count(QString::fromLatin1(Service::readScript)), 1);
}

TEST_F(SystemDockWorld, QuittingGivesTheDelayBackEvenWhenTheAutoHideCannotBe)
{
    request(true);
    ASSERT_EQ(delay(), PlistValue(1000.0));
    // One pass for each way the auto-hide can fail to come back. The gate and the script failure
    // are both cleared at the end of a pass, so the next one can hide again.
    for (bool inactive : {false, true}) {
        SCOPED_TRACE(inactive ? "desktop inactive: no script runs" : "the script fails");
        // The second pass needs this: the first finish used up the delay marker. The auto-hide
        // marker is still there, and must keep the user's false although auto-hide now reads true.
        request(true);
        dockDefaults().set(QStringLiteral("autohide-delay"), PlistValue(1000.0));
        if (inactive)
            gate.setSuspended(true);
        else
            desktop.scripting().fail(eventsId, -1712, QStringLiteral("AppleEvent timed out."));
        bool finished = false;
        // Unlike an ordinary restore, finish does not stop at the failed auto-hide. A delay of
        // 1000 left behind would keep the Dock out of reach after the program is gone.
        service.finish(true, &context, [&finished] { finished = true; });
        EXPECT_TRUE(finished);
        EXPECT_FALSE(delay().isValid()) << "the user had no delay of their own";
        EXPECT_FALSE(ours().persistentValue(QString::fromLatin1(Service::delayMarker)).isValid());
        // The auto-hide setting could not be given back: its saved value waits.
        EXPECT_EQ(ours().persistentValue(QString::fromLatin1(Service::marker)), PlistValue(false));
        gate.setSuspended(false);
        desktop.scripting().clearFailure(eventsId);
    }
}

TEST_F(SystemDockWorld, FinishWithoutRestoreOnlyGivesTheDelayBack)
{
    dockDefaults().set(QStringLiteral("autohide-delay"), PlistValue(0.2));
    request(true);
    bool finished = false;
    // Passing false leaves auto-hide on and its marker saved; only the delay returns, to the
    // user's 0.2.
    service.finish(false, &context, [&finished] { finished = true; });
    EXPECT_TRUE(finished);
    EXPECT_EQ(delay(), PlistValue(0.2));
    EXPECT_EQ(autohide, ScriptDescriptor::boolean(true));
    EXPECT_TRUE(ours().persistentValue(QString::fromLatin1(Service::marker)).isValid());
}

TEST(SystemDockQuit, TheStoresQuitStepWaitsForTheSystemDockAsLongAsItNeeds)
{
    test::DockStoreTestWorld world;
    world.desktop.scripting().addApplication(eventsId, QStringLiteral("System Events"));
    int scripts = 0;
    world.desktop.scripting().respond(eventsId, [&](const QString&) -> Result<ScriptDescriptor> {
        ++scripts;
        world.scheduler.advance(8.0); // a slow answer: time passes while it runs
        return ScriptDescriptor::missingValue();
    });
    DockStore& store = world.makeStore();
    store.start();
    world.scheduler.runDue();
    // As after a hide: the user's values are saved, the delay is ours.
    world.platform.defaults().standard().set(QString::fromLatin1(Service::marker), PlistValue(false));
    world.platform.defaults().standard().set(QString::fromLatin1(Service::delayMarker), PlistValue(-1.0));
    UserDefaults& dock = world.platform.defaults().domain(dockId);
    dock.set(QStringLiteral("autohide-delay"), PlistValue(Service::longDelay));
    // Starting the store may have run scripts of its own; only those of the quit step count.
    scripts = 0;

    // An empty optional means the callback never ran; one holding an invalid value means it ran
    // and the delay key was already removed, which the saved -1.0 calls for.
    std::optional<PlistValue> delayWhenDone;
    store.prepareForTermination([&] { delayWhenDone = dock.persistentValue(QStringLiteral("autohide-delay")); });
    world.scheduler.advance(Service::finishTimeLimit);
    EXPECT_EQ(scripts, 1);
    ASSERT_TRUE(delayWhenDone.has_value());
    EXPECT_FALSE(delayWhenDone->isValid()) << "the user's delay was back before the program quit";
}

// The script really runs on the service's own thread while the quit waits.
TEST(SystemDockQuit, WaitsLongEnoughForASlowSystemEventsScript)
{
    // The default mode is shared by the whole process, so it is threaded only while the service is
    // built and then put back for the other tests.
    SerialWorker::setDefaultMode(SerialWorker::Mode::Threaded);
    SimPlatform platform;
    DesktopActivityGate gate;
    // Held by pointer so that the test can end the service, and its thread, at a chosen moment.
    auto service = std::make_unique<Service>(
        Service::Dependencies{platform.defaults(), platform.scriptHost(), platform.workspace(), gate});
    SerialWorker::setDefaultMode(SerialWorker::Mode::Synchronous);

    // As after a hide: the user's values are saved, the delay is ours.
    platform.defaults().standard().set(QString::fromLatin1(Service::marker), PlistValue(false));
    platform.defaults().standard().set(QString::fromLatin1(Service::delayMarker), PlistValue(0.5));
    UserDefaults& dock = platform.defaults().domain(dockId);
    dock.set(QStringLiteral("autohide-delay"), PlistValue(Service::longDelay));

    // The two semaphores hold the worker inside the script: started tells the test that it got
    // there, answer lets it go on.
    QSemaphore started;
    QSemaphore answer;
    platform.desktop().scripting().addApplication(eventsId, QStringLiteral("System Events"));
    platform.desktop().scripting().respond(eventsId, [&](const QString&) -> Result<ScriptDescriptor> {
        started.release();
        answer.acquire(); // System Events takes its time
        return ScriptDescriptor::missingValue();
    });

    QObject owner;
    DockStoreTermination termination(platform.manualScheduler(), &owner, DockStore::terminationStepTimeout);
    termination.add(
        QStringLiteral("system Dock restore"),
        [&](std::function<void()> finished) { service->finish(true, &owner, std::move(finished)); },
        Service::finishTimeLimit);
    bool done = false;
    termination.run([&] { done = true; });

    // Waits in real time, up to 5 seconds, for the worker to reach the script. Only then does
    // moving the simulated clock show that the quit outlasts a running script.
    ASSERT_TRUE(started.tryAcquire(1, 5000));
    platform.manualScheduler().advance(DockStore::terminationStepTimeout * 2);
    EXPECT_FALSE(done) << "the common bound of a step is not enough for this one";
    // From here the worker continues on its own thread, so the end has to be waited for and cannot
    // be checked at once.
    answer.release();
    EXPECT_TRUE(test::waitUntil([&] { return done; }));
    // done alone would not prove success, since a step that ran out of time could also let the
    // quit go on.
    EXPECT_TRUE(termination.timedOut().isEmpty());
    EXPECT_EQ(dock.persistentValue(QStringLiteral("autohide-delay")), PlistValue(0.5));
    EXPECT_FALSE(platform.defaults().standard().persistentValue(QString::fromLatin1(Service::marker)).isValid());
    service.reset(); // the worker thread ends before the world it scripts
}

} // namespace
