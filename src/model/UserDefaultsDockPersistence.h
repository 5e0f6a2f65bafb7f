#pragma once

#include "model/DockPersistence.h"

#include <QHash>
#include <QString>
#include <functional>
#include <optional>

class QByteArray;

namespace morvick {

class Files;
class PlistValue;
class UserDefaults;

// The dock's state in one user-defaults domain, under keys that begin with
// "dock.". Creating it copies, once per user, the settings an older sandboxed
// build kept in its container.
class UserDefaultsDockPersistence final : public DockPersistence {
public:
    static constexpr const char* pinnedAppsKey = "dock.pinnedApps";
    static constexpr const char* recentAppsKey = "dock.recentApps";
    static constexpr const char* shortcutsKey = "dock.shortcuts";
    static constexpr const char* applicationOrderKey = "dock.applicationOrder";
    static constexpr const char* appFoldersKey = "dock.appFolders";
    static constexpr const char* itemConfigurationsKey = "dock.itemConfigurations";
    static constexpr const char* preferencesKey = "dock.preferences";
    static constexpr const char* timerKey = "dock.timer";
    static constexpr const char* migrationKey = "migration.directDistribution";
    // A stored value that does not decode in full is kept under its key plus
    // this suffix before a save replaces it; later ones get a number
    // (".unreadable.2", …), so no copy is ever overwritten.
    static constexpr const char* unreadableSuffix = ".unreadable";
    // The side key of the n-th copy kept for `key` (n from 1).
    static QString unreadableKey(const QString& key, int copy);

    // `files` gives the user's home folder; `bundleIdentifier` names the older
    // build's container (none: no migration, and the guard stays unset).
    UserDefaultsDockPersistence(UserDefaults& defaults, const Files& files,
                                std::optional<QString> bundleIdentifier);
    ~UserDefaultsDockPersistence() override;

    UserDefaults& defaults() const { return m_defaults; }

    std::optional<QList<QUrl>> loadPinnedApplications() override;
    void savePinnedApplications(const QList<QUrl>& urls) override;
    std::optional<TimerState> loadTimer() override;
    void saveTimer(const TimerState& timer) override;
    QList<QUrl> loadRecentApplications() override;
    void saveRecentApplications(const QList<QUrl>& urls) override;
    QList<DockAppFolder> loadAppFolders() override;
    void saveAppFolders(const QList<DockAppFolder>& folders) override;
    QStringList loadApplicationOrder() override;
    void saveApplicationOrder(const QStringList& identifiers) override;
    QList<QUrl> loadShortcuts() override;
    void saveShortcuts(const QList<QUrl>& urls) override;
    DockItemConfigurations loadItemConfigurations() override;
    void saveItemConfigurations(const DockItemConfigurations& configurations) override;
    DockPreferences loadPreferences() override;
    void savePreferences(const DockPreferences& preferences) override;

    // Absent when the key holds no array of strings; strings that are no URL
    // are skipped.
    std::optional<QList<QUrl>> loadURLs(const QString& key) const;
    void saveURLs(const QString& key, const QList<QUrl>& urls);

    // Copies "dock." and "onboarding." keys from the older build's preferences
    // file into these defaults where they hold nothing yet, then sets the guard.
    void migrateSandboxDefaults();
    // "<home>/Library/Containers/<id>/Data/Library/Preferences/<id>.plist"
    static QString sandboxPreferencesPath(const QString& home, const QString& bundleIdentifier);

private:
    using Decodes = std::function<bool(const PlistValue&)>;
    // Replaces a stored value, first keeping aside the one stored now when it
    // does not decode in full (none: the key is removed).
    void write(const QString& key, const PlistValue& value, const Decodes& decodes);
    void keepUnreadable(const QString& key, const Decodes& decodes);
    void writeJson(const QString& key, const QByteArray& data,
                   const std::function<Status(const QByteArray&)>& decodes);

    UserDefaults& m_defaults;
    const Files& m_files;
    std::optional<QString> m_bundleIdentifier;
    // The last value of each key known to decode in full (written by us or
    // checked), so an unchanged value is not decoded again at every save.
    QHash<QString, PlistValue> m_sound;
};

} // namespace morvick
