/*
 * Decides what a drop on the dock does, by where it lands and what is dropped. insertItems handles
 * drops between tiles and placeItems drops aimed at one application tile; both hand over to the
 * editing methods, which pin, order and save. The clamp methods compute beforehand where an
 * insertion may go, so that new tiles stay within the pinned part. Drops on a folder are carried
 * out by a worker and tracked in m_folderTransfers until their result is back on the store's side,
 * or until reportUnfinishedTransfers logs what is left at quit.
 */
#include "dock/model/DockStore.h"
#include "model/DockItemURL.h"
#include "model/DockSpacerKind.h"

#include "foundation/Logging.h"
#include "foundation/SerialWorker.h"
#include "integrations/files/FolderContentService.h"
#include "integrations/files/TrashService.h"
#include "platform/Files.h"
#include "platform/Workspace.h"
#include "system/workspace/WorkspaceService.h"

#include <QPointer>
#include <algorithm>
#include <atomic>

namespace morvick {

namespace {

bool isPlainDirectory(const QUrl& url)
{
    return url.isLocalFile() && DockShortcut::isPlainFolder(NativePath::fromUrl(url));
}

// Keeps the order of dropped items when each is placed next to the same target. Placing A and B
// after T has to start with B: T, B and then T, A, B. Placing them before T goes forward: A, T and
// then A, B, T. Callers therefore pass their after flag as reverse.
template <class Fn>
void walk(const QList<QUrl>& urls, bool reverse, Fn&& fn)
{
    if (reverse) {
        for (auto it = urls.crbegin(); it != urls.crend(); ++it)
            fn(*it);
    } else {
        for (const QUrl& url : urls)
            fn(url);
    }
}

} // namespace

bool DockStore::insertItems(const QList<QUrl>& urls, const DockInsertion& insertion)
{
    using Section = DockInsertion::Section;
    if (urls.isEmpty())
        return false;
    // All URLs are checked before anything changes, so one unsupported URL refuses the whole drop
    // instead of leaving half of it done.
    for (const QUrl& url : urls) {
        if (!url.isLocalFile() && !DockShortcut::isWebLink(url) && !isSpacerURL(url))
            return false;
    }

    const auto findApplication = [this](const QString& id) -> qsizetype {
        for (qsizetype i = 0; i < m_applications.size(); ++i) {
            if (m_applications[i].id == id)
                return i;
        }
        return -1;
    };

    // Index of the first recent tile, as the recent ones form the tail of the list.
    const qsizetype nonRecent = m_applications.size() - m_recentCount;
    if (insertion.section == Section::applications && m_recentCount >= 1 && insertion.target) {
        const qsizetype index = findApplication(*insertion.target);
        if (index >= 0 && index >= nonRecent) {
            // A drop among the recent tiles is refused when it consists of recent applications
            // only. Otherwise it moves behind the last tile that is not recent, or to the end
            // without a target if there is none. The moved insertion cannot meet this condition
            // again, so the call recurses once at most.
            if (std::all_of(urls.cbegin(), urls.cend(), [this](const QUrl& url) { return isRecentApplication(url); }))
                return false;
            DockInsertion moved{std::nullopt, true, Section::applications};
            if (nonRecent > 0)
                moved.target = m_applications[nonRecent - 1].id;
            return insertItems(urls, moved);
        }
    }

    // Spacers are only given a place here and not pinned; addSpacer is what pins a new one. They
    // have no place among the shortcuts.
    if (std::all_of(urls.cbegin(), urls.cend(), isSpacerURL)) {
        if (insertion.section == Section::shortcuts)
            return false;
        if (insertion.target) {
            // Passing true for fromDock makes placeItems accept spacers, and makes it turn files
            // into shortcuts instead of opening them with the target application.
            if (const qsizetype index = findApplication(*insertion.target); index >= 0)
                return placeItems(urls, true, m_applications[index], insertion.after);
        }
        for (const QUrl& url : urls)
            placeInApplicationOrder(url.toString(QUrl::FullyEncoded), std::nullopt, true);
        return true;
    }

    if (insertion.section == Section::applications) {
        if (insertion.target) {
            if (const qsizetype index = findApplication(*insertion.target); index >= 0)
                return placeItems(urls, true, m_applications[index], insertion.after);
            // The target tile is gone, so the items go to the end. Both calls get the full list,
            // and each takes only the URLs of its own kind.
            addApplications(urls);
            addShortcuts(urls);
            return true;
        }
        for (const QUrl& url : urls) {
            if (!hasApplicationExtension(url))
                continue;
            const auto application = m_deps.workspace.makeApplication(url, true);
            if (!application)
                continue;
            // Pinning comes before placing, because placeInApplicationOrder sorts, saves and
            // refreshes from the pinned list and would otherwise miss the new entry.
            pinApplicationIfNeeded(*application);
            placeInApplicationOrder(application->id, std::nullopt, true);
        }
        addShortcuts(urls);
        return true;
    }

    // The shortcuts section.
    std::optional<DockShortcut> target;
    if (insertion.target) {
        for (const DockShortcut& shortcut : std::as_const(m_shortcuts)) {
            if (shortcut.id == *insertion.target) {
                target = shortcut;
                break;
            }
        }
    }
    // The target was copied above because placeShortcut replaces m_shortcuts on each call.
    // Applications cannot stand among shortcuts, so they are collected and pinned separately,
    // without regard to the target.
    if (target) {
        walk(urls, insertion.after, [&](const QUrl& url) {
            if (!hasApplicationExtension(url))
                placeShortcut(url, *target, insertion.after);
        });
        QList<QUrl> applications;
        for (const QUrl& url : urls) {
            if (hasApplicationExtension(url))
                applications.append(url);
        }
        addApplications(applications);
        return true;
    }
    addApplications(urls);
    addShortcuts(urls);
    return true;
}

// Handles items dropped at one application tile, with the first matching case winning: spacers are
// moved, applications are pinned and placed, plain folders and anything from the dock become
// shortcuts, and the rest is opened with the target application. True means that the drop was
// taken, not that each item had an effect.
bool DockStore::placeItems(const QList<QUrl>& urls, bool fromDock, const DockApplication& targetTile, bool after)
{
    // A copy: every placement rebuilds the list the caller's tile may live in.
    const DockApplication target = targetTile;
    if (urls.isEmpty())
        return false;
    if (std::all_of(urls.cbegin(), urls.cend(), isSpacerURL)) {
        if (!fromDock)
            return false;
        walk(urls, after, [&](const QUrl& url) {
            const QString id = url.toString(QUrl::FullyEncoded);
            if (id != target.id)
                placeInApplicationOrder(id, target.id, after);
        });
        return true;
    }
    if (std::all_of(urls.cbegin(), urls.cend(), hasApplicationExtension)) {
        walk(urls, after, [&](const QUrl& url) {
            if (!url.isLocalFile())
                return;
            const auto application = m_deps.workspace.makeApplication(url, true);
            if (!application)
                return;
            const bool added = pinApplicationIfNeeded(*application);
            // An item cannot be placed next to itself: placeInApplicationOrder takes it out before
            // looking for the target, would not find it, and would send it to the end.
            if (application->id != target.id) {
                placeInApplicationOrder(application->id, target.id, after);
            } else if (added) {
                // The application was dropped on its own tile and has just been pinned. No
                // placement follows that would sort and save the list, so it is done here.
                reorderPinnedURLs();
                pinnedURLsDidChange();
            }
        });
        return true;
    }
    if (fromDock || std::all_of(urls.cbegin(), urls.cend(), isPlainDirectory)) {
        addShortcuts(urls);
        return true;
    }

    if (willActivateExternalItem)
        willActivateExternalItem();
    // Opening is deferred and its outcome arrives later, so a failure shows up only as an error
    // message after this method has returned true.
    QPointer<DockStore> weak(this);
    const QString applicationPath = target.url.toLocalFile();
    m_deps.scheduler.after(this, 0.0, [weak, urls, applicationPath] {
        if (!weak)
            return;
        weak->m_deps.notificationCenter.openURLs(urls, applicationPath, OpenConfiguration{}, weak,
                                                 [weak](Result<RunningApplicationInfo> opened) {
                                                     if (weak && !opened)
                                                         weak->setErrorMessage(opened.error().message);
                                                 });
    });
    return true;
}

// Keeps an insertion out of the recent tail. With five tiles of which two are recent, index 3 is
// the last one allowed; an insertion before the fifth tile has index 4 and becomes one after the
// third tile. Insertions of a dragged recent application are left as they are, for insertItems to
// refuse.
DockInsertion DockStore::clampInsertionBeforeRecents(const DockInsertion& insertion,
                                                     const std::optional<QUrl>& dragged) const
{
    if (insertion.section == DockInsertion::Section::shortcuts || m_recentCount < 1)
        return insertion;
    const qsizetype nonRecent = m_applications.size() - m_recentCount;
    if (insertionIndex(insertion) <= nonRecent)
        return insertion;
    if (dragged && isRecentApplication(*dragged))
        return insertion;
    if (nonRecent >= 1)
        return DockInsertion{m_applications[nonRecent - 1].id, true, DockInsertion::Section::applications};
    // Each tile is a recent one. The list cannot be empty here, as m_recentCount is at least 1.
    return DockInsertion{m_applications.first().id, false, DockInsertion::Section::applications};
}

// Turns an insertion into a gap number from 0, before the first tile, up to the list size, behind
// the last.
qsizetype DockStore::insertionIndex(const DockInsertion& insertion) const
{
    // With no target, or one that is not in the list: the end.
    if (insertion.target) {
        for (qsizetype k = 0; k < m_applications.size(); ++k) {
            if (m_applications[k].id == *insertion.target)
                return insertion.after ? k + 1 : k;
        }
    }
    return m_applications.size();
}

// Narrows an insertion further, to the pinned part. With two pinned tiles, two running ones and
// one recent, an insertion at index 3 lies past the pinned end of 2 and becomes one after the
// second pinned tile.
DockInsertion DockStore::clampInsertion(const DockInsertion& insertion, const std::optional<QUrl>& dragged) const
{
    const DockInsertion clamped = clampInsertionBeforeRecents(insertion, dragged);
    if (clamped.section == DockInsertion::Section::shortcuts || m_applications.isEmpty())
        return clamped;
    const qsizetype index = insertionIndex(clamped);
    // The pinned part: pinned applications and spacers, ahead of the rest.
    qsizetype pinnedEnd = 0;
    while (pinnedEnd < m_applications.size()
           && (m_applications[pinnedEnd].isPinned || spacerKindFromURL(m_applications[pinnedEnd].url)))
        ++pinnedEnd;
    // A recent application held over the recent ones is refused on the drop.
    if (index <= pinnedEnd || index > m_applications.size() - m_recentCount)
        return clamped;
    // The dragged tile cannot serve as its own anchor, so the search goes back to the nearest
    // other pinned tile. If there is none, the insertion goes before the first tile.
    for (qsizetype k = pinnedEnd - 1; k >= 0; --k) {
        if (!dragged || m_applications[k].url != *dragged)
            return DockInsertion{m_applications[k].id, true, DockInsertion::Section::applications};
    }
    return DockInsertion{m_applications.first().id, false, DockInsertion::Section::applications};
}

// Compares resolved paths, so a URL that reaches the application by another path still matches.
bool DockStore::isRecentApplication(const QUrl& url) const
{
    if (m_recentCount <= 0 || !url.isLocalFile())
        return false;
    const QString path = Files::resolved(url.toLocalFile());
    for (qsizetype i = m_applications.size() - m_recentCount; i < m_applications.size(); ++i) {
        const QUrl& recent = m_applications[i].url;
        if (recent.isLocalFile() && Files::resolved(recent.toLocalFile()) == path)
            return true;
    }
    return false;
}

// The same gesture has two meanings: items from the dock are only taken off it, while files from
// outside are handed to the trash service. That is why spacers are accepted only from the dock,
// and why only outside drops are refused while quitting.
bool DockStore::dropOnTrash(const QList<QUrl>& urls, bool fromDock)
{
    if (urls.isEmpty())
        return false;
    for (const QUrl& url : urls) {
        if (!url.isLocalFile() && !(fromDock && isSpacerURL(url)))
            return false;
    }
    if (!fromDock && m_terminating) {
        qCWarning(lcStore) << "Refused a drop on the trash while quitting:" << urls;
        return false;
    }
    if (fromDock) {
        for (const QUrl& url : urls)
            removeItem(url); // leaves the dock; the file itself stays
    } else {
        m_trash->recycle(urls);
    }
    return true;
}

// One copy or move into a folder, shared between the store's map and the worker's job, so it
// outlives whichever lets go first.
struct DockStore::FolderTransfer {
    QList<QUrl> items;
    QUrl folder;
    bool copy = false;
    // Written by the worker; read once the worker is gone.
    std::atomic<bool> started = false;
    std::atomic<bool> finished = false;
    // Set before finished becomes true, so it may be read only after finished has been seen as
    // true.
    Status result;
};

// Queues the transfer and returns; true means accepted, and a failure is reported later by
// finishFolderTransfer. Operations other than a plain copy or a plain move are refused.
bool DockStore::dropFilesOnFolder(const QList<QUrl>& urls, const QUrl& folder, int operation)
{
    if (operation != dragOperationCopy && operation != dragOperationMove)
        return false;
    if (m_terminating) {
        // Nothing is taken that could not be carried out before the end.
        qCWarning(lcStore) << "Refused a drop on" << folder << "while quitting:" << urls;
        return false;
    }
    if (!m_folderContent->canAccept(urls, folder))
        return false;
    auto transfer = std::make_shared<FolderTransfer>();
    transfer->items = urls;
    transfer->folder = folder;
    transfer->copy = operation == dragOperationCopy;
    const quint64 id = ++m_lastFolderTransfer;
    // Entered before the job is queued, so that the transfer counts as pending from the start and
    // a quit can report it even if it never ran.
    m_folderTransfers.insert(id, transfer);

    // The job uses a bare pointer, so m_folderContent has to stay alive until the worker has
    // ended.
    FolderContentService* service = m_folderContent.get();
    QPointer<DockStore> weak(this);
    // The transfer runs off the main thread; its outcome comes back here.
    m_folderWorker->run<Status>(
        this,
        [service, transfer] {
            transfer->started = true;
            transfer->result = service->moveItems(transfer->items, transfer->folder, transfer->copy);
            transfer->finished = true;
            return transfer->result;
        },
        [weak, id, folder](Status status) {
            if (weak)
                weak->finishFolderTransfer(id, folder, status);
        });
    return true;
}

// Closes one transfer. The folder's change signal is sent after a failure as well. When the last
// pending transfer ends, the waiting callback is taken out of its member before it is called, so
// it runs once and may set a new one.
void DockStore::finishFolderTransfer(quint64 id, const QUrl& folder, const Status& status)
{
    m_folderTransfers.remove(id);
    if (!status)
        setErrorMessage(status.error().message);
    emit folderContentsChanged(folder);
    if (m_folderTransfers.isEmpty()) {
        if (auto done = std::exchange(m_folderTransfersDone, nullptr))
            done();
    }
}

// Sorts each remaining entry by how far the worker got: not started, started but not finished,
// failed, or done. To be called once the worker has stopped, as the flags and the result could
// still change before that. Entries are dropped without going through finishFolderTransfer, so
// m_folderTransfersDone is not called from here.
void DockStore::reportUnfinishedTransfers()
{
    for (const auto& transfer : std::as_const(m_folderTransfers)) {
        const char* verb = transfer->copy ? "copy" : "move";
        if (!transfer->started)
            qCWarning(lcStore) << "The" << verb << "of" << transfer->items << "into" << transfer->folder
                               << "could not run before quitting; nothing was changed";
        else if (!transfer->finished)
            qCWarning(lcStore) << "The" << verb << "of" << transfer->items << "into" << transfer->folder
                               << "was interrupted at quit";
        else if (!transfer->result)
            qCWarning(lcStore) << "The" << verb << "of" << transfer->items << "into" << transfer->folder
                               << "failed while quitting:" << transfer->result.error().message;
        else
            qCInfo(lcStore) << "The" << verb << "of" << transfer->items << "into" << transfer->folder
                            << "finished while quitting";
    }
    m_folderTransfers.clear();
}

} // namespace morvick
