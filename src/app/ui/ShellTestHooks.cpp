#include "app/ui/ShellTestHooks.h"

#include "app/AppDelegate.h"
#include "system/windows/DockWindowMinimizer.h"
#include "app/MorvickMenuBarController.h"
#include "app/ui/FirstDockFrame.h"
#include "app/ui/MorvickMenuView.h"
#include "dock/interaction/ui/DockAppFan.h"
#include "dock/interaction/ui/DockTooltipWindow.h"
#include "dock/model/DockStore.h"
#include "dock/view/DockIconBitmaps.h"
#include "dock/view/DockView.h"
#include "dock/window/DockWindowController.h"
#include "dock/window/ScreenDockPanel.h"
#include "dock/window/ShelfOverlapMonitor.h"
#include "dock/window/ui/DockPanelWidget.h"
#include "foundation/Logging.h"
#include "integrations/files/ui/FileDragSource.h"
#include "integrations/utilities/ui/LiveTileCardView.h"
#include "model/DockApplication.h"
#include "model/DockPreferences.h"
#include "onboarding/WelcomeState.h"
#include "onboarding/ui/WelcomeAppShowcase.h"
#include "onboarding/ui/WelcomeKit.h"
#include "onboarding/ui/WelcomeWindow.h"
#include "onboarding/ui/WelcomeWindowController.h"
#include "platform/AudioHardware.h"
#include "platform/Platform.h"
#include "platform/Workspace.h"
#include "platform/linux/TestCommandInput.h"
#include "settings/ui/SettingsWindowController.h"
#include "system/audio_display/AudioDisplayServices.h"
#include "system/audio_display/DockStatusHUD.h"
#include "system/connectivity/SystemSettingsOverview.h"
#include "system/connectivity/SystemSettingsServices.h"
#include "system/windows/WindowManagementService.h"
#include "system/windows/WindowObserverHub.h"
#include "system/windows/WindowPreviewService.h"
#include "widgets/framework/DockInteractionState.h"
#include "widgets/framework/ui/DockCardAnchor.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QAbstractNativeEventFilter>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <algorithm>
#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QMap>
#include <QMessageBox>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace morvick {

namespace {

// Milliseconds since the kernel started this process.
double millisecondsSinceProcessStart()
{
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    // Fields after the command name, which sits in parentheses.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 20)
        return -1;
    const double startTicks = fields.at(19).toDouble();
    timespec boot {};
    ::clock_gettime(CLOCK_BOOTTIME, &boot);
    const double now = double(boot.tv_sec) * 1000.0 + double(boot.tv_nsec) / 1e6;
    return now - startTicks * 1000.0 / double(::sysconf(_SC_CLK_TCK));
}

// Counts what turns the event loop from the first pointer move on: the
// loop's wake-ups, timer firings by timer, queued calls, paints and moves;
// printed when the program quits.
class EventLoopCounts final : public QObject, public QAbstractNativeEventFilter {
public:
    EventLoopCounts()
    {
        qApp->installNativeEventFilter(this);
        if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
            connect(dispatcher, &QAbstractEventDispatcher::awake, this, [this] { m_wakeUps += m_counting; });
        connect(qApp, &QCoreApplication::aboutToQuit, this, &EventLoopCounts::print);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (!m_counting) {
            if (type != QEvent::MouseMove || !watched->isWindowType())
                return false;
            m_counting = true;
        }
        switch (type) {
        case QEvent::Timer: ++m_counts[timerName(watched)]; break;
        case QEvent::MouseMove:
            if (watched->isWindowType())
                ++m_moves;
            break;
        case QEvent::MetaCall: ++m_counts[QByteArray("queued call to ") + watched->metaObject()->className()]; break;
        case QEvent::UpdateRequest:
        case QEvent::Paint:
            if (watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())
                ++m_counts[QByteArray(type == QEvent::Paint ? "window paint " : "update request ")
                           + watched->metaObject()->className()];
            break;
        default: break;
        }
        return false;
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (!m_counting || type != "xcb_generic_event_t")
            return false;
        // The first byte of every X event is its type; the top bit marks one sent by a client.
        const int code = *static_cast<const quint8*>(message) & 0x7f;
        static const QHash<int, QByteArray> names{{6, "MotionNotify"}, {7, "EnterNotify"}, {8, "LeaveNotify"},
            {12, "Expose"}, {22, "ConfigureNotify"}, {28, "PropertyNotify"}, {33, "ClientMessage"},
            {35, "GenericEvent (XInput)"}};
        ++m_counts["X event " + names.value(code, QByteArray::number(code))];
        return false;
    }

private:
    static QByteArray timerName(QObject* watched)
    {
        QByteArray name = watched->metaObject()->className();
        if (const auto* timer = qobject_cast<QTimer*>(watched)) {
            name += " every " + QByteArray::number(timer->interval()) + " ms";
            if (QObject* parent = timer->parent())
                name += QByteArray(" of ") + parent->metaObject()->className();
        }
        return name;
    }

    void print()
    {
        std::fprintf(stderr, "morvick: event counts over %lld pointer moves: %lld loop wake-ups\n", m_moves, m_wakeUps);
        for (auto it = m_counts.cbegin(); it != m_counts.cend(); ++it)
            std::fprintf(stderr, "morvick:   %8lld %s\n", it.value(), it.key().constData());
        std::fflush(stderr);
    }

    bool m_counting = false;
    long long m_wakeUps = 0;
    long long m_moves = 0;
    QMap<QByteArray, long long> m_counts;
};

void runPopoverAction(AppDelegate& delegate, const QString& action)
{
    if (!delegate.menuBarController())
        return;
    MorvickMenuBarController& menu = *delegate.menuBarController();
    auto* view = qobject_cast<MorvickMenuView*>(menu.content());
    if (action == QLatin1String("open")) {
        menu.toggle();
    } else if (action == QLatin1String("quit")) {
        if (view)
            view->quitButton()->click();
    } else if (view) {
        for (MenuTile* tile : view->findChildren<MenuTile*>()) {
            if (tile->text() == action && tile->isVisible())
                tile->click();
        }
    }
}

// Where a shown widget of ours stands on the screen, found by its object
// name or a button's text, and whether it (or a child) has the keyboard:
// "widget <name> <x> <y> <width> <height> <focused|unfocused>", or
// "widget <name> none". Tests press and type there as a user would.
QByteArray describeWidget(const QString& name)
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        QList<QWidget*> candidates = window->findChildren<QWidget*>();
        candidates.prepend(window);
        for (QWidget* widget : std::as_const(candidates)) {
            const auto* button = qobject_cast<QAbstractButton*>(widget);
            if (!widget->isVisible() || (widget->objectName() != name && !(button && button->text() == name)))
                continue;
            const QRect area(widget->mapToGlobal(QPoint(0, 0)), widget->size());
            QWidget* focus = QApplication::focusWidget();
            const bool focused = focus && (focus == widget || widget->isAncestorOf(focus));
            return "widget " + name.toUtf8() + ' ' + QByteArray::number(area.x()) + ' ' + QByteArray::number(area.y())
                + ' ' + QByteArray::number(area.width()) + ' ' + QByteArray::number(area.height())
                + (focused ? " focused" : " unfocused");
        }
    }
    return "widget " + name.toUtf8() + " none";
}

// Sets the given fields of the dock preferences, keeping the others.
void setPreferences(DockStore& store, const QByteArray& json)
{
    const QJsonObject fields = QJsonDocument::fromJson(json).object();
    QJsonObject merged = store.preferences().toJson();
    for (auto it = fields.begin(); it != fields.end(); ++it)
        merged.insert(it.key(), it.value());
    if (const Result<DockPreferences> preferences = DockPreferences::fromJson(merged))
        store.setPreferences(*preferences);
    else
        TestCommandInput::say("preferences refused: " + preferences.error().message.toUtf8());
}

// One word per dock panel: its window, whether the dock is wanted shown, and
// whether a covering window holds it away (and since when it is clear).
QByteArray describePanels(const AppDelegate& delegate)
{
    QByteArray line = "panels";
    DockWindowController* controller = delegate.dockController();
    if (!controller)
        return line;
    for (ScreenDockPanel* panel : controller->panels()) {
        const auto* window = qobject_cast<const DockPanelWidget*>(&panel->window());
        const ShelfOverlapState overlap = controller->overlapMonitor().state(panel);
        line += ' ' + QByteArray::number(window && window->widget() ? quint64(window->widget()->winId()) : 0) + '='
            + (panel->desiredVisible() ? "shown" : "hidden") + (panel->overlapHidden() ? ",overlap" : "")
            + (overlap.clearSince ? ",clearing" : "");
    }
    return line;
}

DockView* firstDockView(const AppDelegate& delegate)
{
    DockWindowController* controller = delegate.dockController();
    if (!controller || controller->panels().isEmpty())
        return nullptr;
    auto* panel = dynamic_cast<DockPanelWidget*>(&controller->panels().first()->window());
    return panel ? panel->view() : nullptr;
}

// "x,y,w,h"
QByteArray rectText(const QRect& rect)
{
    return QByteArray::number(rect.x()) + ',' + QByteArray::number(rect.y()) + ',' + QByteArray::number(rect.width())
        + ',' + QByteArray::number(rect.height());
}

// "tiles key=x,y,w,h …": the tiles of the first dock as drawn, and its shelf
// as "shelf=…", in Qt's global coordinates (the root window's pixels on an
// unscaled X display).
QByteArray describeTiles(const AppDelegate& delegate)
{
    QByteArray line = "tiles";
    DockView* view = firstDockView(delegate);
    if (!view)
        return line;
    const QRect shelf = view->shelfRect().toAlignedRect().translated(view->mapToGlobal(QPoint(0, 0)));
    line += " shelf=" + rectText(shelf);
    for (const auto& node : view->nodes()) {
        if (!node || node->key.isEmpty())
            continue;
        const QRectF drawn = view->drawnFrame(*node);
        if (drawn.isEmpty())
            continue;
        const QRect global(view->mapToGlobal(drawn.topLeft().toPoint()), drawn.size().toSize());
        line += ' ' + node->key.toUtf8() + '=' + rectText(global);
    }
    return line;
}

// "widget-values …": each widget tile of the first dock with the value it
// tells assistive technology (percent-encoded), as key=value words.
QByteArray describeWidgetValues(const AppDelegate& delegate)
{
    QByteArray line = "widget-values";
    DockView* view = firstDockView(delegate);
    if (!view)
        return line;
    for (const auto& node : view->nodes()) {
        if (!node || node->key.isEmpty() || !node->face.widget || !node->face.widget->live)
            continue;
        line += ' ' + node->key.toUtf8() + '=' + QUrl::toPercentEncoding(node->face.widget->live->accessibilityValue());
    }
    return line;
}

// "widget-controls KEY …": the named controls of the live widget tile KEY of
// the first dock, as name=x,y,w,h words on the screen (the tile at rest),
// then hovered=NAME for the one the pointer rests on, if any.
QByteArray describeWidgetControls(const AppDelegate& delegate, const QString& key)
{
    QByteArray line = "widget-controls";
    DockView* view = firstDockView(delegate);
    const DockTileNode* node = view ? view->node(key) : nullptr;
    if (!node)
        return line;
    for (const auto& [name, rect] : view->widgetControls(*node)) {
        const QRect global(view->mapToGlobal(rect.topLeft().toPoint()), rect.size().toSize());
        line += ' ' + name.toUtf8() + '=' + rectText(global);
    }
    // The name outlives the hover while its light fades out.
    if (!node->hoveredControl.isEmpty() && node->controlHover.on)
        line += " hovered=" + node->hoveredControl.toUtf8();
    return line;
}

// "card-tile-controls …": the named controls of the live tile shown in an open
// card, as name=x,y,w,h words on the screen.
QByteArray describeCardTileControls()
{
    QByteArray line = "card-tile-controls";
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        for (const LiveTileCardView* view : window->findChildren<LiveTileCardView*>()) {
            if (!view->isVisible())
                continue;
            for (const auto& [name, rect] : view->controlRects()) {
                const QRect global(view->mapToGlobal(rect.topLeft().toPoint()), rect.size().toSize());
                line += ' ' + name.toUtf8() + '=' + rectText(global);
            }
            return line;
        }
    }
    return line;
}

// One word per application tile of the first dock: its application's
// identifier, whether its dot shows, its badge, its centre on the screen and
// the colour at the middle of its icon.
QByteArray describeApplicationTiles(const AppDelegate& delegate)
{
    QByteArray line = "app-tiles";
    DockWindowController* controller = delegate.dockController();
    if (!controller || controller->panels().isEmpty())
        return line;
    auto* panel = dynamic_cast<DockPanelWidget*>(&controller->panels().first()->window());
    DockView* view = panel ? panel->view() : nullptr;
    if (!view)
        return line;
    for (const auto& node : view->nodes()) {
        if (node->face.kind != DockSlot::Kind::application || node->leaving)
            continue;
        QString identifier = node->face.id;
        for (const DockApplication& application : delegate.store().applications())
            if (application.id == node->face.id && application.bundleIdentifier)
                identifier = *application.bundleIdentifier;
        const QPoint centre = view->mapToGlobal(node->frame.center().toPoint());
        line += ' ' + identifier.toUtf8() + '=' + (node->face.running ? "running" : "stopped") + ','
            + node->face.badge.toUtf8() + '@' + QByteArray::number(centre.x()) + ','
            + QByteArray::number(centre.y()) + '#'
            + (node->face.icon.isNull() ? QByteArray("none")
                                        : node->face.icon.pixelColor(node->face.icon.rect().center())
                                              .name(QColor::HexRgb)
                                              .mid(1)
                                              .toLatin1());
    }
    return line;
}

// "state …": what the first dock shows beyond its windows.
QByteArray describeState(const AppDelegate& delegate)
{
    QByteArray line = "state";
    DockView* view = firstDockView(delegate);
    DockWindowController* controller = delegate.dockController();
    if (!view || !controller)
        return line;
    const DockInteractionState& interaction = controller->panels().first()->interaction();
    double magnified = 1;
    for (const auto& node : view->nodes())
        if (node)
            magnified = std::max(magnified, node->scale);
    const std::optional<DockInsertion>& insertion = interaction.insertion();
    QByteArray slidesBack = "none"; // of a tile's drag
    for (const auto& node : view->nodes())
        if (node && node->click && node->click->slidesBack())
            slidesBack = QByteArray::number(int(*node->click->slidesBack()));
    DockTooltipWindow& tooltip = DockTooltipWindow::shared();
    line += " menu=" + QByteArray::number(int(interaction.menuIsPresented()))
        + " popover=" + QByteArray::number(interaction.popoverDepth())
        + " editing=" + QByteArray::number(int(interaction.isEditing()))
        + " magnified=" + QByteArray::number(magnified, 'f', 2)
        + " tooltip=" + QByteArray::number(int(tooltip.isVisible()))
        + " tooltipwindow=" + QByteArray::number(tooltip.isVisible() ? quint64(tooltip.winId()) : 0)
        + " tooltiplabel=" + rectText(tooltip.labelInWindow().value_or(QRect()))
        + " tooltipdirect=" + QByteArray::number(tooltip.directPaints())
        + " hoverfaces=" + QByteArray::number(DockIconBitmaps::faceCacheBytes())
        + " card=" + QByteArray::number(int(view->applicationCard().isOpen()))
        + " fan=" + QByteArray::number(int(DockAppFanController::shared().isOpen()))
        + " stack=" + QByteArray::number(int(view->stackCard().isOpen()))
        + " slidesback=" + slidesBack
        + " popup=" + QByteArray::number(int(QApplication::activePopupWidget() != nullptr))
        + " insertion=" + (insertion ? insertion->target.value_or(QStringLiteral("end")).toUtf8() + (insertion->after ? "/after" : "/before") : QByteArray("none"))
        + " minimizing=" + QByteArray::number(int(delegate.minimizer().busy()))
        + " flights=" + QByteArray::number(delegate.minimizer().flights())
        + " applications=";
    QStringList ids;
    for (const DockApplication& application : view->store().applications())
        ids << application.id;
    line += ids.join(QLatin1Char(',')).toUtf8();
    return line;
}

// The default output's level and mute state, from its first element that has them.
QByteArray describeAudio()
{
    QByteArray line = "audio";
    const AudioHardware* audio = AudioDisplayServices::shared().audio;
    const std::optional<quint32> device = audio ? audio->defaultOutput() : std::nullopt;
    if (!device || *device == 0)
        return line + " none";
    for (int element = 0; element <= 2; ++element) {
        if (const std::optional<float> volume = audio->volume(*device, element)) {
            line += " volume=" + QByteArray::number(*volume, 'f', 4);
            break;
        }
    }
    for (int element = 0; element <= 2; ++element) {
        if (const std::optional<bool> muted = audio->mute(*device, element)) {
            line += " muted=" + QByteArray::number(int(*muted));
            break;
        }
    }
    // Last: a name may hold spaces.
    if (const std::optional<QString> name = audio->name(*device))
        line += " name=" + name->toUtf8();
    return line;
}

// "show-menu <key>": what assistive technology does to open the menu of the
// dock's tile with that key.
void showTileMenu(const AppDelegate& delegate, const QString& key)
{
    DockView* view = firstDockView(delegate);
    QAccessibleInterface* dock = view ? QAccessible::queryAccessibleInterface(view) : nullptr;
    if (!dock)
        return;
    const QList<const DockTileNode*> tiles = view->accessibleTiles();
    for (int i = 0; i < tiles.size() && i < dock->childCount(); ++i) {
        QAccessibleInterface* tile = tiles[i]->key == key ? dock->child(i) : nullptr;
        if (QAccessibleActionInterface* actions = tile ? tile->actionInterface() : nullptr)
            actions->doAction(QAccessibleActionInterface::showMenuAction());
    }
}

// "stack-items": the items of an open folder stack, each as its name at its
// centre on the screen.
QByteArray describeStackItems()
{
    QByteArray line = "stack-items";
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        for (const FileDragSource* item : window->findChildren<FileDragSource*>()) {
            const QPoint centre = item->mapToGlobal(item->rect().center());
            line += ' ' + item->url.fileName().toUtf8() + '=' + QByteArray::number(centre.x()) + ','
                + QByteArray::number(centre.y());
        }
    }
    return line;
}

// "keyboard <label>=<value>;…": the keyboard rows the settings panel shows.
QByteArray describeKeyboard()
{
    SystemSettingsOverview overview(SystemSettingsServices::shared().overview);
    overview.load(SystemSettingsAction::keyboard);
    QByteArray line = "keyboard";
    for (const SystemSettingsDetail& row : overview.details())
        line += ' ' + row.label.toUtf8() + '=' + row.value.toUtf8() + ';';
    return line;
}

// "open-url <address>": opens it as the dock's links do; says "opened" or
// "open failed: <why>".
void openURL(AppDelegate& delegate, const QByteArray& address)
{
    Workspace& workspace = delegate.platform().workspace();
    workspace.openURLs({QUrl(QString::fromUtf8(address))}, QString(), OpenConfiguration{}, &delegate,
                       [](Result<RunningApplicationInfo> opened) {
                           TestCommandInput::say(opened ? QByteArray("opened")
                                                        : "open failed: " + opened.error().message.toUtf8());
                       });
}

// Items a test needs on the dock: an app folder of the first two
// applications, or a folder shortcut to `path`.
void addTestItems(DockStore& store, const QByteArray& line)
{
    if (line == "add-app-folder") {
        QList<QUrl> members;
        for (const DockApplication& application : store.applications())
            if (members.size() < 2 && application.url.isLocalFile())
                members << application.url;
        store.createAppFolder(QStringLiteral("Work"), members);
    } else if (line.startsWith("add-folder ")) {
        store.addShortcuts({QUrl::fromLocalFile(QString::fromUtf8(line.mid(11)))});
    }
}

// "menu-items <text>;…": the entries of the open menu and of its submenus,
// as the user reads them.
QByteArray describeMenuItems()
{
    QByteArray line = "menu-items";
    const std::function<void(const QMenu&)> walk = [&](const QMenu& menu) {
        for (const QAction* action : menu.actions()) {
            if (action->isSeparator())
                continue;
            line += ' ' + action->text().toUtf8() + ';';
            if (const QMenu* submenu = action->menu())
                walk(*submenu);
        }
    };
    if (const auto* menu = qobject_cast<const QMenu*>(QApplication::activePopupWidget()))
        walk(*menu);
    return line;
}

// "menu-item x y": the centre on the screen of the entry `text` of an open
// menu or submenu, as a pointer would reach it; "menu-item none" without one.
QByteArray describeMenuItem(const QString& text)
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        const auto* menu = qobject_cast<const QMenu*>(widget);
        if (!menu || !menu->isVisible())
            continue;
        for (QAction* action : menu->actions()) {
            if (action->isSeparator() || action->text() != text)
                continue;
            const QRect area = menu->actionGeometry(action);
            if (area.isEmpty())
                continue;
            const QPoint centre = menu->mapToGlobal(area.center());
            return QStringLiteral("menu-item %1 %2").arg(centre.x()).arg(centre.y()).toUtf8();
        }
    }
    return "menu-item none";
}

// "welcome visible=<0|1> step=<n> primary=<x,y> back=<x,y> later=<x,y> pill<i>=<x,y>
// [samples=<id,…> preview=<kind|icon>]": the first-run window, the centres of
// its buttons on the screen (those shown) and, on the try-out step, its
// samples and what the preview shows; "welcome none" when no such window exists.
QByteArray describeWelcome(const AppDelegate& delegate)
{
    WelcomeWindowController* controller = delegate.welcomeController();
    if (!controller)
        return "welcome none";
    WelcomeWindow& view = controller->view();
    QByteArray line = "welcome visible=" + QByteArray(controller->isWindowVisible() ? "1" : "0")
                      + " step=" + QByteArray::number(controller->state().step());
    auto centre = [&line](const char* name, const QWidget* widget) {
        if (!widget || !widget->isVisible())
            return;
        const QPoint at = widget->mapToGlobal(widget->rect().center());
        line += ' ' + QByteArray(name) + '=' + QByteArray::number(at.x()) + ',' + QByteArray::number(at.y());
    };
    centre("primary", view.primaryButton());
    centre("back", view.backButton());
    centre("later", view.laterButton());
    for (int i = 0; i < welcomeStepCount; ++i)
        centre(QByteArray("pill" + QByteArray::number(i)).constData(), view.progress()->pill(i));
    // On the try-out step: the samples of the row and what the preview shows.
    if (const auto* showcase = view.stepContent() ? view.stepContent()->findChild<WelcomeAppShowcase*>() : nullptr) {
        QStringList samples;
        for (const QToolButton* tile : showcase->tiles())
            samples.append(tile->objectName().section(u'_', 1));
        line += " samples=" + samples.join(u',').toUtf8();
        const std::optional<DockWidgetKind> kind = showcase->previewDock()->kind();
        line += " preview=" + (kind ? rawValue(*kind).toUtf8() : QByteArray("icon"));
    }
    return line;
}

// "hud visible=<0|1> output=<name>": the status HUD and the output it names.
// "settings-widget x y width height" of the shown settings control named
// `name` (its accessible name or its text), on the screen; "settings-widget
// none" when the window or the control is not there.
QByteArray describeSettingsWidget(const AppDelegate& delegate, const QString& name)
{
    SettingsWindowController* controller = delegate.settingsController();
    QWidget* window = controller ? controller->window() : nullptr;
    if (window && window->isVisible()) {
        for (QWidget* widget : window->findChildren<QWidget*>()) {
            // Controls only: a row's labels carry its name too.
            if (!widget->isVisible() || widget->focusPolicy() == Qt::NoFocus)
                continue;
            const auto* button = qobject_cast<const QAbstractButton*>(widget);
            if (widget->accessibleName() != name && !(button && button->text() == name))
                continue;
            // Scrolled to, as a user would before reaching for it.
            for (QWidget* up = widget->parentWidget(); up; up = up->parentWidget())
                if (auto* scroll = qobject_cast<QScrollArea*>(up)) {
                    scroll->ensureWidgetVisible(widget);
                    break;
                }
            const QPoint corner = widget->mapToGlobal(QPoint(0, 0));
            return QStringLiteral("settings-widget %1 %2 %3 %4")
                .arg(corner.x()).arg(corner.y()).arg(widget->width()).arg(widget->height()).toUtf8();
        }
    }
    return "settings-widget none";
}

QByteArray describeHUD(const AppDelegate& delegate)
{
    const DockWindowController* controller = delegate.dockController();
    if (!controller)
        return "hud visible=0";
    const DockStatusHUD& hud = controller->statusHUD();
    const std::optional<DockHUDEvent>& output = hud.currentOutput();
    return "hud visible=" + QByteArray::number(int(hud.isVisible())) + " output="
        + (output ? output->name.toUtf8() : QByteArray());
}

// "alert <text>": the explanation of the alert on screen, empty without one.
QByteArray describeAlert()
{
    QByteArray line = "alert ";
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible())
            line += box->informativeText().toUtf8();
    return line;
}

// "hide <identifier>", "quit …", "forcequit …", "reveal …": the tile menu's commands.
void runTileCommand(AppDelegate& delegate, const QByteArray& line)
{
    const qsizetype space = line.indexOf(' ');
    const QByteArray command = line.left(space);
    const QString identifier = QString::fromUtf8(line.mid(space + 1));
    DockStore& store = delegate.store();
    for (const DockApplication& application : store.applications()) {
        if (application.bundleIdentifier.value_or(application.id) != identifier && application.id != identifier)
            continue;
        if (command == "hide")
            store.hideApplication(application);
        else if (command == "quit")
            store.quitApplication(application);
        else if (command == "forcequit")
            store.forceQuitApplication(application);
        else if (command == "reveal")
            store.revealApplication(application);
        return;
    }
}

// "<minimised|shown>:<width>x<height>:<dark>:<light>": a preview's state and
// how many of its thumbnail's pixels (per thousand) are darker than mid grey
// and how many near white; "none" for the size without a thumbnail.
QString pictureSummary(const WindowPreview& preview)
{
    QString summary = preview.minimized ? QStringLiteral("minimised:") : QStringLiteral("shown:");
    const QImage& image = preview.image;
    if (image.isNull())
        return summary + QStringLiteral("none");
    qint64 dark = 0, light = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const int grey = qGray(image.pixel(x, y));
            dark += grey < 128;
            light += grey > 192;
        }
    const qint64 all = std::max<qint64>(1, qint64(image.width()) * image.height());
    return summary + QStringLiteral("%1x%2:%3:%4").arg(image.width()).arg(image.height()).arg(dark * 1000 / all).arg(light * 1000 / all);
}

// The application of a tile by its identifier, as the dock has it now.
std::optional<DockApplication> tileForIdentifier(DockStore& store, const QString& identifier)
{
    for (const DockApplication& application : store.applications())
        if (application.bundleIdentifier.value_or(application.id) == identifier || application.id == identifier)
            return application;
    return std::nullopt;
}

// "window-menu <identifier>": the titles of the tile menu's Windows
// submenu, "|" between them; "window-menu-choose <identifier> <index>"
// chooses one. "window-previews <identifier>": the windows its preview card
// lists, "<window>=<title>"; "window-preview-pictures <identifier>" captures
// their thumbnails and says what each shows (pictureSummary);
// "window-preview-focus <identifier> <window>" chooses that preview.
void runWindowCommand(AppDelegate& delegate, const QByteArray& line)
{
    const QList<QByteArray> words = line.split(' ');
    DockStore& store = delegate.store();
    const std::optional<DockApplication> application = tileForIdentifier(store, QString::fromUtf8(words.value(1)));
    const QByteArray command = words.value(0);
    if (command == "window-menu" || command == "window-menu-choose") {
        QList<DockMenuEntry> windows;
        if (application) {
            const QList<DockMenuEntry> entries = store.windows().menuEntries(*application);
            if (!entries.isEmpty() && entries.first().title == QLatin1String("Windows"))
                windows = entries.first().children;
        }
        if (command == "window-menu-choose") {
            const int index = words.value(2).toInt();
            if (index >= 0 && index < windows.size() && windows.at(index).action)
                windows.at(index).action();
            return;
        }
        QStringList titles;
        for (const DockMenuEntry& entry : std::as_const(windows))
            titles << entry.title;
        TestCommandInput::say("window-menu " + titles.join(QLatin1Char('|')).toUtf8());
        return;
    }
    WindowPreviewService* previews = delegate.windowPreviews();
    if (!previews || !application) {
        TestCommandInput::say(command);
        return;
    }
    if (command == "window-previews") {
        previews->refresh(*application);
        QStringList listed;
        for (const WindowPreview& preview : previews->previews())
            listed << QString::number(preview.id) + QLatin1Char('=') + preview.title;
        TestCommandInput::say("window-previews " + listed.join(QLatin1Char('|')).toUtf8());
    } else if (command == "window-preview-pictures") {
        // Lists the windows afresh between passes and captures what is
        // missing; answers with what each preview shows now.
        if (!previews->loading()) {
            previews->refresh(*application);
            previews->load(*application);
        }
        QStringList listed;
        for (const WindowPreview& preview : previews->previews())
            listed << QString::number(preview.id) + QLatin1Char('=') + pictureSummary(preview);
        TestCommandInput::say("window-preview-pictures " + listed.join(QLatin1Char('|')).toUtf8());
    } else if (command == "window-preview-focus") {
        for (const WindowPreview& preview : previews->previews())
            if (preview.id == words.value(2).toUInt())
                store.windows().focus(preview, *application);
    }
}

} // namespace

void ShellTestHooks::runStdinCommands(AppDelegate& delegate)
{
    QPointer<AppDelegate> weak(&delegate);
    new TestCommandInput(
        [weak](const QByteArray& line) {
            if (!weak)
                return;
            if (line.startsWith("preferences "))
                setPreferences(weak->store(), line.mid(12));
            else if (line == "panels")
                TestCommandInput::say(describePanels(*weak));
            else if (line == "tiles")
                TestCommandInput::say(describeTiles(*weak));
            else if (line == "state")
                TestCommandInput::say(describeState(*weak));
            else if (line.startsWith("add-"))
                addTestItems(weak->store(), line);
            else if (line.startsWith("hide ") || line.startsWith("quit ") || line.startsWith("forcequit ")
                     || line.startsWith("reveal "))
                runTileCommand(*weak, line);
            else if (line.startsWith("window-"))
                runWindowCommand(*weak, line);
            else if (line == "audio")
                TestCommandInput::say(describeAudio());
            else if (line.startsWith("show-menu "))
                showTileMenu(*weak, QString::fromUtf8(line.mid(10)));
            else if (line == "stack-items")
                TestCommandInput::say(describeStackItems());
            else if (line.startsWith("open-url "))
                openURL(*weak, line.mid(9));
            else if (line == "keyboard")
                TestCommandInput::say(describeKeyboard());
            else if (line == "widget-values")
                TestCommandInput::say(describeWidgetValues(*weak));
            else if (line.startsWith("widget-controls "))
                TestCommandInput::say(describeWidgetControls(*weak, QString::fromUtf8(line.mid(16))));
            else if (line == "card-tile-controls")
                TestCommandInput::say(describeCardTileControls());
            else if (line == "app-tiles")
                TestCommandInput::say(describeApplicationTiles(*weak));
            else if (line == "alert")
                TestCommandInput::say(describeAlert());
            else if (line == "menu-items")
                TestCommandInput::say(describeMenuItems());
            else if (line.startsWith("menu-item "))
                TestCommandInput::say(describeMenuItem(QString::fromUtf8(line.mid(10))));
            else if (line == "welcome")
                TestCommandInput::say(describeWelcome(*weak));
            else if (line == "hud")
                TestCommandInput::say(describeHUD(*weak));
            else if (line.startsWith("settings-widget "))
                TestCommandInput::say(describeSettingsWidget(*weak, QString::fromUtf8(line.mid(16))));
            else if (line == "open-settings")
                weak->openSettings(std::nullopt);
            else if (line == "check-for-updates")
                weak->checkForUpdatesAction()->trigger();
            else if (line.startsWith("widget "))
                TestCommandInput::say(describeWidget(QString::fromUtf8(line.mid(7))));
            else
                runPopoverAction(*weak, QString::fromUtf8(line));
        },
        &delegate);
}

void ShellTestHooks::reportFirstDockFrame()
{
    whenFirstDockFrameShown([] {
        std::fprintf(stderr, "morvick: first dock frame shown %.0f ms after process start\n",
                     millisecondsSinceProcessStart());
        std::fflush(stderr);
    });
}

void ShellTestHooks::countEventLoop() { qApp->installEventFilter(new EventLoopCounts); }

void ShellTestHooks::showApplicationCard(AppDelegate& delegate, const QString& bundleIdentifier)
{
    QPointer<AppDelegate> owner(&delegate);
    auto* timer = new QTimer(&delegate);
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, timer, [owner, timer, tries, bundleIdentifier] {
        // The dock builds its view a moment after start: try for a few seconds.
        if (!owner || ++*tries > 50) {
            qCWarning(lcApp) << "--show-card: no dock tile for" << bundleIdentifier;
            timer->deleteLater();
            return;
        }
        DockWindowController* controller = owner->dockController();
        if (!controller || controller->panels().isEmpty())
            return;
        auto* panel = dynamic_cast<DockPanelWidget*>(&controller->panels().first()->window());
        DockView* view = panel ? panel->view() : nullptr;
        if (!view || !view->isVisible())
            return;
        for (const DockApplication& application : owner->store().applications()) {
            if (application.bundleIdentifier == bundleIdentifier) {
                view->openApplicationCard(application);
                timer->deleteLater();
                return;
            }
        }
    });
    timer->start(100);
}

void ShellTestHooks::reportStep(const QString& step)
{
    std::fprintf(stderr, "morvick: %.0f ms %s\n", millisecondsSinceProcessStart(), qPrintable(step));
}

} // namespace morvick
