/*
 * Keeps the simulated applications' elements in one hash of nodes, linked by parent and child
 * handles rather than pointers, with one mutex guarding all of it. Tests build the trees and read
 * back what was done to them; the simulated facility calls begin() for the error and delay,
 * spend() for the wait, and then a read, write or action. Effects, the time sink and same-thread
 * notifications are copied or collected under the lock and run after it is released, since the
 * mutex is not recursive and they may call back in. Faults are held by reference and must outlive
 * the world.
 */
#include "platform/sim/SimAccessibilityWorld.h"

#include "platform/sim/SimAccessibility.h"
#include "platform/sim/SimFaults.h"

#include <QMutexLocker>
#include <QPointer>
#include <QThread>

namespace morvick {

SimAccessibilityWorld::SimAccessibilityWorld(SimFaults& faults) : m_faults(faults) {}

SimAccessibilityWorld::~SimAccessibilityWorld()
{
    // Observers that outlive the world stop reaching into it from here on.
    m_alive.reset();
}

void SimAccessibilityWorld::setTrusted(bool trusted)
{
    QMutexLocker lock(&m_mutex);
    m_trusted = trusted;
}

// An empty function hands the decision back to the flag from setTrusted().
void SimAccessibilityWorld::setTrustSource(std::function<bool()> source)
{
    QMutexLocker lock(&m_mutex);
    m_trustSource = std::move(source);
}

bool SimAccessibilityWorld::isTrusted() const
{
    QMutexLocker lock(&m_mutex);
    // The source runs with the lock held, so it must not call a locking method of this world, or
    // the thread blocks on itself.
    return m_trustSource ? m_trustSource() : m_trusted;
}

int SimAccessibilityWorld::promptCount() const
{
    QMutexLocker lock(&m_mutex);
    return m_prompts;
}

void SimAccessibilityWorld::notePrompt()
{
    QMutexLocker lock(&m_mutex);
    ++m_prompts;
}

void SimAccessibilityWorld::setTimeSink(std::function<void(double)> sink)
{
    QMutexLocker lock(&m_mutex);
    m_timeSink = std::move(sink);
}

AXElement SimAccessibilityWorld::addApplication(int pid, const QString& title)
{
    const AXElement element = AXElement::application(pid);
    QMutexLocker lock(&m_mutex);
    Node node;
    node.element = element;
    node.attributes.insert(QString::fromLatin1(ax::role), QStringLiteral("AXApplication"));
    node.attributeOrder << QString::fromLatin1(ax::role);
    // An empty title leaves the attribute out altogether, so reading it gives attributeUnsupported
    // rather than an empty text.
    if (!title.isEmpty()) {
        node.attributes.insert(QString::fromLatin1(ax::title), title);
        node.attributeOrder << QString::fromLatin1(ax::title);
    }
    m_nodes.insert(element, node);
    return element;
}

// Nodes are matched by pid instead of walking the tree. Registrations and the application delay go
// with them, but no elementDestroyed is posted, and a refusal of observers stays set for the pid.
void SimAccessibilityWorld::removeApplication(int pid)
{
    QMutexLocker lock(&m_mutex);
    for (auto it = m_nodes.begin(); it != m_nodes.end();) {
        if (it.key().pid() == pid)
            it = m_nodes.erase(it);
        else
            ++it;
    }
    m_registrations.removeIf([pid](const Registration& r) { return r.element.pid() == pid; });
    m_applicationDelays.remove(pid);
}

bool SimAccessibilityWorld::hasApplication(int pid) const
{
    QMutexLocker lock(&m_mutex);
    return m_nodes.contains(AXElement::application(pid));
}

AXElement SimAccessibilityWorld::add(const AXElement& parent, const QString& role, const QString& title)
{
    QMutexLocker lock(&m_mutex);
    Node* parentNode = find(parent);
    if (!parentNode)
        return {};
    // Ids come from one counter for all processes and are not reused, so a handle to a removed
    // element cannot come to mean a newer one.
    const AXElement element = AXElement::node(parent.pid(), m_nextId++);
    // The parent must be updated before the insert below: inserting can rehash m_nodes and leave
    // parentNode pointing at nothing.
    parentNode->children.append(element);
    Node node;
    node.element = element;
    node.parent = parent;
    node.attributes.insert(QString::fromLatin1(ax::role), role);
    node.attributeOrder << QString::fromLatin1(ax::role);
    // Only a null title is left out here; an empty but non-null one is stored and reads as empty
    // text.
    if (!title.isNull()) {
        node.attributes.insert(QString::fromLatin1(ax::title), title);
        node.attributeOrder << QString::fromLatin1(ax::title);
    }
    m_nodes.insert(element, node);
    return element;
}

// Appends the element and then its descendants, parents before children. The lock must be held,
// and the nodes must still be in the hash, since children are reached through find().
void SimAccessibilityWorld::collectSubtree(const AXElement& element, QList<AXElement>& out) const
{
    const Node* node = find(element);
    if (!node)
        return;
    out.append(element);
    for (const AXElement& child : node->children)
        collectSubtree(child, out);
}

// Only the element itself is announced, not its descendants. An unknown element is ignored.
void SimAccessibilityWorld::remove(const AXElement& element)
{
    QList<std::function<void()>> local;
    {
        QMutexLocker lock(&m_mutex);
        Node* node = find(element);
        if (!node)
            return;
        // Observers hear of the element while it still exists, as they would
        // from a real application tearing a window down.
        local = deliverLocked(element, QString::fromLatin1(ax::elementDestroyed), AXElement::application(element.pid()));
        // The application element has no parent, so nothing is unlinked for it.
        if (Node* parent = find(node->parent))
            parent->children.removeAll(element);
        // The whole subtree is listed before anything is erased, because erasing a node first
        // would lose the way to its children.
        QList<AXElement> doomed;
        collectSubtree(element, doomed);
        for (const AXElement& gone : doomed)
            m_nodes.remove(gone);
        // Registrations on the application element survive unless that element is itself being
        // removed.
        m_registrations.removeIf([&](const Registration& r) { return doomed.contains(r.element); });
    }
    // The nodes are gone by now, so a slot that reads the element gets invalidElement. The
    // receivers were chosen earlier because the registrations on it have been dropped too.
    for (auto& signal : local)
        signal();
}

// Replacing a value keeps the attribute's place in the order. This is the application's side: it
// ignores settable, runs no write effect and is not logged in attributeWrites().
void SimAccessibilityWorld::set(const AXElement& element, const QString& attribute, AXValue value)
{
    QMutexLocker lock(&m_mutex);
    if (Node* node = find(element)) {
        if (!node->attributes.contains(attribute))
            node->attributeOrder << attribute;
        node->attributes.insert(attribute, std::move(value));
    }
}

// The settable mark and any write effect stay, so a later write can still succeed. An attribute
// that computed() knows, such as children, falls back to its computed value.
void SimAccessibilityWorld::unset(const AXElement& element, const QString& attribute)
{
    QMutexLocker lock(&m_mutex);
    if (Node* node = find(element)) {
        node->attributes.remove(attribute);
        node->attributeOrder.removeAll(attribute);
    }
}

void SimAccessibilityWorld::setSettable(const AXElement& element, const QString& attribute, bool settable)
{
    QMutexLocker lock(&m_mutex);
    if (Node* node = find(element)) {
        if (settable)
            node->settable.insert(attribute);
        else
            node->settable.remove(attribute);
    }
}

// Setting an action again replaces its effect without listing the name twice.
void SimAccessibilityWorld::setAction(const AXElement& element, const QString& action, std::function<void()> effect)
{
    QMutexLocker lock(&m_mutex);
    if (Node* node = find(element)) {
        if (!node->actions.contains(action))
            node->actions << action;
        node->effects.insert(action, std::move(effect));
    }
}

// The attribute becomes settable as well, because write() checks that first; a later
// setSettable(false) blocks writes without removing the effect.
void SimAccessibilityWorld::setWriteEffect(const AXElement& element, const QString& attribute, WriteEffect effect)
{
    QMutexLocker lock(&m_mutex);
    if (Node* node = find(element)) {
        node->settable.insert(attribute);
        node->writeEffects.insert(attribute, std::move(effect));
    }
}

void SimAccessibilityWorld::setDelay(const AXElement& element, double seconds)
{
    QMutexLocker lock(&m_mutex);
    if (Node* node = find(element))
        node->delay = seconds;
}

void SimAccessibilityWorld::setApplicationDelay(int pid, double seconds)
{
    QMutexLocker lock(&m_mutex);
    m_applicationDelays.insert(pid, seconds);
}

void SimAccessibilityWorld::setWindowNumber(const AXElement& element, quint32 number)
{
    QMutexLocker lock(&m_mutex);
    if (Node* node = find(element))
        node->windowNumber = number;
}

void SimAccessibilityWorld::setRefusesObservers(int pid, bool refuses)
{
    QMutexLocker lock(&m_mutex);
    if (refuses)
        m_refusingObservers.insert(pid);
    else
        m_refusingObservers.remove(pid);
}

// Every node is tested by its own stored frame, so a child reaching outside its parent can still
// be hit.
std::optional<AXElement> SimAccessibilityWorld::elementAt(QPointF point) const
{
    QMutexLocker lock(&m_mutex);
    std::optional<AXElement> best;
    // Starting at -1 lets an application element, whose depth is 0, win when nothing deeper holds
    // the point.
    int bestDepth = -1;
    quint64 bestId = 0;
    for (const Node& node : m_nodes) {
        const std::optional<QPointF> origin = node.attributes.value(QString::fromLatin1(ax::position)).point();
        const std::optional<QSizeF> size = node.attributes.value(QString::fromLatin1(ax::size)).size();
        if (!origin || !size || !QRectF(*origin, *size).contains(point))
            continue;
        // Depth is the number of known ancestors: a window under its application has 1, a button
        // in that window 2.
        int depth = 0;
        for (const Node* up = find(node.parent); up; up = find(up->parent))
            ++depth;
        // The hash has no fixed order, so equal depths need a rule: of two overlapping buttons
        // with ids 2 and 3, the one with 3 wins whichever is visited first.
        if (depth > bestDepth || (depth == bestDepth && node.element.id() > bestId)) {
            best = node.element;
            bestDepth = depth;
            bestId = node.element.id();
        }
    }
    return best;
}

bool SimAccessibilityWorld::contains(const AXElement& element) const
{
    QMutexLocker lock(&m_mutex);
    return find(element) != nullptr;
}

// Stored values go before computed ones, as in read(), but nothing is counted, and a null value is
// returned as it is instead of becoming an error.
std::optional<AXValue> SimAccessibilityWorld::value(const AXElement& element, const QString& attribute) const
{
    QMutexLocker lock(&m_mutex);
    const Node* node = find(element);
    if (!node)
        return std::nullopt;
    if (auto it = node->attributes.constFind(attribute); it != node->attributes.constEnd())
        return *it;
    return computed(*node, attribute);
}

QList<SimAccessibilityWorld::PerformedAction> SimAccessibilityWorld::performedActions() const
{
    QMutexLocker lock(&m_mutex);
    return m_performed;
}

QList<SimAccessibilityWorld::AttributeWrite> SimAccessibilityWorld::attributeWrites() const
{
    QMutexLocker lock(&m_mutex);
    return m_writes;
}

// Counts what passed through begin(), including calls on unknown elements and calls that timed out
// later. Calls on the system-wide element and calls refused for lack of trust never get that far.
int SimAccessibilityWorld::callCount() const
{
    QMutexLocker lock(&m_mutex);
    return m_calls;
}

// The element need not exist any more: a registration on its application element is still reached.
void SimAccessibilityWorld::post(const AXElement& element, const QString& notification)
{
    QList<std::function<void()>> local;
    {
        QMutexLocker lock(&m_mutex);
        local = deliverLocked(element, notification, AXElement::application(element.pid()));
    }
    for (auto& signal : local)
        signal();
}

// Picks the receivers while the registrations cannot change. Observers in other threads are queued
// here at once; those in this thread come back as functions that the caller must run after
// unlocking.
QList<std::function<void()>> SimAccessibilityWorld::deliverLocked(const AXElement& element,
                                                                  const QString& notification,
                                                                  const AXElement& application)
{
    QList<std::function<void()>> local;
    QList<SimAXObserver*> reached;
    for (const Registration& r : std::as_const(m_registrations)) {
        if (r.notification != notification || r.observer->pid() != element.pid())
            continue;
        // A registration on the application element hears about every element of that process; any
        // other hears only about its own.
        if (r.element != element && r.element != application)
            continue;
        if (reached.contains(r.observer))
            continue; // one delivery per observer, even when registered on both
        reached.append(r.observer);
        // A direct call under the lock would deadlock as soon as a slot used the world. The
        // QPointer covers an earlier slot in the same round deleting an observer whose turn is
        // still to come.
        if (r.observer->thread() == QThread::currentThread()) {
            local.append([observer = QPointer<SimAXObserver>(r.observer), element, notification] {
                if (observer)
                    observer->deliver(element, notification);
            });
        } else {
            // Posted while the lock is held: the observer cannot finish
            // unregistering meanwhile, and Qt drops the call if it dies later.
            SimAXObserver* observer = r.observer;
            QMetaObject::invokeMethod(
                observer, [observer, element, notification] { observer->deliver(element, notification); },
                Qt::QueuedConnection);
        }
    }
    return local;
}

// Returns null for an unknown element. The pointer leads into m_nodes, so it is valid only under
// the lock and until the hash is changed by an insert or erase.
SimAccessibilityWorld::Node* SimAccessibilityWorld::find(const AXElement& element)
{
    auto it = m_nodes.find(element);
    return it == m_nodes.end() ? nullptr : &*it;
}

const SimAccessibilityWorld::Node* SimAccessibilityWorld::find(const AXElement& element) const
{
    auto it = m_nodes.constFind(element);
    return it == m_nodes.constEnd() ? nullptr : &*it;
}

// Derives attributes from the tree's links, so they follow add() and remove() without being
// stored. The two empty results differ: nullopt becomes attributeUnsupported in read(), a null
// AXValue becomes noValue, as for an application without a menu bar.
std::optional<AXValue> SimAccessibilityWorld::computed(const Node& node, const QString& attribute) const
{
    if (attribute == QLatin1String(ax::children))
        return AXValue(node.children);
    if (attribute == QLatin1String(ax::parent))
        return node.parent.isValid() ? AXValue(node.parent) : AXValue();
    if (node.element.isApplication()) {
        if (attribute == QLatin1String(ax::windows)) {
            QList<AXElement> windows;
            for (const AXElement& child : node.children) {
                const Node* c = find(child);
                if (c && c->attributes.value(QString::fromLatin1(ax::role)).text() == QStringLiteral("AXWindow"))
                    windows.append(child);
            }
            return AXValue(windows);
        }
        // The first child with the menu bar role is taken.
        if (attribute == QLatin1String(ax::menuBar)) {
            for (const AXElement& child : node.children) {
                const Node* c = find(child);
                if (c && c->attributes.value(QString::fromLatin1(ax::role)).text() == QStringLiteral("AXMenuBar"))
                    return AXValue(child);
            }
            return AXValue();
        }
    }
    return std::nullopt;
}

// The call is counted before the lookup, so a failed one counts too. An element delay of 0.25 in
// an application delayed by 1.0 gives 1.25.
SimAccessibilityWorld::Answer SimAccessibilityWorld::begin(const AXElement& element) const
{
    QMutexLocker lock(&m_mutex);
    ++m_calls;
    const Node* node = find(element);
    if (!node)
        return {AXError::invalidElement, 0.0};
    return {AXError::success, node->delay + m_applicationDelays.value(element.pid(), 0.0)};
}

void SimAccessibilityWorld::spend(double seconds) const
{
    // The sink is copied so that it runs unlocked and may change the world, for instance when
    // moving a clock fires timers. Nothing sleeps here: without a sink the wait takes no time.
    std::function<void(double)> sink;
    {
        QMutexLocker lock(&m_mutex);
        sink = m_timeSink;
    }
    if (sink && seconds > 0.0)
        sink(seconds);
}

AXResult<AXValue> SimAccessibilityWorld::read(const AXElement& element, const QString& attribute) const
{
    QMutexLocker lock(&m_mutex);
    const Node* node = find(element);
    if (!node)
        return axFail(AXError::invalidElement);
    std::optional<AXValue> value;
    if (auto it = node->attributes.constFind(attribute); it != node->attributes.constEnd())
        value = *it;
    else
        value = computed(*node, attribute);
    if (!value)
        return axFail(AXError::attributeUnsupported);
    if (value->isNull())
        return axFail(AXError::noValue);
    return *value;
}

// Stored names come first in the order they were set, then the implied ones not yet listed. An
// application with role and title gives role, title, children, windows, menuBar, the last even
// when it has no menu bar and reading it yields noValue.
AXResult<QStringList> SimAccessibilityWorld::attributeNames(const AXElement& element) const
{
    QMutexLocker lock(&m_mutex);
    const Node* node = find(element);
    if (!node)
        return axFail(AXError::invalidElement);
    QStringList names = node->attributeOrder;
    QStringList implied{QString::fromLatin1(ax::children)};
    if (node->parent.isValid())
        implied << QString::fromLatin1(ax::parent);
    if (element.isApplication())
        implied << QString::fromLatin1(ax::windows) << QString::fromLatin1(ax::menuBar);
    for (const QString& name : implied)
        if (!names.contains(name))
            names << name;
    return names;
}

AXResult<bool> SimAccessibilityWorld::isSettable(const AXElement& element, const QString& attribute) const
{
    QMutexLocker lock(&m_mutex);
    const Node* node = find(element);
    if (!node)
        return axFail(AXError::invalidElement);
    // Checked before existence, so an attribute marked settable but not yet set answers true
    // instead of attributeUnsupported.
    if (node->settable.contains(attribute))
        return true;
    if (!node->attributes.contains(attribute) && !computed(*node, attribute))
        return axFail(AXError::attributeUnsupported);
    return false;
}

AXStatus SimAccessibilityWorld::write(const AXElement& element, const QString& attribute, const AXValue& value)
{
    QMutexLocker lock(&m_mutex);
    Node* node = find(element);
    if (!node)
        return axFail(AXError::invalidElement);
    if (!node->settable.contains(attribute))
        return axFail(node->attributes.contains(attribute) ? AXError::failure : AXError::attributeUnsupported);
    // The effect is a copy, since the node may be gone once the lock is released. The write is
    // logged before the effect runs and stays logged if the effect fails. Nothing is stored, so
    // the effect must call set() itself for the value to show.
    if (const WriteEffect effect = node->writeEffects.value(attribute)) {
        m_writes.append({element, attribute, value});
        lock.unlock();
        return effect(value);
    }
    // A settable attribute without a value is created by its first write.
    if (!node->attributes.contains(attribute))
        node->attributeOrder << attribute;
    node->attributes.insert(attribute, value);
    m_writes.append({element, attribute, value});
    return {};
}

AXResult<QStringList> SimAccessibilityWorld::actionNames(const AXElement& element) const
{
    QMutexLocker lock(&m_mutex);
    const Node* node = find(element);
    if (!node)
        return axFail(AXError::invalidElement);
    return node->actions;
}

AXStatus SimAccessibilityWorld::perform(const AXElement& element, const QString& action)
{
    std::function<void()> effect;
    {
        QMutexLocker lock(&m_mutex);
        Node* node = find(element);
        if (!node)
            return axFail(AXError::invalidElement);
        if (!node->actions.contains(action))
            return axFail(AXError::actionUnsupported);
        // Copied for use after unlocking, and recorded first, so an effect that looks at
        // performedActions() finds its own action there. An action without an effect is recorded
        // and succeeds.
        effect = node->effects.value(action);
        m_performed.append({element, action});
    }
    if (effect)
        effect();
    return {};
}

AXResult<quint32> SimAccessibilityWorld::windowNumber(const AXElement& element) const
{
    QMutexLocker lock(&m_mutex);
    const Node* node = find(element);
    if (!node)
        return axFail(AXError::invalidElement);
    // An existing element without a number fails differently from an unknown one, which gave
    // invalidElement above.
    if (!node->windowNumber)
        return axFail(AXError::failure);
    return *node->windowNumber;
}

bool SimAccessibilityWorld::refusesObservers(int pid) const
{
    QMutexLocker lock(&m_mutex);
    return m_refusingObservers.contains(pid);
}

AXStatus SimAccessibilityWorld::registerNotification(SimAXObserver* observer, const AXElement& element,
                                                     const QString& notification)
{
    QMutexLocker lock(&m_mutex);
    // An observer serves one process, so an element of another pid is refused even though it
    // exists.
    if (!find(element) || element.pid() != observer->pid())
        return axFail(AXError::invalidElement);
    // Only an exact repeat is refused; the same observer may register the same notification on an
    // element and on its application.
    for (const Registration& r : std::as_const(m_registrations))
        if (r.observer == observer && r.element == element && r.notification == notification)
            return axFail(AXError::notificationAlreadyRegistered);
    m_registrations.append({observer, element, notification});
    return {};
}

AXStatus SimAccessibilityWorld::unregisterNotification(SimAXObserver* observer, const AXElement& element,
                                                       const QString& notification)
{
    QMutexLocker lock(&m_mutex);
    const auto removed = m_registrations.removeIf([&](const Registration& r) {
        return r.observer == observer && r.element == element && r.notification == notification;
    });
    // Removing an element drops its registrations, so finding none can mean that the element is
    // gone; the lookup tells the two cases apart.
    if (removed == 0)
        return axFail(find(element) ? AXError::notificationNotRegistered : AXError::invalidElement);
    return {};
}

// Called from the observer's destructor. Taking the lock makes it wait for a delivery under way in
// another thread, so deliverLocked() never meets a dead pointer in the registrations.
void SimAccessibilityWorld::forgetObserver(SimAXObserver* observer)
{
    QMutexLocker lock(&m_mutex);
    m_registrations.removeIf([observer](const Registration& r) { return r.observer == observer; });
}

} // namespace morvick
