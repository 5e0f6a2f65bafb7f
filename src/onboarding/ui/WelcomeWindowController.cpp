#include "onboarding/ui/WelcomeWindowController.h"

#include "foundation/Scheduler.h"
#include "onboarding/WelcomeState.h"
#include "onboarding/ui/WelcomeWindow.h"
#include "platform/UserDefaults.h"
#include "system/session/DesktopActivityGate.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

namespace morvick {

WelcomeWindowController::WelcomeWindowController(DockStore& /*store*/, UserDefaults& defaults,
                                                 const DesktopActivityGate& gate, Scheduler& scheduler,
                                                 std::function<void()> showDock, std::function<void()> closed,
                                                 const QList<QAction*>& commands, QObject* parent)
    : QObject(parent)
    , m_gate(gate)
    , m_scheduler(scheduler)
    , m_showDock(std::move(showDock))
    , m_closed(std::move(closed))
    , m_state(std::make_unique<WelcomeState>(defaults))
{
    QPointer<WelcomeWindowController> self(this);
    m_window = std::make_unique<WelcomeWindow>(*m_state, [self] {
        if (self)
            self->finish();
    });
    m_window->setMinimumSize(minimumWidth, minimumHeight);
    m_window->resize(760, 680);
    m_window->addActions(commands);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        m_window->move(screen->availableGeometry().center() - m_window->rect().center());
    m_window->willClose = [self] {
        if (self)
            self->scheduleClosed();
    };
}

WelcomeWindowController::~WelcomeWindowController() = default;

void WelcomeWindowController::show(bool reset)
{
    if (m_gate.suspended()) {
        m_resumeAfterUnlock = true;
        return;
    }
    if (reset)
        m_state->setStep(0);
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
        m_resumeAfterUnlock = m_resumeAfterUnlock || m_window->isVisible();
        m_window->hide();
        return;
    }
    if (m_resumeAfterUnlock) {
        m_resumeAfterUnlock = false;
        show(false);
    }
}

bool WelcomeWindowController::isWindowVisible() const { return m_window->isVisible(); }

QWidget* WelcomeWindowController::window() const { return m_window.get(); }

void WelcomeWindowController::scheduleClosed()
{
    std::function<void()> closed = m_closed;
    m_scheduler.after(this, 0.0, [closed] {
        if (closed)
            closed();
    });
}

} // namespace morvick
