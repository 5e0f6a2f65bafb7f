#pragma once

#include "dock/interaction/ui/DockTooltip.h"
#include "model/DockPreferences.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUuid>
#include <memory>
#include <optional>

namespace morvick {

class DockInteractionState;
class DockMagnifier;

// The tooltip driver of one dock panel: it keeps each tile's label and decides
// when the tooltip shows, moves and hides. It shows the label of the hovered
// tile beside the tile's drawn host, riding the magnification wave, unless a
// card or fan is open, a menu is presented, a tile is dragged or a drop is
// over the dock. It shows through a tooltip placed in the dock's hosting
// view, as every tile tooltip does. One per dock view; main thread.
class DockPointer final : public QObject {
    Q_OBJECT
public:
    struct Label {
        QString name;
        std::optional<double> span; // resting length along the dock; none: the icon size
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

    std::optional<int> index; // the hovered tile
    Look look;
    QPointer<DockMagnifier> magnifier;
    QPointer<DockInteractionState> interaction;
    const QUuid owner = QUuid::createUuid();
    // The dock's tooltip host; the dock view sets it.
    std::shared_ptr<DockTooltipHost> host;
    // The shared tooltip window; tests put their own.
    DockTooltipPresenter* presenter = nullptr;

    const QHash<int, Label>& labels() const { return m_labels; }
    // Records a tile's label; an equal label changes nothing. It shows with
    // the next update.
    void setLabel(const QString& name, std::optional<double> span, int index);
    // Forgets labels at or beyond `count`.
    void retainLabels(int count);
    // Shows, moves or hides the tooltip for the hovered tile.
    void update();
    // The index shown by the last update; none after a hide.
    std::optional<int> shownIndex() const { return m_shown; }
    // The tooltip the pointer places for the hovered tile.
    const DockTooltip& tooltip() const { return m_tooltip; }

private:
    void hide();

    QHash<int, Label> m_labels;
    DockTooltip m_tooltip{QString(), DockPosition::bottom, 0, std::nullopt, owner};
    std::optional<int> m_shown;
};

} // namespace morvick
