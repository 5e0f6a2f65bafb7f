#pragma once

#include <QString>
#include <optional>

namespace morvick {

// The icon a simulated application shows: the installed icon theme's art for
// the application it stands for, else the theme's generic application icon.
// Nothing is copied: the bundle links to the theme's file.
std::optional<QString> simApplicationIconPath(const QString& bundleIdentifier, const QString& name);

} // namespace morvick
