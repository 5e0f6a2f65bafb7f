#pragma once

#include "foundation/Error.h"
#include "integrations/mail/MailRecords.h"
#include "platform/ScriptHost.h"

#include <QHash>
#include <QMutex>
#include <QObject>
#include <functional>
#include <memory>

namespace morvick {

class DesktopActivityGate;
class SerialWorker;

// Reads Mail by script, one script at a time on its own worker: the inbox of
// each enabled account, the first messages of a mailbox and a message's
// text; and opens a message or a reply window in Mail. Nothing else is ever
// sent to Mail. Results come back on the owner's thread.
class MailReader {
public:
    static constexpr const char* bundleIdentifier = "com.apple.mail";
    static constexpr const char* errorDomain = "Morvick.Mail";
    static constexpr int messageLimit = 30;
    static constexpr int contentLimit = 12000;
    static constexpr int compiledLimit = 16;

    MailReader(ScriptHost& host, const DesktopActivityGate& gate);
    ~MailReader();

    void collectMailboxes(QObject* owner, std::function<void(Result<QList<MailboxSummary>>)> done);
    void messages(const MailboxSummary& mailbox, QObject* owner,
        std::function<void(Result<QList<MailMessageSummary>>)> done);
    void messageContent(int messageID, const MailboxSummary& mailbox, QObject* owner,
        std::function<void(Result<QString>)> done);
    void openMessage(int messageID, const MailboxSummary& mailbox, bool reply, QObject* owner,
        std::function<void(Status)> done);

    // --- The scripts and their answers (pure) ---
    // A text as a script string literal; line breaks are escaped, so a name
    // with a line break still names the same mailbox.
    static QString quoted(const QString& text);
    // "mailbox "Inner" of mailbox "Outer" of account id "A1"".
    static QString mailboxReference(const QString& accountID, const QStringList& path);
    static QString mailboxWalkScript();
    static QString messagesScript(const QString& accountID, const QStringList& path);
    static QString contentScript(int messageID, const QString& accountID, const QStringList& path);
    static QString openScript(int messageID, const QString& accountID, const QStringList& path, bool reply);
    static QList<MailboxSummary> parseMailboxes(const ScriptDescriptor& result);
    static QList<MailMessageSummary> parseMessages(const ScriptDescriptor& result);
    // The inbox name folded for comparison: case and accents dropped, letters only.
    static QString inboxNameKey(const QString& name);
    static bool isKnownInboxName(const QString& name);

    // Scripts compiled so far (for tests).
    int compiledCount() const;

private:
    Result<ScriptDescriptor> run(const QString& source);

    ScriptHost& m_host;
    const DesktopActivityGate& m_gate;
    mutable QMutex m_lock; // the cache is touched on the worker only, read by tests
    QHash<QString, CompiledScript> m_compiled;
    std::unique_ptr<SerialWorker> m_worker;
};

} // namespace morvick
