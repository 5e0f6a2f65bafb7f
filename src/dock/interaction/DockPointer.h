#pragma once

#include "dock/model/DockPreferences.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

namespace morvick {

class DockInteractionState;
class DockMagnifier;

// The tooltip driver of one dock view: a label per tile index, the hovered
// index, and whether a tooltip may show now. The view presents it.
class DockPointer final : public QObject {
    Q_OBJECT
public:
    struct Label {
        QString name;
        std::optional<double> span;
        bool operator==(const Label&) const = default;
    };
    struct Look {
        DockPosition position = DockPosition::bottom;
        DockSurfaceStyle style = DockSurfaceStyle::system;
        bool dark = true;
        double fittingScale = 1;
        bool operator==(const Look&) const = default;
    };

    using QObject::QObject;

    Look look;
    QPointer<DockMagnifier> magnifier;
    QPointer<DockInteractionState> interaction;
    std::optional<int> index;
    // Shows the label of a tile index, or hides the tooltip with none.
    std::function<void(std::optional<int> index, const Label& label)> present;

    const QHash<int, Label>& labels() const { return m_labels; }
    // Records a tile's label; an equal label changes nothing.
    void setLabel(const QString& name, std::optional<double> span, int index);
    void retainLabels(int count);
    // Shows, moves or hides the tooltip: hidden while a tile is dragged, a
    // drop is over the dock, a card is open or a menu is tracked.
    void update();
    std::optional<int> shownIndex() const { return m_shown; }

private:
    QHash<int, Label> m_labels;
    std::optional<int> m_shown;
};

} // namespace morvick
