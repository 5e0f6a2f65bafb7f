#pragma once

#include <QIcon>
#include <QStringList>

namespace morvick::test {

// The desktop's installed icon theme `name` for as long as it lives (GNOME's
// holds many symbols only in their one-colour form); the one before after.
class InstalledIconTheme {
public:
    explicit InstalledIconTheme(const QString& name)
        : m_theme(QIcon::themeName())
        , m_paths(QIcon::themeSearchPaths())
    {
        QIcon::setThemeSearchPaths({QStringLiteral("/usr/share/icons")});
        QIcon::setThemeName(name);
    }
    ~InstalledIconTheme()
    {
        QIcon::setThemeSearchPaths(m_paths);
        QIcon::setThemeName(m_theme);
    }
    InstalledIconTheme(const InstalledIconTheme&) = delete;
    InstalledIconTheme& operator=(const InstalledIconTheme&) = delete;

private:
    QString m_theme;
    QStringList m_paths;
};

} // namespace morvick::test
