#pragma once

#include "model/DockWidgetKind.h"

#include <QList>
#include <QString>
#include <optional>

namespace morvick {

struct DockItemConfiguration;

// The choices of an application's card, apart from any window; pure.
namespace DockApplicationCardModel {

// The kind whose card shows: the widget the tile shows, else the preferred
// one, else the first the application supports, else none.
std::optional<DockWidgetKind> widgetKind(
    const DockItemConfiguration& configuration, const QList<DockWidgetKind>& supported);
bool usesCalendarLayout(std::optional<DockWidgetKind> kind);
double width(std::optional<DockWidgetKind> kind);
double spacing(std::optional<DockWidgetKind> kind);
double padding(std::optional<DockWidgetKind> kind);
// The preview tile's icon size: 330 / the kind's width units, at most 84.
double previewIconSize(double widthUnits);

// What shows under the header.
enum class Content {
    none,
    calendarEvents,
    musicPlayer,
    timer,
    calculator,
    reminders,
    draft,
    claudeCode,
    jwLibrary,
    chatGPT,
    systemSettings,
    terminal,
    xcode,
    browser,
    projects,
    meeting,
    shortcuts,
    email,
    widgetPreview,
};
Content content(std::optional<DockWidgetKind> kind);
// Whether the card of `kind` is its tile, live, with working buttons.
bool showsLiveTile(DockWidgetKind kind);

// One entry of the "Widget Type" menu; no kind is "Icon (Default)".
struct MenuEntry {
    std::optional<DockWidgetKind> kind;
    bool checked = false;
    bool operator==(const MenuEntry&) const = default;
};
// The entries, checked by what the tile shows now (`shown`), not by the card's kind.
QList<MenuEntry> menuEntries(std::optional<DockWidgetKind> shown, const QList<DockWidgetKind>& supported);

} // namespace DockApplicationCardModel

} // namespace morvick
