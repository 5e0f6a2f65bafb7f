#pragma once

#include "foundation/Error.h"

#include <QByteArray>
#include <QString>

namespace morvick {

class SimDesktop;

// Fills a simulated desktop from a world description (JSON): screens, installed
// and running applications with their windows, appearance, session, network,
// permissions and the window server's Dock area. The whole description is
// checked before anything is applied, so a bad one leaves the desktop as it was.
class SimWorldLoader {
public:
    static constexpr const char* errorDomain = "Morvick.SimWorld";
    static constexpr const char* defaultWorldResource = ":/sim/world.json";

    static Status load(SimDesktop& desktop, const QByteArray& json);
    static Status loadFile(SimDesktop& desktop, const QString& path);
};

} // namespace morvick
