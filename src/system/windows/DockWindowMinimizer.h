#pragma once

#include "foundation/Geometry.h"
#include "foundation/Observable.h"
#include "foundation/Scheduler.h"
#include "platform/Accessibility.h"
#include "platform/MinimizeGestureTap.h"

#include <QHash>
#include <QRect>
#include <QSet>
#include <QString>
#include <functional>
#include <optional>

namespace morvick {

class DesktopActivityGate;
class KeyEvents;
class Screens;
class UserDefaults;
class WindowMinimizeHints;
struct MinimizedWindowNotice;
class WindowServer;
class Workspace;

// One window the minimiser takes over: its element, its application and
// its frame (window-server coordinates).
struct MinimizeRequest {
    AXElement window;
    int pid = 0;
    QString bundleIdentifier;
    Rect frame;
    // Minimised already, by the window manager: only its flight is played,
    // from the picture last taken of it.
    bool minimized = false;
    quint32 windowNumber = 0;
};

// How a transition into the tile ended.
enum class MinimizeOutcome {
    finished, // the window flew into its tile and is minimised
    gaveUp,   // the situation changed meanwhile: nothing more to do
    fellBack, // the effect could not run: the window is to be minimised plainly
};

// Minimising other applications' windows into their dock tile: the switch,
// the permissions it waits for and its retry while one is missing, the tap
// that recognises the gestures (the minimise button of a standard window,
// Command-M with the key that types "m" in the current layout) and the
// tiles' target frames. A gesture it takes over never reaches the
// application; the window then flies into its tile (the transition), or is
// minimised plainly when the effect cannot run. Main thread.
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
        // The gestures: without a tap the minimiser arms but hears nothing.
        MinimizeGestureTap* tap = nullptr;
        Workspace* workspace = nullptr;
        const KeyEvents* keyEvents = nullptr;
        int ownPid = 0;
        // The window manager's side: tile rectangles for its own effect, and
        // the windows it minimised, which fly into their tile too.
        WindowMinimizeHints* hints = nullptr;
    };
    using Transition = std::function<void(const MinimizeRequest&, std::function<void(MinimizeOutcome)> done)>;
    static constexpr double hitTestTimeout = 0.02;
    static constexpr double smallestSide = 50;
    // Virtual key code of "m" on a US keyboard, when the layout cannot say.
    static constexpr quint16 usMKeyCode = 46;
    static constexpr quint64 commandFlag = 0x100000;
    static constexpr quint64 keyModifiersOtherThanCommand = 0xE0000; // Shift, Control, Option
    static constexpr quint64 clickModifiers = 0x1E0000;              // and Command

    enum class Gesture { none, key, click };
    // What an event asks for, before the window under it is looked at.
    static Gesture classify(const TapEvent& event, quint16 mKeyCode);

    // Where each application's windows go: bundle identifier → display
    // number → its tile's target frame (screen coordinates).
    using TileTargets = QHash<QString, QHash<quint32, Rect>>;

    // On or off as the user last left it.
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
    // Every application tile's rectangle (Qt's global coordinates) by bundle
    // identifier, for the window manager's own minimise effect: told whether
    // or not the minimiser is on.
    void setTileRects(const QHash<QString, QRect>& rects);
    // A window the window manager minimised, whatever asked for it: flies
    // into its tile while the minimiser is on.
    void windowMinimized(const MinimizedWindowNotice& notice);

    // Runs right before a window flies into its tile (the shell reveals
    // auto-hidden docks there).
    std::function<void()> willMinimize;

    void refresh();
    void stop();
    bool isRetrying() const { return m_retry.isActive(); }
    // Plays a window into its tile; without one the window is minimised
    // plainly. `cancel` ends a running one at once (stop() calls it).
    void setTransition(Transition transition, std::function<void()> cancel = {})
    {
        m_transition = std::move(transition);
        m_cancelTransition = std::move(cancel);
    }
    bool busy() const { return m_busy; }
    // How many windows have flown into their tile since start (diagnosis).
    int flights() const { return m_flights; }

    // The tap's decision on one event: true swallows it.
    bool handleTapEvent(const TapEvent& event);

private:
    void updateRetryTimer(bool needed);
    void removeTap();
    void takeOver(const MinimizeRequest& request);
    void finish(const MinimizeRequest& request, MinimizeOutcome outcome);
    quint16 mKeyCode() const;

    Dependencies m_deps;
    bool m_enabled = false;
    bool m_active = false;
    std::optional<QString> m_error;
    ScopedTask m_retry;
    bool m_animationsEnabled = true;
    TileTargets m_targets;
    bool m_busy = false;
    int m_flights = 0;
    bool m_swallowMouseUp = false;
    bool m_swallowKeyUp = false;
    Transition m_transition;
    std::function<void()> m_cancelTransition;
    // Bumped by stop(): a transition that ends after it changes nothing.
    quint64 m_run = 0;
};

} // namespace morvick
