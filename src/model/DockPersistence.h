#pragma once

#include "model/DockAppFolder.h"
#include "model/DockItemConfiguration.h"
#include "model/DockPreferences.h"
#include "model/TimerState.h"

#include <QList>
#include <QStringList>
#include <QUrl>
#include <optional>

namespace morvick {

// Where the dock's whole state survives restarts. Loads never fail: a missing
// or damaged value gives its fallback. Each save replaces the whole value.
// Main thread only.
class DockPersistence {
public:
    virtual ~DockPersistence() = default;

    // Absent (not empty) when nothing usable is stored, so the store can tell a
    // first start from a dock the user emptied.
    virtual std::optional<QList<QUrl>> loadPinnedApplications() = 0;
    virtual void savePinnedApplications(const QList<QUrl>& urls) = 0;
    virtual std::optional<TimerState> loadTimer() = 0;
    virtual void saveTimer(const TimerState& timer) = 0;
    virtual QList<QUrl> loadRecentApplications() = 0;
    virtual void saveRecentApplications(const QList<QUrl>& urls) = 0;
    virtual QList<DockAppFolder> loadAppFolders() = 0;
    virtual void saveAppFolders(const QList<DockAppFolder>& folders) = 0;
    virtual QStringList loadApplicationOrder() = 0;
    virtual void saveApplicationOrder(const QStringList& identifiers) = 0;
    virtual QList<QUrl> loadShortcuts() = 0;
    virtual void saveShortcuts(const QList<QUrl>& urls) = 0;
    virtual DockItemConfigurations loadItemConfigurations() = 0;
    virtual void saveItemConfigurations(const DockItemConfigurations& configurations) = 0;
    virtual DockPreferences loadPreferences() = 0;
    virtual void savePreferences(const DockPreferences& preferences) = 0;
};

} // namespace morvick
