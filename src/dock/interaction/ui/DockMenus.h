#pragma once

#include "model/DockPreferences.h"
#include "model/DockSpacerKind.h"
#include "widgets/framework/DockInteractionState.h"
#include "widgets/framework/DockMenuEntry.h"

#include <QAction>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QSet>
#include <functional>

namespace morvick {

class DockStore;
struct DockShortcut;
class TrashService;

// Follows every menu of the whole process as it opens and closes (ours, the
// tray's, a text field's, a tool button's), for the docks that keep tooltips
// and hover cards away while any menu shows.
class DockMenuTracking final : public QObject {
    Q_OBJECT
public:
    static DockMenuTracking& shared();
    // How many menus are open now.
    int openMenus() const { return int(m_open.size()); }

signals:
    void began();
    void ended();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit DockMenuTracking(QObject* parent);
    void closed(QObject* menu);

    QSet<QObject*> m_open;
};

// A menu item that runs its callback when chosen.
class ActionMenuItem final : public QAction {
    Q_OBJECT
public:
    ActionMenuItem(const QString& title, std::function<void()> callback, QObject* parent = nullptr);
    // Made only with a title and a callback.
    ActionMenuItem() = delete;
    explicit ActionMenuItem(QObject* parent) = delete;
    ActionMenuItem(const QString& title, QObject* parent) = delete;

    void invoke();

private:
    std::function<void()> m_callback;
};

// Fills `menu` with one item per entry, in order: separators, submenus for
// children, enabled and checked states as the entries say (never enabled
// automatically), titles looked up in the "DockMenu" translations.
void populateMenu(QMenu* menu, const QList<DockMenuEntry>& entries);

// A tile menu that keeps its panel's interaction state alive while it exists.
class TrackingDockMenu final : public QMenu {
    Q_OBJECT
public:
    explicit TrackingDockMenu(DockInteractionState* interaction, QWidget* parent = nullptr);
    // Made only for a panel's interaction state, always untitled.
    TrackingDockMenu() = delete;
    explicit TrackingDockMenu(QWidget* parent) = delete;
    TrackingDockMenu(const QString& title, QWidget* parent = nullptr) = delete;

    DockInteractionState* interaction() const { return m_interaction; }

private:
    QPointer<DockInteractionState> m_interaction;
};

// Pops `menu` up 8 points beside `tile` (its drawn rectangle in Qt's global
// coordinates), on the side away from the screen edge; the menu deletes
// itself when it closes.
void presentDockMenu(QMenu* menu, const QRectF& tile, DockPosition position);
// Pops `menu` up at `at` (Qt's global coordinates) as every dock menu opens:
// it takes the keyboard while it is open and deletes itself when it closes.
void popUpDockMenu(QMenu* menu, const QPoint& at);

// Open, Show in Finder (files and folders), Remove from Dock.
QMenu* makeShortcutMenu(const DockShortcut& shortcut, DockStore& store);
// Open, Empty Trash… (off while the trash is known empty or is being emptied).
QMenu* makeTrashMenu(std::function<void()> open, TrashService& trash, std::function<void()> empty,
                     DockInteractionState* interaction);
// The single entry "Remove Spacer".
QMenu* makeSpacerMenu(std::function<void()> remove, DockInteractionState* interaction);
// The app folder tile's "Remove from Dock".
void deleteAppFolderAction(DockStore& store, const QString& folderID);

// The dock background's menu: Settings…, New App Folder, the two spacers and
// Quit Morvick. The dock view sets the actions; until then only the settings
// and quit entries act.
class DockMenuView final : public QObject {
    Q_OBJECT
public:
    DockMenuView(DockPosition position, std::function<void()> showSettings, QObject* parent = nullptr);
    DockMenuView() = delete;

    DockPosition position;
    std::function<void()> showSettings;
    std::function<void()> newAppFolder = [] {};
    std::function<void(DockSpacerKind)> addSpacer = [](DockSpacerKind) {};
    std::function<void()> quit;

    // The menu, unshown (the caller owns it).
    QMenu* makeMenu();
    // Pops the menu up beside the background (Qt global coordinates).
    void showMenu(const QRectF& background);
};

} // namespace morvick
