#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <memory>
#include <optional>

namespace morvick {

class FolderWatch;

// One installed application as its freedesktop desktop entry describes it,
// read through GIO.
struct DesktopEntry {
    QString id;   // the desktop-file id: "org.gnome.TextEditor"
    QString path; // the .desktop file
    QString name; // localised
    QString genericName;
    QStringList keywords;
    QString icon; // a theme name or an absolute path
    // The program Exec (else TryExec) runs, found in PATH and resolved; empty
    // when it cannot be found.
    QString executable;
    QString startupWMClass;
    bool startupNotify = false; // it ends its own startup notification
    QStringList categories;
    // Shown in menus and docks here: not NoDisplay, and OnlyShowIn/NotShowIn
    // allow this desktop.
    bool shown = true;
    bool operator==(const DesktopEntry&) const = default;
};

// Reading desktop entries, and the index of installed ones.
class DesktopEntries : public QObject {
    Q_OBJECT
public:
    static constexpr const char* entrySuffix = ".desktop";

    // $XDG_DATA_HOME/applications, then each $XDG_DATA_DIRS/applications.
    static QStringList defaultApplicationFolders();
    // Desktops that keep their settings in GNOME's schemas (the icon theme,
    // the favourite applications), by XDG_CURRENT_DESKTOP ("ubuntu:GNOME").
    static bool isGnomeLike(const QString& currentDesktop);
    // Whether `path` names a desktop entry file (by its name).
    static bool isEntryPath(const QString& path);
    // The desktop-file id of `file` inside the applications folder `folder`:
    // subfolders joined by "-", the suffix dropped.
    static QString idFor(const QString& folder, const QString& file);
    // The desktop-file id of an entry file: within the first applications
    // folder (of an index or the defaults) that holds it; else its name.
    static QString idOfPath(const QString& path);
    // The entry in `path`, or none when it is no application entry, is
    // Hidden, or its TryExec or Exec program is missing. `id` defaults to the
    // file name without its suffix.
    static std::optional<DesktopEntry> read(const QString& path, const QString& id = {});

    // The language names are localised by: "pt_BR", "fr" …; empty, the
    // default locale's, which follows the interface language.
    static void setInterfaceLanguage(const QString& language);
    static QString interfaceLanguage();

    // An index over `folders` (earlier folders win an id), listed at once and
    // again whenever one of them changes.
    explicit DesktopEntries(QStringList folders, QObject* parent = nullptr);
    ~DesktopEntries() override;

    const QStringList& folders() const { return m_folders; }
    // Every application entry, shown or not, by id order of the folders.
    const QList<DesktopEntry>& all() const { return m_entries; }
    std::optional<DesktopEntry> entry(const QString& id) const;
    std::optional<DesktopEntry> entryAtPath(const QString& path) const;
    // Lists the folders again now.
    void rescan();

signals:
    // An entry was added, removed or changed.
    void changed();

protected:
    // The names are read again when the interface language changes.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static std::optional<DesktopEntry> readFile(const QString& path, const QString& id);
    void watchFolders();

    QStringList m_folders;
    QList<DesktopEntry> m_entries;
    QHash<QString, qsizetype> m_byId;
    QHash<QString, qsizetype> m_byPath;
    std::unique_ptr<FolderWatch> m_watch;
    QTimer m_rescanTimer;
};

} // namespace morvick
