#pragma once

#include "foundation/Error.h"

#include <QString>
#include <sys/types.h>

namespace morvick {

// The home folder recorded for a user in the password database.
Result<QString> homeFromPasswordDatabase(uid_t uid);

// The current user's home as every program on this desktop reads it: $HOME
// when it names an absolute path (other programs, the coding agent among
// them, keep their files there), else the password database's.
QString realHomeDirectory();

} // namespace morvick
