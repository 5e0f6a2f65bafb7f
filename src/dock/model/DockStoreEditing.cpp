/*
 * Changes what the dock holds: pinned applications, spacers, shortcuts and app folders, plus the
 * import of a system dock. Edits build a new list, pass it to a setter and then save it. Changes
 * to pinned items end in pinnedURLsDidChange, which saves, cleans the recent list and rebuilds the
 * tiles. Position is kept twice, in m_applicationOrder by id and in the sequence of m_pinnedURLs,
 * and placeInApplicationOrder brings both into line.
 */
#include "dock/model/DockStore.h"
#include "model/DockItemURL.h"

#include "dock/model/SystemDockSnapshot.h"
#include "model/DockPersistence.h"
#include "platform/Files.h"
#include "system/workspace/WorkspaceService.h"

#include <QFileInfo>

namespace morvick {

namespace {

bool isApplicationURL(const QUrl& url) { return url.isLocalFile() && hasApplicationExtension(url); }
QString resolvedPath(const QUrl& url) { return Files::resolved(url.isLocalFile() ? url.toLocalFile() : url.path()); }
// The result is compared with shortcut ids, so it has to be formed in the same way as those are.
QString shortcutKey(const QUrl& url)
{
    return url.isLocalFile() ? Files::resolved(url.toLocalFile()) : url.toString(QUrl::FullyEncoded);
}

} // namespace

// --- Pinned identity ---

std::optional<QString> DockStore::pinnedIdentity(const QUrl& url)
{
    // Gives the id that the pinned URL's tile would carry, for matching entries with tiles. It is
    // empty when no application can be made from the URL; such an entry equals no id, so removals
    // by id leave it in the list.
    if (isSpacerURL(url))
        return makeSpacerApplication(url).id;
    if (auto application = m_deps.workspace.makeApplication(url, true))
        return application->id;
    return std::nullopt;
}

QSet<QString> DockStore::pinnedIdentities()
{
    QSet<QString> identities;
    for (const QUrl& url : std::as_const(m_pinnedURLs)) {
        if (auto id = pinnedIdentity(url))
            identities.insert(*id);
    }
    return identities;
}

QUrl DockStore::currentLocation(const DockApplication& application)
{
    return m_deps.workspace.resolveApplicationURL(application.url, application.bundleIdentifier);
}

// Changes the list through its setter but does not save or refresh. Callers have to follow up with
// pinnedURLsDidChange, directly or through placeInApplicationOrder.
void DockStore::appendPinned(const QUrl& url)
{
    QList<QUrl> pinned = m_pinnedURLs;
    pinned.append(url);
    setPinnedURLs(std::move(pinned));
}

// --- Pinned items and spacers ---

void DockStore::pinnedURLsDidChange()
{
    // The last step of each edit to the pinned list. A recent entry is dropped if its application
    // is now pinned or can no longer be made. This happens before the refresh, which reads
    // m_recentURLs. Saving comes first too, so the edit is stored even when a suspended store
    // skips the refresh.
    m_deps.persistence.savePinnedApplications(m_pinnedURLs);
    const QSet<QString> pinned = pinnedIdentities();
    QList<QUrl> recents;
    for (const QUrl& url : std::as_const(m_recentURLs)) {
        const auto application = m_deps.workspace.makeApplication(url, false);
        if (application && !pinned.contains(application->id))
            recents.append(url);
    }
    if (recents != m_recentURLs) {
        m_recentURLs = recents;
        m_deps.persistence.saveRecentApplications(m_recentURLs);
    }
    refreshApplications();
}

void DockStore::addApplications(const QList<QUrl>& urls)
{
    QSet<QString> pinned = pinnedIdentities();
    for (const QUrl& url : urls) {
        if (!isApplicationURL(url))
            continue;
        const auto application = m_deps.workspace.makeApplication(url, true);
        if (!application || pinned.contains(application->id))
            continue;
        // Added at once, so that an application given twice in urls is pinned once.
        pinned.insert(application->id);
        appendPinned(currentLocation(*application));
    }
    pinnedURLsDidChange();
}

// Returns true only if the application was not pinned before. Saving and refreshing are left to
// the caller, who usually places the item next.
bool DockStore::pinApplicationIfNeeded(const DockApplication& application)
{
    for (const QUrl& url : std::as_const(m_pinnedURLs)) {
        if (pinnedIdentity(url) == application.id)
            return false;
    }
    appendPinned(currentLocation(application));
    return true;
}

void DockStore::togglePinned(const DockApplication& application)
{
    // Follows the flag of the tile passed in. Unpinning removes each entry with this id, not just
    // the first.
    if (application.isPinned) {
        QList<QUrl> kept;
        for (const QUrl& url : std::as_const(m_pinnedURLs)) {
            if (pinnedIdentity(url) != application.id)
                kept.append(url);
        }
        setPinnedURLs(std::move(kept));
    } else {
        appendPinned(currentLocation(application));
    }
    pinnedURLsDidChange();
}

void DockStore::addSpacer(DockSpacerKind kind, const std::optional<QString>& target)
{
    const QUrl url = makeSpacerURL(kind);
    appendPinned(url);
    // Pinned first, then placed: this call also sorts, saves and refreshes. Without a target the
    // spacer goes to the end.
    placeInApplicationOrder(url.toString(QUrl::FullyEncoded), target, true);
}

// Each small spacer counts for minus one half, so three of them give -1.5; other tiles add
// nothing.
double DockStore::spacerAdjustment() const
{
    double adjustment = 0;
    for (const DockApplication& application : m_applications) {
        if (isSpacerURL(application.url) && application.url.host() == QLatin1String("small"))
            adjustment -= 0.5;
    }
    return adjustment;
}

// Moves or adds one id in the tile order and makes the change last. With tiles a, b, c, placing a
// after c first leaves b, c, finds c at 1 and inserts at 2, giving b, c, a. An unknown target puts
// the item at the end.
void DockStore::placeInApplicationOrder(const QString& item, const std::optional<QString>& target, bool after)
{
    const QString identifier = item; // may name an entry of the list rebuilt below
    QStringList ids;
    ids.reserve(m_applications.size() + 1);
    for (const DockApplication& application : std::as_const(m_applications)) {
        if (application.id != identifier)
            ids.append(application.id);
    }
    // Looked up after the item was taken out, so the index needs no correction for the gap it
    // left.
    const qsizetype k = target ? ids.indexOf(*target) : -1;
    if (k >= 0)
        ids.insert(after ? k + 1 : k, identifier);
    else
        ids.append(identifier);
    // Merged instead of replaced, so that applications without a tile at the moment keep their
    // stored place. The order may also contain ids that are not pinned; a refresh ignores those.
    m_applicationOrder = mergeStoredOrder(ids, m_applicationOrder);
    m_deps.persistence.saveApplicationOrder(m_applicationOrder);
    // Has to follow the new order, which it sorts by, and precede the save and refresh in the next
    // call.
    reorderPinnedURLs();
    pinnedURLsDidChange();
}

// The tile now at the destination becomes the target, and the direction decides the side. Moving a
// by 1 in a, b, c places it after b, giving b, a, c. A destination outside the list does nothing.
void DockStore::moveApplication(const DockApplication& application, int offset)
{
    qsizetype i = -1;
    for (qsizetype n = 0; n < m_applications.size(); ++n) {
        if (m_applications[n].id == application.id) {
            i = n;
            break;
        }
    }
    if (i < 0)
        return;
    const qsizetype j = i + offset;
    if (j < 0 || j >= m_applications.size())
        return;
    placeInApplicationOrder(application.id, m_applications[j].id, offset > 0);
}

// Sorts the pinned URLs by the rank of their ids in the stored order, or in the tile order if
// nothing is stored. With order a, b and pinned x, b, a the ranks are 2, 1 and 0, so the result is
// a, b, x. It does not save.
void DockStore::reorderPinnedURLs()
{
    QStringList order = m_applicationOrder;
    if (order.isEmpty()) {
        for (const DockApplication& application : std::as_const(m_applications))
            order.append(application.id);
    }
    QHash<QString, qsizetype> rank;
    for (qsizetype i = 0; i < order.size(); ++i) {
        if (!rank.contains(order[i]))
            rank.insert(order[i], i);
    }
    struct Entry {
        qsizetype rank;
        qsizetype previous;
        QUrl url;
    };
    std::vector<Entry> entries;
    entries.reserve(m_pinnedURLs.size());
    for (qsizetype i = 0; i < m_pinnedURLs.size(); ++i) {
        const auto id = pinnedIdentity(m_pinnedURLs[i]);
        // Entries without an identity or a stored place get a rank behind all the others.
        const qsizetype r = id ? rank.value(*id, order.size()) : order.size();
        entries.push_back({r, i, m_pinnedURLs[i]});
    }
    // std::sort does not keep the order of equal elements, so the former position decides between
    // entries of equal rank.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.rank != b.rank ? a.rank < b.rank : a.previous < b.previous;
    });
    QList<QUrl> sorted;
    sorted.reserve(qsizetype(entries.size()));
    for (const Entry& entry : entries)
        sorted.append(entry.url);
    setPinnedURLs(std::move(sorted));
}

// --- Shortcuts ---

void DockStore::saveShortcuts()
{
    QList<QUrl> urls;
    urls.reserve(m_shortcuts.size());
    for (const DockShortcut& shortcut : std::as_const(m_shortcuts))
        urls.append(shortcut.url);
    m_deps.persistence.saveShortcuts(urls);
}

// Appends files and web links that are not there yet and passes over local applications. The set
// of ids grows with each addition, so repeats within urls are caught as well.
void DockStore::addShortcuts(const QList<QUrl>& urls)
{
    QSet<QString> ids;
    for (const DockShortcut& shortcut : std::as_const(m_shortcuts))
        ids.insert(shortcut.id);
    QList<DockShortcut> shortcuts = m_shortcuts;
    bool added = false;
    for (const QUrl& url : urls) {
        const bool accepted = url.isLocalFile() ? !isApplicationURL(url) : DockShortcut::isWebLink(url);
        if (!accepted)
            continue;
        const QString key = shortcutKey(url);
        if (ids.contains(key))
            continue;
        ids.insert(key);
        shortcuts.append(DockShortcut::make(url, m_deps.images));
        added = true;
    }
    if (added)
        setShortcuts(std::move(shortcuts));
    saveShortcuts();
    requestLinkIcons();
}

// Moves an existing shortcut or creates a new one beside the target. With A, B, C, placing C
// before A first takes C out, finds A at 0 and gives C, A, B. False means that the URL is not fit
// for a shortcut or is the target itself.
bool DockStore::placeShortcut(const QUrl& url, const DockShortcut& target, bool after)
{
    if (!url.isLocalFile() && !DockShortcut::isWebLink(url))
        return false;
    if (hasApplicationExtension(url))
        return false;
    const QString key = shortcutKey(url);
    if (key == target.id)
        return false;

    QList<DockShortcut> shortcuts = m_shortcuts;
    std::optional<DockShortcut> moving;
    for (qsizetype i = 0; i < shortcuts.size(); ++i) {
        if (shortcuts[i].id == key) {
            moving = shortcuts.takeAt(i);
            break;
        }
    }
    // An existing shortcut is used again as it is, instead of being made anew from its URL.
    const DockShortcut shortcut = moving ? *moving : DockShortcut::make(url, m_deps.images);
    qsizetype k = shortcuts.size();
    for (qsizetype i = 0; i < shortcuts.size(); ++i) {
        if (shortcuts[i].id == target.id) {
            k = i;
            break;
        }
    }
    const qsizetype count = shortcuts.size();
    // If the target is gone, k equals count; the limit keeps k + 1 from pointing past the end, so
    // either side appends.
    shortcuts.insert(after ? std::min(k + 1, count) : std::min(k, count), shortcut);
    setShortcuts(std::move(shortcuts));
    saveShortcuts();
    return true;
}

// The identifier may refer to an entry of m_shortcuts, as it does when removeItem calls this. It
// must not be read once setShortcuts has replaced the list.
void DockStore::removeShortcut(const QString& identifier)
{
    QList<DockShortcut> kept;
    for (const DockShortcut& shortcut : std::as_const(m_shortcuts)) {
        if (shortcut.id != identifier)
            kept.append(shortcut);
    }
    if (kept.size() != m_shortcuts.size())
        setShortcuts(std::move(kept));
    saveShortcuts();
}

void DockStore::removeItem(const QUrl& url)
{
    if (isSpacerURL(url)) {
        QList<QUrl> kept = m_pinnedURLs;
        kept.removeAll(url);
        setPinnedURLs(std::move(kept));
        pinnedURLsDidChange();
        return;
    }
    const QString path = resolvedPath(url);
    if (!hasApplicationExtension(url)) {
        // A web link is known by its whole URL: its path may look like a
        // file's and must never take a file shortcut with it.
        const QString key = shortcutKey(url);
        for (const DockShortcut& shortcut : std::as_const(m_shortcuts)) {
            if (shortcut.id == key || shortcut.url == url) {
                // This call replaces the list being walked, so the return must follow at once.
                removeShortcut(shortcut.id);
                return;
            }
        }
        return;
    }
    const auto application = m_deps.workspace.makeApplication(url, true);
    QList<QUrl> kept;
    // An entry goes if it matches by path or by application id. The path test still works when no
    // application can be made from the URL; the id test finds the same application pinned under
    // another path.
    for (const QUrl& entry : std::as_const(m_pinnedURLs)) {
        if (entry.isLocalFile() && Files::resolved(entry.toLocalFile()) == path)
            continue;
        if (application && !isSpacerURL(entry) && pinnedIdentity(entry) == application->id)
            continue;
        kept.append(entry);
    }
    setPinnedURLs(std::move(kept));
    pinnedURLsDidChange();
}

// --- App folders ---

std::optional<DockAppFolder> DockStore::createAppFolder(const QString& name, const QList<QUrl>& applications)
{
    // With as many folders as the limit allows, nothing is created and the result is empty.
    if (m_appFolders.size() > maximumAppFolders - 1)
        return std::nullopt;
    QList<QUrl> located;
    for (const QUrl& url : applications)
        located.append(m_deps.workspace.resolveApplicationURL(url, std::nullopt));
    const DockAppFolder folder = DockAppFolder::create(name, located);
    QList<DockAppFolder> folders = m_appFolders;
    folders.append(folder);
    setAppFolders(std::move(folders));
    m_deps.persistence.saveAppFolders(m_appFolders);
    return folder;
}

// The shared route for edits to one folder. The change works on a copy, and if that comes out
// equal, nothing is set or saved. Change functions can therefore refuse an edit by leaving the
// folder alone. An unknown id has no effect.
void DockStore::modifyAppFolder(const QString& folderID, const std::function<void(DockAppFolder&)>& change)
{
    for (qsizetype i = 0; i < m_appFolders.size(); ++i) {
        if (m_appFolders[i].id != folderID)
            continue;
        DockAppFolder copy = m_appFolders[i];
        change(copy);
        if (copy == m_appFolders[i])
            return;
        QList<DockAppFolder> folders = m_appFolders;
        folders[i] = copy;
        setAppFolders(std::move(folders));
        m_deps.persistence.saveAppFolders(m_appFolders);
        return;
    }
}

void DockStore::addApplicationsToFolder(const QString& folderID, const QList<QUrl>& applications)
{
    QList<QUrl> located;
    for (const QUrl& url : applications)
        located.append(m_deps.workspace.resolveApplicationURL(url, std::nullopt));
    modifyAppFolder(folderID, [&located](DockAppFolder& folder) {
        // Existing members stand ahead of the new ones in the list that is normalised.
        folder.applications = DockAppFolder::normalizedApplications(folder.applications + located);
    });
}

void DockStore::renameAppFolder(const QString& folderID, const QString& name)
{
    const QString normalized = DockAppFolder::normalizedName(name);
    modifyAppFolder(folderID, [&normalized](DockAppFolder& folder) { folder.name = normalized; });
}

void DockStore::moveApplicationInFolder(const QString& folderID, int index, int offset)
{
    modifyAppFolder(folderID, [index, offset](DockAppFolder& folder) {
        const qsizetype count = folder.applications.size();
        // Widened before adding, so that a large offset does not overflow int where qsizetype is
        // wider.
        const qsizetype j = qsizetype(index) + offset;
        if (index >= 0 && index < count && j >= 0 && j < count)
            folder.applications.swapItemsAt(index, j);
    });
}

// Only the member's side is resolved here, so the path passed in must be resolved already.
void DockStore::removeApplicationFromFolder(const QString& folderID, const QString& resolvedMemberPath)
{
    modifyAppFolder(folderID, [&resolvedMemberPath](DockAppFolder& folder) {
        folder.applications.removeIf(
            [&](const QUrl& member) { return Files::resolved(member.toLocalFile()) == resolvedMemberPath; });
    });
}

void DockStore::removeAppFolder(const QString& folderID)
{
    QList<DockAppFolder> kept;
    for (const DockAppFolder& folder : std::as_const(m_appFolders)) {
        if (folder.id != folderID)
            kept.append(folder);
    }
    if (kept.size() == m_appFolders.size())
        return;
    setAppFolders(std::move(kept));
    m_deps.persistence.saveAppFolders(m_appFolders);
}

// --- System-Dock import ---

void DockStore::applySystemDockSnapshot(const SystemDockSnapshot& snapshot)
{
    // Replaces pinned items and shortcuts outright instead of adding to them. The preferences are
    // set before the final refresh, since it reads from them which applications to show.
    // m_applicationOrder is not reset here, so stored positions still apply to imported items it
    // knows.
    setPinnedURLs(snapshot.pinnedURLs);
    m_deps.persistence.savePinnedApplications(m_pinnedURLs);
    setPreferences(snapshot.preferencesKeeping(m_preferences));
    QList<DockShortcut> shortcuts;
    for (const QUrl& url : snapshot.shortcutURLs)
        shortcuts.append(DockShortcut::make(url, m_deps.images));
    setShortcuts(std::move(shortcuts));
    m_deps.persistence.saveShortcuts(snapshot.shortcutURLs);
    refreshApplications();
}

} // namespace morvick
