// Terminal activity from the real process table and a real xterm's window
// under openbox on Xvfb.

#include "X11Harness.h"

#include "foundation/Clock.h"
#include "foundation/Scheduler.h"
#include "integrations/developer/TerminalActivityService.h"
#include "integrations/developer/ui/TerminalTile.h"
#include "platform/SimPlatform.h"
#include "platform/linux/LinuxProcessTable.h"
#include "platform/linux/X11ClientWindows.h"
#include "platform/linux/X11WindowList.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimWindowList.h"
#include "system/session/DesktopActivityGate.h"

#include <QCoreApplication>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace morvick::e2e {
namespace {

// Starts a real xterm running sleep in its own X session, then registers that process as an
// application of a simulated desktop, so that TerminalActivityService can join the workspace's
// entry with the real process table and the real window list. The pid is the link between the
// three. The resulting activity is then handed to a TerminalTile to check its spoken value and
// symbol.
TEST(X11TerminalActivity, ALongCommandInARealTerminalShowsOnItsTile)
{
    if (const std::optional<QString> missing = X11Session::unavailable())
        GTEST_SKIP() << missing->toStdString();
    if (QStandardPaths::findExecutable(QStringLiteral("xterm")).isEmpty())
        GTEST_SKIP() << "xterm is not installed";
    QString error;
    std::unique_ptr<X11Session> session = X11Session::start(QSize(1024, 768), {}, &error);
    ASSERT_TRUE(session) << error.toStdString();
    SessionProgram terminal(*session);
    // The sleep of ten minutes outlasts the polling below, so the command cannot end in the middle
    // of the test. The title given with -T is compared again further down.
    ASSERT_TRUE(terminal.start(QStringLiteral("xterm"),
                               {QStringLiteral("-T"), QStringLiteral("build box"), QStringLiteral("-e"),
                                QStringLiteral("sh"), QStringLiteral("-c"), QStringLiteral("sleep 600")}));
    const int pid = int(terminal.pid());
    ASSERT_TRUE(eventually([&] { return !session->clientsOf(pid).isEmpty(); }));

    const QByteArray savedDisplay = qgetenv("DISPLAY");
    // X11ClientWindows::open takes no display name, so the variable has to name the test's session
    // before it is called.
    qputenv("DISPLAY", session->display().toLocal8Bit());
    {
        SimPlatform platform;
        std::unique_ptr<X11ClientWindows> clients = X11ClientWindows::open();
        ASSERT_TRUE(clients);
        // The terminal joins the workspace under its real process.
        const QString id = QStringLiteral("xterm");
        platform.desktop().addApplication({id, QStringLiteral("XTerm")});
        SimLaunchOptions options;
        options.pid = pid;
        // The simulated launch must hand back the xterm's own pid; with another number the lookups
        // in the process table and window list would not meet at this application.
        ASSERT_EQ(platform.desktop().launch(id, options), pid);
        X11WindowList windows(*clients, std::make_unique<SimWindowList>(platform.desktop()));
        LinuxProcessTable processes;
        SystemClock clock;
        QtScheduler scheduler{clock};
        DesktopActivityGate gate;
        // The service is given objects declared above it and is destroyed before them, since
        // locals go in reverse order.
        TerminalActivityService service({platform.workspace(), scheduler, gate, &processes, &windows});
        service.track({id});
        TerminalActivity activity;
        EXPECT_TRUE(eventually([&] {
            // No event loop runs in this test, so pending Qt events are handled by hand before
            // each reading.
            QCoreApplication::processEvents();
            activity = service.activities().value(id);
            // Commands and windows come from different sources, so one may be there before the
            // other; both are awaited together. The list must be exactly sleep, without the shell
            // that was asked to run it.
            return activity.commands == QStringList{QStringLiteral("sleep")} && activity.windowCount == 1;
        })) << activity.summary().toStdString();
        EXPECT_EQ(activity.windowTitles, QStringList{QStringLiteral("build box")});
        const TerminalTile tile(activity);
        EXPECT_EQ(tile.accessibilityValue(), QStringLiteral("sleep, sleep"));
        EXPECT_EQ(TerminalTile::symbol(activity), QStringLiteral("chevron.left.forwardslash.chevron.right"));
    }
    // A null value means the variable was not set at all, which differs from being set to an empty
    // text, so it is removed again.
    if (savedDisplay.isNull())
        qunsetenv("DISPLAY");
    else
        qputenv("DISPLAY", savedDisplay);
}

} // namespace
} // namespace morvick::e2e
