/*
 * Drives the settings controls through the real NetworkManager and BlueZ clients, each talking to
 * a mocked service on a bus of its own. A refresh or join runs on worker threads and reports
 * through a callback, so the tests wait for that callback before they read the snapshot. One test
 * starts with the services running, the other starts them later under the same controls. Where a
 * bus or a mock cannot start, the test is skipped with the reason given.
 */
#include "platform/MockedSystemBus.h"

#include "platform/linux/LinuxRadios.h"
#include "platform/sim/SimConnectivity.h"
#include "system/connectivity/SystemSettingsControls.h"
#include "system/session/DesktopActivityGate.h"

#include <gtest/gtest.h>

using namespace morvick;
using test::MockedSystemBus;

// The panels' controls over the system's own services, on real worker threads.
TEST(SystemConnectivityDBus, TheSnapshotShowsTheServicesStateAndTheirRefusals)
{
    test::ThreadedWorkers threaded;
    // The buses are declared before the radios and the controls, so they are destroyed after the
    // objects that use their connections.
    MockedSystemBus networks;
    MockedSystemBus radios;
    // An empty text means the service started. The check stands in the test body because
    // GTEST_SKIP only returns from the function it is written in.
    if (const QString why = networks.start("networkmanager", "org.freedesktop.NetworkManager"); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    if (const QString why = radios.start("bluez5", "org.bluez"); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    const QString device = test::addSampleNetworks(networks);
    test::addSampleDevices(radios);

    NetworkManagerWiFi wifi(networks.bus);
    BlueZBluetooth bluetooth(radios.bus);
    SimLocationAuthorization location; // the permission as Linux has it: granted
    ManualScheduler scheduler;
    DesktopActivityGate gate;
    SystemSettingsControls::clearSnapshotCacheForTesting();
    SystemSettingsControls controls({wifi, bluetooth, location, gate, scheduler, [] { return false; }});
    // Turns an asynchronous call into a waiting one: start receives a callback to hand on, and the
    // wait ends once that callback has run.
    auto settle = [&](auto start) {
        bool done = false;
        start([&] { done = true; });
        ASSERT_TRUE(test::waitUntil([&] { return done; }, 30000));
    };

    settle([&](auto done) { controls.refresh(SystemSettingsAction::wifi, false, done); });
    const SystemConnectivitySnapshot& snapshot = controls.snapshot();
    EXPECT_TRUE(snapshot.wifiEnabled);
    EXPECT_EQ(snapshot.networkName, QString("Home"));
    QStringList names;
    for (const WiFiNetworkSummary& network : snapshot.networks)
        names << network.name;
    // The joined network comes first. The accent and the angle brackets must come through
    // unchanged, as names are plain text and not markup.
    EXPECT_EQ(names, (QStringList{"Home", "Office", "Café <Libre>"}));
    EXPECT_TRUE(snapshot.networks[0].saved && snapshot.networks[0].connected);

    test::refuseSecrets(networks, device);
    // Empty until the callback runs, so a refused join (false) differs from one that never
    // reported.
    std::optional<bool> joined;
    settle([&](auto done) {
        // done is captured by copy because it is a parameter of the surrounding lambda, which has
        // returned by the time the join reports. networks[1] is Office, which is not the joined
        // network.
        controls.join(snapshot.networks[1], QString("guess"), [&, done](bool ok) {
            joined = ok;
            done();
        });
    });
    EXPECT_EQ(joined, false);
    EXPECT_EQ(controls.error(), QString("Could not join this network. Check the password and try again."));

    settle([&](auto done) { controls.refresh(SystemSettingsAction::bluetooth, false, done); });
    ASSERT_EQ(controls.snapshot().devices.size(), 2);
    EXPECT_EQ(controls.snapshot().devices[0], (BluetoothDeviceSummary{"11:22:33:44:55:66", "Studio <Headphones>", true}));
    EXPECT_TRUE(controls.snapshot().bluetoothEnabled);
    // The radio is switched off directly, not through the controls, so the next refresh has to
    // pick up a change made elsewhere.
    ASSERT_TRUE(bluetooth.setPower(false));
    settle([&](auto done) { controls.refresh(SystemSettingsAction::bluetooth, false, done); });
    EXPECT_FALSE(controls.snapshot().bluetoothEnabled);
}

// A desktop without NetworkManager or BlueZ has no Wi-Fi or Bluetooth to show
// (never made-up radios) until the services start; then theirs show.
TEST(SystemConnectivityDBus, TheRadiosAreMissingUntilTheSystemsServicesStart)
{
    test::ThreadedWorkers threaded;
    MockedSystemBus networks;
    MockedSystemBus radios;
    // Only the bus is started here, with no service on it. The clients are built in that state and
    // are not rebuilt later, so they must notice the services when they appear.
    if (const QString why = networks.startBus(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    if (const QString why = radios.startBus(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();

    NetworkManagerWiFi wifi(networks.bus);
    BlueZBluetooth bluetooth(radios.bus);
    SimLocationAuthorization location;
    ManualScheduler scheduler;
    DesktopActivityGate gate;
    SystemSettingsControls::clearSnapshotCacheForTesting();
    SystemSettingsControls controls({wifi, bluetooth, location, gate, scheduler, [] { return false; }});
    auto refresh = [&](SystemSettingsAction action) {
        bool done = false;
        controls.refresh(action, true, [&] { done = true; });
        ASSERT_TRUE(test::waitUntil([&] { return done; }, 30000));
    };

    refresh(SystemSettingsAction::wifi);
    // A missing service is an ordinary state: the refresh still completes and leaves the lists
    // empty.
    EXPECT_FALSE(controls.snapshot().wifiAvailable);
    EXPECT_TRUE(controls.snapshot().networks.isEmpty());
    refresh(SystemSettingsAction::bluetooth);
    EXPECT_FALSE(controls.snapshot().bluetoothEnabled);
    EXPECT_TRUE(controls.snapshot().devices.isEmpty());

    // The service joins the bus that is already running, so the connections held by the clients
    // stay the same.
    if (const QString why = networks.startMock("networkmanager", "org.freedesktop.NetworkManager"); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    if (const QString why = radios.startMock("bluez5", "org.bluez"); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    test::addSampleNetworks(networks);
    test::addSampleDevices(radios);

    refresh(SystemSettingsAction::wifi);
    EXPECT_TRUE(controls.snapshot().wifiAvailable);
    EXPECT_EQ(controls.snapshot().networkName, QString("Home"));
    EXPECT_EQ(controls.snapshot().networks.size(), 3);
    refresh(SystemSettingsAction::bluetooth);
    EXPECT_TRUE(controls.snapshot().bluetoothEnabled);
    EXPECT_EQ(controls.snapshot().devices.size(), 2);
}
