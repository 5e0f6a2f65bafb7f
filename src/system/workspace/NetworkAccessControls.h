#pragma once

#include "foundation/Observable.h"

namespace morvick {

// What the network access window reads and drives of one system-settings
// controls object (the Wi-Fi side of the system-settings tile). The controls
// notify changed() when any of the readings below change.
class NetworkAccessControls : public Observable {
    Q_OBJECT
public:
    // The Location authorization status that lets network names be read.
    static constexpr int authorizedAlways = 3;

    using Observable::Observable;

    virtual bool locationServicesEnabled() const = 0;
    virtual int locationStatus() const = 0;
    virtual bool requestingNetworkAccess() const = 0;
    // The last request produced no permission dialog.
    virtual bool networkAccessNeedsRetry() const = 0;
    virtual bool networkAccessWindowPresented() const = 0;
    virtual void setNetworkAccessWindowPresented(bool presented) = 0;

    // Ends the current activity; while the window is not presented for these
    // controls, also a pending Location request.
    virtual void cancelActivity() = 0;
    // Re-reads the Wi-Fi state, including the Location state, without forcing.
    virtual void refreshWifi() = 0;
    virtual void requestNetworkAccess() = 0;

    bool networkAccessEnabled() const
    {
        return locationServicesEnabled() && locationStatus() == authorizedAlways;
    }
};

} // namespace morvick
