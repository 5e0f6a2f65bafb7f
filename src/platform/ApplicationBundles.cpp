/*
 * Answers questions about applications on disk: whether a path names one, what its information
 * says, and which are installed. The text lookups and bundleName() go through infoDictionary(),
 * which returns the current read scope's kept result or calls readInfoDictionary(). That step
 * reads either a desktop entry or a bundle folder and hands back one dictionary shape, so the
 * callers need not tell them apart. Errors travel as Result up to the lookups, which turn them
 * into none or a fallback name.
 */
#include "platform/ApplicationBundles.h"

#include "platform/FileReadScope.h"
#include "platform/linux/DesktopEntries.h"

#include <QDir>
#include <QFileInfo>

namespace morvick {

namespace {

// Case-sensitive, as displayName() is when it strips the same ending.
bool isBundleName(const QString& name)
{
    return name.endsWith(QLatin1String(".app"));
}

// An unreadable bundle, a value that is not text and an empty text all end as none, so callers
// have a single case to handle.
std::optional<QString> stringEntry(const QString& bundlePath, const char* key)
{
    auto info = ApplicationBundles::infoDictionary(bundlePath);
    if (!info)
        return std::nullopt;
    auto text = info->value(QString::fromLatin1(key)).toString();
    if (!text || text->isEmpty())
        return std::nullopt;
    return text;
}

} // namespace

ApplicationBundles::ApplicationBundles(QStringList applicationFolders)
    : m_folders(std::move(applicationFolders))
{
}

// Judges the spelling of the path alone; nothing has to exist on disk. "/Apps/Foo.APP//" loses
// both slashes, its suffix becomes "app", and the answer is true.
bool ApplicationBundles::isApplicationPath(const QString& path)
{
    QString trimmed = path;
    // The size test keeps a lone "/" from being cut to an empty path.
    while (trimmed.size() > 1 && trimmed.endsWith(QLatin1Char('/')))
        trimmed.chop(1);
    const QString extension = QFileInfo(trimmed).suffix().toLower();
    return extension == QLatin1String("app") || extension == QLatin1String("desktop");
}

QString ApplicationBundles::infoPlistPath(const QString& bundlePath)
{
    return QDir(bundlePath).filePath(QStringLiteral("Contents/Info.plist"));
}

QString ApplicationBundles::resourcesPath(const QString& bundlePath)
{
    return QDir(bundlePath).filePath(QStringLiteral("Contents/Resources"));
}

namespace {

// Bundle information as read once in a read scope: a load asks each bundle
// for its name, identifier and icon.
struct InfoDictionariesRead {
    // Failures are kept as well, so a bundle that could not be read is not tried again in the same
    // scope.
    QHash<QString, Result<PlistDictionary>> byBundle;
};

} // namespace

// The key is the path exactly as passed: "Foo.app" and "Foo.app/" are kept as two separate reads.
Result<PlistDictionary> ApplicationBundles::infoDictionary(const QString& bundlePath)
{
    FileReadScope* scope = FileReadScope::current();
    if (!scope)
        return readInfoDictionary(bundlePath);
    auto& read = scope->kept<InfoDictionariesRead>().byBundle;
    if (auto known = read.constFind(bundlePath); known != read.cend())
        return *known;
    return *read.insert(bundlePath, readInfoDictionary(bundlePath));
}

// The entry supplies no version key, so shortVersion() answers none for desktop entries.
Result<PlistDictionary> ApplicationBundles::desktopEntryInfo(const QString& entryPath)
{
    const std::optional<DesktopEntry> entry = DesktopEntries::read(entryPath);
    if (!entry)
        return fail(QString::fromLatin1(errorDomain), 1,
            QStringLiteral("\"%1\" is not an application entry.").arg(entryPath));
    // What the readers of bundles ask for, under the keys they ask by.
    PlistDictionary info;
    info.insert(QStringLiteral("CFBundleIdentifier"), entry->id);
    info.insert(QStringLiteral("CFBundleName"), entry->name);
    info.insert(QStringLiteral("CFBundleDisplayName"), entry->name);
    if (!entry->executable.isEmpty())
        info.insert(QStringLiteral("CFBundleExecutable"), entry->executable);
    return info;
}

// The entry test has to come first: a desktop entry is a file and would fail the folder test
// below. Code 1 means the path is no application and code 2 that its list is not a dictionary; a
// parse error is passed on unchanged.
Result<PlistDictionary> ApplicationBundles::readInfoDictionary(const QString& bundlePath)
{
    if (DesktopEntries::isEntryPath(bundlePath))
        return desktopEntryInfo(bundlePath);
    if (!QFileInfo(bundlePath).isDir())
        return fail(QString::fromLatin1(errorDomain), 1,
            QStringLiteral("\"%1\" is not an application bundle.").arg(bundlePath));
    auto parsed = readPropertyListFile(infoPlistPath(bundlePath));
    if (!parsed)
        return fail(parsed.error());
    if (parsed->type() != PlistValue::Type::Dictionary)
        return fail(QString::fromLatin1(errorDomain), 2,
            QStringLiteral("The information of \"%1\" is damaged.").arg(bundlePath));
    return parsed->dictionaryItems();
}

std::optional<QString> ApplicationBundles::bundleIdentifier(const QString& bundlePath)
{
    return stringEntry(bundlePath, "CFBundleIdentifier");
}

std::optional<QString> ApplicationBundles::shortVersion(const QString& bundlePath)
{
    return stringEntry(bundlePath, "CFBundleShortVersionString");
}

std::optional<QString> ApplicationBundles::executableName(const QString& bundlePath)
{
    return stringEntry(bundlePath, "CFBundleExecutable");
}

QString ApplicationBundles::displayName(const QString& bundlePath)
{
    // A desktop entry's file name is an id; its own name is what users know.
    if (DesktopEntries::isEntryPath(bundlePath)) {
        // Without a readable name the file name minus its last extension stands in:
        // "org.foo.desktop" gives "org.foo".
        if (auto name = stringEntry(bundlePath, "CFBundleName"))
            return *name;
        return QFileInfo(bundlePath).completeBaseName();
    }
    // cleanPath() drops a trailing "/", after which fileName() would be empty.
    QString name = QFileInfo(QDir::cleanPath(bundlePath)).fileName();
    // Only the bundle's own extension goes: "Foo.app.app" shows as "Foo.app".
    if (name.endsWith(QLatin1String(".app")))
        name.chop(4);
    return name;
}

QString ApplicationBundles::bundleName(const QString& bundlePath)
{
    auto info = infoDictionary(bundlePath);
    if (info) {
        for (const char* key : { "CFBundleDisplayName", "CFBundleName" }) {
            auto text = info->value(QString::fromLatin1(key)).toString();
            if (text && !text->isEmpty())
                return *text;
        }
    }
    return displayName(bundlePath);
}

// For each key the first conversion that succeeds decides. A key that says no does not end the
// search: a false "LSUIElement" with "LSBackgroundOnly" set to 1 still marks an agent.
bool ApplicationBundles::isAgentApplication(const PlistDictionary& info)
{
    for (const char* key : { "LSUIElement", "LSBackgroundOnly" }) {
        const PlistValue value = info.value(QString::fromLatin1(key));
        if (auto flag = value.toBool()) {
            if (*flag)
                return true;
        } else if (auto number = value.toNumber()) {
            if (*number != 0)
                return true;
        } else if (auto text = value.toString()) {
            const QString lower = text->toLower();
            if (lower == QLatin1String("1") || lower == QLatin1String("true")
                || lower == QLatin1String("yes"))
                return true;
        }
    }
    return false;
}

// A bundle is listed but never entered, so applications nested inside another stay out. A folder
// that does not exist yields no names and is passed over.
QStringList ApplicationBundles::installedApplications() const
{
    QStringList found;
    for (const QString& folder : m_folders) {
        const QDir dir(folder);
        const QStringList names = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        for (const QString& name : names) {
            if (isBundleName(name)) {
                found.append(dir.filePath(name));
                continue;
            }
            const QDir sub(dir.filePath(name));
            for (const QString& inner : sub.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
                if (isBundleName(inner))
                    found.append(sub.filePath(inner));
            }
        }
    }
    return found;
}

std::optional<QString> ApplicationBundles::applicationForBundleIdentifier(
    const QString& bundleIdentifier) const
{
    // Needed because an unreadable bundle counts as an empty identifier in the comparison below;
    // an empty search would match the first of those.
    if (bundleIdentifier.isEmpty())
        return std::nullopt;
    // Bundles are read one after another until one matches, so with two copies installed the
    // earlier folder wins. Inside a FileReadScope, repeated searches reuse what was read.
    for (const QString& path : installedApplications()) {
        if (bundleIdentifier.compare(
                ApplicationBundles::bundleIdentifier(path).value_or(QString()), Qt::CaseInsensitive)
            == 0)
            return path;
    }
    return std::nullopt;
}

} // namespace morvick
