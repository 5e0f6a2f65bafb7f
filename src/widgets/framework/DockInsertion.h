#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace morvick {

// Where a drop lands: before or after an item of one section, or (no target)
// at the end of that section.
struct DockInsertion {
    enum class Section { applications, shortcuts };

    std::optional<QString> target; // an application's or a shortcut's id
    bool after = false;
    Section section = Section::applications;

    bool operator==(const DockInsertion&) const = default;

    // "After an item" becomes "before the item that follows it"; after the
    // last item it is the end of the section (after, no target).
    DockInsertion normalized(const QStringList& ids) const
    {
        if (!after || !target)
            return *this;
        const qsizetype index = ids.indexOf(*target);
        if (index < 0)
            return *this;
        if (index + 1 < ids.size())
            return {ids[index + 1], false, section};
        return {std::nullopt, true, section};
    }
};

} // namespace morvick
