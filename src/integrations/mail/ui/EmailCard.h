#pragma once

#include "integrations/mail/EmailDraft.h"
#include "integrations/mail/MailRecords.h"
#include "model/DockApplication.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

class QAbstractButton;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace morvick {

class DockCardFieldRow;
class DockCardProgress;
class DockCardTabs;
class DockInteractionState;
class DockStore;
class MailService;

// The card of an e-mail application. For Mail: the inbox of each account,
// its first messages and one message's text, handed to Mail to open or
// answer; and a compose form. Other applications get the compose form only,
// whose draft is kept in the item's note and handed over as a mailto address.
class EmailCard final : public QWidget {
    Q_OBJECT
public:
    static constexpr int saveDelayMs = 350;
    static constexpr const char* mailBundleIdentifier = "com.apple.mail";

    EmailCard(const DockApplication& application, DockStore& store, DockInteractionState* interaction,
        QWidget* parent = nullptr);
    ~EmailCard() override;

    enum class View { notConnected, list, message, compose };
    View view() const;
    bool isMailCard() const;
    const EmailDraft& draft() const { return m_draft; }
    void setDraft(const EmailDraft& draft);
    // Whether the item's note holds something that is not a draft (then the
    // form never writes over it).
    bool noteIsForeign() const { return m_foreignNote; }
    QString errorText() const;
    // Message rows shown now, by their buttons.
    QList<QAbstractButton*> messageRows() const;
    void continueInEmail();
    void press(const QString& buttonName);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void refresh();
    void rebuildList();
    void draftEdited();
    void saveDraft(bool toDisk);
    QWidget* buildReading();
    QWidget* buildCompose();

    DockApplication m_application;
    DockStore& m_store;
    MailService& m_mail;
    QPointer<DockInteractionState> m_interaction;
    EmailDraft m_draft;
    bool m_foreignNote = false;
    std::optional<QString> m_error; // the hand-off's failure
    QTimer m_saveTimer;
    bool m_settingDraft = false;

    DockCardTabs* m_tabs = nullptr;
    QStackedWidget* m_views = nullptr;
    QLabel* m_connectText = nullptr;
    QPushButton* m_connect = nullptr;
    QToolButton* m_mailboxMenu = nullptr;
    QWidget* m_rows = nullptr;
    QVBoxLayout* m_rowsLayout = nullptr;
    QLabel* m_empty = nullptr;
    QWidget* m_emptyBox = nullptr;
    DockCardProgress* m_connectBusy = nullptr;
    DockCardProgress* m_listBusy = nullptr;
    DockCardProgress* m_messageBusy = nullptr;
    QWidget* m_errorBox = nullptr;
    QWidget* m_rowsScroll = nullptr;
    QLabel* m_subject = nullptr;
    QLabel* m_sender = nullptr;
    QLabel* m_received = nullptr;
    QLabel* m_content = nullptr;
    QLabel* m_errorRow = nullptr;
    DockCardFieldRow* m_recipient = nullptr;
    DockCardFieldRow* m_subjectField = nullptr;
    QPlainTextEdit* m_body = nullptr;
    QList<MailMessageSummary> m_shownRows; // what the list was built from
};

} // namespace morvick
