#pragma once

#include "foundation/Observable.h"
#include "platform/UserDefaults.h"

#include <QString>

namespace morvick {

// The mail tile's service. For now it keeps the chosen mode and mailbox; the
// reader of the Mail application comes with the mail widget.
class MailService : public Observable {
    Q_OBJECT
public:
    static constexpr const char* modeKey = "mail.mode";
    static constexpr const char* mailboxKey = "mail.mailbox";

    explicit MailService(UserDefaults& defaults, QObject* parent = nullptr)
        : Observable(parent)
        , m_defaults(defaults)
        , m_mode(defaults.stringValue(QString::fromLatin1(modeKey)).value_or(QString()))
        , m_mailbox(defaults.stringValue(QString::fromLatin1(mailboxKey)).value_or(QString()))
    {
    }

    const QString& mode() const { return m_mode; }
    const QString& mailbox() const { return m_mailbox; }

private:
    UserDefaults& m_defaults;
    QString m_mode;
    QString m_mailbox;
};

} // namespace morvick
