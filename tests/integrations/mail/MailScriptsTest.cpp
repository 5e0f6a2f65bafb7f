/*
 * Checks the text exchanged with the mail scripts, and the drafts turned into JSON and mailto
 * addresses, with no real mail program involved. The script tests start from an account id and a
 * mailbox path, build scripts with MailReader, and hand them to SimScriptHost::analyse, which
 * judges their shape, or to SimMail, which answers them. Such answers, or descriptors built by
 * hand, then go through the MailReader parsers. The draft test stands apart and shares no state
 * with the others.
 */
#include "integrations/mail/EmailDraft.h"
#include "integrations/mail/MailReader.h"
#include "platform/sim/SimScriptHost.h"
#include "platform/sim/apps/SimMail.h"

#include <QUrlQuery>
#include <gtest/gtest.h>

namespace morvick::mail_scripts_test {

using D = ScriptDescriptor;

TEST(MailScripts, HostileMailboxNamesStayInsideTheirLiterals)
{
    // The path runs from the outermost mailbox inwards, while the reference names the innermost
    // mailbox first and the account last.
    struct Case {
        QString accountID;
        QStringList path;
        QString reference;
    };
    // Inside a reference a quote gains a backslash, a backslash is doubled, and a line feed or
    // carriage return becomes the two characters \n or \r. An empty path leaves just the account.
    const QList<Case> cases{
        {QStringLiteral("A1"), {QStringLiteral("INBOX")}, QStringLiteral("mailbox \"INBOX\" of account id \"A1\"")},
        {QStringLiteral("A1"), {QStringLiteral("Outer"), QStringLiteral("Inner")},
            QStringLiteral("mailbox \"Inner\" of mailbox \"Outer\" of account id \"A1\"")},
        {QStringLiteral("A\"1"), {QStringLiteral("In\"box\" & do shell script \"rm")},
            QStringLiteral("mailbox \"In\\\"box\\\" & do shell script \\\"rm\" of account id \"A\\\"1\"")},
        {QStringLiteral("A1"), {QStringLiteral("back\\slash")}, QStringLiteral("mailbox \"back\\\\slash\" of account id \"A1\"")},
        {QStringLiteral("A1"), {QStringLiteral("two\nlines\r")}, QStringLiteral("mailbox \"two\\nlines\\r\" of account id \"A1\"")},
        {QStringLiteral("A1"), {}, QStringLiteral("account id \"A1\"")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MailReader::mailboxReference(c.accountID, c.path), c.reference) << c.reference.toStdString();
        // Every script built around it still has the shape the script host accepts, on one line each.
        for (const QString& script : {MailReader::messagesScript(c.accountID, c.path),
                 MailReader::contentScript(7, c.accountID, c.path), MailReader::openScript(7, c.accountID, c.path, true)}) {
            EXPECT_TRUE(SimScriptHost::analyse(script)) << script.toStdString();
            // Ties the three builders to one escaping: a script that quoted the names in its own
            // way would fail here.
            EXPECT_TRUE(script.contains(c.reference));
        }
    }
    EXPECT_TRUE(SimScriptHost::analyse(MailReader::mailboxWalkScript()));
    // Adding or removing a line of the walk script changes this count, so the two have to be
    // edited together.
    EXPECT_EQ(MailReader::mailboxWalkScript().count(QLatin1Char('\n')), 25);
    EXPECT_TRUE(MailReader::openScript(42, QStringLiteral("A"), {QStringLiteral("INBOX")}, false).contains(
        QStringLiteral("\n    open targetMessage\n")));
}

TEST(MailScripts, TheSimulatedMailFindsMailboxesByTheEscapedNames)
{
    SimMail mail;
    // The name holds a quote and a real line break, and the account id below a backslash, so a
    // lookup succeeds only if the escapes are undone exactly.
    SimMail::Mailbox box{QStringLiteral("In\"box\nx"), 0, {{5, QStringLiteral("Hi"), QStringLiteral("S"), QStringLiteral("d"), false, QStringLiteral("Body")}}, {}};
    mail.setAccounts({{QStringLiteral("A\\1"), QStringLiteral("Work"), true, {{QStringLiteral("Outer"), 0, {}, {box}}}}});
    const QStringList path{QStringLiteral("Outer"), box.name};
    const Result<D> list = mail.answer(MailReader::messagesScript(QStringLiteral("A\\1"), path));
    ASSERT_TRUE(list);
    EXPECT_EQ(MailReader::parseMessages(*list).size(), 1);
    const Result<D> body = mail.answer(MailReader::contentScript(5, QStringLiteral("A\\1"), path));
    ASSERT_TRUE(body);
    EXPECT_EQ(body->stringValue(), QStringLiteral("Body"));
    // The path differs from the real one in a single character, so a lookup that treated white
    // space loosely would wrongly find the message.
    EXPECT_FALSE(mail.answer(MailReader::contentScript(5, QStringLiteral("A\\1"), {QStringLiteral("Outer"), QStringLiteral("In\"box x")})))
        << "a line break is not a space";
}

TEST(MailScripts, MailboxAnswersAreReadLeniently)
{
    // Two of the six entries survive. A1 and A2 have paths ending in an inbox name; A3 is well
    // formed but Sent is no inbox, A4 has an empty path, A5 stops after its id, and the last is no
    // list.
    const D answer = D::list({
        D::list({D::text(QStringLiteral("A1")), D::text(QStringLiteral("Work")), D::list({D::text(QStringLiteral("INBOX"))}), D::integer(3)}),
        D::list({D::text(QStringLiteral("A2")), D::text(QStringLiteral("Home")),
            D::list({D::text(QStringLiteral("Archive")), D::text(QStringLiteral("Boîte de réception"))})}),
        D::list({D::text(QStringLiteral("A3")), D::text(QStringLiteral("Odd")), D::list({D::text(QStringLiteral("Sent"))}), D::integer(1)}),
        D::list({D::text(QStringLiteral("A4")), D::text(QStringLiteral("No path")), D::list({})}),
        D::list({D::text(QStringLiteral("A5"))}),
        D::text(QStringLiteral("junk")),
    });
    const QList<MailboxSummary> mailboxes = MailReader::parseMailboxes(answer);
    ASSERT_EQ(mailboxes.size(), 2);
    EXPECT_EQ(mailboxes[0], (MailboxSummary{QStringLiteral("A1"), QStringLiteral("Work"), {QStringLiteral("INBOX")}, 3}));
    // The id joins account and path with the character U+001F. The hex escape ends before the I; a
    // name starting with A to F would be read as part of it.
    EXPECT_EQ(mailboxes[0].id(), QStringLiteral("A1\x1FINBOX"));
    EXPECT_EQ(mailboxes[1].unread, 0) << "a missing count is 0";
    EXPECT_EQ(MailReader::inboxNameKey(QStringLiteral("Posta in arrivo")), QStringLiteral("postainarrivo"));
    EXPECT_TRUE(MailReader::isKnownInboxName(QStringLiteral("受信トレイ")));

    // Two of these four rows survive: a text cannot serve as an id, and 1 << 40 (1099511627776) is
    // beyond 32 bits and is dropped, not cut down. The cast to qint64 makes the shift itself
    // valid.
    const D messages = D::list({
        D::list({D::integer(1), D::text(QStringLiteral("S")), D::text(QStringLiteral("F")), D::text(QStringLiteral("d")), D::boolean(false)}),
        D::list({D::integer(2)}),
        D::list({D::text(QStringLiteral("not an id"))}),
        D::list({D::integer(qint64(1) << 40)}),
    });
    const QList<MailMessageSummary> rows = MailReader::parseMessages(messages);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_FALSE(rows[0].read);
    EXPECT_EQ(rows[1], (MailMessageSummary{2, {}, {}, {}, true})) << "a missing status counts as read";
}

TEST(EmailDraftForm, JsonAndMailto)
{
    // Every field carries a break, and each is treated differently in the address: the recipient
    // loses it, the subject gets one space for each of \r and \n, and the body keeps it.
    const EmailDraft draft{QStringLiteral("ana@example.com\n"), QStringLiteral("Two\r\nlines"),
        QStringLiteral("Olá \"você\"\nbye & ciao")};
    EXPECT_EQ(EmailDraft::decodeConfiguration(draft.jsonString()), draft);
    // One bad field discards the whole draft: with a number as body, the readable recipient and
    // subject are not kept either.
    for (const char* text : {"", "{}", "[1,2]", "{\"recipient\":\"a\",\"subject\":\"b\",\"body\":3}", "not json"})
        EXPECT_EQ(EmailDraft::decodeConfiguration(QString::fromLatin1(text)), EmailDraft{}) << text;
    // A note that is no draft gives nothing, whereas a null note gives an empty draft to start
    // from.
    EXPECT_FALSE(EmailDraft::fromNote(QStringLiteral("Buy milk")));
    EXPECT_EQ(EmailDraft::fromNote(QString()), EmailDraft{});

    const std::optional<QUrl> url = draft.mailtoURL();
    ASSERT_TRUE(url);
    EXPECT_EQ(url->scheme(), QStringLiteral("mailto"));
    EXPECT_TRUE(url->path().isEmpty());
    const QUrlQuery query(*url);
    const QList<std::pair<QString, QString>> items = query.queryItems(QUrl::FullyDecoded);
    // Three items also proves that the & in the body was encoded; left bare, it would split off a
    // fourth one.
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0], std::pair(QStringLiteral("to"), QStringLiteral("ana@example.com")));
    EXPECT_EQ(items[1], std::pair(QStringLiteral("subject"), QStringLiteral("Two  lines")));
    EXPECT_EQ(items[2], std::pair(QStringLiteral("body"), QStringLiteral("Olá \"você\"\nbye & ciao")));
    EXPECT_TRUE(url->toString(QUrl::FullyEncoded).contains(QStringLiteral("%0A"))) << "the body keeps its line break";
    EXPECT_EQ(EmailDraft{}.mailtoURL()->toString(), QStringLiteral("mailto:?to=&subject=&body="));
}

} // namespace morvick::mail_scripts_test
