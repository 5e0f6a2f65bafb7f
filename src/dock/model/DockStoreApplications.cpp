/*
 * Builds the list of application tiles and starts or activates the applications behind them.
 * refreshApplications is the centre: it gathers pinned, running and recent applications in that
 * order, sorts the pinned part by the stored order, and sets the new list only when a tile
 * differs. The recent count set at its end marks where the tail of recent tiles begins, which the
 * drop code relies on. Launches pass through the scheduler with a guard per application id. After
 * a quit the same refresh is repeated in timed steps until the application no longer shows as
 * running or the steps run out.
 */
#include "dock/model/DockStore.h"

#include "foundation/Error.h"
#include "integrations/clipboard/ClipboardHistoryService.h"
#include "model/DockPersistence.h"
#include "platform/FileReadScope.h"
#include "platform/Files.h"
#include "system/workspace/WorkspaceService.h"

#include <QCoreApplication>
#include <QPointer>

namespace morvick {

// Puts the items named in the stored order first in sequence, then hangs each unknown item behind
// its neighbour from items. With items a, x, b, y and order b, a the known part is b, a; x follows
// a and y follows b, so the result is b, y, a, x. Stored identifiers that are not among the items
// are ignored, so an order may hold more than is shown.
QStringList applyStoredOrder(const QStringList& items, const QStringList& order)
{
    const QSet<QString> present(items.cbegin(), items.cend());
    QStringList base;
    QSet<QString> placed;
    base.reserve(items.size());
    for (const QString& id : order) {
        // A repeated stored identifier (only from a value edited by hand) counts once.
        if (present.contains(id) && !placed.contains(id)) {
            base.append(id);
            placed.insert(id);
        }
    }
    // Each unknown item follows the item just before it in `items` (the first
    // goes to the front); chains of unknown items keep their order.
    QHash<QString, QString> follower;
    QString frontFollower;
    bool hasFront = false;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QString& id = items[i];
        if (placed.contains(id))
            continue;
        if (i == 0) {
            frontFollower = id;
            hasFront = true;
        } else {
            follower.insert(items[i - 1], id);
        }
        placed.insert(id);
    }
    QStringList result;
    result.reserve(placed.size());
    // Takes id by value because it serves as the cursor along the chain: each step looks up the
    // follower of the item just written.
    auto emitChain = [&](QString id) {
        result.append(id);
        for (auto next = follower.constFind(id); next != follower.constEnd(); next = follower.constFind(id)) {
            id = *next;
            result.append(id);
        }
    };
    if (hasFront)
        emitChain(frontFollower);
    for (const QString& id : std::as_const(base))
        emitChain(id);
    return result;
}

// Folds the order now on screen into the stored one without forgetting stored items that are
// absent at the moment. The two lists swap roles in the final call: the joined list is what gets
// sorted, and current is the order to follow. With order a, gone, b and current b, a the joined
// list is a, gone, b; gone stays behind a, and the result is b, a, gone.
QStringList mergeStoredOrder(const QStringList& current, const QStringList& order)
{
    QStringList extended;
    QSet<QString> known;
    for (const QString& id : order) {
        if (!known.contains(id)) {
            known.insert(id);
            extended.append(id);
        }
    }
    for (const QString& id : current) {
        if (!known.contains(id)) {
            known.insert(id);
            extended.append(id);
        }
    }
    return applyStoredOrder(extended, current);
}

namespace {

// Decides whether a refresh has to replace the list. Icons are compared by cache key, which is
// cheap but tells apart two separately made icons with equal pixels. A field that is not compared
// here does not cause an update on its own.
bool sameTile(const DockApplication& a, const DockApplication& b)
{
    return a.id == b.id && a.url == b.url && a.name == b.name && a.icon.cacheKey() == b.icon.cacheKey()
        && a.isRunning == b.isRunning && a.isPinned == b.isPinned;
}

bool isSpacerScheme(const QUrl& url) { return url.scheme() == QLatin1String(spacerURLScheme); }

} // namespace

void DockStore::refreshApplications()
{
    if (m_isSuspended || desktopInactive())
        return;
    // The run starting now does the work of the pending one.
    m_scheduledRefresh.cancel();
    // Every stored entry is looked at again: their folders are read once.
    const FileReadScope reads;
    m_deps.workspace.refreshRunningApplications();
    const QList<QUrl> running =
        m_preferences.showRunningApps ? m_deps.workspace.runningApplicationURLs() : QList<QUrl>();
    // The icons of records not made yet are drawn on workers meanwhile.
    m_deps.workspace.prepareApplications(m_pinnedURLs + running
                                         + (m_preferences.showRecentApps ? m_recentURLs : QList<QUrl>()));

    // Shared by the three passes below, so the first pass to claim an id keeps it: a pinned
    // application that is also running gets its tile from the pinned pass, and the running pass
    // skips it.
    QSet<QString> used;
    QList<DockApplication> candidates;
    candidates.reserve(m_pinnedURLs.size() + running.size());
    // One set lookup per running application instead of a scan of the pinned list.
    const QSet<QUrl> pinned(m_pinnedURLs.cbegin(), m_pinnedURLs.cend());
    for (const QUrl& url : std::as_const(m_pinnedURLs)) {
        if (auto application = makeApplication(url, true, used))
            candidates.append(std::move(*application));
    }
    for (const QUrl& url : running) {
        if (auto application = makeApplication(url, pinned.contains(url), used))
            candidates.append(std::move(*application));
    }
    QHash<QString, qsizetype> index;
    for (qsizetype i = 0; i < candidates.size(); ++i)
        index.insert(candidates[i].id, i); // ids are unique here: makeApplication dedupes

    QList<QUrl> kept;
    for (const QUrl& url : std::as_const(m_recentURLs)) {
        if (m_deps.files.exists(NativePath::fromUrl(url))) // a link to nothing is gone too
            kept.append(url);
    }
    // Entries whose file is gone are dropped even while recent applications are hidden, and saved
    // only if something was dropped.
    if (kept != m_recentURLs) {
        m_recentURLs = kept;
        m_deps.persistence.saveRecentApplications(m_recentURLs);
    }

    QList<DockApplication> recent;
    if (m_preferences.showRecentApps) {
        for (const QUrl& url : std::as_const(m_recentURLs)) {
            auto application = m_deps.workspace.makeApplication(url, false);
            // The isRunning test is needed besides the set: with showRunningApps off, running
            // applications never enter the set and would turn up here as recent ones.
            if (!application || application->isRunning || used.contains(application->id))
                continue;
            used.insert(application->id);
            recent.append(std::move(*application));
        }
    }

    QStringList pinnedIDs;
    QList<DockApplication> runningPart;
    // Only pinned applications and spacers follow the stored order. Running ones that are not
    // pinned keep the sequence in which the workspace service gave them.
    for (const DockApplication& candidate : std::as_const(candidates)) {
        if (candidate.isPinned || spacerKindFromURL(candidate.url))
            pinnedIDs.append(candidate.id);
        else
            runningPart.append(candidate);
    }

    QList<DockApplication> list;
    list.reserve(candidates.size() + recent.size());
    for (const QString& id : applyStoredOrder(pinnedIDs, m_applicationOrder))
        list.append(candidates[index.value(id)]);
    // The recent tiles must come last, because other methods find them by counting m_recentCount
    // back from the end of m_applications.
    list.append(runningPart);
    list.append(recent);

    bool same = list.size() == m_applications.size();
    for (qsizetype i = 0; same && i < list.size(); ++i)
        same = sameTile(list[i], m_applications[i]);
    if (!same)
        setApplications(std::move(list));
    setRecentCount(int(recent.size()));
    updateAppServices();
}

// Makes a tile and claims its id in usedIDs. The result is empty when the id is already taken or
// the workspace service yields no application. Spacers are recognised by URL scheme first and
// never reach that service.
std::optional<DockApplication> DockStore::makeApplication(const QUrl& url, bool pinned, QSet<QString>& usedIDs)
{
    if (isSpacerScheme(url)) {
        const QString id = url.toString(QUrl::FullyEncoded);
        if (usedIDs.contains(id))
            return std::nullopt;
        usedIDs.insert(id);
        return makeSpacerApplication(url);
    }
    auto application = m_deps.workspace.makeApplication(url, pinned);
    if (!application || usedIDs.contains(application->id))
        return std::nullopt;
    usedIDs.insert(application->id);
    return application;
}

DockApplication DockStore::makeSpacerApplication(const QUrl& url)
{
    DockApplication tile = DockApplication::spacer(url);
    if (url.isLocalFile())
        tile.id = Files::resolved(url.toLocalFile());
    return tile;
}

// URLs that yield no application are left out, so the result can be shorter than the input and its
// positions need not match.
QList<DockApplication> DockStore::makeApplications(const QList<QUrl>& urls)
{
    QList<DockApplication> result;
    for (const QUrl& url : urls) {
        if (auto application = m_deps.workspace.makeApplication(url, false))
            result.append(std::move(*application));
    }
    return result;
}

// Replaces each pinned URL with its resolved location and keeps the first of those that lead to
// the same place. The set of raw URLs saves repeated lookups, while the set of keys catches
// different URLs with one target. Nothing is set or saved if the list comes out unchanged.
void DockStore::sanitizePinnedURLs()
{
    QList<QUrl> cleaned;
    QSet<QString> keys;
    // Work per stored entry stays small: an entry repeated (a list grown by
    // hand or by a fault) is resolved once.
    QSet<QUrl> seen;
    seen.reserve(m_pinnedURLs.size());
    for (const QUrl& url : std::as_const(m_pinnedURLs)) {
        if (seen.contains(url))
            continue;
        seen.insert(url);
        const QUrl location = isSpacerScheme(url) ? url : m_deps.workspace.resolveApplicationURL(url, std::nullopt);
        const QString key = location.isLocalFile() ? Files::resolved(location.toLocalFile())
                                                   : location.toString(QUrl::FullyEncoded);
        if (keys.contains(key))
            continue;
        keys.insert(key);
        cleaned.append(location);
    }
    if (cleaned != m_pinnedURLs) {
        setPinnedURLs(cleaned);
        m_deps.persistence.savePinnedApplications(m_pinnedURLs);
    }
}

int DockStore::extraItemCount() const { return m_clipboard->paused() ? 0 : 1; }

int DockStore::itemCount() const
{
    return int(m_applications.size() + m_appFolders.size() + m_shortcuts.size()) + extraItemCount();
}

// --- Launch, activation, quit refresh ---

void DockStore::launchApplication(const DockApplication& application)
{
    // An id stays in m_openingApplications from here until the launch reports back or is given up,
    // and a second request for it is ignored meanwhile. Each path that ends the launch while the
    // store lives has to remove the id, or the application could not be launched again.
    if (m_isSuspended || desktopInactive())
        return;
    if (m_openingApplications.contains(application.id))
        return; // a launch of the same application is under way
    m_openingApplications.insert(application.id);
    if (willActivateExternalItem)
        willActivateExternalItem();

    QPointer<DockStore> store(this);
    // The tile is captured by value, since the list it came from may be rebuilt before this runs.
    // For the same reason the suspended state is tested a second time inside.
    m_deps.scheduler.after(this, 0.0, [store, application] {
        if (!store)
            return;
        if (store->m_isSuspended || store->desktopInactive()) {
            store->m_openingApplications.remove(application.id);
            return;
        }
        store->m_deps.workspace.launch(application.url, store, [store, application](Status status) {
            if (!store)
                return;
            if (!status) {
                store->setErrorMessage(QCoreApplication::translate("DockStore", "Could not open %1: %2",
                                                                   "Application launch failure")
                                           .arg(application.name, status.error().message));
            }
            store->m_openingApplications.remove(application.id);
        });
    });
}

// The done callback runs on failure too, and even if the store is gone by then; only the error
// message needs the store.
void DockStore::activateApplication(const DockApplication& application, std::function<void()> done)
{
    QPointer<DockStore> store(this);
    m_deps.workspace.activate(application.url, this, [store, done = std::move(done)](Status status) {
        if (store && !status)
            store->setErrorMessage(status.error().message);
        if (done)
            done();
    });
}

bool DockStore::hasQuitRefresh(const QString& applicationID) const
{
    return m_quitRefreshTasks.contains(applicationID);
}

// A newer quit of the same application cancels the older series and starts again from the first
// delay.
void DockStore::refreshAfterQuit(const DockApplication& application)
{
    if (auto previous = m_quitRefreshTasks.take(application.id))
        previous->cancel();
    auto task = std::make_shared<ScopedTask>();
    m_quitRefreshTasks.insert(application.id, task);
    runQuitRefresh(application, 0, task);
}

// Runs one step of the series and schedules the next from inside its own callback. With three
// delays the steps are 0, 1 and 2; after step 2 the test 2 + 1 < 3 fails and the series ends even
// if the application still runs.
void DockStore::runQuitRefresh(const DockApplication& application, int step, std::shared_ptr<ScopedTask> task)
{
    QPointer<DockStore> weak(this);
    // The task holds the callback, so the callback may hold the task only weakly; a strong
    // reference would keep both alive in a cycle. Once the map entry is gone, lock gives null and
    // the step does nothing.
    std::weak_ptr<ScopedTask> weakTask = task;
    task->replace(m_deps.scheduler.after(this, quitRefreshDelays().at(step), [weak, application, step, weakTask] {
        auto task = weakTask.lock();
        if (!weak || !task)
            return;
        weak->refreshApplications();
        const bool stillRunning = std::any_of(weak->m_applications.cbegin(), weak->m_applications.cend(),
                                              [&](const DockApplication& a) {
                                                  return a.id == application.id && a.isRunning;
                                              });
        if (stillRunning && step + 1 < quitRefreshDelays().size()) {
            weak->runQuitRefresh(application, step + 1, task);
            return;
        }
        // Only our own entry goes: a newer quit may have replaced it.
        if (weak->m_quitRefreshTasks.value(application.id) == task)
            weak->m_quitRefreshTasks.remove(application.id);
    }));
}

} // namespace morvick
