/*
 * Loads and saves the dock's state as values in user defaults, either as string lists or as JSON
 * bytes. Loads are lenient: what cannot be decoded is skipped or replaced by an empty or default
 * value, and the stored value is left alone. Every save ends in write(), which first lets
 * keepUnreadable() copy a damaged value to a side key, then replaces it and remembers the result
 * in m_sound. Each save therefore brings a check that matches its loader. The constructor runs the
 * migration first, so later loads see the copied settings.
 */
#include "model/UserDefaultsDockPersistence.h"

#include "foundation/Decoding.h"
#include "foundation/Logging.h"
#include "platform/Files.h"
#include "platform/PropertyList.h"
#include "platform/UserDefaults.h"

#include <QDir>
#include <QUrl>
#include <algorithm>
#include <QFileInfo>

namespace morvick {

namespace {

QString key(const char* name) { return QString::fromLatin1(name); }

// Full percent-encoding lets a path with spaces or non-ASCII letters pass the strict parsing used
// on reading.
QStringList absoluteStrings(const QList<QUrl>& urls)
{
    QStringList strings;
    strings.reserve(urls.size());
    for (const QUrl& url : urls)
        strings.append(url.toString(QUrl::FullyEncoded));
    return strings;
}

// Drops the decoded value and keeps only success or the error, so decoders with different result
// types fit the one check that writeJson() takes.
template <class T>
Status asStatus(const Result<T>& result)
{
    if (result)
        return {};
    return fail(result.error());
}

// Must accept exactly what loadURLs() accepts. If it were more lenient, an entry skipped on
// loading would vanish at the next save without a copy being kept.
bool isURLString(const QString& string)
{
    return !string.isEmpty() && QUrl(string, QUrl::StrictMode).isValid();
}

// Every entry of a stored URL list reads back; a skipped one would be lost.
bool decodesAsURLs(const PlistValue& value)
{
    const auto strings = value.toStringList();
    // An empty list passes, while a value that is no list of strings fails.
    return strings && std::all_of(strings->cbegin(), strings->cend(), isURLString);
}

bool decodesAsStrings(const PlistValue& value)
{
    return value.toStringList().has_value();
}

// After this many copies of one key, a further bad value is only logged.
constexpr int maximumUnreadableCopies = 1000;

} // namespace

UserDefaultsDockPersistence::UserDefaultsDockPersistence(UserDefaults& defaults, const Files& files,
                                                         std::optional<QString> bundleIdentifier)
    : m_defaults(defaults), m_files(files), m_bundleIdentifier(std::move(bundleIdentifier))
{
    migrateSandboxDefaults();
}

UserDefaultsDockPersistence::~UserDefaultsDockPersistence() = default;

std::optional<QList<QUrl>> UserDefaultsDockPersistence::loadURLs(const QString& key) const
{
    const auto strings = m_defaults.stringListValue(key);
    // A missing list is kept apart from an empty one. Pinned applications hand that difference to
    // the caller; recent applications and shortcuts turn both into an empty list.
    if (!strings)
        return std::nullopt;
    QList<QUrl> urls;
    urls.reserve(strings->size());
    for (const QString& string : *strings) {
        const QUrl url(string, QUrl::StrictMode);
        if (!string.isEmpty() && url.isValid())
            urls.append(url);
    }
    return urls;
}

void UserDefaultsDockPersistence::saveURLs(const QString& key, const QList<QUrl>& urls)
{
    write(key, PlistValue(absoluteStrings(urls)), decodesAsURLs);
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
    write(key(applicationOrderKey), PlistValue(identifiers), decodesAsStrings);
}

std::optional<TimerState> UserDefaultsDockPersistence::loadTimer()
{
    const auto data = m_defaults.dataValue(key(timerKey));
    if (!data)
        return std::nullopt;
    auto timer = TimerState::fromJsonData(*data);
    // A damaged timer reads as no timer, but its bytes stay stored until the next save sets them
    // aside.
    if (!timer)
        return std::nullopt;
    return *timer;
}

void UserDefaultsDockPersistence::saveTimer(const TimerState& timer)
{
    auto data = timer.toJsonData();
    // Runs on the value already in the store, not on the new one: it tells whether the old timer
    // may be overwritten without a copy.
    const auto decodes = [](const PlistValue& stored) {
        const auto bytes = stored.toData();
        return bytes && TimerState::fromJsonData(*bytes).has_value();
    };
    // A timer that cannot be encoded removes the stored one.
    write(key(timerKey), data ? PlistValue(*data) : PlistValue(), decodes);
}

QList<DockAppFolder> UserDefaultsDockPersistence::loadAppFolders()
{
    const auto data = m_defaults.dataValue(key(appFoldersKey));
    if (!data)
        return {};
    // Falls back to no folders. The undecodable bytes are still in place, and the next save moves
    // them to a side key.
    return decodeAppFolders(*data).value_or(QList<DockAppFolder>{});
}

void UserDefaultsDockPersistence::saveAppFolders(const QList<DockAppFolder>& folders)
{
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
    // Unlike the timer, where a failed encoding removes the key, a failure here returns before
    // write() and touches nothing.
    if (!data) {
        // The previous value stays.
        qCWarning(lcStore) << "Dock preferences not saved:" << data.error().message;
        return;
    }
    writeJson(key(preferencesKey), *data,
              [](const QByteArray& stored) { return asStatus(DockPreferences::fromJsonData(stored)); });
}

void UserDefaultsDockPersistence::writeJson(const QString& key, const QByteArray& data,
                                            const std::function<Status(const QByteArray&)>& decodes)
{
    // Capturing by reference is enough, because write() uses the check only during the call and
    // does not store it.
    write(key, PlistValue(data), [&decodes](const PlistValue& stored) {
        const auto bytes = stored.toData();
        return bytes && decodes(*bytes).has_value();
    });
}

QString UserDefaultsDockPersistence::unreadableKey(const QString& key, int copy)
{
    // For "dock.timer", copy 1 is "dock.timer.unreadable" and copy 2 is "dock.timer.unreadable.2".
    const QString first = key + QLatin1String(unreadableSuffix);
    return copy <= 1 ? first : first + QLatin1Char('.') + QString::number(copy);
}

void UserDefaultsDockPersistence::write(const QString& key, const PlistValue& value, const Decodes& decodes)
{
    // Has to come before the replacement, while the old value can still be read.
    keepUnreadable(key, decodes);
    if (value.isNone())
        m_defaults.remove(key);
    else
        m_defaults.set(key, value);
    // Remembers what the store gives back rather than the value passed in, since keepUnreadable()
    // compares against a value read the same way. A change made elsewhere then shows up as a
    // difference.
    m_sound.insert(key, m_defaults.persistentValue(key));
}

void UserDefaultsDockPersistence::keepUnreadable(const QString& key, const Decodes& decodes)
{
    // Checked at every save, not once: the value may break while we run
    // (another process, a hand edit), and each break is kept.
    const PlistValue stored = m_defaults.persistentValue(key);
    // No copy is needed when nothing is stored, when the value is the one last written here, or
    // when it decodes in full. The comparison comes before the decoding because it spares that
    // work in the usual case.
    if (stored.isNone() || m_sound.value(key) == stored || decodes(stored))
        return;
    // Finds the first free side key, stopping early if a copy equals the stored value, so the same
    // damaged value is not kept twice. If no key is free, copy ends at 1001, which the test after
    // the loop detects.
    int copy = 1;
    for (; copy <= maximumUnreadableCopies; ++copy) {
        const PlistValue kept = m_defaults.persistentValue(unreadableKey(key, copy));
        if (kept.isNone())
            break;
        if (kept == stored)
            return; // this very value is kept already
    }
    if (copy > maximumUnreadableCopies) {
        qCWarning(lcStore).noquote() << QStringLiteral("Stored %1 could not be read and too many copies are kept "
                                                       "already; it is replaced without one")
                                            .arg(key);
        // The caller goes on and replaces the value, so a full set of copies does not block
        // saving.
        return;
    }
    const QString sideKey = unreadableKey(key, copy);
    m_defaults.set(sideKey, stored);
    qCWarning(lcStore).noquote()
        << QStringLiteral("Stored %1 could not be read in full; its old value is kept under %2").arg(key, sideKey);
}

QString UserDefaultsDockPersistence::sandboxPreferencesPath(const QString& home, const QString& bundleIdentifier)
{
    return QDir(home).filePath(QStringLiteral("Library/Containers/") + bundleIdentifier
                               + QStringLiteral("/Data/Library/Preferences/") + bundleIdentifier
                               + QStringLiteral(".plist"));
}

void UserDefaultsDockPersistence::migrateSandboxDefaults()
{
    const QString guard = key(migrationKey);
    // An unset guard counts as not yet migrated.
    if (m_defaults.boolValue(guard).value_or(false))
        return;
    // Leaves before the guard is set, so a later start that does have an identifier can still
    // migrate.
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
                // A value already present wins over the older one. Entries are copied without
                // decoding; a damaged one is set aside when its key is next saved.
                if (ours && !m_defaults.contains(it.key()))
                    m_defaults.set(it.key(), it.value());
            }
        }
    }
    // Also reached when there was no file or it did not parse, so the copy is attempted once and
    // later changes to the old file have no effect.
    m_defaults.set(guard, PlistValue(true));
}

} // namespace morvick
