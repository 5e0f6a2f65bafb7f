#pragma once

#include "system/connectivity/SystemSettingsControls.h"
#include "system/connectivity/SystemSettingsOverview.h"

#include <functional>
#include <memory>
#include <optional>

namespace morvick {

class Appearance;
class Images;
class SoundOutputSource;
class Workspace;

// What the system-settings panels reach of the platform. The composition root
// fills the shared one once; each panel then makes its own controls and
// sound source from it, and drops them when its card closes.
struct SystemSettingsServices {
    WiFi* wifi = nullptr;
    Bluetooth* bluetooth = nullptr;
    LocationAuthorization* location = nullptr;
    const DesktopActivityGate* gate = nullptr;
    Scheduler* scheduler = nullptr;
    Workspace* workspace = nullptr; // opens the settings panes
    Images* images = nullptr; // pane icons; none: the shared one
    Appearance* appearance = nullptr; // with images: the network-access window
    // A fresh output source per panel; none: an unavailable one.
    std::function<std::unique_ptr<SoundOutputSource>()> makeSoundOutput;
    // Whether the Option key is held; none asks the keyboard.
    std::function<bool()> optionHeld;
    // Where the rows of the settings without controls come from.
    SystemSettingsOverview::Sources overview;

    std::optional<SystemSettingsControls::Dependencies> controlsDependencies() const
    {
        if (!wifi || !bluetooth || !location || !gate || !scheduler)
            return std::nullopt;
        return SystemSettingsControls::Dependencies{*wifi, *bluetooth, *location, *gate, *scheduler, optionHeld};
    }

    static SystemSettingsServices& shared()
    {
        static SystemSettingsServices services;
        return services;
    }
};

} // namespace morvick
