/*
 * Derives what the HUD shows for an event from its kind: a symbol, a text notice and the seconds
 * it stays up. The kind decides which of the event's other fields are read.
 */
#include "system/audio_display/DockHUDEvent.h"

#include <QCoreApplication>

namespace morvick {

QString DockHUDEvent::symbolName() const
{
    switch (kind) {
    case Kind::volume:
        // Muting wins over the level, and an unmuted level of 0.001 or less also counts as silent.
        return muted || level <= 0.001 ? QStringLiteral("speaker.slash.fill") : QStringLiteral("speaker.wave.3.fill");
    case Kind::device:
    case Kind::lowBattery: return symbol;
    case Kind::brightness: return level < 0.5 ? QStringLiteral("sun.min.fill") : QStringLiteral("sun.max.fill");
    case Kind::capsLock: return on ? QStringLiteral("capslock.fill") : QStringLiteral("capslock");
    case Kind::inputSource: return QStringLiteral("globe");
    case Kind::timer: return QStringLiteral("timer");
    }
    return {};
}

std::optional<DockHUDEvent::Notice> DockHUDEvent::notice() const
{
    // Volume and brightness give no notice, so callers must handle an empty result.
    switch (kind) {
    case Kind::volume:
    case Kind::brightness: return std::nullopt;
    case Kind::device:
        // The last value turns true at 20 percent or less: 20 sets it, 21 does not, and an unknown
        // battery leaves it false.
        return Notice{symbol, name, connected ? QCoreApplication::translate("DockHUDEvent", "Connected") : QCoreApplication::translate("DockHUDEvent", "Disconnected"), battery,
                      battery.has_value() && *battery <= 20};
    case Kind::capsLock: return Notice{symbolName(), QCoreApplication::translate("DockHUDEvent", "Caps Lock"), on ? QCoreApplication::translate("DockHUDEvent", "On") : QCoreApplication::translate("DockHUDEvent", "Off"), {}, false};
    case Kind::inputSource: return Notice{QStringLiteral("globe"), name, QCoreApplication::translate("DockHUDEvent", "Input Source"), {}, false};
    case Kind::lowBattery:
        // The final flag is true whatever the percent; critical changes the wording alone.
        return Notice{symbol, name, critical ? QCoreApplication::translate("DockHUDEvent", "Battery almost empty") : QCoreApplication::translate("DockHUDEvent", "Battery low"), percent, true};
    case Kind::timer: return Notice{QStringLiteral("timer"), title, next, {}, false};
    }
    return std::nullopt;
}

double DockHUDEvent::displayTime() const
{
    // A device that connects without a reading stays 4.0 seconds; one with a reading, or one that
    // leaves, stays 2.6.
    switch (kind) {
    case Kind::volume:
    case Kind::brightness: return 1.5;
    // A device that just came is followed by its battery reading; give the
    // reading time to arrive while the notice is still up.
    case Kind::device: return connected && !battery ? 4.0 : 2.6;
    case Kind::capsLock: return 1.4;
    case Kind::inputSource: return 1.8;
    case Kind::lowBattery: return 5.0;
    case Kind::timer: return 4.0;
    }
    return 1.5;
}

} // namespace morvick
