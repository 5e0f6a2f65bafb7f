#pragma once

#include <QList>
#include <QString>
#include <QUuid>
#include <functional>

namespace morvick {

class DockStore;
struct DockApplication;
struct DockShortcut;

// One entry of a tile menu; every menu of the dock is built from a tree of
// these. Titles are already translated.
struct DockMenuEntry {
    QUuid id = QUuid::createUuid();
    QString title;
    bool checked = false;
    bool enabled = true;
    bool separator = false;
    QList<DockMenuEntry> children;
    std::function<void()> action;

    static DockMenuEntry item(QString title, std::function<void()> action, bool checked = false, bool enabled = true);
    static DockMenuEntry submenu(QString title, QList<DockMenuEntry> children);
    static DockMenuEntry divider();
};

// What an application tile can do that the store does not.
struct DockApplicationMenuActions {
    std::function<void()> showCard; // none: no "Show Controls"
    std::function<void()> open;
};

// The menu of an application tile: its live widgets, Keep in Dock, Show in
// Finder, and Hide and Quit while it runs.
QList<DockMenuEntry> makeApplicationMenuEntries(const DockApplication& application, DockStore& store,
                                                const DockApplicationMenuActions& actions);
// The menu of a pinned file, folder or link: Open, Show in Finder, Remove from Dock.
QList<DockMenuEntry> makeShortcutMenuEntries(const DockShortcut& shortcut, DockStore& store,
                                             std::function<void()> open);

} // namespace morvick
