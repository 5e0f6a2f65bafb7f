/*
 * Decides from identifiers and paths whether an application is a system helper, and works out
 * where a wrapped or temporary bundle belongs. The small path helpers at the top work on text
 * only; just the resolved variants follow symbolic links. The helper and wrapper tests use the
 * plain text path, while the transient test uses the resolved one, so a link into a temporary area
 * is noticed too.
 */
#include "system/workspace/SystemHelperApplicationFilter.h"

#include "platform/ApplicationBundles.h"
#include "platform/Files.h"
#include "platform/PropertyList.h"

#include <QDir>
#include <QFileInfo>
#include <QMetaType>

namespace morvick {

namespace {

// Cleaning removes a trailing slash, which bundle URLs often carry; without that the last
// component would be empty. An empty path is kept empty because cleaning must not turn it into a
// folder.
QString standardPath(const QUrl& url)
{
    const QString path = url.isLocalFile() ? url.toLocalFile() : url.path();
    return path.isEmpty() ? path : QDir::cleanPath(path);
}

QString lastComponent(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? path : path.mid(slash + 1);
}

QString lastComponentExtension(const QString& path)
{
    const QString name = lastComponent(path);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A leading dot names a hidden file, not an extension.
    return dot <= 0 ? QString() : name.mid(dot + 1);
}

// Stops at the root: "/Applications" has its slash at 0 and gives "/", as does a name without any
// slash.
QString parentPath(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash <= 0)
        return QStringLiteral("/");
    return path.left(slash);
}

} // namespace

QString resolvedStandardPath(const QString& rawPath)
{
    return Files::resolved(rawPath);
}

QString resolvedStandardPath(const QUrl& url)
{
    return resolvedStandardPath(url.isLocalFile() ? url.toLocalFile() : url.path());
}

bool isAgentApplication(const QVariantMap& information)
{
    // The bundle reader holds the one rule for agent flags.
    const auto dictionary = PlistValue::fromVariant(QVariant(information)).toDictionary();
    // Information that does not convert to a dictionary counts as no agent.
    return dictionary && ApplicationBundles::isAgentApplication(*dictionary);
}

bool isSystemHelperApplication(const std::optional<QString>& bundleIdentifier, const QUrl& applicationURL)
{
    static const QStringList helperIdentifiers {
        QStringLiteral("com.apple.MenuBarAgent"),  QStringLiteral("com.apple.SecurityAgent"),
        QStringLiteral("com.apple.CoreServicesUIAgent"), QStringLiteral("com.apple.CoreAuthUI"),
        QStringLiteral("com.apple.BluetoothUIServer"),
    };
    static const QStringList coreServicesHelpers {
        QStringLiteral("SystemUIServer.app"),   QStringLiteral("ControlCenter.app"),
        QStringLiteral("NotificationCenter.app"), QStringLiteral("WindowManager.app"),
        QStringLiteral("CoreAuthUI.app"),       QStringLiteral("UserNotificationCenter.app"),
        QStringLiteral("BluetoothUIServer.app"),
    };

    // Identifiers are tested first and decide wherever the bundle lies; the path rules below apply
    // only inside the system folders.
    const QString identifier = bundleIdentifier.value_or(QString());
    if (helperIdentifiers.contains(identifier))
        return true;
    if (identifier.startsWith(QLatin1String("com.apple.LocalAuthentication."))
        || identifier.startsWith(QLatin1String("com.apple.AuthenticationServicesUI.")))
        return true;

    const QString path = standardPath(applicationURL);
    if (path.startsWith(QLatin1String("/System/Library/"))) {
        // Both tests are needed: "/PrivateFrameworks/" does not contain "/Frameworks/", because
        // the slash before the word is missing.
        if (path.contains(QLatin1String("/Frameworks/")) || path.contains(QLatin1String("/PrivateFrameworks/")))
            return true;
        const QString extension = lastComponentExtension(path);
        if (extension == QLatin1String("xpc") || extension == QLatin1String("appex"))
            return true;
    }
    if (path.startsWith(QLatin1String("/System/Library/CoreServices/"))) {
        // These names count only under CoreServices. An application elsewhere called
        // "ControlCenter.app" is not filtered by its name.
        const QString name = lastComponent(path);
        if (name.endsWith(QLatin1String("Agent.app")) || coreServicesHelpers.contains(name))
            return true;
    }
    return false;
}

std::optional<QUrl> wrapperApplicationURL(const QUrl& applicationURL)
{
    const QString path = standardPath(applicationURL);
    if (path.isEmpty() || path == QLatin1String("/"))
        return std::nullopt;
    // For "/Applications/Outer.app/Wrapper/Inner.app" the parent ends in "Wrapper", and its own
    // parent "/Applications/Outer.app" has the extension "app", so that is the answer. The
    // extension may be in any case, "Wrapper" may not.
    const QString parent = parentPath(path);
    if (lastComponent(parent) != QLatin1String("Wrapper") || parent == QLatin1String("/"))
        return std::nullopt;
    const QString outer = parentPath(parent);
    if (lastComponentExtension(outer).toLower() != QLatin1String("app"))
        return std::nullopt;
    return QUrl::fromLocalFile(outer);
}

bool isTransientApplicationLocation(const QUrl& applicationURL)
{
    const QString path = resolvedStandardPath(applicationURL);
    // On macOS "/var" is a link to "/private/var", so both spellings are accepted.
    return path.startsWith(QLatin1String("/private/var/folders/")) || path.startsWith(QLatin1String("/var/folders/"))
        || path.contains(QLatin1String("/AppTranslocation/"));
}

} // namespace morvick
