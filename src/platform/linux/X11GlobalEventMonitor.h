#pragma once

#include "platform/GlobalEventMonitor.h"

#include <xcb/xcb.h>

namespace morvick {

class X11Desktop;

// Button presses anywhere on the desktop through X Input 2 raw events on the
// root window (no grab, so every program keeps its clicks); a press whose
// pointer lies over one of our own windows is ours and is dropped. The window
// manager's _NET_ACTIVE_WINDOW naming another program's window tells that
// program became active.
class X11GlobalEventMonitor final : public GlobalEventMonitor {
    Q_OBJECT
public:
    explicit X11GlobalEventMonitor(X11Desktop& desktop, QObject* parent = nullptr);
    ~X11GlobalEventMonitor() override;

    bool isAvailable() const override;
    void start() override;
    void stop() override;
    bool isStarted() const override { return m_started; }

private:
    void select(bool rawPresses);
    void handle(const xcb_generic_event_t* event);
    bool pointerOverOwnWindow();
    void activeWindowChanged();

    X11Desktop& m_desktop;
    bool m_started = false;
    xcb_window_t m_active = 0;
};

} // namespace morvick
