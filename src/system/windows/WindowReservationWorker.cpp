/*
 * Keeps windows of other applications out of the reserved strips by reading and setting their
 * frames through Accessibility. Callers post operations to one queue, and the state shared by
 * them, such as the reservations, the followed window and the refusal marks, is worked on there.
 * The application in front is followed with an observer whose notifications lead to a delayed pass
 * over its focused window, while other windows arrive as hub events, overlap lists or a sweep
 * after a drag. All these paths end in fit, which also records each window's earlier frame so that
 * release can give it back.
 */
#include "system/windows/WindowReservationWorker.h"

#include "foundation/Clock.h"
#include "foundation/Scheduler.h"
#include "model/DockPreferences.h"
#include "system/session/DesktopActivityGate.h"
#include "system/windows/WindowAXNames.h"

#include <QLoggingCategory>
#include <QPointer>
#include <algorithm>
#include <utility>

namespace morvick {

Q_LOGGING_CATEGORY(lcWindowSpace, "morvick.windowspace")

WindowReservationWorker::WindowReservationWorker(Dependencies dependencies, QObject* parent)
    : QObject(parent)
    , m_deps(std::move(dependencies))
    , m_queue(std::make_unique<WindowQueue>(QStringLiteral("Morvick.window-reservation")))
{
}

WindowReservationWorker::~WindowReservationWorker()
{
    // Following ends on the queue, after the jobs posted earlier. The retired observers are
    // cleared only once the queue is idle, so no job is still at work with one of them.
    m_queue->post([this] { forget(); });
    m_queue->waitForIdle();
    m_retired.clear();
}

QString WindowReservationWorker::describe(const Rect& rect)
{
    // Strips trailing zeros but keeps one digit after the point: 12.500000 becomes 12.5 and
    // 3.000000 becomes 3.0.
    const auto number = [](double value) {
        QString text = QString::number(value, 'f', 6);
        while (text.endsWith(QLatin1Char('0')) && !text.endsWith(QLatin1String(".0")))
            text.chop(1);
        return text;
    };
    return QStringLiteral("(%1, %2, %3, %4)")
        .arg(number(rect.x), number(rect.y), number(rect.width), number(rect.height));
}

// Asks for one point less than the fitted frame on the side that faces the strip and leaves the
// opposite edge where it is. With a left strip, (80, 0, 920, 800) becomes (81, 0, 919, 800): the
// right edge stays at 1000. With a bottom strip only the height shrinks, to 799.
Rect WindowReservationWorker::askedFrame(const Rect& fitted, DockPosition edge)
{
    switch (edge) {
    case DockPosition::left: return Rect{fitted.x + 1, fitted.y, fitted.width - 1, fitted.height};
    case DockPosition::bottom: return Rect{fitted.x, fitted.y, fitted.width, fitted.height - 1};
    case DockPosition::right: return Rect{fitted.x, fitted.y, fitted.width - 1, fitted.height};
    case DockPosition::top: return Rect{fitted.x, fitted.y + 1, fitted.width, fitted.height - 1};
    }
    return fitted;
}

// Times m_lastFit of the followed window. The m_lastFits table and the guard are stamped with
// wallNow instead, though both use the same LastFit type, so a stamp from one must not be compared
// with a stamp from the other.
double WindowReservationWorker::monotonicNow() const { return m_deps.scheduler.clock().continuousSeconds(); }
double WindowReservationWorker::wallNow() const { return m_deps.scheduler.clock().unixSeconds(); }

void WindowReservationWorker::later(double seconds, std::function<void()> job)
{
    WindowQueue::later(this, m_deps.scheduler, seconds, std::move(job));
}

void WindowReservationWorker::schedulePending(double seconds, void (WindowReservationWorker::*step)())
{
    // One token serves passes and late retries alike: each new schedule raises it, so a step still
    // waiting with an older token does nothing when its delay ends. At most one step is therefore
    // due at a time.
    const quint64 token = ++m_pendingToken;
    later(seconds, [this, token, step] {
        if (token == m_pendingToken)
            (this->*step)();
    });
}

void WindowReservationWorker::waitForIdle() { m_queue->waitForIdle(); }

// Waits for the queue first, so the answer includes the effect of operations posted before the
// call.
std::optional<int> WindowReservationWorker::followedPid()
{
    waitForIdle();
    return m_pid;
}

std::optional<AXElement> WindowReservationWorker::followedWindow()
{
    waitForIdle();
    return m_window;
}

bool WindowReservationWorker::isInteracting()
{
    waitForIdle();
    return m_interacting;
}

// --- Operations ---

void WindowReservationWorker::update(const QList<DockWindowReservation>& reservations, std::optional<int> pid,
                                     const QSet<QString>& exclusions, const QHash<int, QString>& identifiers)
{
    m_queue->post([this, reservations, pid, exclusions, identifiers] {
        // While the gate is suspended the whole update is dropped, and the earlier reservations,
        // exclusions and identifiers stay in force.
        if (m_deps.gate.suspended())
            return;
        m_reservations = reservations;
        m_exclusions = exclusions;
        m_identifiers = identifiers;
        // A frame refused under the old strips says nothing about the new ones, so the window gets
        // another chance.
        clearRefusal();
        if (pid && !m_reservations.isEmpty()) {
            // The same application with a live observer only has its focused window looked up
            // again. Anything else goes through follow, which starts from nothing; that includes
            // an earlier attempt that ended without an observer.
            if (m_pid == pid && m_observer)
                refocus();
            else
                follow(*pid);
            schedulePass();
        } else {
            forget();
        }
    });
}

void WindowReservationWorker::stop()
{
    // With the reservations gone, window events and overlap lists queued behind this job return
    // without fitting. The trimmed list is left alone, so a release can still use it.
    m_queue->post([this] {
        m_reservations.clear();
        m_interacting = false;
        forget();
    });
}

void WindowReservationWorker::release()
{
    m_queue->post([this] {
        // The list is taken out before any check, so each entry is used for at most one release,
        // and a second call finds nothing to do.
        const QList<Trimmed> trimmed = std::exchange(m_trimmed, {});
        if (!m_deps.accessibility.isProcessTrusted(false))
            return;
        for (const Trimmed& entry : trimmed) {
            // A window the user moved or resized since is theirs now.
            const std::optional<Rect> frame = readFrame(entry.window);
            if (!frame || !settledAt(entry, *frame))
                continue;
            (void)m_deps.accessibility.setAttributeValue(entry.window, QString::fromLatin1(ax::size),
                                                         QSizeF(entry.original.width, entry.original.height));
            if (entry.original.x != frame->x || entry.original.y != frame->y)
                (void)m_deps.accessibility.setAttributeValue(entry.window, QString::fromLatin1(ax::position),
                                                             QPointF(entry.original.x, entry.original.y));
        }
    });
}

// Tells whether a window still stands where the fit left it. Say it was asked to go from height
// 800 to 719 and rounded itself to 710: while the entry is settling, the unchanged origin and a
// size that isn't the original one are enough. Once settled, the frame has to match the recorded
// one.
bool WindowReservationWorker::settledAt(const Trimmed& entry, const Rect& frame)
{
    if (framesMatch(frame, entry.asked))
        return true;
    // Not yet seen settled: where it was put, at a size other than its own.
    return entry.settling && std::abs(frame.x - entry.asked.x) <= 1 && std::abs(frame.y - entry.asked.y) <= 1
           && !framesMatch(frame, entry.original);
}

void WindowReservationWorker::setInteracting(bool interacting)
{
    m_queue->post([this, interacting] {
        m_interacting = interacting;
        // The start of a drag drops the waiting step and forgets past refusals, since the user may
        // be taking the window somewhere it can be fitted. Window events, overlap lists and passes
        // then return early until the release.
        if (interacting) {
            cancelPending();
            clearRefusal();
            m_lateRetried = false;
            return;
        }
        refocus();
        // The followed window is handled by this pass; the sweep further down looks after the
        // others.
        schedulePass();
        // Once the drag has settled, windows it left across a strip are
        // fitted too. The window list is read on the main thread.
        const std::optional<int> remembered = m_pid;
        QPointer<WindowReservationWorker> self(this);
        QMetaObject::invokeMethod(
            this,
            [self, remembered] {
                if (!self)
                    return;
                self->m_deps.scheduler.after(self, sweepDelay, [self, remembered] {
                    if (!self)
                        return;
                    const QList<WindowInfo> windows = self->m_deps.windowList.windows(true);
                    // The owners' applications as they are now, for the exclusions.
                    QHash<int, QString> identifiers;
                    // Asks once for each owner, however many windows it has.
                    if (self->m_deps.bundleIdentifierOf) {
                        for (const WindowInfo& window : windows) {
                            if (!identifiers.contains(window.ownerPid))
                                identifiers.insert(window.ownerPid, self->m_deps.bundleIdentifierOf(window.ownerPid));
                        }
                    }
                    // The raw pointer holds for the life of this job: self was checked just above
                    // on the same thread, and the destructor waits for the queue before the worker
                    // goes.
                    self->queue().post([worker = self.data(), remembered, windows, identifiers] {
                        for (auto it = identifiers.cbegin(); it != identifiers.cend(); ++it)
                            worker->noteIdentifier(it.key(), it.value());
                        // The identifiers are taken in either way, but the sweep is given up if a
                        // new drag has begun or another application is followed since the release.
                        if (!worker->m_interacting && worker->m_pid == remembered)
                            worker->sweep(windows);
                    });
                });
            },
            Qt::AutoConnection);
    });
}

void WindowReservationWorker::fitWindows(const QList<std::pair<int, AXElement>>& windows)
{
    m_queue->post([this, windows] {
        if (m_reservations.isEmpty() || m_interacting)
            return;
        // Put-backs are counted here because these windows have no pass of their own to count
        // them, unlike the followed one.
        for (const auto& [pid, window] : windows) {
            if (!isExcluded(pid))
                (void)fit(window, true);
        }
    });
}

void WindowReservationWorker::handleWindowEvent(int pid, const AXElement& window, bool isMove)
{
    // Whose window it is, as the workspace says now: the application may
    // have started after the last update.
    const std::optional<QString> identifier
        = m_deps.bundleIdentifierOf ? std::optional(m_deps.bundleIdentifierOf(pid)) : std::nullopt;
    // The identifier was looked up on the caller's thread and travels with the job. No lookup
    // function leaves the table as it is, while an empty answer removes the entry.
    m_queue->post([this, pid, window, isMove, identifier] {
        if (identifier)
            noteIdentifier(pid, *identifier);
        if (m_reservations.isEmpty() || m_interacting || isExcluded(pid))
            return;
        // The followed application's moves are its own observer's business.
        if (isMove && m_pid == pid)
            return;
        (void)fit(window, true);
    });
}

// An application whose identifier is unknown or empty is not excluded, so its windows are fitted.
bool WindowReservationWorker::isExcluded(int pid) const
{
    if (m_exclusions.isEmpty())
        return false;
    const QString identifier = m_identifiers.value(pid);
    return !identifier.isEmpty() && m_exclusions.contains(identifier);
}

void WindowReservationWorker::noteIdentifier(int pid, const QString& identifier)
{
    // An empty identifier removes the entry, so a process number the system has given to a new
    // application doesn't keep the old one's exclusion.
    if (identifier.isEmpty())
        m_identifiers.remove(pid);
    else
        m_identifiers.insert(pid, identifier);
}

void WindowReservationWorker::clearRefusal()
{
    m_refusedFrame.reset();
    m_adjustmentFailed = false;
}

// --- Following (queue) ---

void WindowReservationWorker::follow(int pid)
{
    // Forgetting comes first, so when this is our own process or no observer can be made, nothing
    // is followed and a later pass finds no window.
    forget();
    if (pid == m_deps.ownPid)
        return;
    const AXElement application = m_deps.accessibility.applicationElement(pid);
    (void)m_deps.accessibility.setMessagingTimeout(application, messagingTimeout);
    AXResult<std::unique_ptr<AXObserver>> observer = m_deps.accessibility.createObserver(pid);
    if (!observer || !*observer)
        return;
    m_pid = pid;
    m_application = application;
    m_observer = std::move(*observer);
    // The notification is only passed on to the queue. A move or resize doesn't change which
    // window has the focus, so it skips the lookup; other names look the window up again before
    // the pass is scheduled.
    connect(m_observer.get(), &AXObserver::notified, this, [this](const AXElement&, const QString& name) {
        m_queue->post([this, name] {
            if (name != windowax::moved && name != windowax::resized)
                refocus();
            schedulePass();
        });
    });
    registerObserver(3);
}

void WindowReservationWorker::registerObserver(int attempts)
{
    if (!m_observer || !m_application)
        return;
    bool timedOut = false;
    for (const QString& name : {QString::fromLatin1(ax::focusedWindowChanged), windowax::mainWindowChanged,
                                QString::fromLatin1(ax::windowCreated)}) {
        const AXStatus status = m_observer->addNotification(*m_application, name);
        // Only cannotComplete, the error of an application that did not answer, is worth another
        // attempt. Other errors are left as they are.
        timedOut = timedOut || (!status && status.error() == AXError::cannotComplete);
    }
    refocus();
    if (!timedOut || attempts < 2)
        return;
    // Remembers whom this attempt was for: if another application or observer has taken over by
    // the time the delay ends, the retry does nothing. Starting at 3, the attempts run 3, 2, 1,
    // and the last one schedules no more.
    const std::optional<int> pid = m_pid;
    const AXObserver* observer = m_observer.get();
    later(registrationRetryDelay, [this, pid, observer, attempts] {
        if (m_pid == pid && m_observer.get() == observer && m_application)
            registerObserver(attempts - 1);
    });
}

// Ends the following but keeps the reservations and the trimmed list, since windows fitted earlier
// may still have to get their frames back.
void WindowReservationWorker::forget()
{
    cancelPending();
    // The observer is retired rather than destroyed on the spot; the destructor clears the retired
    // ones after the queue has run dry.
    if (m_observer)
        m_retired.retire(this, std::move(m_observer));
    m_application.reset();
    m_window.reset();
    m_pid.reset();
    clearRefusal();
}

// Moves the window notifications from the old window to the one now in focus, or to the main
// window if none has the focus. With neither, m_window ends up empty and passes stop until a later
// lookup finds one.
void WindowReservationWorker::refocus()
{
    if (!m_application || !m_observer)
        return;
    std::optional<AXElement> candidate = m_deps.accessibility.element(*m_application, windowax::focusedWindow);
    if (!candidate)
        candidate = m_deps.accessibility.element(*m_application, windowax::mainWindow);
    // The same window keeps its refusal marks; clearing them on every focus notification would
    // start the refused fits over again.
    if (candidate == m_window)
        return;
    if (m_window) {
        for (const QString& name : {windowax::moved, windowax::resized, QString::fromLatin1(ax::elementDestroyed)})
            (void)m_observer->removeNotification(*m_window, name);
    }
    m_window = candidate;
    clearRefusal();
    m_lateRetried = false;
    if (m_window) {
        (void)m_deps.accessibility.setMessagingTimeout(*m_window, messagingTimeout);
        for (const QString& name : {windowax::moved, windowax::resized, QString::fromLatin1(ax::elementDestroyed)})
            (void)m_observer->addNotification(*m_window, name);
    }
}

void WindowReservationWorker::schedulePass()
{
    // Each call starts the delay afresh, so a burst of notifications ends in one pass after the
    // last of them.
    cancelPending();
    if (m_interacting) {
        // A drag was reported: its release schedules the next pass, unless
        // that release went unheard and the button is up already. Without
        // a reported drag the button is none of this pass's business.
        if (m_deps.leftButtonDown && m_deps.leftButtonDown())
            return;
        qCInfo(lcWindowSpace, "Drag end missed; the button is up, fitting again");
        m_interacting = false;
    }
    if (m_window && !m_reservations.isEmpty())
        schedulePending(passDelay, &WindowReservationWorker::fitFollowedWindow);
}

// Starts the count afresh for one more try. m_lateRetried stays set, so if the window is put back
// again no further retry follows until a fit holds, none is needed, the window changes or a drag
// begins.
void WindowReservationWorker::lateRetry()
{
    m_refusedFrame.reset();
    m_putBack = 0;
    m_lastFit.reset();
    fitFollowedWindow();
}

void WindowReservationWorker::fitFollowedWindow()
{
    // After a failed fit the passes stay off until clearRefusal runs, as on an update, a change of
    // window or the start of a drag.
    if (m_deps.gate.suspended() || m_adjustmentFailed || m_interacting || !m_window || !m_pid || isExcluded(*m_pid))
        return;
    const std::optional<Rect> frame = readFrame(*m_window);
    if (!frame)
        return;
    if (m_refusedFrame && framesMatch(*frame, *m_refusedFrame))
        return; // still where it refused
    // Standing again where the last fit found it, within about a second, counts as a put-back. The
    // first fit and the refits after put-backs one and two make three tries; the third put-back
    // marks the frame as refused and leaves one late retry.
    if (m_lastFit && monotonicNow() - m_lastFit->at <= 0.999999999 && framesMatch(m_lastFit->from, *frame)) {
        ++m_putBack;
        if (m_putBack >= 3) {
            m_refusedFrame = frame;
            qCInfo(lcWindowSpace, "Put back on its tile %d times at %s", m_putBack, qPrintable(describe(*frame)));
            if (!m_lateRetried) {
                m_lateRetried = true;
                schedulePending(lateRetryDelay, &WindowReservationWorker::lateRetry);
            }
            return;
        }
    } else {
        // Another frame, or a longer gap, breaks the series.
        m_putBack = 0;
    }
    const WindowFitOutcome outcome = fit(*m_window, false);
    switch (outcome.kind) {
    case WindowFitOutcome::Kind::notNeeded:
        m_refusedFrame.reset();
        m_lastFit.reset();
        m_lateRetried = false;
        break;
    // A skipped window keeps its marks, as nothing was learnt about it.
    case WindowFitOutcome::Kind::skipped: break;
    case WindowFitOutcome::Kind::failed:
        m_adjustmentFailed = true;
        qCInfo(lcWindowSpace, "Fitting failed at %s", qPrintable(describe(*frame)));
        break;
    case WindowFitOutcome::Kind::fitted:
        if (!outcome.stayedAt) {
            m_refusedFrame.reset();
            m_lastFit = LastFit{*frame, monotonicNow()};
            m_lateRetried = false;
        } else if (framesMatch(*outcome.stayedAt, *frame) && m_putBack <= 1) {
            // Put straight back: the next pass counts it.
            m_lastFit = LastFit{*frame, monotonicNow()};
            schedulePending(passDelay, &WindowReservationWorker::fitFollowedWindow);
        } else {
            // It stayed at some other frame, such as a minimum size of its own, or hasn't moved
            // after repeated tries. Passes leave it alone for as long as it stands there.
            m_refusedFrame = outcome.stayedAt;
        }
        break;
    }
}

// --- One fit (queue) ---

std::optional<Rect> WindowReservationWorker::readFrame(const AXElement& element)
{
    const AXResult<AXValue> position
        = m_deps.accessibility.copyAttributeValue(element, QString::fromLatin1(ax::position));
    if (!position || !position->point())
        return std::nullopt;
    const AXResult<AXValue> size = m_deps.accessibility.copyAttributeValue(element, QString::fromLatin1(ax::size));
    if (!size || !size->size())
        return std::nullopt;
    const Rect frame{position->point()->x(), position->point()->y(), size->size()->width(), size->size()->height()};
    // An empty or non-finite frame counts as unreadable, so the callers never compute with it.
    if (!frame.isFinite() || !(frame.width > 0 && frame.height > 0))
        return std::nullopt;
    return frame;
}

QString WindowReservationWorker::windowKey(const AXElement& element) const
{
    return QStringLiteral("%1:%2").arg(element.pid()).arg(qHash(element));
}

// Checks the window, works out its target, sets size and position, then reads the frame back. The
// result holds stayedAt only when the window was read at a frame other than the target. With
// countsPutBacks the guard learns of windows found back at their old frame; the followed window's
// pass passes false and keeps its own count.
WindowFitOutcome WindowReservationWorker::fit(const AXElement& window, bool countsPutBacks)
{
    using Kind = WindowFitOutcome::Kind;
    Accessibility& accessibility = m_deps.accessibility;
    if (!accessibility.isProcessTrusted(false))
        return {Kind::skipped};
    // Windows named by the hub or the overlap query come with no time-out
    // of this worker's own.
    (void)accessibility.setMessagingTimeout(window, messagingTimeout);
    if (accessibility.text(window, QString::fromLatin1(ax::subrole)) != QStringLiteral("AXStandardWindow"))
        return {Kind::skipped};
    // Only a definite true skips the window here, whereas the settable checks below need a
    // definite true to go on.
    if (accessibility.flag(window, QString::fromLatin1(ax::minimized)) == true
        || accessibility.flag(window, QStringLiteral("AXFullScreen")) == true)
        return {Kind::skipped};
    const std::optional<Rect> frame = readFrame(window);
    if (!frame)
        return {Kind::skipped};
    const std::optional<DockWindowReservation> reservation
        = DockWindowReservation::forDockFrame(m_reservations, *frame);
    if (!reservation)
        return {Kind::skipped};
    const std::optional<Rect> target = reservation->fittedFrame(*frame);
    if (!target) {
        const auto known = std::find_if(m_trimmed.begin(), m_trimmed.end(),
                                        [&](const Trimmed& entry) { return entry.window == window; });
        // The window is clear of the strips and near where it was put, so this is its resting
        // frame. From now on release compares with exactly this one.
        if (known != m_trimmed.end() && known->settling && settledAt(*known, *frame)) {
            known->asked = *frame;
            known->settling = false;
        }
        return {Kind::notNeeded};
    }

    const QString key = windowKey(window);
    const double now = wallNow();
    // The put-back is recorded before the guard is asked, so it counts in this very decision. Wall
    // time can be set back, so a negative age is ruled out.
    if (const auto it = m_lastFits.constFind(key); it != m_lastFits.constEnd() && countsPutBacks
        && framesMatch(it->from, *frame) && now - it->at >= 0 && now - it->at < guardPutBackWindow)
        m_guard.recordPutBack(key, now);
    if (!m_guard.allowsFitting(key, now)) {
        qCInfo(lcWindowSpace, "Paused fitting a window its app keeps undoing");
        return {Kind::skipped};
    }
    if (accessibility.isAttributeSettable(window, QString::fromLatin1(ax::size)) != true)
        return {Kind::skipped};
    // The position has to be settable only if the origin changes; a window that merely gets
    // shorter needs just its size.
    const bool moves = target->x != frame->x || target->y != frame->y;
    if (moves && accessibility.isAttributeSettable(window, QString::fromLatin1(ax::position)) != true)
        return {Kind::skipped};

    const Rect asked = askedFrame(*target, reservation->position);
    // The size first, so a window never stands in the strip at its old size
    // and new place.
    if (!accessibility.setAttributeValue(window, QString::fromLatin1(ax::size), QSizeF(asked.width, asked.height)))
        return {Kind::failed};
    // If the position is refused, the old size is asked for again, so that a failed fit doesn't
    // leave the window shrunk in its old place.
    if (moves
        && !accessibility.setAttributeValue(window, QString::fromLatin1(ax::position), QPointF(asked.x, asked.y))) {
        (void)accessibility.setAttributeValue(window, QString::fromLatin1(ax::size),
                                              QSizeF(frame->width, frame->height));
        return {Kind::failed};
    }
    m_lastFits.insert(key, LastFit{*frame, now});
    // One fit adds at most one entry, so dropping the oldest brings the table back to its limit.
    if (m_lastFits.size() > lastFitLimit) {
        auto oldest = m_lastFits.begin();
        for (auto it = m_lastFits.begin(); it != m_lastFits.end(); ++it) {
            if (it->at < oldest->at)
                oldest = it;
        }
        m_lastFits.erase(oldest);
    }
    // Remember where it stood, to give it back when the dock leaves: a window
    // fitted again from where it was put keeps its first frame, one the user
    // moved since starts from there.
    const auto known = std::find_if(m_trimmed.begin(), m_trimmed.end(),
                                    [&](const Trimmed& entry) { return entry.window == window; });
    if (known != m_trimmed.end()) {
        if (!framesMatch(*frame, known->asked))
            known->original = *frame;
        known->asked = asked;
    } else {
        // New entries go to the end, so the one dropped is the earliest added, and that window
        // will not be given its frame back.
        m_trimmed.append({window, *frame, asked});
        if (m_trimmed.size() > trimmedLimit)
            m_trimmed.removeFirst();
    }
    const std::optional<Rect> after = readFrame(window);
    // Where it settled is what a later release compares with (a terminal
    // rounds its size to whole character cells). A read that still shows the
    // old frame says nothing yet, and one that shows a new frame may have
    // caught the window manager half-way: it is settled once a later pass
    // finds it where it was put.
    Trimmed& entry = *std::find_if(m_trimmed.begin(), m_trimmed.end(),
                                   [&](const Trimmed& trimmed) { return trimmed.window == window; });
    // Set on every fit, also for a window that had settled before, because the frame read just now
    // may not be the last.
    entry.settling = true;
    if (after && !framesMatch(*after, *frame))
        entry.asked = *after;
    // A frame that can't be read back counts as fitted, as there is nothing to hold against it.
    if (!after || framesMatch(*after, *target))
        return {Kind::fitted};
    qCInfo(lcWindowSpace, "Asked %s from %s; it stayed at %s", qPrintable(describe(asked)),
           qPrintable(describe(*frame)), qPrintable(describe(*after)));
    return {Kind::fitted, after};
}

// Works in two steps because the window list gives bounds but no elements to set: first it picks
// the windows that reach into a strip, then it asks their owners for elements and pairs the two by
// frame.
void WindowReservationWorker::sweep(const QList<WindowInfo>& windows)
{
    if (m_deps.gate.suspended() || !m_deps.accessibility.isProcessTrusted(false) || m_reservations.isEmpty())
        return;
    // The followed window is left out by its frame, as its own pass takes care of it.
    const std::optional<Rect> followed = m_window ? readFrame(*m_window) : std::nullopt;
    QHash<int, QList<Rect>> kept;
    // The hash has no order, so this list keeps the owners in the order the window list first
    // names them; the limit below then keeps the first ones.
    QList<int> owners;
    for (const WindowInfo& info : windows) {
        if (info.layer != 0 || info.ownerPid == m_deps.ownPid)
            continue;
        const Rect bounds = Rect::fromQRectF(info.bounds);
        if (!bounds.isFinite() || (followed && framesMatch(bounds, *followed)))
            continue;
        const std::optional<DockWindowReservation> reservation
            = DockWindowReservation::forDockFrame(m_reservations, bounds);
        if (!reservation || !reservation->fittedFrame(bounds))
            continue;
        if (!kept.contains(info.ownerPid))
            owners << info.ownerPid;
        kept[info.ownerPid] << bounds;
    }
    for (const int pid : owners.mid(0, sweepOwnerLimit)) {
        if (isExcluded(pid))
            continue;
        const AXElement application = m_deps.accessibility.applicationElement(pid);
        (void)m_deps.accessibility.setMessagingTimeout(application, messagingTimeout);
        for (const AXElement& window : m_deps.accessibility.elements(application, QString::fromLatin1(ax::windows))) {
            (void)m_deps.accessibility.setMessagingTimeout(window, messagingTimeout);
            // The frame is read anew, so a window that has moved since the list was taken matches
            // none of the kept bounds and is left alone.
            const std::optional<Rect> frame = readFrame(window);
            if (!frame)
                continue;
            for (const Rect& bounds : kept.value(pid)) {
                if (framesMatch(*frame, bounds)) {
                    (void)fit(window, false);
                    // One match is enough; without the break, two kept bounds that match the same
                    // window would fit it twice.
                    break;
                }
            }
        }
    }
}

} // namespace morvick
