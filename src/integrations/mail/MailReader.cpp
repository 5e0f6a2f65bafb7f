/*
 * Builds AppleScript sources for Mail, runs them through the script host and turns the answers
 * into plain records. The public requests share one path: a task on the serial worker passes a
 * script text to run(), which checks the activity gate, fetches or compiles the script and
 * executes it; a parser or a length cut then shapes the answer where one is wanted, and done
 * receives it. The row layouts are an agreement between the script builders and the parsers, which
 * read fields by position. Compiled scripts are cached by their source text, under m_lock.
 */
#include "integrations/mail/MailReader.h"

#include "foundation/SerialWorker.h"
#include "system/session/DesktopActivityGate.h"

#include <QCoreApplication>

namespace morvick {

namespace {

// Spellings keep their accents, since the walk script ignores case but not accents. A name has to
// be both here and in isKnownInboxName(): if it is missing here the script does not report the
// mailbox, and if it is missing there parseMailboxes() drops the row.
const QStringList& scriptInboxNames()
{
    static const QStringList names{QStringLiteral("INBOX"), QStringLiteral("Inbox"), QStringLiteral("Caixa de Entrada"),
        QStringLiteral("Entrada"), QStringLiteral("Bandeja de entrada"), QStringLiteral("Boîte de réception"),
        QStringLiteral("Posteingang"), QStringLiteral("Posta in arrivo"), QStringLiteral("Inkorg"),
        QStringLiteral("Innboks"), QStringLiteral("Indbakke"), QStringLiteral("收件箱"), QStringLiteral("受信"),
        QStringLiteral("受信トレイ")};
    return names;
}

QString joinLines(const QList<std::pair<int, QString>>& lines)
{
    QStringList out;
    // The number is a nesting level, not a column: level 2 gives eight spaces.
    for (const auto& [indent, text] : lines)
        out.append(QString(indent * 4, QLatin1Char(' ')) + text);
    return out.join(QLatin1Char('\n'));
}

Error mailError(std::optional<int> code, std::optional<QString> message)
{
    // A missing code becomes -1, and a missing or empty message becomes the general text, so there
    // is something to show whatever the host reports.
    return Error{QString::fromLatin1(MailReader::errorDomain), code.value_or(-1),
        message && !message->isEmpty() ? *message
                                       : QCoreApplication::translate("Mail", "Mail is unavailable.")};
}

// The items of a script list, 1 … max(count, 1).
QList<const ScriptDescriptor*> items(const ScriptDescriptor& list)
{
    QList<const ScriptDescriptor*> result;
    // Script lists count from 1. Index 1 is probed even when count() is 0, and the null check
    // drops it if nothing is there. The result holds pointers, not copies, so the list has to stay
    // alive while they are used.
    for (int index = 1; index <= std::max(list.count(), 1); ++index)
        if (!list.item(index).isNull())
            result.append(&list.item(index));
    return result;
}

} // namespace

// The unread count and account name are left out, so the id stays the same between refreshes;
// renaming a mailbox on the path changes it. Account A1 with path Work, INBOX gives A1, Work and
// INBOX with one separator before each path part.
QString MailboxSummary::id() const
{
    QString joined = accountID;
    for (const QString& component : path)
        joined += QChar(0x1F) + component;
    return joined;
}

MailReader::MailReader(ScriptHost& host, const DesktopActivityGate& gate)
    : m_host(host), m_gate(gate), m_worker(std::make_unique<SerialWorker>(QStringLiteral("Morvick.mail")))
{
}

// Defined here because the header only forward-declares SerialWorker, and unique_ptr needs the
// full type to delete it. As the last member, m_worker is destroyed before the cache and the lock
// that its tasks use.
MailReader::~MailReader() = default;

QString MailReader::quoted(const QString& text) { return ScriptHost::stringLiteral(text); }

QString MailReader::mailboxReference(const QString& accountID, const QStringList& path)
{
    QString reference;
    // Goes from the inside out, because a script names the innermost mailbox first: path Work,
    // INBOX in account A1 gives mailbox "INBOX" of mailbox "Work" of account id "A1".
    for (qsizetype index = path.size() - 1; index >= 0; --index)
        reference += QStringLiteral("mailbox ") + quoted(path[index]) + QStringLiteral(" of ");
    return reference + QStringLiteral("account id ") + quoted(accountID);
}

QString MailReader::mailboxWalkScript()
{
    QStringList names;
    for (const QString& name : scriptInboxNames())
        names.append(QLatin1Char('"') + name + QLatin1Char('"'));
    // collectBoxes searches depth first, at depths 0 to 5, adding each mailbox name to the path of
    // its parents. The first inbox name found returns a single row, and each outer call returns as
    // soon as its output has a row, so an account yields one row at most. The row order of account
    // id, account name, path and unread count is what parseMailboxes() reads as items 1 to 4. The
    // handler stands outside the tell block, so it needs "using terms from" to understand Mail's
    // words.
    return joinLines({{0, QStringLiteral("using terms from application \"Mail\"")},
        {0, QStringLiteral("on collectBoxes(boxes, accountKey, accountName, parentPath, depth)")},
        {1, QStringLiteral("set output to {}")}, {1, QStringLiteral("if depth > 5 then return output")},
        {1, QStringLiteral("repeat with box in boxes")}, {2, QStringLiteral("if (count output) >= 100 then exit repeat")},
        {2, QStringLiteral("set names to parentPath & {(name of box as text)}")},
        {2, QStringLiteral("set boxName to name of box as text")}, {2, QStringLiteral("ignoring case")},
        {3, QStringLiteral("if boxName is in {") + names.join(QStringLiteral(", "))
                + QStringLiteral("} then return {{accountKey, accountName, names, unread count of box}}")},
        {2, QStringLiteral("end ignoring")},
        {2, QStringLiteral("set output to output & my collectBoxes(mailboxes of box, accountKey, accountName, names, depth + 1)")},
        {2, QStringLiteral("if (count output) > 0 then return output")}, {1, QStringLiteral("end repeat")},
        {1, QStringLiteral("return output")}, {0, QStringLiteral("end collectBoxes")},
        {0, QStringLiteral("tell application id \"com.apple.mail\"")}, {1, QStringLiteral("with timeout of 8 seconds")},
        {1, QStringLiteral("set output to {}")}, {1, QStringLiteral("repeat with acct in accounts")},
        {2, QStringLiteral("if enabled of acct then set output to output & my collectBoxes(mailboxes of acct, id of acct as text, name of acct as text, {}, 0)")},
        {1, QStringLiteral("end repeat")}, {1, QStringLiteral("return output")}, {1, QStringLiteral("end timeout")},
        {0, QStringLiteral("end tell")}, {0, QStringLiteral("end using terms from")}});
}

QString MailReader::messagesScript(const QString& accountID, const QStringList& path)
{
    // Items 1 to 5 of a row are id, subject, sender, date and read status, in the order
    // parseMessages() reads them. minCount caps the loop at 30, the same number as messageLimit:
    // 12 messages give 12 rows, 240 give 30, and an empty mailbox skips the loop. "my" directs the
    // call to this script instead of Mail.
    return joinLines({{0, QStringLiteral("tell application id \"com.apple.mail\"")},
        {1, QStringLiteral("with timeout of 8 seconds")},
        {1, QStringLiteral("set box to ") + mailboxReference(accountID, path)}, {1, QStringLiteral("set output to {}")},
        {1, QStringLiteral("set total to count messages of box")},
        {1, QStringLiteral("repeat with i from 1 to (my minCount(total, 30))")},
        {2, QStringLiteral("set msg to message i of box")},
        {2, QStringLiteral("set end of output to {id of msg, subject of msg, sender of msg, date received of msg as text, read status of msg}")},
        {1, QStringLiteral("end repeat")}, {1, QStringLiteral("return output")}, {1, QStringLiteral("end timeout")},
        {0, QStringLiteral("end tell")}, {0, QStringLiteral("on minCount(a, b)")}, {1, QStringLiteral("if a < b then return a")},
        {1, QStringLiteral("return b")}, {0, QStringLiteral("end minCount")}});
}

QString MailReader::contentScript(int messageID, const QString& accountID, const QStringList& path)
{
    // The text is cut inside the script, at the same number as contentLimit, so a huge message is
    // not handed over whole. The length is tested first because asking for characters 1 thru 12000
    // of a shorter text is a script error.
    return joinLines({{0, QStringLiteral("tell application id \"com.apple.mail\"")},
        {1, QStringLiteral("with timeout of 8 seconds")},
        {1, QStringLiteral("set textBody to content of (first message of ") + mailboxReference(accountID, path)
                + QStringLiteral(" whose id is ") + QString::number(messageID) + QStringLiteral(") as text")},
        {1, QStringLiteral("if length of textBody > 12000 then set textBody to text 1 thru 12000 of textBody")},
        {1, QStringLiteral("return textBody")}, {1, QStringLiteral("end timeout")}, {0, QStringLiteral("end tell")}});
}

QString MailReader::openScript(int messageID, const QString& accountID, const QStringList& path, bool reply)
{
    // Opening and replying find the message in the same way and differ in one command. activate
    // then brings Mail forward, as the window appears there.
    return joinLines({{0, QStringLiteral("tell application id \"com.apple.mail\"")},
        {1, QStringLiteral("with timeout of 8 seconds")},
        {1, QStringLiteral("set targetMessage to first message of ") + mailboxReference(accountID, path)
                + QStringLiteral(" whose id is ") + QString::number(messageID)},
        {1, reply ? QStringLiteral("reply targetMessage with opening window") : QStringLiteral("open targetMessage")},
        {1, QStringLiteral("activate")}, {1, QStringLiteral("end timeout")}, {0, QStringLiteral("end tell")}});
}

QString MailReader::inboxNameKey(const QString& name)
{
    // Form KD splits an accented letter into its base letter and a combining mark, and the mark is
    // no letter, so the loop drops it along with spaces and digits. "Boîte de réception" becomes
    // "boitedereception", and "Inbox 2" becomes "inbox".
    const QString decomposed = name.normalized(QString::NormalizationForm_KD).toLower();
    QString key;
    for (const QChar c : decomposed)
        if (c.isLetter())
            key.append(c);
    return key;
}

bool MailReader::isKnownInboxName(const QString& name)
{
    static const QStringList known{QStringLiteral("inbox"), QStringLiteral("caixadeentrada"), QStringLiteral("entrada"),
        QStringLiteral("bandejadeentrada"), QStringLiteral("boitedereception"), QStringLiteral("posteingang"),
        QStringLiteral("postainarrivo"), QStringLiteral("inkorg"), QStringLiteral("innboks"), QStringLiteral("indbakke"),
        QStringLiteral("收件箱"), QStringLiteral("受信"), QStringLiteral("受信トレイ")};
    const QString key = inboxNameKey(name);
    for (const QString& candidate : known)
        if (inboxNameKey(candidate) == key)
            return true;
    return false;
}

QList<MailboxSummary> MailReader::parseMailboxes(const ScriptDescriptor& result)
{
    QList<MailboxSummary> mailboxes;
    for (const ScriptDescriptor* entry : items(result)) {
        const std::optional<QString> accountID = entry->item(1).stringValue();
        const std::optional<QString> account = entry->item(2).stringValue();
        const ScriptDescriptor& pathList = entry->item(3);
        if (!accountID || !account || pathList.isNull())
            continue;
        QStringList path;
        // A path that comes back as a single text instead of a list counts as a path of one part.
        if (pathList.isList()) {
            for (const ScriptDescriptor* component : items(pathList))
                if (const std::optional<QString> text = component->stringValue())
                    path.append(*text);
        } else if (const std::optional<QString> text = pathList.stringValue()) {
            path.append(*text);
        }
        // The last part is the mailbox's own name. Dropping empty paths here is also what lets
        // MailService call path.last() on any mailbox it receives.
        if (path.isEmpty() || !isKnownInboxName(path.last()))
            continue;
        mailboxes.append({*accountID, *account, path, int(entry->item(4).int32Value().value_or(0))});
    }
    return mailboxes;
}

QList<MailMessageSummary> MailReader::parseMessages(const ScriptDescriptor& result)
{
    QList<MailMessageSummary> messages;
    for (const ScriptDescriptor* entry : items(result)) {
        // The id is the one field a row cannot do without, since contentScript() and openScript()
        // look the message up by it. Missing texts become empty, and a missing read status counts
        // as read.
        const std::optional<qint32> id = entry->item(1).int32Value();
        if (!id)
            continue;
        messages.append({*id, entry->item(2).stringValue().value_or(QString()),
            entry->item(3).stringValue().value_or(QString()), entry->item(4).stringValue().value_or(QString()),
            entry->item(5).booleanValue().value_or(true)});
    }
    return messages;
}

int MailReader::compiledCount() const
{
    QMutexLocker locker(&m_lock);
    return int(m_compiled.size());
}

Result<ScriptDescriptor> MailReader::run(const QString& source)
{
    // This is checked when the task runs, not when it is queued, so a request queued before a
    // suspension is stopped too. It ends as a cancellation, which MailService tells apart from a
    // failure of Mail when it refreshes.
    if (m_gate.suspended())
        return fail(Error::cancelled());
    CompiledScript script;
    {
        // The lock is held for the lookup and later for the insert, but not while compiling or
        // executing, so compiledCount() does not wait for Mail.
        QMutexLocker locker(&m_lock);
        script = m_compiled.value(source);
    }
    if (!script.isValid()) {
        Result<CompiledScript> compiled = m_host.compile(source);
        // A source that fails to compile is not cached, so the next request for it compiles again.
        if (!compiled)
            return fail(mailError(compiled.error().code, compiled.error().message));
        script = *compiled;
        QMutexLocker locker(&m_lock);
        // Message ids are part of the script text, so reading many messages keeps adding entries.
        // At 16 the whole cache is emptied before the insert: a seventeenth source leaves a cache
        // of one. The local copy in script is unaffected.
        if (m_compiled.size() >= compiledLimit)
            m_compiled.clear();
        m_compiled.insert(source, script);
    }
    Result<ScriptDescriptor> result = m_host.execute(script);
    if (!result) {
        // A cancellation is passed on as it is, because mailError() would rebuild it under Mail's
        // error domain while callers test isCancellation().
        if (result.error().isCancellation())
            return result;
        const Error& error = result.error();
        // The host's text for an unknown error is dropped, so that mailError() puts the general
        // Mail text in its place.
        return fail(mailError(error.code, error.message == ScriptHost::unknownErrorText() ? std::nullopt
                                                                                          : std::optional(error.message)));
    }
    return result;
}

void MailReader::collectMailboxes(QObject* owner, std::function<void(Result<QList<MailboxSummary>>)> done)
{
    m_worker->run<Result<QList<MailboxSummary>>>(
        owner,
        [this]() -> Result<QList<MailboxSummary>> {
            // Script and parsing both run on the worker, so the owner receives finished records.
            Result<ScriptDescriptor> result = run(mailboxWalkScript());
            if (!result)
                return fail(result.error());
            return parseMailboxes(*result);
        },
        std::move(done));
}

void MailReader::messages(const MailboxSummary& mailbox, QObject* owner,
    std::function<void(Result<QList<MailMessageSummary>>)> done)
{
    // The source is built before queuing and captured by value, because mailbox is a reference
    // that may be gone by the time the task runs.
    const QString source = messagesScript(mailbox.accountID, mailbox.path);
    m_worker->run<Result<QList<MailMessageSummary>>>(
        owner,
        [this, source]() -> Result<QList<MailMessageSummary>> {
            Result<ScriptDescriptor> result = run(source);
            if (!result)
                return fail(result.error());
            // Caps the list a second time, so it stays within messageLimit even if the number
            // written in the script is raised.
            return parseMessages(*result).mid(0, messageLimit);
        },
        std::move(done));
}

void MailReader::messageContent(
    int messageID, const MailboxSummary& mailbox, QObject* owner, std::function<void(Result<QString>)> done)
{
    const QString source = contentScript(messageID, mailbox.accountID, mailbox.path);
    m_worker->run<Result<QString>>(
        owner,
        [this, source]() -> Result<QString> {
            Result<ScriptDescriptor> result = run(source);
            if (!result)
                return fail(result.error());
            // An answer that is not text becomes an empty body, not an error. left() counts UTF-16
            // units, so a text with many emoji can end up shorter than the script's own cut.
            return result->stringValue().value_or(QString()).left(contentLimit);
        },
        std::move(done));
}

void MailReader::openMessage(
    int messageID, const MailboxSummary& mailbox, bool reply, QObject* owner, std::function<void(Status)> done)
{
    const QString source = openScript(messageID, mailbox.accountID, mailbox.path, reply);
    m_worker->run<Status>(
        owner,
        [this, source]() -> Status {
            // Success or failure is all that is reported; what the script returns is dropped.
            Result<ScriptDescriptor> result = run(source);
            if (!result)
                return fail(result.error());
            return {};
        },
        std::move(done));
}

} // namespace morvick
