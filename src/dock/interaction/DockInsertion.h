#pragma once

#include <QString>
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
};

} // namespace morvick
