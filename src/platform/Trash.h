#pragma once

#include "foundation/Error.h"
#include "foundation/NativePath.h"

#include <QList>
#include <QString>

namespace morvick {

// The user's Trash as the file manager knows it: where thrown-away items go,
// and where to look for what it holds. Every call may block on the file
// system; implementations are safe to call from any thread.
class Trash {
public:
    static constexpr const char* errorDomain = "Morvick.Trash";
    enum ErrorCode {
        NotFound = 1,
        // The item is the Trash, lies in it, or holds it.
        NotTrashable = 2,
        // No Trash could be found or made for the item's volume.
        NoTrash = 3,
        MoveFailed = 4,
    };

    virtual ~Trash() = default;

    // The folder the user knows as the Trash (the one on the home volume).
    virtual QString homeFolder() const = 0;
    // The folders whose entries are the items in the Trash: the home one
    // first, whether it exists yet or not, then those of other volumes.
    virtual QList<NativePath> itemFolders() const = 0;
    // Moves one item (a link itself, not its target) into the Trash, never
    // replacing anything there; answers where it went.
    virtual Result<NativePath> moveToTrash(const NativePath& path) const = 0;
};

inline std::unexpected<Error> trashError(Trash::ErrorCode code, const QString& message)
{
    return fail(QString::fromLatin1(Trash::errorDomain), int(code), message);
}

} // namespace morvick
