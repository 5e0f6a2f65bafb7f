/*
 * Brings back the application that was in front before the card and sends it Command-V. Each
 * activation goes through `remember`; `captureDestination` fixes the last result together with its
 * focus, and `pasteIntoDestination` starts a chain of timed steps: a short settling pause, polling
 * for activation, then the key stroke. The steps share one task slot, so `stop` cancels whichever
 * is pending. The item must be on the clipboard beforehand, since nothing here writes it.
 */
#include "integrations/clipboard/ClipboardPasteService.h"

#include "platform/KeyEvents.h"
#include "platform/Workspace.h"
#include "system/session/DesktopActivityGate.h"

#include <QCoreApplication>
#include <QPointer>

namespace morvick {

ClipboardPasteService::ClipboardPasteService(Dependencies dependencies, QObject* parent)
    : Observable(parent), m_deps(std::move(dependencies))
{
}

ClipboardPasteService::~ClipboardPasteService() { stop(); }

// Anything but a regular application other than this one leaves the earlier value alone, so this
// program coming to the front does not lose the target.
void ClipboardPasteService::remember(const std::optional<RunningApplicationInfo>& application)
{
    if (application && application->activationPolicy == ActivationPolicy::Regular && application->pid != m_deps.ownPid
        && application->pid > 0)
        m_previous = application->pid;
}

void ClipboardPasteService::start()
{
    // A second connection would run `remember` twice for each activation.
    if (m_observer)
        return;
    // The signal tells only of later switches, so the application in front now is taken at once.
    remember(m_deps.workspace.frontmostApplication());
    m_observer = connect(&m_deps.workspace, &Workspace::didActivate, this,
                         [this](const RunningApplicationInfo& application) { remember(application); });
}

void ClipboardPasteService::stop()
{
    if (m_observer)
        disconnect(m_observer);
    // An empty connection makes `isStarted` false and lets `start` connect again. `m_previous` is
    // kept.
    m_observer = {};
    m_pasteStep.cancel();
    m_destination.reset();
    m_focusedElement.reset();
    m_focusedWindow.reset();
}

bool ClipboardPasteService::isAlive(int pid) const
{
    const auto application = m_deps.workspace.runningApplication(pid);
    return application && !application->isTerminated;
}

// Either sign is enough: the application's own active flag or its being reported as frontmost.
bool ClipboardPasteService::isActive(int pid) const
{
    const auto application = m_deps.workspace.runningApplication(pid);
    if (application && application->isActive)
        return true;
    const auto front = m_deps.workspace.frontmostApplication();
    return front && front->pid == pid;
}

void ClipboardPasteService::captureDestination()
{
    ++m_captures;
    remember(m_deps.workspace.frontmostApplication());
    m_destination = m_previous;
    m_focusedElement.reset();
    m_focusedWindow.reset();
    set(m_errorMessage, std::optional<QString>());
    if (!m_destination || !m_deps.accessibility.isProcessTrusted(false))
        return;
    Accessibility& ax = m_deps.accessibility;
    // The short timeout keeps an application that does not answer from holding up the main thread
    // for long.
    const AXElement application = ax.applicationElement(*m_destination);
    (void)ax.setMessagingTimeout(application, 0.15);
    // Either element may be missing; `finishPaste` then skips the step that needs it.
    m_focusedElement = ax.element(application, QStringLiteral("AXFocusedUIElement"));
    m_focusedWindow = ax.element(application, QStringLiteral("AXFocusedWindow"));
}

bool ClipboardPasteService::pasteIntoDestination()
{
    if (m_deps.gate.suspended())
        return false;
    if (!m_destination || !isAlive(*m_destination)) {
        set(m_errorMessage, std::optional(QCoreApplication::translate(
                                "ClipboardPaste", "Choose a destination app before opening clipboard history.", "Paste")));
        return false;
    }
    if (!m_deps.accessibility.isProcessTrusted(false)) {
        (void)m_deps.accessibility.isProcessTrusted(true);
        set(m_errorMessage, std::optional(QCoreApplication::translate(
                                "ClipboardPaste",
                                "Item copied. Allow Morvick in Accessibility, then select the item again to paste.",
                                "Paste permission")));
        return false;
    }
    const PasteTarget target{*m_destination, m_focusedWindow, m_focusedElement};
    QPointer<ClipboardPasteService> self(this);
    m_pasteStep.replace(m_deps.scheduler.after(this, settleDelay, [self, target] {
        if (!self || self->m_deps.gate.suspended())
            return;
        Workspace& workspace = self->m_deps.workspace;
        (void)workspace.unhide(target.pid);
        (void)workspace.activate(target.pid);
        self->waitForActivation(target, 0);
    }));
    // True means only that the paste is under way; a later failure shows up in `errorMessage`.
    return true;
}

void ClipboardPasteService::waitForActivation(const PasteTarget& target, int round)
{
    // Waits at most 30 rounds of 0.02 s, about 0.6 s. An application that quits ends the wait
    // early, and `finishPaste` sorts out which case it was.
    if (round < activationRounds && isAlive(target.pid) && !isActive(target.pid)) {
        QPointer<ClipboardPasteService> self(this);
        m_pasteStep.replace(m_deps.scheduler.after(this, activationPoll, [self, target, round] {
            if (self)
                self->waitForActivation(target, round + 1);
        }));
        return;
    }
    finishPaste(target);
}

void ClipboardPasteService::finishPaste(const PasteTarget& target)
{
    const int pid = target.pid;
    if (m_deps.gate.suspended())
        return;
    // Checked afresh, because the wait also ends when the rounds run out or the application is
    // gone.
    if (!isAlive(pid) || !isActive(pid)) {
        set(m_errorMessage, std::optional(QCoreApplication::translate(
                                "ClipboardPaste", "Could not restore the destination app. The item remains copied.",
                                "Paste failure")));
        return;
    }
    Accessibility& ax = m_deps.accessibility;
    if (target.focusedWindow)
        (void)ax.performAction(*target.focusedWindow, QStringLiteral("AXRaise"));
    if (target.focusedElement)
        (void)ax.setAttributeValue(*target.focusedElement, QStringLiteral("AXFocused"), AXValue(true));
    // The key that types "v" depends on the keyboard layout, so its code is looked up for each
    // paste.
    const quint16 keyCode = m_deps.keyEvents.keyCode(QStringLiteral("v")).value_or(fallbackKeyCode);
    (void)m_deps.keyEvents.postKeyStroke(pid, keyCode, KeyModifier::command);
}

} // namespace morvick
