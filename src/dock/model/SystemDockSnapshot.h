#pragma once

#include "model/DockPreferences.h"

#include <QList>
#include <QUrl>

namespace morvick {

// The system Dock's arrangement as the import reads it: its settings turned
// into dock preferences (every other field at its default), its applications
// and its file and folder items.
struct SystemDockSnapshot {
    DockPreferences preferences;
    QList<QUrl> pinnedURLs;   // applications, the Finder first
    QList<QUrl> shortcutURLs; // files and folders

    bool operator==(const SystemDockSnapshot&) const = default;

    // The preferences an import applies: the snapshot's, except the choices the
    // system Dock knows nothing about and the user made here (hiding the system
    // Dock, giving it back on quit, animations, the music progress style).
    DockPreferences preferencesKeeping(const DockPreferences& current) const
    {
        DockPreferences result = preferences;
        result.hideSystemDock = current.hideSystemDock;
        result.restoreSystemDockOnExit = current.restoreSystemDockOnExit;
        result.animationsEnabled = current.animationsEnabled;
        result.musicProgressStyle = current.musicProgressStyle;
        return result;
    }
};

} // namespace morvick
