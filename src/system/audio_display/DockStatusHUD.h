#pragma once

#include "foundation/Scheduler.h"
#include "system/audio_display/DockHUDAnchor.h"
#include "system/audio_display/DockHUDEvent.h"

#include <QColor>
#include <QObject>
#include <functional>
#include <memory>
#include <optional>

namespace morvick {

struct DockPreferences;
struct DesktopCoordinates;
class PanelWindows;
class StatusHUDWindow;

// The small floating panel beside the dock that shows, for a moment, what
// changed: a level (volume, brightness) as a symbol, a slider, a rolling
// percentage and an output row, or any other event as a notice card. It
// never takes focus, stays while the pointer is over it and hands slider
// moves back through `setLevel`. Main thread.
class DockStatusHUD final : public QObject {
    Q_OBJECT
public:
    // `coordinates` maps screen coordinates to Qt's; none: flipped about 0.
    explicit DockStatusHUD(Scheduler& scheduler, std::function<DesktopCoordinates()> coordinates = {},
                           QObject* parent = nullptr);
    ~DockStatusHUD() override;

    void show(const DockHUDEvent& event, const DockHUDAnchor& anchor, const DockPreferences& preferences,
              const std::optional<DockHUDEvent>& output);
    void hide(bool animated);
    void updateShownVolume(const std::optional<DockHUDEvent>& output);
    void refreshDeviceNotice(const DockHUDEvent& event, const DockPreferences& preferences);
    void setHovered(bool hovering);
    void scheduleHide(double duration);

    // Whether the system asks for less motion: the HUD then appears and
    // leaves without its presence animation.
    std::function<bool()> reduceMotion;
    // Whether the system asks for less transparency: the surface is then
    // drawn solid.
    std::function<bool()> reduceTransparency;
    // Where the panel's window is made a dock panel (on every workspace);
    // set before the first show. None: an ordinary window.
    PanelWindows* panelWindows = nullptr;

    // The dock's accent colour for its preferences, which the slider's fill
    // takes; none: the HUD works it out alone.
    std::function<QColor(const DockPreferences&)> accent;

    // The user moved the slider: the event shown and the new level.
    std::function<void(const DockHUDEvent&, double level)> setLevel;

    bool isVisible() const { return m_visible; }
    bool isHovered() const { return m_hovered; }
    const DockHUDEvent& currentEvent() const { return m_currentEvent; }
    const std::optional<DockHUDEvent>& currentOutput() const { return m_currentOutput; }
    const std::optional<Rect>& targetFrame() const { return m_targetFrame; }
    const std::optional<DockHUDAnchor>& anchor() const { return m_anchor; }
    double hideDeadline() const { return m_hideDeadline; }
    // The panel (made on the first show).
    StatusHUDWindow* window() const { return m_window.get(); }
    int showCount() const { return m_showCount; }

    // The notice card's width for an event, 180…320; 300 for levels.
    static double noticeWidth(const DockHUDEvent& event);

private:
    struct Style {
        QString mode;
        QString custom;
        int surface = 0;
        bool solid = false; // less transparency
        bool animated = true;
        bool operator==(const Style&) const = default;
    };
    void ensureWindow();
    void placeWindow(const Rect& frame, bool animated);
    void runHideTimer();

    Scheduler& m_scheduler;
    std::function<DesktopCoordinates()> m_coordinates;
    std::unique_ptr<StatusHUDWindow> m_window;
    DockHUDEvent m_currentEvent = DockHUDEvent::volume(0, false);
    std::optional<DockHUDEvent> m_currentOutput;
    std::optional<Rect> m_targetFrame;
    std::optional<Style> m_currentStyle;
    QColor m_currentAccent{194, 150, 74};
    bool m_animated = true;
    ScopedTask m_hideTask;
    bool m_visible = false;
    bool m_hovered = false;
    double m_hideDeadline = -1e300;
    std::optional<DockHUDAnchor> m_anchor;
    int m_showCount = 0;
};

} // namespace morvick
