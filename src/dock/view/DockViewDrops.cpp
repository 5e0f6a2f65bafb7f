/*
 * Carries a drag over the dock from Qt's events to a change in the store. Each move goes through
 * dragUpdate, which finds the tile under the pointer and lets its click target answer through the
 * callbacks set in configureTileDrops, or falls back to backgroundPreview. Previews leave their
 * outcome in the shared interaction state, as an insertion or a drop target, or in a highlight
 * kept by the view, and the drop handlers read that insertion back. So a preview has to come
 * before the drop, and finishDrop, which wipes the insertion, has to come after the store call.
 */
#include "dock/interaction/DockDragPayload.h"
#include "dock/interaction/DockMenuPlacement.h"
#include "dock/model/DockStore.h"
#include "dock/view/DockView.h"
#include "dock/window/DockGeometry.h"
#include "integrations/files/FolderContentService.h"
#include "integrations/files/TrashService.h"
#include "model/DockItemURL.h"
#include "model/DockShortcut.h"
#include "platform/Files.h"
#include "platform/Workspace.h"
#include "widgets/framework/DockInteractionState.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QMimeData>

namespace morvick {

namespace {

// A package is a directory on disk too, so it is ruled out explicitly. A URL that is not a local
// file is turned away before the disk is touched.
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

// Anything without an application extension, folders and documents alike, belongs with the
// shortcuts. tilePreview compares this with the section of the tile under the pointer.
DockInsertion::Section naturalSection(const QUrl& url)
{
    return hasApplicationExtension(url) ? DockInsertion::Section::applications : DockInsertion::Section::shortcuts;
}

// Built on first use and shared from then on. The order of the two statics matters, since the
// service is constructed from files.
const FolderContentService& folders()
{
    static const Files files(Files::Locations{});
    static const FolderContentService service(files);
    return service;
}

// Only a move stays a move; a link or any other action counts as a copy for the store.
int toStoreOperation(Qt::DropAction action)
{
    return action == Qt::MoveAction ? DockStore::dragOperationMove : DockStore::dragOperationCopy;
}

} // namespace

// Makes a highlight key in the form of a path: the ID abc gives /morvick/app-folder/abc.
// m_targetedFolderID holds these keys as well as shortcut IDs, and the prefix helps to tell the
// two apart.
QString DockView::appFolderPath(const QString& folderID)
{
    return QUrl::fromLocalFile(QStringLiteral("/morvick/app-folder/") + folderID).path();
}

// std::all_of is true for an empty list, so emptiness is checked first. One URL that is not local
// or lacks the extension refuses the whole drag.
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

// Ends the drop at once, where clearDropPreview only schedules the insertion's reset. The trash
// and folder highlights are left alone here; dropEvent clears those afterwards.
void DockView::finishDrop()
{
    DockInteractionState& interaction = m_deps.interaction;
    interaction.setReceivingDrop(false);
    interaction.setInsertion(std::nullopt);
    interaction.setDropTarget(std::nullopt);
}

// Works out where one of the dock's own applications or spacers would land if let go now, or
// nothing when the URL is not the one being dragged or the geometry is unusable. It compares the
// edges of the dragged tile, not the pointer, with the layout of m_input, and walks from the
// tile's own place one neighbour at a time until an edge no longer passes the threshold.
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
    // The pointer's distance from the dock's centre in unscaled units, to be compared with the
    // offsets. On a side dock the subtraction is turned round, so a smaller screen y gives a
    // larger position. With a scale of 0.5, a pointer 100 to the right of the centre gives 200.
    const double p = (vertical ? frame.midY() - mouse.y : mouse.x - frame.midX()) / f;
    const DockTileSpans spans = DockLayout::tileSpans(m_input);
    const std::vector<double> offsets = DockGeometry::itemOffsets(spans.spans, spans.separatorsBefore, 0);
    const int extra = m_input.extraItemCount();
    const int count = int(ids.size());
    // The indices below are extra plus a place among the applications, so with fewer offsets than
    // this they would run past the end.
    if (int(offsets.size()) < extra + count)
        return std::nullopt;
    const double u = m_content.iconSize;
    const double s = spans.spans[std::size_t(extra + i)];
    // The grab fraction keeps the tile's edges where the user holds it: a span of 60 grabbed at
    // 0.5, with p at 100, runs from 70 to 130.
    const double leading = p - dragGrabFraction() * s;
    const double trailing = leading + s;
    // Gives a neighbour's half span and how deep the dragged edge must reach into it. With an icon
    // size of 60, a neighbour spanning 60 gives 30 and 30, so the edge must pass its centre. A
    // widget spanning 200 gives 100 and 36, so a wide tile gives way after 36 instead of 100.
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
    // Forward is tried only if the tile did not move back, so the second walk can't undo the
    // first. Here the trailing edge counts, where going back used the leading one.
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
    // Moving back puts the tile before the one it reached, otherwise after it. For A B C D with C
    // dragged, k = 1 gives before B and k = 3 gives after D. If k is still i, the anchor is the
    // dragged tile itself.
    if (k < i)
        return DockInsertion{ids[k], false, DockInsertion::Section::applications};
    return DockInsertion{ids[k], true, DockInsertion::Section::applications}.normalized(ids);
}

// Tries three readings in order: a reorder of the dock's own item, documents held over an
// application, and an insertion beside the tile. Only the first URL decides which one applies.
// Without a point or URLs the preview is withdrawn.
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
                // Either the bundle identifier or the bundle path is enough for a match, so an
                // application without an identifier can still be found by its path. A terminated
                // instance is passed over and the search goes on.
                const bool same = (application.bundleIdentifier && running.bundleIdentifier == *application.bundleIdentifier)
                    || (application.url.isLocalFile() && running.bundlePath == application.url.toLocalFile());
                if (same && !running.isTerminated) {
                    spring = DockInteractionState::SpringLoadTarget{running.pid, running.bundlePath};
                    break;
                }
            }
        }
        // No insertion is left here, so a drop now makes tileDrop pass the files to placeItems
        // with this application. The spring target stays empty when no running instance matches.
        interaction.setDropTarget(tileID, spring);
        return;
    }
    interaction.setDropTarget(std::nullopt);
    const QString resolved = urls.first().isLocalFile() ? Files::resolved(urls.first().toLocalFile())
                                                        : urls.first().toString();
    QString dragged = resolved;
    // An application already in the dock is known by its ID rather than its path. That lets the
    // next check spot an item held over its own tile, where the insertion is left as it was.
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
    // An item of the tile's own section lands before or after it by the half the pointer is in: on
    // a tile 64 long, 20 means before and 40 means after. An item of the other section names no
    // anchor tile and always counts as after.
    const bool after = !same || c > half;
    const DockInsertion raw{same ? std::optional(tileID) : std::nullopt, after, natural};
    const QStringList ids = natural == DockInsertion::Section::applications ? applicationIDs(store) : shortcutIDs(store);
    interaction.updateInsertion(store.clampInsertion(raw.normalized(ids), interaction.draggedURL()), mouse);
}

// Prefers the insertion left by the last preview, so that the drop lands where it was shown.
// Without one, the files go to this application along with the half of the tile that was hit.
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

// What lies under a point while something is dragged over the dock: a tile
// (its click target takes the drag), an insertion gap or the background.
struct Destination {
    enum class Kind { tile, gap, background };
    Kind kind = Kind::background;
    // Null for the background. Otherwise it is borrowed from the view's node list, so it is looked
    // up anew for each use rather than kept.
    const DockTileNode* node = nullptr;
};

} // namespace

// Finds the destination and the point in the tile's own unscaled coordinates.
static Destination destinationAt(const DockView& view, QPointF point, QPointF& local)
{
    // Falls back to 1 so that the division below is never by zero. At a scale of 0.5, a point 20
    // inside the tile's frame becomes 40.
    const double f = view.content().fittingScale > 0 ? view.content().fittingScale : 1;
    // The first matching node wins. Separators and collapsed slots are skipped, so a point that
    // hits nothing else counts as background, and local is then left untouched.
    for (const auto& owned : view.nodes()) {
        const DockTileNode& node = *owned;
        if (!node.frame.contains(point) || node.slot.collapsed || node.slot.kind == DockSlot::Kind::separator)
            continue;
        local = (point - node.frame.topLeft()) / f;
        return {node.slot.kind == DockSlot::Kind::gap ? Destination::Kind::gap : Destination::Kind::tile, &node};
    }
    return {};
}

// Keeps the answer for the last pair of URLs and folder, because acceptance and operation are
// asked for again as the drag moves. The reference points into that single entry, so use it before
// another call or clearDropPreview replaces it.
const DockView::FolderDrop& DockView::folderDrop(const QList<QUrl>& urls, const QUrl& folder)
{
    if (!m_folderDrop || m_folderDrop->urls != urls || m_folderDrop->folder != folder) {
        const bool accepts = folders().canAccept(urls, folder);
        // The volume is asked about only for an accepted drop; a refused one carries false.
        m_folderDrop = FolderDrop { urls, folder, accepts, accepts && folders().sharesVolume(urls, folder) };
    }
    return *m_folderDrop;
}

// Also forgets the cached folder answer, so the next drag asks the service afresh. The rebuild is
// held back unless a highlight really went, since empty previews come here whether or not one was
// showing.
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

// Installs the callbacks by which a tile answers a drag. They may run after the view is gone or
// the store has changed, so those that need the view hold a guarded pointer, and the item is
// captured by copy instead of by reference into the store. Slot kinds with a preview of their own
// replace the default one set first.
void DockView::configureTileDrops(DockTileNode& node, DockClickTarget::Tile& tile)
{
    DockStore& store = m_deps.store;
    QPointer<DockView> self(this);
    const double u = m_content.iconSize;
    // Every tile clears its preview with an empty list; a folder's or the
    // trash's highlight goes with it.
    tile.previewDrop = [self](const QList<QUrl>& urls, std::optional<QPointF>) {
        if (self && urls.isEmpty())
            self->clearDropPreview();
    };
    const auto nonEmpty = [](const QList<QUrl>& urls, bool) { return !urls.isEmpty(); };
    switch (node.slot.kind) {
    case DockSlot::Kind::application: {
        const DockApplication application = store.applications()[node.slot.offset];
        // A widget's length is its content width, which decides where its middle lies; any other
        // application tile uses the icon size.
        const double length = store.widgetKind(application) ? node.slot.content.width() : u;
        tile.acceptsDrop = nonEmpty;
        tile.previewDrop = [self, id = application.id, length](const QList<QUrl>& urls, std::optional<QPointF> point) {
            if (self)
                self->tilePreview(urls, point, id, length, DockInsertion::Section::applications);
        };
        tile.receiveDrop = [self, application, length](const QList<QUrl>& urls, bool internal, QPointF point) {
            return self && self->tileDrop(urls, internal, point, application, length);
        };
        break;
    }
    case DockSlot::Kind::shortcut: {
        const DockShortcut shortcut = store.shortcuts()[node.slot.offset];
        if (!shortcut.isFolder) {
            tile.acceptsDrop = nonEmpty;
            tile.previewDrop = [self, id = shortcut.id, u](const QList<QUrl>& urls, std::optional<QPointF> point) {
                if (self)
                    self->tilePreview(urls, point, id, u, DockInsertion::Section::shortcuts);
            };
            tile.receiveDrop = [self, shortcut, u](const QList<QUrl>& urls, bool, QPointF point) {
                return self && self->shortcutDrop(urls, point, shortcut, u);
            };
            break;
        }
        // A folder takes the dock's own items as a place among the
        // shortcuts, and files into itself.
        tile.acceptsDrop = [self, url = shortcut.url](const QList<QUrl>& urls, bool internal) {
            return self && !urls.isEmpty() && (internal || self->folderDrop(urls, url).accepts);
        };
        tile.previewDrop = [self, shortcut, u](const QList<QUrl>& urls, std::optional<QPointF> point) {
            if (!self)
                return;
            if (urls.isEmpty() || !point)
                self->clearDropPreview();
            else if (self->m_deps.interaction.draggedURL())
                self->tilePreview(urls, point, shortcut.id, u, DockInsertion::Section::shortcuts);
            else
                self->setDropHighlight(shortcut.id);
        };
        // Files move within their volume and are copied onto another one;
        // Option asks for a copy.
        tile.resolveDropOperation = [self, url = shortcut.url](const QList<QUrl>& urls, bool internal,
                                                               Qt::DropActions allowed) {
            if (internal || !self)
                return DockMenuPlacement::dropOperation(internal, Qt::CopyAction, allowed);
            const FolderDrop& drop = self->folderDrop(urls, url);
            return drop.accepts ? FolderContentService::chooseDropOperation(
                                      drop.sameVolume, allowed, QApplication::keyboardModifiers().testFlag(Qt::AltModifier))
                                : Qt::IgnoreAction;
        };
        tile.receiveOperationDrop = [self, url = shortcut.url](const QList<QUrl>& urls, bool internal, QPointF,
                                                               Qt::DropAction operation) {
            if (!self)
                return false;
            DockInteractionState& interaction = self->m_deps.interaction;
            const std::optional<DockInsertion> insertion = interaction.insertion();
            // An internal drop needs the insertion set by tilePreview and fails without it. Files
            // from outside ignore the insertion and go to the folder with the operation passed in.
            const bool result = internal ? insertion && self->m_deps.store.insertItems(urls, *insertion)
                                         : self->m_deps.store.dropFilesOnFolder(urls, url, toStoreOperation(operation));
            self->finishDrop();
            return result;
        };
        break;
    }
    case DockSlot::Kind::appFolder: {
        const QString folderID = store.appFolders()[node.slot.offset].id;
        tile.acceptsDrop = [](const QList<QUrl>& urls, bool) { return acceptsApplicationBundles(urls); };
        tile.previewDrop = [self, folderID](const QList<QUrl>& urls, std::optional<QPointF> point) {
            if (self && (urls.isEmpty() || !point))
                self->clearDropPreview();
            else if (self)
                self->setDropHighlight(appFolderPath(folderID));
        };
        tile.receiveDrop = [self, folderID](const QList<QUrl>& urls, bool, QPointF) {
            if (!self)
                return false;
            // No result is read back from the store, so the drop counts as taken whatever the
            // store did with the list.
            self->m_deps.store.addApplicationsToFolder(folderID, urls);
            self->finishDrop();
            return true;
        };
        break;
    }
    case DockSlot::Kind::trash:
        tile.acceptsDrop = [](const QList<QUrl>& urls, bool) { return acceptsFileURLs(urls); };
        tile.preferredDropOperation = Qt::MoveAction;
        tile.previewDrop = [self](const QList<QUrl>& urls, std::optional<QPointF> point) {
            if (!self)
                return;
            if (urls.isEmpty() || !point) {
                self->clearDropPreview();
                return;
            }
            // Runs once as the drag arrives; the flag spares a refresh and a rebuild on every
            // further move over the trash.
            if (!self->m_trashTargeted) {
                self->m_trashTargeted = true;
                self->m_deps.store.trash().requestRefresh(true);
                self->rebuild();
            }
            self->m_deps.interaction.setReceivingDrop(true);
            self->m_deps.interaction.setInsertion(std::nullopt);
        };
        tile.receiveDrop = [self](const QList<QUrl>& urls, bool internal, QPointF) {
            if (!self)
                return false;
            const bool result = self->m_deps.store.dropOnTrash(urls, internal);
            self->finishDrop();
            return result;
        };
        break;
    default: break; // spacers and the clipboard take no drops
    }
}

// Rebuilds only when the target changes, as it is called again for moves over the same tile.
// Clearing the insertion keeps one left by an earlier tile from standing beside the highlight.
void DockView::setDropHighlight(const QString& target)
{
    if (m_targetedFolderID != target) {
        m_targetedFolderID = target;
        rebuild();
    }
    m_deps.interaction.setDropTarget(std::nullopt);
    m_deps.interaction.setReceivingDrop(true);
    m_deps.interaction.setInsertion(std::nullopt);
}

// Follows the shown insertion if there is one. Otherwise shortcuts are placed by the half of the
// tile that was hit, while applications go to the store without a position.
bool DockView::shortcutDrop(const QList<QUrl>& urls, QPointF point, const DockShortcut& shortcut, double length)
{
    DockStore& store = m_deps.store;
    bool result = false;
    if (const auto insertion = m_deps.interaction.insertion()) {
        result = store.insertItems(urls, *insertion);
    } else {
        const double c = isVertical(m_content.position) ? point.y() : point.x();
        const bool after = c > length * 0.5;
        QList<QUrl> ordered = urls;
        // Each lands right after the tile, so the last goes first.
        if (after)
            std::reverse(ordered.begin(), ordered.end());
        // Dropping A, B and C after T places C, then B, then A, which gives T A B C. Before T the
        // list keeps its order.
        for (const QUrl& url : std::as_const(ordered)) {
            if (hasApplicationExtension(url))
                store.addApplications({url});
            else
                store.placeShortcut(url, shortcut, after);
        }
        result = !urls.isEmpty();
    }
    finishDrop();
    return result;
}

// Goes back through m_byKey because destinationAt hands out const nodes. A tile without a click
// target, or with a key not in the map, gives null, and callers then treat the point as
// background.
DockTileNode* DockView::dropTile(QPointF point, QPointF& local)
{
    const Destination destination = destinationAt(*this, point, local);
    if (destination.kind != Destination::Kind::tile || !destination.node->click)
        return nullptr;
    return m_byKey.value(destination.node->key);
}

// The tile under the drag is remembered by key, not by pointer, so nothing dangles if a rebuild
// replaces nodes. The old tile hears dragExited before the new key is stored, and staying on the
// same tile sends nothing.
void DockView::leaveDropTile(DockTileNode* next)
{
    DockTileNode* previous = m_byKey.value(m_dropTileKey);
    if (previous && previous != next && previous->click)
        previous->click->dragExited();
    m_dropTileKey = next ? next->key : QString();
}

// The previous tile is told to let go before the new one is asked, so that its clearing can't wipe
// the new preview.
Qt::DropAction DockView::dragUpdate(const QList<QUrl>& urls, bool fromDock, QPointF point, Qt::DropActions allowed)
{
    // A tile's click target answers a drag over the tile; the dock's
    // background (and an insertion gap) the rest.
    QPointF local;
    if (DockTileNode* tile = dropTile(point, local)) {
        leaveDropTile(tile);
        return tile->click->dragUpdate(urls, fromDock, local, allowed);
    }
    leaveDropTile(nullptr);
    if (!backgroundPreview(urls, point))
        return Qt::IgnoreAction;
    return DockMenuPlacement::dropOperation(fromDock, Qt::CopyAction, allowed);
}

// Offers all three operations, so a refusal comes from the destination and not from a narrow
// choice of operations.
bool DockView::previewDrop(const QList<QUrl>& urls, bool fromDock, QPointF point)
{
    return dragUpdate(urls, fromDock, point, Qt::CopyAction | Qt::MoveAction | Qt::LinkAction) != Qt::IgnoreAction;
}

bool DockView::backgroundPreview(const QList<QUrl>& urls, QPointF point)
{
    DockStore& store = m_deps.store;
    DockInteractionState& interaction = m_deps.interaction;
    if (urls.isEmpty()) {
        clearDropPreview();
        return false;
    }
    // Leaving a folder or the trash takes its highlight away.
    if (m_trashTargeted || m_targetedFolderID) {
        // The destination is looked up after this rebuild, so that the node and its frame come
        // from the tiles as they now stand.
        m_trashTargeted = false;
        m_targetedFolderID.reset();
        rebuild();
    }
    QPointF local;
    const Destination destination = destinationAt(*this, point, local);
    const Point mouse = m_deps.mouseLocation ? m_deps.mouseLocation() : Point{};
    const std::optional<DockInsertion> reorder = reorderInsertion(urls.first());
    // A reorder of the dock's own tile outranks even the gap under the pointer. Otherwise a gap
    // gives its own insertion, and the plain background gives the section natural to the first
    // URL.
    const DockInsertion insertion = destination.kind == Destination::Kind::gap
        ? reorder.value_or(destination.node->slot.gap)
        : reorder.value_or(DockInsertion{std::nullopt, true, naturalSection(urls.first())});
    interaction.setDropTarget(std::nullopt);
    interaction.updateInsertion(store.clampInsertion(insertion, interaction.draggedURL()), mouse);
    return true;
}

// Looks for a taker in a fixed order: tile, gap, shown insertion, then the plain background. The
// view is rebuilt at the end even when nothing was taken.
bool DockView::performDrop(const QList<QUrl>& urls, bool fromDock, QPointF point, int operation)
{
    DockStore& store = m_deps.store;
    DockInteractionState& interaction = m_deps.interaction;
    bool result = false;
    QPointF local;
    if (DockTileNode* tile = dropTile(point, local)) {
        // The tile is asked once more with the operation the drag settled
        // on, then takes the drop.
        leaveDropTile(tile);
        // Just this one operation is offered, so a tile that would only take another one refuses,
        // and its performDrop is not called.
        const Qt::DropAction action = operation == DockStore::dragOperationMove ? Qt::MoveAction : Qt::CopyAction;
        if (tile->click->dragUpdate(urls, fromDock, local, action) != Qt::IgnoreAction)
            result = tile->click->performDrop(urls, fromDock, local);
        finishDrop();
    } else {
        const Destination destination = destinationAt(*this, point, local);
        if (destination.kind == Destination::Kind::gap) {
            result = !urls.isEmpty() && store.insertItems(urls, destination.node->slot.gap);
        } else if (const auto insertion = interaction.insertion()) {
            result = store.insertItems(urls, *insertion);
        } else {
            // A tile of the dock dropped where no insertion shows stays what
            // it is: it never turns into a shortcut of its own file.
            store.addApplications(urls);
            if (!fromDock)
                store.addShortcuts(urls);
            result = !urls.isEmpty();
        }
        finishDrop();
    }
    rebuild();
    return result;
}

// --- Qt's drag events ---

void DockView::dragEnterEvent(QDragEnterEvent* event)
{
    // Qt sends moves only once the enter has been accepted, so both are answered by the same test.
    dragMoveEvent(event);
}

void DockView::dragMoveEvent(QDragMoveEvent* event)
{
    const bool fromDock = DockDragPayload::isFromDock(event->mimeData(), m_deps.interaction.draggedURL());
    const QList<QUrl> urls = DockDragPayload::readDroppedURLs(event->mimeData(), fromDock);
    const Qt::DropAction action = dragUpdate(urls, fromDock, event->position(), event->possibleActions());
    if (action == Qt::IgnoreAction) {
        event->ignore();
        return;
    }
    // The chosen action may differ from the proposed one, so it is set and then accepted;
    // acceptProposedAction would put the proposed one back.
    event->setDropAction(action);
    event->accept();
}

// Sends dragEnded, where merely leaving a tile sends dragExited. Clearing the key keeps a later
// leaveDropTile from reporting to this tile again.
void DockView::endTileDrag()
{
    if (DockTileNode* tile = m_byKey.value(m_dropTileKey); tile && tile->click)
        tile->click->dragEnded();
    m_dropTileKey.clear();
}

void DockView::dragLeaveEvent(QDragLeaveEvent*)
{
    leaveDropTile(nullptr);
    clearDropPreview();
}

// performDrop must come first, as it still needs the tile under the pointer and the shown
// insertion. Only then is the tile told that the drag ended and any highlight removed.
void DockView::dropEvent(QDropEvent* event)
{
    const bool fromDock = DockDragPayload::isFromDock(event->mimeData(), m_deps.interaction.draggedURL());
    const QList<QUrl> urls = DockDragPayload::readDroppedURLs(event->mimeData(), fromDock);
    const bool done = performDrop(urls, fromDock, event->position(), toStoreOperation(event->dropAction()));
    endTileDrag();
    clearDropPreview();
    if (done)
        event->acceptProposedAction();
    else
        event->ignore();
}

} // namespace morvick
