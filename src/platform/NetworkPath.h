#pragma once

#include <QObject>
#include <QStringList>

namespace morvick {

struct NetworkPathStatus {
    enum class Status { Satisfied, Unsatisfied, RequiresConnection };
    Status status = Status::Satisfied;
    bool isExpensive = false;
    bool isConstrained = false;
    // The interfaces the path goes through ("wlan0", "enp3s0"); empty when not known.
    QStringList interfaces;
    bool operator==(const NetworkPathStatus&) const = default;
};

// Whether the machine can reach the network now. `changed` fires on any change.
class NetworkPath : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual NetworkPathStatus current() const = 0;

signals:
    void changed();
};

} // namespace morvick
