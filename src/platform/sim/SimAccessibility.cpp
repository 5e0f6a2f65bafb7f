/*
 * Answers accessibility calls from the trees of a SimAccessibilityWorld, turning slow applications
 * and injected faults into the errors a caller has to cope with. Reads, writes and actions on an
 * element go through enter(), which checks trust, asks the world for the element's delay, applies
 * a fault and spends the waiting time; only then is the world asked for the result. Time-outs are
 * kept here under their own mutex, while trees and registrations stay in the world. Observers pass
 * their registrations on to the world, which later calls deliver() on them.
 */
#include "platform/sim/SimAccessibility.h"

#include "platform/sim/SimAccessibilityWorld.h"
#include "platform/sim/SimFaults.h"

#include <QCoreApplication>
#include <QMutexLocker>
#include <QThread>

namespace morvick {

namespace {

// Late maps to success because slowness alone is no refusal, so callers must compare the result
// with success before failing with it.
AXError errorFromFault(const SimFault& fault)
{
    switch (fault.kind) {
    case SimFault::Kind::Refuse: return AXError::apiDisabled;
    case SimFault::Kind::Timeout: return AXError::cannotComplete;
    case SimFault::Kind::Late: return AXError::success;
    case SimFault::Kind::Fail: break;
    }
    // A Fail fault keeps its own code only between noValue and failure, both included; the codes
    // run downwards, so failure is the upper bound. Any other code becomes plain failure.
    const int code = fault.error.code;
    if (code <= int(AXError::failure) && code >= int(AXError::noValue))
        return AXError(code);
    return AXError::failure;
}

} // namespace

SimAXObserver::SimAXObserver(SimAccessibilityWorld& world, int pid)
    : AXObserver(pid), m_world(world), m_worldAlive(world.aliveToken())
{
}

// The world's registrations hold a raw pointer to this observer, so they must be dropped before it
// dies. The reference m_world may already dangle here, which is why the token is asked first.
SimAXObserver::~SimAXObserver()
{
    if (m_worldAlive.lock())
        m_world.forgetObserver(this);
}

AXStatus SimAXObserver::addNotification(const AXElement& element, const QString& notification)
{
    if (!m_worldAlive.lock())
        return axFail(AXError::invalidElement);
    // A Late fault lets the registration go ahead, and no waiting time is spent for it.
    if (auto fault = m_world.faults().take(QStringLiteral("accessibility.addNotification"))) {
        if (const AXError error = errorFromFault(*fault); error != AXError::success)
            return axFail(error);
    }
    return m_world.registerNotification(this, element, notification);
}

AXStatus SimAXObserver::removeNotification(const AXElement& element, const QString& notification)
{
    if (!m_worldAlive.lock())
        return axFail(AXError::invalidElement);
    return m_world.unregisterNotification(this, element, notification);
}

SimAccessibility::SimAccessibility(SimAccessibilityWorld& world) : m_world(world) {}

SimAccessibility::~SimAccessibility() = default;

// A prompt is counted only while trust is missing, so a trusted program that asks leaves
// promptCount() unchanged.
bool SimAccessibility::isProcessTrusted(bool prompt)
{
    const bool trusted = m_world.isTrusted();
    if (prompt && !trusted)
        m_world.notePrompt();
    return trusted;
}

// An element's own time-out wins over the global one, and a global value of 0 stands for the
// default. With 2.0 set globally and 0.5 on one element, that element gets 0.5 and the others get
// 2.0.
double SimAccessibility::messagingTimeout(const AXElement& element) const
{
    QMutexLocker lock(&m_mutex);
    if (auto it = m_timeouts.constFind(element); it != m_timeouts.constEnd())
        return *it;
    return m_globalTimeout > 0.0 ? m_globalTimeout : defaultMessagingTimeout;
}

// The order of the checks decides which error wins: missing trust hides an invalid element, and an
// unknown element fails before any fault is asked for. Success means that the waiting time has
// been spent and the caller may go to the world.
AXStatus SimAccessibility::enter(const AXElement& element, const QString& operation)
{
    if (!m_world.isTrusted())
        return axFail(AXError::apiDisabled);
    if (!element.isValid())
        return axFail(AXError::illegalArgument);
    // The system-wide element has no node in the world, so no delay, fault or call count applies
    // to it. Each caller gives its own answer for it after this returns.
    if (element.isSystemWide())
        return {};
    auto answer = m_world.begin(element);
    if (answer.error != AXError::success)
        return axFail(answer.error);
    // Late lengthens the delay and Timeout makes it infinite, so both end in the comparison below,
    // and a Timeout fault outlasts any finite time-out. Other kinds fail at once without spending
    // time.
    if (auto fault = m_world.faults().take(operation)) {
        if (fault->kind == SimFault::Kind::Late)
            answer.delay += fault->delaySeconds;
        else if (fault->kind == SimFault::Kind::Timeout)
            answer.delay = std::numeric_limits<double>::infinity();
        else
            return axFail(errorFromFault(*fault));
    }
    // A slow application keeps the caller waiting until its answer or the
    // caller's time-out, whichever comes first.
    const double timeout = messagingTimeout(element);
    // A delay of 0.5 with a Late fault of 1.0 gives 1.5: under a time-out of 1.0 the caller spends
    // 1.0 and gets cannotComplete, while a time-out of exactly 1.5 still gets the answer.
    if (answer.delay > timeout) {
        m_world.spend(timeout);
        return axFail(AXError::cannotComplete);
    }
    m_world.spend(answer.delay);
    return {};
}

AXResult<AXValue> SimAccessibility::copyAttributeValue(const AXElement& element, const QString& attribute)
{
    // Untrusted callers fall through to enter(), so they get apiDisabled here as for any other
    // element.
    if (element.isSystemWide() && m_world.isTrusted())
        return axFail(AXError::noValue);
    if (auto entered = enter(element, QStringLiteral("accessibility.copyAttribute")); !entered)
        return axFail(entered.error());
    // The world's lock was free since begin(), so read() looks the element up again and can still
    // answer invalidElement.
    return m_world.read(element, attribute);
}

AXResult<QStringList> SimAccessibility::attributeNames(const AXElement& element)
{
    // The name queries, the settable check and windowNumber() share the fault name of attribute
    // reads, so one such fault hits whichever of these calls comes first.
    if (auto entered = enter(element, QStringLiteral("accessibility.copyAttribute")); !entered)
        return axFail(entered.error());
    if (element.isSystemWide())
        return QStringList();
    return m_world.attributeNames(element);
}

AXResult<bool> SimAccessibility::isAttributeSettable(const AXElement& element, const QString& attribute)
{
    if (auto entered = enter(element, QStringLiteral("accessibility.copyAttribute")); !entered)
        return axFail(entered.error());
    if (element.isSystemWide())
        return false;
    return m_world.isSettable(element, attribute);
}

AXStatus SimAccessibility::setAttributeValue(const AXElement& element, const QString& attribute,
                                             const AXValue& value)
{
    if (auto entered = enter(element, QStringLiteral("accessibility.setAttribute")); !entered)
        return entered;
    if (element.isSystemWide())
        return axFail(AXError::attributeUnsupported);
    return m_world.write(element, attribute, value);
}

AXResult<QStringList> SimAccessibility::actionNames(const AXElement& element)
{
    if (auto entered = enter(element, QStringLiteral("accessibility.copyAttribute")); !entered)
        return axFail(entered.error());
    if (element.isSystemWide())
        return QStringList();
    return m_world.actionNames(element);
}

AXStatus SimAccessibility::performAction(const AXElement& element, const QString& action)
{
    // The wait comes before the action, so a call that times out leaves the action neither run nor
    // recorded.
    if (auto entered = enter(element, QStringLiteral("accessibility.performAction")); !entered)
        return entered;
    if (element.isSystemWide())
        return axFail(AXError::actionUnsupported);
    return m_world.perform(element, action);
}

AXResult<quint32> SimAccessibility::windowNumber(const AXElement& element)
{
    if (auto entered = enter(element, QStringLiteral("accessibility.copyAttribute")); !entered)
        return axFail(entered.error());
    if (element.isSystemWide())
        return axFail(AXError::illegalArgument);
    return m_world.windowNumber(element);
}

// Zero clears a setting: on an element it brings back the global time-out, on the system-wide
// element the default. Negative values are refused and change nothing.
AXStatus SimAccessibility::setMessagingTimeout(const AXElement& element, double seconds)
{
    if (!element.isValid() || seconds < 0.0)
        return axFail(AXError::illegalArgument);
    QMutexLocker lock(&m_mutex);
    if (element.isSystemWide())
        m_globalTimeout = seconds;
    else if (seconds == 0.0)
        m_timeouts.remove(element);
    else
        m_timeouts.insert(element, seconds);
    return {};
}

// Does not go through enter(): the time-out is the argument, not messagingTimeout(), and no fault
// is looked up. The hit can vanish before begin() takes the lock again, which then reports
// invalidElement.
AXResult<AXElement> SimAccessibility::elementAtPosition(QPointF point, double timeout)
{
    if (!m_world.isTrusted())
        return axFail(AXError::apiDisabled);
    const std::optional<AXElement> hit = m_world.elementAt(point);
    if (!hit)
        return axFail(AXError::noValue);
    // The application under the point answers, within this call's own time-out.
    const SimAccessibilityWorld::Answer answer = m_world.begin(*hit);
    if (answer.error != AXError::success)
        return axFail(answer.error);
    if (answer.delay > timeout) {
        m_world.spend(timeout);
        return axFail(AXError::cannotComplete);
    }
    m_world.spend(answer.delay);
    return *hit;
}

AXResult<std::unique_ptr<AXObserver>> SimAccessibility::createObserver(int pid)
{
    if (!m_world.isTrusted())
        return axFail(AXError::apiDisabled);
    if (auto fault = m_world.faults().take(QStringLiteral("accessibility.createObserver"))) {
        if (const AXError error = errorFromFault(*fault); error != AXError::success)
            return axFail(error);
    }
    // An unknown pid and an application that refuses observers look the same to the caller.
    if (!m_world.hasApplication(pid) || m_world.refusesObservers(pid))
        return axFail(AXError::cannotComplete);
    // The observer still belongs to this thread when it is moved, as moveToThread() requires. Its
    // thread later decides whether the world signals it directly or through a queued call.
    auto observer = std::make_unique<SimAXObserver>(m_world, pid);
    // Notifications are main-thread business, wherever the observer was made.
    if (auto* app = QCoreApplication::instance(); app && observer->thread() != app->thread())
        observer->moveToThread(app->thread());
    return std::unique_ptr<AXObserver>(std::move(observer));
}

} // namespace morvick
