#include "integrations/files/TrashService.h"

#include "foundation/Clock.h"
#include "foundation/Logging.h"
#include "foundation/SerialWorker.h"
#include "platform/Files.h"
#include "platform/FolderWatch.h"
#include "platform/Trash.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <QSet>

namespace morvick {

namespace {

struct Scan {
    QList<NativePath> folders;
    QList<Trash::Birthplace> birthplaces;
    TrashScanResult result;
};

// How a trash folder is watched: itself when it exists, else its nearest
// existing folder for the making of the next folder down, so that a Trash not
// made yet is seen being made without waking for everything else there.
Trash::Birthplace trashWatchPoint(const NativePath& path)
{
    NativePath folder = path;
    QByteArray name;
    while (!QFileInfo::exists(folder.toString()) && folder.bytes() != "/") {
        name = folder.fileName();
        folder = folder.parent();
    }
    return {folder, name.isEmpty() ? QByteArrayList{} : QByteArrayList{name}};
}

} // namespace

TrashService::TrashService(Trash& trash, Scheduler& scheduler, QObject* parent)
    : Observable(parent)
    , m_trash(trash)
    , m_scheduler(scheduler)
    , m_scanWorker(std::make_unique<SerialWorker>(QStringLiteral("Morvick.trash-count")))
    , m_moveWorker(std::make_unique<SerialWorker>(QStringLiteral("Morvick.trash")))
{
}

TrashService::~TrashService()
{
    if (m_recyclingCount > 0)
        qCWarning(lcFiles) << m_recyclingCount << "moves to the Trash were still under way at the end";
    // The workers go first: a move that runs still finishes, queued ones are
    // dropped before anything they point at goes.
    m_moveWorker.reset();
    m_scanWorker.reset();
}

double TrashService::now() const
{
    return m_scheduler.clock().continuousSeconds();
}

void TrashService::setErrorMessage(std::optional<QString> message)
{
    set(m_errorMessage, std::move(message));
}

void TrashService::start()
{
    if (m_running)
        return;
    m_running = true;
    m_watchesMade = false;
    m_watch = std::make_unique<FolderWatch>();
    connect(m_watch.get(), &FolderWatch::folderChanged, this, &TrashService::folderChanged);
    // A volume mounted or unmounted brings or takes its own Trash.
    m_watch->watchMounts();
    connect(m_watch.get(), &FolderWatch::mountsChanged, this, [this] {
        if (m_running)
            requestRefresh(true);
    });
    QPointer<TrashService> weak(this);
    m_poll = m_scheduler.every(
        this, pollInterval,
        [weak] {
            if (weak)
                weak->pollTick();
        },
        pollTolerance);
    notifyChanged();
    requestRefresh(true);
}

void TrashService::stop()
{
    m_running = false;
    ++m_generation;
    m_refreshing = false;
    m_refreshPending = false;
    m_delayedRefresh.cancel();
    m_poll.cancel();
    m_watch.reset();
    notifyChanged();
}

AlertRequest TrashService::emptyConfirmation()
{
    AlertRequest request;
    request.messageText = QCoreApplication::translate(
        "TrashService", "Are you sure you want to permanently erase the items in the Trash?");
    request.informativeText = QCoreApplication::translate("TrashService", "You can’t undo this action.");
    request.buttons = {QCoreApplication::translate("TrashService", "Empty Trash"),
                       QCoreApplication::translate("TrashService", "Cancel")};
    request.iconName = QStringLiteral("user-trash-full");
    request.destructiveButton = 0;
    return request;
}

void TrashService::confirmAndEmpty(const std::function<bool(const AlertRequest&)>& confirm,
                                   const std::function<void()>& willPresentAlert)
{
    if (m_emptying)
        return;
    if (willPresentAlert)
        willPresentAlert();
    if (!confirm || !confirm(emptyConfirmation()))
        return;
    // The tile shows the emptying at once, without an earlier failure.
    ++m_visualRevision;
    m_errorMessage.reset();
    set(m_emptying, true);
    ++m_requestRevision; // a count under way no longer tells
    Trash* trash = &m_trash;
    QPointer<TrashService> weak(this);
    m_moveWorker->run<Trash::Erased>(
        this, [trash] { return trash->eraseAll(); },
        [weak](Trash::Erased erased) {
            if (!weak)
                return;
            TrashService& service = *weak;
            const QList<Error>& failures = erased.failures;
            for (const Error& failure : std::as_const(failures))
                qCWarning(lcFiles) << "Could not erase an item of the Trash:" << failure.message;
            // Also one failure says so: the items that could go are gone.
            if (!failures.isEmpty())
                service.setErrorMessage(QCoreApplication::translate("TrashService", "Some items could not be deleted (%1). %2")
                                            .arg(failures.size())
                                            .arg(failures.first().message));
            // Nothing erased, nothing to draw again before the count.
            if (erased.deleted > 0)
                ++service.m_visualRevision;
            service.set(service.m_emptying, false);
            service.requestRefresh(true);
        });
}

QString TrashService::homeFolder() const { return m_trash.homeFolder(); }

QUrl TrashService::viewURL() const { return m_trash.viewURL(); }

void TrashService::requestRefresh(bool force)
{
    if (m_refreshing) {
        // The count under way is kept, and one more follows it; only a
        // forced request drops what the running one finds.
        m_refreshPending = true;
        if (force)
            ++m_requestRevision;
        return;
    }
    ++m_requestRevision;
    m_refreshing = true;
    const quint64 generation = m_generation;
    const qint64 revision = m_requestRevision;
    const bool visualChange = std::exchange(m_pendingVisualChange, false);
    Trash* trash = &m_trash;
    QPointer<TrashService> weak(this);
    m_scanWorker->run<Scan>(
        this,
        [trash] {
            Scan scan;
            scan.folders = trash->itemFolders();
            scan.birthplaces = trash->birthplaces();
            const Trash::Contents contents = trash->countItems(maximumEntriesPerFolder);
            scan.result = {contents.count > 0, contents.readable, contents.count};
            return scan;
        },
        [weak, generation, revision, visualChange](Scan scan) {
            if (!weak)
                return;
            // A stop or a newer request since: the count may be stale.
            if (generation == weak->m_generation && revision == weak->m_requestRevision)
                weak->applyScan(scan.folders, scan.birthplaces, scan.result, visualChange);
            weak->finishRefresh(generation);
        });
}

void TrashService::applyScan(const QList<NativePath>& folders, const QList<Trash::Birthplace>& birthplaces,
                             const TrashScanResult& result, bool visualChange)
{
    m_lastScan = now();
    const bool visual = result.hasItems != m_isFull || result.count != m_itemCount || visualChange;
    // A recount that finds the Trash as it was tells nobody: every dock would rebuild for it.
    const bool changed = visual || result.readable != m_readable || folders != m_folders;
    if (visual)
        ++m_visualRevision;
    m_folders = folders;
    m_isFull = result.hasItems;
    m_itemCount = result.count;
    m_readable = result.readable;
    if (m_running)
        updateWatches(folders, birthplaces);
    if (changed)
        notifyChanged();
}

void TrashService::finishRefresh(quint64 generation)
{
    if (generation != m_generation)
        return; // a refresh that outlived a stop
    m_refreshing = false;
    if (std::exchange(m_refreshPending, false))
        requestRefresh(false);
}

void TrashService::scheduleRefresh()
{
    if (m_delayedRefresh.isActive())
        return;
    QPointer<TrashService> weak(this);
    m_delayedRefresh.replace(m_scheduler.after(this, watchDelay, [weak] {
        if (!weak)
            return;
        weak->m_delayedRefresh.cancel();
        weak->requestRefresh(false);
    }));
}

void TrashService::updateWatches(const QList<NativePath>& folders, const QList<Trash::Birthplace>& birthplaces)
{
    if (!m_watch)
        return;
    QSet<QString> wanted;
    QHash<QString, QByteArrayList> awaited;
    const auto await = [&awaited](const Trash::Birthplace& place) {
        QByteArrayList& names = awaited[place.folder.toString()];
        for (const QByteArray& name : place.names) {
            if (!names.contains(name))
                names.append(name);
        }
    };
    for (const NativePath& folder : folders) {
        const Trash::Birthplace point = trashWatchPoint(folder);
        if (point.names.isEmpty())
            wanted.insert(point.folder.toString());
        else
            await(point);
    }
    for (const Trash::Birthplace& place : birthplaces)
        await(place);

    for (const QString& watched : m_watch->folders()) {
        if (!wanted.contains(watched))
            m_watch->unwatch(watched);
    }
    const QHash<QString, QByteArrayList> current = m_watch->nameWatches();
    for (auto it = current.cbegin(); it != current.cend(); ++it) {
        if (!awaited.contains(it.key()))
            m_watch->unwatchNames(it.key());
    }
    // One that cannot be watched is tried again at the next count.
    bool added = false;
    const QStringList watched = m_watch->folders();
    for (const QString& folder : std::as_const(wanted)) {
        if (!watched.contains(folder))
            added = m_watch->watch(folder) || added;
    }
    for (auto it = awaited.cbegin(); it != awaited.cend(); ++it) {
        if (current.value(it.key()) != it.value())
            added = m_watch->watchForNames(it.key(), it.value()) || added;
    }
    // What changed between the count and a new watch was seen by neither: a
    // Trash made and filled at once, say. Counted once more; the watches then
    // stay as they are, so this ends.
    if (added && std::exchange(m_watchesMade, true))
        scheduleRefresh();
}

void TrashService::folderChanged(const QString& folder)
{
    if (!m_running)
        return;
    // A write in a Trash folder itself (not an ancestor) redraws the icon
    // even when the count stays.
    for (const NativePath& trashFolder : std::as_const(m_folders)) {
        if (trashFolder.toString() == folder)
            m_pendingVisualChange = true;
    }
    scheduleRefresh();
}

void TrashService::pollTick()
{
    if (!m_readable || now() - m_lastScan >= recountAfter)
        requestRefresh(false);
}

void TrashService::recycle(const QList<QUrl>& urls)
{
    QList<NativePath> paths;
    QSet<NativePath> seen;
    for (const QUrl& url : urls) {
        const NativePath path = NativePath::fromUrl(url).standardized();
        if (path.isEmpty() || seen.contains(path))
            continue;
        seen.insert(path);
        paths.append(path);
    }
    if (paths.isEmpty())
        return;
    ++m_requestRevision; // a count under way no longer tells
    m_errorMessage.reset();
    set(m_recyclingCount, m_recyclingCount + 1);
    Trash* trash = &m_trash;
    QPointer<TrashService> weak(this);
    m_moveWorker->run<QList<Error>>(
        this,
        [trash, paths] {
            QList<Error> failures;
            for (const NativePath& path : paths) {
                if (auto moved = trash->moveToTrash(path); !moved)
                    failures.append(moved.error());
            }
            return failures;
        },
        [weak, count = paths.size()](QList<Error> failures) {
            if (!weak)
                return;
            TrashService& service = *weak;
            for (const Error& failure : std::as_const(failures))
                qCWarning(lcFiles) << "Could not move an item to the Trash:" << failure.message;
            if (failures.size() == 1)
                service.setErrorMessage(failures.first().message);
            else if (!failures.isEmpty())
                service.setErrorMessage(
                    QCoreApplication::translate("TrashService", "%1 of %2 items could not be moved to the Trash. %3")
                        .arg(failures.size())
                        .arg(count)
                        .arg(failures.first().message));
            // Something went in: the tile is full at once, before the count.
            if (failures.size() < count) {
                ++service.m_visualRevision;
                service.m_isFull = true;
            }
            service.set(service.m_recyclingCount, std::max<qint64>(0, service.m_recyclingCount - 1));
            service.requestRefresh(true);
            if (service.m_recyclingCount == 0) {
                const auto waiters = std::exchange(service.m_idleWaiters, {});
                for (const auto& [context, done] : waiters) {
                    if (context)
                        done();
                }
            }
        });
}

void TrashService::whenRecyclingIdle(QObject* context, std::function<void()> done)
{
    if (m_recyclingCount == 0) {
        done();
        return;
    }
    m_idleWaiters.append({ QPointer<QObject>(context), std::move(done) });
}

} // namespace morvick
