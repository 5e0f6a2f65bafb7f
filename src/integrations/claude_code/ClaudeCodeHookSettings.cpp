/*
 * Builds, recognises and rewrites the hook entries through which the agent reports its events to
 * the loopback endpoint. The rewrite itself, rewriteHookSettings, is a pure step from old bytes to
 * new ones; writeHookSettings surrounds it with the reading, the header file and the guarded
 * replacement in replaceSettings. The code that writes entries and the code that recognises them
 * share the same command builders, so changing a command's text also changes which installed
 * entries are still found. The header file has to exist before settings that name it are written,
 * and goes after they are replaced.
 */
#include "integrations/claude_code/ClaudeCodeHookSettings.h"

#include "foundation/AtomicFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QUuid>
#include <sys/stat.h>

namespace morvick::ClaudeCodeHookSettings {

namespace {

// Bounds both the first read and the re-read just before replacing; with different bounds the
// second could fail on a file the first accepted, and look like a change by somebody else.
constexpr qint64 maximumSettingsBytes = 16 * 1024 * 1024;

QString notificationMatcher()
{
    return QStringLiteral("permission_prompt|elicitation_dialog|elicitation_url_dialog|agent_needs_input");
}

Error settingsError(ErrorCode code, QString message)
{
    return Error {QString::fromLatin1(errorDomain), int(code), std::move(message)};
}

Error corruptError()
{
    return settingsError(ErrorCode::corrupt,
        QCoreApplication::translate("ClaudeCodeHookSettings",
            "The Claude Code settings file couldn’t be read because it isn’t in the correct format."));
}

// An empty array passes, an absent value does not, so callers that allow a missing key test for
// the key first.
bool isArrayOfObjects(const QJsonValue& value)
{
    if (!value.isArray())
        return false;
    for (const QJsonValue& element : value.toArray())
        if (!element.isObject())
            return false;
    return true;
}

// An array of objects, else none.
QList<QJsonObject> objects(const QJsonValue& value)
{
    // One element of another type empties the whole result instead of being skipped. A rewrite
    // must therefore check isArrayOfObjects first, or it would silently drop what it could not
    // list.
    QList<QJsonObject> result;
    if (!isArrayOfObjects(value))
        return result;
    for (const QJsonValue& element : value.toArray())
        result.append(element.toObject());
    return result;
}

// Collects this endpoint's entries for one event across its groups. Malformed groups simply
// contribute nothing, which suits the callers that only ask questions; the rewrite does its own
// stricter checks.
QList<QJsonObject> ownHookEntries(const QString& event, const QJsonObject& hooks, const QString& url, const QString& token)
{
    QList<QJsonObject> own;
    for (const QJsonObject& group : objects(hooks.value(event)))
        for (const QJsonObject& entry : objects(group.value(QStringLiteral("hooks"))))
            if (isOwnHookEntry(entry, url, token))
                own.append(entry);
    return own;
}

std::optional<QJsonObject> hooksObject(const QByteArray& bytes, bool requireNonEmpty)
{
    // Text that does not parse gives a null document, which is no object either, so broken JSON
    // and a missing hooks object give the same empty answer here.
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    if (!document.isObject() || (requireNonEmpty && document.object().isEmpty()))
        return std::nullopt;
    const QJsonValue hooks = document.object().value(QStringLiteral("hooks"));
    if (!hooks.isObject())
        return std::nullopt;
    return hooks.toObject();
}

// Makes one group holding one entry. Session start runs a command that reads the token from
// `headerFile`; the other events are posted as http entries that carry the token in the settings
// themselves, which is why that file is kept owner-only.
QJsonObject ownGroup(const QString& event, const QString& url, const QString& token, const QString& headerFile)
{
    QJsonObject entry;
    if (event == QLatin1String("SessionStart")) {
        entry = {{QStringLiteral("type"), QStringLiteral("command")},
            {QStringLiteral("command"), sessionStartHookCommand(url, headerFile)}, {QStringLiteral("timeout"), 1}};
    } else {
        // A permission request may be held for a person to answer, so it gets 120 where the others
        // get 1. That is 5 more than the server's defaultReplyDelay of 115, so the server's
        // default reply comes before the agent gives up.
        entry = {{QStringLiteral("type"), QStringLiteral("http")}, {QStringLiteral("url"), url},
            {QStringLiteral("headers"), QJsonObject {{QStringLiteral("Authorization"), QStringLiteral("Bearer ") + token}}},
            {QStringLiteral("timeout"), event == QLatin1String("PermissionRequest") ? 120 : 1}};
    }
    QJsonObject group {{QStringLiteral("hooks"), QJsonArray {entry}}};
    if (event == QLatin1String("Notification"))
        group.insert(QStringLiteral("matcher"), notificationMatcher());
    return group;
}

} // namespace

// The rewrite walks this list and nothing else, so events under "hooks" that are not named here
// pass through it unchanged.
const QStringList& hookEvents()
{
    static const QStringList events {QStringLiteral("SessionStart"), QStringLiteral("UserPromptSubmit"),
        QStringLiteral("PreToolUse"), QStringLiteral("PermissionRequest"), QStringLiteral("PostToolUse"),
        QStringLiteral("PostToolUseFailure"), QStringLiteral("Notification"), QStringLiteral("Stop"),
        QStringLiteral("StopFailure"), QStringLiteral("SessionEnd"), QStringLiteral("Elicitation"),
        QStringLiteral("ElicitationResult")};
    return events;
}

// isMorvickHookEntry spells this form out again as a pattern; change both together, or entries for
// another port stop being recognised.
QString endpointURL(int port)
{
    return QStringLiteral("http://127.0.0.1:%1/event").arg(port);
}

// Inside single quotes a shell interprets nothing but the closing quote, so that is the one
// character to treat: close, add an escaped quote, open again. For example it's becomes 'it'\''s',
// and an empty text becomes a pair of quotes, still one word.
QString shellQuoted(const QString& text)
{
    QString quoted = text;
    quoted.replace(QLatin1String("'"), QLatin1String("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

namespace {

// The event arrives on standard input and is sent on byte for byte by --data-binary @-. The proxy
// is bypassed because the endpoint is local, the half second limit stays below the entry's timeout
// of 1, and the closing "|| true" gives exit status zero when nobody is listening, so that a
// stopped endpoint does not show as a failing hook.
QString curlCommand(const QString& header, const QString& url)
{
    return QStringLiteral("/usr/bin/curl --silent --output /dev/null --noproxy '*' --connect-timeout 0.2 "
                          "--max-time 0.5 --header ")
        + shellQuoted(header) + QStringLiteral(" --header 'Content-Type: application/json' --data-binary @- ")
        + shellQuoted(url) + QStringLiteral(" || true");
}

// writeHeaderFile compares the file with these exact bytes, newline included.
QByteArray headerLine(const QString& token)
{
    return "Authorization: Bearer " + token.toUtf8() + "\n";
}

// The command of some header file for `urlPattern` (a pattern itself).
QRegularExpression commandPattern(const QString& urlPattern)
{
    // A quoted word: anything but a quote, or a quote written as '\''.
    const QString quotedPath = QStringLiteral("[^']*(?:'\\\\''[^']*)*");
    // The template is escaped first and its placeholders replaced after, since escaping would
    // otherwise turn the inserted patterns into literal text. Anchoring makes the whole command
    // match, so a command somebody extended with further steps is not taken for ours.
    return QRegularExpression(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(sessionStartHookCommand(QStringLiteral("URL"), QStringLiteral("HEADER")))
            .replace(QLatin1String("URL"), urlPattern)
            .replace(QLatin1String("HEADER"), quotedPath)));
}

} // namespace

// The leading @ makes curl read the header from the named file instead of taking the argument as
// the header.
QString sessionStartHookCommand(const QString& url, const QString& headerFile)
{
    return curlCommand(QLatin1Char('@') + headerFile, url);
}

QString legacySessionStartHookCommand(const QString& url, const QString& token)
{
    return curlCommand(QStringLiteral("Authorization: Bearer ") + token, url);
}

// The folder is that of the path as given, not of a link's target. The rewrite and the service
// both start from the unresolved settings path, so they agree on one header file even when the
// settings are a symbolic link.
QString headerFileFor(const QString& settingsPath)
{
    return QFileInfo(settingsPath).absolutePath() + QStringLiteral("/morvick-hook-header");
}

QString defaultHeaderFile()
{
    return headerFileFor(QDir::homePath() + QStringLiteral("/.claude/settings.json"));
}

Status writeHeaderFile(const QString& headerFile, const QString& token)
{
    const QByteArray wanted = headerLine(token);
    // An unreadable file and one with other content are treated alike: both are written anew.
    // Matching content still gets its mode tightened, as somebody may have loosened it.
    if (const Result<QByteArray> now = readRegularFile(headerFile, 4096); now && *now == wanted) {
        restrictToOwner(headerFile);
        return {};
    }
    if (!QDir().mkpath(QFileInfo(headerFile).absolutePath()))
        return fail(settingsError(ErrorCode::writeFailed,
            QCoreApplication::translate("ClaudeCodeHookSettings", "The folder “%1” couldn’t be created.")
                .arg(QFileInfo(headerFile).absolutePath())));
    // The mode of a file already there is not carried over, because that one may be readable by
    // others.
    AtomicWriteOptions options;
    options.keepPermissions = false;
    options.newFileMode = 0600;
    return writeFileAtomically(headerFile, wanted, options);
}

// Tells this endpoint's entries from others by URL and bearer token, or by the session-start
// command in either form. Further headers are tolerated as long as their values are strings;
// compare isMorvickHookEntry, which accepts other tokens and ports but insists on a single header.
bool isOwnHookEntry(const QJsonObject& entry, const QString& url, const QString& token)
{
    const QJsonValue headers = entry.value(QStringLiteral("headers"));
    bool stringHeaders = headers.isObject();
    // A headers value that is no object converts to an empty one, so the loop is skipped and the
    // flag stays false.
    for (const QJsonValue& value : headers.toObject())
        stringHeaders = stringHeaders && value.isString();
    if (entry.value(QStringLiteral("url")) == QJsonValue(url) && stringHeaders
        && headers.toObject().value(QStringLiteral("Authorization")) == QJsonValue(QStringLiteral("Bearer ") + token))
        return true;
    const QJsonValue command = entry.value(QStringLiteral("command"));
    // The command names no token: any header file of this endpoint's is ours.
    return command == QJsonValue(legacySessionStartHookCommand(url, token))
        || (command.isString() && commandPattern(QRegularExpression::escape(url)).match(command.toString()).hasMatch());
}

// Recognises the shape rather than the exact values, with any port of up to five digits and any
// identifier as token. Installing deletes what matches here, so the shape is kept narrow: a
// hand-written entry with a second header does not match and survives.
bool isMorvickHookEntry(const QJsonObject& entry)
{
    static const QString token = QStringLiteral("[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}");
    static const QString url = QStringLiteral("http://127\\.0\\.0\\.1:[0-9]{1,5}/event");
    static const QRegularExpression urlPattern(QStringLiteral("^%1$").arg(url));
    static const QRegularExpression bearerPattern(QStringLiteral("^Bearer %1$").arg(token));
    static const QRegularExpression legacyPattern(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(legacySessionStartHookCommand(QStringLiteral("URL"), QStringLiteral("TOKEN")))
            .replace(QLatin1String("URL"), url)
            .replace(QLatin1String("TOKEN"), token)));
    static const QRegularExpression headerFilePattern = commandPattern(url);
    const QJsonObject headers = entry.value(QStringLiteral("headers")).toObject();
    if (entry.value(QStringLiteral("type")) == QJsonValue(QStringLiteral("http"))
        && urlPattern.match(entry.value(QStringLiteral("url")).toString()).hasMatch() && headers.size() == 1
        && bearerPattern.match(headers.value(QStringLiteral("Authorization")).toString()).hasMatch())
        return true;
    const QString command = entry.value(QStringLiteral("command")).toString();
    return legacyPattern.match(command).hasMatch() || headerFilePattern.match(command).hasMatch();
}

// Session start and prompt submission stand for the whole set; the other events are not looked at.
bool hookEntriesInstalled(const QByteArray& bytes, const QString& url, const QString& token)
{
    const std::optional<QJsonObject> hooks = hooksObject(bytes, false);
    // The session-start command names no token; the events posted with
    // it tell this token's entries from another's.
    return hooks && !ownHookEntries(QStringLiteral("SessionStart"), *hooks, url, token).isEmpty()
        && !ownHookEntries(QStringLiteral("UserPromptSubmit"), *hooks, url, token).isEmpty();
}

// Answers false when no session-start entry is ours, so true means entries that are installed but
// in a form to be replaced.
bool hookEntriesOutdated(const QByteArray& bytes, const QString& url, const QString& token)
{
    const std::optional<QJsonObject> hooks = hooksObject(bytes, true);
    if (!hooks)
        return false;
    const QList<QJsonObject> starts = ownHookEntries(QStringLiteral("SessionStart"), *hooks, url, token);
    if (starts.isEmpty())
        return false;
    // An http session start, or a command with the token on its command line.
    for (const QJsonObject& entry : starts)
        if (entry.value(QStringLiteral("type")) == QJsonValue(QStringLiteral("http"))
            || entry.value(QStringLiteral("command")) == QJsonValue(legacySessionStartHookCommand(url, token)))
            return true;
    // A missing or non-numeric timeout counts as outdated just like a wrong number, since the
    // agent might then stop waiting while the request is still held. Having no permission entry at
    // all does not count.
    for (const QJsonObject& entry : ownHookEntries(QStringLiteral("PermissionRequest"), *hooks, url, token)) {
        const QJsonValue timeout = entry.value(QStringLiteral("timeout"));
        if (!timeout.isDouble() || timeout.toDouble() != 120.0)
            return true;
    }
    return false;
}

// For each known event, copies the groups without our entries and, when installing, appends a new
// group at the end. Installing twice therefore gives the same bytes, which replaceSettings
// notices. Any unexpected shape ends the rewrite with an error, because going on would lose
// content that belongs to somebody else.
Result<QByteArray> rewriteHookSettings(const std::optional<QByteArray>& bytes, const QString& url,
                                       const QString& token, bool install, const QString& headerFile)
{
    QJsonObject root;
    // No bytes start from an empty object. A file that exists but has no content is different: it
    // fails to parse and is reported as not JSON.
    if (bytes) {
        QJsonParseError parseError;
        const QJsonDocument document = QJsonDocument::fromJson(*bytes, &parseError);
        if (parseError.error != QJsonParseError::NoError)
            return fail(settingsError(ErrorCode::notJSON,
                QCoreApplication::translate("ClaudeCodeHookSettings",
                    "The Claude Code settings file isn’t valid JSON (%1 at offset %2).")
                    .arg(parseError.errorString())
                    .arg(parseError.offset)));
        if (!document.isObject())
            return fail(corruptError());
        root = document.object();
    }
    if (root.contains(QStringLiteral("hooks")) && !root.value(QStringLiteral("hooks")).isObject())
        return fail(corruptError());
    QJsonObject hooks = root.value(QStringLiteral("hooks")).toObject();
    for (const QString& event : hookEvents()) {
        if (hooks.contains(event) && !isArrayOfObjects(hooks.value(event)))
            return fail(corruptError());
        QJsonArray kept;
        for (const QJsonObject& group : objects(hooks.value(event))) {
            if (group.isEmpty() || !isArrayOfObjects(group.value(QStringLiteral("hooks"))))
                return fail(corruptError());
            QJsonArray entries;
            // Removing takes out just the entries of this URL and token; installing also clears
            // those with another token or port, which would otherwise go on posting beside the new
            // ones.
            for (const QJsonObject& entry : objects(group.value(QStringLiteral("hooks"))))
                if (!isOwnHookEntry(entry, url, token) && !(install && isMorvickHookEntry(entry)))
                    entries.append(entry);
            // A group is dropped together with its matcher once it has no entries. With [ours,
            // other] the group stays and holds [other]; with [ours] alone it disappears.
            if (entries.isEmpty())
                continue;
            QJsonObject rest = group;
            rest.insert(QStringLiteral("hooks"), entries);
            kept.append(rest);
        }
        if (install)
            kept.append(ownGroup(event, url, token, headerFile));
        // Leaves no empty arrays behind. Removing from a file that held nothing but our entries
        // drops each event, then "hooks" itself, and ends with an empty object.
        if (kept.isEmpty())
            hooks.remove(event);
        else
            hooks.insert(event, kept);
    }
    if (hooks.isEmpty())
        root.remove(QStringLiteral("hooks"));
    else
        root.insert(QStringLiteral("hooks"), hooks);
    // QJsonObject orders its keys and the output is indented afresh, so the bytes can differ from
    // the input even when no entry changed.
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

// A link whose target is missing still resolves to that target, so the file is created there and
// the link stays.
QString resolvedPath(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isSymLink())
        return path;
    const QString target = info.symLinkTarget();
    return target.isEmpty() ? path : target;
}

// Reads, computes the new content, then writes. The content is computed before anything touches
// the disk, so settings that cannot be rewritten leave the header file as it was too.
Status writeHookSettings(const QString& path, const QString& url, const QString& token, bool install)
{
    const QString target = resolvedPath(path);
    const QString name = QFileInfo(path).fileName();
    auto unreadable = [&] {
        return fail(settingsError(ErrorCode::unreadable,
            QCoreApplication::translate("ClaudeCodeHookSettings",
                "The file “%1” couldn’t be opened because you don’t have permission to view it.")
                .arg(name)));
    };
    std::optional<QByteArray> old;
    // A failed read counts as "no file" only if nothing is there. Otherwise an unreadable file
    // would pass for an empty one and be replaced by our entries alone.
    if (Result<QByteArray> read = readRegularFile(target, maximumSettingsBytes))
        old = *read;
    else if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
        return unreadable();

    const QString headerFile = headerFileFor(path);
    const Result<QByteArray> rewritten = rewriteHookSettings(old, url, token, install, headerFile);
    if (!rewritten)
        return fail(rewritten.error());
    // If a later step fails, the header file stays; the settings may already hold entries that
    // read it.
    if (install)
        if (Status written = writeHeaderFile(headerFile, token); !written)
            return written;
    Status replaced = replaceSettings(path, old, *rewritten);
    // Kept when the replacement failed, because the commands still in the settings need it.
    if (replaced && !install)
        QFile::remove(headerFile);
    return replaced;
}

Status replaceSettings(const QString& path, const std::optional<QByteArray>& old, const QByteArray& rewritten)
{
    const QString target = resolvedPath(path);
    const QString name = QFileInfo(path).fileName();
    // Equal content skips the backup as well, so repeated installs do not pile up copies.
    if (old && rewritten == *old) {
        // The token is in there: owner-only even when nothing else changes.
        restrictToOwner(path);
        return {};
    }
    if (!QDir().mkpath(QFileInfo(target).absolutePath()))
        return fail(settingsError(ErrorCode::writeFailed,
            QCoreApplication::translate("ClaudeCodeHookSettings", "The folder “%1” couldn’t be created.")
                .arg(QFileInfo(target).absolutePath())));
    if (old) {
        const QString backup = path + QStringLiteral(".morvick-")
            + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() + QStringLiteral(".backup");
        // The backup may hold the token, hence the owner-only mode. Its random name keeps earlier
        // backups, and failing to save it stops the rewrite before the settings are touched.
        if (Status saved = createFileExclusively(backup, *old, 0600); !saved)
            return saved;
    }
    // Another program may have written the file since it was read: its
    // change must not be lost under ours.
    const Result<QByteArray> now = readRegularFile(target, maximumSettingsBytes);
    // When nothing was read the file must still be absent; when something was read the bytes must
    // still be equal. A refusal here leaves the backup just made in place.
    const bool unchanged = old ? (now && *now == *old) : !QFileInfo::exists(target);
    if (!unchanged)
        return fail(settingsError(ErrorCode::changedMeanwhile,
            QCoreApplication::translate("ClaudeCodeHookSettings",
                "The file “%1” changed while Morvick was updating it. Nothing was written; try again.")
                .arg(name)));
    AtomicWriteOptions options;
    options.keepPermissions = false;
    options.newFileMode = 0600;
    if (Status written = writeFileAtomically(target, rewritten, options); !written)
        return written;
    restrictToOwner(path);
    return {};
}

// Does its best and reports nothing: a missing file, a folder or a failing call leaves things as
// they are.
void restrictToOwner(const QString& path)
{
    const QByteArray target = QFile::encodeName(resolvedPath(path));
    struct stat status {};
    // The mask keeps the permission bits alone, so a file of mode 0600 is skipped and one of mode
    // 0644 is changed.
    if (::stat(target.constData(), &status) != 0 || !S_ISREG(status.st_mode) || (status.st_mode & 0777) == 0600)
        return;
    ::chmod(target.constData(), 0600);
}

} // namespace morvick::ClaudeCodeHookSettings
