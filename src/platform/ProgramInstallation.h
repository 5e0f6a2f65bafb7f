#pragma once

#include "foundation/Error.h"

#include <QString>
#include <QStringList>

namespace morvick {

// The copy of this program that is running, and replacing it with a newer one
// at user level. A copy can be replaced only when it is a folder of its own
// that the user owns (a release archive unpacked somewhere in the home
// folder); a copy installed for all users by the system belongs to its
// package manager. Blocking calls; run them off the main thread.
class ProgramInstallation {
public:
    static constexpr const char* errorDomain = "Morvick.Installation";
    // The file at the root of an installation folder that names it as one
    // and holds its version.
    static constexpr const char* markerName = ".morvick-installation";

    enum class Kind {
        // A folder of the user's own: updates replace it.
        UserFolder,
        // Installed by the system's package manager: it updates it.
        System,
        // Anything else: a build folder, a copy without the marker, a folder
        // the user cannot write.
        Unmanaged,
    };
    struct Copy {
        Kind kind = Kind::Unmanaged;
        // The installation folder (holds the marker and bin/); empty unless UserFolder.
        QString root;
        // The program inside it that a restart runs.
        QString executable;
    };

    virtual ~ProgramInstallation() = default;

    virtual Copy runningCopy() const = 0;
    // A new empty folder beside `root`, on the same file system, for an
    // update to be unpacked into.
    virtual Result<QString> makeStagingFolder(const QString& root) = 0;
    // Puts the unpacked `staged` folder in the place of `root` in one step
    // (readers see the old or the new folder, never a mix) and removes the
    // old one. On failure `root` is as it was.
    virtual Status replace(const QString& root, const QString& staged) = 0;
    // Removes a staging folder that will not be installed.
    virtual void discard(const QString& staged) = 0;
    // Starts `executable` with `arguments` once this process has ended.
    virtual Status relaunch(const QString& executable, const QStringList& arguments) = 0;
};

} // namespace morvick
