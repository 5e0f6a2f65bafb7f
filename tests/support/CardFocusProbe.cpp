// A dock panel with a card open over it, on the real X11 facilities, for the
// end-to-end test of a card's keyboard focus: a card opened by a click takes
// the keyboard when it opens, its search field takes the typing, and the
// keyboard goes back when it closes. It says on standard output when it is
// ready (the card's window, the field's place in it and a point of the
// panel), when the card becomes or stops being the key window, when the
// field takes the focus, what is typed and when it closes.

#include "foundation/Clock.h"
#include "foundation/Scheduler.h"
#include "widgets/framework/DockCardEvents.h"
#include "widgets/framework/DockInteractionState.h"
#include "widgets/framework/ui/DockCardAnchor.h"
#include "widgets/framework/ui/DockCardControls.h"

#include "ProbeDesktop.h"
#include "ProbeOutput.h"

#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>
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
    DockPanelWidget& panel = desktop->panel;
    X11GlobalEventMonitor& clicks = desktop->clicks;
    const Rect panelFrame = desktop->panelFrame;
    QtScheduler scheduler(SystemClock::shared());
    DockInteractionState interaction;
    DockCardEvents events;
    panel.orderFront();

    DockCardAnchor::Dependencies dependencies;
    dependencies.interaction = &interaction;
    dependencies.scheduler = &scheduler;
    dependencies.keyboardFocus = &desktop->keyboard;
    dependencies.events = &events;
    dependencies.coordinates = [&desktop] { return desktop->screens.coordinates(); };
    // The card points at a tile in the middle of the panel.
    dependencies.anchorRect = [panelFrame] {
        return std::optional(Rect { panelFrame.midX() - 30, panelFrame.minY() + 20, 60, 60 });
    };
    dependencies.anchorWindow = [&panel] { return panel.widget()->windowHandle(); };
    DockCardAnchor card(dependencies);
    QLineEdit* field = nullptr;
    card.content = [&field] {
        auto* body = new QWidget;
        auto* layout = new QVBoxLayout(body);
        layout->setContentsMargins(20, 20, 20, 20);
        auto* search = new DockCardSearchField(QStringLiteral("Search"), body);
        layout->addWidget(search);
        body->setFixedWidth(320);
        field = search->lineEdit();
        QObject::connect(search, &DockCardSearchField::textChanged,
            [](const QString& text) { say(QStringLiteral("text ") + text); });
        return body;
    };
    card.onClose = [] { say(QStringLiteral("closed")); };
    clicks.start();
    events.follow(clicks);
    card.setPresented(true);

    QTimer::singleShot(500, [&] {
        if (!card.window() || !field) {
            say(QStringLiteral("no card"));
            return;
        }
        QObject::connect(qApp, &QApplication::focusChanged, [&field](QWidget*, QWidget* now) {
            if (now && now == field)
                say(QStringLiteral("field focused"));
        });
        QObject::connect(card.window()->windowHandle(), &QWindow::activeChanged,
            [&card] { say(QStringLiteral("key %1").arg(int(card.window()->windowHandle()->isActive()))); });
        // The field's place inside the card's window: where the window
        // stands on the screen is the server's to say, since the window
        // manager may still be placing it when this is said.
        const QPoint fieldCentre = field->mapTo(card.window(), field->rect().center());
        const QPoint panelPoint = panel.widget()->mapToGlobal(QPoint(60, 60));
        say(QStringLiteral("ready %1 %2 %3 %4 %5")
                .arg(card.window()->winId())
                .arg(fieldCentre.x())
                .arg(fieldCentre.y())
                .arg(panelPoint.x())
                .arg(panelPoint.y()));
    });
    return app.exec();
}
