/*
 * Holds the one definition behind each category the header declares; the quoted names are what
 * logging rules match. A new category needs a line in both places, or code using it fails to link.
 */
#include "foundation/Logging.h"

namespace morvick {

// Without a stated minimum severity, debug messages are on until a rule turns them off.
Q_LOGGING_CATEGORY(lcApp, "morvick.app")
Q_LOGGING_CATEGORY(lcStore, "morvick.store")
Q_LOGGING_CATEGORY(lcWorkspace, "morvick.workspace")
Q_LOGGING_CATEGORY(lcAutomation, "morvick.automation")
Q_LOGGING_CATEGORY(lcPermissions, "morvick.permissions")
Q_LOGGING_CATEGORY(lcBadges, "morvick.badges")
Q_LOGGING_CATEGORY(lcWindow, "morvick.window")
Q_LOGGING_CATEGORY(lcSession, "morvick.session")
Q_LOGGING_CATEGORY(lcSystemDock, "morvick.systemDock")
Q_LOGGING_CATEGORY(lcPlatform, "morvick.platform")
Q_LOGGING_CATEGORY(lcSim, "morvick.sim")
Q_LOGGING_CATEGORY(lcDefaults, "morvick.defaults")
Q_LOGGING_CATEGORY(lcFiles, "morvick.files")
Q_LOGGING_CATEGORY(lcNotices, "morvick.notices")
Q_LOGGING_CATEGORY(lcLocalisation, "morvick.localisation")

} // namespace morvick
