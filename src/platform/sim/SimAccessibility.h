#pragma once

#include "platform/Accessibility.h"

#include <QHash>
#include <QMutex>

#include <memory>

namespace morvick {

class SimAccessibilityWorld;

// An observer attached to one simulated process.
class SimAXObserver final : public AXObserver {
    Q_OBJECT
public:
    SimAXObserver(SimAccessibilityWorld& world, int pid);
    ~SimAXObserver() override;

    AXStatus addNotification(const AXElement& element, const QString& notification) override;
    AXStatus removeNotification(const AXElement& element, const QString& notification) override;

    // Called by the world: emits notified() in this observer's thread.
    void deliver(const AXElement& element, const QString& notification) { emit notified(element, notification); }

private:
    SimAccessibilityWorld& m_world;
    // Empty once the world is gone: an observer a caller deletes later (a
    // queued deleteLater) then has nothing to tell it.
    std::weak_ptr<const bool> m_worldAlive;
};

// Accessibility over the simulated trees. Faults: "accessibility.copyAttribute",
// "accessibility.setAttribute", "accessibility.performAction",
// "accessibility.createObserver", "accessibility.addNotification".
class SimAccessibility final : public Accessibility {
public:
    explicit SimAccessibility(SimAccessibilityWorld& world);
    ~SimAccessibility() override;

    bool isProcessTrusted(bool prompt) override;
    AXResult<AXValue> copyAttributeValue(const AXElement& element, const QString& attribute) override;
    AXResult<QStringList> attributeNames(const AXElement& element) override;
    AXResult<bool> isAttributeSettable(const AXElement& element, const QString& attribute) override;
    AXStatus setAttributeValue(const AXElement& element, const QString& attribute, const AXValue& value) override;
    AXResult<QStringList> actionNames(const AXElement& element) override;
    AXStatus performAction(const AXElement& element, const QString& action) override;
    AXResult<quint32> windowNumber(const AXElement& element) override;
    AXStatus setMessagingTimeout(const AXElement& element, double seconds) override;
    AXResult<std::unique_ptr<AXObserver>> createObserver(int pid) override;
    AXResult<AXElement> elementAtPosition(QPointF point, double timeout) override;

    // The time-out that applies to a call on `element`.
    double messagingTimeout(const AXElement& element) const;

private:
    // Trust, fault and slowness checks shared by every call on an element.
    AXStatus enter(const AXElement& element, const QString& operation);

    SimAccessibilityWorld& m_world;
    mutable QMutex m_mutex;
    QHash<AXElement, double> m_timeouts;
    double m_globalTimeout = 0.0;
};

} // namespace morvick
