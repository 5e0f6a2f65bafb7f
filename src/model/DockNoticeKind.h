#pragma once

#include <QString>
#include <array>
#include <optional>

namespace morvick {

// The kinds of status notice a user can switch on or off, in the order every
// list of them follows. Raw values are the case names.
enum class DockNoticeKind { volume, devices, brightness, capsLock, inputSource, lowBattery, timer };

inline constexpr std::array<DockNoticeKind, 7> allDockNoticeKinds = {
    DockNoticeKind::volume,     DockNoticeKind::devices,    DockNoticeKind::brightness,
    DockNoticeKind::capsLock,   DockNoticeKind::inputSource, DockNoticeKind::lowBattery,
    DockNoticeKind::timer,
};

inline QString rawValue(DockNoticeKind kind)
{
    switch (kind) {
    case DockNoticeKind::volume: return QStringLiteral("volume");
    case DockNoticeKind::devices: return QStringLiteral("devices");
    case DockNoticeKind::brightness: return QStringLiteral("brightness");
    case DockNoticeKind::capsLock: return QStringLiteral("capsLock");
    case DockNoticeKind::inputSource: return QStringLiteral("inputSource");
    case DockNoticeKind::lowBattery: return QStringLiteral("lowBattery");
    case DockNoticeKind::timer: return QStringLiteral("timer");
    }
    return {};
}

inline std::optional<DockNoticeKind> dockNoticeKindFromRawValue(const QString& raw)
{
    for (DockNoticeKind kind : allDockNoticeKinds)
        if (rawValue(kind) == raw)
            return kind;
    return std::nullopt;
}

} // namespace morvick
