/*
 * Finds the folders and workspace files an editor of the VS Code family knows, and describes them
 * for a list. Three readers collect candidates: the per-workspace storage folders, the recently
 * opened list in the editor's state database and, when asked for, a conversation database. Each
 * skips what it cannot read or parse, so a missing source only shortens the result. The candidates
 * are then merged by path, stripped of paths that no longer exist, sorted newest first and cut to
 * a maximum, and only then is a git branch looked up. The remaining functions turn a project's
 * path, date and branch into display text. No state is kept between calls apart from constant
 * tables.
 */
#include "integrations/developer/EditorProjects.h"

#include "integrations/claude_code/ClaudeCodeActivity.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>
#include <algorithm>
#include <limits>
#include <sqlite3.h>

namespace morvick {

namespace {

// The limit itself is already too much: with a limit of 100, a file of 99 bytes is returned and
// one of 100 is refused. Reading stops at the limit, so a huge file costs no more than that, and a
// cut-off file is never passed on as if it were whole.
std::optional<QByteArray> readSmallFile(const QString& path, qint64 limit)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray data = file.read(limit);
    if (data.size() >= limit)
        return std::nullopt; // too large to be what it should be
    return data;
}

// A missing path gives an invalid date, which workspaceEntry tests for and which earlier() ranks
// below every known date.
QDateTime modified(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() ? info.lastModified() : QDateTime();
}

// A file URL from its text, none for anything else (remote, container or
// virtual-workspace addresses).
std::optional<QUrl> fileURL(const QString& text)
{
    // A bare path such as /work/app has no scheme, so it is refused just like a remote address;
    // only file: URLs pass.
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || !url.isLocalFile() || url.toLocalFile().isEmpty())
        return std::nullopt;
    return url;
}

// Cleaning works on the text alone: "/work/./app/" becomes "/work/app", but symbolic links are not
// resolved, so two links to one folder stay two projects. Dropping the trailing slash also matters
// later, since QFileInfo::fileName() would be empty with it.
QUrl standardized(const QUrl& url)
{
    return QUrl::fromLocalFile(QDir::cleanPath(url.toLocalFile()));
}

// A date sorts before every known one when unknown.
bool earlier(const QDateTime& a, const QDateTime& b)
{
    // Two unknown dates are not earlier than each other. That keeps the order strict, as std::sort
    // needs, and lets merge treat them as equal.
    if (!a.isValid())
        return b.isValid();
    return b.isValid() && a < b;
}

// Runs `read` over `sql` on a read-only connection (never creating the
// file): first the plain read-only way, then the immutable way, which reads a
// database its editor holds locked. The statement is finalized and the
// connection closed on every path out.
template <class Read> bool queryReadOnly(const QString& path, const char* sql, Read&& read)
{
    // Full encoding turns characters such as ? and # in the path into percent escapes. Otherwise
    // SQLite would read them as the start of the URI's query or fragment, and the suffix added
    // below would be misplaced.
    const QByteArray base = QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded).toUtf8();
    for (const char* suffix : {"?mode=ro", "?immutable=1"}) {
        sqlite3* connection = nullptr;
        sqlite3_stmt* statement = nullptr;
        const int opened = sqlite3_open_v2((base + suffix).constData(), &connection,
                                           SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        bool prepared = false;
        if (opened == SQLITE_OK && connection) {
            // Waits up to 200 ms for another process's lock, both while preparing and while `read`
            // steps through the rows.
            sqlite3_busy_timeout(connection, 200);
            prepared = sqlite3_prepare_v2(connection, sql, -1, &statement, nullptr) == SQLITE_OK && statement;
            if (prepared)
                read(statement);
        }
        // The statement must go first, because sqlite3_close refuses a connection that still has
        // one. Both calls accept null, and a failed open may still hand back a connection that
        // needs closing.
        sqlite3_finalize(statement);
        sqlite3_close(connection);
        // A prepared statement ends the attempts even if `read` found no rows. So `read` runs at
        // most once, and callers can append to a list without getting entries twice.
        if (prepared)
            return true;
    }
    return false;
}

QString columnText(sqlite3_stmt* statement, int column, const QString& whenNull)
{
    if (sqlite3_column_type(statement, column) == SQLITE_NULL)
        return whenNull;
    // The text is fetched before its length, because sqlite3_column_text may convert the value and
    // sqlite3_column_bytes then counts the UTF-8 bytes of the result.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return QString::fromUtf8(text, sqlite3_column_bytes(statement, column));
}

} // namespace

bool EditorProject::isWorkspaceFile() const
{
    return QFileInfo(url.toLocalFile()).suffix() == QLatin1String("code-workspace");
}

const QMap<QString, QString>& EditorProjectSources::editorFolders()
{
    // Built once, on first use. Several identifiers may lead to the same folder. The values are
    // relative to the home folder, and findProjects relies on the ".config/" prefix to recognise
    // those that a separate configuration folder replaces.
    static const QMap<QString, QString> folders = [] {
        const QString support = QStringLiteral("Library/Application Support/");
        const QString config = QStringLiteral(".config/");
        return QMap<QString, QString>{
            {QStringLiteral("com.microsoft.VSCode"), support + QStringLiteral("Code")},
            {QStringLiteral("com.microsoft.VSCodeInsiders"), support + QStringLiteral("Code - Insiders")},
            {QStringLiteral("com.todesktop.230313mzl4w4u92"), support + QStringLiteral("Cursor")},
            {QStringLiteral("com.exafunction.windsurf"), support + QStringLiteral("Windsurf")},
            {QStringLiteral("com.vscodium"), support + QStringLiteral("VSCodium")},
            {QStringLiteral("com.google.antigravity"), support + QStringLiteral("Antigravity")},
            // The same editors as this desktop's applications name them.
            {QStringLiteral("code"), config + QStringLiteral("Code")},
            {QStringLiteral("com.visualstudio.code"), config + QStringLiteral("Code")},
            {QStringLiteral("code-insiders"), config + QStringLiteral("Code - Insiders")},
            {QStringLiteral("code-oss"), config + QStringLiteral("Code - OSS")},
            {QStringLiteral("com.visualstudio.code-oss"), config + QStringLiteral("Code - OSS")},
            {QStringLiteral("codium"), config + QStringLiteral("VSCodium")},
            {QStringLiteral("com.vscodium.codium"), config + QStringLiteral("VSCodium")},
            {QStringLiteral("cursor"), config + QStringLiteral("Cursor")},
            {QStringLiteral("windsurf"), config + QStringLiteral("Windsurf")},
            {QStringLiteral("antigravity"), config + QStringLiteral("Antigravity")},
        };
    }();
    return folders;
}

std::optional<EditorProjectSources::Found> EditorProjectSources::workspaceEntry(const QString& folder)
{
    const auto data = readSmallFile(folder + QStringLiteral("/workspace.json"), workspaceRecordLimit);
    if (!data)
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(*data);
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject record = document.object();
    // A folder member that is not text does not fall back to the workspace one.
    const QJsonValue value
        = record.contains(QLatin1String("folder")) ? record.value(QLatin1String("folder")) : record.value(QLatin1String("workspace"));
    if (!value.isString())
        return std::nullopt;
    const auto url = fileURL(value.toString());
    if (!url)
        return std::nullopt;
    // The state database's modification time stands for the last use of the workspace; the storage
    // folder's own time is the substitute when there is no such database.
    QDateTime date = modified(folder + QStringLiteral("/state.vscdb"));
    if (!date.isValid())
        date = modified(folder);
    return Found{*url, date, std::nullopt};
}

QList<EditorProjectSources::Found> EditorProjectSources::workspaceStorageEntries(const QString& storage)
{
    QList<Found> found;
    const QDir dir(storage);
    // Plain files are listed too, but yield nothing because no workspace.json can be opened
    // beneath them. Sorting by name keeps the candidate order stable between runs.
    for (const QString& child : dir.entryList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot, QDir::Name))
        if (auto entry = workspaceEntry(dir.filePath(child)))
            found.append(*entry);
    return found;
}

QList<EditorProjectSources::Found> EditorProjectSources::recentlyOpenedEntries(const QString& database)
{
    QList<Found> found;
    if (!QFileInfo::exists(database))
        return found;
    queryReadOnly(database, "SELECT value FROM ItemTable WHERE key = 'history.recentlyOpenedPathsList'",
             [&found](sqlite3_stmt* statement) {
                 if (sqlite3_step(statement) != SQLITE_ROW)
                     return;
                 // The bytes belong to the statement and last only until it is stepped or
                 // finalized, so QByteArray copies them. A null value becomes empty data, which
                 // parses to no entries.
                 const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, 0));
                 const QJsonDocument document
                     = QJsonDocument::fromJson(QByteArray(bytes, sqlite3_column_bytes(statement, 0)));
                 for (const QJsonValue& entry : document.object().value(QLatin1String("entries")).toArray()) {
                     const QJsonObject object = entry.toObject();
                     // An entry names either a folder or a workspace file. One with neither leaves
                     // the text empty, and fileURL refuses it.
                     QString text = object.value(QLatin1String("folderUri")).toString();
                     if (text.isEmpty())
                         text = object.value(QLatin1String("workspace")).toObject().value(QLatin1String("configPath")).toString();
                     // This list carries no dates. Such a project ranks after all dated ones
                     // unless merge finds a date for the same path in another source.
                     if (auto url = fileURL(text))
                         found.append(Found{*url, QDateTime(), std::nullopt});
                 }
             });
    return found;
}

std::optional<QDateTime> EditorProjectSources::conversationDate(const QString& text)
{
    if (text.size() < 19)
        return std::nullopt;
    QString head = text.left(19);
    head.replace(QLatin1Char(' '), QLatin1Char('T'));
    QString zone = QStringLiteral("Z");
    // The search starts after the seconds, so the hyphens of the date are not taken for an offset.
    // Fractions are skipped: a time of 03:04:05.678+02:00 keeps 03:04:05 and +02:00, giving
    // 01:04:05 UTC. Without a zone the time counts as UTC.
    for (qsizetype i = 19; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char('Z')) {
            zone = text.mid(i);
            break;
        }
    }
    const QDateTime date = QDateTime::fromString(head + zone, Qt::ISODate);
    if (!date.isValid())
        return std::nullopt;
    return date.toUTC();
}

QList<EditorProjectSources::Found> EditorProjectSources::conversationEntries(const QString& database)
{
    QList<Found> found;
    if (!QFileInfo::exists(database))
        return found;
    queryReadOnly(database,
             "SELECT workspace_uris, title, last_modified_time FROM conversation_summaries "
             "ORDER BY last_modified_time DESC LIMIT 200",
             [&found](sqlite3_stmt* statement) {
                 // A lock that outlasts the busy time-out ends the rows early.
                 while (sqlite3_step(statement) == SQLITE_ROW) {
                     const QString uris = columnText(statement, 0, QStringLiteral("[]"));
                     const QString title = columnText(statement, 1, QString()).trimmed();
                     const QString time = columnText(statement, 2, QString());
                     QJsonParseError error;
                     const QJsonDocument document = QJsonDocument::fromJson(uris.toUtf8(), &error);
                     if (error.error != QJsonParseError::NoError || !document.isArray())
                         continue;
                     const QJsonArray array = document.array();
                     // One member that is not text discards the whole row, not just that member.
                     if (!std::all_of(array.begin(), array.end(), [](const QJsonValue& v) { return v.isString(); }))
                         continue;
                     const auto date = conversationDate(time);
                     if (!date)
                         continue;
                     // A blank title becomes no detail rather than an empty one, because merge
                     // tests for presence and would otherwise let the blank replace a real title.
                     const std::optional<QString> detail
                         = title.isEmpty() ? std::nullopt : std::optional<QString>(cutToCharacters(title, detailLength));
                     // A conversation over several folders gives each of them the same date and
                     // detail.
                     for (const QJsonValue& value : array)
                         if (auto url = fileURL(value.toString()))
                             found.append(Found{*url, *date, detail});
                 }
             });
    return found;
}

std::optional<QString> EditorProjectSources::gitBranch(const QString& folder)
{
    QString git = folder + QStringLiteral("/.git");
    const QFileInfo info(git);
    if (!info.exists())
        return std::nullopt;
    // In linked worktrees and submodules .git is a file that points to the real directory.
    // "gitdir: ../main/.git/worktrees/x" has its seven-character prefix cut, and a relative path
    // is resolved against the project folder.
    if (info.isFile()) {
        const auto data = readSmallFile(git, gitFileLimit);
        if (!data || !data->startsWith("gitdir:"))
            return std::nullopt;
        const QString path = QString::fromUtf8(data->mid(7)).trimmed();
        git = path.startsWith(QLatin1Char('/')) ? path : folder + QLatin1Char('/') + path;
    }
    const auto head = readSmallFile(git + QStringLiteral("/HEAD"), gitFileLimit);
    if (!head)
        return std::nullopt;
    const QString text = QString::fromUtf8(*head).trimmed();
    static const QString prefix = QStringLiteral("ref: refs/heads/");
    // Only the fixed prefix is removed, so slashes within the name survive: "ref:
    // refs/heads/feature/login" gives "feature/login".
    if (text.startsWith(prefix))
        return text.mid(prefix.size());
    // A detached HEAD holds a commit id instead, shown by its first seven characters.
    if (text.size() >= 7)
        return text.left(7);
    return std::nullopt;
}

QList<EditorProjectSources::Found> EditorProjectSources::merge(const QList<Found>& candidates)
{
    QList<Found> merged;
    // Maps a cleaned path to a position in `merged`. Positions stay valid when appending
    // reallocates the list, where pointers would not.
    QHash<QString, qsizetype> index;
    for (const Found& candidate : candidates) {
        const QUrl url = standardized(candidate.url);
        const QString key = url.toLocalFile();
        const auto at = index.constFind(key);
        if (at == index.constEnd()) {
            index.insert(key, merged.size());
            merged.append(Found{url, candidate.date, candidate.detail});
            continue;
        }
        Found& stored = merged[*at];
        // The newest date wins, but a detail is never lost to a candidate without one. Stored
        // 10:00 without detail, then 09:00 "Fix tests", gives 10:00 "Fix tests"; a later 11:00
        // without detail gives 11:00 and keeps "Fix tests". On equal dates the stored detail
        // stays.
        if (!earlier(stored.date, candidate.date)) {
            if (!stored.detail && candidate.detail)
                stored.detail = candidate.detail;
        } else {
            stored = Found{url, candidate.date, candidate.detail ? candidate.detail : stored.detail};
        }
    }
    return merged;
}

QList<EditorProject> EditorProjectSources::findProjects(const QString& editorFolder, bool conversations,
                                                        const QString& home, const QString& configuration)
{
    static const QString configFolder = QStringLiteral(".config/");
    // With configuration "/cfg", ".config/Code" becomes "/cfg/Code". Without one, or for a folder
    // outside ".config/", the path is taken below home.
    const QString editor = !configuration.isEmpty() && editorFolder.startsWith(configFolder)
        ? configuration + QLatin1Char('/') + editorFolder.mid(configFolder.size())
        : home + QLatin1Char('/') + editorFolder;
    QList<Found> candidates = workspaceStorageEntries(editor + QStringLiteral("/User/workspaceStorage"));
    candidates += recentlyOpenedEntries(editor + QStringLiteral("/User/globalStorage/state.vscdb"));
    if (conversations)
        candidates += conversationEntries(home + QStringLiteral("/.gemini/antigravity/conversation_summaries.db"));
    QList<Found> merged = merge(candidates);
    // Vanished paths go before the cut to the maximum, so they do not take the places of projects
    // that still exist.
    merged.removeIf([](const Found& found) { return !QFileInfo::exists(found.url.toLocalFile()); });
    // Newest first; equal dates by path, so the list does not reshuffle.
    std::sort(merged.begin(), merged.end(), [](const Found& a, const Found& b) {
        if (earlier(b.date, a.date))
            return true;
        if (earlier(a.date, b.date))
            return false;
        return a.url.toLocalFile() < b.url.toLocalFile();
    });
    if (merged.size() > maximumProjects)
        merged.resize(maximumProjects);
    QList<EditorProject> projects;
    for (const Found& found : std::as_const(merged)) {
        EditorProject project;
        project.url = found.url;
        project.lastUsed = found.date;
        project.detail = found.detail;
        const QFileInfo info(found.url.toLocalFile());
        // "my.app.code-workspace" is shown as "my.app", while a folder keeps its full name, dots
        // included.
        project.name = project.isWorkspaceFile() ? info.completeBaseName() : info.fileName();
        if (!project.isWorkspaceFile())
            project.branch = gitBranch(found.url.toLocalFile());
        projects.append(project);
    }
    return projects;
}

QString abbreviatedPath(const QUrl& url, const QString& home)
{
    const QString path = url.toLocalFile();
    // The slash in the test keeps home "/home/ann" from matching "/home/anna/app". The home folder
    // itself is left in full.
    if (!home.isEmpty() && path.startsWith(home + QLatin1Char('/')))
        return QLatin1Char('~') + path.mid(home.size());
    return path;
}

QString relativeTime(const QDateTime& date, const QDateTime& now)
{
    if (!date.isValid())
        return {};
    // The largest unit the span fills, counted whole, on either side of now.
    struct Unit {
        qint64 seconds;
        qint64 below; // the span this unit names stays under
        const char* past;
        const char* future;
    };
    static constexpr qint64 day = 86400;
    static const Unit units[] = {
        {1, 60, QT_TRANSLATE_NOOP("RelativeTime", "%1 sec. ago"), QT_TRANSLATE_NOOP("RelativeTime", "in %1 sec.")},
        {60, 3600, QT_TRANSLATE_NOOP("RelativeTime", "%1 min. ago"), QT_TRANSLATE_NOOP("RelativeTime", "in %1 min.")},
        {3600, day, QT_TRANSLATE_NOOP("RelativeTime", "%1 hr. ago"), QT_TRANSLATE_NOOP("RelativeTime", "in %1 hr.")},
        {day, 7 * day, QT_TRANSLATE_NOOP("RelativeTime", "%1 d. ago"), QT_TRANSLATE_NOOP("RelativeTime", "in %1 d.")},
        {7 * day, 30 * day, QT_TRANSLATE_NOOP("RelativeTime", "%1 wk. ago"), QT_TRANSLATE_NOOP("RelativeTime", "in %1 wk.")},
        {30 * day, 365 * day, QT_TRANSLATE_NOOP("RelativeTime", "%1 mo. ago"), QT_TRANSLATE_NOOP("RelativeTime", "in %1 mo.")},
        {365 * day, std::numeric_limits<qint64>::max(), QT_TRANSLATE_NOOP("RelativeTime", "%1 yr. ago"),
         QT_TRANSLATE_NOOP("RelativeTime", "in %1 yr.")},
    };
    const qint64 seconds = date.secsTo(now);
    const bool future = seconds < 0;
    const qint64 span = future ? -seconds : seconds;
    // The units ascend, so the first whose bound exceeds the span is the right one. 90 seconds is
    // past the 60 bound but under 3600, and 90 / 60 gives "1 min. ago"; 29 days gives "4 wk. ago".
    for (const Unit& unit : units) {
        if (span < unit.below)
            return QCoreApplication::translate("RelativeTime", future ? unit.future : unit.past).arg(span / unit.seconds);
    }
    return {};
}

QString projectSummary(const EditorProject& project, const QDateTime& now)
{
    const QString when = relativeTime(project.lastUsed, now);
    if (!project.branch)
        return when;
    return *project.branch + QStringLiteral(" \u00b7 ") + when;
}

} // namespace morvick
