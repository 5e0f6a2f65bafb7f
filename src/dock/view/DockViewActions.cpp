#include "dock/interaction/DockDragPayload.h"
#include "dock/interaction/DockInteractionState.h"
#include "dock/interaction/DockMenuEntry.h"
#include "dock/interaction/ui/DockMenus.h"
#include "dock/model/DockItemURL.h"
#include "dock/model/DockStore.h"
#include "dock/view/DockTileAnimations.h"
#include "dock/view/DockTileMetrics.h"
#include "dock/view/DockView.h"
#include "integrations/clipboard/ClipboardHistoryService.h"
#include "integrations/clipboard/ClipboardPasteService.h"
#include "integrations/files/FolderContentService.h"
#include "integrations/files/TrashService.h"
#include "platform/Images.h"
#include "widgets/framework/DockCardHoverIntent.h"
#include "widgets/framework/ui/DockCardAnchor.h"

#include <QApplication>
#include <QDir>
#include <QDrag>
#include <QFileInfo>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <cmath>

namespace morvick {

namespace {

constexpr double dragThreshold = 5;

QIcon iconOf(const QImage& image) { return QIcon(QPixmap::fromImage(image)); }

} // namespace

// --- Pointer input ---

void DockView::mousePressEvent(QMouseEvent* event)
{
    const QPointF point = event->position();
    // A press on a tile as drawn is taken by that tile at the matching point
    // of its resting frame.
    std::optional<int> index;
    QPointF resting = point;
    const DockMagnifier::Hit hit = m_deps.magnifier.magnifiedTileContains(Point::fromQPointF(point));
    if (hit.kind == DockMagnifier::Hit::Kind::tile) {
        index = hit.index;
        if (const DockTileNode* node = tileNode(hit.index)) {
            const QRectF drawn = drawnFrame(*node);
            const QRectF& rest = node->frame;
            resting = QPointF(rest.x() + (point.x() - drawn.x()) / drawn.width() * rest.width(),
                              rest.y() + (point.y() - drawn.y()) / drawn.height() * rest.height());
        }
    } else if (hit.kind == DockMagnifier::Hit::Kind::noWave) {
        index = tileAt(point, false);
    }
    if (event->button() == Qt::RightButton
        || (event->button() == Qt::LeftButton && event->modifiers().testFlag(Qt::ControlModifier))) {
        m_press.reset();
        if (QMenu* menu = menuForTile(index)) {
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->popup(event->globalPosition().toPoint());
        }
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    m_press = Press{index.value_or(-1), point, resting, event->button(), false};
}

void DockView::mouseMoveEvent(QMouseEvent* event)
{
    m_deps.hover.send(HoverPhase::at({event->position().x(), event->position().y()}));
    if (!m_press || m_press->dragging || m_press->index < 0)
        return;
    const QPointF delta = event->position() - m_press->start;
    if (std::hypot(delta.x(), delta.y()) <= dragThreshold)
        return;
    m_press->dragging = true;
    if (DockTileNode* node = m_byIndex.value(m_press->index))
        startDrag(*node);
    m_press.reset();
}

void DockView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_press || event->button() != Qt::LeftButton)
        return;
    const Press press = *m_press;
    m_press.reset();
    if (press.dragging || press.index < 0 || m_deps.interaction.menuIsPresented())
        return;
    if (event->modifiers().testFlag(Qt::ControlModifier))
        return;
    openTile(press.index, event->modifiers());
}

void DockView::openTile(int index, Qt::KeyboardModifiers modifiers)
{
    const DockTileNode* tile = tileNode(index);
    if (!tile)
        return;
    DockStore& store = m_deps.store;
    switch (tile->slot.kind) {
    case DockSlot::Kind::clipboard: toggleClipboard(); break;
    case DockSlot::Kind::application: {
        const DockApplication application = store.applications()[tile->slot.offset];
        if (modifiers.testFlag(Qt::AltModifier)) {
            if (!supportedWidgetKinds(application.bundleIdentifier, application.name).isEmpty())
                toggleWidget(application);
            return;
        }
        if (store.widgetKind(application)) {
            // Open from the widget: the application card closes.
            setState(m_selectedApplicationID, std::nullopt);
        } else {
            setState(m_previewApplicationID, std::nullopt);
            // The launch bounce, for an application that is not running yet.
            if (animationsAllowed() && store.preferences().animateOpeningApps && !application.isRunning) {
                ++m_bounces[application.id];
                startBounce(tile->key);
            }
        }
        store.launchApplication(application);
        break;
    }
    case DockSlot::Kind::appFolder: toggleAppFolder(store.appFolders()[tile->slot.offset].id); break;
    case DockSlot::Kind::shortcut: openShortcut(store.shortcuts()[tile->slot.offset]); break;
    case DockSlot::Kind::trash: openTrash(); break;
    default: break;
    }
}

void DockView::toggleWidget(const DockApplication& application)
{
    // The transition ends one dock spring later even when the toggle leaves
    // the layout as it was (a widget that does not show yet).
    startWidgetTransition();
    m_deps.store.cycleWidget(application);
}

void DockView::openApplicationCard(const DockApplication& application)
{
    m_hoverIntent->cancel();
    m_hoverOpenedID.reset();
    m_previewApplicationID.reset();
    m_selectedApplicationID = application.id;
    stateChanged();
}

void DockView::toggleClipboard()
{
    if (!m_showingClipboard)
        m_deps.store.clipboardPaste().captureDestination();
    m_showingClipboard = !m_showingClipboard;
    stateChanged();
}

void DockView::toggleAppFolder(const QString& folderID)
{
    setState(m_presentedFolderID, m_presentedFolderID == folderID ? std::nullopt : std::optional(folderID));
}

void DockView::openShortcut(const DockShortcut& shortcut)
{
    if (shortcut.isFolder) {
        setState(m_selectedShortcutID, shortcut.id);
        return;
    }
    m_deps.store.openShortcut(shortcut);
}

void DockView::openTrash()
{
    DockShortcut trash;
    trash.url = QUrl::fromLocalFile(m_deps.store.trash().trashFolder());
    trash.name = tr("Trash", "Dock item");
    trash.isFolder = true;
    m_deps.store.openShortcut(trash);
}

void DockView::createAppFolder()
{
    if (m_deps.store.createAppFolder(tr("Apps", "Default app folder name"), {}) && m_deps.postShowSettingsSection)
        m_deps.postShowSettingsSection();
}

void DockView::addSpacer(DockSpacerKind kind) { m_deps.store.addSpacer(kind, std::nullopt); }

QMenu* DockView::menuForTile(std::optional<int> index)
{
    DockStore& store = m_deps.store;
    QPointer<DockView> self(this);
    const DockTileNode* tile = index ? tileNode(*index) : nullptr;
    if (!tile) {
        // The dock's own menu, on its background.
        auto* menu = new TrackingDockMenu(&m_deps.interaction);
        populateMenu(menu, {
            DockMenuEntry::item(tr("New App Folder"), [self] { if (self) self->createAppFolder(); }),
            DockMenuEntry::submenu(tr("Add Spacer"), {
                DockMenuEntry::item(tr("Large Spacer"), [self] { if (self) self->addSpacer(DockSpacerKind::large); }),
                DockMenuEntry::item(tr("Small Spacer"), [self] { if (self) self->addSpacer(DockSpacerKind::small); }),
            }),
            DockMenuEntry::divider(),
            DockMenuEntry::item(tr("Dock Settings…"), [self] {
                if (self && self->m_deps.showSettings)
                    self->m_deps.showSettings();
            }),
        });
        return menu;
    }
    switch (tile->slot.kind) {
    case DockSlot::Kind::application: {
        const DockApplication application = store.applications()[tile->slot.offset];
        auto* menu = new TrackingDockMenu(&m_deps.interaction);
        DockApplicationMenuActions actions;
        actions.showCard = [self, application] { if (self) self->openApplicationCard(application); };
        actions.open = [self, index] { if (self) self->openTile(*index); };
        populateMenu(menu, makeApplicationMenuEntries(application, store, actions));
        return menu;
    }
    case DockSlot::Kind::spacer: {
        const QUrl url = store.applications()[tile->slot.offset].url;
        QPointer<DockStore> weak(&store);
        return makeSpacerMenu([weak, url] { if (weak) weak->removeItem(url); }, &m_deps.interaction);
    }
    case DockSlot::Kind::appFolder: {
        const QString id = store.appFolders()[tile->slot.offset].id;
        QPointer<DockStore> weak(&store);
        auto* menu = new QMenu;
        populateMenu(menu, {
            DockMenuEntry::item(tr("Open"), [self, id] { if (self) self->setState(self->m_presentedFolderID, id); }),
            DockMenuEntry::item(tr("Edit Folder…"), [self] {
                if (self && self->m_deps.postShowSettingsSection)
                    self->m_deps.postShowSettingsSection();
            }),
            DockMenuEntry::divider(),
            DockMenuEntry::item(tr("Remove from Dock"), [weak, id] { if (weak) weak->removeAppFolder(id); }),
        });
        return menu;
    }
    case DockSlot::Kind::shortcut: {
        const DockShortcut shortcut = store.shortcuts()[tile->slot.offset];
        auto* menu = new QMenu;
        populateMenu(menu, makeShortcutMenuEntries(shortcut, store, [self, shortcut] {
            if (self)
                self->openShortcut(shortcut);
        }));
        return menu;
    }
    case DockSlot::Kind::trash:
        return makeTrashMenu([self] { if (self) self->openTrash(); }, {}, &m_deps.interaction);
    default: {
        auto* menu = new QMenu;
        DockMenuTracking::shared().watch(menu);
        return menu;
    }
    }
}

// --- Cards ---

void DockView::syncCards()
{
    if (m_destroying)
        return;
    DockStore& store = m_deps.store;
    const DockPosition position = m_content.position;
    const DockSurfaceStyle style = store.preferences().dockSurfaceStyle;
    const bool isDark = dark();
    QPointer<DockView> self(this);
    auto tileRect = [this](const DockTileNode* node) { return globalRect(node ? drawnFrame(*node) : m_shelf); };

    // The application card.
    const DockApplication* application = m_selectedApplicationID ? applicationByID(*m_selectedApplicationID) : nullptr;
    if (application && !m_applicationCard->isPresented()) {
        const DockApplication app = *application;
        QList<DockCardList::Row> rows;
        rows.append({tr("Open"), iconOf(app.icon), [self, app] {
            if (self) {
                self->setState(self->m_selectedApplicationID, std::nullopt);
                self->m_deps.store.launchApplication(app);
            }
        }});
        if (!supportedWidgetKinds(app.bundleIdentifier, app.name).isEmpty())
            rows.append({tr("Use Live Widget"), {}, [self, app] { if (self) self->toggleWidget(app); }});
        const DockTileNode* node = nullptr;
        for (const auto& owned : m_nodes)
            if (owned->slot.kind == DockSlot::Kind::application && owned->face.id == app.id)
                node = owned.get();
        m_applicationCard->present(new DockCardList(app.name, rows), tileRect(node), position, style, isDark);
    } else if (!application && m_applicationCard->isPresented()) {
        m_applicationCard->dismiss();
    }

    // The app-folder fan.
    const DockAppFolder* folder = nullptr;
    for (const DockAppFolder& candidate : store.appFolders())
        if (m_presentedFolderID == candidate.id)
            folder = &candidate;
    if (folder && !m_folderCard->isPresented()) {
        QList<DockCardList::Row> rows;
        for (const DockApplication& member : store.makeApplications(folder->applications)) {
            rows.append({member.name, iconOf(member.icon), [self, member] {
                if (self) {
                    self->setState(self->m_presentedFolderID, std::nullopt);
                    self->m_deps.store.launchApplication(member);
                }
            }});
        }
        const QString key = QStringLiteral("folder:") + folder->id;
        m_folderCard->present(new DockCardList(folder->name, rows, tr("No Applications")), tileRect(m_byKey.value(key)),
                              position, style, isDark);
    } else if (!folder && m_folderCard->isPresented()) {
        m_folderCard->dismiss();
    }

    // The folder stack of a pinned folder.
    const DockShortcut* stack = nullptr;
    for (const DockShortcut& candidate : store.shortcuts())
        if (m_selectedShortcutID == candidate.id)
            stack = &candidate;
    if (stack && !m_stackCard->isPresented()) {
        QList<DockCardList::Row> rows;
        const QString folderPath = stack->url.toLocalFile();
        const QFileInfoList entries = QDir(folderPath).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot,
                                                                      QDir::Name | QDir::IgnoreCase | QDir::DirsFirst);
        for (const QFileInfo& entry : entries.mid(0, 24)) {
            DockShortcut item;
            item.url = QUrl::fromLocalFile(entry.absoluteFilePath());
            item.name = entry.fileName();
            const QImage icon = m_deps.images.themeIcon(entry.isDir() ? QStringLiteral("folder")
                                                                      : QStringLiteral("text-x-generic"),
                                                        QSize(48, 48));
            rows.append({item.name, iconOf(icon), [self, item] {
                if (self) {
                    self->setState(self->m_selectedShortcutID, std::nullopt);
                    self->m_deps.store.openShortcut(item);
                }
            }});
        }
        const QString key = QStringLiteral("shortcut:") + stack->id;
        m_stackCard->present(new DockCardList(stack->name, rows, tr("No Items")), tileRect(m_byKey.value(key)),
                             position, style, isDark);
    } else if (!stack && m_stackCard->isPresented()) {
        m_stackCard->dismiss();
    }

    // The clipboard history card.
    if (m_showingClipboard && !m_clipboardCard->isPresented()) {
        m_clipboardCard->present(new DockCardList(tr("Clipboard History", "Dock"), {}, tr("Nothing copied yet")),
                                 tileRect(m_byKey.value(QStringLiteral("clipboard"))), position, style, isDark);
    } else if (!m_showingClipboard && m_clipboardCard->isPresented()) {
        m_clipboardCard->dismiss();
    }
    syncPreviewCard();
}

// --- Animations ---

void DockView::startBounce(const QString& key)
{
    m_bounceStarts.insert(key, -1); // starts at the next frame
    m_animationClock->start();
}

bool DockView::stepMoves(double timestamp)
{
    bool moving = false;
    for (auto& owned : m_nodes) {
        DockTileNode& node = *owned;
        if (!node.movingFrom)
            continue;
        if (node.moveStart < 0)
            node.moveStart = timestamp;
        const double t = timestamp - node.moveStart;
        // The dock layout spring.
        const double progress = DockTileAnimations::dockSpring(t);
        const QRectF before = dirtyBounds(node);
        const QRectF& a = *node.movingFrom;
        const QRectF& b = node.frame;
        if (t >= 3 * DockTileAnimations::dockSpringResponse || std::abs(1 - progress) < 0.001) {
            node.movingFrom.reset();
        } else {
            node.shown = QRectF(a.x() + (b.x() - a.x()) * progress, a.y() + (b.y() - a.y()) * progress,
                                a.width() + (b.width() - a.width()) * progress,
                                a.height() + (b.height() - a.height()) * progress);
            moving = true;
        }
        invalidateNode(node, before);
    }
    return moving;
}

void DockView::animationFrame(double timestamp)
{
    const bool moving = stepMoves(timestamp) | stepTransitions(timestamp);
    for (auto it = m_bounceStarts.begin(); it != m_bounceStarts.end();) {
        if (it.value() < 0)
            it.value() = timestamp;
        DockTileNode* node = m_byKey.value(it.key());
        const double elapsed = timestamp - it.value();
        const bool done = elapsed >= DockTileMetrics::launchBounceDuration || !node;
        if (node) {
            const QRectF before = dirtyBounds(*node);
            const double amplitude = m_content.iconSize * viewScale() * std::max(node->scale, 1.0);
            const double value = done ? 0.0 : DockTileMetrics::launchBounce(elapsed);
            node->bounce = value * amplitude;
            invalidateNode(*node, before);
        }
        it = done ? m_bounceStarts.erase(it) : std::next(it);
    }
    if (m_bounceStarts.isEmpty() && !moving)
        m_animationClock->stop();
}

// --- Dragging a tile out ---

void DockView::startDrag(DockTileNode& node)
{
    DockStore& store = m_deps.store;
    QUrl url;
    switch (node.slot.kind) {
    case DockSlot::Kind::application: {
        const DockApplication& application = store.applications()[node.slot.offset];
        // A recent application cannot be dragged.
        if (application.isPinned || application.isRunning)
            url = application.url;
        break;
    }
    case DockSlot::Kind::spacer: url = store.applications()[node.slot.offset].url; break;
    case DockSlot::Kind::shortcut: url = store.shortcuts()[node.slot.offset].url; break;
    default: break;
    }
    if (url.isEmpty())
        return;
    const double dpr = m_content.displayScale > 0 ? m_content.displayScale : 1;
    QImage image = node.bitmaps.face(int(std::lround(m_content.iconSize * viewScale() * dpr)));
    if (node.slot.kind == DockSlot::Kind::spacer) {
        // A dashed outline of the spacer's size.
        const QSizeF size = node.frame.size();
        image = QImage((size * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        image.setDevicePixelRatio(dpr);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        QPen pen(QColor(128, 128, 128, 153), 1.5);
        pen.setDashPattern({5 / 1.5, 4 / 1.5});
        painter.setPen(pen);
        painter.drawRoundedRect(QRectF(QPointF(), size).adjusted(3, 7, -3, -7), 10, 10);
    }
    const double grab = isVertical(m_content.position)
        ? (m_press->start.y() - node.frame.top()) / std::max(node.frame.height(), 1.0)
        : (m_press->start.x() - node.frame.left()) / std::max(node.frame.width(), 1.0);
    m_dragGrabFraction = std::clamp(grab, 0.0, 1.0);

    auto* drag = new QDrag(this);
    drag->setMimeData(DockDragPayload::make(url));
    if (!image.isNull())
        drag->setPixmap(QPixmap::fromImage(image));
    const QRectF removal = m_shelf;
    dragStateChanged(true, url);
    const Qt::DropAction result = drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
    DockDragPayload::finish();
    // Dropped outside the dock: the tile leaves it.
    const QPointF released = mapFromGlobal(QCursor::pos());
    if (result == Qt::IgnoreAction && !removal.adjusted(-20, -20, 20, 20).contains(released))
        m_deps.store.removeItem(url);
    dragStateChanged(false, url);
}

void DockView::dragStateChanged(bool started, const QUrl& url)
{
    DockInteractionState& interaction = m_deps.interaction;
    interaction.setDragging(started);
    if (started) {
        interaction.setDraggedURL(url);
        return;
    }
    interaction.setDraggedURL(std::nullopt);
    interaction.setReceivingDrop(false);
    interaction.setInsertion(std::nullopt);
    interaction.setDropTarget(std::nullopt);
}

} // namespace morvick
