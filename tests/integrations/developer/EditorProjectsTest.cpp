/*
 * Exercises how an editor's recent projects are found, described, drawn and kept up to date. The
 * fixtures build a throwaway home folder with workspace records, Git files and SQLite databases,
 * then run the real scan over it and compare what comes back. Text, filter and tile tests need no
 * files and work on values made in place. Service tests run on a simulated desktop with a clock
 * moved by hand, so delays pass without waiting; one test uses threads and a scan of its own
 * instead. Fixture members are declared in the order they depend on each other, and that order
 * must stay.
 */
#include "integrations/developer/EditorProjects.h"
#include "integrations/developer/EditorProjectsService.h"
#include "integrations/developer/ui/EditorProjectsViews.h"

#include "platform/SimPlatform.h"
#include "platform/sim/SimDesktop.h"
#include "system/session/DesktopActivityGate.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QTimeZone>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <utime.h>

namespace morvick {
namespace {

using namespace EditorProjectSources;

// Creates missing parent folders first, so callers can name a deep path directly. An existing file
// is replaced. The assertion leaves just this helper when opening fails; the calling test carries
// on and fails later on what it finds.
void writeFile(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
}

// Sets both access and modification time, in whole seconds. A date with a fraction would come back
// different from what the test passed in, so the fixtures use dates on full seconds.
void touch(const QString& path, const QDateTime& when)
{
    utimbuf times{when.toSecsSinceEpoch(), when.toSecsSinceEpoch()};
    ::utime(QFile::encodeName(path).constData(), &times);
}

// Runs one or more SQL statements and adds SQLite's own message to a failure. A failed statement
// ends this helper, not the test that called it.
void exec(sqlite3* db, const char* sql)
{
    char* error = nullptr;
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
}

struct Home : ::testing::Test {
    test::TempFolder folder;
    // Built from folder, and storage from home, so the three must stay in this order: members are
    // initialised as declared, not as used.
    QString home = folder.path();
    QString storage = home + QStringLiteral("/.config/Code/User/workspaceStorage");
    const QDateTime base = QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);

    // Creates the folder as well as naming it, because the scan leaves out projects whose folder
    // does not exist.
    QString project(const QString& name)
    {
        const QString path = home + QStringLiteral("/src/") + name;
        QDir().mkpath(path);
        return path;
    }
    // Writes one workspace record under its own id. With a date it also adds a state file, whose
    // modification time is what the scan reports as last use; its content here is a single letter
    // and no database.
    void record(const QString& id, const QByteArray& json, std::optional<QDateTime> stateDate = {})
    {
        writeFile(storage + QLatin1Char('/') + id + QStringLiteral("/workspace.json"), json);
        if (stateDate) {
            writeFile(storage + QLatin1Char('/') + id + QStringLiteral("/state.vscdb"), "x");
            // Must follow the write, which would otherwise set the modification time back to the
            // present.
            touch(storage + QLatin1Char('/') + id + QStringLiteral("/state.vscdb"), *stateDate);
        }
    }
    // Goes through QJsonDocument rather than pasted text so that quotes or backslashes in a URL
    // are escaped properly.
    static QByteArray folderRecord(const QString& url)
    {
        return QJsonDocument(QJsonObject{{QStringLiteral("folder"), url}}).toJson();
    }
};

// Feeds single records to workspaceEntry. A folder member decides even when it is null, so the
// workspace member beside it is not consulted. The oversized case is valid JSON, since leading
// spaces are allowed; only its length of over 70000 bytes can explain the rejection.
TEST_F(Home, WorkspaceRecordsByTheirMembers)
{
    const QString app = project(QStringLiteral("My App"));
    struct Case {
        const char* what;
        QByteArray json;
        std::optional<QString> path;
    };
    const QList<Case> cases = {
        {"an escaped folder URL", folderRecord(QUrl::fromLocalFile(app).toString(QUrl::FullyEncoded)), app},
        {"a remote folder", folderRecord(QStringLiteral("vscode-remote://ssh-remote+box/home/ann/app")), std::nullopt},
        {"a workspace file",
         QJsonDocument(QJsonObject{{QStringLiteral("workspace"), QStringLiteral("file:///home/ann/all.code-workspace")}}).toJson(),
         QStringLiteral("/home/ann/all.code-workspace")},
        {"a null folder does not fall back", R"({"folder": null, "workspace": "file:///home/ann/all.code-workspace"})",
         std::nullopt},
        {"not an object", "[1, 2]", std::nullopt},
        {"not JSON", "{", std::nullopt},
        {"too large to be one", QByteArray(70000, ' ') + folderRecord(QStringLiteral("file:///x")), std::nullopt},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A fresh id per case keeps one record from overwriting the last.
        const QString id = QString::number(++n);
        record(id, c.json);
        const auto entry = workspaceEntry(storage + QLatin1Char('/') + id);
        EXPECT_EQ(entry ? std::optional<QString>(entry->url.toLocalFile()) : std::nullopt, c.path) << c.what;
    }
}

TEST_F(Home, ScanMergesSortsByDateThenPathAndCutsToTwelve)
{
    // Two records of one folder merge with the later date.
    const QString app = project(QStringLiteral("app"));
    // Same folder as the next record, spelled differently: here with a trailing slash, there
    // through src/x, which is never created. The two can only merge if paths are tidied as text,
    // not looked up on disk.
    record(QStringLiteral("a"), folderRecord(QUrl::fromLocalFile(app + QStringLiteral("/")).toString()), base);
    record(QStringLiteral("b"), folderRecord(QUrl::fromLocalFile(home + QStringLiteral("/src/x/../app")).toString()),
           base.addDays(2));
    // Thirteen more, with a tie, and a newer one that is gone.
    for (int i = 0; i < 13; ++i)
        record(QStringLiteral("p%1").arg(i), folderRecord(QUrl::fromLocalFile(project(QStringLiteral("p%1").arg(i, 2, 10, QLatin1Char('0')))).toString()),
               base.addSecs(i < 2 ? 3600 : -3600 * i));
    // Its date is the newest of all, so if missing folders were kept this one would take first
    // place.
    record(QStringLiteral("gone"), folderRecord(QUrl::fromLocalFile(home + QStringLiteral("/src/gone")).toString()),
           base.addDays(9));
    writeFile(app + QStringLiteral("/.git/HEAD"), "ref: refs/heads/feature/login\n");

    // The first argument is the editor's settings folder relative to home, the third is the home
    // to search, which keeps the scan away from the real one.
    const QList<EditorProject> projects = findProjects(QStringLiteral(".config/Code"), false, home);
    // app and the thirteen others make fourteen existing folders. p00 and p01 share base plus one
    // hour, p02 lies two hours before base and p12 twelve, so the cut to twelve drops p11 and p12.
    ASSERT_EQ(projects.size(), 12);
    EXPECT_EQ(projects[0].name, QStringLiteral("app"));
    // The id is the tidied path, without the trailing slash or the detour of the two records.
    EXPECT_EQ(projects[0].id(), app);
    EXPECT_EQ(projects[0].lastUsed, base.addDays(2));
    EXPECT_EQ(projects[0].branch, QStringLiteral("feature/login"));
    // Equal dates: by path, the same on every scan.
    EXPECT_EQ(projects[1].name, QStringLiteral("p00"));
    EXPECT_EQ(projects[2].name, QStringLiteral("p01"));
    EXPECT_EQ(findProjects(QStringLiteral(".config/Code"), false, home), projects);
    // A settings folder of the user's choice ($XDG_CONFIG_HOME) holds the same.
    ASSERT_TRUE(QDir().rename(home + QStringLiteral("/.config"), home + QStringLiteral("/settings")));
    // The first argument still says .config/Code although that folder has moved. The fourth stands
    // in for .config under home, so the records are read from settings/Code.
    EXPECT_EQ(findProjects(QStringLiteral(".config/Code"), false, home, home + QStringLiteral("/settings")), projects);
}

// Covers both forms of .git: a folder holding HEAD, and a file that points to a folder elsewhere.
// A detached head is shown by its first seven characters, and "abc" is too short for that. The
// last case would be a valid branch name line but for its 5000 letters, so it tests the size
// limit.
TEST_F(Home, GitBranchesWithBoundedReads)
{
    struct Case {
        const char* what;
        QByteArray dotGit; // empty: a folder
        QByteArray head;
        std::optional<QString> branch;
    };
    const QList<Case> cases = {
        {"a branch with slashes", {}, "ref: refs/heads/feature/login\n", QStringLiteral("feature/login")},
        {"a detached head", {}, "0123456789abcdef0123456789abcdef01234567\n", QStringLiteral("0123456")},
        {"too short", {}, "abc", std::nullopt},
        {"a worktree", "gitdir: ../main/.git/worktrees/w\n", "ref: refs/heads/wt\n", QStringLiteral("wt")},
        {"not a gitdir file", "nonsense", "ref: refs/heads/x\n", std::nullopt},
        {"a HEAD too large to be one", {}, "ref: refs/heads/" + QByteArray(5000, 'a'), std::nullopt},
    };
    int n = 0;
    for (const Case& c : cases) {
        const QString folder = project(QStringLiteral("g%1").arg(++n));
        if (c.dotGit.isEmpty()) {
            writeFile(folder + QStringLiteral("/.git/HEAD"), c.head);
        } else {
            writeFile(folder + QStringLiteral("/.git"), c.dotGit);
            // The gitdir path is relative to the project folder, so ../main is a sibling of it
            // under src. The case with "nonsense" gets a good HEAD here too, which shows that the
            // unreadable pointer stops the lookup rather than a missing file.
            writeFile(folder + QStringLiteral("/../main/.git/worktrees/w/HEAD"), c.head);
        }
        EXPECT_EQ(gitBranch(folder), c.branch) << c.what;
    }
    // No .git at all gives no branch, the same answer as a broken one.
    EXPECT_EQ(gitBranch(project(QStringLiteral("plain"))), std::nullopt);
}

// A time without a zone counts as UTC. With a zone it is converted: 10:20:30 at +01:00 is 09:20:30
// UTC, and at -05:00 it is 15:20:30 UTC. Fractions of a second are dropped, or the comparisons
// with whole seconds would fail. A date alone is refused, and the last text has the 19 characters
// of a full date and time, so length alone is not enough.
TEST(EditorConversationDates, ReadAsTheirZoneSaysOrUTC)
{
    const QDateTime utc(QDate(2025, 3, 4), QTime(10, 20, 30), Qt::UTC);
    EXPECT_EQ(conversationDate(QStringLiteral("2025-03-04 10:20:30")), utc);
    EXPECT_EQ(conversationDate(QStringLiteral("2025-03-04 10:20:30.123456+01:00")), utc.addSecs(-3600));
    EXPECT_EQ(conversationDate(QStringLiteral("2025-03-04T10:20:30.5-05:00")), utc.addSecs(5 * 3600));
    EXPECT_EQ(conversationDate(QStringLiteral("2025-03-04")), std::nullopt);
    EXPECT_EQ(conversationDate(QString()), std::nullopt);
    EXPECT_EQ(conversationDate(QStringLiteral("not a date at all!!")), std::nullopt);
}

// The conversation database and the editor's own global state, built here.
struct Databases : Home {
    QString conversations = home + QStringLiteral("/.gemini/antigravity/conversation_summaries.db");
    QString global = home + QStringLiteral("/.config/Code/User/globalStorage/state.vscdb");

    // Opens the database, creating file and folders when missing, so tests also use it to reopen
    // one they filled before. The caller must close the handle. It uses EXPECT because ASSERT does
    // not compile in a function that returns a value.
    sqlite3* create(const QString& path)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
        return db;
    }
    // Only the first two rows are usable. The others lack URIs, have a date without a time, or mix
    // a number into the URI list. Those three carry later dates than the good ones, so a bad row
    // let through for this project would show up as the wrong date and title.
    void fillConversations(const QString& app)
    {
        sqlite3* db = create(conversations);
        exec(db, "CREATE TABLE conversation_summaries (workspace_uris TEXT, title TEXT, last_modified_time TEXT)");
        const QString uri = QUrl::fromLocalFile(app).toString();
        const QString rows = QStringLiteral(
            "INSERT INTO conversation_summaries VALUES ('[\"%1\"]', '  Fix the login  ', '2026-03-05 09:00:00'),"
            "('[\"%1\"]', 'An older one', '2026-02-01 09:00:00'), (NULL, 'no uris', '2026-03-06 09:00:00'),"
            "('[\"%1\"]', 'a date alone', '2026-03-07'), ('[\"%1\", 7]', 'not strings', '2026-03-08 09:00:00')")
                                 .arg(uri);
        exec(db, rows.toUtf8().constData());
        sqlite3_close(db);
    }
};

TEST_F(Databases, ConversationsSetTheDateAndDetail)
{
    const QString app = project(QStringLiteral("app"));
    fillConversations(app);
    // Moves the fixture to another editor's settings; record writes wherever storage points at the
    // time of the call.
    storage = home + QStringLiteral("/.config/Antigravity/User/workspaceStorage");
    record(QStringLiteral("a"), folderRecord(QUrl::fromLocalFile(app).toString()), base);
    // The second argument brings in the conversations; the other scans here pass false.
    const QList<EditorProject> found = findProjects(QStringLiteral(".config/Antigravity"), true, home);
    ASSERT_EQ(found.size(), 1);
    // The conversation of 5 March wins over the record's own date of 1 March.
    EXPECT_EQ(found[0].lastUsed, QDateTime(QDate(2026, 3, 5), QTime(9, 0), Qt::UTC));
    // The spaces around the stored title are gone.
    EXPECT_EQ(found[0].detail, QStringLiteral("Fix the login"));
    // The database is only read.
    EXPECT_FALSE(QFileInfo::exists(conversations + QStringLiteral("-journal")));

    // A long title is cut between characters, never inside one.
    const QString face = QString::fromUtf8("\U0001F600");
    sqlite3* db = create(conversations);
    // Only the newest title contains "login", so the older row keeps its text.
    exec(db, QStringLiteral("UPDATE conversation_summaries SET title = '%1' WHERE title LIKE '%login%'")
                 .arg(QString(119, QLatin1Char('x')) + face + face)
                 .toUtf8()
                 .constData());
    sqlite3_close(db);
    // The limit is 120 characters, counted as whole code points: 119 letters and one face. The
    // face takes two UTF-16 units, so a cut after 120 units would leave half of it.
    EXPECT_EQ(conversationEntries(conversations).value(0).detail, QString(119, QLatin1Char('x')) + face);
}

// Another connection holds the lock during the read. The result must be the last committed titles,
// neither an empty list nor the change in progress.
TEST_F(Databases, ALockedDatabaseIsReadWithoutWaitingForIt)
{
    const QString app = project(QStringLiteral("app"));
    fillConversations(app);
    sqlite3* holder = create(conversations);
    // An exclusive transaction keeps ordinary readers out until it ends, as a running editor
    // might.
    exec(holder, "BEGIN EXCLUSIVE");
    exec(holder, "UPDATE conversation_summaries SET title = 'changed'");
    const QList<Found> found = conversationEntries(conversations);
    // Rolled back and closed before the first ASSERT, so a failure there cannot leave the database
    // open and locked.
    exec(holder, "ROLLBACK");
    sqlite3_close(holder);
    ASSERT_EQ(found.size(), 2);
    EXPECT_EQ(found[0].detail, QStringLiteral("Fix the login"));
    EXPECT_TRUE(conversationEntries(home + QStringLiteral("/missing.db")).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(home + QStringLiteral("/missing.db"))); // never created
}

TEST_F(Databases, TheEditorsRecentListAddsItsFolders)
{
    const QString app = project(QStringLiteral("app"));
    const QString other = project(QStringLiteral("other"));
    sqlite3* db = create(global);
    exec(db, "CREATE TABLE ItemTable (key TEXT UNIQUE ON CONFLICT REPLACE, value BLOB)");
    // Of the four entries only the first adds a project. The workspace file does not exist, the
    // third entry is a file rather than a folder, and the last is remote.
    const QString value = QStringLiteral(R"({"entries":[{"folderUri":"%1"},{"workspace":{"id":"1","configPath":"file:///nowhere/x.code-workspace"}},{"fileUri":"%2/a.txt"},{"folderUri":"vscode-remote://x/y"}]})")
                              .arg(QUrl::fromLocalFile(other).toString(), QUrl::fromLocalFile(app).toString());
    exec(db, QStringLiteral("INSERT INTO ItemTable VALUES ('history.recentlyOpenedPathsList', '%1')").arg(value).toUtf8().constData());
    sqlite3_close(db);
    record(QStringLiteral("a"), folderRecord(QUrl::fromLocalFile(app).toString()), base);
    const QList<EditorProject> projects = findProjects(QStringLiteral(".config/Code"), false, home);
    ASSERT_EQ(projects.size(), 2);
    EXPECT_EQ(projects[0].name, QStringLiteral("app"));
    // Comes after app because the recent list gives no date, and projects without one sort behind
    // dated ones.
    EXPECT_EQ(projects[1].name, QStringLiteral("other"));
    EXPECT_FALSE(projects[1].lastUsed.isValid());
    // A missing date yields empty text, not a span counted from some default date.
    EXPECT_EQ(relativeTime(projects[1].lastUsed, base), QString());
}

TEST(EditorProjectTexts, PathsSummariesAndFilters)
{
    EXPECT_EQ(abbreviatedPath(QUrl::fromLocalFile(QStringLiteral("/home/user/src/app")), QStringLiteral("/home/user")),
              QStringLiteral("~/src/app"));
    // "/home/user" is also the beginning of "/home/user2", so the home prefix must end at a slash
    // to be shortened.
    EXPECT_EQ(abbreviatedPath(QUrl::fromLocalFile(QStringLiteral("/home/user2/app")), QStringLiteral("/home/user")),
              QStringLiteral("/home/user2/app"));
    // Home itself keeps its full path; only what lies below it gets the tilde.
    EXPECT_EQ(abbreviatedPath(QUrl::fromLocalFile(QStringLiteral("/home/user")), QStringLiteral("/home/user")),
              QStringLiteral("/home/user"));
    const QDateTime now = QDateTime::currentDateTime();
    EditorProject project{QUrl::fromLocalFile(QStringLiteral("/w/Tools/app")), QStringLiteral("app"), now.addSecs(-300),
                          QStringLiteral("main"), std::nullopt};
    // Branch first, then the age: 300 seconds make five minutes. now is passed in, so the text
    // does not depend on how long the test takes.
    EXPECT_EQ(projectSummary(project, now), QString::fromUtf8("main · 5 min. ago"));
    const QList<EditorProject> all = {project};
    // A query of nothing but spaces is trimmed to empty and filters nothing out.
    EXPECT_EQ(EditorProjectsCard::filtered(all, QStringLiteral("   ")).size(), 1);
    EXPECT_EQ(EditorProjectsCard::filtered(all, QStringLiteral(" tools\t")).size(), 1); // a folder in the path
    EXPECT_TRUE(EditorProjectsCard::filtered(all, QStringLiteral("zzz")).isEmpty());
    // Letter case and accents aside, as people type them.
    EditorProject accented = project;
    accented.name = QStringLiteral("Café Menu");
    accented.url = QUrl::fromLocalFile(QStringLiteral("/w/Émile/cafe"));
    // "emile" occurs only in the path, and the slash in the last query matches the one after the
    // folder name, so the path is searched as one text.
    for (const char* query : {"cafe", "CAFÉ", "emile", "ÉMILE/"})
        EXPECT_EQ(EditorProjectsCard::filtered({accented}, QString::fromUtf8(query)).size(), 1) << query;
    // The tile has room for two projects, however long the list is.
    EXPECT_EQ(EditorProjectsTile::visibleProjects(QList<EditorProject>(12, project)).size(), 2);

    // Only a changed list plays on the tile.
    const EditorProjectsTile listed({QStringLiteral("Code"), all, QStringLiteral("/home/user")}, {});
    const EditorProjectsTile empty({QStringLiteral("Code"), {}, QStringLiteral("/home/user")}, {});
    EXPECT_EQ(listed.transitionFrom(listed), std::nullopt);
    EXPECT_TRUE(listed.transitionFrom(empty).has_value());
}

// A tile's text shrinks a little, never below 85 %, before it is cut.
TEST(EditorProjectTexts, TextsShrinkToFitBeforeTheyAreCut)
{
    QFont font;
    font.setPointSizeF(9);
    const QString name = QStringLiteral("morvick-desktop");
    const QString prompt = QStringLiteral("Open a folder in Visual Studio Code");
    const struct {
        // A reference, so name and prompt have to outlive the table.
        const QString& text;
        double share; // of the text's width on one line at its size
        int lines;
        double atMost, atLeast; // of the size
    } cases[] = {
        {name, 1.01, 1, 1.0, 1.0},   // fits as it is
        {name, 0.93, 1, 0.94, 0.85}, // a little too long: just small enough
        {name, 0.5, 1, 0.85, 0.85},  // far too long: 85 % and cut
        {prompt, 0.75, 2, 1.0, 1.0}, // wraps onto two lines
        {prompt, 0.3, 2, 0.85, 0.85}, // more than two lines even at 85 %
    };
    for (const auto& c : cases) {
        // Widths are derived from the measured text, so the cases hold for whichever font the
        // machine has. At a share of 0.3 two lines offer 0.6 of the text's width, less than the
        // 0.85 it still needs at the smallest size; at 0.75 they offer 1.5.
        const double width = QFontMetricsF(font).horizontalAdvance(c.text) * c.share;
        const QFont fitted = EditorProjectsTile::fitted(font, c.text, width, c.lines);
        const double scale = fitted.pointSizeF() / font.pointSizeF();
        // The small margin absorbs rounding in the division of the point sizes.
        EXPECT_LE(scale, c.atMost + 1e-9) << c.text.toStdString() << " at " << c.share;
        EXPECT_GE(scale, c.atLeast - 1e-9) << c.text.toStdString() << " at " << c.share;
        if (c.atLeast > EditorProjectsTile::minimumTextScale && c.lines == 1)
            EXPECT_LE(QFontMetricsF(fitted).horizontalAdvance(c.text), width) << c.share;
    }
}

// The short relative date names the largest unit the span fills, on either
// side of now.
TEST(EditorProjectTexts, RelativeTimesOnBothSidesOfNow)
{
    const QDateTime now(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);
    const struct {
        // The sign is turned round when the date is made: 300 gives a date five minutes before
        // now, -300 one five minutes after.
        qint64 seconds; // how long before now (negative: after)
        const char* shown;
    } cases[] = {
        {0, "0 sec. ago"},         {59, "59 sec. ago"},       {300, "5 min. ago"},
        {2 * 3600, "2 hr. ago"},   {3 * 86400, "3 d. ago"},   {14 * 86400, "2 wk. ago"},
        {60 * 86400, "2 mo. ago"}, {800 * 86400, "2 yr. ago"}, {-30, "in 30 sec."},
        {-300, "in 5 min."},       {-3 * 86400, "in 3 d."},   {-400 * 86400, "in 1 yr."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(relativeTime(now.addSecs(-c.seconds), now), QString::fromUtf8(c.shown)) << c.seconds;
    // An invalid date has no distance from now and gives no text.
    EXPECT_EQ(relativeTime(QDateTime(), now), QString());
}

// The tile's rows are named controls; only the one under the pointer is drawn
// on the brighter fill.
TEST(EditorProjectsTileRows, OnlyTheRowUnderThePointerLightsUp)
{
    const QList<EditorProject> two = {{QUrl::fromLocalFile(QStringLiteral("/w/app")), QStringLiteral("app")},
                                      {QUrl::fromLocalFile(QStringLiteral("/w/site")), QStringLiteral("site")}};
    const EditorProjectsTile tile({QStringLiteral("Code"), two, QStringLiteral("/home/user")}, {});
    DockWidgetView::Face face;
    face.kind = DockWidgetKind::projects;
    face.iconSize = 60;
    const QRectF body(0, 0, 220, 90);
    const QList<QRectF> rows = tile.rowRects(body, DockWidgetView::metrics(face));
    ASSERT_EQ(rows.size(), 2);
    const QList<std::pair<QString, QRectF>> controls = tile.controlRects(body, face);
    ASSERT_EQ(controls.size(), 2);
    // A control is named by its project's path, so the name stays with the project when rows
    // change places. Its area is exactly the row's.
    EXPECT_EQ(controls[1], std::make_pair(QStringLiteral("project:/w/site"), rows[1]));
    EXPECT_TRUE(tile.hoversAt(body, face, rows[1].center()));
    // Halfway between the two rows lies a gap that belongs to neither.
    EXPECT_FALSE(tile.hoversAt(body, face, QPointF(rows[0].center().x(), (rows[0].bottom() + rows[1].top()) / 2)));

    // Paints the tile on a transparent image and reads the opacity of each row four pixels in from
    // its right edge, at mid-height. It changes the shared face, so every call sets both hover
    // fields anew.
    const auto fillAlpha = [&](const QString& hovered) {
        face.hoveredControl = hovered;
        face.controlHover = hovered.isEmpty() ? 0 : 1;
        QImage image(body.size().toSize(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        tile.paintBody(painter, body, face);
        // Painting must be finished before the pixels are read.
        painter.end();
        QList<int> alphas;
        for (const QRectF& row : rows)
            alphas.append(image.pixelColor(QPoint(int(row.right()) - 4, int(row.center().y()))).alpha());
        return alphas;
    };
    const QList<int> resting = fillAlpha({});
    EXPECT_EQ(resting[0], resting[1]);
    const QList<int> lit = fillAlpha(controls[1].first);
    // The other row must be exactly as at rest, so the highlight does not spill over.
    EXPECT_EQ(lit[0], resting[0]);
    EXPECT_GT(lit[1], resting[1]);
}

// The service over the simulated desktop's workspace and a manual clock.
struct ProjectsService : Home {
    SimPlatform platform;
    SimDesktop& desktop = platform.desktop();
    ManualScheduler& scheduler = platform.manualScheduler();
    DesktopActivityGate gate;
    // Declared last because its arguments come from the members above; it is also destroyed first,
    // while they still exist.
    EditorProjectsService service{{home, home + QStringLiteral("/.config"), platform.workspace(), scheduler, gate}};
    const QString code = QStringLiteral("code");

    ProjectsService()
    {
        // Written after the service has been built, so it is found by the scan that retainEditors
        // starts, not by one at construction.
        record(QStringLiteral("a"), folderRecord(QUrl::fromLocalFile(project(QStringLiteral("app"))).toString()), base);
    }
};

TEST_F(ProjectsService, RetainLoadThrottleAndReloadAfterLeavingTheEditor)
{
    // An editor the service does not know gives it nothing to watch.
    service.retainEditors({QStringLiteral("gedit")});
    EXPECT_FALSE(service.isObserving());
    service.retainEditors({code, QStringLiteral("gedit")});
    EXPECT_TRUE(service.isObserving());
    // The first load has already finished here without the clock moving, because scans run within
    // the call in this fixture.
    ASSERT_EQ(service.projects(code).size(), 1);

    // Throttled, unless forced.
    record(QStringLiteral("b"), folderRecord(QUrl::fromLocalFile(project(QStringLiteral("new"))).toString()), base.addDays(1));
    service.load(code, false);
    // The new record is on disk, but the load made on retaining was too recent on the manual
    // clock.
    EXPECT_EQ(service.projects(code).size(), 1);
    scheduler.advance(EditorProjectsService::loadThrottle);
    service.load(code, false);
    EXPECT_EQ(service.projects(code).size(), 2);

    // Leaving the editor rescans it one second after the last change.
    SimInstalledApplication editor;
    editor.bundleIdentifier = code;
    editor.name = QStringLiteral("Code");
    desktop.addApplication(editor);
    const int pid = desktop.launch(code);
    // Written while the editor runs; no load is asked for afterwards, so only the exit can bring
    // this project in.
    record(QStringLiteral("c"), folderRecord(QUrl::fromLocalFile(project(QStringLiteral("third"))).toString()), base.addDays(2));
    desktop.terminate(pid);
    scheduler.advance(0.5);
    EXPECT_TRUE(service.hasScheduledReload(code));
    // Makes 1.1 seconds since the exit, just past the one-second delay that was still pending at
    // 0.5.
    scheduler.advance(0.6);
    EXPECT_EQ(service.projects(code).size(), 3);

    // Leaving the dock keeps the list; nothing more is scheduled.
    service.retainEditors({});
    EXPECT_FALSE(service.isObserving());
    EXPECT_EQ(service.projects(code).size(), 3);
}

TEST(EditorProjectsWorkers, ASlowEditorDoesNotHoldUpAnother)
{
    // Lets scans run off the test's own thread. Without it the blocked scan would stop the test
    // before it could open the latch.
    test::ThreadedWorkers threaded;
    SimPlatform platform;
    DesktopActivityGate gate;
    // Declared before the service because the scan keeps a reference to it.
    test::Latch release;
    // Code's scan hangs (as on a database another program keeps locked)
    // until the test lets it go.
    const auto scan = [&release](const QString& folder, bool, const QString&, const QString&) {
        if (folder.endsWith(QLatin1String("/Code")))
            (void)release.wait();
        return QList<EditorProject>{{QUrl::fromLocalFile(QStringLiteral("/src/") + folder.section('/', -1)), folder}};
    };
    EditorProjectsService service{{QStringLiteral("/home/someone"), {}, platform.workspace(), platform.manualScheduler(), gate, scan}};
    // The editor that hangs goes first: with a single queue, codium would have to wait behind it
    // and the next wait would time out.
    service.load(QStringLiteral("code"), true);
    service.load(QStringLiteral("codium"), true);
    ASSERT_TRUE(test::waitUntil([&] { return !service.projects(QStringLiteral("codium")).isEmpty(); }, 20000));
    // Checked before the latch opens, which proves that codium finished while this scan was still
    // blocked.
    EXPECT_TRUE(service.loading().contains(QStringLiteral("code")));
    release.open();
    ASSERT_TRUE(test::waitUntil([&] { return service.loading().isEmpty(); }, 20000));
    EXPECT_EQ(service.projects(QStringLiteral("code")).value(0).name, QStringLiteral(".config/Code"));
}

TEST_F(ProjectsService, AReloadDueWhileLockedDoesNotScan)
{
    service.retainEditors({code});
    record(QStringLiteral("b"), folderRecord(QUrl::fromLocalFile(project(QStringLiteral("new"))).toString()), base.addDays(1));
    // Suspended before the editor starts and quits, so the reload falls due under the lock.
    gate.setSuspended(true);
    SimInstalledApplication editor;
    editor.bundleIdentifier = code;
    editor.name = QStringLiteral("Code");
    desktop.addApplication(editor);
    desktop.terminate(desktop.launch(code));
    // Twice the one-second delay, so the reload has had its time. Had it scanned, the record added
    // above would make two projects.
    scheduler.advance(2);
    EXPECT_EQ(service.projects(code).size(), 1);
}

} // namespace
} // namespace morvick
