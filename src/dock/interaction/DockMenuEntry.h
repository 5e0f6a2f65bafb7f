#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUuid>
#include <functional>
#include <optional>

namespace morvick {

class DockStore;
struct DockApplication;
struct DockShortcut;

// One entry of a dock menu; every tile menu is built from a tree of these and
// only then made into a menu (populateMenu). Titles are the English texts,
// looked up in the "DockMenu" translations when the menu is built; a title
// that is no such text (a window's title) shows as it is. Actions capture what
// they act on when the menu is built.
struct DockMenuEntry {
    QUuid id = QUuid::createUuid(); // fresh for every build
    QString title;
    bool checked = false;
    bool enabled = true;
    bool separator = false;
    QList<DockMenuEntry> children;
    std::function<void()> action;

    static DockMenuEntry item(QString title, std::function<void()> action, bool checked = false, bool enabled = true);
    // A parent of a submenu; its own action does nothing.
    static DockMenuEntry submenu(QString title, QList<DockMenuEntry> children);
    static DockMenuEntry divider();
};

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
