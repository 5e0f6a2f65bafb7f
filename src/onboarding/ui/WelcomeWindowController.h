#pragma once

#include <QList>
#include <QObject>
#include <functional>
#include <memory>

class QAction;
class QWidget;

namespace morvick {

class DesktopActivityGate;
class DockStore;
class Scheduler;
class UserDefaults;
class WelcomeState;
class WelcomeWindow;

// The first-run window: its progress, showing it (or deferring that while the
// desktop is inactive), finishing, and reporting one turn after it went away.
// Main thread.
class WelcomeWindowController final : public QObject {
    Q_OBJECT
public:
    static constexpr int minimumWidth = 700;
    static constexpr int minimumHeight = 600;

    // `showDock` runs when the onboarding finishes; `closed` after the window
    // went away (closed or finished).
    WelcomeWindowController(DockStore& store, UserDefaults& defaults, const DesktopActivityGate& gate,
                            Scheduler& scheduler, std::function<void()> showDock, std::function<void()> closed,
                            const QList<QAction*>& commands = {}, QObject* parent = nullptr);
    ~WelcomeWindowController() override;

    // While the desktop is inactive only remembers to show itself afterwards.
    void show(bool reset);
    void finish();
    void setDesktopInactive(bool inactive);

    WelcomeState& state() const { return *m_state; }
    bool resumeAfterUnlock() const { return m_resumeAfterUnlock; }
    bool isWindowVisible() const;
    QWidget* window() const;

private:
    void scheduleClosed();

    const DesktopActivityGate& m_gate;
    Scheduler& m_scheduler;
    std::function<void()> m_showDock;
    std::function<void()> m_closed;
    std::unique_ptr<WelcomeState> m_state;
    std::unique_ptr<WelcomeWindow> m_window;
    bool m_resumeAfterUnlock = false;
};

} // namespace morvick
