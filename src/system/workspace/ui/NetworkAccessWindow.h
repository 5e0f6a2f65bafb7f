#pragma once

#include "foundation/Scheduler.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace morvick {

class Appearance;
class Images;
class NetworkAccessControls;
class Workspace;

// The small window that explains why Wi-Fi network names need the Location
// permission and asks for it on behalf of one controls object, 0.2 s after it
// opens. One per process (shared()); whoever opens it sets the controls'
// networkAccessWindowPresented first. It opens centred on the main screen and
// follows the desktop's appearance and the interface language while open.
class NetworkAccessWindow : public QObject {
    Q_OBJECT
public:
    static constexpr double requestDelay = 0.2;
    static constexpr const char* locationSettingsURL =
        "x-apple.systempreferences:com.apple.preference.security?Privacy_LocationServices";

    struct Dependencies {
        Scheduler& scheduler;
        Workspace& workspace;
        Appearance& appearance;
        Images& images;
    };

    explicit NetworkAccessWindow(Dependencies dependencies, QObject* parent = nullptr);
    ~NetworkAccessWindow() override;

    // The window of the process, made on first use with the process's
    // facilities and kept by the application object from then on.
    static NetworkAccessWindow& shared(Dependencies dependencies);

    // Opens the window for these controls, or brings the open one forward.
    void show(NetworkAccessControls& controls);
    // As the window's close button does: ends the request, releases the controls.
    void close();

    bool isVisible() const;
    NetworkAccessControls* controls() const { return m_controls.data(); }
    QWidget* window() const { return m_window.data(); }

    // The colour of readable success text ("MorvickReadableSuccess") and of
    // the settings canvas ("MorvickSettingsCanvas") in either appearance.
    static QColor readableSuccessColor(bool dark);
    static QColor settingsCanvasColor(bool dark);

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void windowWillClose();
    void openLocationSettings();
    void followAppearance();

    Dependencies m_deps;
    QPointer<NetworkAccessControls> m_controls;
    QPointer<QWidget> m_window;
    ScopedTask m_requestTask;
};

} // namespace morvick
