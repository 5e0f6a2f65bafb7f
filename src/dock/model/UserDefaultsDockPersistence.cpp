/*
 * Stores the dock's state in user defaults, one key for each kind of data. URL and string lists
 * are kept as lists, while the timer, folders, item configurations and preferences are kept as
 * encoded data. Loads fall back to an empty or default value when nothing readable is stored,
 * except that pinned applications and the timer report none. Because such a fallback could soon be
 * saved over the old value, writeJson() first sets an unreadable one aside. The constructor brings
 * over older sandbox preferences before any load can run.
 */
#include "dock/model/UserDefaultsDockPersistence.h"

#include "foundation/Decoding.h"
#include "foundation/Logging.h"
#include "platform/Files.h"
#include "platform/PropertyList.h"
#include "platform/UserDefaults.h"

#include <QDir>
#include <QFileInfo>

namespace morvick {

namespace {

QString key(const char* name) { return QString::fromLatin1(name); }

QStringList absoluteStrings(const QList<QUrl>& urls)
{
    QStringList strings;
    strings.reserve(urls.size());
    // Full encoding matches the strict parsing in loadURLs(): a space is written as "%20" and
    // reads back as the same URL.
    for (const QUrl& url : urls)
        strings.append(url.toString(QUrl::FullyEncoded));
    return strings;
}

// Drops the decoded value and keeps only success or the error, so decoders with different results
// fit the one check that writeJson() takes.
template <class T>
Status asStatus(const Result<T>& result)
{
    if (result)
        return {};
    return fail(result.error());
}

} // namespace

UserDefaultsDockPersistence::UserDefaultsDockPersistence(UserDefaults& defaults, const Files& files,
                                                         std::optional<QString> bundleIdentifier)
    : m_defaults(defaults), m_files(files), m_bundleIdentifier(std::move(bundleIdentifier))
{
    migrateSandboxDefaults();
}

UserDefaultsDockPersistence::~UserDefaultsDockPersistence() = default;

// None means that no list is stored, which differs from a stored empty list.
// loadPinnedApplications() passes this difference on, while the recent applications and shortcuts
// turn both into an empty list.
std::optional<QList<QUrl>> UserDefaultsDockPersistence::loadURLs(const QString& key) const
{
    const auto strings = m_defaults.stringListValue(key);
    if (!strings)
        return std::nullopt;
    QList<QUrl> urls;
    urls.reserve(strings->size());
    for (const QString& string : *strings) {
        // A string that is no valid URL is left out on its own; the rest of the list still loads
        // in its order.
        const QUrl url(string, QUrl::StrictMode);
        if (!string.isEmpty() && url.isValid())
            urls.append(url);
    }
    return urls;
}

void UserDefaultsDockPersistence::saveURLs(const QString& key, const QList<QUrl>& urls)
{
    m_defaults.set(key, PlistValue(absoluteStrings(urls)));
}

std::optional<QList<QUrl>> UserDefaultsDockPersistence::loadPinnedApplications()
{
    return loadURLs(key(pinnedAppsKey));
}
void UserDefaultsDockPersistence::savePinnedApplications(const QList<QUrl>& urls) { saveURLs(key(pinnedAppsKey), urls); }

QList<QUrl> UserDefaultsDockPersistence::loadRecentApplications()
{
    return loadURLs(key(recentAppsKey)).value_or(QList<QUrl>{});
}
void UserDefaultsDockPersistence::saveRecentApplications(const QList<QUrl>& urls) { saveURLs(key(recentAppsKey), urls); }

QList<QUrl> UserDefaultsDockPersistence::loadShortcuts() { return loadURLs(key(shortcutsKey)).value_or(QList<QUrl>{}); }
void UserDefaultsDockPersistence::saveShortcuts(const QList<QUrl>& urls) { saveURLs(key(shortcutsKey), urls); }

QStringList UserDefaultsDockPersistence::loadApplicationOrder()
{
    return m_defaults.stringListValue(key(applicationOrderKey)).value_or(QStringList{});
}
void UserDefaultsDockPersistence::saveApplicationOrder(const QStringList& identifiers)
{
    m_defaults.set(key(applicationOrderKey), PlistValue(identifiers));
}

std::optional<TimerState> UserDefaultsDockPersistence::loadTimer()
{
    const auto data = m_defaults.dataValue(key(timerKey));
    if (!data)
        return std::nullopt;
    auto timer = TimerState::fromJsonData(*data);
    if (!timer)
        return std::nullopt;
    return *timer;
}

void UserDefaultsDockPersistence::saveTimer(const TimerState& timer)
{
    auto data = timer.toJsonData();
    if (!data) {
        // A timer that can't be encoded removes the old entry, so the next start doesn't bring
        // back a timer that is no longer current. savePreferences() does the opposite and keeps
        // the old value.
        m_defaults.remove(key(timerKey));
        return;
    }
    m_defaults.set(key(timerKey), PlistValue(*data));
}

QList<DockAppFolder> UserDefaultsDockPersistence::loadAppFolders()
{
    const auto data = m_defaults.dataValue(key(appFoldersKey));
    if (!data)
        return {};
    return decodeAppFolders(*data).value_or(QList<DockAppFolder>{});
}

void UserDefaultsDockPersistence::saveAppFolders(const QList<DockAppFolder>& folders)
{
    // The decoder passed along is the one loadAppFolders() uses, so the check rejects exactly what
    // that load would have fallen back from.
    writeJson(key(appFoldersKey), encodeAppFolders(folders),
              [](const QByteArray& data) { return asStatus(decodeAppFolders(data)); });
}

DockItemConfigurations UserDefaultsDockPersistence::loadItemConfigurations()
{
    const auto data = m_defaults.dataValue(key(itemConfigurationsKey));
    if (!data)
        return {};
    return decodeItemConfigurations(*data).value_or(DockItemConfigurations{});
}

void UserDefaultsDockPersistence::saveItemConfigurations(const DockItemConfigurations& configurations)
{
    writeJson(key(itemConfigurationsKey), encodeItemConfigurations(configurations),
              [](const QByteArray& data) { return asStatus(decodeItemConfigurations(data)); });
}

DockPreferences UserDefaultsDockPersistence::loadPreferences()
{
    const auto data = m_defaults.dataValue(key(preferencesKey));
    if (!data)
        return {};
    return DockPreferences::fromJsonData(*data).value_or(DockPreferences{});
}

void UserDefaultsDockPersistence::savePreferences(const DockPreferences& preferences)
{
    auto data = preferences.toJsonData();
    if (!data) {
        // The previous value stays.
        qCWarning(lcStore) << "Dock preferences not saved:" << data.error().message;
        return;
    }
    writeJson(key(preferencesKey), *data,
              [](const QByteArray& stored) { return asStatus(DockPreferences::fromJsonData(stored)); });
}

// Checks the stored value only before the first write of a key by this object; later writes
// replace data that this object wrote itself. The decoder is used on the old value, not on the new
// data.
void UserDefaultsDockPersistence::writeJson(const QString& key, const QByteArray& data,
                                            const std::function<Status(const QByteArray&)>& decodes)
{
    if (!m_checkedBeforeWrite.contains(key)) {
        m_checkedBeforeWrite.insert(key);
        // A value the loads fell back from would be lost for good by this write:
        // keep it aside so it can still be looked at or repaired.
        const PlistValue stored = m_defaults.persistentValue(key);
        // With nothing stored there is nothing to keep, and the write goes straight ahead.
        if (stored.isValid()) {
            std::optional<Error> problem;
            if (const auto bytes = stored.toData()) {
                if (Status decoded = decodes(*bytes); !decoded)
                    problem = decoded.error();
            } else {
                // A value of another type has to be caught as well: the loads ask for data, so
                // they would have fallen back from it too.
                problem = Error{QString::fromLatin1(decodingErrorDomain), int(DecodingError::WrongType), QStringLiteral("The stored value is not data.")};
            }
            if (problem) {
                // The copy is written before the key itself is overwritten below. It holds the
                // value as it was stored, and an older copy under the same side key is replaced.
                const QString sideKey = key + QLatin1String(unreadableSuffix);
                m_defaults.set(sideKey, stored);
                qCWarning(lcStore).noquote() << QStringLiteral("Stored %1 could not be read (%2); its old value is kept under %3")
                                                    .arg(key, problem->message, sideKey);
            }
        }
    }
    m_defaults.set(key, PlistValue(data));
}

// The identifier appears twice, as the container's folder and as the file name:
// "<home>/Library/Containers/<id>/Data/Library/Preferences/<id>.plist".
QString UserDefaultsDockPersistence::sandboxPreferencesPath(const QString& home, const QString& bundleIdentifier)
{
    return QDir(home).filePath(QStringLiteral("Library/Containers/") + bundleIdentifier
                               + QStringLiteral("/Data/Library/Preferences/") + bundleIdentifier
                               + QStringLiteral(".plist"));
}

void UserDefaultsDockPersistence::migrateSandboxDefaults()
{
    const QString guard = key(migrationKey);
    if (m_defaults.boolValue(guard).value_or(false))
        return;
    // Without an identifier no path can be built. The guard stays unset here, so a later start
    // that has one still migrates.
    if (!m_bundleIdentifier || m_bundleIdentifier->isEmpty())
        return;

    const QString path = sandboxPreferencesPath(m_files.homeDirectory(), *m_bundleIdentifier);
    if (QFileInfo::exists(path)) {
        auto parsed = readPropertyListFile(path);
        if (!parsed)
            qCInfo(lcStore) << "Older preferences not migrated:" << parsed.error().message;
        else if (parsed->type() == PlistValue::Type::Dictionary) {
            const PlistDictionary& entries = parsed->dictionaryItems();
            for (auto it = entries.begin(); it != entries.end(); ++it) {
                const bool ours = it.key().startsWith(QLatin1String("dock."))
                    || it.key().startsWith(QLatin1String("onboarding."));
                // A value already present wins over the older one. Entries are copied undecoded,
                // so one that turns out unreadable meets the usual fallback on load and, for those
                // saved through writeJson(), its check on the first write.
                if (ours && !m_defaults.contains(it.key()))
                    m_defaults.set(it.key(), it.value());
            }
        }
    }
    // Set after the copying and also when the file is missing or can't be read, so the migration
    // is tried once. Otherwise a key removed later would return from the old file at the next
    // start.
    m_defaults.set(guard, PlistValue(true));
}

} // namespace morvick
