/*
 * Builds the onboarding window with the services it works on, centres it on the primary screen,
 * and decides when it may be on screen. Showing is put off while the gate is suspended, and one
 * flag carries that wish until setDesktopInactive(false) arrives. Closing and finishing both end
 * in scheduleClosed, but only finishing records completion and asks for the dock.
 */
#include "onboarding/ui/WelcomeWindowController.h"

#include "foundation/Scheduler.h"
#include "onboarding/WelcomeState.h"
#include "onboarding/ui/WelcomeWindow.h"
#include "platform/UserDefaults.h"
#include "system/session/DesktopActivityGate.h"
#include "system/shell/LoginItemService.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

namespace morvick {

WelcomeWindowController::WelcomeWindowController(Dependencies dependencies, std::function<void()> showDock,
                                                 std::function<void()> closed, QObject* parent)
    : QObject(parent)
    , m_gate(dependencies.gate)
    , m_scheduler(dependencies.scheduler)
    , m_showDock(std::move(showDock))
    , m_closed(std::move(closed))
    , m_state(std::make_unique<WelcomeState>(dependencies.defaults))
    , m_loginItem(std::make_unique<LoginItemService>(dependencies.loginItem))
{
    QPointer<WelcomeWindowController> self(this);
    // The window holds references to m_state and m_loginItem, so both must exist before it. Being
    // declared after them, it is also destroyed first.
    m_window = std::make_unique<WelcomeWindow>(
        WelcomeWindow::Dependencies{dependencies.store, *m_state, *m_loginItem, dependencies.network,
                                    dependencies.workspace, dependencies.bundles, dependencies.appearance,
                                    dependencies.realDesktop, dependencies.brandIcon},
        [self] {
            if (self)
                self->finish();
        });
    m_window->setMinimumSize(minimumWidth, minimumHeight);
    m_window->resize(width, height);
    m_window->addActions(dependencies.commands);
    // Needs the size set above: at 760 by 680 on an available area of 1920 by 1040 from the
    // origin, the top-left corner lands at 580, 180.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        m_window->move(screen->availableGeometry().center() - m_window->rect().center());
    // A close reports itself one turn later and changes no progress.
    m_window->willClose = [self] {
        if (self)
            self->scheduleClosed();
    };
}

WelcomeWindowController::~WelcomeWindowController() = default;

void WelcomeWindowController::show()
{
    if (m_gate.suspended()) {
        m_resumeAfterUnlock = true;
        return;
    }
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

void WelcomeWindowController::finish()
{
    m_state->defaults().set(QString::fromLatin1(WelcomeState::completedKey), PlistValue(true));
    m_state->setStep(0);
    // Hidden, not closed: the close report comes from here instead.
    m_window->hide();
    if (m_showDock)
        m_showDock();
    scheduleClosed();
}

void WelcomeWindowController::setDesktopInactive(bool inactive)
{
    if (inactive) {
        // A minimised window is not on screen: it stays where the user put it,
        // and unlocking does not bring it forward. Hiding it would take it
        // out of the taskbar for the rest of the run.
        if (m_window->isMinimized())
            return;
        // The old flag is kept because a second inactive call finds the window already hidden and
        // would otherwise forget to bring it back.
        m_resumeAfterUnlock = m_resumeAfterUnlock || m_window->isVisible();
        m_window->hide();
        return;
    }
    if (m_resumeAfterUnlock) {
        // Cleared before show(), which sets it again if the gate is still suspended.
        m_resumeAfterUnlock = false;
        show();
    }
}

bool WelcomeWindowController::isWindowVisible() const { return m_window->isVisible(); }

QWidget* WelcomeWindowController::window() const { return m_window.get(); }

void WelcomeWindowController::scheduleClosed()
{
    // The task holds its own copy of the callback, so running it reads no member of the
    // controller.
    std::function<void()> closed = m_closed;
    m_scheduler.after(this, 0.0, [closed] {
        if (closed)
            closed();
    });
}

} // namespace morvick
