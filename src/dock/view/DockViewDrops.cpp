#include "dock/interaction/DockDragPayload.h"
#include "dock/interaction/DockInteractionState.h"
#include "dock/interaction/DockMenuPlacement.h"
#include "dock/model/DockItemURL.h"
#include "dock/model/DockShortcut.h"
#include "dock/model/DockStore.h"
#include "dock/view/DockView.h"
#include "dock/window/DockGeometry.h"
#include "integrations/files/FolderContentService.h"
#include "integrations/files/TrashService.h"
#include "platform/Files.h"
#include "platform/Workspace.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QMimeData>

namespace morvick {

namespace {

bool isPlainFolder(const QUrl& url)
{
    if (!url.isLocalFile())
        return false;
    const QFileInfo info(url.toLocalFile());
    return info.isDir() && !DockShortcut::isPackage(info.filePath());
}

QStringList applicationIDs(const DockStore& store)
{
    QStringList ids;
    for (const DockApplication& application : store.applications())
        ids.append(application.id);
    return ids;
}

QStringList shortcutIDs(const DockStore& store)
{
    QStringList ids;
    for (const DockShortcut& shortcut : store.shortcuts())
        ids.append(shortcut.id);
    return ids;
}

DockInsertion::Section naturalSection(const QUrl& url)
{
    return hasApplicationExtension(url) ? DockInsertion::Section::applications : DockInsertion::Section::shortcuts;
}

const FolderContentService& folders()
{
    static const Files files(Files::Locations{});
    static const FolderContentService service(files);
    return service;
}

int toStoreOperation(Qt::DropAction action)
{
    return action == Qt::MoveAction ? DockStore::dragOperationMove : DockStore::dragOperationCopy;
}

} // namespace

QString DockView::appFolderPath(const QString& folderID)
{
    return QUrl::fromLocalFile(QStringLiteral("/morvick/app-folder/") + folderID).path();
}

bool DockView::acceptsApplicationBundles(const QList<QUrl>& urls)
{
    if (urls.isEmpty())
        return false;
    return std::all_of(urls.begin(), urls.end(),
                       [](const QUrl& url) { return url.isLocalFile() && hasApplicationExtension(url); });
}

bool DockView::acceptsFileURLs(const QList<QUrl>& urls)
{
    return !urls.isEmpty() && std::all_of(urls.begin(), urls.end(), [](const QUrl& url) { return url.isLocalFile(); });
}

void DockView::finishDrop()
{
    DockInteractionState& interaction = m_deps.interaction;
    interaction.setReceivingDrop(false);
    interaction.setInsertion(std::nullopt);
    interaction.setDropTarget(std::nullopt);
}

std::optional<DockInsertion> DockView::reorderInsertion(const QUrl& url) const
{
    const DockInteractionState& interaction = m_deps.interaction;
    if (interaction.draggedURL() != url || !(hasApplicationExtension(url) || isSpacerURL(url)))
        return std::nullopt;
    const QStringList ids = applicationIDs(m_deps.store);
    int i = -1;
    for (int k = 0; k < m_deps.store.applications().size(); ++k)
        if (m_deps.store.applications()[k].url == url)
            i = k;
    const Rect& frame = interaction.dockScreenFrame();
    const double f = m_content.fittingScale;
    if (i < 0 || frame.isEmpty() || !(f > 0))
        return std::nullopt;
    const Point mouse = m_deps.mouseLocation ? m_deps.mouseLocation() : Point{};
    const bool vertical = isVertical(m_content.position);
    const double p = (vertical ? frame.midY() - mouse.y : mouse.x - frame.midX()) / f;
    const DockTileSpans spans = DockLayout::tileSpans(m_input);
    const std::vector<double> offsets = DockGeometry::itemOffsets(spans.spans, spans.separatorsBefore, 0);
    const int extra = m_input.extraItemCount();
    const int count = int(ids.size());
    if (int(offsets.size()) < extra + count)
        return std::nullopt;
    const double u = m_content.iconSize;
    const double s = spans.spans[std::size_t(extra + i)];
    const double leading = p - dragGrabFraction() * s;
    const double trailing = leading + s;
    auto threshold = [&](int j) {
        const double h = spans.spans[std::size_t(j)] / 2;
        return std::pair{h, std::min(0.6 * u, h)};
    };
    int k = i;
    while (k > 0) {
        const int j = extra + k - 1;
        const auto [h, m] = threshold(j);
        if (leading < offsets[std::size_t(j)] + h - m)
            --k;
        else
            break;
    }
    if (k == i) {
        while (k < count - 1) {
            const int j = extra + k + 1;
            const auto [h, m] = threshold(j);
            if (trailing > offsets[std::size_t(j)] - h + m)
                ++k;
            else
                break;
        }
    }
    if (k < i)
        return DockInsertion{ids[k], false, DockInsertion::Section::applications};
    return DockInsertion{ids[k], true, DockInsertion::Section::applications}.normalized(ids);
}

void DockView::tilePreview(const QList<QUrl>& urls, std::optional<QPointF> point, const QString& tileID,
                           double length, DockInsertion::Section section)
{
    DockInteractionState& interaction = m_deps.interaction;
    DockStore& store = m_deps.store;
    if (!point || urls.isEmpty()) {
        interaction.setDropTarget(std::nullopt);
        interaction.scheduleInsertionReset();
        return;
    }
    interaction.setReceivingDrop(true);
    const Point mouse = m_deps.mouseLocation ? m_deps.mouseLocation() : Point{};
    if (const auto reorder = reorderInsertion(urls.first())) {
        interaction.setDropTarget(std::nullopt);
        interaction.updateInsertion(store.clampInsertion(*reorder, interaction.draggedURL()), mouse);
        return;
    }
    if (!interaction.draggedURL() && section == DockInsertion::Section::applications
        && !hasApplicationExtension(urls.first()) && !isPlainFolder(urls.first())) {
        // Dropping documents onto an application; held there, a running one
        // comes forward (spring loading).
        interaction.setInsertion(std::nullopt);
        std::optional<DockInteractionState::SpringLoadTarget> spring;
        for (const DockApplication& application : store.applications()) {
            if (application.id != tileID || !application.isRunning || !m_deps.workspace)
                continue;
            for (const RunningApplicationInfo& running : m_deps.workspace->runningApplications()) {
                const bool same = (application.bundleIdentifier && running.bundleIdentifier == *application.bundleIdentifier)
                    || (application.url.isLocalFile() && running.bundlePath == application.url.toLocalFile());
                if (same && !running.isTerminated) {
                    spring = DockInteractionState::SpringLoadTarget{running.pid, running.bundlePath};
                    break;
                }
            }
        }
        interaction.setDropTarget(tileID, spring);
        return;
    }
    interaction.setDropTarget(std::nullopt);
    const QString resolved = urls.first().isLocalFile() ? Files::resolved(urls.first().toLocalFile())
                                                        : urls.first().toString();
    QString dragged = resolved;
    for (const DockApplication& application : store.applications())
        if (application.url.isLocalFile() && Files::resolved(application.url.toLocalFile()) == resolved)
            dragged = application.id;
    if (dragged == tileID)
        return;
    const DockInsertion::Section natural = naturalSection(urls.first());
    const bool same = natural == section;
    const bool vertical = isVertical(m_content.position);
    const double c = vertical ? point->y() : point->x();
    const double half = vertical ? m_content.iconSize / 2 : length / 2;
    const bool after = !same || c > half;
    const DockInsertion raw{same ? std::optional(tileID) : std::nullopt, after, natural};
    const QStringList ids = natural == DockInsertion::Section::applications ? applicationIDs(store) : shortcutIDs(store);
    interaction.updateInsertion(store.clampInsertion(raw.normalized(ids), interaction.draggedURL()), mouse);
}

bool DockView::tileDrop(const QList<QUrl>& urls, bool fromDock, QPointF point, const DockApplication& application,
                        double length)
{
    DockStore& store = m_deps.store;
    bool result = false;
    if (const auto insertion = m_deps.interaction.insertion()) {
        result = store.insertItems(urls, *insertion);
    } else {
        const bool vertical = isVertical(m_content.position);
        const double c = vertical ? point.y() : point.x();
        const double half = (vertical ? m_content.iconSize : length) / 2;
        result = store.placeItems(urls, fromDock, application, c > half);
    }
    finishDrop();
    return result;
}

namespace {

// What lies under a point while something is dragged over the dock.
struct Destination {
    enum class Kind { none, gap, applicationTile, widgetTile, fileShortcut, folderShortcut, appFolder, trash, refuses,
                      background };
    Kind kind = Kind::none;
    const DockTileNode* node = nullptr;
};

} // namespace

// Finds the destination and the point in the tile's own unscaled coordinates.
static Destination destinationAt(const DockView& view, const DockStore& store, QPointF point, QPointF& local)
{
    const double f = view.content().fittingScale > 0 ? view.content().fittingScale : 1;
    for (const auto& owned : view.nodes()) {
        const DockTileNode& node = *owned;
        if (!node.frame.contains(point) || node.slot.collapsed)
            continue;
        local = (point - node.frame.topLeft()) / f;
        switch (node.slot.kind) {
        case DockSlot::Kind::gap: return {Destination::Kind::gap, &node};
        case DockSlot::Kind::application:
            return {store.widgetKind(store.applications()[node.slot.offset]) ? Destination::Kind::widgetTile
                                                                              : Destination::Kind::applicationTile,
                    &node};
        case DockSlot::Kind::shortcut:
            return {store.shortcuts()[node.slot.offset].isFolder ? Destination::Kind::folderShortcut
                                                                   : Destination::Kind::fileShortcut,
                    &node};
        case DockSlot::Kind::appFolder: return {Destination::Kind::appFolder, &node};
        case DockSlot::Kind::trash: return {Destination::Kind::trash, &node};
        case DockSlot::Kind::spacer:
        case DockSlot::Kind::clipboard: return {Destination::Kind::refuses, &node};
        case DockSlot::Kind::separator: break;
        }
    }
    return {Destination::Kind::background, nullptr};
}

const DockView::FolderDrop& DockView::folderDrop(const QList<QUrl>& urls, const QUrl& folder)
{
    if (!m_folderDrop || m_folderDrop->urls != urls || m_folderDrop->folder != folder) {
        const bool accepts = folders().canAccept(urls, folder);
        m_folderDrop = FolderDrop { urls, folder, accepts, accepts && folders().sharesVolume(urls, folder) };
    }
    return *m_folderDrop;
}

void DockView::clearDropPreview()
{
    DockInteractionState& interaction = m_deps.interaction;
    m_folderDrop.reset();
    bool changed = false;
    if (m_trashTargeted) {
        m_trashTargeted = false;
        changed = true;
    }
    if (m_targetedFolderID) {
        m_targetedFolderID.reset();
        changed = true;
    }
    interaction.setDropTarget(std::nullopt);
    interaction.scheduleInsertionReset();
    if (changed)
        rebuild();
}

bool DockView::previewDrop(const QList<QUrl>& urls, bool fromDock, QPointF point)
{
    Q_UNUSED(fromDock);
    DockStore& store = m_deps.store;
    DockInteractionState& interaction = m_deps.interaction;
    QPointF local;
    const Destination destination = destinationAt(*this, store, point, local);
    const double u = m_content.iconSize;
    // Leaving a folder or the trash takes its highlight away.
    const bool overTrash = destination.kind == Destination::Kind::trash;
    const bool overFolder =
        destination.kind == Destination::Kind::appFolder || destination.kind == Destination::Kind::folderShortcut;
    if ((!overTrash && m_trashTargeted) || (!overFolder && m_targetedFolderID)) {
        m_trashTargeted = m_trashTargeted && overTrash;
        if (!overFolder)
            m_targetedFolderID.reset();
        rebuild();
    }
    if (urls.isEmpty()) {
        clearDropPreview();
        return false;
    }
    const Point mouse = m_deps.mouseLocation ? m_deps.mouseLocation() : Point{};
    switch (destination.kind) {
    case Destination::Kind::gap: {
        const DockInsertion own = destination.node->slot.gap;
        const DockInsertion insertion = reorderInsertion(urls.first()).value_or(own);
        interaction.updateInsertion(store.clampInsertion(insertion, interaction.draggedURL()), mouse);
        return true;
    }
    case Destination::Kind::applicationTile:
    case Destination::Kind::widgetTile: {
        const DockApplication& application = store.applications()[destination.node->slot.offset];
        const double length = destination.kind == Destination::Kind::widgetTile
            ? destination.node->slot.content.width()
            : u;
        tilePreview(urls, local, application.id, length, DockInsertion::Section::applications);
        return true;
    }
    case Destination::Kind::fileShortcut:
        tilePreview(urls, local, store.shortcuts()[destination.node->slot.offset].id, u,
                    DockInsertion::Section::shortcuts);
        return true;
    case Destination::Kind::folderShortcut: {
        const DockShortcut& shortcut = store.shortcuts()[destination.node->slot.offset];
        if (interaction.draggedURL()) {
            tilePreview(urls, local, shortcut.id, u, DockInsertion::Section::shortcuts);
            return true;
        }
        const bool accepts = folderDrop(urls, shortcut.url).accepts;
        const std::optional<QString> target = accepts ? std::optional(shortcut.id) : std::nullopt;
        if (target != m_targetedFolderID) {
            m_targetedFolderID = target;
            rebuild();
        }
        interaction.setReceivingDrop(true);
        interaction.setInsertion(std::nullopt);
        return accepts;
    }
    case Destination::Kind::appFolder: {
        const bool accepts = acceptsApplicationBundles(urls);
        const std::optional<QString> target =
            accepts ? std::optional(appFolderPath(store.appFolders()[destination.node->slot.offset].id)) : std::nullopt;
        if (target != m_targetedFolderID) {
            m_targetedFolderID = target;
            rebuild();
        }
        if (!accepts) {
            interaction.scheduleInsertionReset();
            return false;
        }
        interaction.setReceivingDrop(true);
        interaction.setInsertion(std::nullopt);
        return true;
    }
    case Destination::Kind::trash: {
        if (!acceptsFileURLs(urls)) {
            clearDropPreview();
            return false;
        }
        if (!m_trashTargeted) {
            m_trashTargeted = true;
            store.trash().requestRefresh(true);
            rebuild();
        }
        interaction.setReceivingDrop(true);
        interaction.setInsertion(std::nullopt);
        return true;
    }
    case Destination::Kind::refuses:
        clearDropPreview();
        return false;
    case Destination::Kind::background:
    case Destination::Kind::none: {
        const DockInsertion insertion = reorderInsertion(urls.first())
                                            .value_or(DockInsertion{std::nullopt, true, naturalSection(urls.first())});
        interaction.updateInsertion(store.clampInsertion(insertion, interaction.draggedURL()), mouse);
        return true;
    }
    }
    return false;
}

bool DockView::performDrop(const QList<QUrl>& urls, bool fromDock, QPointF point, int operation)
{
    DockStore& store = m_deps.store;
    DockInteractionState& interaction = m_deps.interaction;
    QPointF local;
    const Destination destination = destinationAt(*this, store, point, local);
    const double u = m_content.iconSize;
    bool result = false;
    switch (destination.kind) {
    case Destination::Kind::gap:
        result = !urls.isEmpty() && store.insertItems(urls, destination.node->slot.gap);
        finishDrop();
        break;
    case Destination::Kind::applicationTile:
        result = tileDrop(urls, fromDock, local, store.applications()[destination.node->slot.offset], u);
        break;
    case Destination::Kind::widgetTile:
        result = tileDrop(urls, fromDock, local, store.applications()[destination.node->slot.offset],
                          destination.node->slot.content.width());
        break;
    case Destination::Kind::fileShortcut: {
        const DockShortcut shortcut = store.shortcuts()[destination.node->slot.offset];
        if (const auto insertion = interaction.insertion()) {
            result = store.insertItems(urls, *insertion);
        } else {
            const double c = isVertical(m_content.position) ? local.y() : local.x();
            const bool after = c > u * 0.5;
            QList<QUrl> ordered = urls;
            // Each lands right after the tile, so the last goes first.
            if (after)
                std::reverse(ordered.begin(), ordered.end());
            for (const QUrl& url : std::as_const(ordered)) {
                if (hasApplicationExtension(url))
                    store.addApplications({url});
                else
                    store.placeShortcut(url, shortcut, after);
            }
            result = !urls.isEmpty();
        }
        finishDrop();
        break;
    }
    case Destination::Kind::folderShortcut: {
        const DockShortcut shortcut = store.shortcuts()[destination.node->slot.offset];
        if (fromDock) {
            const auto insertion = interaction.insertion();
            result = insertion && store.insertItems(urls, *insertion);
        } else {
            result = store.dropFilesOnFolder(urls, shortcut.url, operation);
        }
        m_targetedFolderID.reset();
        finishDrop();
        break;
    }
    case Destination::Kind::appFolder:
        if (acceptsApplicationBundles(urls)) {
            store.addApplicationsToFolder(store.appFolders()[destination.node->slot.offset].id, urls);
            result = true;
        }
        m_targetedFolderID.reset();
        finishDrop();
        break;
    case Destination::Kind::trash:
        result = acceptsFileURLs(urls) && store.dropOnTrash(urls, fromDock);
        m_trashTargeted = false;
        finishDrop();
        break;
    case Destination::Kind::refuses: finishDrop(); break;
    case Destination::Kind::background:
    case Destination::Kind::none:
        if (const auto insertion = interaction.insertion()) {
            result = store.insertItems(urls, *insertion);
        } else {
            store.addApplications(urls);
            store.addShortcuts(urls);
            result = !urls.isEmpty();
        }
        finishDrop();
        break;
    }
    rebuild();
    return result;
}

// --- Qt's drag events ---

void DockView::dragEnterEvent(QDragEnterEvent* event)
{
    dragMoveEvent(event);
}

void DockView::dragMoveEvent(QDragMoveEvent* event)
{
    const bool fromDock = DockDragPayload::isFromDock(event->mimeData(), m_deps.interaction.draggedURL());
    const QList<QUrl> urls = DockDragPayload::readDroppedURLs(event->mimeData(), fromDock);
    if (!previewDrop(urls, fromDock, event->position())) {
        event->ignore();
        return;
    }
    QPointF local;
    const auto destination = destinationAt(*this, m_deps.store, event->position(), local);
    Qt::DropAction action = Qt::IgnoreAction;
    if (destination.kind == Destination::Kind::folderShortcut && !fromDock) {
        // Files dropped on a folder move within their volume and are copied
        // onto another one; Option asks for a copy.
        const FolderDrop& drop = folderDrop(urls, m_deps.store.shortcuts()[destination.node->slot.offset].url);
        action = drop.accepts ? FolderContentService::chooseDropOperation(drop.sameVolume, event->possibleActions(),
                                    QApplication::keyboardModifiers().testFlag(Qt::AltModifier))
                              : Qt::IgnoreAction;
    } else {
        // What the destination prefers for a drop from outside the dock.
        const Qt::DropAction preferred =
            destination.kind == Destination::Kind::trash ? Qt::MoveAction : Qt::CopyAction;
        action = DockMenuPlacement::dropOperation(fromDock, preferred, event->possibleActions());
    }
    if (action == Qt::IgnoreAction) {
        event->ignore();
        return;
    }
    event->setDropAction(action);
    event->accept();
}

void DockView::dragLeaveEvent(QDragLeaveEvent*)
{
    clearDropPreview();
}

void DockView::dropEvent(QDropEvent* event)
{
    const bool fromDock = DockDragPayload::isFromDock(event->mimeData(), m_deps.interaction.draggedURL());
    const QList<QUrl> urls = DockDragPayload::readDroppedURLs(event->mimeData(), fromDock);
    const bool done = performDrop(urls, fromDock, event->position(), toStoreOperation(event->dropAction()));
    clearDropPreview();
    if (done)
        event->acceptProposedAction();
    else
        event->ignore();
}

} // namespace morvick
