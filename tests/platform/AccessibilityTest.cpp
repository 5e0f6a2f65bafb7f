/*
 * Exercises the accessibility client against a simulated world that holds the element tree, the
 * trust state, delays, injected faults and observer registrations. The fixture builds one small
 * application tree; its tests then change the world directly and check what the client reports
 * back. Client calls give a value or an AXError, and many checks compare the error itself.
 * Simulated waiting goes to a counter in the fixture, so time-outs are checked as exact sums.
 * Observers report through a Qt signal, which is why the later tests are also about object
 * lifetime and threads.
 */
#include "platform/sim/SimAccessibility.h"
#include "platform/sim/SimAccessibilityWorld.h"
#include "platform/sim/SimFaults.h"

#include <QCoreApplication>
#include <QThread>
#include <gtest/gtest.h>

using namespace morvick;

namespace {

// The tree is application, menu bar, Product, Build, with one window as a second child of the
// application. gtest makes a new fixture object for each test, so no change to the world or to the
// counter leaks from one test into the next.
class AccessibilityTest : public ::testing::Test {
protected:
    static constexpr int pid = 321;

    // Builds from the top down, because add needs its parent to exist and returns the element that
    // serves as parent of the next one.
    AccessibilityTest()
    {
        app = world.addApplication(pid, QStringLiteral("Xcode"));
        menuBar = world.add(app, QStringLiteral("AXMenuBar"));
        productMenu = world.add(menuBar, QStringLiteral("AXMenuBarItem"), QStringLiteral("Product"));
        buildItem = world.add(productMenu, QStringLiteral("AXMenuItem"), QStringLiteral("Build"));
        window = world.add(app, QStringLiteral("AXWindow"), QStringLiteral("Organizer"));
        // The sink gets simulated seconds and sums them. It captures this, which holds as long as
        // the world is a member and dies together with the fixture.
        world.setTimeSink([this](double seconds) { spent += seconds; });
    }

    // Members are constructed in the order written: the world is built from faults and the client
    // from the world, so neither may move above what it takes.
    SimFaults faults;
    SimAccessibilityWorld world{faults};
    SimAccessibility accessibility{world};
    AXElement app, menuBar, productMenu, buildItem, window;
    // Seconds reported since construction, or since a test last put it back to zero.
    double spent = 0.0;
};

TEST_F(AccessibilityTest, ReadsAttributesAndTreeStructure)
{
    world.set(buildItem, QString::fromLatin1(ax::enabled), true);
    world.set(buildItem, QString::fromLatin1(ax::menuItemCmdChar), QStringLiteral("B"));
    // Storing an empty AXValue makes the attribute exist without a value. That is what separates
    // the noValue answer below from attributeUnsupported for a name that was never set.
    world.set(buildItem, QString::fromLatin1(ax::value), AXValue());

    // The test sets none of the attributes read in these four checks; the answers have to follow
    // from the add calls in the fixture.
    EXPECT_EQ(accessibility.element(app, QString::fromLatin1(ax::menuBar)), menuBar);
    EXPECT_EQ(accessibility.elements(app, QString::fromLatin1(ax::windows)), QList<AXElement>{window});
    EXPECT_EQ(accessibility.elements(menuBar, QString::fromLatin1(ax::children)), QList<AXElement>{productMenu});
    EXPECT_EQ(accessibility.element(buildItem, QString::fromLatin1(ax::parent)), productMenu);
    EXPECT_EQ(accessibility.text(buildItem, QString::fromLatin1(ax::title)), QStringLiteral("Build"));
    EXPECT_EQ(accessibility.text(buildItem, QString::fromLatin1(ax::role)), QStringLiteral("AXMenuItem"));
    EXPECT_EQ(accessibility.flag(buildItem, QString::fromLatin1(ax::enabled)), true);
    EXPECT_EQ(accessibility.text(buildItem, QString::fromLatin1(ax::menuItemCmdChar)), QStringLiteral("B"));
    // A present-but-empty value and an attribute the element lacks differ.
    EXPECT_EQ(accessibility.copyAttributeValue(buildItem, QString::fromLatin1(ax::value)).error(), AXError::noValue);
    EXPECT_EQ(accessibility.copyAttributeValue(buildItem, QStringLiteral("AXStatusLabel")).error(),
              AXError::attributeUnsupported);
    // Elements are values with identity.
    EXPECT_EQ(qHash(AXElement::application(pid)), qHash(app));
    EXPECT_NE(buildItem, productMenu);
}

TEST_F(AccessibilityTest, PressRunsItsEffectAndSettableAttributesChange)
{
    int presses = 0;
    // The closure runs inside performAction, so the count can be checked straight after the call.
    // Raise gets no such registration and therefore ends in actionUnsupported.
    world.setAction(buildItem, QString::fromLatin1(ax::press), [&] { ++presses; });
    world.setSettable(app, QString::fromLatin1(ax::manualAccessibility));

    ASSERT_TRUE(accessibility.performAction(buildItem, QString::fromLatin1(ax::press)));
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(accessibility.actionNames(buildItem), QStringList{QStringLiteral("AXPress")});
    EXPECT_EQ(accessibility.performAction(buildItem, QString::fromLatin1(ax::raise)).error(),
              AXError::actionUnsupported);

    EXPECT_EQ(accessibility.isAttributeSettable(app, QString::fromLatin1(ax::manualAccessibility)), true);
    ASSERT_TRUE(accessibility.setAttributeValue(app, QString::fromLatin1(ax::manualAccessibility), true));
    EXPECT_EQ(world.value(app, QString::fromLatin1(ax::manualAccessibility)), AXValue(true));
    // The title of Build was never made settable. A refused write must also leave the old text in
    // place, which the next check reads back.
    EXPECT_FALSE(accessibility.setAttributeValue(buildItem, QString::fromLatin1(ax::title), QStringLiteral("x")));
    EXPECT_EQ(accessibility.text(buildItem, QString::fromLatin1(ax::title)), QStringLiteral("Build"));
}

TEST_F(AccessibilityTest, SlowElementAnswersCannotCompletePastTheCallersTimeout)
{
    world.setDelay(menuBar, 0.5);

    // Within the default time-out the slow answer still comes, after its delay.
    EXPECT_TRUE(accessibility.copyAttributeValue(menuBar, QString::fromLatin1(ax::children)));
    EXPECT_DOUBLE_EQ(spent, 0.5);

    // Cleared so that the next sum covers a single call.
    spent = 0.0;
    // 0.03 is shorter than the 0.5 delay, so the read gives up, and the time spent is the caller's
    // 0.03 and not the element's 0.5.
    ASSERT_TRUE(accessibility.setMessagingTimeout(menuBar, 0.03));
    EXPECT_EQ(accessibility.copyAttributeValue(menuBar, QString::fromLatin1(ax::children)).error(),
              AXError::cannotComplete);
    EXPECT_DOUBLE_EQ(spent, 0.03);

    // A global time-out applies where no element time-out was set.
    world.setApplicationDelay(pid, 0.2);
    // Setting the time-out on the system-wide element makes it global. Build has no time-out of
    // its own, and 0.1 lies below the application's delay of 0.2, so its read cannot complete.
    ASSERT_TRUE(accessibility.setMessagingTimeout(accessibility.systemWideElement(), 0.1));
    EXPECT_EQ(accessibility.copyAttributeValue(buildItem, QString::fromLatin1(ax::title)).error(),
              AXError::cannotComplete);

    // Armed for one call. The delay is set to zero as well, so the first read can fail through the
    // fault alone, and the second one shows that the fault is used up.
    faults.arm(QStringLiteral("accessibility.copyAttribute"), SimFault::timeout(1));
    world.setApplicationDelay(pid, 0.0);
    EXPECT_EQ(accessibility.copyAttributeValue(app, QString::fromLatin1(ax::title)).error(), AXError::cannotComplete);
    EXPECT_TRUE(accessibility.copyAttributeValue(app, QString::fromLatin1(ax::title)));
}

TEST_F(AccessibilityTest, UntrustedProcessIsRefusedAndPromptIsRecorded)
{
    world.setTrusted(false);
    // The argument chooses whether the user is prompted. The answer is false both times; the count
    // goes from 0 to 1 only with the second call.
    EXPECT_FALSE(accessibility.isProcessTrusted(false));
    EXPECT_EQ(world.promptCount(), 0);
    EXPECT_FALSE(accessibility.isProcessTrusted(true));
    EXPECT_EQ(world.promptCount(), 1);

    EXPECT_EQ(accessibility.copyAttributeValue(app, QString::fromLatin1(ax::title)).error(), AXError::apiDisabled);
    // Build has no press action in this test, yet the error is apiDisabled and not
    // actionUnsupported: trust is checked before the action is looked up.
    EXPECT_EQ(accessibility.performAction(buildItem, QString::fromLatin1(ax::press)).error(), AXError::apiDisabled);
    EXPECT_EQ(accessibility.createObserver(pid).error(), AXError::apiDisabled);
}

TEST_F(AccessibilityTest, RemovedElementsAndUnknownProcessesAreInvalid)
{
    // Removing a menu takes its descendants along. buildItem is still a usable value here, but the
    // element it names is gone.
    world.remove(productMenu);
    EXPECT_EQ(accessibility.copyAttributeValue(buildItem, QString::fromLatin1(ax::title)).error(),
              AXError::invalidElement);
    EXPECT_TRUE(accessibility.elements(menuBar, QString::fromLatin1(ax::children)).isEmpty());
    // An application element can be formed for any process number; that no such process exists
    // shows at the first read.
    EXPECT_EQ(accessibility.copyAttributeValue(AXElement::application(999), QString::fromLatin1(ax::role)).error(),
              AXError::invalidElement);
}

TEST_F(AccessibilityTest, ObserverReceivesNotificationsOnItsElementsAndTheirApplication)
{
    auto created = accessibility.createObserver(pid);
    ASSERT_TRUE(created);
    std::unique_ptr<AXObserver> observer = std::move(*created);
    QList<std::pair<AXElement, QString>> heard;
    QObject::connect(observer.get(), &AXObserver::notified,
                     [&](const AXElement& element, const QString& name) { heard.append({element, name}); });

    ASSERT_TRUE(observer->addNotification(app, QString::fromLatin1(ax::windowCreated)));
    ASSERT_TRUE(observer->addNotification(window, QString::fromLatin1(ax::titleChanged)));
    // The refused duplicate must not disturb the first registration: the title change posted below
    // is heard exactly once.
    EXPECT_EQ(observer->addNotification(window, QString::fromLatin1(ax::titleChanged)).error(),
              AXError::notificationAlreadyRegistered);
    ASSERT_TRUE(observer->addNotification(window, QString::fromLatin1(ax::elementDestroyed)));

    const AXElement second = world.add(app, QStringLiteral("AXWindow"), QStringLiteral("Second"));
    world.post(second, QString::fromLatin1(ax::windowCreated)); // heard through the application element
    world.post(second, QString::fromLatin1(ax::titleChanged));  // nobody registered on this window
    world.post(window, QString::fromLatin1(ax::titleChanged));
    // No destroyed notification is posted by hand; remove sends it to the observers of the window.
    world.remove(window);

    // Four events were raised and one had no listener, which leaves three. Adding the second
    // window raised none itself, or the count would be four. No event loop ran in between, so
    // delivery on the same thread happens inside post.
    ASSERT_EQ(heard.size(), 3);
    EXPECT_EQ(heard[0], std::pair(second, QStringLiteral("AXWindowCreated")));
    EXPECT_EQ(heard[1], std::pair(window, QStringLiteral("AXTitleChanged")));
    EXPECT_EQ(heard[2], std::pair(window, QStringLiteral("AXUIElementDestroyed")));

    // A registration is the pair of element and name, so removal needs both. The count then stays
    // at 3 after another post.
    ASSERT_TRUE(observer->removeNotification(app, QString::fromLatin1(ax::windowCreated)));
    world.post(second, QString::fromLatin1(ax::windowCreated));
    EXPECT_EQ(heard.size(), 3);

    // A destroyed observer is forgotten by the world.
    observer->addNotification(second, QString::fromLatin1(ax::titleChanged));
    // The observer is still registered on the second window at this point, so the post that
    // follows would call into a deleted object if the entry were kept.
    observer.reset();
    world.post(second, QString::fromLatin1(ax::titleChanged));
}

// A caller may delete its observer late (deleteLater) after the world it came
// from is gone; that must touch nothing of the world.
TEST(SimAccessibilityLifetime, AnObserverOutlivingItsWorldIsDeletedSafely)
{
    SimFaults faults;
    // Declared outside the inner block so that it outlives the world and the client, which are
    // destroyed at the closing brace.
    std::unique_ptr<AXObserver> observer;
    {
        SimAccessibilityWorld world{faults};
        const AXElement app = world.addApplication(42, QStringLiteral("Calculator"));
        SimAccessibility accessibility{world};
        auto created = accessibility.createObserver(42);
        ASSERT_TRUE(created);
        observer = std::move(*created);
        ASSERT_TRUE(observer->addNotification(app, QString::fromLatin1(ax::windowCreated)));
    }
    // With the world gone, a call on the observer must come back as an error and not reach for it.
    EXPECT_EQ(observer->addNotification(AXElement(), QString::fromLatin1(ax::windowCreated)).error(),
              AXError::invalidElement);
    observer.reset();
}

TEST_F(AccessibilityTest, NotificationsFromAWorkerArriveOnTheObserversThread)
{
    auto observer = std::move(*accessibility.createObserver(pid));
    ASSERT_TRUE(observer->addNotification(app, QString::fromLatin1(ax::focusedWindowChanged)));
    QThread* deliveredOn = nullptr;
    QObject::connect(observer.get(), &AXObserver::notified, [&] { deliveredOn = QThread::currentThread(); });

    std::unique_ptr<QThread> worker(QThread::create([&] { world.post(window, QString::fromLatin1(ax::focusedWindowChanged)); }));
    worker->start();
    // Waiting for the worker ensures that the post has finished before deliveredOn is read, so a
    // null pointer means the call is queued and not merely late.
    worker->wait();
    EXPECT_EQ(deliveredOn, nullptr); // queued, not run on the worker
    QCoreApplication::processEvents();
    EXPECT_EQ(deliveredOn, QThread::currentThread());
}

} // namespace
