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
std::unique_ptr<DockWindowController> makeDockWindowController(Platform& platform, DockStore& store,
    const DesktopActivityGate& gate, const PointerLocation& pointer, NativeAlertQueue& alerts,
    std::function<void()> showSettings, DockWindowServices windowServices = {});

} // namespace morvick
