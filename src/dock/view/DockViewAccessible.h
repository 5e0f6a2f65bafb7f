#pragma once

#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>

namespace morvick {

class DockView;

// What assistive technology sees of a dock: the dock as a tool bar whose
// children are its tiles in dock order (separators and gaps are decoration).
// Tiles are nodes of the view's retained tree, not widgets, so each gets an
// interface of its own that follows its node by key across rebuilds.
class DockViewAccessible final : public QAccessibleWidget {
public:
    explicit DockViewAccessible(DockView* view);
    ~DockViewAccessible() override;

    QString text(QAccessible::Text t) const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

    // Makes Qt ask us for every dock view; idempotent.
    static void install();

private:
    DockView* view() const;

    mutable QHash<QString, QAccessible::Id> m_tiles; // node key → registered interface
};

} // namespace morvick
