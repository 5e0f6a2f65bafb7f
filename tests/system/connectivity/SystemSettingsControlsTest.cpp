/*
 * Drives SystemSettingsControls against simulated radios, a location service and a scheduler, and
 * checks the snapshot, error and busy state that come out. Most tests use ConnectivityWorld, where
 * an answer is there as soon as the call returns, and delayed steps run when the test calls runDue
 * or advance. HeldWorld puts in a reader that queues snapshot requests, so a test can look at the
 * controls between a request and its answer. The last-good snapshot is shared between control
 * objects, which one test checks with two of them. The final test repeats a refresh and a join on
 * worker threads and waits for the callbacks.
 */
#include "ConnectivityWorld.h"

#include "support/TestSupport.h"
#include "system/connectivity/SystemConnectivityReader.h"

#include <gtest/gtest.h>

using namespace morvick;
using test::ConnectivityWorld;
using test::networkNames;

namespace {

// A reader that holds every snapshot request until the test answers it.
class HeldReader final : public SystemConnectivityReading {
public:
    // One held call: the arguments a test checks, and the callback that lets the controls go on.
    // The context object is not recorded, so nothing here ties the callback to that object's
    // lifetime.
    struct Request {
        SystemSettingsAction action;
        bool includeNetworks;
        bool forceScan;
        std::function<void(Result<SystemConnectivitySnapshot>)> done;
    };
    // The list belongs to the test, because the reader itself is moved into the controls and is
    // out of the test's reach afterwards. It has to outlive the reader, which writes through this
    // pointer.
    std::vector<Request>* requests;
    explicit HeldReader(std::vector<Request>* requests) : requests(requests) {}

    // Returns without calling done, so the refresh counts as running until the test calls the
    // stored callback.
    void snapshot(QObject*, SystemSettingsAction action, bool includeNetworks, bool forceScan,
                  std::function<void(Result<SystemConnectivitySnapshot>)> done) override
    {
        requests->push_back({action, includeNetworks, forceScan, std::move(done)});
    }
    // Actions report a default Status before they return and touch no radio. What can still hold
    // the controls up after an action is the snapshot request of the refresh that follows it.
    void setWiFiPower(QObject*, bool, std::function<void(Status)> done) override { done({}); }
    void join(QObject*, const QString&, const std::optional<QString>&, std::function<void(Status)> done) override
    {
        done({});
    }
    void disconnectWiFi(QObject*, std::function<void(Status)> done) override { done({}); }
    void toggleBluetoothConnection(QObject*, const QString&, std::function<void(Status)> done) override { done({}); }
};

struct HeldWorld : ConnectivityWorld {
    // Must stay above controls: the reader built for them takes this list's address, and members
    // are destroyed in reverse order, so the list also outlives the reader.
    std::vector<HeldReader::Request> requests;
    SystemSettingsControls controls{dependencies(), std::make_unique<HeldReader>(&requests)};

    // Answers the oldest held request. With nothing held, the assertion records a failure and
    // leaves this helper only; the calling test runs on.
    void answer(SystemConnectivitySnapshot snapshot = {})
    {
        ASSERT_FALSE(requests.empty());
        // The request leaves the list before its callback runs. The callback can start the next
        // refresh, which appends to this same list and could move its elements while one of them
        // is still in use.
        HeldReader::Request request = std::move(requests.front());
        requests.erase(requests.begin());
        request.done(std::move(snapshot));
    }
};

// Differs from a default snapshot in one flag, so a test can tell whether this answer was
// published.
SystemConnectivitySnapshot bluetoothOn()
{
    SystemConnectivitySnapshot snapshot;
    snapshot.bluetoothEnabled = true;
    return snapshot;
}

} // namespace

TEST(SystemSettingsControls, RequestsWhileARefreshRunsFoldIntoTheNewestForcedIfAnyWas)
{
    HeldWorld world;
    // Without location access a Wi-Fi refresh asks for the radio alone. With access and no
    // snapshot yet it would ask a second time for the networks, and the request counts below would
    // not hold.
    world.location.setStatus(LocationAuthorization::denied);
    world.controls.refresh(SystemSettingsAction::bluetooth, false);
    ASSERT_EQ(world.requests.size(), 1u);
    EXPECT_TRUE(world.controls.refreshing());
    // Three requests arrive while the first is held: Wi-Fi forced, Bluetooth unforced, Wi-Fi
    // unforced. One pending entry is left, with the action of the last and the force flag of the
    // first, so {wifi, true}.
    world.controls.refresh(SystemSettingsAction::wifi, true);
    world.controls.refresh(SystemSettingsAction::bluetooth, false);
    world.controls.refresh(SystemSettingsAction::wifi, false);
    EXPECT_EQ(world.requests.size(), 1u);
    EXPECT_EQ(world.controls.pendingRefresh(), (SystemSettingsControls::PendingRefresh{SystemSettingsAction::wifi, true}));
    world.answer(bluetoothOn());
    // The pending refresh starts from inside the first answer, so the list is back to one entry
    // without any scheduler step.
    ASSERT_EQ(world.requests.size(), 1u);
    EXPECT_EQ(world.requests[0].action, SystemSettingsAction::wifi);
    EXPECT_TRUE(world.requests[0].forceScan);
    EXPECT_FALSE(world.requests[0].includeNetworks); // not authorized: no networks
    EXPECT_TRUE(world.controls.refreshing());
    world.answer();
    EXPECT_FALSE(world.controls.refreshing());
    EXPECT_TRUE(world.requests.empty());
}

TEST(SystemSettingsControls, ACancelledRefreshPublishesNothingAndALaterRequestRunsAfterIt)
{
    HeldWorld world;
    world.controls.refresh(SystemSettingsAction::bluetooth, false);
    world.controls.cancelActivity();
    world.controls.refresh(SystemSettingsAction::bluetooth, true);
    // Cancelling does not take back the request the reader already holds. The new refresh waits
    // for that answer instead of running beside it, so there is still one request.
    EXPECT_EQ(world.requests.size(), 1u);
    world.answer(bluetoothOn());
    // The late answer had Bluetooth on. That the flag is still false shows the cancelled result
    // was dropped, and hasSnapshot confirms that nothing took its place.
    EXPECT_FALSE(world.controls.snapshot().bluetoothEnabled);
    EXPECT_FALSE(world.controls.hasSnapshot());
    EXPECT_FALSE(world.controls.refreshing());
    EXPECT_TRUE(world.requests.empty());
    // The waiting request is started by the scheduler and not from inside the dropped answer,
    // unlike a folded refresh. Before this step the list is empty, after it the forced request is
    // there.
    world.scheduler.runDue();
    ASSERT_EQ(world.requests.size(), 1u);
    EXPECT_TRUE(world.requests[0].forceScan);
    world.answer(bluetoothOn());
    EXPECT_TRUE(world.controls.snapshot().bluetoothEnabled);
}

TEST(SystemSettingsControls, ANewObjectDrawsTheSharedLastGoodSnapshotAtOnceAndSkipsThePreliminaryOne)
{
    HeldWorld world;
    // Authorized Wi-Fi without a snapshot: first the radio alone, then the networks.
    world.controls.refresh(SystemSettingsAction::wifi, false);
    ASSERT_EQ(world.requests.size(), 1u);
    EXPECT_FALSE(world.requests[0].includeNetworks);
    SystemConnectivitySnapshot radio;
    radio.wifiAvailable = radio.wifiEnabled = true;
    world.answer(radio);
    EXPECT_TRUE(world.controls.hasSnapshot());
    // Answering the radio request makes the controls ask again at once, this time with networks.
    // The radio's state is already on show while the slower list is fetched.
    ASSERT_EQ(world.requests.size(), 1u);
    EXPECT_TRUE(world.requests[0].includeNetworks);
    SystemConnectivitySnapshot good = radio;
    good.networks = {{"Home", "Home", true, true, -50, true}};
    world.answer(good);

    // Declared before the controls that use it, since their reader keeps a pointer to it.
    std::vector<HeldReader::Request> second;
    SystemSettingsControls other(world.dependencies(), std::make_unique<HeldReader>(&second));
    other.refresh(SystemSettingsAction::wifi, false);
    // Nothing has been answered for this object yet, so what it shows can only be the shared copy
    // left by the first one. Having a snapshot, it also skips the radio-only step and asks for
    // networks straight away.
    EXPECT_TRUE(other.hasSnapshot());
    EXPECT_EQ(other.snapshot(), good);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_TRUE(second[0].includeNetworks);

    // A scan error shows and becomes the error, but the shared copy stays the good one.
    SystemConnectivitySnapshot failed = good;
    // Still carries the good list, so the two snapshots differ in scanError alone and the
    // comparisons below turn on that field.
    failed.scanError = "Could not load nearby networks. Refresh or open Wi-Fi Settings.";
    second[0].done(failed);
    EXPECT_EQ(other.snapshot(), failed);
    EXPECT_EQ(other.error(), failed.scanError);
    EXPECT_EQ(SystemSettingsControls::cachedSnapshot(SystemSettingsAction::wifi), good);
}

TEST(SystemSettingsControls, TheSnapshotFollowsTheRadios)
{
    ConnectivityWorld world;
    SystemSettingsControls controls(world.dependencies());
    controls.refresh(SystemSettingsAction::wifi, false);
    EXPECT_EQ(controls.snapshot().networkName, QString("Home"));
    EXPECT_EQ(networkNames(controls.snapshot()), (QStringList{"Home", "Cafe", "Office"}));
    // The radio changes behind the controls' back; the next refresh has to pick it up and drop the
    // old list, not keep the three names from before.
    world.wifi.setPoweredOn(false);
    controls.refresh(SystemSettingsAction::wifi, false);
    EXPECT_FALSE(controls.snapshot().wifiEnabled);
    EXPECT_TRUE(controls.snapshot().networks.isEmpty());

    controls.refresh(SystemSettingsAction::bluetooth, false);
    EXPECT_EQ(controls.snapshot().devices.first(), (BluetoothDeviceSummary{"AA-01", "Headphones", true}));
    // A Bluetooth refresh replaces the whole snapshot, so the Wi-Fi fields fall back to their
    // defaults instead of keeping the earlier reading.
    EXPECT_FALSE(controls.snapshot().wifiAvailable);
    world.bluetooth.setPoweredOn(false);
    controls.refresh(SystemSettingsAction::bluetooth, false);
    EXPECT_FALSE(controls.snapshot().bluetoothEnabled);
    // Paired devices stay listed with the radio off, unlike networks, which are cleared.
    EXPECT_EQ(controls.snapshot().devices.size(), 2);
}

TEST(SystemSettingsControls, NetworkNamesAppearOnlyWithLocationAuthorized)
{
    const struct {
        int status;
        bool servicesOn;
        // One expected value serves three checks: whether the controls count as authorized,
        // whether networks are listed and whether a scan was made. It is true just when the status
        // is authorized and location services are on.
        bool listed;
    } cases[] = {
        {LocationAuthorization::notDetermined, true, false},
        {LocationAuthorization::denied, true, false},
        {LocationAuthorization::restricted, true, false},
        {LocationAuthorization::authorized, false, false},
        {LocationAuthorization::authorized, true, true},
    };
    for (const auto& c : cases) {
        // A new world for each case, so the scan count starts from zero.
        ConnectivityWorld world;
        world.location.setStatus(c.status);
        world.location.setServicesEnabled(c.servicesOn);
        SystemSettingsControls controls(world.dependencies());
        controls.refresh(SystemSettingsAction::wifi, false);
        EXPECT_EQ(controls.isAuthorized(), c.listed);
        EXPECT_EQ(controls.snapshot().networks.isEmpty(), !c.listed) << c.status << c.servicesOn;
        // Without access the scan itself is left out; it is not a matter of hiding the names
        // afterwards.
        EXPECT_EQ(world.wifi.scanCount(), c.listed ? 1 : 0);
        // The radio's own state needs no location access and is reported in each case.
        EXPECT_TRUE(controls.snapshot().wifiEnabled);
    }
}

TEST(SystemSettingsControls, JoinLeaveAndPowerActOnTheRadioAndReportFailures)
{
    ConnectivityWorld world;
    SystemSettingsControls controls(world.dependencies());
    controls.refresh(SystemSettingsAction::wifi, false);
    // A copy, since later refreshes replace the snapshot and its list. Index 2 is Office in the
    // order Home, Cafe, Office.
    const WiFiNetworkSummary office = controls.snapshot().networks[2];
    // Empty means the callback has not run, so comparing with false also proves that it was
    // called.
    std::optional<bool> joined;
    controls.join(office, QString("wrong"), [&](bool ok) { joined = ok; });
    EXPECT_EQ(joined, false);
    EXPECT_EQ(controls.error(), QString("Could not join this network. Check the password and try again."));
    EXPECT_FALSE(controls.busy());
    EXPECT_EQ(controls.snapshot().networkName, QString("Home"));

    controls.join(office, QString("office-secret"), [&](bool ok) { joined = ok; });
    EXPECT_EQ(joined, true);
    EXPECT_FALSE(controls.error());
    EXPECT_EQ(controls.snapshot().networkName, QString("Office"));
    // The joined network moves from third place to the front of the list and now counts as saved.
    EXPECT_EQ(controls.snapshot().networks.first().name, "Office");
    EXPECT_TRUE(controls.snapshot().networks.first().saved);

    controls.disconnectWiFi();
    EXPECT_FALSE(controls.snapshot().networkName);
    controls.setWiFiPower(false);
    EXPECT_FALSE(world.wifi.isPoweredOn());
    EXPECT_FALSE(controls.snapshot().wifiEnabled);
    // The message of this fault reaches error() word for word. A failed Bluetooth connection,
    // tested further down, shows a fixed sentence in place of the radio's message.
    world.faults.arm("wifi.setPower", SimFault::fail(Error{"Morvick.WiFi", 3, "The radio refused."}, 1));
    controls.setWiFiPower(true);
    EXPECT_EQ(controls.error(), QString("The radio refused."));
    // A refused power change leaves the radio as the previous call set it, which is off.
    EXPECT_FALSE(world.wifi.isPoweredOn());
}

TEST(SystemSettingsControls, ActionsDoNothingWithOptionHeldOrWhileBusy)
{
    HeldWorld world;
    // With Option held an action ends before it starts: join still calls back, with false, so a
    // caller is not left waiting, and no snapshot is requested.
    world.optionHeld = true;
    std::optional<bool> joined;
    world.controls.join({"Cafe", "Cafe"}, std::nullopt, [&](bool ok) { joined = ok; });
    EXPECT_EQ(joined, false);
    world.controls.setWiFiPower(false);
    EXPECT_TRUE(world.requests.empty());
    EXPECT_FALSE(world.controls.busy());

    world.optionHeld = false;
    world.controls.setWiFiPower(false); // its refresh is held: busy until answered
    EXPECT_TRUE(world.controls.busy());
    world.controls.join({"Cafe", "Cafe"}, std::nullopt, [&](bool ok) { joined = ok; });
    EXPECT_EQ(joined, false);
    // Each answer releases one held request. A second one is waiting after the first, and busy is
    // checked once both are answered.
    world.answer();
    world.answer();
    EXPECT_FALSE(world.controls.busy());
}

TEST(SystemSettingsControls, BluetoothConnectsAndPollsADisconnectAtMostFiveTimes)
{
    ConnectivityWorld world;
    SystemSettingsControls controls(world.dependencies());
    controls.refresh(SystemSettingsAction::bluetooth, false);
    // The flag tells whether the device is connected now: false asks for a connection, true for a
    // disconnect. Connecting needs no polling, so the controls are free again when the call
    // returns.
    controls.toggleBluetoothConnection("AA-02", false);
    EXPECT_FALSE(controls.busy());
    EXPECT_TRUE(controls.snapshot().devices.contains(BluetoothDeviceSummary{"AA-02", "Keyboard", true}));

    // A quick disconnect ends the polling at its first look.
    bool done = false;
    controls.toggleBluetoothConnection("AA-02", true, [&] { done = true; });
    EXPECT_TRUE(controls.busy());
    // The first look comes a quarter of a second after the request. The keyboard is gone by then,
    // so the callback runs and busy ends.
    world.scheduler.advance(0.25);
    EXPECT_TRUE(done);
    EXPECT_FALSE(controls.busy());

    // A device that stays connected: five looks, then the controls give up.
    world.bluetooth.setStuckConnected("AA-01", true);
    done = false;
    controls.toggleBluetoothConnection("AA-01", true, [&] { done = true; });
    // With a look each 0.25 s, one second covers four of them and the controls are still busy. The
    // next quarter brings the fifth at 1.25 s, and the callback runs although the device is still
    // connected.
    world.scheduler.advance(1.0);
    EXPECT_TRUE(controls.busy());
    world.scheduler.advance(0.25);
    EXPECT_TRUE(done);
    EXPECT_FALSE(controls.busy());

    // The fault's own text is "x"; the controls show their fixed sentence instead, so the text of
    // a radio error does not reach the user here.
    world.faults.arm("bluetooth.connect", SimFault::fail(Error{"Morvick.Bluetooth", 3, "x"}, 1));
    controls.toggleBluetoothConnection("AA-02", false);
    EXPECT_EQ(controls.error(), QString("Could not change this Bluetooth connection. Try again in Bluetooth Settings."));
}

TEST(SystemSettingsControls, AnActionWhileTheDesktopIsInactiveFailsAsCancelled)
{
    ConnectivityWorld world;
    SystemSettingsControls controls(world.dependencies());
    controls.refresh(SystemSettingsAction::wifi, false);
    // Suspended after the first refresh, so the gate stops the action alone. The action must still
    // finish: it reports the cancelled error, leaves the radio on and does not stay busy.
    world.gate.setSuspended(true);
    controls.setWiFiPower(false);
    EXPECT_EQ(controls.error(), Error::cancelled().message);
    EXPECT_TRUE(world.wifi.isPoweredOn());
    EXPECT_FALSE(controls.busy());
}

TEST(SystemSettingsControls, LocationRequestWaitsForActivationThenForTheAnswer)
{
    {
        SCOPED_TRACE("already authorized: a forced refresh, no prompt");
        ConnectivityWorld world;
        SystemSettingsControls controls(world.dependencies());
        controls.requestNetworkAccess();
        EXPECT_FALSE(controls.requestingNetworkAccess());
        // Runs what is due now without moving the clock on, which is enough for the refresh to
        // have scanned once.
        world.scheduler.runDue();
        EXPECT_EQ(world.location.promptCount(), 0);
        EXPECT_EQ(world.wifi.scanCount(), 1);
    }
    {
        SCOPED_TRACE("denied: nothing");
        ConnectivityWorld world;
        world.location.setStatus(LocationAuthorization::denied);
        SystemSettingsControls controls(world.dependencies());
        controls.requestNetworkAccess();
        // Longer than both time limits tested below, about two and twelve seconds, so a prompt
        // that was merely delayed would show up in the count.
        world.scheduler.advance(20);
        EXPECT_FALSE(controls.requestingNetworkAccess());
        EXPECT_FALSE(controls.activeAction());
        EXPECT_EQ(world.location.promptCount(), 0);
    }
    {
        SCOPED_TRACE("cannot come to the front: no prompt, a retry");
        ConnectivityWorld world;
        world.location.setStatus(LocationAuthorization::notDetermined);
        world.location.setCanBecomeActive(false);
        SystemSettingsControls controls(world.dependencies());
        controls.requestNetworkAccess();
        EXPECT_TRUE(controls.requestingNetworkAccess());
        controls.requestNetworkAccess(); // a second call while the first runs does nothing
        // Waiting for the front lasts about two seconds: at 1.9 s the request is still running, at
        // 2.1 s it has been given up and a retry is offered.
        world.scheduler.advance(1.9);
        EXPECT_TRUE(controls.requestingNetworkAccess());
        world.scheduler.advance(0.2);
        EXPECT_FALSE(controls.requestingNetworkAccess());
        EXPECT_TRUE(controls.networkAccessNeedsRetry());
        EXPECT_EQ(world.location.promptCount(), 0);
    }
    {
        SCOPED_TRACE("answered after five seconds");
        ConnectivityWorld world;
        world.location.setStatus(LocationAuthorization::notDetermined);
        SystemSettingsControls controls(world.dependencies());
        controls.requestNetworkAccess();
        world.scheduler.advance(5);
        EXPECT_EQ(world.location.promptCount(), 1);
        // While the prompt is open nothing is scanned; the scan comes after the answer.
        EXPECT_EQ(world.wifi.scanCount(), 0);
        world.location.setStatus(LocationAuthorization::authorized);
        // The change of status is enough to end the wait. The clock does not move, so the result
        // does not depend on a polling interval.
        world.scheduler.runDue();
        EXPECT_FALSE(controls.requestingNetworkAccess());
        EXPECT_FALSE(controls.networkAccessNeedsRetry());
        EXPECT_EQ(networkNames(controls.snapshot()), (QStringList{"Home", "Cafe", "Office"}));
    }
    {
        SCOPED_TRACE("no answer in twelve seconds");
        ConnectivityWorld world;
        world.location.setStatus(LocationAuthorization::notDetermined);
        SystemSettingsControls controls(world.dependencies());
        controls.requestNetworkAccess();
        world.scheduler.advance(11.9);
        EXPECT_TRUE(controls.requestingNetworkAccess());
        // Steps from 11.9 s to 12.2 s, across the limit for an unanswered prompt. The outcome is
        // the same as when the front could not be reached: not requesting, and a retry offered.
        world.scheduler.advance(0.3);
        EXPECT_FALSE(controls.requestingNetworkAccess());
        EXPECT_TRUE(controls.networkAccessNeedsRetry());
    }
}

TEST(SystemSettingsControls, CancellingWhileTheNetworkAccessWindowShowsKeepsTheRequest)
{
    ConnectivityWorld world;
    world.location.setStatus(LocationAuthorization::notDetermined);
    SystemSettingsControls controls(world.dependencies());
    // While this flag is set, cancelActivity ends the active action but leaves the location
    // request running. Once the flag is cleared, the same call ends the request too.
    controls.setNetworkAccessWindowPresented(true);
    controls.requestNetworkAccess();
    controls.cancelActivity();
    EXPECT_TRUE(controls.requestingNetworkAccess());
    EXPECT_FALSE(controls.activeAction());
    controls.setNetworkAccessWindowPresented(false);
    controls.cancelActivity();
    EXPECT_FALSE(controls.requestingNetworkAccess());
    // The prompt is made by scheduled work and not inside requestNetworkAccess, so cancelling in
    // time prevents it. Running 20 s on shows that no step left over from the cancelled request
    // still asks.
    world.scheduler.advance(20);
    EXPECT_EQ(world.location.promptCount(), 0);
}

TEST(SystemSettingsControls, RefreshesOnTheRealWorkerThread)
{
    // Declared first so that it is in force before the world and the controls are built, and goes
    // away after them.
    test::ThreadedWorkers threaded;
    ConnectivityWorld world;
    SystemSettingsControls controls(world.dependencies());
    bool done = false;
    controls.refresh(SystemSettingsAction::wifi, false, [&] { done = true; });
    // The answer now comes back later, so the test has to wait for it. The assertion stops the
    // test on a timeout, before the lines below read a snapshot that is not there.
    ASSERT_TRUE(test::waitUntil([&] { return done; }));
    EXPECT_EQ(networkNames(controls.snapshot()), (QStringList{"Home", "Cafe", "Office"}));
    std::optional<bool> joined;
    // Index 1 is Cafe, which joins without a password.
    controls.join(controls.snapshot().networks[1], std::nullopt, [&](bool ok) { joined = ok; });
    ASSERT_TRUE(test::waitUntil([&] { return joined.has_value(); }));
    EXPECT_TRUE(*joined);
    EXPECT_EQ(controls.snapshot().networkName, QString("Cafe"));
}
