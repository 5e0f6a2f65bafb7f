#pragma once

#include "platform/Trash.h"

#include <QDateTime>
#include <functional>
#include <optional>
#include <sys/types.h>

namespace morvick {

// The freedesktop.org Trash that desktop file managers share. An item on the
// home volume goes to the home Trash (`<data home>/Trash`); an item on another
// volume goes to that volume's own Trash (`<top>/.Trash/<uid>` when the volume
// offers a shared, sticky `.Trash`, else `<top>/.Trash-<uid>`), and to the home
// Trash, copied, only when the volume has none. Each item lies in `files/`
// beside its `info/<name>.trashinfo`, which records where it came from (as
// percent-escaped bytes) and when, so the file manager can put it back.
class LinuxTrash final : public Trash {
public:
    struct Mount {
        NativePath folder;
        QString type;
    };

    // `homeTrash` is the home Trash folder; `mounts` lists the mounted volumes
    // (none given: /proc/self/mountinfo); `now` dates the deletions.
    LinuxTrash(QString homeTrash, uid_t uid, std::function<QList<Mount>()> mounts = {},
        std::function<QDateTime()> now = {});

    // <data home>/Trash: XDG_DATA_HOME when it is set to an absolute path,
    // else .local/share in `home`.
    static QString homeTrashFor(const QString& home);
    // The volumes in a mountinfo table, with escapes in their paths undone.
    static QList<Mount> parseMountTable(const QByteArray& table);
    // Whether a volume of a file-system type may hold a Trash of its own:
    // any but those reached over the network and the kernel's own.
    static bool isLocalVolumeType(const QString& type);

    QString homeFolder() const override { return m_homeTrash; }
    // The file managers' shared view of every Trash ("trash:///"), not the
    // folder with its files/ and info/ inside.
    QUrl viewURL() const override;
    QList<NativePath> itemFolders() const override;
    // The top folders of the local volumes that have no Trash yet and that
    // we may write in (or that offer a shared .Trash): a Trash made there by
    // any program is seen at once.
    QList<Birthplace> birthplaces() const override;
    Result<NativePath> moveToTrash(const NativePath& path) const override;

    // The Trash folder (the one holding files/ and info/) on the volume whose
    // top folder is `top`, made when missing; none when the volume offers none
    // that is safe to use.
    std::optional<NativePath> volumeTrash(const NativePath& top, bool create) const;

protected:
    // The home Trash, then those of the volumes, each with files/ and info/.
    QList<Layout> layouts() const override;
    uid_t ownerId() const override { return m_uid; }

private:
    QList<NativePath> trashFolders() const;
    Result<NativePath> moveInto(const NativePath& trash, const NativePath& item, const QByteArray& recordedPath,
        bool sameVolume) const;
    QList<Mount> mounts() const;

    QString m_homeTrash;
    uid_t m_uid;
    std::function<QList<Mount>()> m_mounts;
    std::function<QDateTime()> m_now;
};

} // namespace morvick
