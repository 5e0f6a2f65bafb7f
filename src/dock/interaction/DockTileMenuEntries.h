#pragma once

#include "widgets/framework/DockMenuEntry.h"

#include <QDateTime>
#include <QList>
#include <functional>
#include <optional>

namespace morvick {

class DockStore;
struct DockApplication;
struct DockShortcut;

// The menu of an application tile: the meeting to join (Calendar), its live
// widgets, media controls, its windows, Open, Options, and while it runs Hide,
// Hide Others, Quit and Force Quit. `showControls` (may be empty) opens the
// tile's card.
QList<DockMenuEntry> makeApplicationMenuEntries(const DockApplication& application, DockStore& store,
                                                std::function<void()> showControls, const QDateTime& now);
// The "Join “…”" entry of the event the calendar countdown shows, when it has
// a meeting link and is due within 15 minutes or running.
std::optional<DockMenuEntry> makeMeetingMenuEntry(DockStore& store, const QDateTime& now);
// The menu of a pinned file, folder or link: Open, Show in Finder (not for a
// web link), Remove from Dock.
QList<DockMenuEntry> makeShortcutMenuEntries(const DockShortcut& shortcut, DockStore& store);

} // namespace morvick
