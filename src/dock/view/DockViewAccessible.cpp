/*
 * Exposes the dock to assistive technology as a tool bar whose children are its tiles. Once
 * install() has registered the factory, Qt gets a DockViewAccessible for the view, and that object
 * makes a tile interface the first time child() is asked for it. Tiles hold no state of their own
 * beyond a view pointer and a node key, so every answer is looked up in the view's current nodes.
 * Actions travel the other way, from doAction() back into the view or the tile's live widget.
 */
#include "dock/view/DockViewAccessible.h"

#include "dock/model/DockStore.h"
#include "dock/view/DockView.h"
#include "model/DockWidgetKind.h"
#include "system/connectivity/ui/SystemSettingsTileFace.h"

#include <QMenu>
#include <QWindow>

namespace morvick {

namespace {

// Doubles as the action's identifier, so it stays untranslated here; localizedActionName()
// supplies the translated title.
constexpr const char* useLiveWidgetAction = "Use Live Widget";
// A system-settings tile's icons: one action per setting, "Open settings:<raw value>".
constexpr const char* openSettingsPrefix = "Open settings:";

// One tile of the dock, found by its node key each time it is asked.
class DockTileAccessible final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    DockTileAccessible(DockView* view, QString key)
        : m_view(view)
        , m_key(std::move(key))
    {
    }

    // Turns false when the view is destroyed or no longer has a node for the key, even if the
    // interface itself is still registered.
    bool isValid() const override { return m_view && m_view->node(m_key); }
    // A tile has no QObject behind it, which is why child() registers the interface by hand and
    // keeps its id.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override
    {
        // windowHandle() belongs to the top-level widget and is null until that widget has a
        // native window.
        return m_view && m_view->window() ? m_view->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* parent() const override
    {
        return m_view ? QAccessible::queryAccessibleInterface(m_view.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    void setText(QAccessible::Text, const QString&) override { }

    QString text(QAccessible::Text t) const override
    {
        const DockTileNode* tile = node();
        if (!tile)
            return {};
        const DockTileFace& face = tile->face;
        const DockApplication* app = application();
        switch (t) {
        case QAccessible::Name:
            if (tile->slot.kind == DockSlot::Kind::spacer)
                return DockView::tr("Spacer");
            return face.name;
        case QAccessible::Value:
            // The order decides the value: a live widget's own text comes first, then the settings
            // list, then the running state. An application tile showing a live widget therefore
            // doesn't report "Running".
            if (face.widget && face.widget->live)
                return face.widget->live->accessibilityValue();
            // A system-settings tile tells the settings it offers.
            if (face.widget && face.widget->kind == DockWidgetKind::systemSettings)
                return SystemSettingsTileFace::accessibilityValue(face.widget->settingsActions);
            // Only applications run; the trash or a folder has no such state.
            if (app)
                return app->isRunning ? DockView::tr("Running") : DockView::tr("Not running");
            return {};
        case QAccessible::Description:
            if (!face.badge.isEmpty())
                return DockView::tr("Notifications: %1", "Dock badge").arg(face.badge);
            return {};
        default:
            return {};
        }
    }

    QRect rect() const override
    {
        const DockTileNode* tile = node();
        if (!tile)
            return {};
        // Rounds outwards so that the whole drawn tile is covered: a left edge of 10.4 and a right
        // edge of 30.6 become 10 and 31, a width of 21. The frame is in view coordinates, while
        // accessibility expects screen coordinates.
        const QRect local = m_view->drawnFrame(*tile).toAlignedRect();
        return local.translated(m_view->mapToGlobal(QPoint(0, 0)));
    }

    QAccessible::Role role() const override
    {
        const DockTileNode* tile = node();
        return tile && tile->slot.kind == DockSlot::Kind::spacer ? QAccessible::Separator
                                                                 : QAccessible::Button;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        const DockTileNode* tile = node();
        // A missing node is reported as invisible too, so a client still holding an old tile gets
        // a sensible state.
        if (!tile || !m_view->isVisible() || tile->face.opacity <= 0 || tile->slot.collapsed)
            state.invisible = true;
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // Qt finds the actions only through this cast; any other interface type gets null.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }

    // Builds the list afresh from the tile's current face. doAction() checks against the same
    // list, so a new action has to be added here before it can run.
    QStringList actionNames() const override
    {
        const DockTileNode* tile = node();
        if (!tile)
            return {};
        if (tile->slot.kind == DockSlot::Kind::spacer)
            return { showMenuAction() };
        QStringList names { pressAction(), showMenuAction() };
        // Only a tile whose application has a widget can switch to it.
        const DockApplication* app = application();
        if (app && !supportedWidgetKinds(app->bundleIdentifier, app->name).isEmpty())
            names.append(QString::fromLatin1(useLiveWidgetAction));
        if (tile->face.widget && tile->face.widget->live)
            for (const auto& action : tile->face.widget->live->actions())
                names.append(action.name);
        if (tile->face.widget && tile->face.widget->kind == DockWidgetKind::systemSettings)
            for (SystemSettingsAction action : tile->face.widget->settingsActions)
                names.append(QLatin1String(openSettingsPrefix) + rawValue(action));
        return names;
    }

    QString localizedActionName(const QString& name) const override
    {
        if (name == QLatin1String(useLiveWidgetAction))
            return DockView::tr("Use Live Widget");
        if (const DockTileNode* tile = node(); tile && tile->face.widget && tile->face.widget->live)
            for (const auto& action : tile->face.widget->live->actions())
                if (action.name == name)
                    return action.title;
        // The prefix is 14 characters long, so mid(14) leaves just the raw value. If that isn't a
        // known setting, the name falls through to Qt's own lookup, which also serves press and
        // show menu.
        if (name.startsWith(QLatin1String(openSettingsPrefix)))
            if (const auto action = systemSettingsActionFromRawValue(name.mid(int(qstrlen(openSettingsPrefix)))))
                return title(*action);
        return QAccessibleActionInterface::localizedActionName(name);
    }

    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    void doAction(const QString& name) override
    {
        const DockTileNode* tile = node();
        // Refuses names the tile doesn't offer at this moment, such as press on a spacer. The last
        // branch below relies on this, as it treats whatever name remains as the live widget
        // action.
        if (!tile || !actionNames().contains(name))
            return;
        const int index = tile->slot.index;
        if (tile->face.widget && tile->face.widget->live)
            for (const auto& action : tile->face.widget->live->actions())
                if (action.name == name) {
                    action.run();
                    // Leaves at once, so neither the node nor the action list is used after the
                    // action has run.
                    return;
                }
        if (name.startsWith(QLatin1String(openSettingsPrefix))) {
            const auto action = systemSettingsActionFromRawValue(name.mid(int(qstrlen(openSettingsPrefix))));
            if (const DockApplication* app = application(); app && action)
                m_view->openSettingsPanel(*app, *action);
        } else if (name == pressAction()) {
            m_view->openTile(index);
        } else if (name == showMenuAction()) {
            // Beside the tile, holding the keyboard, as a right click opens it.
            m_view->presentMenu(index);
        } else if (const DockApplication* app = application()) {
            // The pointer leads into the store's list, so a copy keeps the argument valid even if
            // that list changes during the call.
            const DockApplication copy = *app;
            m_view->toggleWidget(copy);
        }
    }

private:
    // The pointer is fetched for each call and never stored, since only the key is meant to
    // outlive a change of nodes.
    const DockTileNode* node() const { return m_view ? m_view->node(m_key) : nullptr; }

    const DockApplication* application() const
    {
        const DockTileNode* tile = node();
        if (!tile || tile->slot.kind != DockSlot::Kind::application)
            return nullptr;
        const auto& applications = m_view->store().applications();
        const int offset = tile->slot.offset;
        // With three applications, offsets 0 to 2 give an entry, while 3 or -1 gives null. Callers
        // must handle null, which is also the answer for tiles that aren't applications.
        return offset >= 0 && offset < applications.size() ? &applications[offset] : nullptr;
    }

    // Becomes null by itself when the view is destroyed, so an interface that outlives it can
    // still be asked safely.
    QPointer<DockView> m_view;
    QString m_key;
};

QAccessibleInterface* dockViewFactory(const QString& className, QObject* object)
{
    // Qt tries the factory with the class name from the meta-object, which includes the namespace.
    // The widget check comes before the static cast, and null lets Qt go on to other factories.
    if (className == QLatin1String("morvick::DockView") && object && object->isWidgetType())
        return new DockViewAccessible(static_cast<DockView*>(object));
    return nullptr;
}

} // namespace

DockViewAccessible::DockViewAccessible(DockView* view)
    : QAccessibleWidget(view, QAccessible::ToolBar)
{
}

DockViewAccessible::~DockViewAccessible()
{
    // Qt's registry owns the tile interfaces; deleting by id both frees them and drops them from
    // the registry.
    for (const QAccessible::Id id : std::as_const(m_tiles))
        QAccessible::deleteAccessibleInterface(id);
}

void DockViewAccessible::install()
{
    // The static local runs the lambda on the first call only, so install() can be called
    // repeatedly.
    static const bool installed = [] {
        QAccessible::installFactory(&dockViewFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

DockView* DockViewAccessible::view() const
{
    return static_cast<DockView*>(widget());
}

QString DockViewAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Name)
        return DockView::tr("Dock");
    return QAccessibleWidget::text(t);
}

int DockViewAccessible::childCount() const
{
    return int(view()->accessibleTiles().size());
}

QAccessibleInterface* DockViewAccessible::child(int index) const
{
    // The list is fetched anew, so an index holds only as long as the set of tiles and their order
    // do.
    const QList<const DockTileNode*> tiles = view()->accessibleTiles();
    if (index < 0 || index >= tiles.size())
        return nullptr;
    const QString& key = tiles[index]->key;
    // Reuses the interface registered for this key, so a tile keeps its identity when its index
    // changes. The id is looked up rather than trusted, because Qt returns null for one already
    // deleted, and then a new interface replaces it.
    if (const auto found = m_tiles.constFind(key); found != m_tiles.constEnd())
        if (QAccessibleInterface* existing = QAccessible::accessibleInterface(*found))
            return existing;
    auto* tile = new DockTileAccessible(view(), key);
    m_tiles.insert(key, QAccessible::registerAccessibleInterface(tile));
    return tile;
}

int DockViewAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    const QList<const DockTileNode*> tiles = view()->accessibleTiles();
    for (int i = 0; i < tiles.size(); ++i) {
        const auto found = m_tiles.constFind(tiles[i]->key);
        // Compares with registered interfaces and creates none, so a tile that child() has never
        // handed out isn't matched.
        if (found != m_tiles.constEnd() && QAccessible::accessibleInterface(*found) == child)
            return i;
    }
    return -1;
}

QAccessibleInterface* DockViewAccessible::childAt(int x, int y) const
{
    const QPoint local = view()->mapFromGlobal(QPoint(x, y));
    const QList<const DockTileNode*> tiles = view()->accessibleTiles();
    // Where drawn frames overlap, the first tile in list order wins. A point in a gap between
    // tiles gives null.
    for (int i = 0; i < tiles.size(); ++i)
        if (view()->drawnFrame(*tiles[i]).contains(local))
            return child(i);
    return nullptr;
}

} // namespace morvick
