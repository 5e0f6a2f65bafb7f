/*
 * Catches the click or Command-M that would minimise another application's window and hands that
 * window to a transition which plays it into its dock tile. refresh() puts the event tap in once
 * the setting and both permissions allow it, and a timer calls it again while they don't. Tap
 * gestures come in through handleTapEvent() and the window manager's notices through
 * windowMinimized(); both go on to takeOver() and end in finish(). m_busy lets one window through
 * at a time, and m_targets, filled by setTileFrame(), decides which applications qualify.
 */
#include "system/windows/DockWindowMinimizer.h"

#include "platform/Accessibility.h"
#include "platform/Screens.h"
#include "platform/UserDefaults.h"
#include "platform/KeyEvents.h"
#include "platform/WindowMinimizeHints.h"
#include "platform/WindowServer.h"
#include "platform/Workspace.h"
#include "system/windows/WindowManagementService.h"
#include "system/session/DesktopActivityGate.h"

#include <QCoreApplication>
#include <QPointer>

namespace morvick {

DockWindowMinimizer::DockWindowMinimizer(Dependencies dependencies, QObject* parent)
    : Observable(parent), m_deps(dependencies)
{
    // A setting that cannot be read counts as off. The tap is not installed here; that waits for
    // refresh().
    m_enabled = m_deps.defaults.boolValue(QString::fromLatin1(settingKey)).value_or(false);
    if (m_deps.hints)
        connect(m_deps.hints, &WindowMinimizeHints::windowMinimized, this, &DockWindowMinimizer::windowMinimized);
}

DockWindowMinimizer::~DockWindowMinimizer() = default;

void DockWindowMinimizer::setEnabled(bool enabled)
{
    set(m_enabled, enabled);
    m_deps.defaults.set(QString::fromLatin1(settingKey), PlistValue(enabled));
    refresh();
}

void DockWindowMinimizer::refresh()
{
    // While the desktop is suspended the tap is neither installed nor removed and the retry is
    // cancelled below, so refresh() has to be called again afterwards.
    if (!m_deps.gate.suspended()) {
        const bool permitted = m_deps.accessibility.isProcessTrusted(false)
                               && m_deps.windowServer.preflightScreenCaptureAccess();
        if (m_enabled && permitted) {
            if (!m_active) {
                // The tap may still hold this callback after the minimiser is gone; the guarded
                // pointer is then null and the event passes through unswallowed.
                QPointer<DockWindowMinimizer> self(this);
                const bool installed = !m_deps.tap || m_deps.tap->install([self](const TapEvent& event) {
                    return self && self->handleTapEvent(event);
                });
                if (installed) {
                    set(m_error, std::optional<QString>());
                    set(m_active, true);
                } else {
                    set(m_error, std::optional(QCoreApplication::translate(
                                     "DockWindowMinimizer",
                                     "Could not enable minimize controls. Check Accessibility access.", "Minimize")));
                }
            }
        } else if (m_active) {
            removeTap();
        }
    }
    // Retries while the feature is wanted but not running, whether a permission is missing or the
    // tap failed to install.
    updateRetryTimer(m_enabled && !m_active);
}

void DockWindowMinimizer::removeTap()
{
    if (m_deps.tap)
        m_deps.tap->remove();
    set(m_active, false);
    // The releases these flags wait for no longer arrive without the tap. Left set, they would eat
    // an unrelated release after the next install.
    m_swallowMouseUp = false;
    m_swallowKeyUp = false;
}

quint16 DockWindowMinimizer::mKeyCode() const
{
    // The key that types "m" in the layout in use, which is not where a US
    // keyboard has it on every layout.
    const std::optional<quint16> code = m_deps.keyEvents ? m_deps.keyEvents->keyCode(QStringLiteral("m"))
                                                         : std::nullopt;
    return code.value_or(usMKeyCode);
}

DockWindowMinimizer::Gesture DockWindowMinimizer::classify(const TapEvent& event, quint16 mKeyCode)
{
    // With flags 0x100000 the key counts; with 0x120000 the 0x20000 bit falls in the 0xE0000 mask
    // and it does not. A bit outside both masks, such as 0x10000, makes no difference.
    if (event.type == TapEvent::Type::keyDown && event.keyCode == mKeyCode && (event.flags & commandFlag)
        && !(event.flags & keyModifiersOtherThanCommand))
        return Gesture::key;
    if (event.type == TapEvent::Type::leftMouseDown && !(event.flags & clickModifiers))
        return Gesture::click;
    return Gesture::none;
}

bool DockWindowMinimizer::handleTapEvent(const TapEvent& event)
{
    if (m_deps.gate.suspended())
        return false;
    const quint16 m = mKeyCode();
    switch (event.type) {
    case TapEvent::Type::disabledByTimeout:
    case TapEvent::Type::disabledByUserInput:
        // Either way the system switched the tap off; it goes on again.
        if (m_deps.tap)
            m_deps.tap->enable();
        return false;
    case TapEvent::Type::leftMouseUp:
        // The press was swallowed, so its release must be too, or the application would see half a
        // click. This comes before the m_busy test because the release usually arrives during the
        // flight.
        if (m_swallowMouseUp) {
            m_swallowMouseUp = false;
            return true;
        }
        break;
    case TapEvent::Type::keyDown:
        if (m_swallowKeyUp && event.keyCode == m)
            return true; // the held key repeating while its window flies
        break;
    case TapEvent::Type::keyUp:
        // Compares the key alone and not Command, which the user may let go of first.
        if (m_swallowKeyUp && event.keyCode == m) {
            m_swallowKeyUp = false;
            return true;
        }
        break;
    default: break;
    }
    // From here on an event can start a new flight. During one, further gestures are left to the
    // application.
    if (m_busy || !m_animationsEnabled || !m_deps.workspace)
        return false;

    const Gesture gesture = classify(event, m);
    Accessibility& ax = m_deps.accessibility;
    // For Command-M this is the window's owner. A click may land on a background window, so its
    // branch replaces it with the process that owns the button.
    std::optional<RunningApplicationInfo> application = m_deps.workspace->frontmostApplication();
    std::optional<AXElement> window;
    if (gesture == Gesture::key) {
        if (!application)
            return false;
        const AXElement element = ax.applicationElement(application->pid);
        (void)ax.setMessagingTimeout(element, hitTestTimeout);
        window = ax.element(element, QStringLiteral("AXFocusedWindow"));
    } else if (gesture == Gesture::click) {
        // Every press waits on the tap: the hit test and each element it
        // reads are bounded this tightly, and nothing else of the process.
        const AXResult<AXElement> hit = ax.elementAtPosition(event.location, hitTestTimeout);
        if (hit)
            (void)ax.setMessagingTimeout(*hit, hitTestTimeout);
        if (hit && ax.text(*hit, QString::fromLatin1(ax::subrole)) == QStringLiteral("AXMinimizeButton")) {
            application = m_deps.workspace->runningApplication(hit->pid());
            window = ax.element(*hit, QStringLiteral("AXWindow"));
        }
    }
    // An event that is no gesture leaves the window empty and ends here. An application without a
    // recorded tile yields an empty hash, since value() inserts nothing, and keeps its own
    // minimising.
    if (!application || application->pid == m_deps.ownPid || application->bundleIdentifier.isEmpty()
        || m_targets.value(application->bundleIdentifier).isEmpty() || !window)
        return false;
    (void)ax.setMessagingTimeout(*window, hitTestTimeout);
    // The minimised attribute must be settable because finish() sets it itself when the effect
    // cannot run.
    if (ax.text(*window, QString::fromLatin1(ax::subrole)) != QStringLiteral("AXStandardWindow")
        || ax.flag(*window, QString::fromLatin1(ax::minimized)) == true
        || ax.isAttributeSettable(*window, QString::fromLatin1(ax::minimized)) != true)
        return false;
    const std::optional<Rect> frame = WindowManagementService::axWindowFrame(ax, *window);
    // Both sides must exceed 50 points, so 50 by 400 is refused. The negated form also refuses a
    // non-number.
    if (!frame || !(frame->width > smallestSide && frame->height > smallestSide))
        return false;

    // Set before takeOver(), which runs outside callbacks: should one of them call stop(), the
    // flag is cleared and stays cleared.
    if (gesture == Gesture::click)
        m_swallowMouseUp = true;
    else
        m_swallowKeyUp = true;
    takeOver({*window, application->pid, application->bundleIdentifier, *frame});
    return true;
}

void DockWindowMinimizer::setTileRects(const QHash<QString, QRect>& rects)
{
    if (m_deps.hints)
        m_deps.hints->setTileRects(rects);
}

void DockWindowMinimizer::windowMinimized(const MinimizedWindowNotice& notice)
{
    // One of ours (a flight in progress minimises its own window) or
    // nowhere to fly: the window manager's effect is all there is.
    if (!m_enabled || m_busy || !m_animationsEnabled || m_deps.gate.suspended() || !m_deps.workspace
        || notice.pid == m_deps.ownPid || !(notice.frame.width > smallestSide && notice.frame.height > smallestSide))
        return;
    const std::optional<RunningApplicationInfo> application = m_deps.workspace->runningApplication(notice.pid);
    if (!application || application->bundleIdentifier.isEmpty()
        || m_targets.value(application->bundleIdentifier).isEmpty())
        return;
    // The element stays unset: finish() does not touch the window of a request already marked
    // minimised.
    MinimizeRequest request;
    request.pid = notice.pid;
    request.bundleIdentifier = application->bundleIdentifier;
    request.frame = notice.frame;
    request.minimized = true;
    request.windowNumber = notice.window;
    takeOver(request);
}

void DockWindowMinimizer::takeOver(const MinimizeRequest& request)
{
    // Set before any callback runs, so a gesture or notice arriving from inside one cannot start a
    // second flight.
    m_busy = true;
    if (willMinimize)
        willMinimize();
    if (!m_transition) {
        finish(request, MinimizeOutcome::fellBack);
        return;
    }
    QPointer<DockWindowMinimizer> self(this);
    // stop() changes m_run, so a late result from before it no longer matches and cannot clear
    // m_busy under a newer flight.
    const quint64 run = m_run;
    m_transition(request, [self, request, run](MinimizeOutcome outcome) {
        if (self && self->m_run == run)
            self->finish(request, outcome);
    });
}

void DockWindowMinimizer::finish(const MinimizeRequest& request, MinimizeOutcome outcome)
{
    // m_busy is still set during this call, so a window manager notice caused by it is ignored if
    // it arrives meanwhile. The outcome gaveUp takes neither branch and just frees the minimiser.
    if (outcome == MinimizeOutcome::fellBack && !request.minimized && !m_deps.gate.suspended()) {
        // The user asked for it: without the effect, the window still goes.
        if (!m_deps.accessibility.setAttributeValue(request.window, QString::fromLatin1(ax::minimized),
                                                    AXValue(true)))
            set(m_error, std::optional(QCoreApplication::translate(
                             "DockWindowMinimizer", "The app could not perform this window action.", "Minimize")));
    } else if (outcome == MinimizeOutcome::finished) {
        ++m_flights;
        set(m_error, std::optional<QString>());
    }
    m_busy = false;
}

void DockWindowMinimizer::updateRetryTimer(bool needed)
{
    if (!needed || m_deps.gate.suspended()) {
        m_retry.cancel();
        return;
    }
    // The timer's own tick comes back here through refresh(); a running timer is kept rather than
    // started anew.
    if (m_retry.isActive())
        return;
    QPointer<DockWindowMinimizer> self(this);
    m_retry.replace(m_deps.scheduler.every(
        this, retryInterval,
        [self] {
            if (self)
                self->refresh();
        },
        0.5));
}

void DockWindowMinimizer::setTileFrame(const std::optional<QString>& key, const Rect& frame)
{
    // An empty or non-number size is ignored, and the frame recorded earlier stays.
    if (!key || key->isEmpty() || !(frame.width > 0 && frame.height > 0))
        return;
    quint32 display = 0;
    if (m_deps.screens) {
        // A tile whose centre lies on no screen (one sliding in from
        // offscreen) is nowhere a window could fly to.
        const QPointF centre(frame.midX(), frame.midY());
        // The first screen holding the centre wins. With screens spanning x 0 to 1920 and 1920 to
        // 3840, a tile at x 1900 and 60 wide has its centre at 1930 and belongs to the second.
        std::optional<quint32> found;
        for (const ScreenInfo& screen : m_deps.screens->screens()) {
            if (screen.frame.contains(centre)) {
                found = screen.displayNumber;
                break;
            }
        }
        if (!found)
            return;
        display = *found;
    }
    // Replaces the frame for this display and keeps those of the others.
    m_targets[*key].insert(display, frame);
}

void DockWindowMinimizer::keepTargets(const QSet<QString>& keys)
{
    // erase() already returns the following entry, so the iterator must not be advanced again
    // after it.
    for (auto it = m_targets.begin(); it != m_targets.end();)
        it = keys.contains(it.key()) ? std::next(it) : m_targets.erase(it);
}

void DockWindowMinimizer::forgetDisplay(std::optional<quint32> displayNumber)
{
    if (!displayNumber)
        return;
    for (auto it = m_targets.begin(); it != m_targets.end();) {
        it->remove(*displayNumber);
        // An application that loses its last display is dropped whole, so it no longer qualifies
        // for a flight.
        it = it->isEmpty() ? m_targets.erase(it) : std::next(it);
    }
}

void DockWindowMinimizer::stop()
{
    m_retry.cancel();
    removeTap();
    // Must precede the cancel call, which may report its outcome at once; finish() is then
    // skipped, and m_busy is reset here instead.
    ++m_run; // a transition still running ends without us
    if (m_busy && m_cancelTransition)
        m_cancelTransition(); // and its overlay goes at once
    m_busy = false;
    m_targets.clear();
}

} // namespace morvick
