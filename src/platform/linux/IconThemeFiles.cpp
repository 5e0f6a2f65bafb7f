/*
 * Resolves an icon name and pixel size to a PNG or SVG file by walking icon themes. find() starts
 * from the caller's Setting, gets each theme's description through theme(), which keeps what
 * readTheme() parsed from index.theme, and probes the disk for the icon in the described folders.
 * A folder that passes Folder::matches() ends the search at once, while Folder::distance() ranks
 * the others. Threads share only the kept descriptions, which m_mutex guards; the visited set and
 * the nearest file belong to one call.
 */
#include "platform/linux/IconThemeFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QSet>

#include <cstdlib>
#include <functional>
#include <limits>

namespace morvick {

namespace {

constexpr const char* iconThemeHicolor = "hicolor";
// index.theme files are small; a larger one is no theme description.
constexpr qint64 iconThemeIndexLimit = 1024 * 1024;

// The [section] key=value pairs of an index.theme.
QHash<QString, QHash<QString, QString>> readIconThemeIndex(const QString& path)
{
    QHash<QString, QHash<QString, QString>> sections;
    QFile file(path);
    // A missing file has size 0 and then fails to open, so missing, unreadable and oversized files
    // alike give no sections.
    if (file.size() > iconThemeIndexLimit || !file.open(QIODevice::ReadOnly))
        return sections;
    // Points into `sections` and moves at each header. Filling the inner hash leaves the outer one
    // alone, so the pointer holds until the next header; pairs before the first header are
    // dropped.
    QHash<QString, QString>* section = nullptr;
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (const QByteArray& raw : lines) {
        const QByteArray line = raw.trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        if (line.startsWith('[') && line.endsWith(']')) {
            section = &sections[QString::fromUtf8(line.mid(1, line.size() - 2))];
            continue;
        }
        // Splits at the first equals sign, so a value may contain more of them. A line starting
        // with one has no key and is skipped, and a repeated key keeps its last value.
        const qsizetype equals = line.indexOf('=');
        if (section && equals > 0)
            section->insert(QString::fromUtf8(line.left(equals).trimmed()),
                            QString::fromUtf8(line.mid(equals + 1).trimmed()));
    }
    return sections;
}

// Blanks around items are trimmed and empty items dropped: "16x16/apps, ,22x22/apps," gives two
// items.
QStringList iconThemeList(const QString& value)
{
    QStringList items;
    for (const QString& item : value.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString trimmed = item.trimmed();
        if (!trimmed.isEmpty())
            items.append(trimmed);
    }
    return items;
}

// Names become path segments in readTheme() and find(), so one like "../x" would lead out of the
// theme's folder.
bool isPlainIconName(const QString& name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.startsWith(QLatin1Char('.'));
}

} // namespace

IconThemeFiles::Setting IconThemeFiles::currentSetting()
{
    return {QIcon::themeName(), QIcon::fallbackThemeName(), QIcon::themeSearchPaths()};
}

// A folder of another scale is no exact match at any size, though distance() can still make it the
// nearest. A threshold folder of size 48 and threshold 2 matches 46 to 50.
bool IconThemeFiles::Folder::matches(int pixelSize) const
{
    if (scale != 1)
        return false;
    switch (type) {
    case Type::fixed:
        return size == pixelSize;
    case Type::scalable:
        return minimum <= pixelSize && pixelSize <= maximum;
    case Type::threshold:
        return size - threshold <= pixelSize && pixelSize <= size + threshold;
    }
    return false;
}

// The gap is in real pixels, hence the factor of scale: a fixed folder of size 24 at scale 2 is 24
// away from a request for 24. A scalable folder of 16 to 32 at scale 1 is 8 away from 40.
int IconThemeFiles::Folder::distance(int pixelSize) const
{
    switch (type) {
    case Type::fixed:
        return std::abs(size * scale - pixelSize);
    case Type::scalable:
        if (pixelSize < minimum * scale)
            return minimum * scale - pixelSize;
        if (pixelSize > maximum * scale)
            return pixelSize - maximum * scale;
        return 0;
    case Type::threshold:
        if (pixelSize < (size - threshold) * scale)
            return minimum * scale - pixelSize;
        if (pixelSize > (size + threshold) * scale)
            return pixelSize - maximum * scale;
        return 0;
    }
    return std::numeric_limits<int>::max();
}

std::shared_ptr<const IconThemeFiles::Theme> IconThemeFiles::readTheme(const QString& name,
                                                                      const QStringList& searchPaths)
{
    auto theme = std::make_shared<Theme>();
    QString index;
    for (const QString& path : searchPaths) {
        const QString root = path + QLatin1Char('/') + name;
        if (!QFileInfo(root).isDir())
            continue;
        // Each search path that holds the theme adds a root, but the first index.theme found
        // describes the folders of them all.
        theme->roots.append(root);
        if (index.isEmpty() && QFileInfo::exists(root + QStringLiteral("/index.theme")))
            index = root + QStringLiteral("/index.theme");
    }
    // With no index there are no folders and no parents, so find() goes on to hicolor.
    if (index.isEmpty())
        return theme;
    const auto sections = readIconThemeIndex(index);
    const QHash<QString, QString> head = sections.value(QStringLiteral("Icon Theme"));
    theme->inherits = iconThemeList(head.value(QStringLiteral("Inherits")));
    const QStringList folders = iconThemeList(head.value(QStringLiteral("Directories")))
                                + iconThemeList(head.value(QStringLiteral("ScaledDirectories")));
    for (const QString& folderName : folders) {
        // A listed folder without a section, or whose Size is missing or not positive, is left out
        // because requests could not be compared with it.
        const auto section = sections.constFind(folderName);
        if (section == sections.cend())
            continue;
        Folder folder;
        folder.name = folderName;
        folder.size = section->value(QStringLiteral("Size")).toInt();
        if (folder.size <= 0)
            continue;
        // A Scale of zero, below zero or unreadable counts as 1.
        folder.scale = std::max(1, section->value(QStringLiteral("Scale"), QStringLiteral("1")).toInt());
        const QString type = section->value(QStringLiteral("Type"), QStringLiteral("Threshold"));
        folder.type = type == QLatin1String("Fixed")      ? Folder::Type::fixed
                      : type == QLatin1String("Scalable") ? Folder::Type::scalable
                                                          : Folder::Type::threshold;
        // toInt() clears `ok` for a missing or malformed number. The bounds then fall back to the
        // size, so a scalable folder with only Size=48 matches 48 alone.
        bool ok = false;
        const int minimum = section->value(QStringLiteral("MinSize")).toInt(&ok);
        folder.minimum = ok ? minimum : folder.size;
        const int maximum = section->value(QStringLiteral("MaxSize")).toInt(&ok);
        folder.maximum = ok ? maximum : folder.size;
        const int threshold = section->value(QStringLiteral("Threshold")).toInt(&ok);
        folder.threshold = ok ? threshold : 2;
        theme->folders.append(folder);
    }
    return theme;
}

std::shared_ptr<const IconThemeFiles::Theme> IconThemeFiles::theme(const QString& name,
                                                                  const QStringList& searchPaths) const
{
    // The same name under other search paths can be a different theme, so both make up the key.
    const QString key = searchPaths.join(QLatin1Char('\n')) + QLatin1Char('\n') + name;
    {
        std::lock_guard lock(m_mutex);
        if (auto it = m_themes.constFind(key); it != m_themes.cend())
            return *it;
    }
    // The disk is read with the lock released, so other threads need not wait for it. Two threads
    // may read the same theme at once; the later insert replaces the earlier one, which its shared
    // pointer keeps alive for whoever still uses it.
    std::shared_ptr<const Theme> read = readTheme(name, searchPaths);
    std::lock_guard lock(m_mutex);
    return *m_themes.insert(key, std::move(read));
}

std::optional<QString> IconThemeFiles::find(const Setting& setting, const QString& name, int pixelSize) const
{
    if (!isPlainIconName(name) || pixelSize <= 0)
        return std::nullopt;
    // Shared by all three starting themes: it ends loops of inheritance and avoids walking hicolor
    // again when a parent chain already reached it.
    QSet<QString> visited;
    // One theme, then the themes it inherits (hicolor for one that names none).
    std::function<std::optional<QString>(const QString&)> search = [&](const QString& themeName) -> std::optional<QString> {
        if (!isPlainIconName(themeName) || visited.contains(themeName))
            return std::nullopt;
        visited.insert(themeName);
        const std::shared_ptr<const Theme> described = theme(themeName, setting.searchPaths);
        std::optional<QString> nearest;
        int nearestDistance = std::numeric_limits<int>::max();
        for (const Folder& folder : described->folders) {
            for (const QString& root : described->roots) {
                for (const char* extension : {".png", ".svg"}) {
                    const QString path = root + QLatin1Char('/') + folder.name + QLatin1Char('/') + name
                                         + QLatin1String(extension);
                    if (!QFileInfo::exists(path))
                        continue;
                    if (folder.matches(pixelSize))
                        return path;
                    // Strictly less, so on a tie the first found stays: folders in index order,
                    // then search paths, then PNG before SVG. For 24, fixed folders of 22 and 32
                    // are 2 and 8 away, and the 22 wins.
                    if (const int distance = folder.distance(pixelSize); distance < nearestDistance) {
                        nearestDistance = distance;
                        nearest = path;
                    }
                }
            }
        }
        // Parents are searched only when this theme lacks the icon at every size, even if one of
        // them has an exact match.
        if (nearest)
            return nearest;
        QStringList parents = described->inherits;
        if (parents.isEmpty() && themeName != QLatin1String(iconThemeHicolor))
            parents.append(QString::fromLatin1(iconThemeHicolor));
        // Depth first: the first parent's own ancestors come before the second parent.
        for (const QString& parent : std::as_const(parents)) {
            if (auto found = search(parent))
                return found;
        }
        return std::nullopt;
    };
    // An empty theme or fallback name is refused by isPlainIconName(), so the loop just moves on.
    for (const QString& themeName : {setting.theme, setting.fallbackTheme, QString::fromLatin1(iconThemeHicolor)}) {
        if (auto found = search(themeName))
            return found;
    }
    return std::nullopt;
}

} // namespace morvick
