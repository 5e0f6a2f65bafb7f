/*
 * Keeps the desktop's window list and the accessibility tree in step, in both directions. Desktop
 * signals run sync(), which compares each window with the copy in its mirror, updates the
 * elements, posts notifications and settles the focus last. Writes and actions come in through the
 * handlers that create() and applyAttributes() install, and reach the window list on the desktop's
 * thread. The mirrors belong to that thread, so the handlers work from captured copies instead.
 */
#include "platform/sim/SimWindowAccessibility.h"

#include "platform/sim/SimAccessibilityWorld.h"

#include <QSet>
#include <QThread>
#include <cmath>

namespace morvick {

namespace {

const QString simMainWindowKey = QStringLiteral("AXMainWindow");
const QString simFocusedWindowKey = QStringLiteral("AXFocusedWindow");

} // namespace

SimWindowAccessibility::SimWindowAccessibility(SimDesktop& desktop, QObject* parent)
    : QObject(parent), m_desktop(desktop), m_world(desktop.accessibility())
{
    connect(&m_desktop, &SimDesktop::windowsChanged, this, &SimWindowAccessibility::sync);
    connect(&m_desktop, &SimDesktop::applicationTerminated, this, &SimWindowAccessibility::sync);
    connect(&m_desktop, &SimDesktop::applicationLaunched, this, &SimWindowAccessibility::sync);
    // Applications and windows that exist already get their elements now, without waiting for a
    // signal.
    sync();
}

SimWindowAccessibility::~SimWindowAccessibility()
{
    // Writes that come later find no effect to run.
    for (const Mirror& mirror : std::as_const(m_mirrors)) {
        for (const char* attribute : {ax::position, ax::size, ax::minimized})
            m_world.setWriteEffect(mirror.element, QString::fromLatin1(attribute), {});
    }
}

AXElement SimWindowAccessibility::element(quint32 number) const
{
    return m_mirrors.value(number).element;
}

// Searches the mirrors one by one and compares window elements only, so a close or minimise button
// finds no number.
std::optional<quint32> SimWindowAccessibility::windowNumber(const AXElement& element) const
{
    for (auto it = m_mirrors.constBegin(); it != m_mirrors.constEnd(); ++it) {
        if (it->element == element)
            return it.key();
    }
    return std::nullopt;
}

// Changes the desktop alone; the element and its notifications follow when sync() sees the
// difference. The window's response is not consulted, so the user can move even a window that
// accessibility cannot. An unknown number is ignored.
void SimWindowAccessibility::userMove(quint32 number, const QRectF& bounds)
{
    if (std::optional<SimWindow> window = m_desktop.window(number)) {
        window->bounds = bounds;
        m_desktop.updateWindow(*window);
    }
}

std::optional<SimWindow> SimWindowAccessibility::currentWindow(quint32 number) const
{
    return m_desktop.window(number);
}

// On this object's thread the change is done when the call returns. From another thread it is
// queued, so the caller gets its answer before the window has changed; Qt drops the queued change
// if this object is destroyed first.
void SimWindowAccessibility::onDesktopThread(std::function<void()> change)
{
    if (QThread::currentThread() == thread()) {
        change();
        return;
    }
    QMetaObject::invokeMethod(this, std::move(change), Qt::QueuedConnection);
}

// Builds the window's element with its two buttons and handlers, then stores the mirror. The
// handlers capture the window number and a QPointer rather than the mirror, which may have moved
// within the hash or been erased by the time they run.
void SimWindowAccessibility::create(const SimWindow& window)
{
    const AXElement application = AXElement::application(window.ownerPid);
    if (!m_world.hasApplication(window.ownerPid)) {
        const SimRunningApplication* owner = m_desktop.application(window.ownerPid);
        m_world.addApplication(window.ownerPid, owner ? owner->info.localizedName : QString());
    }
    Mirror mirror;
    mirror.element = m_world.add(application, QStringLiteral("AXWindow"), window.title);
    mirror.closeButton = m_world.add(mirror.element, QStringLiteral("AXButton"));
    m_world.set(mirror.closeButton, QString::fromLatin1(ax::subrole), QStringLiteral("AXCloseButton"));
    m_world.set(mirror.element, QStringLiteral("AXCloseButton"), mirror.closeButton);
    mirror.minimizeButton = m_world.add(mirror.element, QStringLiteral("AXButton"));
    m_world.set(mirror.minimizeButton, QString::fromLatin1(ax::subrole), QStringLiteral("AXMinimizeButton"));
    m_world.set(mirror.minimizeButton, QStringLiteral("AXWindow"), mirror.element);
    m_world.set(mirror.element, QStringLiteral("AXMinimizeButton"), mirror.minimizeButton);
    m_world.setWindowNumber(mirror.element, window.number);
    const quint32 number = window.number;
    QPointer<SimWindowAccessibility> self(this);
    m_world.setAction(mirror.closeButton, QString::fromLatin1(ax::press), [self, number] {
        if (self)
            self->onDesktopThread([self, number] {
                if (self)
                    self->m_desktop.removeWindow(number);
            });
    });
    m_world.setAction(mirror.element, QString::fromLatin1(ax::raise), [self, number] {
        if (self)
            self->onDesktopThread([self, number] {
                if (self)
                    self->m_desktop.raiseWindow(number);
            });
    });
    m_world.setWriteEffect(mirror.element, QString::fromLatin1(ax::minimized),
                           [self, number](const AXValue& value) -> AXStatus {
                               if (!self)
                                   return axFail(AXError::invalidElement);
                               return self->writeMinimized(number, value);
                           });
    // Without this copy the next sync() would take the new window for a changed one and post moves
    // and resizes for it.
    mirror.last = window;
    applyAttributes(mirror, window);
    m_mirrors.insert(window.number, mirror);
}

// Copies the window's state to its element. The geometry handlers are installed anew each time
// because their Target holds copies of the response and minimum size, which would otherwise go
// stale when the window changes.
void SimWindowAccessibility::applyAttributes(const Mirror& mirror, const SimWindow& window)
{
    const AXElement& element = mirror.element;
    m_world.set(element, QString::fromLatin1(ax::subrole), window.subrole);
    m_world.set(element, QString::fromLatin1(ax::title), window.title);
    m_world.set(element, QString::fromLatin1(ax::position), window.bounds.topLeft());
    m_world.set(element, QString::fromLatin1(ax::size), window.bounds.size());
    m_world.set(element, QString::fromLatin1(ax::minimized), window.minimized);
    m_world.set(element, QStringLiteral("AXFullScreen"), window.fullScreen);
    // The button follows the window: with the window at (100, 50) it sits at (108, 54).
    m_world.set(mirror.minimizeButton, QString::fromLatin1(ax::position), window.bounds.topLeft() + QPointF(8, 4));
    m_world.set(mirror.minimizeButton, QString::fromLatin1(ax::size), QSizeF(14, 14));
    const Target target{window.number, element, window.response, window.minimumSize};
    QPointer<SimWindowAccessibility> self(this);
    for (const char* name : {ax::position, ax::size}) {
        const QString attribute = QString::fromLatin1(name);
        if (window.response == SimWindow::Response::Fixed) {
            m_world.setWriteEffect(element, attribute, {});
            m_world.setSettable(element, attribute, false);
            continue;
        }
        m_world.setWriteEffect(element, attribute, [self, target, attribute](const AXValue& value) -> AXStatus {
            if (!self)
                return axFail(AXError::invalidElement);
            return self->writeGeometry(target, attribute, value);
        });
    }
}

// Takes the current frame, replaces the half that was written, position or size, and settles the
// result by the response: Obeys keeps the new frame, SnapsBack returns to the old one, Late leaves
// it to a queued change, and Fails stops before anything is read.
AXStatus SimWindowAccessibility::writeGeometry(const Target& target, const QString& attribute, const AXValue& value)
{
    // Any thread: only the world (under its own lock) is read and written
    // here; the window list follows on the desktop's thread.
    if (target.response == SimWindow::Response::Fails)
        return axFail(AXError::cannotComplete);
    const std::optional<QPointF> origin = m_world.value(target.element, QString::fromLatin1(ax::position))
                                              .value_or(AXValue()).point();
    const std::optional<QSizeF> size = m_world.value(target.element, QString::fromLatin1(ax::size))
                                           .value_or(AXValue()).size();
    if (!origin || !size)
        return axFail(AXError::invalidElement);
    const bool late = target.response == SimWindow::Response::Late;
    // Held for late windows from reading the pending frame until the new one is stored and queued.
    // Two threads writing position and size thus cannot lose each other's half, and the changes
    // are queued in the order they were stored.
    std::unique_lock pendingGuard(m_pendingLock, std::defer_lock);
    if (late)
        pendingGuard.lock();
    // A late write builds on the frame still waiting. With a window of 100×100 at (0, 0), writing
    // position (50, 50) and then size 200×200 must give 200×200 at (50, 50); the world still reads
    // (0, 0) at the second write, so starting from there would lose the move.
    const QRectF before = late ? m_pending.value(target.number, QRectF(*origin, *size)) : QRectF(*origin, *size);
    QRectF after = before;
    if (attribute == QLatin1String(ax::position)) {
        const std::optional<QPointF> point = value.point();
        if (!point)
            return axFail(AXError::illegalArgument);
        after.moveTopLeft(*point);
    } else {
        const std::optional<QSizeF> asked = value.size();
        if (!asked)
            return axFail(AXError::illegalArgument);
        // Each dimension is raised to the minimum on its own: asking for 50×300 with a minimum of
        // 100×100 gives 100×300.
        after.setSize(asked->expandedTo(target.minimumSize));
        // Late windows round down to multiples of 8, and to no less than 8: 205×103 becomes
        // 200×96.
        if (late)
            after.setSize(QSizeF(std::max(8.0, std::floor(after.width() / 8) * 8),
                                 std::max(8.0, std::floor(after.height() / 8) * 8)));
    }
    QPointer<SimWindowAccessibility> self(this);
    if (late) {
        // Accessibility keeps reading the old frame until the desktop's
        // thread has taken the new one.
        m_pending.insert(target.number, after);
        // Queued even when the caller is on the desktop's thread; onDesktopThread() would run it
        // at once there and the window would not be late.
        QMetaObject::invokeMethod(
            this,
            [self, target, after] {
                if (!self)
                    return;
                {
                    std::lock_guard guard(self->m_pendingLock);
                    // A newer write may have replaced the frame meanwhile. Its entry then stays
                    // until its own change runs, so that further writes still build on it.
                    if (self->m_pending.value(target.number) == after)
                        self->m_pending.remove(target.number);
                }
                // The lock is released by now; a listener that answers these calls with another
                // write to a late window would otherwise block on it.
                self->m_world.set(target.element, QString::fromLatin1(ax::position), after.topLeft());
                self->m_world.set(target.element, QString::fromLatin1(ax::size), after.size());
                if (std::optional<SimWindow> window = self->m_desktop.window(target.number)) {
                    window->bounds = after;
                    self->m_desktop.updateWindow(*window);
                }
            },
            Qt::QueuedConnection);
        return {};
    }
    const QRectF settled = target.response == SimWindow::Response::SnapsBack ? before : after;
    // Set before the window list follows, so a caller on any thread reads the settled frame right
    // after its write.
    m_world.set(target.element, QString::fromLatin1(ax::position), settled.topLeft());
    m_world.set(target.element, QString::fromLatin1(ax::size), settled.size());
    onDesktopThread([self, number = target.number, after, settled] {
        if (!self)
            return;
        // A window that snaps back passes through the asked frame first, so the desktop sees it
        // move and return; for one that obeys both frames are equal. The window is looked up again
        // each time, since the first update may have led to its change or removal.
        for (const QRectF& bounds : {after, settled}) {
            std::optional<SimWindow> window = self->m_desktop.window(number);
            if (!window)
                return;
            window->bounds = bounds;
            self->m_desktop.updateWindow(*window);
        }
    });
    return {};
}

// Refuses a value that is no boolean and otherwise reports success, whether or not the window is
// still there. The element's own value is left to applyAttributes(), once sync() sees the changed
// window.
AXStatus SimWindowAccessibility::writeMinimized(quint32 number, const AXValue& value)
{
    const std::optional<bool> minimized = value.flag();
    if (!minimized)
        return axFail(AXError::illegalArgument);
    QPointer<SimWindowAccessibility> self(this);
    onDesktopThread([self, number, flag = *minimized] {
        if (!self)
            return;
        std::optional<SimWindow> window = self->m_desktop.window(number);
        if (!window || window->minimized == flag)
            return;
        const SimRunningApplication* owner = self->m_desktop.application(window->ownerPid);
        window->minimized = flag;
        // Restoring a window does not show it while its application is hidden; an owner that is
        // not found counts as not hidden.
        window->onscreen = !flag && !(owner && owner->info.isHidden);
        self->m_desktop.updateWindow(*window);
    });
    return {};
}

// Works in a fixed order: applications, then new and changed windows, then vanished ones. The
// focus comes last because updateFocus() looks windows up in the mirrors, which must be complete
// by then.
void SimWindowAccessibility::sync()
{
    // Every running application answers accessibility, windows or not.
    for (const RunningApplicationInfo& application : m_desktop.runningApplications()) {
        if (!m_world.hasApplication(application.pid))
            m_world.addApplication(application.pid, application.localizedName);
    }
    QSet<quint32> present;
    for (const SimWindow& window : m_desktop.windows()) {
        // Left out of `present`, so a mirror it had from before is removed below.
        if (!m_desktop.application(window.ownerPid))
            continue;
        present.insert(window.number);
        auto it = m_mirrors.find(window.number);
        if (it == m_mirrors.end()) {
            create(window);
            // A new window announces only its creation, since create() has already set its
            // attributes.
            m_world.post(m_mirrors.value(window.number).element, QString::fromLatin1(ax::windowCreated));
            continue;
        }
        const SimWindow before = it->last;
        if (before == window)
            continue;
        // Stored before anything is set or posted: should a listener lead back into sync(), it
        // finds no difference left to report. The copy of the mirror stays valid even if the hash
        // changes meanwhile.
        it->last = window;
        const Mirror mirror = *it;
        applyAttributes(mirror, window);
        // Each aspect is compared on its own, so one change can post several notifications:
        // dragging the top left corner posts both AXMoved and AXResized.
        if (before.bounds.topLeft() != window.bounds.topLeft())
            m_world.post(mirror.element, QStringLiteral("AXMoved"));
        if (before.bounds.size() != window.bounds.size())
            m_world.post(mirror.element, QStringLiteral("AXResized"));
        if (before.title != window.title)
            m_world.post(mirror.element, QString::fromLatin1(ax::titleChanged));
        if (before.minimized != window.minimized)
            m_world.post(mirror.element, window.minimized ? QStringLiteral("AXWindowMiniaturized")
                                                          : QStringLiteral("AXWindowDeminiaturized"));
    }
    for (auto it = m_mirrors.begin(); it != m_mirrors.end();) {
        if (present.contains(it.key())) {
            ++it;
            continue;
        }
        const AXElement gone = it->element;
        // Erased first, so that whoever hears of the destruction no longer finds the window
        // through element() or windowNumber().
        it = m_mirrors.erase(it);
        m_world.remove(gone); // posts "AXUIElementDestroyed"
    }
    updateFocus();
}

// Picks the first suitable window of each process, which relies on the desktop listing its windows
// from front to back, and touches only the applications whose choice has changed.
void SimWindowAccessibility::updateFocus()
{
    // Each application's focused (and main) window is its frontmost visible one.
    QHash<int, AXElement> focused;
    for (const SimWindow& window : m_desktop.windows()) {
        if (focused.contains(window.ownerPid) || !window.onscreen || window.minimized || window.layer != 0)
            continue;
        if (const Mirror mirror = m_mirrors.value(window.number); mirror.element.isValid())
            focused.insert(window.ownerPid, mirror.element);
    }
    QSet<int> pids;
    for (auto it = focused.constBegin(); it != focused.constEnd(); ++it)
        pids.insert(it.key());
    // Adds the processes that had a focused window before; otherwise an application whose last
    // window closed would keep pointing to it.
    for (auto it = m_focused.constBegin(); it != m_focused.constEnd(); ++it)
        pids.insert(it.key());
    for (const int pid : std::as_const(pids)) {
        const AXElement now = focused.value(pid);
        const AXElement before = m_focused.value(pid);
        if (now == before)
            continue;
        const AXElement application = AXElement::application(pid);
        if (!m_world.hasApplication(pid))
            continue;
        // The old window gives up AXMain before the new one gets it, so an application never shows
        // two main windows.
        if (before.isValid())
            m_world.set(before, QStringLiteral("AXMain"), false);
        if (now.isValid()) {
            m_world.set(now, QStringLiteral("AXMain"), true);
            m_world.set(application, simFocusedWindowKey, now);
            m_world.set(application, simMainWindowKey, now);
            // Posted after the attributes are set, so a listener that reads them already gets the
            // new window.
            m_world.post(now, QString::fromLatin1(ax::focusedWindowChanged));
            m_world.post(now, QStringLiteral("AXMainWindowChanged"));
        } else {
            // With no window left to focus, both attributes are emptied and nothing is posted.
            m_world.set(application, simFocusedWindowKey, AXValue());
            m_world.set(application, simMainWindowKey, AXValue());
        }
    }
    m_focused = focused;
}

} // namespace morvick
