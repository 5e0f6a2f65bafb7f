#pragma once

#include "dock/model/SystemDockSnapshot.h"
#include "foundation/Error.h"
#include "platform/PropertyList.h"

#include <QStringList>
#include <functional>
#include <optional>

namespace morvick {

class UserDefaultsStore;

// Reads the system Dock's preferences: its domain first, its preferences file
// when the domain holds nothing importable. Main thread only.
class SystemDockImportService {
public:
    static constexpr const char* systemDockDomain = "com.apple.dock";
    // What the file manager reports for a file it cannot make sense of.
    static constexpr const char* corruptFileErrorDomain = "NSCocoaErrorDomain";
    static constexpr int corruptFileErrorCode = 259;

    // The desktop's own favourite applications (their paths), where it has
    // its own applications; none where the system Dock is imported.
    using DesktopFavourites = std::function<std::optional<QStringList>()>;

    // `home`: the home folder whose Library holds the system Dock's file.
    SystemDockImportService(UserDefaultsStore& defaults, QString home, DesktopFavourites favourites = {});

    // A file or property-list error when neither source can be read, and the
    // corrupt-file error when the file holds nothing importable.
    Result<SystemDockSnapshot> readSnapshot() const;

    // At least one of "persistent-apps", "tilesize" and "orientation".
    static bool isImportable(const PlistDictionary& dock);
    static SystemDockSnapshot makeSnapshot(const PlistDictionary& dock);
    // "<home>/Library/Preferences/com.apple.dock.plist"
    static QString preferencesFilePath(const QString& home);

private:
    UserDefaultsStore& m_defaults;
    QString m_home;
    DesktopFavourites m_favourites;
};

} // namespace morvick
