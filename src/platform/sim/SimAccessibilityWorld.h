#pragma once

#include "platform/Accessibility.h"

#include <QHash>
#include <QList>
#include <QMutex>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace morvick {

class SimFaults;
class SimAXObserver;

// The accessibility trees of the simulated applications, built in code by tests
// (or from the world description). Every element belongs to one process; the
// application element of a pid is the root of its tree.
//
// Thread-safe: facilities may read it from workers while tests build it on the
// main thread. Action effects and notifications run outside its lock, so they
// may change the world themselves.
class SimAccessibilityWorld {
public:
    explicit SimAccessibilityWorld(SimFaults& faults);
    ~SimAccessibilityWorld();
    SimAccessibilityWorld(const SimAccessibilityWorld&) = delete;
    SimAccessibilityWorld& operator=(const SimAccessibilityWorld&) = delete;

    SimFaults& faults() { return m_faults; }
    // Lives exactly as long as the world.
    std::weak_ptr<const bool> aliveToken() const { return m_alive; }

    // --- Trust ---
    void setTrusted(bool trusted);
    // Lets the owner of the world keep trust elsewhere (one flag for the desktop).
    void setTrustSource(std::function<bool()> source);
    bool isTrusted() const;
    // Times the program asked for trust with the system prompt.
    int promptCount() const;
    void notePrompt();

    // Receives the seconds each call spent waiting for a slow application, so a
    // test can move its manual clock and see deadlines pass.
    void setTimeSink(std::function<void(double)> sink);

    // --- Building trees ---
    // The application element of `pid` (role "AXApplication"), created empty.
    AXElement addApplication(int pid, const QString& title = {});
    // Its whole tree goes away; its elements answer invalidElement from now on.
    void removeApplication(int pid);
    bool hasApplication(int pid) const;
    // A new last child of `parent`; an invalid element when the parent is unknown.
    AXElement add(const AXElement& parent, const QString& role, const QString& title = {});
    // Removes the element and its subtree, posting "AXUIElementDestroyed" for it.
    void remove(const AXElement& element);
    // Sets (or replaces) an attribute. A null value reads as noValue; an attribute
    // never set reads as attributeUnsupported.
    void set(const AXElement& element, const QString& attribute, AXValue value);
    void unset(const AXElement& element, const QString& attribute);
    void setSettable(const AXElement& element, const QString& attribute, bool settable = true);
    // An action the element offers; performing it runs `effect` (if any).
    void setAction(const AXElement& element, const QString& action, std::function<void()> effect = {});
    // A settable attribute whose writes go to `effect` instead of being stored:
    // the application decides what becomes of the value (takes it, clamps it,
    // fails). Runs outside the world's lock, on the writing thread.
    using WriteEffect = std::function<AXStatus(const AXValue&)>;
    void setWriteEffect(const AXElement& element, const QString& attribute, WriteEffect effect);
    // Every call on this element takes `seconds` of the application's time.
    void setDelay(const AXElement& element, double seconds);
    // Every call on any element of `pid` takes `seconds` more (a busy application).
    void setApplicationDelay(int pid, double seconds);
    void setWindowNumber(const AXElement& element, quint32 number);
    // The application does not let observers attach.
    void setRefusesObservers(int pid, bool refuses);

    // --- Reading back ---
    bool contains(const AXElement& element) const;
    std::optional<AXValue> value(const AXElement& element, const QString& attribute) const;
    struct PerformedAction {
        AXElement element;
        QString action;
        bool operator==(const PerformedAction&) const = default;
    };
    QList<PerformedAction> performedActions() const;
    struct AttributeWrite {
        AXElement element;
        QString attribute;
        AXValue value;
        bool operator==(const AttributeWrite&) const = default;
    };
    QList<AttributeWrite> attributeWrites() const;
    // The deepest element whose position and size hold the point (the last
    // added of equals); none when no element does.
    std::optional<AXElement> elementAt(QPointF point) const;
    // Calls answered so far (any element, any kind), for budget checks.
    int callCount() const;

    // --- Notifications ---
    // Delivered to observers of this pid registered for `notification` on the
    // element itself or on its application element.
    void post(const AXElement& element, const QString& notification);

    // --- For the simulated facility ---
    struct Answer {
        AXError error = AXError::success;
        double delay = 0.0; // the application's time for this call
    };
    // Validates the element and reports how long its application takes.
    Answer begin(const AXElement& element) const;
    void spend(double seconds) const;
    AXResult<AXValue> read(const AXElement& element, const QString& attribute) const;
    AXResult<QStringList> attributeNames(const AXElement& element) const;
    AXResult<bool> isSettable(const AXElement& element, const QString& attribute) const;
    AXStatus write(const AXElement& element, const QString& attribute, const AXValue& value);
    AXResult<QStringList> actionNames(const AXElement& element) const;
    AXStatus perform(const AXElement& element, const QString& action);
    AXResult<quint32> windowNumber(const AXElement& element) const;
    bool refusesObservers(int pid) const;
    AXStatus registerNotification(SimAXObserver* observer, const AXElement& element, const QString& notification);
    AXStatus unregisterNotification(SimAXObserver* observer, const AXElement& element,
                                    const QString& notification);
    void forgetObserver(SimAXObserver* observer);

private:
    struct Node {
        AXElement element;
        AXElement parent; // invalid for the application element
        QList<AXElement> children;
        QHash<QString, AXValue> attributes;
        QStringList attributeOrder;
        QSet<QString> settable;
        QStringList actions;
        QHash<QString, std::function<void()>> effects;
        QHash<QString, WriteEffect> writeEffects;
        double delay = 0.0;
        std::optional<quint32> windowNumber;
    };
    struct Registration {
        SimAXObserver* observer;
        AXElement element;
        QString notification;
    };

    Node* find(const AXElement& element);
    const Node* find(const AXElement& element) const;
    void collectSubtree(const AXElement& element, QList<AXElement>& out) const;
    std::optional<AXValue> computed(const Node& node, const QString& attribute) const;
    // Hands a notification to its observers; the lock must be held. Observers on
    // this thread are returned to be signalled once the lock is released.
    QList<std::function<void()>> deliverLocked(const AXElement& element, const QString& notification,
                                               const AXElement& application);

    SimFaults& m_faults;
    mutable QMutex m_mutex;
    std::shared_ptr<const bool> m_alive = std::make_shared<const bool>(true);
    bool m_trusted = true;
    std::function<bool()> m_trustSource;
    int m_prompts = 0;
    std::function<void(double)> m_timeSink;
    QHash<AXElement, Node> m_nodes;
    QHash<int, double> m_applicationDelays;
    QSet<int> m_refusingObservers;
    QList<Registration> m_registrations;
    QList<PerformedAction> m_performed;
    QList<AttributeWrite> m_writes;
    mutable int m_calls = 0;
    quint64 m_nextId = 1;
};

} // namespace morvick
