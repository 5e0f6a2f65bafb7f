#pragma once

#include "platform/ApplicationBundles.h"

#include <functional>

struct _GSettingsBackend;
struct _GSettingsSchemaSource;

namespace morvick {

class DesktopEntries;
struct DesktopEntry;

// The installed applications of a Linux desktop: the desktop entries of the
// XDG application folders that are shown here, each standing for its bundle.
class LinuxApplicationBundles final : public ApplicationBundles {
public:
    // The desktop-file ids the running applications are listed under.
    using RunningIds = std::function<QStringList()>;

    // `running` tells which entries the desktop's windows match now, so that
    // what is pinned is what those windows show as.
    explicit LinuxApplicationBundles(DesktopEntries& entries, RunningIds running = {});

    QStringList installedApplications() const override;
    std::optional<QString> applicationForBundleIdentifier(const QString& bundleIdentifier) const override;
    // The desktop's favourite applications (GNOME's "favorite-apps", on a
    // GNOME-like desktop), else one installed application of each usual
    // kind: web browser, file manager, terminal, text editor, settings.
    std::optional<QStringList> desktopFavourites() const override;
    // What the first start pins for the desktop's favourites: those
    // installed, else (none listed, none installed) the common applications.
    QStringList firstStartPins(const std::optional<QStringList>& favouriteIds) const;
    // The desktop-file ids the desktop's settings list as favourites; none
    // where it keeps no such list. The schemas and the store of settings are
    // the session's unless given.
    static std::optional<QStringList> desktopFavouriteIds(_GSettingsSchemaSource* schemas = nullptr,
                                                          _GSettingsBackend* backend = nullptr);
    // The installed applications of the common kinds, in that order: a
    // running one of a kind rather than another entry of the same kind or
    // program, so its windows and its pinned tile are one.
    QStringList commonApplications() const;
    // Of `chosen` and the entries in `running`, the one to pin: a running one
    // that is the same program (the same executable or window class).
    static const DesktopEntry& preferRunning(const DesktopEntry& chosen, const QList<DesktopEntry>& running);

private:
    // A running entry of the kind, else the first installed one (the plain
    // program of several entries sharing an icon); empty when there is none.
    QString firstOfKind(const std::function<bool(const DesktopEntry&)>& ofKind,
                        const QList<DesktopEntry>& running) const;

    DesktopEntries& m_entries;
    RunningIds m_running;
};

} // namespace morvick
