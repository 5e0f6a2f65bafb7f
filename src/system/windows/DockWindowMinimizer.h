#pragma once

#include "foundation/Observable.h"
#include "foundation/Scheduler.h"

#include <QString>
#include <functional>
#include <optional>

namespace morvick {

class Accessibility;
class DesktopActivityGate;
class UserDefaults;
class WindowServer;

// Minimising other applications' windows into their dock tile: the switch,
// the permissions it waits for and its retry while one is missing. Arming
// follows the switch, Accessibility trust, screen-capture access and the
// desktop session. The transition itself is not part of this build: armed,
// it only reports itself active. Main thread.
class DockWindowMinimizer final : public Observable {
    Q_OBJECT
public:
    static constexpr const char* settingKey = "minimizeIntoMorvick";
    static constexpr double retryInterval = 3.0;

    struct Dependencies {
        UserDefaults& defaults;
        Accessibility& accessibility;
        WindowServer& windowServer; // screen-capture access
        const DesktopActivityGate& gate;
        Scheduler& scheduler;
    };

    // Off at every launch: writes false under the setting.
    explicit DockWindowMinimizer(Dependencies dependencies, QObject* parent = nullptr);
    ~DockWindowMinimizer() override;

    bool enabled() const { return m_enabled; }
    // Stores, writes the setting (also the same value) and refreshes.
    void setEnabled(bool enabled);
    bool active() const { return m_active; }
    const std::optional<QString>& error() const { return m_error; }

    // Runs right before a window flies into its tile (the shell reveals
    // auto-hidden docks there).
    std::function<void()> willMinimize;

    void refresh();
    void stop();
    bool isRetrying() const { return m_retry.isActive(); }

private:
    void updateRetryTimer(bool needed);

    Dependencies m_deps;
    bool m_enabled = false;
    bool m_active = false;
    std::optional<QString> m_error;
    ScopedTask m_retry;
};

} // namespace morvick
