#pragma once

#include "foundation/Error.h"
#include "platform/PropertyList.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace morvick {

// Application bundles on disk: "<Name>.app/Contents/Info.plist" with its
// information dictionary, and "Contents/Resources" with the icon. The
// simulated desktop lays its applications out the same way, so one reader
// serves both runs. On a Linux desktop an application is its desktop entry
// ("<id>.desktop"), which stands for the bundle: its information is the
// entry's id, name and program under the same keys.
class ApplicationBundles {
public:
    static constexpr const char* errorDomain = "Morvick.Bundles";

    // The folders searched for installed applications, in order.
    explicit ApplicationBundles(QStringList applicationFolders = {});
    virtual ~ApplicationBundles() = default;

    const QStringList& applicationFolders() const { return m_folders; }
    void setApplicationFolders(QStringList folders) { m_folders = std::move(folders); }

    // Whether the path names an application: a bundle ("….app", a trailing
    // "/" allowed) or a desktop entry ("….desktop").
    static bool isApplicationPath(const QString& path);

    static QString infoPlistPath(const QString& bundlePath);
    static QString resourcesPath(const QString& bundlePath);
    // The information dictionary; fails when the bundle or its Info.plist is
    // missing, damaged, or not a dictionary. Read once per FileReadScope.
    static Result<PlistDictionary> infoDictionary(const QString& bundlePath);

    // Each of these reads the bundle afresh, but within a FileReadScope
    // (callers cache what they keep).
    static std::optional<QString> bundleIdentifier(const QString& bundlePath);
    static std::optional<QString> shortVersion(const QString& bundlePath);
    static std::optional<QString> executableName(const QString& bundlePath);
    // The name the file manager shows: the folder's name without one trailing ".app".
    static QString displayName(const QString& bundlePath);
    // The bundle's own name for itself: CFBundleDisplayName, else CFBundleName,
    // else the display name.
    static QString bundleName(const QString& bundlePath);
    // "LSUIElement", then "LSBackgroundOnly": a true Boolean, a non-zero number,
    // or the text "1", "true" or "yes" in any case marks an agent.
    static bool isAgentApplication(const PlistDictionary& info);

    // Application bundles directly inside the folders, and one level down in
    // plain subfolders (such as "Utilities"), in folder order, sorted by name.
    virtual QStringList installedApplications() const;
    // The first installed application with this bundle identifier.
    virtual std::optional<QString> applicationForBundleIdentifier(const QString& bundleIdentifier) const;
    // On a desktop that keeps its own list of favourite applications, or
    // whose applications are its own: what a first start pins, installed
    // ones only. None where the system Dock's arrangement is imported instead.
    virtual std::optional<QStringList> desktopFavourites() const { return std::nullopt; }

private:
    static Result<PlistDictionary> desktopEntryInfo(const QString& entryPath);
    static Result<PlistDictionary> readInfoDictionary(const QString& bundlePath);

    QStringList m_folders;
};

} // namespace morvick
