#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <mutex>
#include <optional>

namespace morvick {

// Finds the file an icon theme draws a named icon from, the way the
// desktop's icon theme rules say: the theme's folders described by its
// index.theme, then the themes it inherits, then hicolor; within a theme a
// folder made for the size first, else the nearest size. Only SVG and PNG
// files are found. Safe to use from any thread: what it reads of the themes
// is kept under a lock, and the theme is named by the caller.
class IconThemeFiles {
public:
    // The theme and where themes live, as read on the main thread from Qt's
    // settings (QIcon's theme, fallback theme and search paths).
    struct Setting {
        QString theme;
        QString fallbackTheme;
        QStringList searchPaths;
        bool operator==(const Setting&) const = default;
    };
    static Setting currentSetting();

    // The file of `name` at `pixelSize` under `setting`; none when no theme
    // of the chain has one.
    std::optional<QString> find(const Setting& setting, const QString& name, int pixelSize) const;

private:
    struct Folder {
        enum class Type { fixed, scalable, threshold };
        QString name;
        Type type = Type::threshold;
        int size = 0;
        int scale = 1;
        int minimum = 0;
        int maximum = 0;
        int threshold = 2;
        bool matches(int pixelSize) const;
        int distance(int pixelSize) const;
    };
    struct Theme {
        QStringList roots; // <search path>/<theme> folders that exist
        QList<Folder> folders;
        QStringList inherits;
    };
    std::shared_ptr<const Theme> theme(const QString& name, const QStringList& searchPaths) const;
    static std::shared_ptr<const Theme> readTheme(const QString& name, const QStringList& searchPaths);

    mutable std::mutex m_mutex;
    mutable QHash<QString, std::shared_ptr<const Theme>> m_themes; // by search paths and name
};

} // namespace morvick
