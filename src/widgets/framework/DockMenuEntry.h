#pragma once

#include <QList>
#include <QString>
#include <QUuid>
#include <functional>

namespace morvick {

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

} // namespace morvick
