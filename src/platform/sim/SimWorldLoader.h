#pragma once

#include "foundation/Error.h"
#include "platform/sim/SimDesktop.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace morvick {

// Fills a simulated desktop from a world description (JSON): screens, installed
// and running applications with their windows, appearance, session, network,
// permissions and the window server's Dock area. The whole description is
// checked before anything is applied, so a bad one leaves the desktop as it was.
// The application marked "thisProgram" runs as this process (an accessory, as
// the program is once launched) instead of being started.
class SimWorldLoader {
public:
    static constexpr const char* errorDomain = "Morvick.SimWorld";
    static constexpr const char* defaultWorldResource = ":/sim/world.json";

    static Status load(SimDesktop& desktop, const QByteArray& json);
    static Status loadFile(SimDesktop& desktop, const QString& path);
    // One application as the default world installs it, for a world built in
    // code that needs it exactly so (System Settings with its URL scheme, say).
    static std::optional<SimInstalledApplication> defaultApplication(const QString& bundleIdentifier);
};

} // namespace morvick
