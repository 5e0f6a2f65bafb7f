// A dock panel window with a text field in it, on the real X11 facilities,
// for the end-to-end tests of keyboard focus: the dock itself has no text
// field yet. It says on standard output when it is ready, when it becomes
// or stops being the key window, and what is typed into the field, and
// answers "sync <token>" on standard input once it has caught up.

#include "dock/model/DockPreferences.h"
#include "dock/window/ui/DockPanelWidget.h"
#include "foundation/FrameClock.h"
#include "platform/linux/LinuxScreens.h"
#include "platform/linux/TestCommandInput.h"
#include "platform/linux/X11Desktop.h"
#include "platform/linux/X11FocusedWindowWatch.h"
#include "platform/linux/X11GlobalEventMonitor.h"
#include "platform/linux/X11KeyboardFocusBroker.h"
#include "platform/linux/X11PanelWindows.h"
#include "system/session/DesktopActivityGate.h"
#include "system/windows/ExternalWindowFocusMonitor.h"

#include "ProbeOutput.h"

#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <QWindow>

using namespace morvick;
using morvick::test::say;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    std::unique_ptr<X11Desktop> x11 = X11Desktop::open();
    if (!x11) {
        say(QStringLiteral("no X11"));
        return 2;
    }
    LinuxScreens screens;
    X11PanelWindows panelWindows(*x11);
    X11KeyboardFocusBroker keyboard(*x11);
    X11FocusedWindowWatch focused(*x11);
    X11GlobalEventMonitor clicks(*x11);
    DesktopActivityGate gate;

    DockPanelWidget panel(DockPanelWidget::Dependencies{[&screens] { return screens.coordinates(); },
                                                        [] { return makeTimerFrameClock(); }, panelWindows, keyboard});
    const Rect screen = Rect::fromQRectF(screens.screens().first().frame);
    panel.setFrame(Rect{screen.midX() - 300, screen.minY(), 600, 100});
    panel.setContent(DockPanelContent{48, DockPosition::bottom, 1, 1, Size{560, 90}, false}, false);
    auto* field = new QLineEdit(panel.widget());
    field->setGeometry(380, 40, 180, 30);
    field->show();
    panel.orderFront();

    // The triggers the dock window controller wires up the same way.
    ExternalWindowFocusMonitor external(focused, gate, [&panel] { panel.resignKey(); });
    external.start();
    clicks.start();
    QObject::connect(&clicks, &GlobalEventMonitor::mouseDown, &panel, [&panel] { panel.resignKey(); });

    TestCommandInput commands({});
    QObject::connect(&panel, &DockPanelWindow::keyChanged, [](bool key) { say(QStringLiteral("key %1").arg(int(key))); });
    QObject::connect(field, &QLineEdit::textChanged, [](const QString& text) { say(QStringLiteral("text ") + text); });
    QTimer::singleShot(0, [&] {
        const QPoint topLeft = panel.widget()->mapToGlobal(QPoint(0, 0));
        const QPoint fieldCentre = field->mapToGlobal(field->rect().center());
        say(QStringLiteral("ready %1 %2 %3 %4 %5")
                .arg(panel.widget()->winId())
                .arg(fieldCentre.x())
                .arg(fieldCentre.y())
                .arg(topLeft.x() + 100)
                .arg(topLeft.y() + 60));
    });
    return app.exec();
}
