#pragma once

#include "foundation/Error.h"

#include <QProcessEnvironment>
#include <QString>

namespace morvick {

// The folders a Linux program keeps a user's things in, as the XDG base
// directory rules place them: each variable that is unset, empty or not an
// absolute path takes its usual place inside the home folder. The home folder
// is $HOME as every program reads it; the password database's only when HOME
// is not an absolute path.
struct UserFolders {
    QString home;
    QString configHome; // $XDG_CONFIG_HOME, else <home>/.config
    QString dataHome;   // $XDG_DATA_HOME, else <home>/.local/share
    QString stateHome;  // $XDG_STATE_HOME, else <home>/.local/state
    QString cacheHome;  // $XDG_CACHE_HOME, else <home>/.cache
    QString runtime;    // $XDG_RUNTIME_DIR; empty when unset or relative

    static UserFolders fromEnvironment(const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

    // Morvick's own folders among them.
    QString preferences() const { return configHome + QStringLiteral("/morvick"); }
    QString state() const { return stateHome + QStringLiteral("/morvick"); }
    QString cache() const { return cacheHome + QStringLiteral("/morvick"); }
    // The simulated desktop's world and its dock's state, apart from the real one's.
    QString simulatedDesktop() const { return dataHome + QStringLiteral("/morvick/simulated-desktop"); }

    // Where an earlier Morvick kept the real dock's preferences: inside a
    // simulated system in the data folder.
    QString earlierSystem() const { return dataHome + QStringLiteral("/morvick/simulated-system"); }
    QString earlierPreferencesFolder() const { return earlierSystem() + QStringLiteral("/home/Library/Preferences"); }
    // Where an earlier Morvick kept the real dock's state and history.
    QString earlierState() const { return dataHome + QStringLiteral("/morvick"); }
};

// Moves an earlier Morvick's preferences into `folders.preferences()`, once:
// only while that folder does not exist yet. The files are copied into a
// staging folder beside it, checked, and the staging folder is renamed into
// place in one step; only then are the old files removed. Any failure before
// the rename leaves the old files where they were and nothing new behind.
// The earlier simulated system that held them becomes the simulated desktop's
// own folder when that has none yet. Returns whether anything was moved.
Result<bool> migrateEarlierPreferences(const UserFolders& folders);

// Moves the state file `name` an earlier Morvick kept in
// `folders.earlierState()` to `folders.state()`, once: never over a file
// already there. The file is renamed into place in one step (on another file
// system, copied and checked beside its new place first); any failure leaves
// it where it was. Returns whether it was moved.
Result<bool> migrateEarlierStateFile(const UserFolders& folders, const QString& name);

} // namespace morvick
