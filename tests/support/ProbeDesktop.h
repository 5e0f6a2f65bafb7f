#pragma once

#include "dock/window/ui/DockPanelWidget.h"
#include "foundation/FrameClock.h"
#include "model/DockPreferences.h"
#include "platform/linux/LinuxScreens.h"
#include "platform/linux/X11Desktop.h"
#include "platform/linux/X11GlobalEventMonitor.h"
#include "platform/linux/X11KeyboardFocusBroker.h"
#include "platform/linux/X11PanelWindows.h"

#include <memory>

namespace morvick::test {

// The real X11 facilities a focus probe stands on, and a dock panel 600 by
// 100 at the middle of the bottom edge of the first screen, in front.
// Needs a QApplication; open() is empty when there is no X11 display.
struct ProbeDesktop {
    static std::unique_ptr<ProbeDesktop> open()
    {
        std::unique_ptr<X11Desktop> x11 = X11Desktop::open();
        if (!x11)
            return nullptr;
        return std::unique_ptr<ProbeDesktop>(new ProbeDesktop(std::move(x11)));
    }

    std::unique_ptr<X11Desktop> x11;
    LinuxScreens screens;
    X11PanelWindows panelWindows { *x11 };
    X11KeyboardFocusBroker keyboard { *x11 };
    X11GlobalEventMonitor clicks { *x11 };
    Rect panelFrame;
    DockPanelWidget panel { DockPanelWidget::Dependencies { [this] { return screens.coordinates(); },
        [] { return makeTimerFrameClock(); }, panelWindows, keyboard } };

private:
    explicit ProbeDesktop(std::unique_ptr<X11Desktop> desktop)
        : x11(std::move(desktop))
    {
        const Rect screen = Rect::fromQRectF(screens.screens().first().frame);
        panelFrame = Rect { screen.midX() - 300, screen.minY(), 600, 100 };
        panel.setFrame(panelFrame);
        panel.setContent(DockPanelContent { 48, DockPosition::bottom, 1, 1, Size { 560, 90 }, false }, false);
    }
};

} // namespace morvick::test
