#pragma once

#include "foundation/Error.h"
#include "foundation/NativePath.h"

#include <QByteArrayList>
#include <QList>
#include <QString>
#include <QUrl>
#include <sys/types.h>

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
    // Where the file manager shows the Trash to the user, items listed and
    // ready to be put back; by default the home Trash folder itself.
    virtual QUrl viewURL() const;
    // The folders whose entries are the items in the Trash: the home one
    // first, whether it exists yet or not, then those of other volumes.
    virtual QList<NativePath> itemFolders() const = 0;
    // Where a Trash that is not there yet may be made, besides the item
    // folders (whose own making is seen from their nearest existing folder):
    // a folder, and the names whose making in it may bring one (a volume's
    // top folder, say). None by default.
    struct Birthplace {
        NativePath folder;
        QByteArrayList names;
        bool operator==(const Birthplace&) const = default;
    };
    virtual QList<Birthplace> birthplaces() const { return {}; }
    // Moves one item (a link itself, not its target) into the Trash, never
    // replacing anything there; answers where it went.
    virtual Result<NativePath> moveToTrash(const NativePath& path) const = 0;

    struct Contents {
        qint64 count = 0;
        // Every folder could be listed (or did not exist).
        bool readable = true;
        bool operator==(const Contents&) const = default;
    };
    // Counts the items, at most `perFolderLimit` entries read in each folder
    // (".DS_Store" and ".localized" read but not counted). A Trash any level
    // of which is a link, or not a private folder of this user, is not
    // counted: the contents are then not `readable`.
    virtual Contents countItems(int perFolderLimit) const;
    // Erases every item of the Trash (and what records where it came from),
    // never following a link: a Trash any level of which is a link, or not a
    // private folder of this user, is left alone and reported among the
    // failures, each for the user.
    struct Erased {
        qint64 deleted = 0; // items, their records not counted
        QList<Error> failures;
    };
    virtual Erased eraseAll() const;

protected:
    // What the two above do for one Trash: the items in `items`, their
    // records (when the Trash keeps any) in `records`, both inside `root`
    // (which may also be `items` itself); each level must be a private folder
    // of this user.
    struct Layout {
        NativePath root;
        QByteArray items; // empty: the root holds the items
        QByteArray records; // empty: none
    };
    // The Trashes to count and empty; by default each item folder on its own.
    virtual QList<Layout> layouts() const;
    // Whose the Trash folders must be: by default this process's user.
    virtual uid_t ownerId() const;
};

inline std::unexpected<Error> trashError(Trash::ErrorCode code, const QString& message)
{
    return fail(QString::fromLatin1(Trash::errorDomain), int(code), message);
}

} // namespace morvick
