#include "dock/interaction/ui/DockMenus.h"

#include "dock/interaction/DockMenuPlacement.h"
#include "dock/interaction/DockTileMenuEntries.h"
#include "dock/model/DockStore.h"
#include "integrations/files/TrashService.h"
#include "platform/FloatingWindows.h"
#include "widgets/framework/DockInteractionState.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <memory>

namespace morvick {

namespace {

// A dock menu opens over windows that keep the keyboard (the dock never takes
// it), so its keys would go to the user's window. While open, the menu grabs
// the keyboard: Escape, the arrow keys and Return reach it, and the keyboard
// stays with the window that had it. The window system refuses the grab
// until the menu is on screen, so it is asked again for a short while.
void holdKeyboardWhileOpen(QMenu* menu)
{
    constexpr int retryMs = 25;
    constexpr int tries = 80;
    auto* timer = new QTimer(menu);
    timer->setInterval(retryMs);
    QPointer<QMenu> weak(menu);
    auto left = std::make_shared<int>(tries);
    QObject::connect(timer, &QTimer::timeout, menu, [weak, timer, left] {
        if (!weak || !weak->isVisible() || --*left < 0) {
            timer->deleteLater();
            return;
        }
        if (QWindow* window = weak->windowHandle(); window && window->setKeyboardGrabEnabled(true))
            timer->deleteLater();
    });
    QObject::connect(menu, &QMenu::aboutToHide, menu, [weak] {
        if (weak && weak->windowHandle())
            weak->windowHandle()->setKeyboardGrabEnabled(false);
    });
    timer->start();
}

} // namespace

DockMenuTracking& DockMenuTracking::shared()
{
    static DockMenuTracking* tracking = new DockMenuTracking(QCoreApplication::instance());
    return *tracking;
}

DockMenuTracking::DockMenuTracking(QObject* parent) : QObject(parent)
{
    // Every menu shows and hides through the application's event loop.
    QCoreApplication::instance()->installEventFilter(this);
}

bool DockMenuTracking::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if ((type == QEvent::Show || type == QEvent::Hide) && qobject_cast<QMenu*>(watched)) {
        // Before it is mapped: the window manager, task bars and compositors
        // know it as a popup menu.
        if (type == QEvent::Show)
            FloatingWindows::shared().describe(static_cast<QMenu*>(watched), FloatingWindows::Role::popupMenu);
        if (type == QEvent::Show && !m_open.contains(watched)) {
            m_open.insert(watched);
            // A menu destroyed while open closes with it.
            connect(watched, &QObject::destroyed, this, &DockMenuTracking::closed, Qt::UniqueConnection);
            emit began();
        } else if (type == QEvent::Hide) {
            closed(watched);
        }
    }
    return QObject::eventFilter(watched, event);
}

void DockMenuTracking::closed(QObject* menu)
{
    if (!m_open.remove(menu))
        return;
    disconnect(menu, &QObject::destroyed, this, &DockMenuTracking::closed);
    emit ended();
}

ActionMenuItem::ActionMenuItem(const QString& title, std::function<void()> callback, QObject* parent)
    : QAction(title, parent), m_callback(std::move(callback))
{
    connect(this, &QAction::triggered, this, &ActionMenuItem::invoke);
}

void ActionMenuItem::invoke()
{
    if (m_callback)
        m_callback();
}

void populateMenu(QMenu* menu, const QList<DockMenuEntry>& entries)
{
    for (const DockMenuEntry& entry : entries) {
        if (entry.separator) {
            menu->addSeparator();
            continue;
        }
        // A title that is no text of ours (a window's title) shows as it is.
        const QString title = QCoreApplication::translate("DockMenu", entry.title.toUtf8().constData());
        auto* item = new ActionMenuItem(title, entry.children.isEmpty() ? entry.action : std::function<void()>(),
                                        menu);
        item->setEnabled(entry.enabled);
        if (entry.checked) {
            item->setCheckable(true);
            item->setChecked(true);
        }
        if (!entry.children.isEmpty()) {
            auto* submenu = new QMenu(menu);
            populateMenu(submenu, entry.children);
            item->setMenu(submenu);
        }
        menu->addAction(item);
    }
}

TrackingDockMenu::TrackingDockMenu(DockInteractionState* interaction, QWidget* parent)
    : QMenu(parent), m_interaction(interaction)
{
}

void presentDockMenu(QMenu* menu, const QRectF& tile, DockPosition position)
{
    if (!menu)
        return;
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->ensurePolished();
    menu->adjustSize();
    const QPointF at = DockMenuPlacement::menuLocation(tile, menu->sizeHint(), position, true);
    popUpDockMenu(menu, at.toPoint());
}

void popUpDockMenu(QMenu* menu, const QPoint& at)
{
    if (!menu)
        return;
    // A menu without entries would stand as an invisible popup that eats the
    // next click.
    if (menu->actions().isEmpty()) {
        delete menu;
        return;
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(at);
    holdKeyboardWhileOpen(menu);
}

QMenu* makeShortcutMenu(const DockShortcut& shortcut, DockStore& store)
{
    auto* menu = new QMenu;
    populateMenu(menu, makeShortcutMenuEntries(shortcut, store));
    return menu;
}

QMenu* makeTrashMenu(std::function<void()> open, TrashService& trash, std::function<void()> empty,
                     DockInteractionState* interaction)
{
    // Known empty: nothing to erase; while erasing: not again. Unreadable
    // trash folders leave the choice to the user.
    const bool knownEmpty = !trash.isFull() && trash.readable();
    const bool enabled = !knownEmpty && !trash.emptying();
    auto* menu = new TrackingDockMenu(interaction);
    populateMenu(menu, {DockMenuEntry::item(QT_TRANSLATE_NOOP("DockMenu", "Open"), std::move(open)),
                        DockMenuEntry::divider(),
                        DockMenuEntry::item(QT_TRANSLATE_NOOP("DockMenu", "Empty Trash…"), std::move(empty), false,
                                            enabled)});
    return menu;
}

QMenu* makeSpacerMenu(std::function<void()> remove, DockInteractionState* interaction)
{
    auto* menu = new TrackingDockMenu(interaction);
    populateMenu(menu, {DockMenuEntry::item(QT_TRANSLATE_NOOP("DockMenu", "Remove Spacer"), std::move(remove))});
    return menu;
}

void deleteAppFolderAction(DockStore& store, const QString& folderID) { store.removeAppFolder(folderID); }

DockMenuView::DockMenuView(DockPosition position, std::function<void()> showSettings, QObject* parent)
    : QObject(parent), position(position), showSettings(std::move(showSettings))
{
}

QMenu* DockMenuView::makeMenu()
{
    auto* menu = new QMenu;
    QPointer<DockMenuView> self(this);
    auto add = [menu](const char* title, std::function<void()> run) {
        menu->addAction(new ActionMenuItem(QCoreApplication::translate("DockContextMenu", title), std::move(run), menu));
    };
    add(QT_TRANSLATE_NOOP("DockContextMenu", "Settings…"), [self] {
        if (self && self->showSettings)
            self->showSettings();
    });
    add(QT_TRANSLATE_NOOP("DockContextMenu", "New App Folder"), [self] {
        if (self && self->newAppFolder)
            self->newAppFolder();
    });
    add(QT_TRANSLATE_NOOP("DockContextMenu", "Add Spacer"), [self] {
        if (self && self->addSpacer)
            self->addSpacer(DockSpacerKind::large);
    });
    add(QT_TRANSLATE_NOOP("DockContextMenu", "Add Small Spacer"), [self] {
        if (self && self->addSpacer)
            self->addSpacer(DockSpacerKind::small);
    });
    menu->addSeparator();
    add(QT_TRANSLATE_NOOP("DockContextMenu", "Quit Morvick"), [self] {
        // The orderly shutdown of the program, not an immediate exit.
        if (self && self->quit)
            self->quit();
        else
            QCoreApplication::quit();
    });
    return menu;
}

void DockMenuView::showMenu(const QRectF& background) { presentDockMenu(makeMenu(), background, position); }

} // namespace morvick
