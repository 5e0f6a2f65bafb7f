#pragma once

#include "foundation/Error.h"
#include "platform/ScriptHost.h"

#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>

namespace morvick {

class SimScriptWorld;

// The simulated Mail: accounts with nested mailboxes and messages, answering
// the scripts Morvick sends (the inbox walk, a mailbox's first messages, a
// message's text, opening a message or a reply window). Thread-safe.
class SimMail {
public:
    static constexpr const char* bundleIdentifier = "com.apple.mail";

    struct Message {
        int id = 0;
        QString subject;
        QString sender;
        QString received;
        bool read = false;
        QString content;
    };
    struct Mailbox {
        QString name;
        int unread = 0;
        QList<Message> messages;
        QList<Mailbox> children;
    };
    struct Account {
        QString id;
        QString name;
        bool enabled = true;
        QList<Mailbox> mailboxes;
    };
    struct Opened {
        int messageID = 0;
        bool reply = false;
    };

    // Answers Mail's scripts in `scripts` from now on.
    void install(SimScriptWorld& scripts);
    void setAccounts(QList<Account> accounts);
    // Two accounts with a few messages each, for the simulated desktop.
    static QList<Account> sampleAccounts();
    QList<Opened> opened() const;

    // The answer to one script (also for tests of the script texts).
    Result<ScriptDescriptor> answer(const QString& source);

private:
    mutable QMutex m_lock;
    QList<Account> m_accounts;
    QList<Opened> m_opened;
};

} // namespace morvick
