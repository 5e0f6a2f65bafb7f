#pragma once

#include "platform/Images.h"

namespace morvick {

// Icons of a Linux desktop: an application whose bundle is a desktop entry
// shows the entry's Icon, a name looked up in the user's icon theme (with
// the themes it inherits and hicolor; LinuxIconTheme picks it) or an
// absolute picture file; without one, the theme's generic application icon.
// Bundles go the usual way.
class LinuxImages final : public Images {
public:
    static constexpr const char* genericApplicationIcon = "application-x-executable";

    LinuxImages();

    QImage applicationIcon(const QString& bundlePath, QSize pixelSize) const override;
    // The icon an entry's Icon value names, or null when there is none.
    QImage entryIcon(const QString& icon, QSize pixelSize) const;

private:
    QImage namedIcon(const QString& name, QSize pixelSize) const;
};

} // namespace morvick
