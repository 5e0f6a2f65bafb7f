#pragma once

#include "platform/Files.h"
#include "platform/Trash.h"

namespace morvick {

// The simulated desktop's Trash: one folder in the simulated home, whose
// entries are the thrown-away items themselves under free names
// ("Notes 2.txt"), as the simulated file manager shows them.
class SimTrash final : public Trash {
public:
    explicit SimTrash(QString folder);

    QString homeFolder() const override { return m_folder; }
    QList<NativePath> itemFolders() const override;
    Result<NativePath> moveToTrash(const NativePath& path) const override;

private:
    QString m_folder;
    Files m_files;
};

} // namespace morvick
