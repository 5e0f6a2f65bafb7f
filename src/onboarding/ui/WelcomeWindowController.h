#pragma once

#include <QImage>
#include <QList>
#include <QObject>
#include <functional>
#include <memory>

class QAction;
class QWidget;

namespace morvick {

class Appearance;
class ApplicationBundles;
class DesktopActivityGate;
class DockStore;
class LoginItem;
class LoginItemService;
class Scheduler;
struct SystemSettingsServices;
class UserDefaults;
class WelcomeState;
class WelcomeWindow;
class Workspace;

// The first-run window: its progress, showing it (or deferring that while the
// desktop is inactive), finishing, and reporting one turn after it went away.
// Main thread.
class WelcomeWindowController final : public QObject {
    Q_OBJECT
public:
    static constexpr int width = 760;
    static constexpr int height = 680;
    static constexpr int minimumWidth = 700;
    static constexpr int minimumHeight = 600;

    struct Dependencies {
        DockStore& store;
        UserDefaults& defaults; // where the progress is kept
        const DesktopActivityGate& gate;
        Scheduler& scheduler;
        LoginItem& loginItem;
        const SystemSettingsServices* network = nullptr;
        Workspace* workspace = nullptr;
        ApplicationBundles* bundles = nullptr;
        Appearance* appearance = nullptr;
        bool realDesktop = false;
        QImage brandIcon;
        // The application's own commands, reachable by their shortcuts here.
        QList<QAction*> commands;
    };

    // `showDock` runs when the onboarding finishes; `closed` after the window
    // went away (closed or finished).
    WelcomeWindowController(Dependencies dependencies, std::function<void()> showDock, std::function<void()> closed,
                            QObject* parent = nullptr);
    ~WelcomeWindowController() override;

    // While the desktop is inactive only remembers to show itself afterwards.
    void show();
    void finish();
    void setDesktopInactive(bool inactive);

    WelcomeState& state() const { return *m_state; }
    bool resumeAfterUnlock() const { return m_resumeAfterUnlock; }
    bool isWindowVisible() const;
    QWidget* window() const;
    WelcomeWindow& view() const { return *m_window; }

private:
    void scheduleClosed();

    const DesktopActivityGate& m_gate;
    Scheduler& m_scheduler;
    std::function<void()> m_showDock;
    std::function<void()> m_closed;
    std::unique_ptr<WelcomeState> m_state;
    std::unique_ptr<LoginItemService> m_loginItem;
    std::unique_ptr<WelcomeWindow> m_window;
    bool m_resumeAfterUnlock = false;
};

} // namespace morvick
