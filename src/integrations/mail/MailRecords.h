#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace morvick {

// One account's inbox as Mail reports it.
struct MailboxSummary {
    QString accountID;
    QString account;
    QStringList path; // outermost first, ending with the inbox's own name
    int unread = 0;

    // The account id and the path joined by U+001F: what the service persists.
    QString id() const;
    bool operator==(const MailboxSummary&) const = default;
};

// One row of a mailbox's message list.
struct MailMessageSummary {
    int id = 0;
    QString subject;
    QString sender;
    QString received; // Mail's own date text, never parsed
    bool read = true;
    bool operator==(const MailMessageSummary&) const = default;
};

} // namespace morvick
