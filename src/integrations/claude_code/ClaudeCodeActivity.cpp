/*
 * Turns Claude Code hook events, given as JSON objects, into one activity record per session, and
 * reads and writes those records as JSON. The reducer takes a copy of the session's record,
 * changes it according to the event's name, then stores it back and puts it at the head of the
 * recent list. An event it ignores returns before the store, so the kept record stays as it was.
 * Every recorded event also drops expired sessions and enforces the session bound. A permission
 * request is held under its request id until resolvePermission or a later event clears it, while
 * permissionDecisionReply builds the JSON that answers the hook.
 */
#include "integrations/claude_code/ClaudeCodeActivity.h"

#include "foundation/Clock.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTextBoundaryFinder>
#include <QTimeZone>
#include <algorithm>

namespace morvick {

namespace {

// The text limits count user-perceived characters, not UTF-16 units, because they are applied
// through cutToCharacters or characterCount. Text over a limit is shortened, except for a session
// id, whose whole event is refused. stepLimit counts list entries.
constexpr int detailLimit = 1200;
constexpr int replyLimit = 4000;
constexpr int titleLimit = 160;
constexpr int projectLimit = 4096;
constexpr int summaryLimit = 600;
constexpr int argumentLimit = 60;
constexpr int sessionIdLimit = 255;
constexpr int stepLimit = 4;

// Tells a missing or wrongly typed member (nullopt) from a string that is present but empty, which
// callers treat differently.
std::optional<QString> stringMember(const QJsonObject& object, const QString& key)
{
    const QJsonValue value = object.value(key);
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

// The last path component, a trailing slash not counting; empty when none.
QString lastPathComponent(QString path)
{
    // Stopping at one character keeps the root path from being chopped to nothing. "/a/b//"
    // becomes "/a/b" and yields "b", while "//" becomes "/" and yields an empty name.
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    if (path == QLatin1String("/"))
        return {};
    // Without a slash lastIndexOf gives -1, so mid(0) returns the whole text.
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

// A path without a last component, such as "/" or an empty string, counts as no file, so the
// caller shows no activity text instead of one with a gap in it.
std::optional<QString> pathFileName(const QJsonObject& input, const QString& key)
{
    const std::optional<QString> value = stringMember(input, key);
    if (!value)
        return std::nullopt;
    const QString name = lastPathComponent(*value);
    if (name.isEmpty())
        return std::nullopt;
    return name;
}

QString trimSpacesAndTabs(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (start < end && blank(text.at(start)))
        ++start;
    // The bound is start and not 0, so text made only of blanks ends with start equal to end and
    // gives an empty string.
    while (end > start && blank(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

// The source text is looked up at run time, so it must match a literal marked with
// QT_TRANSLATE_NOOP in the same context. The argument is cut before it is inserted, so the limit
// covers the argument alone and not the words around it.
QString activityText(const char* source, const std::optional<QString>& argument)
{
    QString text = QCoreApplication::translate("ClaudeCodeActivity", source);
    if (argument)
        text = text.arg(cutToCharacters(*argument, argumentLimit));
    return text;
}

// Dates are stored as seconds from a reference date, with milliseconds as the fraction.
// dateFromReference adds the same offset back, so the two must change together.
double referenceSeconds(const QDateTime& date)
{
    return double(date.toMSecsSinceEpoch()) / 1000.0 - referenceDateOffset;
}

std::optional<QDateTime> dateFromReference(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    // Rounds to the nearest millisecond, because the stored fraction may not be exact in binary
    // and plain truncation could lose one millisecond on each round trip.
    return QDateTime::fromMSecsSinceEpoch(qint64(std::llround((value.toDouble() + referenceDateOffset) * 1000.0)),
        Qt::UTC);
}

// Writes an object with exactly one key, which names the kind; only a permission carries data, the
// tool's name. requestFromJson relies on this shape.
QJsonObject requestToJson(const ClaudeCodeRequest& request)
{
    switch (request.kind) {
    case ClaudeCodeRequest::Kind::permission:
        return {{QStringLiteral("permission"), QJsonObject {{QStringLiteral("tool"), request.tool}}}};
    case ClaudeCodeRequest::Kind::question:
        return {{QStringLiteral("question"), QJsonObject {}}};
    case ClaudeCodeRequest::Kind::input:
        return {{QStringLiteral("input"), QJsonObject {}}};
    }
    return {};
}

std::optional<ClaudeCodeRequest> requestFromJson(const QJsonValue& value)
{
    const QJsonObject object = value.toObject();
    // Requires exactly one key, so a record naming two kinds is refused instead of being settled
    // by the order of the checks below.
    if (!value.isObject() || object.size() != 1)
        return std::nullopt;
    if (object.contains(QStringLiteral("question")))
        return ClaudeCodeRequest::question();
    if (object.contains(QStringLiteral("input")))
        return ClaudeCodeRequest::input();
    const QJsonValue permission = object.value(QStringLiteral("permission"));
    const QJsonValue tool = permission.toObject().value(QStringLiteral("tool"));
    if (permission.isObject() && tool.isString())
        return ClaudeCodeRequest::permission(tool.toString());
    return std::nullopt;
}

} // namespace

// Counts grapheme clusters, so an "e" followed by a combining accent is one character although it
// takes two code units. toNextBoundary gives -1 past the end, which stops the loop; empty text
// counts 0.
int characterCount(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

// Cuts only at grapheme boundaries, so a surrogate pair or a combined emoji is never split. With
// limit 2, "e", a combining accent, "x" and "y" take four code units; the boundaries found are 2
// and 3, and the first three units are kept.
QString cutToCharacters(const QString& text, int limit)
{
    if (text.size() <= limit)
        return text; // never more characters than code units
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype end = 0;
    for (int count = 0; count < limit; ++count) {
        const qsizetype next = finder.toNextBoundary();
        // The text ran out before the limit: it has more code units than the limit but fewer
        // characters, so nothing is cut.
        if (next < 0)
            return text;
        end = next;
    }
    return text.left(end);
}

// These names are the stored form of a state. Renaming one makes fromJson refuse records written
// under the old name.
QString stateName(ClaudeCodeActivity::State state)
{
    using S = ClaudeCodeActivity::State;
    switch (state) {
    case S::ready: return QStringLiteral("ready");
    case S::working: return QStringLiteral("working");
    case S::attention: return QStringLiteral("attention");
    case S::completed: return QStringLiteral("completed");
    case S::failed: return QStringLiteral("failed");
    case S::ended: return QStringLiteral("ended");
    }
    return {};
}

std::optional<ClaudeCodeActivity::State> stateFromName(const QString& name)
{
    using S = ClaudeCodeActivity::State;
    // Searches through stateName, so the two directions can't disagree. A new state must be added
    // to this list as well, or its records can be written but not read back. An unknown or empty
    // name gives nullopt.
    for (S state : {S::ready, S::working, S::attention, S::completed, S::failed, S::ended})
        if (stateName(state) == name)
            return state;
    return std::nullopt;
}

QString ClaudeCodeActivity::statusTitle() const
{
    switch (state) {
    case State::ready: return QCoreApplication::translate("ClaudeCodeActivity", "Ready");
    case State::working: return QCoreApplication::translate("ClaudeCodeActivity", "In progress");
    case State::completed: return QCoreApplication::translate("ClaudeCodeActivity", "Completed");
    case State::ended: return QCoreApplication::translate("ClaudeCodeActivity", "Recent session");
    case State::attention:
    case State::failed: return QCoreApplication::translate("ClaudeCodeActivity", "Needs your attention");
    }
    return {};
}

// Orders sessions that need attention first, then working ones, then by latest update. Equal
// records compare false both ways, as std::sort requires.
bool ClaudeCodeActivity::sortsBefore(const ClaudeCodeActivity& a, const ClaudeCodeActivity& b)
{
    if (a.needsAttention() != b.needsAttention())
        return a.needsAttention();
    const bool aWorking = a.state == State::working;
    const bool bWorking = b.state == State::working;
    if (aWorking != bWorking)
        return aWorking;
    return a.updated > b.updated;
}

// Unset optional fields are left out instead of being written as null, so fromJson can restore
// them as unset.
QJsonObject ClaudeCodeActivity::toJson() const
{
    QJsonObject object {
        {QStringLiteral("id"), id},
        {QStringLiteral("project"), project},
        {QStringLiteral("title"), title},
        {QStringLiteral("state"), stateName(state)},
        {QStringLiteral("updated"), referenceSeconds(updated)},
    };
    if (detail)
        object.insert(QStringLiteral("detail"), *detail);
    if (activity)
        object.insert(QStringLiteral("activity"), *activity);
    if (started)
        object.insert(QStringLiteral("started"), referenceSeconds(*started));
    if (steps)
        object.insert(QStringLiteral("steps"), QJsonArray::fromStringList(*steps));
    if (permission)
        object.insert(QStringLiteral("permission"),
            QJsonObject {{QStringLiteral("requestID"), permission->requestID},
                {QStringLiteral("tool"), permission->tool}, {QStringLiteral("summary"), permission->summary},
                {QStringLiteral("canAlwaysAllow"), permission->canAlwaysAllow},
                {QStringLiteral("summaryCut"), permission->summaryCut}});
    if (reply)
        object.insert(QStringLiteral("reply"), *reply);
    if (request)
        object.insert(QStringLiteral("request"), requestToJson(*request));
    return object;
}

// Refuses the whole record when a required field is missing or has the wrong type. A broken
// optional field is mostly just left unset, but a malformed request also refuses the record.
std::optional<ClaudeCodeActivity> ClaudeCodeActivity::fromJson(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject o = value.toObject();
    const auto id = stringMember(o, QStringLiteral("id"));
    const auto project = stringMember(o, QStringLiteral("project"));
    const auto title = stringMember(o, QStringLiteral("title"));
    // A missing state reads as an empty string, which matches no name and so fails the check
    // below.
    const auto state = stateFromName(o.value(QStringLiteral("state")).toString());
    const auto updated = dateFromReference(o.value(QStringLiteral("updated")));
    if (!id || !project || !title || !state || !updated)
        return std::nullopt;
    ClaudeCodeActivity a;
    a.id = *id;
    a.project = *project;
    a.title = *title;
    a.state = *state;
    a.updated = *updated;
    a.detail = stringMember(o, QStringLiteral("detail"));
    a.activity = stringMember(o, QStringLiteral("activity"));
    a.started = dateFromReference(o.value(QStringLiteral("started")));
    // Entries that are not strings are skipped. An empty array gives a list that is set but empty,
    // which is why the reducer tests for emptiness before it looks at the last step.
    if (o.value(QStringLiteral("steps")).isArray()) {
        QStringList steps;
        for (const QJsonValue& step : o.value(QStringLiteral("steps")).toArray())
            if (step.isString())
                steps.append(step.toString());
        a.steps = steps;
    }
    const QJsonObject permission = o.value(QStringLiteral("permission")).toObject();
    // Missing members fall back to empty strings and false. The values are given by position, so
    // their order must follow the struct's fields.
    if (o.value(QStringLiteral("permission")).isObject())
        a.permission = ClaudeCodePermission {permission.value(QStringLiteral("requestID")).toString(),
            permission.value(QStringLiteral("tool")).toString(), permission.value(QStringLiteral("summary")).toString(),
            permission.value(QStringLiteral("canAlwaysAllow")).toBool(),
            permission.value(QStringLiteral("summaryCut")).toBool()};
    a.reply = stringMember(o, QStringLiteral("reply"));
    if (o.contains(QStringLiteral("request"))) {
        a.request = requestFromJson(o.value(QStringLiteral("request")));
        if (!a.request)
            return std::nullopt; // a request of several or no kinds is a broken record
    }
    return a;
}

const QStringList& claudeCodeAttentionNotificationTypes()
{
    static const QStringList types {QStringLiteral("permission_prompt"), QStringLiteral("elicitation_dialog"),
        QStringLiteral("elicitation_url_dialog"), QStringLiteral("agent_needs_input")};
    return types;
}

// Gives a short text for what a tool call is doing, or nullopt when the tool has no name, is not
// listed here, or lacks the argument its text needs. Callers must handle nullopt, as
// permissionSummaryText does by falling back to the tool's name.
std::optional<QString> toolActivityText(const std::optional<QString>& toolName, const QJsonObject& input)
{
    if (!toolName)
        return std::nullopt;
    const QString& name = *toolName;
    // Without an argument the text would show a bare "%1", so no text is given at all.
    auto withArgument = [](const char* source, const std::optional<QString>& argument) -> std::optional<QString> {
        if (!argument)
            return std::nullopt;
        return activityText(source, argument);
    };
    if (name == QLatin1String("Edit") || name == QLatin1String("MultiEdit") || name == QLatin1String("NotebookEdit")) {
        std::optional<QString> file = pathFileName(input, QStringLiteral("file_path"));
        if (!file)
            file = pathFileName(input, QStringLiteral("notebook_path"));
        return withArgument(QT_TRANSLATE_NOOP("ClaudeCodeActivity", "Editing %1"), file);
    }
    if (name == QLatin1String("Write"))
        return withArgument(QT_TRANSLATE_NOOP("ClaudeCodeActivity", "Writing %1"),
            pathFileName(input, QStringLiteral("file_path")));
    if (name == QLatin1String("Read"))
        return withArgument(QT_TRANSLATE_NOOP("ClaudeCodeActivity", "Reading %1"),
            pathFileName(input, QStringLiteral("file_path")));
    if (name == QLatin1String("Bash")) {
        // Takes the first line that is not blank, so a script that opens with empty lines still
        // shows a command. "\n  make test\nls" gives "Running make test".
        std::optional<QString> line;
        if (const auto command = stringMember(input, QStringLiteral("command"))) {
            for (const QString& part : command->split(QLatin1Char('\n'))) {
                const QString trimmed = trimSpacesAndTabs(part);
                if (!trimmed.isEmpty()) {
                    line = trimmed;
                    break;
                }
            }
        }
        return withArgument(QT_TRANSLATE_NOOP("ClaudeCodeActivity", "Running %1"), line);
    }
    if (name == QLatin1String("Grep") || name == QLatin1String("Glob"))
        return withArgument(QT_TRANSLATE_NOOP("ClaudeCodeActivity", "Searching %1"),
            stringMember(input, QStringLiteral("pattern")));
    if (name == QLatin1String("WebFetch") || name == QLatin1String("WebSearch"))
        return QCoreApplication::translate("ClaudeCodeActivity", "Searching the web");
    if (name == QLatin1String("Task") || name == QLatin1String("Agent"))
        return QCoreApplication::translate("ClaudeCodeActivity", "Working with an agent");
    if (name == QLatin1String("TodoWrite"))
        return QCoreApplication::translate("ClaudeCodeActivity", "Planning");
    if (name.startsWith(QLatin1String("mcp__")))
        return QCoreApplication::translate("ClaudeCodeActivity", "Using a connected tool");
    return std::nullopt;
}

// Uses the first non-empty string among these keys, so their order is their priority: an input
// with both "command" and "description" shows the command. If none is there, the activity text
// stands in, then the tool's name.
QString permissionSummaryText(const QString& toolName, const QJsonObject& input, bool* cut)
{
    for (const char* key : {"command", "file_path", "notebook_path", "url", "pattern", "path", "query", "description"}) {
        const auto value = stringMember(input, QString::fromLatin1(key));
        if (value && !value->isEmpty()) {
            const QString summary = cutToCharacters(*value, summaryLimit);
            // Cutting only removes from the end, so differing sizes mean that something was
            // dropped. The fallbacks below leave the flag untouched, so the caller must set it to
            // false first.
            if (cut)
                *cut = summary.size() != value->size();
            return summary;
        }
    }
    if (const auto text = toolActivityText(toolName, input))
        return *text;
    return toolName;
}

// Both ways of allowing send "allow"; alwaysAllow also hands the suggestions back as
// updatedPermissions. When there are no suggestions it therefore amounts to allowing once.
QByteArray permissionDecisionReply(const QJsonValue& suggestions, ClaudeCodeDecision decision)
{
    QJsonObject choice {
        {QStringLiteral("behavior"), decision == ClaudeCodeDecision::deny ? QStringLiteral("deny") : QStringLiteral("allow")}};
    if (decision == ClaudeCodeDecision::alwaysAllow && suggestions.isArray() && !suggestions.toArray().isEmpty())
        choice.insert(QStringLiteral("updatedPermissions"), suggestions);
    if (decision == ClaudeCodeDecision::deny)
        choice.insert(QStringLiteral("message"), QStringLiteral("The person denied this request from the Morvick Dock."));
    const QJsonObject body {{QStringLiteral("hookSpecificOutput"),
        QJsonObject {{QStringLiteral("hookEventName"), QStringLiteral("PermissionRequest")},
            {QStringLiteral("decision"), choice}}}};
    const QByteArray bytes = QJsonDocument(body).toJson(QJsonDocument::Compact);
    return bytes.isEmpty() ? QByteArrayLiteral("{}") : bytes;
}

// Returns true only when a Stop event moves the session into completed from another state, so a
// repeated Stop does not announce the same finish twice. Every other event returns false, whether
// it was recorded or not.
bool ClaudeCodeActivityReducer::reduce(const QJsonObject& p, const QDateTime& now)
{
    using State = ClaudeCodeActivity::State;
    // An event with an agent_id key is ignored whatever the key's value, so it neither changes the
    // session nor renews its time.
    if (p.isEmpty() || p.contains(QStringLiteral("agent_id")))
        return false;
    const auto sessionID = stringMember(p, QStringLiteral("session_id"));
    const auto eventName = stringMember(p, QStringLiteral("hook_event_name"));
    if (!sessionID || !eventName)
        return false;
    const int idLength = characterCount(*sessionID);
    if (idLength < 1 || idLength > sessionIdLimit)
        return false;
    const QString& S = *sessionID;
    const QString& E = *eventName;
    const QString C = cutToCharacters(stringMember(p, QStringLiteral("cwd")).value_or(QString()), projectLimit);
    const QString T = stringMember(p, QStringLiteral("session_title")).value_or(QString()).trimmed();

    const bool known = m_sessions.contains(S);
    ClaudeCodeActivity A;
    if (known) {
        // Works on a copy, so the early returns further down leave the stored session as it was,
        // including its update time.
        A = m_sessions.value(S);
    } else {
        A.id = S;
        A.project = C;
        // A new session is named after its folder: "/home/me/app" gives "app". A later change of
        // directory updates the project but not this title, which only a session_title replaces.
        const QString folder = C.isEmpty() ? QString() : lastPathComponent(C);
        A.title = folder.isEmpty() ? QStringLiteral("Claude Code") : folder;
        A.state = State::ready;
        A.updated = now;
    }
    // An event without a directory keeps the known project.
    if (!C.isEmpty())
        A.project = C;
    if (!T.isEmpty())
        A.title = cutToCharacters(T, titleLimit);
    // A held permission lasts until the session's next recorded event, unless that event is itself
    // a permission request.
    if (E != QLatin1String("PermissionRequest"))
        A.permission.reset();

    auto cutDetail = [&](const QString& key) -> std::optional<QString> {
        const auto text = stringMember(p, key);
        if (!text)
            return std::nullopt;
        return cutToCharacters(*text, detailLimit);
    };
    const std::optional<QString> toolName = stringMember(p, QStringLiteral("tool_name"));
    const QJsonObject toolInput = p.value(QStringLiteral("tool_input")).toObject();

    // Events that wait for an answer set this flag. All other recorded events clear the request
    // near the end of the method.
    bool keepsRequest = false;
    bool completedNow = false;
    if (E == QLatin1String("SessionStart")) {
        A.state = State::ready;
        A.detail.reset();
        A.activity.reset();
        A.started.reset();
    } else if (E == QLatin1String("UserPromptSubmit")) {
        // A new prompt starts a new turn: the steps and the reply of the last turn go, and the
        // start time is set again even if one was there.
        A.state = State::working;
        A.detail.reset();
        A.activity.reset();
        A.steps.reset();
        A.reply.reset();
        A.started = now;
    } else if (E == QLatin1String("PreToolUse") && toolName == QStringLiteral("AskUserQuestion")) {
        // This branch has to stand before the general PreToolUse one, which would otherwise show a
        // waiting question as work in progress.
        QStringList questions;
        for (const QJsonValue& entry : toolInput.value(QStringLiteral("questions")).toArray()) {
            const QJsonValue question = entry.toObject().value(QStringLiteral("question"));
            if (entry.isObject() && question.isString())
                questions.append(question.toString());
        }
        A.state = State::attention;
        // Shows at most the first two questions, one per line, and then cuts them together as one
        // text.
        A.detail = cutToCharacters(QStringList(questions.mid(0, 2)).join(QLatin1Char('\n')), detailLimit);
        A.request = ClaudeCodeRequest::question();
        keepsRequest = true;
    } else if (E == QLatin1String("PreToolUse")) {
        A.state = State::working;
        A.detail.reset();
        A.activity = toolActivityText(toolName, toolInput);
        // Skips a step equal to the one before it, so reading the same file twice in a row is
        // listed once, while A, B, A keeps all three. With four steps a, b, c, d, adding e leaves
        // b, c, d, e. A tool without a text adds no step.
        if (A.activity && !(A.steps && !A.steps->isEmpty() && A.steps->last() == *A.activity)) {
            QStringList steps = A.steps.value_or(QStringList());
            steps.append(*A.activity);
            while (steps.size() > stepLimit)
                steps.removeFirst();
            A.steps = steps;
        }
        // Covers a session first seen in the middle of a turn, whose prompt event never arrived; a
        // start time already set stays.
        if (!A.started)
            A.started = now;
    } else if (E == QLatin1String("PostToolUse") || E == QLatin1String("PostToolUseFailure")
        || E == QLatin1String("ElicitationResult")) {
        // The activity text is left alone, so the last tool's text stays until the next tool call
        // or the end of the turn.
        A.state = State::working;
        A.detail.reset();
        if (!A.started)
            A.started = now;
    } else if (E == QLatin1String("PermissionRequest")) {
        const QString tool = toolName.value_or(QStringLiteral("Claude Code"));
        A.state = State::attention;
        A.detail = cutToCharacters(
            QCoreApplication::translate("ClaudeCodeActivity", "Permission needed: %1").arg(tool), detailLimit);
        A.request = ClaudeCodeRequest::permission(tool);
        const auto requestID = stringMember(p, QStringLiteral("morvick_request_id"));
        // Only a request with an id gets a new permission record, because resolvePermission finds
        // it by that id. Without one the session still asks for attention.
        if (requestID && !requestID->isEmpty()) {
            const QJsonValue suggestions = p.value(QStringLiteral("permission_suggestions"));
            bool cut = false;
            const QString summary = permissionSummaryText(tool, toolInput, &cut);
            // The fourth value is true under the same condition in which permissionDecisionReply
            // adds the suggestions, so the two checks must stay alike.
            A.permission = ClaudeCodePermission {*requestID, tool, summary,
                suggestions.isArray() && !suggestions.toArray().isEmpty(), cut};
        }
        keepsRequest = true;
    } else if (E == QLatin1String("Elicitation")) {
        A.state = State::attention;
        A.detail = cutDetail(QStringLiteral("message"));
        A.request = ClaudeCodeRequest::input();
        keepsRequest = true;
    } else if (E == QLatin1String("Notification")) {
        const QString type = stringMember(p, QStringLiteral("notification_type")).value_or(QString());
        // Notifications of other types are ignored completely and do not renew the session's
        // update time.
        if (!claudeCodeAttentionNotificationTypes().contains(type))
            return false;
        A.state = State::attention;
        A.detail = cutDetail(QStringLiteral("message"));
        // A notification may follow the question or permission it is about, so an existing, more
        // specific request is kept.
        if (!A.request)
            A.request = ClaudeCodeRequest::input();
        keepsRequest = true;
    } else if (E == QLatin1String("Stop")) {
        const QString message = stringMember(p, QStringLiteral("last_assistant_message")).value_or(QString()).trimmed();
        // An empty message does not wipe a reply that an earlier Stop stored in the same turn.
        if (!message.isEmpty())
            A.reply = cutToCharacters(message, replyLimit);
        const QJsonValue tasks = p.value(QStringLiteral("background_tasks"));
        // While background tasks are running the turn is not over, so the session stays working,
        // keeps its start time and reports no completion.
        if (tasks.isArray() && !tasks.toArray().isEmpty()) {
            A.state = State::working;
            A.detail.reset();
        } else {
            // Must be read before the state is overwritten on the next line, or it would be false
            // every time.
            completedNow = A.state != State::completed;
            A.state = State::completed;
            A.detail.reset();
            A.activity.reset();
            A.started.reset();
        }
    } else if (E == QLatin1String("StopFailure")) {
        A.state = State::failed;
        A.detail = cutDetail(QStringLiteral("error"));
    } else if (E == QLatin1String("SessionEnd")) {
        // An ended session leaves the live sessions, but its last state stays in the recent list.
        // The end of a session that was never seen leaves no entry there.
        if (known) {
            A.state = State::ended;
            A.detail.reset();
            A.updated = now;
            pushRecent(A);
        }
        m_sessions.remove(S);
        return false;
    } else {
        return false;
    }

    if (!keepsRequest)
        A.request.reset();
    A.updated = now;
    m_sessions.insert(S, A);
    pushRecent(A);
    // Expiry runs only when an event is recorded, since there is no timer here. A session goes
    // once its age reaches the limit exactly; its copy in the recent list stays. erase returns the
    // next iterator, so the loop advances in only one of the two branches.
    for (auto it = m_sessions.begin(); it != m_sessions.end();) {
        if (it->updated.msecsTo(now) >= qint64(expirySeconds * 1000))
            it = m_sessions.erase(it);
        else
            ++it;
    }
    // Runs after expiry, so sessions still alive are not dropped to make room that expired ones
    // would have freed.
    dropBeyondBound(S);
    return completedNow;
}

// Drops sessions until the bound holds, inactive ones before active ones and the oldest first
// within each group. With an active session from 10:00 and inactive ones from 10:02 and 10:05, the
// one from 10:02 goes first. The session of the current event is spared even if it would be next.
void ClaudeCodeActivityReducer::dropBeyondBound(const QString& keep)
{
    while (m_sessions.size() > maximumSessions) {
        auto chosen = m_sessions.end();
        for (auto it = m_sessions.begin(); it != m_sessions.end(); ++it) {
            if (it.key() == keep)
                continue;
            if (chosen == m_sessions.end() || (chosen->isActive() && !it->isActive())
                || (chosen->isActive() == it->isActive() && it->updated < chosen->updated))
                chosen = it;
        }
        // Only the spared session is left, so stop here; otherwise end() would be erased.
        if (chosen == m_sessions.end())
            return;
        m_sessions.erase(chosen);
    }
}

// Clears the permission held under this id; an unknown id changes nothing. If it was answered, the
// session goes back to working. If not, its state, detail and request stay, so it still asks for
// attention but no longer holds a permission to answer.
void ClaudeCodeActivityReducer::resolvePermission(const QString& requestID, bool answered, const QDateTime& now)
{
    for (auto it = m_sessions.begin(); it != m_sessions.end(); ++it) {
        if (!it->permission || it->permission->requestID != requestID)
            continue;
        it->permission.reset();
        if (answered) {
            it->state = ClaudeCodeActivity::State::working;
            it->detail.reset();
            it->request.reset();
        }
        it->updated = now;
        // Brings the recent list's copy in line with the live session. This changes only m_recent,
        // so the loop over m_sessions stays valid.
        pushRecent(*it);
    }
}

// Keeps one entry per session id, newest first. The old entry is removed before the new one goes
// in, so a busy session moves to the front instead of filling the list and pushing others off its
// end.
void ClaudeCodeActivityReducer::pushRecent(const ClaudeCodeActivity& activity)
{
    m_recent.removeIf([&](const ClaudeCodeActivity& entry) { return entry.id == activity.id; });
    m_recent.prepend(activity);
    while (m_recent.size() > maximumRecent)
        m_recent.removeLast();
}

} // namespace morvick
