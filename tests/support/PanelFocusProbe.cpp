// A dock panel window with a text field in it, on the real X11 facilities,
// for the end-to-end tests of keyboard focus without the rest of the dock.
// It says on standard output when it is ready, when it becomes or stops
// being the key window, and what is typed into the field, and answers
// "sync <token>" on standard input once it has caught up.

#include "platform/linux/TestCommandInput.h"
#include "platform/linux/X11Desktop.h"
#include "platform/linux/X11FocusedWindowWatch.h"
#include "system/session/DesktopActivityGate.h"
#include "system/windows/ExternalWindowFocusMonitor.h"

#include "ProbeDesktop.h"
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
    const std::unique_ptr<test::ProbeDesktop> desktop = test::ProbeDesktop::open();
    if (!desktop) {
        say(QStringLiteral("no X11"));
        return 2;
    }
    X11FocusedWindowWatch focused(*desktop->x11);
    DesktopActivityGate gate;
    DockPanelWidget& panel = desktop->panel;
    X11GlobalEventMonitor& clicks = desktop->clicks;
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
