/*
 * Gives the connectivity tests one starting point: Home is saved and joined, Cafe is open, Office
 * needs a password, and one of two paired devices is connected. Tests change the radios, the
 * faults or the clock directly and then look at what the code under test reports.
 */
#pragma once

#include "foundation/Scheduler.h"
#include "platform/sim/SimConnectivity.h"
#include "platform/sim/SimFaults.h"
#include "system/connectivity/SystemSettingsControls.h"
#include "system/session/DesktopActivityGate.h"

namespace morvick::test {

// Simulated radios around a home network, a Location permission and a
// manual clock: what a controls object or a reader needs.
struct ConnectivityWorld {
    // Must stay ahead of the radios, which are constructed with it.
    SimFaults faults;
    SimWiFi wifi{faults};
    SimBluetooth bluetooth{faults};
    SimLocationAuthorization location;
    ManualScheduler scheduler;
    DesktopActivityGate gate;
    bool optionHeld = false;

    ConnectivityWorld()
    {
        // The snapshot cache is static, so without this a world could start with what an earlier
        // test left.
        SystemSettingsControls::clearSnapshotCacheForTesting();
        wifi.setNetworksInRange({{QStringLiteral("Home"), -50, QStringLiteral("right-password")},
                                 {QStringLiteral("Cafe"), -60, {}},
                                 {QStringLiteral("Office"), -70, QStringLiteral("office-secret")}});
        wifi.saveNetwork(QStringLiteral("Home"), QStringLiteral("right-password"));
        wifi.setCurrentNetwork(QStringLiteral("Home"));
        bluetooth.setPairedDevices({{QStringLiteral("AA-01"), QStringLiteral("Headphones"), true},
                                    {QStringLiteral("AA-02"), QStringLiteral("Keyboard"), false}});
    }

    SystemSettingsControls::Dependencies dependencies()
    {
        // The lambda reads optionHeld at each call through this, so the world must outlive the
        // controls and stay where it is.
        return {wifi, bluetooth, location, gate, scheduler, [this] { return optionHeld; }};
    }
};

inline QStringList networkNames(const SystemConnectivitySnapshot& snapshot)
{
    QStringList names;
    for (const WiFiNetworkSummary& network : snapshot.networks)
        names << network.name;
    return names;
}

} // namespace morvick::test
