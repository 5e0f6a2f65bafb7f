/*
 * Turns the system Dock's settings into a snapshot of dock preferences, pinned applications and
 * shortcuts. readSnapshot() picks one source in a fixed order: the desktop's own favourites, the
 * Dock's preference domain, then its preferences file. The domain and the file both go through
 * isImportable() and makeSnapshot(), so they are read alike, whereas favourites fill only the
 * pinned list. Sources are not merged: a key missing from an importable domain is not looked up in
 * the file.
 */
#include "dock/model/SystemDockImportService.h"

#include "platform/ApplicationBundles.h"
#include "platform/Files.h"
#include "platform/UserDefaults.h"

#include <QCoreApplication>
#include <QDir>
#include <algorithm>
#include <cmath>

namespace morvick {

namespace {

const QString finderPath = QStringLiteral("/System/Library/CoreServices/Finder.app");

// Directory URLs compare equal with or without their trailing slash.
QUrl normalized(const QUrl& url) { return url.isLocalFile() ? url.adjusted(QUrl::StripTrailingSlash) : url; }

// tile-data → file-data → _CFURLString; a path or a URL string.
std::optional<QUrl> itemURL(const PlistValue& entry)
{
    // Each level may be missing or of another type; such an entry gives no URL and is skipped by
    // makeSnapshot(), without failing the import.
    const auto tile = entry.value(QStringLiteral("tile-data")).toDictionary();
    if (!tile)
        return std::nullopt;
    const auto file = tile->value(QStringLiteral("file-data")).toDictionary();
    if (!file)
        return std::nullopt;
    const auto string = file->value(QStringLiteral("_CFURLString")).toString();
    if (!string)
        return std::nullopt;
    if (string->startsWith(QLatin1Char('/')))
        return normalized(QUrl::fromLocalFile(*string));
    const QUrl url(*string, QUrl::StrictMode);
    if (string->isEmpty() || !url.isValid())
        return std::nullopt;
    return normalized(url);
}

std::optional<double> finiteNumber(const PlistDictionary& dock, const char* key)
{
    const auto number = dock.value(QString::fromLatin1(key)).toNumber();
    // Infinity and NaN count as missing, so the clamping in makeSnapshot() works on real numbers
    // only.
    if (!number || !std::isfinite(*number))
        return std::nullopt;
    return number;
}

bool boolean(const PlistDictionary& dock, const char* key, bool fallback)
{
    return dock.value(QString::fromLatin1(key)).toBool().value_or(fallback);
}

Error corruptFileError()
{
    return Error{QString::fromLatin1(SystemDockImportService::corruptFileErrorDomain),
                 SystemDockImportService::corruptFileErrorCode,
                 QCoreApplication::translate("SystemDockImportService",
                                             "The file couldn’t be opened because it isn’t in the correct format.")};
}

} // namespace

SystemDockImportService::SystemDockImportService(UserDefaultsStore& defaults, QString home,
                                                 DesktopFavourites favourites)
    : m_defaults(defaults), m_home(std::move(home)), m_favourites(std::move(favourites))
{
}

bool SystemDockImportService::isImportable(const PlistDictionary& dock)
{
    return dock.contains(QStringLiteral("persistent-apps")) || dock.contains(QStringLiteral("tilesize"))
        || dock.contains(QStringLiteral("orientation"));
}

QString SystemDockImportService::preferencesFilePath(const QString& home)
{
    return QDir(home).filePath(QStringLiteral("Library/Preferences/com.apple.dock.plist"));
}

SystemDockSnapshot SystemDockImportService::makeSnapshot(const PlistDictionary& dock)
{
    SystemDockSnapshot snapshot;
    DockPreferences& p = snapshot.preferences;
    // Without a usable tile size the default icon size stays. The scale below divides by the size
    // after clamping, so this has to come first: tilesize 16 becomes 32, and largesize 64 then
    // gives 2.0; tilesize 48 with largesize 128 gives 2.67, cut to 2.5.
    if (const auto tile = finiteNumber(dock, "tilesize"))
        p.iconSize = std::clamp(*tile, 32.0, 96.0);
    if (const auto large = finiteNumber(dock, "largesize"))
        p.magnificationScale = std::clamp(*large / p.iconSize, 1.1, 2.5);
    p.magnification = boolean(dock, "magnification", false);
    p.autoHide = boolean(dock, "autohide", false);
    p.animateOpeningApps = boolean(dock, "launchanim", true);
    p.showIndicators = boolean(dock, "show-process-indicators", true);
    // A missing orientation and an unknown one both end at the bottom.
    const auto orientation = dock.value(QStringLiteral("orientation")).toString();
    p.position = orientation ? dockPositionFromRawValue(*orientation).value_or(DockPosition::bottom)
                             : DockPosition::bottom;

    // Added before the list is read, so the Finder leads and an entry for the same path further
    // down is dropped as a duplicate.
    snapshot.pinnedURLs.append(normalized(QUrl::fromLocalFile(finderPath)));
    const PlistValue apps = dock.value(QStringLiteral("persistent-apps"));
    for (const PlistValue& entry : apps.arrayItems()) {
        const auto url = itemURL(entry);
        if (url && url->isLocalFile() && ApplicationBundles::isApplicationPath(url->toLocalFile())
            && !snapshot.pinnedURLs.contains(*url))
            snapshot.pinnedURLs.append(*url);
    }
    // Only files and folders come over; web links stay behind.
    const PlistValue others = dock.value(QStringLiteral("persistent-others"));
    for (const PlistValue& entry : others.arrayItems()) {
        const auto url = itemURL(entry);
        if (url && url->isLocalFile() && !snapshot.shortcutURLs.contains(*url))
            snapshot.shortcutURLs.append(*url);
    }
    return snapshot;
}

Result<SystemDockSnapshot> SystemDockImportService::readSnapshot() const
{
    // A desktop of its own: its favourites, with the dock's own settings.
    if (const std::optional<QStringList> favourites = m_favourites ? m_favourites() : std::nullopt) {
        // Favourites that are present but empty still count: the result is an empty pinned list,
        // not a fall back to the system Dock. The paths are taken in their order, without the
        // application and duplicate checks of makeSnapshot().
        SystemDockSnapshot snapshot;
        for (const QString& path : *favourites)
            snapshot.pinnedURLs.append(QUrl::fromLocalFile(path));
        return snapshot;
    }
    // A desktop of its own without favourites: nothing of another system is read.
    if (m_home.isEmpty())
        return fail(QString::fromLatin1(Files::errorDomain), Files::NotFound, QStringLiteral("This desktop names no favourites."));
    UserDefaults& domain = m_defaults.domain(QString::fromLatin1(systemDockDomain));
    // Pick up what the system Dock wrote since we last looked.
    (void)domain.synchronize();
    if (isImportable(domain.persistentDomain()))
        return makeSnapshot(domain.persistentDomain());

    // Reached only when the domain holds none of the importable keys. A file that can't be read
    // passes its own error on; one that reads well but is no dictionary, or lacks those keys,
    // gives the corrupt-file error.
    auto parsed = readPropertyListFile(preferencesFilePath(m_home));
    if (!parsed)
        return fail(parsed.error());
    const auto dictionary = parsed->toDictionary();
    if (!dictionary || !isImportable(*dictionary))
        return fail(corruptFileError());
    return makeSnapshot(*dictionary);
}

} // namespace morvick
