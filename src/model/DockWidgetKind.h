#pragma once

#include <QStringList>

#include <QList>
#include <QString>
#include <array>
#include <optional>

namespace morvick {

struct DockItemConfiguration;

// What a dock tile can show instead of its plain icon. Raw values are the case
// names; every list of all kinds follows this order. Retired kinds only come
// from old stored data and are never offered.
enum class DockWidgetKind {
    clock,
    calendar,
    note,
    music,
    volume,
    assistant, // retired
    calculator,
    email,
    reading, // retired
    browser,
    finder,
    reminder,
    chatGPT,
    xcode,
    claudeCode,
    jwLibrary,
    systemSettings,
    terminal,
    shortcuts,
    projects,
    meeting,
    analogClock,
    clockSeconds,
    stopwatch,
    calendarWeek,
    musicCompact,
    volumeCompact,
    finderCompact, // retired
    noteCompact,   // retired
    timer,
};

inline constexpr int dockWidgetKindCount = 30;
extern const std::array<DockWidgetKind, dockWidgetKindCount> allDockWidgetKinds;

QString rawValue(DockWidgetKind kind);
std::optional<DockWidgetKind> dockWidgetKindFromRawValue(const QString& raw);

// The name shown in menus and pickers, in the current interface language.
QString title(DockWidgetKind kind);
// The tile's length along the dock in icon sizes (1 = a plain application tile).
double widthUnits(DockWidgetKind kind, const DockItemConfiguration& configuration);
bool isRetired(DockWidgetKind kind);
// The kinds an application may show, in the order they are offered: by exact
// bundle identifier first, then by lower-cased display name.
QList<DockWidgetKind> supportedWidgetKinds(const std::optional<QString>& bundleIdentifier,
                                           const QString& displayName);

// Where the kinds of an application come from. The built-in catalogue names
// the simulated desktop's applications; on a desktop whose applications are
// its own only what its integrations add counts, so a real application stays
// a plain tile until an integration of its kind works there.
enum class WidgetCatalogue { builtIn, additionsOnly };
void setWidgetCatalogue(WidgetCatalogue catalogue);
// The kinds an integration offers for these bundle identifiers (desktop-file
// ids on Linux), before any other row.
void addWidgetKinds(const QStringList& bundleIdentifiers, const QList<DockWidgetKind>& kinds);

} // namespace morvick
