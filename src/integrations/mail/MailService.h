#pragma once

#include "foundation/Observable.h"
#include "integrations/mail/MailReader.h"

#include <QString>
#include <memory>
#include <optional>

namespace morvick {

class AutomationPermission;
class DesktopActivityGate;
class UserDefaults;
class Workspace;

// The mail tile's and card's model: the inbox of each Mail account, the
// messages of the chosen one, the chosen message and its text. It reads Mail
// only when the tile or card asks. Main thread.
class MailService : public Observable {
    Q_OBJECT
public:
    static constexpr const char* modeKey = "mail.mode";
    static constexpr const char* mailboxKey = "mail.mailbox";
    static constexpr const char* inboxMode = "inbox";
    static constexpr const char* composeMode = "compose";

    struct Dependencies {
        UserDefaults& defaults;
        ScriptHost& scriptHost;
        AutomationPermission& permission;
        Workspace& workspace; // whether Mail runs
        const DesktopActivityGate& gate;
    };

    explicit MailService(Dependencies dependencies, QObject* parent = nullptr);
    ~MailService() override;

    const QString& mode() const { return m_mode; }
    void setMode(const QString& mode);
    const QString& selectedMailboxID() const { return m_selectedMailboxID; }
    const QList<MailboxSummary>& mailboxes() const { return m_mailboxes; }
    const QList<MailMessageSummary>& messages() const { return m_messages; }
    const std::optional<MailMessageSummary>& selectedMessage() const { return m_selectedMessage; }
    const QString& content() const { return m_content; }
    bool connected() const { return m_connected; }
    // A refresh (the inboxes and their messages) is under way.
    bool refreshing() const { return m_refreshing; }
    // A message's text is being read.
    bool loadingContent() const { return m_loadingContent; }
    bool busy() const { return m_refreshing || m_loadingContent; }
    const std::optional<QString>& error() const { return m_error; }
    int revision() const { return m_revision; }
    std::optional<MailboxSummary> selectedMailbox() const;
    MailReader& reader() { return m_reader; }

    void refresh(bool promptForPermission);
    void loadMessages();
    void selectMailbox(const QString& id);
    void selectMessage(const MailMessageSummary& message);
    void openSelectedMessage(bool reply);
    // The tile saw this unread count: a change (or the first one) reads
    // the mailboxes again unless a refresh runs. Never asks for permission.
    void noteUnreadCount(qint64 unread);
    // The card's back button: the message is put away and a text still on
    // its way is dropped.
    void closeMessage();

    static QString notRunningMessage();

private:
    void setMailboxID(const QString& id);
    void mailboxesArrived(Result<QList<MailboxSummary>> result);
    void finishRefresh();
    void loadMessagesThen(std::function<void()> then);

    UserDefaults& m_defaults;
    AutomationPermission& m_permission;
    Workspace& m_workspace;
    const DesktopActivityGate& m_gate;
    MailReader m_reader;

    QString m_mode;
    QString m_selectedMailboxID;
    QList<MailboxSummary> m_mailboxes;
    QList<MailMessageSummary> m_messages;
    std::optional<MailMessageSummary> m_selectedMessage;
    QString m_content;
    bool m_connected = false;
    bool m_refreshing = false;
    bool m_askingPermission = false;
    bool m_loadingContent = false;
    std::optional<QString> m_error;
    // The last mailbox walk failed: its message stays until a walk succeeds.
    std::optional<QString> m_walkError;
    int m_revision = 0;
    std::optional<qint64> m_lastUnread;
};

} // namespace morvick
