#pragma once

#include <QObject>

namespace morvick {

// Changes of the system clock and calendar that time-keeping views follow.
class SystemEvents : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    void clockChanged();
    void dayChanged();
    void timeZoneChanged();
};

} // namespace morvick
