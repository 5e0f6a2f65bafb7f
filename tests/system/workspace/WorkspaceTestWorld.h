#pragma once

#include "system/session/DesktopActivityGate.h"
#include "foundation/Scheduler.h"
#include "platform/SimPlatform.h"
#include "platform/sim/SimAccessibility.h"
#include "platform/sim/SimAccessibilityWorld.h"
#include "platform/sim/SimDesktop.h"

#include <memory>

namespace morvick::test {

// A simulated desktop with its own accessibility world and activity gate, for
// the workspace services.
struct WorkspaceTestWorld {
    SimPlatform platform;
    SimDesktop& desktop = platform.desktop();
    ManualScheduler& scheduler = platform.manualScheduler();
    SimAccessibilityWorld axWorld{desktop.faults()};
    SimAccessibility accessibility{axWorld};
    DesktopActivityGate gate;

    // Installs an application under the simulated Applications folder.
    QString install(const QString& bundleIdentifier, const QString& name, bool agent = false,
                    bool backgroundOnly = false)
    {
        SimInstalledApplication application;
        application.bundleIdentifier = bundleIdentifier;
        application.name = name;
        application.agent = agent;
        application.backgroundOnly = backgroundOnly;
        return desktop.addApplication(application).path;
    }
    // A plain on-screen window big enough to count as a real one.
    quint32 addWindow(int pid, QRectF bounds = QRectF(100, 100, 800, 600))
    {
        SimWindow window;
        window.bounds = bounds;
        return desktop.addWindow(pid, window);
    }
};

} // namespace morvick::test
