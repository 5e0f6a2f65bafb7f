#pragma once

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QUrl>
#include <optional>

namespace morvick {

// One recent project of a code editor.
struct EditorProject {
    QUrl url;              // the folder, or a multi-root workspace file; dot segments resolved
    QString name;
    QDateTime lastUsed;    // invalid: never known (sorts last)
    std::optional<QString> branch;
    std::optional<QString> detail; // a recent agent conversation's title
    QString id() const { return url.toLocalFile(); }
    bool isWorkspaceFile() const;
    bool operator==(const EditorProject&) const = default;
};

// Where each editor keeps its files and how one editor's list is built. Every
// function is synchronous, keeps nothing and runs on any thread; what cannot
// be read is left out. The editors' files are only ever read.
namespace EditorProjectSources {

inline constexpr int maximumProjects = 12;
inline constexpr qint64 workspaceRecordLimit = 65536;
// ".git" files and HEAD are a line long; anything larger is not one.
inline constexpr qint64 gitFileLimit = 4096;
inline constexpr int detailLength = 120;
inline constexpr const char* conversationEditor = "com.google.antigravity";

// Application id → the editor's folder below the home folder.
const QMap<QString, QString>& editorFolders();

struct Found {
    QUrl url;
    QDateTime date;
    std::optional<QString> detail;
    bool operator==(const Found&) const = default;
};

// One editor's projects, newest first, at most twelve; equal dates by path.
// Folders named below ".config/" are found in `configuration` when given.
QList<EditorProject> findProjects(const QString& editorFolder, bool conversations, const QString& home,
                                  const QString& configuration = {});

QList<Found> workspaceStorageEntries(const QString& storage);
std::optional<Found> workspaceEntry(const QString& folder);
// The editor's own list of recently opened folders and workspaces, from the
// key-value table of its global state database.
QList<Found> recentlyOpenedEntries(const QString& database);
QList<Found> conversationEntries(const QString& database);
std::optional<QDateTime> conversationDate(const QString& text);
std::optional<QString> gitBranch(const QString& folder);
// Candidates met in order, merged by path: the later date wins; a detail is kept.
QList<Found> merge(const QList<Found>& candidates);

} // namespace EditorProjectSources

// "~/…" for a path inside `home`, the path itself otherwise.
QString abbreviatedPath(const QUrl& url, const QString& home);
// The short relative date ("5 min. ago"), empty for an unknown date.
QString relativeTime(const QDateTime& date, const QDateTime& now);
// The branch and the relative date, joined by " · ".
QString projectSummary(const EditorProject& project, const QDateTime& now);

} // namespace morvick
