/*
 * Builds the simulated machine the automation tests run against. The script host and the consent
 * object share one script world, the accessibility object reads a world of its own, and both
 * worlds take the same fault source. Tests register applications with install() and move time
 * through the manual scheduler.
 */
#pragma once

#include "system/session/DesktopActivityGate.h"
#include "foundation/Clock.h"
#include "foundation/Scheduler.h"
#include "platform/SimPlatform.h"
#include "platform/sim/SimAccessibility.h"
#include "platform/sim/SimAccessibilityWorld.h"
#include "platform/sim/SimAutomationConsent.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimFaults.h"
#include "platform/sim/SimKeyEvents.h"
#include "platform/sim/SimScriptHost.h"
#include "platform/sim/SimScriptWorld.h"

#include <gtest/gtest.h>

namespace morvick::test {

// A simulated desktop with its own script and accessibility worlds, a gate
// and a manual scheduler.
class AutomationFixture : public ::testing::Test {
protected:
    AutomationFixture()
        : scripts(faults)
        , host(scripts)
        , consent(scripts)
        , axWorld(faults)
        , ax(axWorld)
    {
    }

    // The desktop and the script world each keep their own applications, so both are told. The
    // result is the launched process number, or 0 when run is false.
    int install(const QString& bundleIdentifier, const QString& name, bool run = true)
    {
        SimInstalledApplication application;
        application.bundleIdentifier = bundleIdentifier;
        application.name = name;
        desktop().addApplication(application);
        scripts.addApplication(bundleIdentifier, name, run);
        return run ? desktop().launch(bundleIdentifier) : 0;
    }

    SimDesktop& desktop() { return platform.desktop(); }
    ManualScheduler& scheduler() { return platform.manualScheduler(); }

    // Members are built in this order, so the worlds must stay above the objects made from them.
    SimPlatform platform;
    SimFaults faults;
    SimScriptWorld scripts;
    SimScriptHost host;
    SimAutomationConsent consent;
    SimAccessibilityWorld axWorld;
    SimAccessibility ax;
    DesktopActivityGate gate;
};

} // namespace morvick::test
