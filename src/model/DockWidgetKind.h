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
// bundle identifier first (the other system's identifiers, then the desktop-file
// ids of Linux applications that do the same job), then by lower-cased display
// name. Only kinds that are offered count (see below).
QList<DockWidgetKind> supportedWidgetKinds(const std::optional<QString>& bundleIdentifier,
                                           const QString& displayName);

// The kinds this program can show live; others are never offered, on any
// desktop. None: every kind.
void setOfferedWidgetKinds(std::optional<QList<DockWidgetKind>> kinds);
// Kinds for applications known only at run time (a media player that names
// its desktop entry), looked up before any other row.
void addWidgetKinds(const QStringList& bundleIdentifiers, const QList<DockWidgetKind>& kinds);
// Whether any row (added ones included) names this application, offered or not.
bool isCatalogued(const QString& bundleIdentifier);

} // namespace morvick
