#pragma once

#include "foundation/Error.h"
#include "model/DockNoticeKind.h"

#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

class QByteArray;
class QJsonObject;
class QJsonValue;

namespace morvick {

// The screen edge the dock stands on. Raw values are the case names.
enum class DockPosition { left, bottom, right, top };
inline constexpr std::array<DockPosition, 4> allDockPositions = {
    DockPosition::left, DockPosition::bottom, DockPosition::right, DockPosition::top};
constexpr bool isVertical(DockPosition position)
{
    return position == DockPosition::left || position == DockPosition::right;
}
QString rawValue(DockPosition position);
std::optional<DockPosition> dockPositionFromRawValue(const QString& raw);

// The look of the dock surface.
enum class DockSurfaceStyle { system, standard, tonal, contrast };
inline constexpr std::array<DockSurfaceStyle, 4> allDockSurfaceStyles = {
    DockSurfaceStyle::system, DockSurfaceStyle::standard, DockSurfaceStyle::tonal,
    DockSurfaceStyle::contrast};
QString rawValue(DockSurfaceStyle style);
// "liquidGlass" (an earlier style) reads as `system`; any other unknown name is
// an error "Unknown Dock style <name>".
Result<DockSurfaceStyle> dockSurfaceStyleFromRawValue(const QString& raw);

// What the dock does about other windows under it.
enum class WindowOverlap { reserve, hide, ignore };
inline constexpr std::array<WindowOverlap, 3> allWindowOverlaps = {
    WindowOverlap::reserve, WindowOverlap::hide, WindowOverlap::ignore};
QString rawValue(WindowOverlap overlap);
std::optional<WindowOverlap> windowOverlapFromRawValue(const QString& raw);

// How playback progress is drawn behind music tiles.
enum class MusicProgressStyle { artwork, accent, white, none };
inline constexpr std::array<MusicProgressStyle, 4> allMusicProgressStyles = {
    MusicProgressStyle::artwork, MusicProgressStyle::accent, MusicProgressStyle::white,
    MusicProgressStyle::none};
QString rawValue(MusicProgressStyle style);
// Total: an unknown name reads as `artwork`.
MusicProgressStyle musicProgressStyleFromRawValue(const QString& raw);

// What the calendar service leaves out.
struct CalendarEventFilter {
    QSet<QString> hiddenCalendarIDs;
    bool hideAllDay = false;
    bool operator==(const CalendarEventFilter&) const = default;
};

// Every user setting of the dock, stored whole as one JSON object. Field names
// are the JSON keys.
struct DockPreferences {
    bool showMenuBarIcon = true;
    DockSurfaceStyle dockSurfaceStyle = DockSurfaceStyle::system;
    QString dockColorMode = QStringLiteral("morvick"); // "morvick", "system", "custom"
    QString dockCustomColor = QStringLiteral("C99D32"); // RRGGBB, letters kept as stored
    double iconSize = 60;                               // 32…96
    bool magnification = true;
    double magnificationScale = 1.4; // 1.1…2.5
    bool showRunningApps = true;
    bool showRecentApps = false;
    bool showIndicators = true;
    bool animationsEnabled = true;
    bool animateOpeningApps = true;
    bool autoHide = false;
    bool hideSystemDock = false;
    WindowOverlap windowOverlap = WindowOverlap::reserve;
    QStringList windowFitExclusions; // bundle identifiers
    bool restoreSystemDockOnExit = true;
    DockPosition position = DockPosition::bottom;
    QMap<QString, DockPosition> displayPositions; // display key → edge
    double bottomInset = 12;                      // 8…48, distance from the screen edge
    bool showStatusHUD = true;
    bool externalDisplayVolume = true;
    bool externalDisplayBrightness = true;
    QMap<QString, bool> noticeChoices; // notice-kind raw value → shown
    int lowBatteryThreshold = 20;      // 10, 20, 30
    bool windowPreviews = false;
    MusicProgressStyle musicProgressStyle = MusicProgressStyle::artwork;
    QSet<QString> hiddenCalendarIDs;
    bool hideAllDayEvents = false;
    int calendarCountdownMinutes = 60; // 0, 15, 30, 60 (0 = off)
    QSet<QString> hiddenDisplays;      // display keys
    bool openCardsOnHover = false;
    int pomodoroFocusMinutes = 25;      // 1…180
    int pomodoroShortBreakMinutes = 5;  // 1…60
    int pomodoroLongBreakMinutes = 15;  // 1…90
    bool timerSound = true;
    std::optional<QString> focusShortcutName;

    bool operator==(const DockPreferences&) const = default;

    // Tolerant decoding: missing keys take defaults, numbers are clamped and
    // choices snapped; a wrong type in a strict field fails the whole record.
    static Result<DockPreferences> fromJson(const QJsonValue& json);
    static Result<DockPreferences> fromJsonData(const QByteArray& utf8Json);
    QJsonObject toJson() const;
    // Fails for a size or scale that JSON cannot hold (not finite).
    Result<QByteArray> toJsonData() const;

    bool showsNotice(DockNoticeKind kind) const;
    void setShowsNotice(DockNoticeKind kind, bool shown);
    // Empty while the HUD is off; otherwise the shown kinds in their list order.
    QList<DockNoticeKind> enabledNotices() const;
    // Never hides the dock from every screen: with all of two or more keys
    // hidden, the first one stays.
    QStringList visibleDisplays(const QStringList& displayKeys) const;
    CalendarEventFilter calendarEventFilter() const { return {hiddenCalendarIDs, hideAllDayEvents}; }
};

} // namespace morvick
