/*
 * Builds the menus of an application tile and of a shortcut as plain lists of entries with titles,
 * flags, callbacks and children. Both builders read the application or shortcut once, when called,
 * to choose the entries and their check marks. The callbacks keep copies and a guarded pointer to
 * the store, so the list can outlive the arguments it was built from.
 */
#include "dock/interaction/DockMenuEntry.h"

#include "dock/model/DockApplication.h"
#include "dock/model/DockShortcut.h"
#include "dock/model/DockStore.h"

#include <QCoreApplication>
#include <QPointer>

namespace morvick {

DockMenuEntry DockMenuEntry::item(QString title, std::function<void()> action, bool checked, bool enabled)
{
    DockMenuEntry entry;
    entry.title = std::move(title);
    entry.action = std::move(action);
    entry.checked = checked;
    entry.enabled = enabled;
    return entry;
}

DockMenuEntry DockMenuEntry::submenu(QString title, QList<DockMenuEntry> children)
{
    DockMenuEntry entry;
    entry.title = std::move(title);
    entry.children = std::move(children);
    return entry;
}

DockMenuEntry DockMenuEntry::divider()
{
    DockMenuEntry entry;
    entry.separator = true;
    return entry;
}

QList<DockMenuEntry> makeApplicationMenuEntries(const DockApplication& application, DockStore& store,
                                                const DockApplicationMenuActions& actions)
{
    // Becomes null when the store is destroyed; an entry chosen after that does nothing.
    QPointer<DockStore> weak(&store);
    // Copied because the reference may be gone by the time an entry is chosen. The callbacks
    // therefore act with the state the application had when the menu was built.
    const DockApplication app = application;
    QList<DockMenuEntry> entries;
    const QList<DockWidgetKind> kinds = supportedWidgetKinds(application.bundleIdentifier, application.name);
    // An application without supported widgets gets neither this section nor its divider; without
    // showCard only Show Controls is left out.
    if (!kinds.isEmpty()) {
        if (actions.showCard)
            entries.append(DockMenuEntry::item(QCoreApplication::translate("DockMenu", "Show Controls"), actions.showCard));
        // value() returns a default kind for a missing key, which would look like a real choice,
        // so contains() is asked first.
        const std::optional<DockWidgetKind> current = store.widgetModes().contains(application.id)
            ? std::optional(store.widgetModes().value(application.id))
            : std::nullopt;
        QList<DockMenuEntry> widgets;
        // Checked when no mode is stored, and choosing it passes no kind. If the stored kind is
        // not among the supported ones, neither this entry nor any kind below is checked.
        widgets.append(DockMenuEntry::item(QCoreApplication::translate("DockMenu", "Icon"), [weak, app] {
            if (weak)
                weak->setWidget(app, std::nullopt);
        }, !current));
        for (DockWidgetKind kind : kinds) {
            widgets.append(DockMenuEntry::item(title(kind), [weak, app, kind] {
                if (weak)
                    weak->setWidget(app, kind);
            }, current == kind));
        }
        entries.append(DockMenuEntry::submenu(QCoreApplication::translate("DockMenu", "Live Widget"), widgets));
        entries.append(DockMenuEntry::divider());
    }
    QList<DockMenuEntry> options;
    // The check mark shows the pinned state at building time, while the action toggles.
    options.append(DockMenuEntry::item(QCoreApplication::translate("DockMenu", "Keep in Dock"), [weak, app] {
        if (weak)
            weak->togglePinned(app);
    }, application.isPinned));
    options.append(DockMenuEntry::item(QCoreApplication::translate("DockMenu", "Show in Finder"), [weak, app] {
        if (weak)
            weak->revealApplication(app);
    }));
    entries.append(DockMenuEntry::submenu(QCoreApplication::translate("DockMenu", "Options"), options));
    entries.append(DockMenuEntry::divider());
    // Hide and Quit need a running application; otherwise Open appears, provided the caller
    // supplied an action for it.
    if (application.isRunning) {
        entries.append(DockMenuEntry::item(QCoreApplication::translate("DockMenu", "Hide"), [weak, app] {
            if (weak)
                weak->hideApplication(app);
        }));
        entries.append(DockMenuEntry::item(QCoreApplication::translate("DockMenu", "Quit"), [weak, app] {
            if (weak)
                weak->quitApplication(app);
        }));
    } else if (actions.open) {
        entries.append(DockMenuEntry::item(QCoreApplication::translate("DockMenu", "Open"), actions.open));
    }
    return entries;
}

QList<DockMenuEntry> makeShortcutMenuEntries(const DockShortcut& shortcut, DockStore& store,
                                             std::function<void()> open)
{
    QPointer<DockStore> weak(&store);
    const DockShortcut item = shortcut;
    QList<DockMenuEntry> entries;
    entries.append(DockMenuEntry::item(QCoreApplication::translate("DockMenu", "Open"), std::move(open)));
    // Only a local file can be revealed; a shortcut to a web address gets Open, the divider and
    // Remove from Dock.
    if (shortcut.url.isLocalFile()) {
        entries.append(DockMenuEntry::item(QCoreApplication::translate("DockMenu", "Show in Finder"), [weak, item] {
            if (weak)
                weak->revealShortcut(item);
        }));
    }
    entries.append(DockMenuEntry::divider());
    entries.append(DockMenuEntry::item(QCoreApplication::translate("DockMenu", "Remove from Dock"), [weak, item] {
        if (weak)
            weak->removeShortcut(item.id);
    }));
    return entries;
}

} // namespace morvick
