/*
 * Holds everything a test of the application delegate needs: the simulated platform, the gate and
 * the records its callbacks write to. A test prepares the desktop first, then calls launch(), or
 * make() when it wants to act between construction and launch, and afterwards reads `steps`,
 * `terminations` and `diagnostic`.
 */
#pragma once

#include "app/AppDelegate.h"
#include "foundation/Scheduler.h"
#include "platform/SimPlatform.h"
#include "platform/StatusItem.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/ui/SimStatusItem.h"
#include "system/session/DesktopActivityGate.h"
#include "system/workspace/ApplicationIcon.h"

#include <QStringList>
#include <functional>
#include <memory>

namespace morvick::test {

// The application delegate over a simulated desktop with one screen, its own
// activity gate and a manual scheduler; every step it takes is recorded.
struct ShellTestWorld {
    SimPlatform platform;
    SimDesktop& desktop = platform.desktop();
    ManualScheduler& scheduler = platform.manualScheduler();
    DesktopActivityGate gate;
    QStringList steps;
    int terminations = 0;
    QByteArray diagnostic;
    // Extra facts a test records when a step begins.
    std::function<void(const QString&)> atStep;
    // Last, so that it is destroyed first, while the platform, the gate and the records its
    // callbacks use still exist.
    std::unique_ptr<AppDelegate> delegate;

    ShellTestWorld()
    {
        // This value lives outside the world, so it is set anew for each one and does not carry
        // over from an earlier test.
        applicationIconRenderSize.store(256);
        desktop.addScreen(ScreenInfo{0, QStringLiteral("A"), QStringLiteral("Main"), QRectF(0, 0, 1440, 900),
                                     QRectF(0, 0, 1440, 875), 2});
    }

    SimStatusItem& statusItem() { return static_cast<SimStatusItem&>(platform.statusItem()); }

    void lockBeforeLaunch()
    {
        SimSession session = desktop.session();
        session.screenLocked = true;
        desktop.setSession(session);
    }

    // A second call builds the new delegate before the old one is destroyed, and the records are
    // not cleared, so they run on across both.
    AppDelegate& make(QStringList arguments = {})
    {
        AppDelegate::Options options;
        options.arguments = std::move(arguments);
        options.gate = &gate;
        options.terminateNow = [this] { ++terminations; };
        options.diagnosticOutput = [this](const QByteArray& line) { diagnostic += line; };
        options.trace = [this](const QString& step) {
            steps << step;
            // Looked up at every step, so `atStep` may be set after make(); the step is by then
            // already the last entry in `steps`.
            if (atStep)
                atStep(step);
        };
        delegate = std::make_unique<AppDelegate>(platform, std::move(options));
        return *delegate;
    }

    AppDelegate& launch(QStringList arguments = {})
    {
        make(std::move(arguments));
        delegate->applicationDidFinishLaunching();
        return *delegate;
    }
};

} // namespace morvick::test
