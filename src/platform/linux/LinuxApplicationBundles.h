#pragma once

#include "platform/ApplicationBundles.h"

struct _GSettingsBackend;
struct _GSettingsSchemaSource;

namespace morvick {

class DesktopEntries;

// The installed applications of a Linux desktop: the desktop entries of the
// XDG application folders that are shown here, each standing for its bundle.
class LinuxApplicationBundles final : public ApplicationBundles {
public:
    explicit LinuxApplicationBundles(DesktopEntries& entries);

    QStringList installedApplications() const override;
    std::optional<QString> applicationForBundleIdentifier(const QString& bundleIdentifier) const override;
    // The desktop's favourite applications (GNOME's "favorite-apps"), else
    // the installed default web browser, file manager, terminal and text
    // editor.
    std::optional<QStringList> desktopFavourites() const override;
    // The desktop-file ids the desktop's settings list as favourites; none
    // where it keeps no such list. The schemas and the store of settings are
    // the session's unless given.
    static std::optional<QStringList> desktopFavouriteIds(_GSettingsSchemaSource* schemas = nullptr,
                                                          _GSettingsBackend* backend = nullptr);
    // The installed applications of the common kinds, in that order.
    QStringList commonApplications() const;

private:
    DesktopEntries& m_entries;
};

} // namespace morvick
