/*
 * Holds the mail state that is shown to the user and decides when Mail is read. A refresh checks
 * that Mail runs, then the permission, then walks the mailboxes, settles on a selected one and
 * loads its messages; m_refreshing stays set until that last step has answered. m_revision ties
 * answers to selections: choosing a mailbox, or choosing or closing a message, raises it, and a
 * list or text that returns with an older number is discarded. Callbacks hold a QPointer, so an
 * answer that arrives after the service is gone does nothing.
 */
#include "integrations/mail/MailService.h"

#include "platform/UserDefaults.h"
#include "platform/Workspace.h"
#include "system/session/DesktopActivityGate.h"
#include "system/workspace/AutomationPermission.h"

#include <QCoreApplication>
#include <QPointer>

namespace morvick {

// The saved mailbox id is taken as it is, since no mailboxes are known yet; mailboxesArrived()
// tests it against the first successful walk.
MailService::MailService(Dependencies dependencies, QObject* parent)
    : Observable(parent)
    , m_defaults(dependencies.defaults)
    , m_permission(dependencies.permission)
    , m_workspace(dependencies.workspace)
    , m_gate(dependencies.gate)
    , m_reader(dependencies.scriptHost, dependencies.gate)
    , m_mode(m_defaults.stringValue(QString::fromLatin1(modeKey)).value_or(QString::fromLatin1(inboxMode)))
    , m_selectedMailboxID(m_defaults.stringValue(QString::fromLatin1(mailboxKey)).value_or(QString()))
{
}

MailService::~MailService() = default;

QString MailService::notRunningMessage()
{
    return QCoreApplication::translate("Mail", "Open Mail to connect your mailboxes.", "Mail");
}

void MailService::setMode(const QString& mode)
{
    m_defaults.set(QString::fromLatin1(modeKey), PlistValue(mode));
    set(m_mode, mode);
}

void MailService::setMailboxID(const QString& id)
{
    m_defaults.set(QString::fromLatin1(mailboxKey), PlistValue(id));
    set(m_selectedMailboxID, id);
}

std::optional<MailboxSummary> MailService::selectedMailbox() const
{
    for (const MailboxSummary& mailbox : m_mailboxes)
        if (mailbox.id() == m_selectedMailboxID)
            return mailbox;
    return std::nullopt;
}

void MailService::refresh(bool promptForPermission)
{
    if (m_refreshing || m_askingPermission || m_gate.suspended())
        return;
    // A command sent to Mail would launch it, so a refresh stops here while Mail is closed.
    if (m_workspace.runningApplications(QString::fromLatin1(MailReader::bundleIdentifier)).isEmpty()) {
        set(m_error, std::optional(notRunningMessage()));
        return;
    }
    // Busy only once the permission is there; a second refresh is still
    // refused while the permission is asked.
    m_askingPermission = true;
    QPointer<MailService> self(this);
    m_permission.status(QString::fromLatin1(MailReader::bundleIdentifier), promptForPermission, this,
        [self](int status) {
            if (!self)
                return;
            self->m_askingPermission = false;
            self->set(self->m_connected, status == 0);
            // Without the permission only the connected flag changes; earlier mailboxes, messages
            // and error text stay.
            if (status != 0)
                return;
            self->set(self->m_refreshing, true);
            self->set(self->m_error, std::nullopt);
            self->m_reader.collectMailboxes(self, [self](Result<QList<MailboxSummary>> result) {
                if (self)
                    self->mailboxesArrived(std::move(result));
            });
        });
}

void MailService::mailboxesArrived(Result<QList<MailboxSummary>> result)
{
    // A cancelled walk keeps the lists and reports no error.
    if (!result && result.error().isCancellation()) {
        finishRefresh();
        return;
    }
    if (result) {
        m_walkError.reset();
        set(m_mailboxes, *result);
        // The saved choice stays as long as its id is in the new list. Otherwise the first mailbox
        // named inbox or entrada is taken, and failing that the first of all: from Posteingang,
        // INBOX the choice is INBOX.
        if (!selectedMailbox()) {
            std::optional<MailboxSummary> chosen;
            for (const MailboxSummary& mailbox : m_mailboxes) {
                const QString name = mailbox.path.last().toLower();
                if (name == QLatin1String("inbox") || name == QLatin1String("entrada")) {
                    chosen = mailbox;
                    break;
                }
            }
            if (!chosen && !m_mailboxes.isEmpty())
                chosen = m_mailboxes.first();
            setMailboxID(chosen ? chosen->id() : QString());
        }
    } else {
        // The old mailboxes stay, so the previous selection is still loaded below. m_walkError
        // lets that load put this message back instead of clearing it.
        m_walkError = result.error().message;
        set(m_error, m_walkError);
    }
    QPointer<MailService> self(this);
    loadMessagesThen([self] {
        if (self)
            self->finishRefresh();
    });
}

void MailService::finishRefresh() { set(m_refreshing, false); }

void MailService::loadMessages() { loadMessagesThen({}); }

void MailService::loadMessagesThen(std::function<void()> then)
{
    const std::optional<MailboxSummary> mailbox = selectedMailbox();
    if (!mailbox) {
        set(m_messages, QList<MailMessageSummary>());
        // Runs before this function returns, so a refresh also ends when there is nothing to load.
        if (then)
            then();
        return;
    }
    // Read but not raised, as loading is no selection. If selectMailbox() moves it from 4 to 5
    // meanwhile, the answer holding 4 changes neither list nor error.
    const int token = m_revision;
    QPointer<MailService> self(this);
    m_reader.messages(*mailbox, this, [self, token, then](Result<QList<MailMessageSummary>> result) {
        if (!self)
            return;
        if (self->m_revision == token) {
            if (result) {
                self->set(self->m_messages, *result);
                // A failed walk keeps its message until a walk succeeds.
                self->set(self->m_error, self->m_walkError);
            } else if (!result.error().isCancellation()) {
                self->set(self->m_error, std::optional(result.error().message));
            }
        }
        // Runs for outdated, cancelled and failed answers too; otherwise m_refreshing would stay
        // set and refresh() would refuse from then on.
        if (then)
            then();
    });
}

void MailService::selectMailbox(const QString& id)
{
    // Raised before loadMessages() reads it, so the new load holds the current number.
    // m_loadingContent is left alone: a text still on its way clears it on arrival, because no
    // message is selected by then.
    ++m_revision;
    notifyChanged();
    setMailboxID(id);
    set(m_selectedMessage, std::nullopt);
    set(m_content, QString());
    loadMessages();
}

void MailService::selectMessage(const MailMessageSummary& message)
{
    const std::optional<MailboxSummary> mailbox = selectedMailbox();
    if (!mailbox || m_gate.suspended())
        return;
    const int token = ++m_revision;
    // The revision is changed directly and not through set(), so observers have to be told here.
    notifyChanged();
    set(m_selectedMessage, std::optional(message));
    set(m_content, QString());
    set(m_loadingContent, true);
    QPointer<MailService> self(this);
    m_reader.messageContent(message.id, *mailbox, this, [self, token](Result<QString> result) {
        if (!self)
            return;
        if (result) {
            if (self->m_revision == token)
                self->set(self->m_content, *result);
        } else {
            self->set(self->m_error, std::optional(result.error().message));
        }
        // Only the newest body load ends the loading state.
        if (self->m_revision == token || !self->m_selectedMessage)
            self->set(self->m_loadingContent, false);
    });
}

void MailService::noteUnreadCount(qint64 unread)
{
    // The optional is empty at first and equals no number, so even a first count of 0 passes.
    if (m_lastUnread == unread)
        return;
    m_lastUnread = unread;
    if (!busy())
        refresh(false);
}

void MailService::closeMessage()
{
    // Makes the token of a pending text outdated, so its arrival cannot fill m_content again; the
    // loading state ends at once.
    ++m_revision;
    notifyChanged();
    set(m_selectedMessage, std::nullopt);
    set(m_content, QString());
    set(m_loadingContent, false);
}

void MailService::openSelectedMessage(bool reply)
{
    const std::optional<MailboxSummary> mailbox = selectedMailbox();
    if (!m_selectedMessage || !mailbox || m_gate.suspended())
        return;
    QPointer<MailService> self(this);
    m_reader.openMessage(m_selectedMessage->id, *mailbox, reply, this, [self](Status status) {
        // Success changes nothing here, as the message opens in Mail.
        if (self && !status)
            self->set(self->m_error, std::optional(status.error().message));
    });
}

} // namespace morvick
