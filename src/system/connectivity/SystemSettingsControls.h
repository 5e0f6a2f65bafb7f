#pragma once

#include <QByteArray>
#include <QStringList>
#include <functional>

namespace morvick {

class DesktopActivityGate;
class NetworkPath;

// The Wi-Fi diagnostic of the command line. This build reads no Wi-Fi radio:
// it reports the network path and the desktop session.
namespace SystemSettingsControls {

// "--diagnose-wifi" anywhere in the arguments.
bool wantsWiFiDiagnostic(const QStringList& arguments);
// Writes one JSON line (keys: "diagnostic", "locationRequested", "network",
// "suspended") and answers the exit status, 0.
int runWiFiDiagnosis(const QStringList& arguments, const NetworkPath& path, const DesktopActivityGate& gate,
                     const std::function<void(const QByteArray&)>& write);

} // namespace SystemSettingsControls

} // namespace morvick
