#include "dock/interaction/DockMenuEntry.h"

#include "dock/model/DockApplication.h"
#include "dock/model/DockShortcut.h"
#include "dock/model/DockStore.h"

#include <QCoreApplication>
#include <QPointer>

namespace morvick {

namespace {

QString tr(const char* text) { return QCoreApplication::translate("DockMenu", text); }

} // namespace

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
    QPointer<DockStore> weak(&store);
    const DockApplication app = application;
    QList<DockMenuEntry> entries;
    const QList<DockWidgetKind> kinds = supportedWidgetKinds(application.bundleIdentifier, application.name);
    if (!kinds.isEmpty()) {
        if (actions.showCard)
            entries.append(DockMenuEntry::item(tr("Show Controls"), actions.showCard));
        const std::optional<DockWidgetKind> current = store.widgetModes().contains(application.id)
            ? std::optional(store.widgetModes().value(application.id))
            : std::nullopt;
        QList<DockMenuEntry> widgets;
        widgets.append(DockMenuEntry::item(tr("Icon"), [weak, app] {
            if (weak)
                weak->setWidget(app, std::nullopt);
        }, !current));
        for (DockWidgetKind kind : kinds) {
            widgets.append(DockMenuEntry::item(title(kind), [weak, app, kind] {
                if (weak)
                    weak->setWidget(app, kind);
            }, current == kind));
        }
        entries.append(DockMenuEntry::submenu(tr("Live Widget"), widgets));
        entries.append(DockMenuEntry::divider());
    }
    QList<DockMenuEntry> options;
    options.append(DockMenuEntry::item(tr("Keep in Dock"), [weak, app] {
        if (weak)
            weak->togglePinned(app);
    }, application.isPinned));
    options.append(DockMenuEntry::item(tr("Show in Finder"), [weak, app] {
        if (weak)
            weak->revealApplication(app);
    }));
    entries.append(DockMenuEntry::submenu(tr("Options"), options));
    entries.append(DockMenuEntry::divider());
    if (application.isRunning) {
        entries.append(DockMenuEntry::item(tr("Hide"), [weak, app] {
            if (weak)
                weak->hideApplication(app);
        }));
        entries.append(DockMenuEntry::item(tr("Quit"), [weak, app] {
            if (weak)
                weak->quitApplication(app);
        }));
    } else if (actions.open) {
        entries.append(DockMenuEntry::item(tr("Open"), actions.open));
    }
    return entries;
}

QList<DockMenuEntry> makeShortcutMenuEntries(const DockShortcut& shortcut, DockStore& store,
                                             std::function<void()> open)
{
    QPointer<DockStore> weak(&store);
    const DockShortcut item = shortcut;
    QList<DockMenuEntry> entries;
    entries.append(DockMenuEntry::item(tr("Open"), std::move(open)));
    if (shortcut.url.isLocalFile()) {
        entries.append(DockMenuEntry::item(tr("Show in Finder"), [weak, item] {
            if (weak)
                weak->revealShortcut(item);
        }));
    }
    entries.append(DockMenuEntry::divider());
    entries.append(DockMenuEntry::item(tr("Remove from Dock"), [weak, item] {
        if (weak)
            weak->removeShortcut(item.id);
    }));
    return entries;
}

} // namespace morvick
