#pragma once

#include "foundation/Error.h"

#include <QString>
#include <sys/types.h>

namespace morvick {

// The home folder recorded for a user in the password database. The
// environment (HOME) is deliberately not consulted: another program's files
// are read from where that user's home really is.
Result<QString> homeFromPasswordDatabase(uid_t uid);

// The current user's home from the password database; when the database has
// no entry, Qt's idea of the home folder.
QString realHomeDirectory();

} // namespace morvick
