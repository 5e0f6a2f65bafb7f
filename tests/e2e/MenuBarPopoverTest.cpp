#include "ShellTestProcess.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QThread>
#include <gtest/gtest.h>

namespace morvick {
namespace {

// A virtual display with a tray host, as the run command has.
class VirtualDesktop {
public:
    bool start()
    {
        if (QStandardPaths::findExecutable("Xvfb").isEmpty() || QStandardPaths::findExecutable("trayer").isEmpty())
            return false;
        for (int attempt = 0; attempt < 5 && !m_running; ++attempt) {
            m_display = QStringLiteral(":%1").arg(200 + (QCoreApplication::applicationPid() + attempt * 7) % 500);
            m_xvfb.start("Xvfb", {m_display, "-screen", "0", "1600x1000x24", "-nolisten", "tcp"});
            m_running = m_xvfb.waitForStarted() && waitFor([this] { return run("xdpyinfo", {}); });
            if (!m_running) {
                m_xvfb.kill();
                m_xvfb.waitForFinished();
            }
        }
        if (!m_running)
            return false;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DISPLAY", m_display);
        m_tray.setProcessEnvironment(environment);
        m_tray.start("trayer", {"--edge", "top", "--align", "right", "--widthtype", "request", "--height", "26"});
        return m_tray.waitForStarted() && waitFor([this] {
                   QProcess tree;
                   QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
                   environment.insert("DISPLAY", m_display);
                   tree.setProcessEnvironment(environment);
                   tree.start("xwininfo", {"-root", "-tree"});
                   return tree.waitForFinished() && tree.readAllStandardOutput().contains("panel");
               });
    }
    ~VirtualDesktop()
    {
        for (QProcess* process : {&m_tray, &m_xvfb}) {
            process->terminate();
            process->waitForFinished(3000);
        }
    }
    const QString& display() const { return m_display; }

private:
    bool run(const QString& program, const QStringList& arguments)
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DISPLAY", m_display);
        process.setProcessEnvironment(environment);
        process.start(program, arguments);
        return process.waitForFinished(5000) && process.exitCode() == 0;
    }
    static bool waitFor(const std::function<bool()>& condition)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 10000) {
            if (condition())
                return true;
            QThread::msleep(50);
        }
        return false;
    }

    QString m_display;
    QProcess m_xvfb;
    QProcess m_tray;
    bool m_running = false;
};

int runWithActions(test::ShellProcess& shell, const VirtualDesktop& desktop, const QString& actions)
{
    QProcessEnvironment extra;
    extra.insert("DISPLAY", desktop.display());
    extra.insert("MORVICK_TEST_POPOVER_ACTIONS", actions);
    shell.start({}, QStringLiteral("xcb"), extra);
    if (!shell.process.waitForFinished(60000)) {
        shell.process.kill();
        shell.process.waitForFinished();
        return -1;
    }
    return shell.process.exitStatus() == QProcess::NormalExit ? shell.process.exitCode() : -1;
}

TEST(MenuBarPopover, ASettingChangedInThePopoverIsThereAtTheNextStart)
{
    VirtualDesktop desktop;
    if (!desktop.start())
        GTEST_SKIP() << "needs Xvfb and a tray host (trayer)";
    test::ShellProcess shell;
    shell.writeDomain("app.morvick.Morvick", {{"onboarding.completed.v1", PlistValue(true)}});

    // Open the popover from the tray item, move the dock to the top, quit from it.
    ASSERT_EQ(runWithActions(shell, desktop, "open,Top,quit"), 0);
    auto saved = shell.preferences();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->position, DockPosition::top);

    // The next start reads it back and keeps it.
    ASSERT_EQ(runWithActions(shell, desktop, "open,quit"), 0);
    saved = shell.preferences();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->position, DockPosition::top);
}

} // namespace
} // namespace morvick
