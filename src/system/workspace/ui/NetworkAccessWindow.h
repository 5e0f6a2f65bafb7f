#pragma once

#include "foundation/Scheduler.h"

#include <QObject>
#include <QPointer>

#include <QWidget>

namespace morvick {

class NetworkAccessControls;
class Workspace;

// The small window that explains why Wi-Fi network names need the Location
// permission and asks for it on behalf of one controls object, 0.2 s after it
// opens. One per process; whoever opens it sets the controls'
// networkAccessWindowPresented first.
class NetworkAccessWindow : public QObject {
    Q_OBJECT
public:
    static constexpr double requestDelay = 0.2;
    static constexpr const char* locationSettingsURL =
        "x-apple.systempreferences:com.apple.preference.security?Privacy_LocationServices";

    NetworkAccessWindow(Scheduler& scheduler, Workspace& workspace, QObject* parent = nullptr);
    ~NetworkAccessWindow() override;

    // Opens the window for these controls, or brings the open one forward.
    void show(NetworkAccessControls& controls);
    // As the window's close button does: ends the request, releases the controls.
    void close();

    bool isVisible() const;
    NetworkAccessControls* controls() const { return m_controls.data(); }
    QWidget* window() const { return m_window.data(); }

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void windowWillClose();
    void openLocationSettings();

    Scheduler& m_scheduler;
    Workspace& m_workspace;
    QPointer<NetworkAccessControls> m_controls;
    QPointer<QWidget> m_window;
    ScopedTask m_requestTask;
};

} // namespace morvick
