/*
 * Tests the reader that turns the radios' state into a snapshot and carries out joins, disconnects
 * and power changes. It is called directly, without the controls or threads, so results come back
 * at once. The reader remembers its last scan: snapshots reuse it for a while, and a join looks
 * its network up there, so a test must take a snapshot before it can join. The manual clock sets
 * the age of the scan, and armed faults make a single radio call fail.
 */
#include "ConnectivityWorld.h"

#include "foundation/Clock.h"
#include "system/connectivity/SystemConnectivityReader.h"

#include <gtest/gtest.h>

using namespace morvick;
using test::ConnectivityWorld;
using test::networkNames;

namespace {

// The base is constructed first, so the radios, the gate and the clock exist when the reader is
// built from them. The helper asks for networks and leaves only the choice of forcing a scan.
struct ReaderWorld : ConnectivityWorld {
    SystemConnectivityReader reader{wifi, bluetooth, gate, scheduler.clock()};
    SystemConnectivitySnapshot wifiSnapshot(bool force = false)
    {
        return reader.readSnapshot(SystemSettingsAction::wifi, true, force);
    }
};

} // namespace

TEST(SystemConnectivityReader, ListsNetworksConnectedFirstThenStrongestThenByNameAsFilesSort)
{
    ReaderWorld world;
    world.wifi.setNetworksInRange({{"Net 10", -40, {}},
                                   {"Net 2", -40, "x"},
                                   {"Home", -80, "right-password"},
                                   {"Twin", -70, {}},
                                   {"Twin", -65, "x"}, // stronger: replaces the first
                                   {"Same", -55, {}},
                                   {"Same", -55, "x"}, // as strong: the first seen stays
                                   {"", -30, {}}});
    const SystemConnectivitySnapshot snapshot = world.wifiSnapshot();
    EXPECT_TRUE(snapshot.wifiAvailable);
    EXPECT_TRUE(snapshot.wifiEnabled);
    EXPECT_EQ(snapshot.networkName, QString("Home"));
    // Eight entries become five. The nameless one is dropped, and Twin and Same are each merged
    // into one. Home leads at -80 because it is connected; the others go from -40 to -65. Net 2
    // and Net 10 are equally strong, so the name decides, with its digits compared as numbers.
    EXPECT_EQ(networkNames(snapshot), (QStringList{"Home", "Net 2", "Net 10", "Same", "Twin"}));
    const WiFiNetworkSummary& home = snapshot.networks[0];
    EXPECT_TRUE(home.connected && home.saved && home.secure);
    EXPECT_EQ(home.signal, -80);
    EXPECT_FALSE(snapshot.networks[3].secure); // the open "Same" seen first
    EXPECT_TRUE(snapshot.networks[4].secure);
    EXPECT_EQ(snapshot.networks[4].signal, -65);
    EXPECT_FALSE(snapshot.wifiNamesUnavailable);
}

TEST(SystemConnectivityReader, ReusesAScanForTwentySecondsAndKeepsTheLastGoodOneAfterAFailure)
{
    ReaderWorld world;
    world.wifiSnapshot();
    EXPECT_EQ(world.wifi.scanCount(), 1);
    // At 19.9 seconds the scan is still reused. The next step reaches exactly 20, where it is too
    // old and the armed fault meets a new scan.
    world.scheduler.advance(19.9);
    world.wifiSnapshot();
    EXPECT_EQ(world.wifi.scanCount(), 1);
    world.scheduler.advance(0.1);
    // The fault is armed for one failure only, so a later scan succeeds.
    world.faults.arm("wifi.scan", SimFault::fail(Error{"Morvick.WiFi", 2, "busy"}, 1));
    const SystemConnectivitySnapshot failed = world.wifiSnapshot();
    EXPECT_EQ(failed.scanError, QString("Could not load nearby networks. Refresh or open Wi-Fi Settings."));
    // The networks come from the scan before the failure; the error is shown beside them, not in
    // their place.
    EXPECT_EQ(networkNames(failed), (QStringList{"Home", "Cafe", "Office"}));
    // A failed scan still starts the reuse window.
    world.scheduler.advance(5);
    // Being equal, error included, proves that no scan took place: the fault is used up, so a new
    // scan would have cleared the error.
    EXPECT_EQ(world.wifiSnapshot(), failed);
    // Forced, it scans again at once.
    EXPECT_FALSE(world.wifiSnapshot(true).scanError);
}

TEST(SystemConnectivityReader, RadioOffOrNoNetworksEmptiesTheCacheSoTheNextSnapshotScans)
{
    ReaderWorld world;
    world.wifiSnapshot();
    world.wifi.setPoweredOn(false);
    const SystemConnectivitySnapshot off = world.wifiSnapshot();
    EXPECT_TRUE(off.wifiAvailable);
    EXPECT_FALSE(off.wifiEnabled);
    EXPECT_TRUE(off.networks.isEmpty());
    EXPECT_FALSE(off.networkName);
    world.wifi.setPoweredOn(true);
    // One second is well within the reuse window, so the second scan below can only come from the
    // cache having been emptied while the radio was off.
    world.scheduler.advance(1);
    EXPECT_EQ(world.wifiSnapshot().networks.size(), 3);
    EXPECT_EQ(world.wifi.scanCount(), 2);
    // Without networks asked for, nothing is scanned and nothing is listed.
    EXPECT_TRUE(world.reader.readSnapshot(SystemSettingsAction::wifi, false, false).networks.isEmpty());
    EXPECT_EQ(world.wifi.scanCount(), 2);
}

TEST(SystemConnectivityReader, WithheldNamesAreCountedButNeverListed)
{
    ReaderWorld world;
    world.wifi.setNamesWithheld(true);
    const SystemConnectivitySnapshot hidden = world.wifiSnapshot();
    EXPECT_TRUE(hidden.networks.isEmpty());
    EXPECT_TRUE(hidden.wifiNamesUnavailable);
    // Names are still withheld, but with nothing in range there is no name to miss. The snapshot
    // has to be forced because no time has passed since the last scan.
    world.wifi.setNetworksInRange({});
    EXPECT_FALSE(world.wifiSnapshot(true).wifiNamesUnavailable);
}

TEST(SystemConnectivityReader, WithoutAnInterfaceOrWhileTheDesktopIsInactive)
{
    ReaderWorld world;
    world.wifi.setInterfaceAvailable(false);
    EXPECT_EQ(world.wifiSnapshot(), SystemConnectivitySnapshot{});
    // Without an interface, changing power and disconnecting are unsupported, while a join fails
    // earlier in meaning: the network was never seen by a scan.
    EXPECT_EQ(world.reader.performSetWiFiPower(false).error().code, SystemConnectivityReader::unsupported);
    EXPECT_EQ(world.reader.performDisconnectWiFi().error().code, SystemConnectivityReader::unsupported);
    EXPECT_EQ(world.reader.performJoin("Home", std::nullopt).error().code, SystemConnectivityReader::noSuchItem);

    world.wifi.setInterfaceAvailable(true);
    // While suspended, the reader gives an empty snapshot without touching the radio, and refuses
    // changes as cancellations rather than as failures.
    world.gate.setSuspended(true);
    EXPECT_EQ(world.wifiSnapshot(), SystemConnectivitySnapshot{});
    EXPECT_EQ(world.reader.readSnapshot(SystemSettingsAction::bluetooth, false, false), SystemConnectivitySnapshot{});
    EXPECT_EQ(world.wifi.scanCount(), 0);
    EXPECT_TRUE(world.reader.performSetWiFiPower(false).error().isCancellation());
    EXPECT_TRUE(world.reader.performJoin("Home", std::nullopt).error().isCancellation());
    EXPECT_TRUE(world.reader.performToggleBluetoothConnection("AA-01").error().isCancellation());
    // Shows that the refused power change had no effect on the radio.
    EXPECT_TRUE(world.wifi.isPoweredOn());
    // Other actions than Wi-Fi and Bluetooth have no snapshot.
    world.gate.setSuspended(false);
    EXPECT_EQ(world.reader.readSnapshot(SystemSettingsAction::sound, true, true), SystemConnectivitySnapshot{});
}

TEST(SystemConnectivityReader, JoinsOnlyNetworksItsLastScanSawWithTheGivenOrSavedSecret)
{
    ReaderWorld world;
    // Not seen by a scan of this reader: no such network, even in range.
    EXPECT_EQ(world.reader.performJoin("Cafe", std::nullopt).error().code, SystemConnectivityReader::noSuchItem);
    world.wifiSnapshot();
    // The network is known from the scan now, so the join gets as far as the radio, and the
    // radio's own error code is kept beside a message fit for the user.
    const Status wrong = world.reader.performJoin("Office", QString("guess"));
    ASSERT_FALSE(wrong);
    EXPECT_EQ(wrong.error().code, WiFi::wrongPassword);
    EXPECT_EQ(wrong.error().message, "Could not join this network. Check the password and try again.");
    // A secured network without a password and without a saved one still tries, and is refused.
    EXPECT_EQ(world.reader.performJoin("Office", std::nullopt).error().code, WiFi::wrongPassword);
    EXPECT_TRUE(world.reader.performJoin("Cafe", std::nullopt));
    EXPECT_EQ(world.wifi.currentNetworkName(), QString("Cafe"));
    // The saved network joins with the secret the system keeps.
    EXPECT_TRUE(world.reader.performJoin("Home", std::nullopt));
    // The scan taken before the earlier joins still serves here. A successful join with a password
    // also saves the network.
    EXPECT_TRUE(world.reader.performJoin("Office", QString("office-secret")));
    EXPECT_TRUE(world.wifi.savedNetworkNames().contains("Office"));
    EXPECT_TRUE(world.reader.performDisconnectWiFi());
    EXPECT_FALSE(world.wifi.currentNetworkName());
}

TEST(SystemConnectivityReader, ListsPairedDevicesAndTogglesTheirConnection)
{
    ReaderWorld world;
    world.bluetooth.setPairedDevices({{"B-10", "Speaker 10", false},
                                      {"", "No address", true},
                                      {"B-02", "Speaker 2", false},
                                      {"B-99", "", false},
                                      {"B-01", "zebra mouse", true}});
    // Bluetooth reads fill only their own part, so Wi-Fi shows as unavailable. The device without
    // an address is left out, since nothing could address it, and the one without a name shows its
    // address. The connected device comes first although its name sorts last, and Speaker 2 comes
    // before Speaker 10.
    SystemConnectivitySnapshot snapshot = world.reader.readSnapshot(SystemSettingsAction::bluetooth, true, true);
    EXPECT_TRUE(snapshot.bluetoothEnabled);
    EXPECT_FALSE(snapshot.wifiAvailable);
    EXPECT_EQ(snapshot.devices,
              (QList<BluetoothDeviceSummary>{
                  {"B-01", "zebra mouse", true}, {"B-99", "B-99", false}, {"B-02", "Speaker 2", false},
                  {"B-10", "Speaker 10", false}}));

    // B-01 was connected and is let go; B-02 was not and is connected. The next read shows both
    // changes without being forced, and B-02 moves to the front.
    EXPECT_TRUE(world.reader.performToggleBluetoothConnection("B-01"));
    EXPECT_TRUE(world.reader.performToggleBluetoothConnection("B-02"));
    snapshot = world.reader.readSnapshot(SystemSettingsAction::bluetooth, false, false);
    EXPECT_FALSE(snapshot.devices.contains(BluetoothDeviceSummary{"B-01", "zebra mouse", true}));
    EXPECT_EQ(snapshot.devices.first(), (BluetoothDeviceSummary{"B-02", "Speaker 2", true}));

    EXPECT_EQ(world.reader.performToggleBluetoothConnection("C-00").error().code, SystemConnectivityReader::noSuchItem);
    // B-10 is not connected, so the toggle takes the connecting path and meets the fault. The
    // radio's own text is replaced by a message for the user under the reader's error domain.
    world.faults.arm("bluetooth.connect", SimFault::fail(Error{"Morvick.Bluetooth", 3, "page timeout"}, 1));
    const Status refused = world.reader.performToggleBluetoothConnection("B-10");
    EXPECT_EQ(refused.error().domain, SystemConnectivityReader::statusErrorDomain);
    EXPECT_EQ(refused.error().message, "Could not change this Bluetooth connection. Try again in Bluetooth Settings.");

    // Without a controller the radio reads off but the paired devices still list.
    world.bluetooth.setControllerAvailable(false);
    snapshot = world.reader.readSnapshot(SystemSettingsAction::bluetooth, false, false);
    EXPECT_FALSE(snapshot.bluetoothEnabled);
    EXPECT_EQ(snapshot.devices.size(), 4);
}
