#include "dock/interaction/ui/DockMenus.h"

#include "dock/interaction/DockInteractionState.h"

#include <QCoreApplication>

namespace morvick {

DockMenuTracking& DockMenuTracking::shared()
{
    static DockMenuTracking* tracking = new DockMenuTracking(QCoreApplication::instance());
    return *tracking;
}

void DockMenuTracking::watch(QMenu* menu)
{
    if (!menu || menu->property("morvickTracked").toBool())
        return;
    menu->setProperty("morvickTracked", true);
    connect(menu, &QMenu::aboutToShow, this, &DockMenuTracking::began);
    connect(menu, &QMenu::aboutToHide, this, &DockMenuTracking::ended);
}

void populateMenu(QMenu* menu, const QList<DockMenuEntry>& entries)
{
    DockMenuTracking::shared().watch(menu);
    for (const DockMenuEntry& entry : entries) {
        if (entry.separator) {
            menu->addSeparator();
            continue;
        }
        if (!entry.children.isEmpty()) {
            QMenu* submenu = menu->addMenu(entry.title);
            submenu->setEnabled(entry.enabled);
            populateMenu(submenu, entry.children);
            continue;
        }
        QAction* action = menu->addAction(entry.title);
        action->setEnabled(entry.enabled);
        if (entry.checked) {
            action->setCheckable(true);
            action->setChecked(true);
        }
        if (entry.action)
            QObject::connect(action, &QAction::triggered, menu, [run = entry.action] { run(); });
    }
}

TrackingDockMenu::TrackingDockMenu(DockInteractionState* interaction, QWidget* parent)
    : QMenu(parent), m_interaction(interaction)
{
    DockMenuTracking::shared().watch(this);
}

QMenu* makeTrashMenu(std::function<void()> open, std::function<void()> empty, DockInteractionState* interaction)
{
    auto* menu = new TrackingDockMenu(interaction);
    populateMenu(menu, {DockMenuEntry::item(QCoreApplication::translate("DockMenu", "Open"), std::move(open)),
                        DockMenuEntry::item(QCoreApplication::translate("DockMenu", "Empty Trash"), empty, false, bool(empty))});
    return menu;
}

QMenu* makeSpacerMenu(std::function<void()> remove, DockInteractionState* interaction)
{
    auto* menu = new TrackingDockMenu(interaction);
    populateMenu(menu, {DockMenuEntry::item(QCoreApplication::translate("DockMenu", "Remove Spacer"), std::move(remove))});
    return menu;
}

} // namespace morvick
