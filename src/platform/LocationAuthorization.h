#pragma once

#include <QObject>

namespace morvick {

// The Location permission that nearby Wi-Fi network names depend on, and the
// little the permission prompt needs of this program: to come to the front,
// and to know whether it is there. Main thread only.
class LocationAuthorization : public QObject {
    Q_OBJECT
public:
    enum Status : int { notDetermined = 0, restricted = 1, denied = 2, authorized = 3 };

    using QObject::QObject;

    virtual int status() const = 0;
    // Location services are on for the whole system.
    virtual bool servicesEnabled() const = 0;
    // Shows the prompt; the answer comes later through authorizationChanged().
    virtual void requestWhenInUse() = 0;

    virtual bool isApplicationActive() const = 0;
    virtual void activateApplication() = 0;

signals:
    void authorizationChanged();
};

} // namespace morvick
