#pragma once

#include <functional>
#include <memory>

namespace morvick {

class DesktopActivityGate;
class DockStore;
class DockWindowController;
class DockWindowMinimizer;
class NativeAlertQueue;
class Platform;
class PointerLocation;
class WindowPreviewService;

// The window services the docks' tiles report to; either may be missing.
struct DockWindowServices {
    DockWindowMinimizer* minimizer = nullptr;
    WindowPreviewService* previews = nullptr;
};

// Composition for the real run: the controller over the platform's
// facilities, with real panel windows. `pointer` must outlive the controller.
// Open cards close on clicks in other programs, on other applications coming
// to the front and before alerts; `relieveMemory` runs after a card closed.
// `quit` asks the program to quit in its orderly way.
std::unique_ptr<DockWindowController> makeDockWindowController(Platform& platform, DockStore& store,
    const DesktopActivityGate& gate, const PointerLocation& pointer, NativeAlertQueue& alerts,
    std::function<void()> showSettings, std::function<void()> relieveMemory = {}, std::function<void()> quit = {},
    DockWindowServices windowServices = {});

} // namespace morvick
