#pragma once

#include "platform/DistributedNotifications.h"

#include <QSet>

namespace morvick {

class SimDesktop;

// Delivers what the desktop posts, for the observed names only.
class SimDistributedNotifications final : public DistributedNotifications {
    Q_OBJECT
public:
    explicit SimDistributedNotifications(SimDesktop& desktop, QObject* parent = nullptr);
    void observe(const QString& name) override { m_observed.insert(name); }
    void unobserve(const QString& name) override { m_observed.remove(name); }
    bool isObserving(const QString& name) const { return m_observed.contains(name); }

private:
    QSet<QString> m_observed;
};

} // namespace morvick
