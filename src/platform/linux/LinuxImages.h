#pragma once

#include "platform/Images.h"
#include "platform/linux/IconThemeFiles.h"

#include <memory>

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
    ~LinuxImages() override;

    QImage applicationIcon(const QString& bundlePath, QSize pixelSize) const override;
    // Entries are read here; their icons' files are found and drawn on workers.
    void prepareApplicationIcons(const QStringList& bundlePaths, QSize pixelSize) const override;
    // The icon an entry's Icon value names, or null when there is none.
    QImage entryIcon(const QString& icon, QSize pixelSize) const;

private:
    QImage namedIcon(const QString& name, QSize pixelSize) const;
    // The cache's name for a theme icon of the current theme.
    static QString namedIconKey(const QString& name);
    // The name an entry's Icon value looks up in the theme, or empty.
    static QString themeNameOf(const QString& icon);
    void prepareEntryIcon(const QString& icon, QSize pixelSize) const;
    // The theme's file for `name` drawn at `pixelSize`, null when the theme
    // has none; any thread.
    static QImage drawThemeFile(const IconThemeFiles& files, const IconThemeFiles::Setting& setting,
                                const QString& name, QSize pixelSize);

    // Shared with the drawing jobs.
    std::shared_ptr<const IconThemeFiles> m_themeFiles;
};

} // namespace morvick
