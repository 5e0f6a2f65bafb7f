/*
 * Plays Mail for the scripts sent to it: a script is not run but searched for fixed phrases that
 * tell which request it is, and the answer is built from accounts kept in memory. For a mailbox,
 * answer() parses the reference out of the script text, follows it through the nested mailboxes
 * and reads the messages there. The accounts and the record of opened messages share one lock,
 * which answer() holds for its whole run, so the helpers take their data as arguments and do no
 * locking.
 */
#include "platform/sim/apps/SimMail.h"

#include "platform/sim/SimScriptWorld.h"

#include <QRegularExpression>
#include <optional>

namespace morvick {

namespace {

using D = ScriptDescriptor;

// A string literal starting at `at` (its opening quote); moves `at` past it.
std::optional<QString> readLiteral(const QString& source, qsizetype& at)
{
    // Without a quote here `at` stays where it was. When a literal breaks off later, `at` is left
    // partway, so the caller must give up and not read on.
    if (at >= source.size() || source[at] != QLatin1Char('"'))
        return std::nullopt;
    QString text;
    for (++at; at < source.size(); ++at) {
        const QChar c = source[at];
        if (c == QLatin1Char('"')) {
            ++at;
            return text;
        }
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            return std::nullopt; // a literal never spans lines in these scripts
        // A backslash takes the next character with it, so an escaped quote does not end the
        // literal: "a\"b" reads as a"b.
        if (c == QLatin1Char('\\') && at + 1 < source.size()) {
            const QChar next = source[++at];
            text += next == QLatin1Char('n') ? QChar(u'\n') : next == QLatin1Char('r') ? QChar(u'\r')
                : next == QLatin1Char('t')   ? QChar(u'\t')
                                             : next;
            continue;
        }
        text += c;
    }
    return std::nullopt;
}

struct Reference {
    QString accountID;
    QStringList path; // outermost first
};

// "mailbox "B" of mailbox "A" of account id "X"" starting at `at`.
std::optional<Reference> readReference(const QString& source, qsizetype at)
{
    static const QString mailbox = QStringLiteral("mailbox ");
    static const QString of = QStringLiteral(" of ");
    static const QString account = QStringLiteral("account id ");
    Reference reference;
    // The script names the innermost mailbox first, so each name goes to the front: B, then A,
    // becomes the path A, B. Past the end of the source mid() is empty, which matches no keyword
    // and ends the parse.
    while (source.mid(at, mailbox.size()) == mailbox) {
        at += mailbox.size();
        const std::optional<QString> name = readLiteral(source, at);
        if (!name || source.mid(at, of.size()) != of)
            return std::nullopt;
        at += of.size();
        reference.path.prepend(*name);
    }
    if (source.mid(at, account.size()) != account)
        return std::nullopt;
    at += account.size();
    const std::optional<QString> id = readLiteral(source, at);
    if (!id)
        return std::nullopt;
    reference.accountID = *id;
    return reference;
}

// One error covers a reference that cannot be read, a mailbox the accounts do not have and a
// missing message id.
Error noSuchObject()
{
    return ScriptHost::scriptError(ScriptHost::objectNotFound, QStringLiteral("Can’t get mailbox."));
}

// The name is lower-cased before the lookup, so "INBOX" and "Inbox" both match; a new entry in the
// list must be in lower case.
bool isInboxName(const QString& name)
{
    static const QStringList names{QStringLiteral("inbox"), QStringLiteral("caixa de entrada"), QStringLiteral("entrada"),
        QStringLiteral("bandeja de entrada"), QStringLiteral("boîte de réception"), QStringLiteral("posteingang"),
        QStringLiteral("posta in arrivo"), QStringLiteral("inkorg"), QStringLiteral("innboks"), QStringLiteral("indbakke"),
        QStringLiteral("收件箱"), QStringLiteral("受信"), QStringLiteral("受信トレイ")};
    return names.contains(name.toLower());
}

// The walk of the inbox script: depth first, the first inbox name ends it.
std::optional<D> walk(const QList<SimMail::Mailbox>& boxes, const SimMail::Account& account,
    const QStringList& parent, int depth)
{
    // Depth starts at 0, so six levels of mailboxes are searched and deeper ones are passed over.
    if (depth > 5)
        return std::nullopt;
    for (const SimMail::Mailbox& box : boxes) {
        const QStringList names = parent + QStringList{box.name};
        if (isInboxName(box.name)) {
            QList<D> path;
            for (const QString& name : names)
                path.append(D::text(name));
            // The path runs from the outermost mailbox to the inbox. In the sample accounts Home
            // gives A2, Home, the path Archive, Inbox and 0 unread.
            return D::list({D::text(account.id), D::text(account.name), D::list(path), D::integer(box.unread)});
        }
        // The children of a box are searched before its next sibling, so an inbox nested in the
        // first box wins over a later one at the top.
        if (std::optional<D> found = walk(box.children, account, names, depth + 1))
            return found;
    }
    return std::nullopt;
}

// Follows the path one level of children at a time and gives null for an unknown account, an
// unknown name or an empty path. The pointer leads into `accounts`, so it holds only while that
// list is unchanged; answer() keeps the lock for as long as it uses it.
const SimMail::Mailbox* find(const QList<SimMail::Account>& accounts, const Reference& reference)
{
    for (const SimMail::Account& account : accounts) {
        if (account.id != reference.accountID)
            continue;
        const QList<SimMail::Mailbox>* level = &account.mailboxes;
        const SimMail::Mailbox* found = nullptr;
        for (const QString& name : reference.path) {
            found = nullptr;
            for (const SimMail::Mailbox& box : *level)
                if (box.name == name)
                    found = &box;
            if (!found)
                return nullptr;
            level = &found->children;
        }
        return found;
    }
    return nullptr;
}

// The digits must follow the marker directly: " whose id is 102" gives 102, and anything else in
// that place gives none.
std::optional<int> messageIdAfter(const QString& source, const QString& marker)
{
    const qsizetype at = source.indexOf(marker);
    if (at < 0)
        return std::nullopt;
    static const QRegularExpression number(QStringLiteral("^\\d+"));
    const QRegularExpressionMatch match = number.match(source.mid(at + marker.size()));
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(0).toInt();
}

} // namespace

void SimMail::install(SimScriptWorld& scripts)
{
    // The handler keeps a pointer to this object, which must therefore live as long as scripts can
    // be answered through it.
    scripts.respond(QString::fromLatin1(bundleIdentifier), [this](const QString& source) { return answer(source); });
}

void SimMail::setAccounts(QList<Account> accounts)
{
    // Only the accounts are replaced; the record of opened messages stays.
    QMutexLocker locker(&m_lock);
    m_accounts = std::move(accounts);
}

QList<SimMail::Opened> SimMail::opened() const
{
    QMutexLocker locker(&m_lock);
    return m_opened;
}

QList<SimMail::Account> SimMail::sampleAccounts()
{
    // The one unread message, 101, agrees with the count of 1 given to the box. Nothing derives
    // the count, so a change to the messages must change it too.
    Mailbox work{QStringLiteral("INBOX"), 1,
        {{101, QStringLiteral("Quarterly figures"), QStringLiteral("Ana Lima <ana@example.com>"),
             QStringLiteral("Monday, 3 March 2025 at 09:12:00"), false, QStringLiteral("The figures are attached.\nAna")},
            {102, QStringLiteral("Lunch?"), QStringLiteral("Rui <rui@example.com>"),
                QStringLiteral("Sunday, 2 March 2025 at 12:40:00"), true, QStringLiteral("Noon at the usual place?")}},
        {}};
    Mailbox home{QStringLiteral("Inbox"), 0,
        {{201, QStringLiteral("Your order has shipped"), QStringLiteral("Shop <orders@shop.example>"),
            QStringLiteral("Saturday, 1 March 2025 at 18:05:00"), true, QStringLiteral("It arrives on Tuesday.")}},
        {}};
    // Home keeps its inbox inside Archive, so the walk has to go below the top level to find it.
    return {{QStringLiteral("A1"), QStringLiteral("Work"), true, {work, {QStringLiteral("Sent"), 0, {}, {}}}},
        {QStringLiteral("A2"), QStringLiteral("Home"), true, {{QStringLiteral("Archive"), 0, {}, {home}}}}};
}

Result<ScriptDescriptor> SimMail::answer(const QString& source)
{
    QMutexLocker locker(&m_lock);
    if (source.contains(QLatin1String("on collectBoxes("))) {
        QList<D> entries;
        // A disabled account, or one without an inbox, adds no entry, so the list can be empty
        // without being an error.
        for (const Account& account : m_accounts)
            if (account.enabled)
                if (std::optional<D> entry = walk(account.mailboxes, account, {}, 0))
                    entries.append(*entry);
        return D::list(entries);
    }
    static const QString listMarker = QStringLiteral("set box to ");
    if (source.contains(QLatin1String("set total to count messages of box"))) {
        const std::optional<Reference> reference = readReference(source, source.indexOf(listMarker) + listMarker.size());
        const Mailbox* box = reference ? find(m_accounts, *reference) : nullptr;
        if (!box)
            return fail(noSuchObject());
        QList<D> rows;
        // At most the first 30 messages are listed, in the order the mailbox holds them; a shorter
        // mailbox gives all it has.
        for (const Message& message : box->messages.mid(0, 30))
            rows.append(D::list({D::integer(message.id), D::text(message.subject), D::text(message.sender),
                D::text(message.received), D::boolean(message.read)}));
        return D::list(rows);
    }
    static const QString firstOf = QStringLiteral("first message of ");
    const qsizetype at = source.indexOf(firstOf);
    // A script with none of the known phrases gets a missing value, not an error.
    if (at < 0)
        return D::missingValue();
    const std::optional<Reference> reference = readReference(source, at + firstOf.size());
    const Mailbox* box = reference ? find(m_accounts, *reference) : nullptr;
    const std::optional<int> id = messageIdAfter(source, QStringLiteral(" whose id is "));
    if (!box || !id)
        return fail(noSuchObject());
    const Message* message = nullptr;
    for (const Message& candidate : box->messages)
        if (candidate.id == *id)
            message = &candidate;
    if (!message)
        return fail(ScriptHost::scriptError(ScriptHost::objectNotFound, QStringLiteral("Can’t get message.")));
    // A long text is cut to its first 12000 characters.
    if (source.contains(QLatin1String("set textBody to content of")))
        return D::text(message->content.left(12000));
    if (source.contains(QLatin1String("reply targetMessage with opening window"))) {
        // The record is the only effect of a reply or an open; opened() shows it, with `reply`
        // telling the two apart.
        m_opened.append({*id, true});
        return D::missingValue();
    }
    if (source.contains(QLatin1String("open targetMessage"))) {
        m_opened.append({*id, false});
        return D::missingValue();
    }
    return D::missingValue();
}

} // namespace morvick
