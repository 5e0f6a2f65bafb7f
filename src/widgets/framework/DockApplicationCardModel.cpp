/*
 * Works out what an application's card looks like and holds, using only the arguments given and no
 * stored state. widgetKind settles on a kind, and the measures and content then derive from it.
 * They accept an absent kind too, so a card without a widget still gets the ordinary measures and
 * empty content. menuEntries builds the list for choosing another kind.
 */
#include "widgets/framework/DockApplicationCardModel.h"

#include "model/DockItemConfiguration.h"

#include <algorithm>

namespace morvick {

std::optional<DockWidgetKind> DockApplicationCardModel::widgetKind(
    const DockItemConfiguration& configuration, const QList<DockWidgetKind>& supported)
{
    // Neither the set widget nor the preferred one is checked against the supported list, so a
    // kind missing from that list can be returned.
    if (configuration.widget)
        return configuration.widget;
    if (configuration.preferredWidget)
        return configuration.preferredWidget;
    if (!supported.isEmpty())
        return supported.first();
    return std::nullopt;
}

bool DockApplicationCardModel::usesCalendarLayout(std::optional<DockWidgetKind> kind)
{
    // An empty optional never equals a kind, so having no kind gives the ordinary layout.
    return kind == DockWidgetKind::calendar || kind == DockWidgetKind::calendarWeek;
}

double DockApplicationCardModel::width(std::optional<DockWidgetKind> kind)
{
    if (kind == DockWidgetKind::chatGPT || kind == DockWidgetKind::claudeCode
        || kind == DockWidgetKind::jwLibrary || kind == DockWidgetKind::projects)
        return 420;
    // Calendars get 408; every kind not named here, and no kind at all, gets 370.
    return usesCalendarLayout(kind) ? 408 : 370;
}

double DockApplicationCardModel::spacing(std::optional<DockWidgetKind> kind)
{
    return usesCalendarLayout(kind) ? 20 : 18;
}

double DockApplicationCardModel::padding(std::optional<DockWidgetKind> kind)
{
    return usesCalendarLayout(kind) ? 22 : 20;
}

double DockApplicationCardModel::previewIconSize(double widthUnits)
{
    // Five units give 330 / 5 = 66, while three would give 110 and are held at 84. Zero or
    // negative units skip the division and take the maximum.
    return widthUnits > 0 ? std::min(330 / widthUnits, 84.0) : 84.0;
}

DockApplicationCardModel::Content DockApplicationCardModel::content(std::optional<DockWidgetKind> kind)
{
    if (!kind)
        return Content::none;
    switch (*kind) {
    case DockWidgetKind::calendar:
    case DockWidgetKind::calendarWeek:
        return Content::calendarEvents;
    case DockWidgetKind::music:
    case DockWidgetKind::musicCompact:
        return Content::musicPlayer;
    case DockWidgetKind::timer:
        return Content::timer;
    case DockWidgetKind::calculator:
        return Content::calculator;
    case DockWidgetKind::reminder:
        return Content::reminders;
    case DockWidgetKind::note:
        return Content::draft;
    case DockWidgetKind::claudeCode:
        return Content::claudeCode;
    case DockWidgetKind::jwLibrary:
        return Content::jwLibrary;
    case DockWidgetKind::chatGPT:
        return Content::chatGPT;
    case DockWidgetKind::systemSettings:
        return Content::systemSettings;
    case DockWidgetKind::terminal:
        return Content::terminal;
    case DockWidgetKind::xcode:
        return Content::xcode;
    case DockWidgetKind::browser:
        return Content::browser;
    case DockWidgetKind::projects:
        return Content::projects;
    case DockWidgetKind::meeting:
        return Content::meeting;
    case DockWidgetKind::shortcuts:
        return Content::shortcuts;
    case DockWidgetKind::email:
        return Content::email;
    // Kinds without content of their own show a preview, among them the stopwatch and compact note
    // that showsLiveTile picks out. A newly added kind lands here until it gets a case.
    default:
        return Content::widgetPreview;
    }
}

bool DockApplicationCardModel::showsLiveTile(DockWidgetKind kind)
{
    return kind == DockWidgetKind::stopwatch || kind == DockWidgetKind::noteCompact;
}

QList<DockApplicationCardModel::MenuEntry> DockApplicationCardModel::menuEntries(
    std::optional<DockWidgetKind> shown, const QList<DockWidgetKind>& supported)
{
    QList<MenuEntry> entries;
    // With nothing to choose from, even the default entry is left out.
    if (supported.isEmpty())
        return entries;
    // The entry without a kind comes first and is checked when the tile shows no widget. If the
    // tile shows a kind outside the supported list, no entry is checked.
    entries << MenuEntry { std::nullopt, !shown.has_value() };
    for (DockWidgetKind kind : supported)
        entries << MenuEntry { kind, shown == kind };
    return entries;
}

} // namespace morvick
