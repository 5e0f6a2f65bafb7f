// A browser of the session's own desktop takes no scripts: the New Tab button
// of its tile, pressed on a real X server, opens a window through its
// launcher's own "new-window" action (here a stand-in that writes a file),
// and the tile shows no failure.

#include "X11Harness.h"

#include <QFile>
#include <QFileDevice>
#include <gtest/gtest.h>

namespace morvick::e2e {
namespace {

constexpr int browserStartTimeoutMs = 30000;
const char* const browserEntry = "firefox";

using X11BrowserNewWindow = SessionTest;

TEST_F(X11BrowserNewWindow, NewTabOfABrowserWithoutScriptsRunsItsLaunchersNewWindow)
{
    // The browser's stand-in notes what it was started with.
    SessionProgram dock(*session);
    const QString opened = dock.homeFolder() + QStringLiteral("/opened.txt");
    const QByteArray launcher = (dock.homeFolder() + QStringLiteral("/browser.sh")).toUtf8();
    {
        QFile script(QString::fromUtf8(launcher));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nprintf '%s' \"$*\" >> '" + opened.toUtf8() + "'\n");
        script.close();
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    const QString entryPath = writeDesktopEntry(dock, QLatin1String(browserEntry),
        "[Desktop Entry]\nType=Application\nName=Firefox\nExec=" + launcher
            + " %u\nCategories=Network;WebBrowser;\nActions=new-window;new-private-window;\n\n"
              "[Desktop Action new-window]\nName=New Window\nExec=" + launcher
            + " --new-window\n\n[Desktop Action new-private-window]\nName=New Private Window\nExec=" + launcher
            + " --private-window\n");
    ASSERT_FALSE(entryPath.isEmpty());
    ASSERT_TRUE(startPinnedWithWidget(dock, entryPath, QStringLiteral("browser")));

    const QString key = QStringLiteral("app:") + QLatin1String(browserEntry);
    const QRect newTab = steadyWidgetControl(dock, key, QStringLiteral("newTab"), browserStartTimeoutMs);
    ASSERT_FALSE(newTab.isEmpty()) << dock.ask("widget-controls " + key.toUtf8(), "widget-controls").toStdString()
                                   << dock.output().toStdString();
    session->roundTrip();
    ASSERT_TRUE(session->syncWindowManager() && dock.sync());
    approach(*session, newTab.center());
    ASSERT_TRUE(dock.sync());
    session->click(newTab.center());

    QByteArray arguments;
    EXPECT_TRUE(eventually(
        [&] {
            QFile file(opened);
            return file.open(QIODevice::ReadOnly) && !(arguments = file.readAll()).isEmpty();
        },
        browserStartTimeoutMs))
        << dock.output().toStdString();
    EXPECT_EQ(arguments, QByteArray("--new-window"));
    // No failure: the card did not open to show one, and none is marked.
    eventually([] { return false; }, 500);
    const QByteArray state = dock.ask("state", "state");
    EXPECT_EQ(answerFields(state).value(QStringLiteral("card")), QStringLiteral("0")) << state.toStdString();
    EXPECT_FALSE(widgetTileValue(dock, key).isEmpty());
}

} // namespace
} // namespace morvick::e2e
