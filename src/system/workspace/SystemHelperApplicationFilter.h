#pragma once

#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <optional>

namespace morvick {

// Which processes never belong in the dock and where applications really live.
// Pure functions: no state, no file access beyond resolving symbolic links.

// Whether an application's information dictionary declares it a menu-bar agent
// or background-only ("LSUIElement", then "LSBackgroundOnly"; numbers, booleans
// and the texts "1", "true", "yes" in any case count).
bool isAgentApplication(const QVariantMap& information);

// Whether the application is a system helper (agents, authentication and
// Bluetooth servers, framework-internal apps, extensions, XPC services).
// A missing bundle identifier counts as empty text.
bool isSystemHelperApplication(const std::optional<QString>& bundleIdentifier, const QUrl& applicationURL);

// The outer bundle of a wrapped application: for ".../Outer.app/Wrapper/Inner.app"
// answers ".../Outer.app", otherwise none.
std::optional<QUrl> wrapperApplicationURL(const QUrl& applicationURL);

// Whether the application runs from a place that does not last (the temporary
// "/var/folders/" area or a translocated copy).
bool isTransientApplicationLocation(const QUrl& applicationURL);

// The standardized path of a URL with every symbolic link in its existing part
// resolved; the part that does not exist is appended unchanged.
QString resolvedStandardPath(const QUrl& url);
QString resolvedStandardPath(const QString& path);

} // namespace morvick
