#pragma once

#include "dock/interaction/DockMenuEntry.h"

#include <QMenu>
#include <QObject>
#include <QPointer>
#include <functional>

namespace morvick {

class DockInteractionState;

// Counts the menus of the whole process that are open, for the docks that keep
// tooltips and hover cards away while any menu shows. Every menu made through
// populateMenu reports to it.
class DockMenuTracking final : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    static DockMenuTracking& shared();
    void watch(QMenu* menu);

signals:
    void began();
    void ended();
};

// One menu item per entry: separators, submenus for children, enabled and
// checked states; items are never enabled automatically.
void populateMenu(QMenu* menu, const QList<DockMenuEntry>& entries);

// A menu that keeps its panel's interaction state, so the dock stays shown
// while the menu is tracked.
class TrackingDockMenu final : public QMenu {
    Q_OBJECT
public:
    explicit TrackingDockMenu(DockInteractionState* interaction, QWidget* parent = nullptr);
    DockInteractionState* interaction() const { return m_interaction; }

private:
    QPointer<DockInteractionState> m_interaction;
};

// "Open" and "Empty Trash".
QMenu* makeTrashMenu(std::function<void()> open, std::function<void()> empty, DockInteractionState* interaction);
// The single entry "Remove Spacer".
QMenu* makeSpacerMenu(std::function<void()> remove, DockInteractionState* interaction);

} // namespace morvick
