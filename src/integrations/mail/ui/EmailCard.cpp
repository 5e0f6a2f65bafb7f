#include "integrations/mail/ui/EmailCard.h"

#include "dock/model/DockStore.h"
#include "integrations/mail/MailService.h"
#include "platform/Workspace.h"
#include "widgets/framework/DockInteractionState.h"
#include "widgets/framework/ui/DockCardAnchor.h"
#include "widgets/framework/ui/DockCardControls.h"
#include "widgets/framework/ui/DockCardStack.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace morvick {

namespace {

QLabel* textLabel(QWidget* parent, double points, QFont::Weight weight = QFont::Normal, bool selectable = false)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(dockCardFont(points, weight));
    if (selectable)
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

QPushButton* button(const QString& name, const QString& title, QWidget* parent, bool prominent = false)
{
    auto* made = new QPushButton(title, parent);
    made->setObjectName(name);
    made->setFont(dockCardFont(11, QFont::Medium));
    made->setFlat(!prominent);
    made->setDefault(prominent);
    return made;
}

QString subjectOrPlaceholder(const QString& subject)
{
    return subject.isEmpty() ? QCoreApplication::translate("Mail", "No subject", "Mail") : subject;
}

} // namespace

EmailCard::EmailCard(const DockApplication& application, DockStore& store, DockInteractionState* interaction, QWidget* parent)
    : QWidget(parent)
    , m_application(application)
    , m_store(store)
    , m_mail(store.mail())
    , m_interaction(interaction)
{
    m_saveTimer.setSingleShot(true);
    m_saveTimer.setInterval(saveDelayMs);
    connect(&m_saveTimer, &QTimer::timeout, this, [this] { saveDraft(true); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);
    if (isMailCard()) {
        m_tabs = new DockCardTabs({{QString::fromLatin1(MailService::inboxMode), tr("Mailboxes")},
                                      {QString::fromLatin1(MailService::composeMode), tr("New Email")}},
            m_mail.mode(), tr("Mail view"), this);
        connect(m_tabs, &DockCardTabs::selected, this, [this](const QVariant& value) { m_mail.setMode(value.toString()); });
        layout->addWidget(m_tabs);
    }
    m_views = new QStackedWidget(this);
    m_views->addWidget(buildReading());
    m_views->addWidget(buildCompose());
    layout->addWidget(m_views);
    m_errorRow = textLabel(this, 10, QFont::Normal, true);
    m_errorRow->setObjectName(QStringLiteral("error"));
    layout->addWidget(m_errorRow);

    QPointer<EmailCard> self(this);
    connect(&m_mail, &Observable::changed, this, [self] {
        if (self)
            self->refresh();
    });
    refresh();
}

EmailCard::~EmailCard()
{
    if (m_saveTimer.isActive())
        saveDraft(true);
}

bool EmailCard::isMailCard() const
{
    return m_application.bundleIdentifier == QLatin1String(mailBundleIdentifier);
}

EmailCard::View EmailCard::view() const
{
    if (!isMailCard() || m_mail.mode() == QLatin1String(MailService::composeMode))
        return View::compose;
    if (!m_mail.connected())
        return View::notConnected;
    return m_mail.selectedMessage() ? View::message : View::list;
}

QWidget* EmailCard::buildReading()
{
    auto* reading = new QStackedWidget(m_views);
    reading->setObjectName(QStringLiteral("reading"));

    // Not connected.
    auto* prompt = new QWidget(reading);
    auto* promptColumn = new QVBoxLayout(prompt);
    promptColumn->setContentsMargins(0, 0, 0, 0);
    promptColumn->setSpacing(12);
    m_connectText = textLabel(prompt, 11, QFont::Normal, true);
    promptColumn->addWidget(m_connectText);
    auto* promptRow = new QHBoxLayout;
    promptRow->setSpacing(10);
    m_connect = button(QStringLiteral("connectMail"), tr("Connect Mail"), prompt, true);
    connect(m_connect, &QPushButton::clicked, this, [this] { m_mail.refresh(true); });
    auto* openMail = button(QStringLiteral("openMail"), tr("Open Mail"), prompt);
    connect(openMail, &QPushButton::clicked, this, [this] { m_store.launchApplication(m_application); });
    promptRow->addWidget(m_connect);
    promptRow->addWidget(openMail);
    promptRow->addStretch(1);
    promptColumn->addLayout(promptRow);
    reading->addWidget(prompt);

    // Message list.
    auto* list = new QWidget(reading);
    auto* listColumn = new QVBoxLayout(list);
    listColumn->setContentsMargins(0, 0, 0, 0);
    listColumn->setSpacing(14);
    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    m_mailboxMenu = new QToolButton(list);
    m_mailboxMenu->setObjectName(QStringLiteral("mailboxes"));
    m_mailboxMenu->setPopupMode(QToolButton::InstantPopup);
    m_mailboxMenu->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_mailboxMenu->setAutoRaise(true);
    m_mailboxMenu->setToolTip(tr("Mailboxes"));
    m_mailboxMenu->setAccessibleName(tr("Mailboxes"));
    m_mailboxMenu->setMenu(new QMenu(m_mailboxMenu));
    header->addWidget(m_mailboxMenu);
    header->addStretch(1);
    auto* refresh = new DockCardStepButton(QStringLiteral("arrow.clockwise"), tr("Refresh"), list);
    refresh->setObjectName(QStringLiteral("refresh"));
    connect(refresh, &QAbstractButton::clicked, this, [this] { m_mail.refresh(false); });
    header->addWidget(refresh);
    listColumn->addLayout(header);
    m_empty = textLabel(list, 12);
    m_empty->setText(tr("No messages in this mailbox."));
    listColumn->addWidget(m_empty);
    auto* scroll = new QScrollArea(list);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFixedHeight(280);
    m_rows = new QWidget(scroll);
    m_rowsLayout = new QVBoxLayout(m_rows);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(6);
    m_rowsLayout->addStretch(1);
    scroll->setWidget(m_rows);
    m_rowsScroll = scroll;
    listColumn->addWidget(scroll);
    reading->addWidget(list);

    // One message.
    auto* message = new QWidget(reading);
    auto* messageColumn = new QVBoxLayout(message);
    messageColumn->setContentsMargins(0, 0, 0, 0);
    messageColumn->setSpacing(14);
    auto* top = new QHBoxLayout;
    top->setSpacing(8);
    auto* back = new DockCardStepButton(QStringLiteral("chevron.left"), tr("Mailboxes"), message);
    back->setObjectName(QStringLiteral("back"));
    connect(back, &QAbstractButton::clicked, this, [this] { m_mail.closeMessage(); });
    top->addWidget(back);
    m_subject = textLabel(message, 14, QFont::DemiBold, true);
    top->addWidget(m_subject, 1);
    messageColumn->addLayout(top);
    auto* box = new DockCardGroup(message);
    auto* boxContent = new QWidget(box);
    auto* boxColumn = new QVBoxLayout(boxContent);
    boxColumn->setContentsMargins(14, 14, 14, 14);
    boxColumn->setSpacing(8);
    m_sender = textLabel(boxContent, 12, QFont::Medium, true);
    m_received = textLabel(boxContent, 10, QFont::Normal, true);
    boxColumn->addWidget(m_sender);
    boxColumn->addWidget(m_received);
    m_content = textLabel(boxContent, 13, QFont::Normal, true);
    m_content->setObjectName(QStringLiteral("content"));
    m_content->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* contentScroll = new QScrollArea(boxContent);
    contentScroll->setWidgetResizable(true);
    contentScroll->setFrameShape(QFrame::NoFrame);
    contentScroll->setFixedHeight(200);
    contentScroll->setWidget(m_content);
    boxColumn->addWidget(contentScroll);
    box->addRow(boxContent);
    messageColumn->addWidget(box);
    auto* actions = new QHBoxLayout;
    actions->setSpacing(10);
    auto* open = button(QStringLiteral("openInMail"), tr("Open in Mail"), message);
    auto* reply = button(QStringLiteral("replyInMail"), tr("Reply in Mail"), message, true);
    for (const auto& [widget, replying] : {std::pair{open, false}, std::pair{reply, true}}) {
        connect(widget, &QPushButton::clicked, this, [this, replying] {
            if (m_store.willActivateExternalItem)
                m_store.willActivateExternalItem();
            m_mail.openSelectedMessage(replying);
        });
    }
    actions->addWidget(open);
    actions->addStretch(1);
    actions->addWidget(reply);
    messageColumn->addLayout(actions);
    reading->addWidget(message);
    return reading;
}

QWidget* EmailCard::buildCompose()
{
    auto* compose = new QWidget(m_views);
    auto* column = new QVBoxLayout(compose);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* group = new DockCardGroup(compose);
    m_recipient = new DockCardFieldRow(QStringLiteral("person"), tr("To"), false, group);
    m_subjectField = new DockCardFieldRow(QStringLiteral("textformat"), tr("Subject"), false, group);
    m_body = new DockCardFieldRow(QStringLiteral("square.and.pencil"), tr("Message"), true, group);
    m_recipient->setObjectName(QStringLiteral("recipient"));
    m_subjectField->setObjectName(QStringLiteral("subject"));
    m_body->setObjectName(QStringLiteral("body"));
    group->addRow(m_recipient);
    group->addRow(new DockCardRowDivider(group));
    group->addRow(m_subjectField);
    group->addRow(new DockCardRowDivider(group));
    group->addRow(m_body);
    column->addWidget(group);
    for (DockCardFieldRow* field : {m_recipient, m_subjectField, m_body}) {
        connect(field, &DockCardFieldRow::textChanged, this, [this] { draftEdited(); });
        // The dock keeps the keyboard while a field of the form has focus.
        field->editor()->installEventFilter(this);
    }
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    auto* hint = textLabel(compose, 10);
    hint->setText(tr("Review and send in your email app."));
    row->addWidget(hint, 1);
    auto* send = button(QStringLiteral("continueInEmail"), tr("Continue in Email"), compose, true);
    connect(send, &QPushButton::clicked, this, [this] { continueInEmail(); });
    row->addWidget(send);
    column->addLayout(row);
    return compose;
}

bool EmailCard::eventFilter(QObject* watched, QEvent* event)
{
    if (m_interaction && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        const bool focused = m_recipient->editor()->hasFocus() || m_subjectField->editor()->hasFocus()
            || m_body->editor()->hasFocus();
        m_interaction->setEditing(focused);
    }
    return QWidget::eventFilter(watched, event);
}

void EmailCard::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The draft the item keeps; a note of another kind stays untouched.
    const std::optional<EmailDraft> stored = EmailDraft::fromNote(m_store.itemConfiguration(m_application).note);
    m_foreignNote = !stored.has_value();
    setDraft(stored.value_or(EmailDraft{}));
    if (isMailCard())
        m_mail.refresh(false);
}

void EmailCard::hideEvent(QHideEvent* event)
{
    if (m_saveTimer.isActive())
        saveDraft(true);
    if (m_interaction)
        m_interaction->setEditing(false);
    QWidget::hideEvent(event);
}

void EmailCard::setDraft(const EmailDraft& draft)
{
    m_settingDraft = true;
    m_draft = draft;
    if (m_recipient->text() != draft.recipient)
        m_recipient->setText(draft.recipient);
    if (m_subjectField->text() != draft.subject)
        m_subjectField->setText(draft.subject);
    if (m_body->text() != draft.body)
        m_body->setText(draft.body);
    m_settingDraft = false;
}

void EmailCard::draftEdited()
{
    if (m_settingDraft)
        return;
    m_draft = EmailDraft{m_recipient->text(), m_subjectField->text(), m_body->text()};
    saveDraft(false);
    m_saveTimer.start();
}

void EmailCard::saveDraft(bool toDisk)
{
    m_saveTimer.stop();
    if (m_foreignNote)
        return;
    const QString json = m_draft.jsonString();
    if (!json.isEmpty())
        m_store.setNote(m_application, json, toDisk);
}

void EmailCard::continueInEmail()
{
    const std::optional<QUrl> url = m_draft.mailtoURL();
    if (!url)
        return;
    saveDraft(true);
    if (m_store.willActivateExternalItem)
        m_store.willActivateExternalItem();
    QPointer<EmailCard> self(this);
    // The desktop's mail handler takes the address (on the simulated desktop,
    // the application that handles mailto).
    m_store.applicationEvents().openURLs({*url}, QString(), OpenConfiguration{}, this,
        [self](const Result<RunningApplicationInfo>& result) {
            if (!self)
                return;
            if (!result) {
                self->m_error = tr("Could not open the email: %1").arg(result.error().message);
                self->refresh();
                return;
            }
            self->m_error.reset();
            DockCardWindow::dismiss(self);
        });
}

QString EmailCard::errorText() const { return m_errorRow->isHidden() ? QString() : m_errorRow->text(); }

QList<QPushButton*> EmailCard::messageRows() const
{
    QList<QPushButton*> rows;
    for (int index = 0; index < m_rowsLayout->count(); ++index)
        if (auto* row = qobject_cast<QPushButton*>(m_rowsLayout->itemAt(index)->widget()))
            rows.append(row);
    return rows;
}

void EmailCard::press(const QString& buttonName)
{
    if (auto* found = findChild<QAbstractButton*>(buttonName))
        found->click();
}

void EmailCard::rebuildList()
{
    while (m_rowsLayout->count() > 1) {
        QLayoutItem* item = m_rowsLayout->takeAt(0);
        delete item->widget();
        delete item;
    }
    m_shownRows = m_mail.messages();
    const QColor accent = DockCardEnvironment::of(this).accent;
    int index = 0;
    for (const MailMessageSummary& message : m_mail.messages()) {
        auto* row = new QPushButton(m_rows);
        row->setObjectName(QStringLiteral("message-%1").arg(message.id));
        row->setFlat(true);
        row->setText(subjectOrPlaceholder(message.subject) + QLatin1Char('\n') + message.sender);
        row->setFont(dockCardFont(12, message.read ? QFont::Medium : QFont::DemiBold));
        row->setIcon(QIcon(dockCardSymbolPixmap(QStringLiteral("circle.fill"), 6, message.read ? QColor(Qt::transparent) : accent, this)));
        row->setStyleSheet(QStringLiteral("text-align: left; padding: 10px;"));
        row->setAccessibleDescription(message.read ? tr("Read") : tr("Unread"));
        const MailMessageSummary chosen = message;
        connect(row, &QPushButton::clicked, this, [this, chosen] { m_mail.selectMessage(chosen); });
        m_rowsLayout->insertWidget(index++, row);
    }
}

void EmailCard::refresh()
{
    if (m_tabs)
        m_tabs->setSelection(m_mail.mode() == QLatin1String(MailService::composeMode)
                ? QString::fromLatin1(MailService::composeMode)
                : QString::fromLatin1(MailService::inboxMode));
    const View shown = view();
    showDockCardPage(m_views, shown == View::compose ? 1 : 0);
    auto* reading = static_cast<QStackedWidget*>(m_views->widget(0));
    if (shown != View::compose)
        showDockCardPage(reading, shown == View::notConnected ? 0 : shown == View::list ? 1 : 2);

    m_connectText->setText(m_mail.error().value_or(
        QCoreApplication::translate("Mail", "Connect Mail to view your mailboxes and recent messages.", "Mail")));
    m_connect->setEnabled(!m_mail.busy());

    const std::optional<MailboxSummary> selected = m_mail.selectedMailbox();
    m_mailboxMenu->setText(selected ? selected->account : QCoreApplication::translate("Mail", "Mailboxes", "Mail"));
    QMenu* menu = m_mailboxMenu->menu();
    menu->clear();
    for (const MailboxSummary& mailbox : m_mail.mailboxes()) {
        QString title = mailbox.account;
        if (mailbox.unread >= 1)
            title += QStringLiteral(" (%1)").arg(mailbox.unread);
        QAction* action = menu->addAction(title.replace(QLatin1Char('&'), QStringLiteral("&&")));
        const QString id = mailbox.id();
        connect(action, &QAction::triggered, this, [this, id] { m_mail.selectMailbox(id); });
    }
    m_empty->setVisible(m_mail.messages().isEmpty());
    m_rowsScroll->setVisible(!m_mail.messages().isEmpty());
    if (m_mail.messages() != m_shownRows)
        rebuildList();

    if (const std::optional<MailMessageSummary>& message = m_mail.selectedMessage()) {
        m_subject->setText(subjectOrPlaceholder(message->subject));
        m_sender->setText(message->sender);
        m_received->setText(message->received);
    }
    m_content->setText(m_mail.content());

    std::optional<QString> error = m_error;
    if (!error && isMailCard() && shown != View::compose && m_mail.connected())
        error = m_mail.error();
    m_errorRow->setText(error.value_or(QString()));
    m_errorRow->setVisible(error.has_value());
}

} // namespace morvick
