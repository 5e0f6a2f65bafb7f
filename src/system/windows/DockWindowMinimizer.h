#pragma once

#include "foundation/Geometry.h"
#include "foundation/Observable.h"
#include "foundation/Scheduler.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <functional>
#include <optional>

namespace morvick {

class Accessibility;
class DesktopActivityGate;
class Screens;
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
        // Which display a tile frame lies on; without screens, display 0.
        const Screens* screens = nullptr;
    };

    // Where each application's windows go: bundle identifier → display
    // number → its tile's target frame (screen coordinates).
    using TileTargets = QHash<QString, QHash<quint32, Rect>>;

    // Off at every launch: writes false under the setting.
    explicit DockWindowMinimizer(Dependencies dependencies, QObject* parent = nullptr);
    ~DockWindowMinimizer() override;

    bool enabled() const { return m_enabled; }
    // Stores, writes the setting (also the same value) and refreshes.
    void setEnabled(bool enabled);
    bool active() const { return m_active; }
    const std::optional<QString>& error() const { return m_error; }

    // Written by the dock view: whether the flight into a tile animates.
    bool animationsEnabled() const { return m_animationsEnabled; }
    void setAnimationsEnabled(bool enabled) { m_animationsEnabled = enabled; }

    // Records a tile's target frame under the display whose frame holds its
    // centre; a tile without a bundle identifier records nothing.
    void setTileFrame(const std::optional<QString>& key, const Rect& frame);
    const TileTargets& targets() const { return m_targets; }
    // Drops the targets of applications no longer in the dock.
    void keepTargets(const QSet<QString>& keys);
    // Drops every target recorded for a display.
    void forgetDisplay(std::optional<quint32> displayNumber);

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
    bool m_animationsEnabled = true;
    TileTargets m_targets;
};

} // namespace morvick
