/*
 * Checks how the agent's JSON settings gain and lose our hook entries, first as a change from
 * bytes to bytes and then on real files. Small builders assemble the JSON an entry or group should
 * have, and the results of rewriteHookSettings() are compared with it. The file tests call
 * writeHookSettings() in a temporary home and read back the content, modes, backups and header
 * file. The URL and token are varied throughout, because they decide whether an entry counts as
 * ours, as outdated or as somebody else's.
 */
#include "integrations/claude_code/ClaudeCodeHookSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace morvick;
namespace S = ClaudeCodeHookSettings;

namespace {

const QString settingsToken = QStringLiteral("0E9C1C8B-5B1B-4E7E-9A55-6C1D2B3A4F50");
// Stands for another installation's token: entries with it survive a removal made with
// settingsToken, but not an install.
const QString oldToken = QStringLiteral("11111111-2222-3333-4444-555555555555");
const QString url = S::endpointURL(58371);

// The timeout of 1 is what an install writes for an event like Stop. PermissionRequest gets 120,
// so tests pass another value to make an entry that differs only there.
QJsonObject httpEntry(const QString& entryUrl = url, const QString& token = settingsToken, int timeout = 1)
{
    return {{"type", "http"}, {"url", entryUrl},
        {"headers", QJsonObject {{"Authorization", "Bearer " + token}}}, {"timeout", timeout}};
}

// Takes the path of a header file, not a token. The default path is the one rewriteHookSettings()
// uses when it is given none, so the two can be compared directly.
QJsonObject commandEntry(const QString& entryUrl = url, const QString& headerFile = S::defaultHeaderFile())
{
    return {{"type", "command"}, {"command", S::sessionStartHookCommand(entryUrl, headerFile)}, {"timeout", 1}};
}

// As older versions wrote it, with the token on the command line.
QJsonObject legacyCommandEntry(const QString& entryUrl = url, const QString& token = settingsToken)
{
    return {{"type", "command"}, {"command", S::legacySessionStartHookCommand(entryUrl, token)}, {"timeout", 1}};
}

// A user's own hook, with neither our URL nor our token in it. No rewrite may drop or change it.
const QJsonObject theirs {{"type", "command"}, {"command", "lint.sh"}};

// One element of an event's list. The extra keys sit beside "hooks": a matcher of "Bash" gives an
// object with both "matcher" and "hooks".
QJsonObject group(QJsonArray entries, QJsonObject extra = {})
{
    extra.insert("hooks", entries);
    return extra;
}

QByteArray bytes(const QJsonObject& object)
{
    return QJsonDocument(object).toJson();
}

// Data that is not a JSON object comes out as an empty object, not as an error.
QJsonObject parsed(const QByteArray& data)
{
    return QJsonDocument::fromJson(data).object();
}

// stat() follows links, so a link reports the mode of its target. The mask keeps the permission
// bits alone: 0100600 becomes 0600. The struct starts zeroed, so a missing file gives 0.
unsigned modeOf(const QString& path)
{
    struct stat info {};
    ::stat(QFile::encodeName(path).constData(), &info);
    return info.st_mode & 0777;
}

// A file that cannot be opened reads as empty, the same as one without content.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The mode is set after closing, so it is exact whatever the umask and also applies to a file that
// was already there. A failed assertion here leaves only this helper, not the calling test.
void write(const QString& path, const QByteArray& data, unsigned mode = 0644)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
    file.close();
    ::chmod(QFile::encodeName(path).constData(), mode);
}

QStringList backupsIn(const QString& folder)
{
    return QDir(folder).entryList({"settings.json.morvick-*.backup"}, QDir::Files | QDir::Hidden);
}

} // namespace

TEST(ClaudeCodeHookSettings, RewriteTable)
{
    struct Case {
        const char* name;
        std::optional<QByteArray> before;
        bool install;
        // Checked on the result: the user's content that must survive, and
        // the number of groups per event.
        std::function<void(const QJsonObject&)> check;
    };
    const QJsonObject userFile {{"model", "opus"},
        {"hooks", QJsonObject {{"PreToolUse", QJsonArray {group({theirs}, {{"matcher", "Bash"}})}},
                      {"CustomEvent", QJsonArray {"kept as it is"}}}}};
    // Made by the function under test, so the removal case below checks a full round trip:
    // install, remove, and the user's file is back as it was.
    const QJsonObject installedFile = parsed(*S::rewriteHookSettings(bytes(userFile), url, settingsToken, true));
    QJsonObject outdated = installedFile;
    {
        // toObject() gives a copy, so the changed hooks must be stored back into the file object
        // at the end.
        QJsonObject hooks = outdated["hooks"].toObject();
        // Three kinds of leftovers: an HTTP entry where a command belongs, our entry sharing a
        // group with the user's, and an entry with another port and token beside a current one.
        hooks["SessionStart"] = QJsonArray {group({httpEntry()})};
        hooks["Stop"] = QJsonArray {group({httpEntry(), theirs})};
        hooks["UserPromptSubmit"] = QJsonArray {group({httpEntry(S::endpointURL(1234), oldToken)}), group({httpEntry()})};
        outdated["hooks"] = hooks;
    }
    const Case cases[] = {
        {"into no file", std::nullopt, true, [](const QJsonObject& r) {
             EXPECT_EQ(r.keys(), QStringList {"hooks"});
             EXPECT_EQ(r["hooks"].toObject().keys().size(), 12);
             const QJsonObject notification = r["hooks"]["Notification"][0].toObject();
             EXPECT_EQ(notification["matcher"], "permission_prompt|elicitation_dialog|elicitation_url_dialog|agent_needs_input");
             // Five seconds more than the server's default reply delay of 115, so the default
             // answer arrives before the agent stops waiting.
             EXPECT_EQ(r["hooks"]["PermissionRequest"][0]["hooks"][0]["timeout"], 120);
             EXPECT_EQ(r["hooks"]["SessionStart"][0]["hooks"][0].toObject(), commandEntry());
             EXPECT_EQ(r["hooks"]["Stop"][0]["hooks"][0].toObject(), httpEntry());
         }},
        {"into an empty object", "{}", true, [](const QJsonObject& r) { EXPECT_EQ(r["hooks"].toObject().size(), 12); }},
        {"beside the user's hooks", bytes(userFile), true, [](const QJsonObject& r) {
             EXPECT_EQ(r["model"], "opus");
             // The list holds a plain string, which would be refused as corrupt under an event we
             // install. Under a name we do not use, it is passed through unread.
             EXPECT_EQ(r["hooks"]["CustomEvent"], QJsonArray {"kept as it is"});
             const QJsonArray pre = r["hooks"]["PreToolUse"].toArray();
             // Our group is added after the user's and never merged into it, so the user's matcher
             // does not limit our entry.
             ASSERT_EQ(pre.size(), 2);
             EXPECT_EQ(pre[0].toObject(), group({theirs}, {{"matcher", "Bash"}}));
             EXPECT_EQ(pre[1]["hooks"][0].toObject(), httpEntry());
         }},
        {"over outdated and stale entries", bytes(outdated), true, [](const QJsonObject& r) {
             EXPECT_EQ(r["hooks"]["SessionStart"].toArray().size(), 1);
             EXPECT_EQ(r["hooks"]["SessionStart"][0]["hooks"][0].toObject(), commandEntry());
             // The user's entry keeps its group; ours moves to the end.
             EXPECT_EQ(r["hooks"]["Stop"].toArray(), (QJsonArray {group({theirs}), group({httpEntry()})}));
             // An install clears out our entries for any port or token, so the stale one for port
             // 1234 goes and a single current one is left.
             EXPECT_EQ(r["hooks"]["UserPromptSubmit"].toArray(), QJsonArray {group({httpEntry()})});
         }},
        {"removal", bytes(installedFile), false, [&](const QJsonObject& r) { EXPECT_EQ(r, userFile); }},
        {"removal of everything", *S::rewriteHookSettings(std::nullopt, url, settingsToken, true), false,
            [](const QJsonObject& r) { EXPECT_TRUE(r.isEmpty()); }},
        {"removal from no file", std::nullopt, false, [](const QJsonObject& r) { EXPECT_TRUE(r.isEmpty()); }},
        {"removal keeps a shared group and entries of another token", bytes(outdated), false, [](const QJsonObject& r) {
             EXPECT_EQ(r["hooks"]["Stop"].toArray(), QJsonArray {group({theirs})});
             // Unlike an install, a removal takes only entries that match the given URL and token.
             // The one for port 1234 belongs to someone else and stays.
             EXPECT_EQ(r["hooks"]["UserPromptSubmit"].toArray(),
                 QJsonArray {group({httpEntry(S::endpointURL(1234), oldToken)})});
             // An event whose last group goes loses its key too, rather than keeping an empty
             // list.
             EXPECT_FALSE(r["hooks"].toObject().contains("SessionStart"));
         }},
    };
    for (const Case& c : cases) {
        const Result<QByteArray> result = S::rewriteHookSettings(c.before, url, settingsToken, c.install);
        // Asserted before the check, since the result is dereferenced right after.
        ASSERT_TRUE(result) << c.name;
        SCOPED_TRACE(c.name);
        c.check(parsed(*result));
        // A second identical rewrite changes nothing, byte for byte.
        EXPECT_EQ(S::rewriteHookSettings(*result, url, settingsToken, c.install), *result);
    }
}

// notJSON is for text that does not parse, corrupt for valid JSON of the wrong shape: an array at
// the top or under "hooks", an event that is no list, a group without "hooks", an entry that is no
// object.
TEST(ClaudeCodeHookSettings, RefusesWhatItCannotReadSafely)
{
    struct Case {
        QByteArray before;
        int code;
    };
    const Case cases[] = {
        {"", int(S::ErrorCode::notJSON)},
        {"{nope", int(S::ErrorCode::notJSON)},
        {"[]", int(S::ErrorCode::corrupt)},
        {R"({"hooks": []})", int(S::ErrorCode::corrupt)},
        {R"({"hooks": {"Notification": "x"}})", int(S::ErrorCode::corrupt)},
        {R"({"hooks": {"Stop": [{}]}})", int(S::ErrorCode::corrupt)},
        {R"({"hooks": {"Stop": [{"hooks": [1]}]}})", int(S::ErrorCode::corrupt)},
    };
    // Installing and removing must refuse alike, as either would otherwise write over content it
    // did not understand. The two queries have no error to give, so they answer false for such a
    // file: neither installed nor outdated.
    for (const Case& c : cases)
        for (bool install : {true, false}) {
            const Result<QByteArray> result = S::rewriteHookSettings(c.before, url, settingsToken, install);
            ASSERT_FALSE(result) << c.before.constData();
            EXPECT_EQ(result.error().code, c.code) << c.before.constData();
            EXPECT_FALSE(S::hookEntriesInstalled(c.before, url, settingsToken));
            EXPECT_FALSE(S::hookEntriesOutdated(c.before, url, settingsToken));
        }
}

TEST(ClaudeCodeHookSettings, TellsInstalledAndOutdatedEntries)
{
    const QByteArray fresh = *S::rewriteHookSettings(std::nullopt, url, settingsToken, true);
    EXPECT_TRUE(S::hookEntriesInstalled(fresh, url, settingsToken));
    EXPECT_FALSE(S::hookEntriesOutdated(fresh, url, settingsToken));
    // URL and token must both match; a change in either one is enough to count as not installed.
    EXPECT_FALSE(S::hookEntriesInstalled(fresh, url, oldToken));
    EXPECT_FALSE(S::hookEntriesInstalled(fresh, S::endpointURL(1), settingsToken));

    const QByteArray httpStart = bytes({{"hooks", QJsonObject {{"SessionStart", QJsonArray {group({httpEntry()})}}}}});
    // The entry has the right URL and token, but an install now writes a command for SessionStart,
    // so its form is out of date.
    EXPECT_TRUE(S::hookEntriesOutdated(httpStart, url, settingsToken));
    // Under another token the same entry is not ours, and what is not ours is never reported as
    // outdated.
    EXPECT_FALSE(S::hookEntriesOutdated(httpStart, url, oldToken));
    // SessionStart is already in its current form here, while the PermissionRequest entry waits 60
    // seconds where an install writes 120.
    const QByteArray shortTimeout = bytes({{"hooks", QJsonObject {{"SessionStart", QJsonArray {group({commandEntry()})}},
                                                     {"PermissionRequest", QJsonArray {group({httpEntry(url, settingsToken, 60)})}}}}});
    EXPECT_TRUE(S::hookEntriesOutdated(shortTimeout, url, settingsToken));

    // A header file's path with a quote still makes a command the agent's shell reads back as one word.
    EXPECT_EQ(S::shellQuoted("it's"), "'it'\\''s'");
    const QJsonObject quoted = commandEntry(url, "/home/o'neil/.claude/morvick-hook-header");
    // A command entry holds no token, so its URL settles whose it is. The next check changes only
    // the port and the entry is no longer ours.
    EXPECT_TRUE(S::isOwnHookEntry(quoted, url, settingsToken));
    EXPECT_FALSE(S::isOwnHookEntry(quoted, S::endpointURL(1), settingsToken));
    // The looser test: any port, any token, and the older command form all pass. An HTTP entry for
    // another host does not, and neither does a command without our endpoint.
    EXPECT_TRUE(S::isMorvickHookEntry(quoted));
    EXPECT_TRUE(S::isMorvickHookEntry(commandEntry(S::endpointURL(1))));
    EXPECT_TRUE(S::isMorvickHookEntry(legacyCommandEntry(S::endpointURL(1), oldToken)));
    EXPECT_TRUE(S::isMorvickHookEntry(httpEntry(S::endpointURL(9), oldToken)));
    EXPECT_FALSE(S::isMorvickHookEntry(httpEntry("http://example.invalid/event", oldToken)));
    EXPECT_FALSE(S::isMorvickHookEntry(theirs));
}

// Every command the agent runs shows on its command line to any local user:
// none may carry the token, not even one written by an older version.
TEST(ClaudeCodeHookSettings, NoCommandCarriesTheTokenAndOlderEntriesAreRewritten)
{
    QTemporaryDir home;
    const QString path = home.filePath(".claude/settings.json");
    // Worked out from the settings path, so the header file also lands in the temporary home and
    // not in the real one.
    const QString headerFile = S::headerFileFor(path);
    // Collects the command lines of all events, groups and entries. HTTP entries have no "command"
    // and are passed over.
    auto commands = [](const QByteArray& data) {
        QStringList found;
        const QJsonObject hooks = parsed(data)["hooks"].toObject();
        for (const QString& event : hooks.keys())
            for (const QJsonValue& group : hooks[event].toArray())
                for (const QJsonValue& entry : group["hooks"].toArray())
                    if (entry["command"].isString())
                        found << entry["command"].toString();
        return found;
    };

    // Written before: the token on the session-start command line.
    QJsonObject older = parsed(*S::rewriteHookSettings(std::nullopt, url, settingsToken, true, headerFile));
    QJsonObject hooks = older["hooks"].toObject();
    hooks["SessionStart"] = QJsonArray {group({legacyCommandEntry()})};
    older["hooks"] = hooks;
    QDir().mkpath(home.filePath(".claude"));
    write(path, bytes(older), 0600);
    // Both hold at once: the older entry still counts as installed, yet it is also outdated and
    // due for a rewrite.
    EXPECT_TRUE(S::hookEntriesInstalled(contents(path), url, settingsToken));
    EXPECT_TRUE(S::hookEntriesOutdated(contents(path), url, settingsToken));

    ASSERT_TRUE(S::writeHookSettings(path, url, settingsToken, true));
    const QByteArray now = contents(path);
    EXPECT_FALSE(S::hookEntriesOutdated(now, url, settingsToken));
    EXPECT_TRUE(S::hookEntriesInstalled(now, url, settingsToken));
    const QStringList written = commands(now);
    // Only SessionStart uses a command; the other events use HTTP entries. The assertion also
    // guards the indexing below.
    ASSERT_EQ(written.size(), 1);
    EXPECT_FALSE(written[0].contains(settingsToken));
    EXPECT_TRUE(written[0].contains("@" + headerFile));
    // The header lives in its own file, for its owner alone.
    EXPECT_EQ(contents(headerFile), "Authorization: Bearer " + settingsToken.toUtf8() + "\n");
    EXPECT_EQ(modeOf(headerFile), 0600u);

    // Removing the hooks removes the header with them.
    ASSERT_TRUE(S::writeHookSettings(path, url, settingsToken, false));
    EXPECT_FALSE(QFileInfo::exists(headerFile));
}

TEST(ClaudeCodeHookSettings, WritesOwnerOnlyWithABackupAndKeepsALink)
{
    QTemporaryDir home;
    // Not created here: the first write has to make the folder as well as the file.
    const QString folder = home.filePath(".claude");
    const QString path = folder + "/settings.json";

    // No file: made owner-only, no backup.
    ASSERT_TRUE(S::writeHookSettings(path, url, settingsToken, true));
    EXPECT_EQ(modeOf(path), 0600u);
    EXPECT_TRUE(backupsIn(folder).isEmpty());
    EXPECT_TRUE(S::hookEntriesInstalled(contents(path), url, settingsToken));

    // Unchanged: no backup, yet a loosened mode is tightened.
    ::chmod(QFile::encodeName(path).constData(), 0644);
    ASSERT_TRUE(S::writeHookSettings(path, url, settingsToken, true));
    EXPECT_EQ(modeOf(path), 0600u);
    EXPECT_TRUE(backupsIn(folder).isEmpty());

    // A change backs the old content up beside it, owner-only.
    const QByteArray installed = contents(path);
    ASSERT_TRUE(S::writeHookSettings(path, url, settingsToken, false));
    const QStringList backups = backupsIn(folder);
    ASSERT_EQ(backups.size(), 1);
    EXPECT_EQ(backups[0].size(), QString("settings.json.morvick-").size() + 36 + QString(".backup").size());
    EXPECT_EQ(contents(folder + "/" + backups[0]), installed);
    EXPECT_EQ(modeOf(folder + "/" + backups[0]), 0600u);
    EXPECT_EQ(parsed(contents(path)), QJsonObject {});

    // A corrupt file stays as it was.
    write(path, R"({"hooks": {"Notification": "x"}})");
    // The refusal must come before anything is written, so the bytes are compared exactly
    // afterwards.
    EXPECT_FALSE(S::writeHookSettings(path, url, settingsToken, true));
    EXPECT_EQ(contents(path), R"({"hooks": {"Notification": "x"}})");

    // A link stays a link; its target gets the new content.
    QDir().mkpath(home.filePath("dotfiles"));
    const QString real = home.filePath("dotfiles/claude.json");
    write(real, R"({"model": "opus"})", 0644);
    // The regular file has to go first, because QFile::link() does not replace an existing file.
    QFile::remove(path);
    ASSERT_TRUE(QFile::link(real, path));
    ASSERT_TRUE(S::writeHookSettings(path, url, settingsToken, true));
    EXPECT_TRUE(QFileInfo(path).isSymLink());
    // The target began as 0644, so the tightening reaches the real file through the link.
    EXPECT_EQ(modeOf(real), 0600u);
    EXPECT_EQ(parsed(contents(real))["model"], "opus");
    EXPECT_TRUE(S::hookEntriesInstalled(contents(real), url, settingsToken));

    // Written by someone else after it was read: refused, their content stays.
    write(real, R"({"theirs": true})", 0600);
    // The second argument is the content the caller read earlier, the third what it wants to
    // write. The disk holds {"theirs": true} and not the expected {}, so the write is refused.
    const Status refused = S::replaceSettings(path, QByteArray("{}"), "{\"ours\": true}");
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().code, int(S::ErrorCode::changedMeanwhile));
    EXPECT_EQ(contents(real), R"({"theirs": true})");

    // Unreadable: nothing written.
    QFile::remove(path);
    // Removing the link left its target alone. A folder at this path exists but cannot be read as
    // a file, and must not be mistaken for a missing one, which would start a fresh install.
    QDir().mkpath(path); // a folder where the file should be
    const Status folderInTheWay = S::writeHookSettings(path, url, settingsToken, true);
    ASSERT_FALSE(folderInTheWay);
    EXPECT_EQ(folderInTheWay.error().code, int(S::ErrorCode::unreadable));
}
