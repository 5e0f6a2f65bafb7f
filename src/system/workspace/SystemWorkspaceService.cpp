/*
 * Keeps an index of the running applications, builds the dock's application records from it and
 * carries out launch, hide, quit and activation. refreshRunningApplications rebuilds the index by
 * resolved path and by bundle identifier; lookups use it but ask the workspace again before
 * calling a process live. Metadata, resolved paths and resolved bundles are cached, and the
 * refresh discards what is no longer in use. While started, a timer scan finds out which processes
 * own real windows, partly on a worker, and reports changes through a callback. That window set
 * decides whether agents and accessories are shown.
 */
#include "system/workspace/SystemWorkspaceService.h"

#include "foundation/SerialWorker.h"
#include "model/DockApplication.h"
#include "platform/Accessibility.h"
#include "platform/ApplicationBundles.h"
#include "platform/FileReadScope.h"
#include "platform/Files.h"
#include "platform/Images.h"
#include "platform/PropertyList.h"
#include "platform/WindowList.h"
#include "system/session/DesktopActivityGate.h"
#include "system/windows/WindowManagementService.h"
#include "system/workspace/ApplicationIcon.h"
#include "system/workspace/SystemHelperApplicationFilter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include <sys/stat.h>

namespace morvick {

namespace {

Error workspaceError(int code, QString message)
{
    return Error { QString::fromLatin1(SystemWorkspaceService::errorDomain), code, std::move(message) };
}

// What the platform answers for a command on an application that does not run.
Error fileNotFoundError()
{
    return Error{QStringLiteral("NSCocoaErrorDomain"), 4,
                 QCoreApplication::translate("SystemWorkspaceService", "The file doesn’t exist.")};
}

} // namespace

SystemWorkspaceService::SystemWorkspaceService(Dependencies dependencies, QObject* parent)
    : QObject(parent)
    , m_deps(std::move(dependencies))
    , m_metadata(ApplicationMetadataCache::costLimitFor(iconRenderPixelSize()))
    , m_scanWorker(std::make_unique<SerialWorker>(QStringLiteral("Morvick.window-scan")))
{
    // Fills the index at once, so that lookups work before the first outside refresh.
    refreshRunningApplications();
}

SystemWorkspaceService::~SystemWorkspaceService()
{
    // The scan is stopped first, so that a result still on its way fails the generation check. The
    // worker is then destroyed while the other members still exist.
    stopWindowScan();
    m_scanWorker.reset();
}

// ---- Index ------------------------------------------------------------------

std::optional<SystemWorkspaceService::ItemStamp> SystemWorkspaceService::stampOf(const QString& path)
{
    // stat follows links, so the stamp describes the item at the end of the path and not a link on
    // the way to it.
    struct stat status;
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    // Device and inode tell which item it is. The status-change time also moves on a rename or a
    // change of attributes, which the modification time would not show.
    return ItemStamp{quint64(status.st_dev), quint64(status.st_ino), quint32(status.st_mode),
                     qint64(status.st_ctim.tv_sec), qint64(status.st_ctim.tv_nsec)};
}

QString SystemWorkspaceService::resolvedPath(const QUrl& url) const
{
    // An empty result stands for "no key": cachedMetadata returns nothing for it, and the path
    // comparisons below skip it.
    if (!url.isLocalFile())
        return QString();
    const QString path = url.toLocalFile();
    // The bundle of a live process, as the index lists it, is resolved already.
    if (auto it = m_resolvedRunningPaths.constFind(path); it != m_resolvedRunningPaths.constEnd())
        return *it;
    return resolvedLocalPath(path);
}

// Resolving reads every folder and link along the path, and the dock asks
// for the same few hundred paths on every rebuild. A resolution is reused for
// as long as the path still leads to the very item it led to then, unchanged
// (one status read, through all links): a link retargeted anywhere along the
// way, or a bundle moved, renamed or replaced, is noticed. A folder above the
// item renamed and linked back under its old name is not, until the path
// leaves use for a full pass.
QString SystemWorkspaceService::resolvedLocalPath(const QString& path) const
{
    const QString clean = Files::standardized(path);
    if (clean.isEmpty())
        return clean;
    // Read before resolving: a change in between shows at the next check.
    // Within a read scope a missing item is known without another read.
    const bool knownMissing = FileReadScope::current() && !Files::exists(clean);
    const std::optional<ItemStamp> item = knownMissing ? std::nullopt : stampOf(clean);
    auto it = m_resolvedPaths.find(clean);
    // A missing item has no stamp and so does not match, even if an earlier resolution is stored.
    if (it != m_resolvedPaths.end() && item && it->item == *item) {
        // Marks the entry as used in this pass, which keeps refreshRunningApplications from
        // dropping it.
        it->pass = m_pass;
        return it->resolved;
    }
    const QString resolved = Files::resolved(clean);
    if (item)
        m_resolvedPaths.insert(clean, ResolvedPath{resolved, *item, m_pass});
    else if (it != m_resolvedPaths.end())
        m_resolvedPaths.erase(it); // nothing to check a missing item by: resolved afresh each time
    return resolved;
}

// Keeps one entry per process id, valid only while path and identifier are the same, as an id can
// pass to another process. The reference points into m_resolvedBundles, so do not hold it across a
// call that may insert or remove entries.
const SystemWorkspaceService::ResolvedBundle&
SystemWorkspaceService::resolvedBundle(const RunningApplicationInfo& application) const
{
    auto it = m_resolvedBundles.find(application.pid);
    if (it != m_resolvedBundles.end() && it->bundlePath == application.bundlePath
        && it->bundleIdentifier == application.bundleIdentifier)
        return *it;
    ResolvedBundle bundle{application.bundlePath, application.bundleIdentifier, QString(), false};
    if (!application.bundlePath.isEmpty()) {
        bundle.resolved = Files::resolved(application.bundlePath);
        std::optional<QString> identifier;
        // An empty identifier is passed on as missing.
        if (!application.bundleIdentifier.isEmpty())
            identifier = application.bundleIdentifier;
        bundle.isSystemHelper = isSystemHelperApplication(identifier, application.bundleURL());
    }
    return *m_resolvedBundles.insert(application.pid, std::move(bundle));
}

QString SystemWorkspaceService::resolvedBundlePath(const RunningApplicationInfo& application) const
{
    return resolvedBundle(application).resolved;
}

// Looks in the cost-limited cache first and then among the shown records, so a record dropped for
// cost can still be found while it is shown. A hit in the first is also noted in the second, which
// marks it as shown.
std::shared_ptr<const ApplicationMetadata> SystemWorkspaceService::cachedMetadata(const QString& key) const
{
    if (key.isEmpty())
        return nullptr;
    if (auto metadata = m_metadata.object(key)) {
        m_shownMetadata.insert(key, metadata);
        return metadata;
    }
    return m_shownMetadata.object(key);
}

// The index may be older than the process. A process marked as terminated counts as gone even if
// the workspace still lists it; otherwise the workspace is asked about this very id.
bool SystemWorkspaceService::isLive(const RunningApplicationInfo& application) const
{
    if (m_terminatedProcessIDs.contains(application.pid))
        return false;
    const auto fresh = m_deps.workspace.runningApplication(application.pid);
    return fresh && !fresh->isTerminated;
}

bool SystemWorkspaceService::isOwnBundleIdentifier(const QString& bundleIdentifier) const
{
    return bundleIdentifier == m_deps.ownBundleIdentifier; // two missing ones count as equal
}

// Rebuilds the index from one listing. Marks and cached bundles of ended processes go first, then
// a new pass begins, and only then are the tables filled, because filling them uses those caches.
void SystemWorkspaceService::refreshRunningApplications()
{
    const QList<RunningApplicationInfo> listed = m_deps.workspace.runningApplications();
    QSet<int> listedPIDs;
    for (const auto& application : listed)
        listedPIDs.insert(application.pid);
    // A mark lasts only while the id is still listed. Once it has left the list, the id may belong
    // to a new process, which must not inherit the mark.
    m_terminatedProcessIDs.intersect(listedPIDs);
    m_resolvedBundles.removeIf([&](const QHash<int, ResolvedBundle>::iterator& it) {
        return !listedPIDs.contains(it.key()); // the process ended; its id may come back for another
    });
    ++m_pass;
    m_shownMetadata.beginPass();
    // An entry survives one full pass without use: one last used in pass 5 is kept when pass 6
    // begins (5 + 1 < 6 is false) and dropped when pass 7 begins.
    m_resolvedPaths.removeIf(
        [this](const QHash<QString, ResolvedPath>::iterator& it) { return it->pass + 1 < m_pass; });

    QList<RunningApplicationInfo> live;
    QSet<int> livePIDs;
    for (const auto& application : listed) {
        if (application.isTerminated || m_terminatedProcessIDs.contains(application.pid))
            continue;
        live.append(application);
        livePIDs.insert(application.pid);
    }

    // A process once seen as an accessory stays one for as long as it lives.
    m_accessoryProcessIDs.intersect(livePIDs);
    // Policies are only added here, so a process that turns from accessory to regular stays in the
    // set, and isShownAsRunning then wants a window from it.
    for (const auto& application : live)
        if (application.activationPolicy == ActivationPolicy::Accessory)
            m_accessoryProcessIDs.insert(application.pid);

    m_runningByPath.clear();
    m_runningByIdentifier.clear();
    m_resolvedRunningPaths.clear();
    for (const auto& application : live) {
        if (!application.bundlePath.isEmpty()) {
            const QString key = resolvedBundlePath(application);
            m_resolvedRunningPaths.insert(application.bundlePath, key);
            // Several processes may share one bundle; the first in the workspace's order
            // represents it. The identifier table below follows the same rule.
            if (!m_runningByPath.contains(key))
                m_runningByPath.insert(key, application);
        }
    }
    for (const auto& application : live)
        if (!application.bundleIdentifier.isEmpty() && !m_runningByIdentifier.contains(application.bundleIdentifier))
            m_runningByIdentifier.insert(application.bundleIdentifier, application);

    // While the scan runs, its result is the better one because it includes the Accessibility
    // reading, so it is not overwritten with the plain window list.
    if (!m_windowTimer.isActive())
        m_windowPIDs = onScreenWindowOwners();
}

void SystemWorkspaceService::markTerminated(int pid) { m_terminatedProcessIDs.insert(pid); }

// Collects the owners of on-screen windows that look like real ones, judged by the window list
// alone.
QSet<int> SystemWorkspaceService::onScreenWindowOwners() const
{
    QSet<int> owners;
    for (const WindowInfo& window : m_deps.windowList.windows(true)) {
        // Only the normal window layer counts, and fully transparent windows are left out.
        if (window.layer != 0 || !(window.alpha > 0.0))
            continue;
        // Both limits are exclusive: a window of 40 by 30 is ignored, one of 41 by 31 counts.
        // Small panels therefore do not make their application appear.
        if (!(window.bounds.width() > 40.0) || !(window.bounds.height() > 30.0))
            continue;
        if (window.ownerPid <= 0)
            continue; // not a process id this program could act on
        owners.insert(window.ownerPid);
    }
    return owners;
}

// An unreadable or missing dictionary gives an empty map, which callers read as "no flags, no
// identifier".
QVariantMap SystemWorkspaceService::infoDictionary(const QString& bundlePath) const
{
    if (bundlePath.isEmpty())
        return {};
    auto info = ApplicationBundles::infoDictionary(bundlePath);
    if (!info)
        return {};
    return PlistValue(*info).toVariant().toMap();
}

std::optional<QString> SystemWorkspaceService::bundleIdentifierAt(const QString& bundlePath) const
{
    if (bundlePath.isEmpty())
        return std::nullopt;
    auto identifier = ApplicationBundles::bundleIdentifier(bundlePath);
    // An empty identifier becomes none, so that lookups fall back to the path instead of matching
    // other applications without one.
    if (!identifier || identifier->isEmpty())
        return std::nullopt;
    return identifier;
}

// Decides whether a process earns a place among the running applications. The cheap tests on the
// listing come first; the metadata or the bundle's information is read only for what is left.
bool SystemWorkspaceService::isShownAsRunning(const RunningApplicationInfo& application) const
{
    if (application.activationPolicy == ActivationPolicy::Prohibited)
        return false;
    if (isOwnBundleIdentifier(application.bundleIdentifier))
        return false;
    if (application.bundlePath.isEmpty())
        return false;
    const ResolvedBundle& bundle = resolvedBundle(application);
    if (bundle.isSystemHelper)
        return false;
    bool isAgent = false;
    // The cached record spares reading the information dictionary from disk.
    if (auto cached = cachedMetadata(bundle.resolved))
        isAgent = cached->isAgent;
    else
        isAgent = isAgentApplication(infoDictionary(application.bundlePath));
    const bool ownsWindow = m_windowPIDs.contains(application.pid);
    if (application.activationPolicy == ActivationPolicy::Accessory)
        return ownsWindow;
    // A regular application is shown even without a window. One that declares itself an agent, or
    // was once seen as an accessory, is shown only while it owns one.
    return ownsWindow || (!isAgent && !m_accessoryProcessIDs.contains(application.pid));
}

QList<QUrl> SystemWorkspaceService::runningApplicationURLs() const
{
    // Sorted by the paths as listed, which are what the URLs hold.
    QList<const RunningApplicationInfo*> shown;
    // The pointers refer to entries of m_runningByPath, which must not change until the URLs are
    // built.
    for (const auto& application : m_runningByPath)
        if (isShownAsRunning(application))
            shown.append(&application);
    std::sort(shown.begin(), shown.end(), [](const RunningApplicationInfo* a, const RunningApplicationInfo* b) {
        return a->bundlePath < b->bundlePath;
    });
    QList<QUrl> urls;
    urls.reserve(shown.size());
    for (const RunningApplicationInfo* application : std::as_const(shown))
        urls.append(application->bundleURL());
    return urls;
}

std::optional<QString> SystemWorkspaceService::identifierFor(const QUrl& url)
{
    // A cached record settles the question even when it holds no identifier; the bundle is read
    // only if there is no record.
    if (auto cached = cachedMetadata(resolvedPath(url)))
        return cached->bundleIdentifier;
    return url.isLocalFile() ? bundleIdentifierAt(url.toLocalFile()) : std::nullopt;
}

// Finds one process for an application. With an identifier only identifiers are compared; the
// resolved path is used only when there is none, so a copy of the bundle elsewhere still matches.
std::optional<RunningApplicationInfo> SystemWorkspaceService::runningApplication(const QUrl& url)
{
    const QString key = resolvedPath(url);
    const std::optional<QString> identifier = identifierFor(url);
    if (identifier) {
        auto it = m_runningByIdentifier.find(*identifier);
        // If the indexed process has ended, the search goes on below, where another process of the
        // same application may be found.
        if (it != m_runningByIdentifier.end() && isLive(*it))
            return *it;
    }
    // Uses a fresh listing, which also finds applications started since the last refresh of the
    // index.
    for (const auto& application : m_deps.workspace.runningApplications()) {
        if (application.isTerminated || m_terminatedProcessIDs.contains(application.pid))
            continue;
        if (identifier ? application.bundleIdentifier == *identifier
                       : (!key.isEmpty() && !application.bundlePath.isEmpty()
                          && resolvedBundlePath(application) == key))
            return application;
    }
    return std::nullopt;
}

void SystemWorkspaceService::resetApplicationMetadata()
{
    // Both stores must be emptied, otherwise cachedMetadata would go on answering from the shown
    // records. The limit is worked out anew because it depends on the icon size in pixels.
    m_metadata.removeAll();
    m_shownMetadata.removeAll();
    m_metadata.setTotalCostLimit(ApplicationMetadataCache::costLimitFor(iconRenderPixelSize()));
}

// ---- Records and locations --------------------------------------------------

std::shared_ptr<const ApplicationMetadata> SystemWorkspaceService::buildMetadata(const QUrl& url) const
{
    // Reads everything from disk without storing it; makeApplication puts the result into the
    // caches. The identifier stays unset when the bundle has none.
    auto metadata = std::make_shared<ApplicationMetadata>();
    const QString path = url.toLocalFile();
    metadata->name = ApplicationBundles::displayName(path);
    const QVariantMap info = infoDictionary(path);
    const QString identifier = info.value(QStringLiteral("CFBundleIdentifier")).toString();
    if (!identifier.isEmpty())
        metadata->bundleIdentifier = identifier;
    metadata->isAgent = isAgentApplication(info);
    metadata->icon = applicationIcon(url, m_deps.workspace, m_deps.images);
    return metadata;
}

// Prepares in one batch the icons of applications that have no cached record yet. The records
// themselves are still built one by one in makeApplication.
void SystemWorkspaceService::prepareApplications(const QList<QUrl>& urls)
{
    QList<QUrl> missing;
    for (const QUrl& url : urls) {
        if (url.isLocalFile() && !cachedMetadata(resolvedPath(url)))
            missing.append(url);
    }
    if (!missing.isEmpty())
        prepareApplicationIcons(missing, m_deps.workspace, m_deps.images);
}

// Builds the dock record for a URL, or none if there is no such bundle or it is a system helper.
// The file itself is checked only when no cached record exists.
std::optional<DockApplication> SystemWorkspaceService::makeApplication(const QUrl& url, bool isPinned)
{
    const QString key = resolvedPath(url);
    auto metadata = cachedMetadata(key);
    if (!metadata) {
        if (!url.isLocalFile() || !Files::exists(url.toLocalFile()))
            return std::nullopt;
        metadata = buildMetadata(url);
        m_metadata.insert(key, metadata, ApplicationMetadataCache::entryCostFor(iconRenderPixelSize()));
        // Entered here as well as in the limited cache, so the record stays reachable if that
        // cache lets it go.
        m_shownMetadata.insert(key, metadata);
    }

    std::optional<RunningApplicationInfo> instance;
    // The identifier is tried before the path, so an application running from another copy still
    // counts as this one.
    if (metadata->bundleIdentifier) {
        if (auto it = m_runningByIdentifier.find(*metadata->bundleIdentifier); it != m_runningByIdentifier.end())
            instance = *it;
    }
    if (!instance) {
        if (auto it = m_runningByPath.find(key); it != m_runningByPath.end())
            instance = *it;
    }
    // Tested with the identifier from the metadata, which is why it comes after the record was
    // obtained.
    if (isSystemHelperApplication(metadata->bundleIdentifier, url))
        return std::nullopt;

    DockApplication application;
    application.id = DockApplication::identity(url, metadata->bundleIdentifier);
    application.url = url;
    application.bundleIdentifier = metadata->bundleIdentifier;
    // The name the running process reports is preferred; the bundle's display name serves when
    // there is no process or its name is empty.
    application.name = instance && !instance->localizedName.isEmpty() ? instance->localizedName : metadata->name;
    application.icon = metadata->icon;
    // The indexed process may have ended since the refresh, so it is checked again. Its name is
    // still used in that case.
    application.isRunning = instance && isLive(*instance);
    application.isPinned = isPinned;
    return application;
}

// Finds a lasting place for a stored application URL. Tried in turn are the outer bundle of a
// wrapped application, the URL itself, the place known for the identifier, and a search of the
// application folders. If nothing fits, the URL comes back unchanged.
QUrl SystemWorkspaceService::resolveApplicationURL(const QUrl& url, const std::optional<QString>& bundleIdentifier)
{
    if (!url.isLocalFile())
        return url;
    // The outer bundle is taken only if it exists and does not itself lie in a temporary place.
    if (auto wrapper = wrapperApplicationURL(url);
        wrapper && !isTransientApplicationLocation(*wrapper) && Files::exists(wrapper->toLocalFile()))
        return *wrapper;
    const bool exists = Files::exists(url.toLocalFile());
    // A bundle that exists in a temporary place is not accepted yet, since a lasting copy may be
    // known by its identifier.
    if (exists && !isTransientApplicationLocation(url))
        return url;

    // A bundle that is not there has no information to read.
    std::optional<QString> identifier = bundleIdentifier && !bundleIdentifier->isEmpty() ? bundleIdentifier
                                        : exists ? bundleIdentifierAt(url.toLocalFile())
                                                 : std::nullopt;
    if (identifier) {
        if (auto known = m_deps.workspace.urlForApplication(*identifier); known && !known->isEmpty()) {
            const QUrl knownURL = QUrl::fromLocalFile(*known);
            // The known place may itself be an inner bundle, and then the outer one is the answer.
            if (auto wrapper = wrapperApplicationURL(knownURL))
                return *wrapper;
            return knownURL;
        }
    }
    // The search goes by file name alone, so it is left for bundles that are gone. An existing
    // temporary copy keeps its URL.
    if (!exists) {
        if (auto found = scanApplicationFolders(QFileInfo(url.toLocalFile()).fileName()))
            return *found;
    }
    return url;
}

std::optional<QUrl> SystemWorkspaceService::scanApplicationFolders(const QString& applicationName) const
{
    // The name comes from a stored URL: one plain path component, nothing that
    // could climb out of "Wrapper/".
    if (applicationName.isEmpty() || applicationName == QLatin1String(".") || applicationName == QLatin1String("..")
        || applicationName.contains(QLatin1Char('/')))
        return std::nullopt;
    QList<QUrl> found;
    for (const QString& outer : wrappedApplications().value(applicationName)) {
        // Links followed: a wrapped name that leads nowhere is no application.
        if (QFileInfo::exists(outer + QStringLiteral("/Wrapper/") + applicationName))
            found.append(QUrl::fromLocalFile(outer));
    }
    // Only a single match is trusted to be the right one. With two outer bundles holding the same
    // inner name there is no way to choose, so none is returned.
    if (found.size() == 1)
        return found.first();
    return std::nullopt;
}

namespace {

// The wrapped applications of each list of application folders, as listed
// once in a read scope.
struct WrappedApplicationsRead {
    // Keyed by the list of folders, then by inner name; the value lists the outer bundles that
    // hold that name.
    QHash<QStringList, QHash<QString, QStringList>> byFolders;
};

} // namespace

// Maps each name found in a "Wrapper" folder to the outer bundles that contain it. For
// "Outer.app/Wrapper/Inner.app" the key is "Inner.app" and its list holds the path of "Outer.app".
QHash<QString, QStringList> SystemWorkspaceService::wrappedApplications() const
{
    // Within one burst of reads (a load of thousands of stored entries) the
    // folders are listed once; otherwise on every call, as they may change.
    FileReadScope* scope = FileReadScope::current();
    if (scope) {
        const auto& read = scope->kept<WrappedApplicationsRead>().byFolders;
        if (auto known = read.constFind(m_deps.applicationFolders); known != read.cend())
            return *known;
    }
    QHash<QString, QStringList> outerByName;
    for (const QString& folder : m_deps.applicationFolders) {
        const QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
        for (const QString& entry : entries) {
            // Compares the exact lower-case suffix, so only names ending in ".app" are opened.
            if (QFileInfo(entry).suffix() != QLatin1String("app"))
                continue;
            const QString outer = folder + QLatin1Char('/') + entry;
            // An application without a "Wrapper" folder gives an empty list and adds nothing. The
            // System filter also lists links that lead nowhere, which scanApplicationFolders sorts
            // out.
            const QStringList names = QDir(outer + QStringLiteral("/Wrapper"))
                                          .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden);
            for (const QString& name : names)
                outerByName[name].append(outer);
        }
    }
    if (scope)
        scope->kept<WrappedApplicationsRead>().byFolders.insert(m_deps.applicationFolders, outerByName);
    return outerByName;
}

// ---- Window-owner scan ------------------------------------------------------

void SystemWorkspaceService::startWindowScan(std::function<void()> visibilityChanged)
{
    // Starting again replaces the earlier timer and callback, so at most one scan timer runs.
    stopWindowScan();
    m_visibilityChanged = std::move(visibilityChanged);
    QPointer<SystemWorkspaceService> self(this);
    m_windowTimer = m_deps.scheduler.every(
        this, windowScanInterval,
        [self]() {
            if (self)
                self->runWindowScan();
        },
        windowScanTolerance);
    // The first scan runs now, without waiting for an interval to pass.
    runWindowScan();
}

// May be called when no scan runs. Clearing the in-flight flag lets a later start scan at once,
// even if an old job has not yet answered.
void SystemWorkspaceService::stopWindowScan()
{
    m_windowTimer.cancel();
    m_windowTimer = TaskHandle();
    ++m_scanGeneration; // a step in flight publishes nothing
    m_windowScanInFlight = false;
    m_visibilityChanged = nullptr;
}

// Picks the processes whose windows are worth asking about through Accessibility: accessories and
// declared agents. Regular applications are shown without a window, so they need no such check.
bool SystemWorkspaceService::isWindowCandidate(const RunningApplicationInfo& application) const
{
    if (application.activationPolicy == ActivationPolicy::Prohibited)
        return false;
    if (isOwnBundleIdentifier(application.bundleIdentifier))
        return false;
    if (m_accessoryProcessIDs.contains(application.pid))
        return true;
    return isAgentApplication(infoDictionary(application.bundlePath));
}

void SystemWorkspaceService::runWindowScan()
{
    // A tick that falls into a running scan is skipped, so slow applications do not let jobs pile
    // up.
    if (m_deps.gate.suspended() || m_windowScanInFlight)
        return;
    const QList<RunningApplicationInfo> listed = m_deps.workspace.runningApplications();
    QSet<int> pids;
    for (const auto& application : listed)
        pids.insert(application.pid);
    // Choosing candidates may read the information of every bundle, so it is repeated only when
    // the set of process ids differs from the last one.
    if (pids != m_candidateSource) {
        m_candidateSource = pids;
        m_accessoryProcessIDs.intersect(pids);
        for (const auto& application : listed)
            if (application.activationPolicy == ActivationPolicy::Accessory)
                m_accessoryProcessIDs.insert(application.pid);
        m_windowCandidates.clear();
        for (const auto& application : listed)
            if (isWindowCandidate(application))
                m_windowCandidates.append(application.pid);
    }

    m_windowScanInFlight = true;
    // The number ties the result to this scan. If it starts as 5 and a stop raises the counter to
    // 6, the late result no longer matches and is dropped.
    const quint64 generation = ++m_scanGeneration;
    // The window list is read here; only the Accessibility reads, which may
    // wait on slow applications, go to the worker.
    const QSet<int> serverOwners = onScreenWindowOwners();
    const QList<int> candidates = m_windowCandidates;
    // The job captures copies and this pointer but not the service, so it touches none of the
    // members. The Accessibility object must outlive the job.
    Accessibility* accessibility = &m_deps.accessibility;
    m_scanWorker->run<QSet<int>>(
        this,
        [serverOwners, candidates, accessibility]() {
            QSet<int> owners = serverOwners;
            // Without the Accessibility permission the window list alone decides.
            if (!accessibility->isProcessTrusted(false))
                return owners;
            const QString subroleName = QString::fromLatin1(ax::subrole);
            for (int pid : candidates) {
                const AXElement application = accessibility->applicationElement(pid);
                (void)accessibility->setMessagingTimeout(application, windowScanMessagingTimeout);
                auto value = accessibility->copyAttributeValue(application, QString::fromLatin1(ax::windows));
                // When an application does not answer, it is skipped and the verdict of the window
                // list stands for it.
                if (!value)
                    continue;
                const auto windows = value->elements();
                if (!windows)
                    continue;
                bool real = false;
                for (const AXElement& window : *windows) {
                    const auto subrole = accessibility->text(window, subroleName);
                    // Only standard windows and dialogs count as real; a popover or panel with
                    // another subrole does not.
                    if (subrole == QLatin1String("AXStandardWindow") || subrole == QLatin1String("AXDialog")) {
                        real = true;
                        break;
                    }
                }
                // For candidates that answered, Accessibility overrides the window list both ways:
                // a minimized window can add the process, and a mere panel can remove it.
                if (real)
                    owners.insert(pid);
                else
                    owners.remove(pid);
            }
            return owners;
        },
        [this, generation](QSet<int> owners) {
            // Returns without touching the in-flight flag, which may already belong to a newer
            // scan.
            if (generation != m_scanGeneration)
                return; // stopped or restarted meanwhile
            m_windowScanInFlight = false;
            // The callback is called only when the set really changed, not on every tick.
            if (owners == m_windowPIDs)
                return;
            m_windowPIDs = std::move(owners);
            if (m_visibilityChanged)
                m_visibilityChanged();
        });
}

// ---- Commands ---------------------------------------------------------------

WindowManagementService& SystemWorkspaceService::windowControls()
{
    // Created on first use, so nothing is built until a command needs window control.
    if (!m_windowControls)
        m_windowControls = std::make_unique<WindowManagementService>(m_deps.workspace, m_deps.accessibility);
    return *m_windowControls;
}

// Brings up an application. A running one is unhidden and, if a minimized window can be restored,
// that is enough; in every other case it goes through openApplication. A suspended desktop answers
// with the cancelled error.
void SystemWorkspaceService::launch(const QUrl& url, QObject* context, Completion completion)
{
    if (m_deps.gate.suspended()) {
        completion(fail(Error::cancelled()));
        return;
    }
    if (auto instance = runningApplication(url)) {
        (void)m_deps.workspace.unhide(instance->pid);
        if (auto record = makeApplication(url, false); record && windowControls().restoreMinimizedWindow(*record)) {
            completion({});
            return;
        }
    }
    openApplication(url, QPointer<QObject>(context), std::move(completion));
}

// Opens the application or brings its running instance forward, without creating a second one. The
// completion is not called if the service or the context has gone by then.
void SystemWorkspaceService::openApplication(const QUrl& url, QPointer<QObject> context, Completion completion)
{
    OpenConfiguration configuration;
    configuration.activates = true;
    configuration.hides = false;
    configuration.createsNewApplicationInstance = false;
    configuration.allowsRunningApplicationSubstitution = true;
    QPointer<SystemWorkspaceService> self(this);
    m_deps.workspace.openApplication(
        url.toLocalFile(), configuration, this,
        [self, context, completion = std::move(completion)](Result<RunningApplicationInfo> opened) {
            if (!self || !context)
                return;
            if (!opened) {
                completion(fail(opened.error()));
                return;
            }
            // The desktop may have been suspended during the launch. The launch still counts as a
            // success, but nothing is brought to the front.
            if (!self->m_deps.gate.suspended()) {
                (void)self->m_deps.workspace.unhide(opened->pid);
                (void)self->m_deps.workspace.activate(opened->pid);
            }
            completion({});
        });
}

// Lists every process of an application by the same match as runningApplication. Processes marked
// as terminated are included: hide and quit skip them, while forceQuit still acts on them.
QList<RunningApplicationInfo> SystemWorkspaceService::runningInstances(const QUrl& url)
{
    const QString key = resolvedPath(url);
    const std::optional<QString> identifier = identifierFor(url);
    QList<RunningApplicationInfo> instances;
    for (const auto& application : m_deps.workspace.runningApplications()) {
        if (application.isTerminated)
            continue;
        if (identifier ? application.bundleIdentifier == *identifier
                       : (!key.isEmpty() && !application.bundlePath.isEmpty()
                          && resolvedBundlePath(application) == key))
            instances.append(application);
    }
    return instances;
}

void SystemWorkspaceService::hide(const QUrl& url)
{
    // A tile stands for every process of its application: all of them go.
    for (const auto& instance : runningInstances(url))
        if (!m_terminatedProcessIDs.contains(instance.pid))
            (void)m_deps.workspace.hide(instance.pid);
}

// Asks every process to quit and reports one refusal for all. Success means that the requests were
// accepted, or that nothing was running, not that the processes have ended.
Status SystemWorkspaceService::quit(const QUrl& url)
{
    bool refused = false;
    for (const auto& instance : runningInstances(url)) {
        if (m_terminatedProcessIDs.contains(instance.pid))
            continue;
        // The others are still asked when one cannot be.
        if (!m_deps.workspace.mayBeEnded(instance.pid) || instance.pid == m_deps.ownProcessID
            || !m_deps.workspace.terminate(instance.pid))
            refused = true;
    }
    if (refused)
        return fail(workspaceError(quitRefused, quitRefusedMessage()));
    return {};
}

QString WorkspaceService::quitRefusedMessage()
{
    return QCoreApplication::translate("SystemWorkspaceService",
        "The app refused the quit request. It may be waiting for confirmation.", "Quit failure");
}

// Brings the application to the front and then, once checkFrontmost confirms it, hides the others.
// The completion therefore comes only after those checks.
void SystemWorkspaceService::activate(const QUrl& url, QObject* context, Completion completion)
{
    auto instance = runningApplication(url);
    if (!instance) {
        completion(fail(fileNotFoundError()));
        return;
    }
    (void)m_deps.workspace.unhide(instance->pid);
    (void)m_deps.workspace.activate(instance->pid);
    checkFrontmost(instance->pid, 0, QPointer<QObject>(context), std::move(completion));
}

// Repeats the look at the frontmost application, counting up in check, and decides only when check
// reaches activationChecks. Ends without calling the completion if the context is gone.
void SystemWorkspaceService::checkFrontmost(int pid, int check, QPointer<QObject> context, Completion completion)
{
    if (!context)
        return;
    const auto front = m_deps.workspace.frontmostApplication();
    const bool inFront = front && front->pid == pid;
    if (check < activationChecks) {
        // An application already in front moves through the remaining checks without delay; each
        // of them still reads the frontmost application again.
        if (inFront) {
            checkFrontmost(pid, check + 1, context, std::move(completion));
            return;
        }
        QPointer<SystemWorkspaceService> self(this);
        // Activation takes effect with some delay, so a negative reading is not final: the next
        // one follows after activationCheckDelay.
        m_deps.scheduler.after(this, activationCheckDelay,
                               [self, pid, check, context, completion = std::move(completion)]() mutable {
                                   if (self)
                                       self->checkFrontmost(pid, check + 1, context, std::move(completion));
                               });
        return;
    }
    // Nothing has been hidden yet at this point, so a failed activation leaves the other
    // applications as they were.
    if (!inFront) {
        completion(fail(workspaceError(activationFailed,
            QCoreApplication::translate(
                "SystemWorkspaceService", "The app could not be activated. Try again.", "Hide others"))));
        return;
    }
    // Hides only regular applications, and neither the activated process nor this program itself.
    for (const auto& application : m_deps.workspace.runningApplications()) {
        if (application.activationPolicy != ActivationPolicy::Regular || application.pid == pid
            || application.isTerminated || isOwnBundleIdentifier(application.bundleIdentifier))
            continue;
        (void)m_deps.workspace.hide(application.pid);
    }
    completion({});
}

// Ends every process of the application, first through the workspace and then, where that fails,
// by killing the process directly.
Status SystemWorkspaceService::forceQuit(const QUrl& url)
{
    QList<RunningApplicationInfo> targets = runningInstances(url);
    // This program's own process is taken out beforehand. If it was the only target the result is
    // a success, unlike quit, which reports it as a refusal.
    targets.removeIf([this](const RunningApplicationInfo& application) {
        return application.pid == m_deps.ownProcessID;
    });
    // Needed for the comparison at the end: with no targets, 0 failures would equal 0 targets and
    // read as a failure.
    if (targets.isEmpty())
        return {};
    int failures = 0;
    for (const auto& target : targets) {
        // An id nothing may end fails here rather than reach a whole group.
        if (!m_deps.workspace.mayBeEnded(target.pid)) {
            ++failures;
            continue;
        }
        if (m_deps.workspace.forceTerminate(target.pid))
            continue;
        if (!m_deps.workspace.killProcess(target.pid))
            ++failures;
    }
    // Only a complete failure is reported. With three processes of which two could not be ended,
    // the result is still a success.
    if (failures == targets.size())
        return fail(workspaceError(forceQuitFailed,
            QCoreApplication::translate(
                "SystemWorkspaceService", "The system refused to force quit the app.", "Force quit failure")));
    return {};
}

void SystemWorkspaceService::revealInFinder(const QUrl& url)
{
    // Only local files have a place to show, so other URLs are ignored.
    if (!url.isLocalFile())
        return;
    (void)m_deps.workspace.activateFileViewerSelecting({url.toLocalFile()});
}

} // namespace morvick
