#include "ShellTestProcess.h"

#include "dock/window/SystemDockVisibilityService.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>

namespace morvick {
namespace {

// A stop from outside at any early moment still ends through the orderly
// shutdown: a normal exit, the dock state saved and the user's own Dock
// settings given back.
TEST(QuitSignals, EarlySignalsEndThroughTheOrderlyShutdown)
{
    const struct {
        int signal;
        int delayMs; // after the program made its simulated applications
    } cases[] = {{SIGTERM, 0}, {SIGINT, 0}, {SIGTERM, 300}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "signal " << c.signal << " after " << c.delayMs << " ms");
        test::ShellProcess shell;
        DockPreferences preferences;
        preferences.hideSystemDock = true;
        shell.writeDomain("app.morvick.Morvick",
                          {{"dock.preferences", PlistValue(preferences.toJsonData().value())},
                           {"onboarding.completed.v1", PlistValue(true)}});
        shell.writeDomain("com.apple.dock", {{"autohide", PlistValue(false)}});
        shell.start({});
        ASSERT_TRUE(shell.process.waitForStarted());

        // Without an X server the simulated desktop's applications appear early
        // in start-up, well before the docks: the moment a stop used to kill
        // the program outright.
        const QString root = shell.home.path() + "/.local/share/morvick/simulated-desktop/Applications";
        QElapsedTimer waited;
        waited.start();
        while (!QFileInfo::exists(root) && waited.elapsed() < 30000)
            QThread::usleep(500);
        ASSERT_TRUE(QFileInfo::exists(root));
        if (c.delayMs > 0)
            QThread::msleep(c.delayMs);
        ::kill(pid_t(shell.process.processId()), c.signal);

        ASSERT_TRUE(shell.process.waitForFinished(60000));
        EXPECT_EQ(shell.process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(shell.process.exitCode(), 0);

        const PlistDictionary own = shell.domain("app.morvick.Morvick");
        EXPECT_TRUE(own.contains("dock.itemConfigurations")); // saved by the store's stop
        EXPECT_FALSE(own.contains(SystemDockVisibilityService::marker));
        EXPECT_FALSE(own.contains(SystemDockVisibilityService::delayMarker));
        EXPECT_NE(shell.domain("com.apple.dock").value("autohide-delay").toNumber(),
                  std::optional<double>(SystemDockVisibilityService::longDelay));
    }
}

} // namespace
} // namespace morvick
