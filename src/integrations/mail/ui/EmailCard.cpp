/*
 * Builds an e-mail card from two stacked pages, reading and compose, and keeps them in step with
 * the mail service. Data for the reading page flows one way: a click calls the service, the
 * service emits its changed signal, and refresh() pulls the state again and picks the page to
 * show. The draft flows the other way, from the editors into m_draft, then to the store's note,
 * with the disk write held back by a timer. Showing the card loads the draft from the note; hiding
 * or destroying it writes out an edit still waiting for that timer.
 */
#include "integrations/mail/ui/EmailCard.h"

#include "dock/model/DockStore.h"
#include "integrations/mail/MailService.h"
#include "platform/Workspace.h"
#include "widgets/framework/DockInteractionState.h"
#include "widgets/framework/ui/DockCardAnchor.h"
#include "widgets/framework/ui/DockCardControls.h"
#include "widgets/framework/ui/DockCardLimitedLabel.h"
#include "widgets/framework/ui/DockCardProgress.h"
#include "widgets/framework/ui/DockCardStack.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace morvick {

namespace {

// Plain text is forced because a label would otherwise guess the format, and a subject or body
// that looks like markup would be rendered instead of shown as written.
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

// The name becomes the object name that press() looks a button up by, so renaming one breaks its
// callers. Prominent turns off the flat look and makes the button the default one.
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

// A symbol as a label of its own, kept out of what assistive technology reads.
QLabel* emailSymbol(const QString& name, double points, const QColor& color, QWidget* parent)
{
    auto* symbol = new QLabel(parent);
    symbol->setPixmap(dockCardSymbolPixmap(name, points, color, parent));
    symbol->setAccessibleName(QString());
    symbol->setAttribute(Qt::WA_TransparentForMouseEvents);
    return symbol;
}

// The unread mark: a 6 × 6 dot in the accent, or clear for a read message
// (the room stays).
class EmailUnreadDot final : public QWidget {
public:
    // The colour alone tells read from unread: a transparent dot paints nothing but still takes
    // its place in the layout, so subjects line up in both cases.
    EmailUnreadDot(const QColor& color, QWidget* parent)
        : QWidget(parent)
        , m_color(color)
    {
        // The height is the offset plus the dot, 5 + 6 = 11, and must follow the rectangle drawn
        // in paintEvent() or the dot is clipped.
        setFixedSize(6, 11); // 5 down from the row's top
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_color);
        painter.drawEllipse(QRectF(0, 5, 6, 6));
    }

private:
    QColor m_color;
};

// The mailbox menu's label: the tray, the chosen account and the up-down
// chevron on a capsule at 6 % of the text colour, 26 high.
class EmailMailboxButton final : public QToolButton {
public:
    // With InstantPopup a press opens the attached menu directly, so no click handler is
    // connected; choices arrive through the menu's actions.
    explicit EmailMailboxButton(QWidget* parent)
        : QToolButton(parent)
    {
        setFont(dockCardFont(11, QFont::Medium));
        setPopupMode(QToolButton::InstantPopup);
        setCursor(Qt::PointingHandCursor);
    }
    QSize sizeHint() const override
    {
        // The fixed parts add up to 10 * 2 + 10 + 6 * 2 + 8 = 50, and the text comes on top. A
        // text 60.3 wide gives 110.3, rounded up to 111 so that the last letter is not elided for
        // a fraction of a pixel.
        return {int(std::ceil(padding * 2 + trayPoints + spacing * 2 + chevronPoints
                    + QFontMetricsF(font()).horizontalAdvance(text()))),
            height};
    }
    // The minimum equals the preferred size, which asks layouts not to squeeze the account name.
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    // Draws from both ends inwards: the tray from the left, the chevron at a fixed distance from
    // the right, and the text in what remains. At a width of 111 the chevron starts at 111 - 10 -
    // 8 = 93; with a tray 10 wide the text runs from 26 to 87.
    void paintEvent(QPaintEvent*) override
    {
        const DockCardEnvironment environment = DockCardEnvironment::of(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(environment.wash(isDown() ? 0.12 : 0.06));
        painter.drawRoundedRect(QRectF(rect()), height / 2.0, height / 2.0);
        double x = padding;
        // Draws at x and then moves x past the symbol. The lambda shares x by reference, so the
        // text starts after the tray's real width, and x has to be set again before the chevron is
        // drawn.
        const auto drawSymbol = [&](const QString& name, double points) {
            const QPixmap picture = dockCardSymbolPixmap(name, points, environment.secondary(), this);
            // The size in logical units, since on a high-density screen the pixmap holds more
            // pixels than the room it takes up.
            const QSizeF side = picture.deviceIndependentSize();
            painter.drawPixmap(QPointF(x, (height - side.height()) / 2.0), picture);
            x += side.width() + spacing;
        };
        drawSymbol(QStringLiteral("tray"), trayPoints);
        const double chevronX = width() - padding - chevronPoints;
        painter.setPen(environment.primary());
        painter.setFont(font());
        // In a button too narrow for its parts the difference turns negative; it is held at 0 so
        // that the text disappears rather than getting an inverted rectangle.
        const QRectF textRect(x, 0, std::max(0.0, chevronX - spacing - x), height);
        painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
            QFontMetricsF(font()).elidedText(text(), Qt::ElideRight, textRect.width()));
        x = chevronX;
        drawSymbol(QStringLiteral("chevron.up.chevron.down"), chevronPoints);
    }

private:
    static constexpr double padding = 10;
    static constexpr double spacing = 6;
    static constexpr double trayPoints = 10;
    static constexpr double chevronPoints = 8;
    static constexpr int height = 26;
};

// A message in the list: the unread dot, the subject on up to two lines and
// the sender below it. Its labels let the clicks through to the row.
class EmailMessageRowButton final : public QAbstractButton {
public:
    // Lays out child labels inside the button and copies the message's texts into them. The row
    // keeps no link to the message, so a change in read state or subject needs a new row, which
    // rebuildList() creates.
    EmailMessageRowButton(const MailMessageSummary& message, const QColor& accent, QWidget* parent)
        : QAbstractButton(parent)
    {
        setCursor(Qt::PointingHandCursor);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(10, 10, 10, 10);
        row->setSpacing(8);
        auto* dot = new EmailUnreadDot(message.read ? QColor(Qt::transparent) : accent, this);
        dot->setObjectName(QStringLiteral("unreadDot"));
        row->addWidget(dot, 0, Qt::AlignTop);
        auto* lines = new QVBoxLayout;
        lines->setSpacing(3);
        m_subject = new DockCardLimitedLabel(2, this);
        m_subject->setObjectName(QStringLiteral("messageSubject"));
        // The weight repeats the unread state, so it does not hang on the dot's colour alone.
        m_subject->setFont(dockCardFont(12, message.read ? QFont::Medium : QFont::DemiBold));
        m_subject->setFullText(subjectOrPlaceholder(message.subject));
        m_subject->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_sender = new QLabel(this);
        m_sender->setObjectName(QStringLiteral("messageSender"));
        m_sender->setTextFormat(Qt::PlainText);
        m_sender->setFont(dockCardFont(10.5));
        m_sender->setForegroundRole(QPalette::PlaceholderText);
        m_sender->setAttribute(Qt::WA_TransparentForMouseEvents);
        // Ignored lets the layout make the label narrower than its text. Without it a long sender
        // would set the row's minimum width and resizeEvent() would have nothing to shorten.
        m_sender->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        m_sender->setText(message.sender);
        m_senderText = message.sender;
        lines->addWidget(m_subject);
        lines->addWidget(m_sender);
        row->addLayout(lines, 1);
        // The button's own text is not painted, as paintEvent() is empty; it carries the full
        // subject even where the label shows a shortened one.
        setText(m_subject->fullText());
        setAccessibleName(m_subject->fullText() + QStringLiteral(", ") + message.sender);
        setAccessibleDescription(message.read ? EmailCard::tr("Read") : EmailCard::tr("Unread"));
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    // The three size methods hand over to the layout, because the subject wraps and the row's
    // height therefore depends on its width. QAbstractButton does not work this out from child
    // widgets.
    QSize sizeHint() const override { return layout()->sizeHint(); }
    bool hasHeightForWidth() const override { return layout()->hasHeightForWidth(); }
    int heightForWidth(int width) const override { return layout()->totalHeightForWidth(width); }

protected:
    // QAbstractButton leaves painting to its subclasses. Nothing is drawn here, since the child
    // labels and the dot paint themselves.
    void paintEvent(QPaintEvent*) override { }
    void resizeEvent(QResizeEvent* event) override
    {
        // The cut is made from m_senderText and not from the label's current text, which may
        // already be shortened; otherwise letters lost in a narrow row would not come back when it
        // widens.
        QAbstractButton::resizeEvent(event);
        // One line, cut with an ellipsis where it runs out of room.
        m_sender->setText(m_sender->fontMetrics().elidedText(m_senderText, Qt::ElideRight, m_sender->width()));
    }

private:
    DockCardLimitedLabel* m_subject = nullptr;
    QLabel* m_sender = nullptr;
    QString m_senderText;
};

} // namespace

// The store and its mail service are held by reference and must outlive the card. Both pages are
// built once here, whatever the application, and refresh() runs last because it writes to widgets
// from both builders.
EmailCard::EmailCard(const DockApplication& application, DockStore& store, DockInteractionState* interaction, QWidget* parent)
    : QWidget(parent)
    , m_application(application)
    , m_store(store)
    , m_mail(store.mail())
    , m_interaction(interaction)
{
    m_saveTimer.setSingleShot(true);
    m_saveTimer.setInterval(saveDelayMs);
    // Fires once typing has paused for saveDelayMs and sends the draft on to disk; draftEdited()
    // has by then already given it to the store.
    connect(&m_saveTimer, &QTimer::timeout, this, [this] { saveDraft(true); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);
    // Other applications have no inbox to switch to, so m_tabs stays null for them and refresh()
    // checks it before use.
    if (isMailCard()) {
        m_tabs = new DockCardTabs({{QString::fromLatin1(MailService::inboxMode), tr("Mailboxes")},
                                      {QString::fromLatin1(MailService::composeMode), tr("New Email")}},
            m_mail.mode(), tr("Mail view"), this);
        // The tab only changes the service's mode. The visible page is switched in refresh(),
        // which keeps the mode as the one source of truth.
        connect(m_tabs, &DockCardTabs::selected, this, [this](const QVariant& value) { m_mail.setMode(value.toString()); });
        layout->addWidget(m_tabs);
    }
    m_views = new QStackedWidget(this);
    // The order fixes the page numbers refresh() relies on: 0 for reading, 1 for compose.
    m_views->addWidget(buildReading());
    m_views->addWidget(buildCompose());
    layout->addWidget(m_views);
    m_errorBox = new QWidget(this);
    auto* errorRow = new QHBoxLayout(m_errorBox);
    errorRow->setContentsMargins(0, 0, 0, 0);
    errorRow->setSpacing(6);
    errorRow->addWidget(emailSymbol(QStringLiteral("exclamationmark.circle"), 11,
                            DockCardEnvironment::of(this).secondary(), m_errorBox),
        0, Qt::AlignTop);
    m_errorRow = textLabel(m_errorBox, 10, QFont::Normal, true);
    m_errorRow->setObjectName(QStringLiteral("error"));
    m_errorRow->setForegroundRole(QPalette::PlaceholderText);
    errorRow->addWidget(m_errorRow, 1);
    layout->addWidget(m_errorBox);

    QPointer<EmailCard> self(this);
    connect(&m_mail, &Observable::changed, this, [self] {
        if (self)
            self->refresh();
    });
    refresh();
}

EmailCard::~EmailCard()
{
    // An active timer means the last edit has not been sent to disk yet, so it is written now
    // instead of being lost with the timer.
    if (m_saveTimer.isActive())
        saveDraft(true);
}

bool EmailCard::isMailCard() const
{
    return m_application.bundleIdentifier == QLatin1String(mailBundleIdentifier);
}

// The order of the tests is the rule. Compose comes first, so writing a mail needs no connection,
// and an application other than Mail ends here. A missing connection comes next and hides a
// message that may still be selected.
EmailCard::View EmailCard::view() const
{
    if (!isMailCard() || m_mail.mode() == QLatin1String(MailService::composeMode))
        return View::compose;
    if (!m_mail.connected())
        return View::notConnected;
    return m_mail.selectedMessage() ? View::message : View::list;
}

// Makes a nested stack whose order refresh() depends on: 0 the connect prompt, 1 the message list,
// 2 a single message. The widgets are filled in later by refresh() and rebuildList(); only fixed
// texts and connections are set here.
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
    // This button is the one place in the card that passes true. Showing the card and the list's
    // refresh button pass false.
    connect(m_connect, &QPushButton::clicked, this, [this] { m_mail.refresh(true); });
    auto* openMail = button(QStringLiteral("openMail"), tr("Open Mail"), prompt);
    connect(openMail, &QPushButton::clicked, this, [this] { m_store.launchApplication(m_application); });
    promptRow->addWidget(m_connect);
    promptRow->addWidget(openMail);
    m_connectBusy = new DockCardProgress(prompt);
    m_connectBusy->setObjectName(QStringLiteral("connectBusy"));
    promptRow->addWidget(m_connectBusy);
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
    m_mailboxMenu = new EmailMailboxButton(list);
    m_mailboxMenu->setObjectName(QStringLiteral("mailboxes"));
    m_mailboxMenu->setToolTip(tr("Mailboxes"));
    m_mailboxMenu->setAccessibleName(tr("Mailboxes"));
    // Starts empty and belongs to the button; refresh() clears and refills this same menu, so it
    // must exist before the first call.
    m_mailboxMenu->setMenu(new QMenu(m_mailboxMenu));
    header->addWidget(m_mailboxMenu);
    header->addSpacing(4);
    header->addStretch(1);
    m_listBusy = new DockCardProgress(list);
    m_listBusy->setObjectName(QStringLiteral("listBusy"));
    header->addWidget(m_listBusy);
    auto* refresh = new DockCardStepButton(QStringLiteral("arrow.clockwise"), tr("Refresh"), list);
    refresh->setObjectName(QStringLiteral("refresh"));
    connect(refresh, &QAbstractButton::clicked, this, [this] { m_mail.refresh(false); });
    header->addWidget(refresh);
    listColumn->addLayout(header);
    auto* emptyBox = new DockCardGroup(list);
    auto* emptyContent = new QWidget(emptyBox);
    auto* emptyRow = new QHBoxLayout(emptyContent);
    emptyRow->setContentsMargins(14, 14, 14, 14);
    emptyRow->setSpacing(10);
    emptyRow->addWidget(emailSymbol(QStringLiteral("tray"), 20, DockCardEnvironment::of(this).accent, emptyContent));
    m_empty = textLabel(emptyContent, 12);
    m_empty->setText(tr("No messages in this mailbox."));
    m_empty->setForegroundRole(QPalette::PlaceholderText);
    emptyRow->addWidget(m_empty, 1);
    emptyBox->addRow(emptyContent);
    m_emptyBox = emptyBox;
    listColumn->addWidget(emptyBox);
    auto* scroll = new QScrollArea(list);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // A fixed height keeps the card the same size however many messages there are; longer lists
    // scroll.
    scroll->setFixedHeight(280);
    m_rows = new QWidget(scroll);
    m_rowsLayout = new QVBoxLayout(m_rows);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(6);
    // The stretch pushes the rows to the top. It must stay the last item, because rebuildList()
    // removes everything in front of it and inserts new rows before it.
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
    m_received->setForegroundRole(QPalette::PlaceholderText);
    auto* heading = new QVBoxLayout;
    heading->setSpacing(2);
    heading->addWidget(m_sender);
    heading->addWidget(m_received);
    boxColumn->addLayout(heading);
    auto* divider = new QWidget(boxContent);
    divider->setFixedHeight(1);
    // HexArgb keeps the colour's transparency in the style sheet; the default name format drops
    // alpha and would draw the line at full strength.
    divider->setStyleSheet(QStringLiteral("background: %1;").arg(DockCardEnvironment::of(this).wash(0.12).name(QColor::HexArgb)));
    boxColumn->addWidget(divider);
    m_content = textLabel(boxContent, 13, QFont::Normal, true);
    m_content->setObjectName(QStringLiteral("content"));
    m_content->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* contentScroll = new QScrollArea(boxContent);
    contentScroll->setWidgetResizable(true);
    contentScroll->setFrameShape(QFrame::NoFrame);
    contentScroll->setFixedHeight(200);
    contentScroll->setWidget(m_content);
    // The text sits on the box's own fill.
    contentScroll->viewport()->setAutoFillBackground(false);
    // Has to come after setWidget(), which switches the widget's background fill on.
    m_content->setAutoFillBackground(false);
    boxColumn->addWidget(contentScroll);
    box->addRow(boxContent);
    messageColumn->addWidget(box);
    auto* actions = new QHBoxLayout;
    actions->setSpacing(10);
    auto* open = button(QStringLiteral("openInMail"), tr("Open in Mail"), message);
    auto* reply = button(QStringLiteral("replyInMail"), tr("Reply in Mail"), message, true);
    // Both buttons share one handler and differ only in the flag captured by value, so opening and
    // replying cannot drift apart.
    for (const auto& [widget, replying] : {std::pair{open, false}, std::pair{reply, true}}) {
        // The hook in the store is optional and is tested before the call. It runs first, so the
        // dock hears of the switch before Mail is asked to open anything.
        connect(widget, &QPushButton::clicked, this, [this, replying] {
            if (m_store.willActivateExternalItem)
                m_store.willActivateExternalItem();
            m_mail.openSelectedMessage(replying);
        });
    }
    actions->addWidget(open);
    actions->addStretch(1);
    m_messageBusy = new DockCardProgress(message);
    m_messageBusy->setObjectName(QStringLiteral("messageBusy"));
    actions->addWidget(m_messageBusy);
    actions->addWidget(reply);
    messageColumn->addLayout(actions);
    reading->addWidget(message);
    return reading;
}

// Builds the form that edits the draft. All three editors report changes to draftEdited(), and all
// three are watched by eventFilter(); a further field would need both connections as well as a
// place in setDraft().
QWidget* EmailCard::buildCompose()
{
    auto* compose = new QWidget(m_views);
    auto* column = new QVBoxLayout(compose);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* group = new DockCardGroup(compose);
    m_recipient = new DockCardFieldRow(QStringLiteral("person"), tr("To"), false, group);
    m_subjectField = new DockCardFieldRow(QStringLiteral("textformat"), tr("Subject"), false, group);
    m_recipient->setObjectName(QStringLiteral("recipient"));
    m_subjectField->setObjectName(QStringLiteral("subject"));
    group->addRow(m_recipient);
    group->addRow(new DockCardRowDivider(group));
    group->addRow(m_subjectField);
    column->addWidget(group);
    for (DockCardFieldRow* field : {m_recipient, m_subjectField})
        connect(field, &DockCardFieldRow::textChanged, this, [this] { draftEdited(); });

    // The message: a plain-text editor of its own, 150 high on the card fill,
    // with "Message" where the first character goes while it is empty.
    auto* bodyPanel = new DockCardGroup(compose);
    m_body = new QPlainTextEdit(bodyPanel);
    m_body->setObjectName(QStringLiteral("body"));
    m_body->setFont(dockCardFont(13));
    m_body->setFrameShape(QFrame::NoFrame);
    m_body->setFixedHeight(150);
    m_body->setPlaceholderText(tr("Message"));
    m_body->setAccessibleName(tr("Message"));
    // Tab moves on to the next control, as in the fields above, instead of putting a tab character
    // into the message.
    m_body->setTabChangesFocus(true);
    m_body->viewport()->setAutoFillBackground(false);
    m_body->setStyleSheet(QStringLiteral("QPlainTextEdit { background: transparent; padding: 8px; }"));
    bodyPanel->addRow(m_body);
    column->addWidget(bodyPanel);
    connect(m_body, &QPlainTextEdit::textChanged, this, [this] { draftEdited(); });
    // The dock keeps the keyboard while a field of the form has focus.
    for (QWidget* editor : {m_recipient->editor(), m_subjectField->editor(), static_cast<QWidget*>(m_body)})
        editor->installEventFilter(this);
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    auto* hint = textLabel(compose, 10);
    hint->setText(tr("Review and send in your email app."));
    row->addWidget(hint, 1);
    auto* send = button(QStringLiteral("continueInEmail"), tr("Continue in Email"), compose, true);
    connect(send, &QPushButton::clicked, this, [this] { continueInEmail(); });
    row->addWidget(send);
    column->addLayout(row);
    column->addStretch(1);
    return compose;
}

// Watches the three editors without consuming their events. It asks where the focus is now rather
// than trusting the event type: going from recipient to subject sends a FocusOut, yet editing must
// stay on. The interaction state may be null, in which case nothing is reported.
bool EmailCard::eventFilter(QObject* watched, QEvent* event)
{
    if (m_interaction && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        const bool focused = m_recipient->editor()->hasFocus() || m_subjectField->editor()->hasFocus()
            || m_body->hasFocus();
        m_interaction->setEditing(focused);
    }
    return QWidget::eventFilter(watched, event);
}

void EmailCard::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The draft the item keeps; a note of another kind stays untouched.
    const std::optional<EmailDraft> stored = EmailDraft::fromNote(m_store.itemConfiguration(m_application).note);
    // No draft in the note means it holds something else. The form then starts empty, and this
    // flag makes saveDraft() refuse to write. It is worked out anew each time the card is shown.
    m_foreignNote = !stored.has_value();
    setDraft(stored.value_or(EmailDraft{}));
    if (isMailCard())
        m_mail.refresh(false);
}

void EmailCard::hideEvent(QHideEvent* event)
{
    // A hidden card may not be shown again, so a pending edit is written at once instead of
    // waiting for the timer.
    if (m_saveTimer.isActive())
        saveDraft(true);
    // Ends the editing state here without relying on a FocusOut, so the dock does not go on
    // holding the keyboard for a card that is out of sight.
    if (m_interaction)
        m_interaction->setEditing(false);
    QWidget::hideEvent(event);
}

// Fills the editors from a draft without treating that as typing. Setting the body emits
// textChanged at once, and without the flag draftEdited() would save the draft straight back.
// Fields that already match are left alone, since setting a text again would reset the cursor and
// the undo history.
void EmailCard::setDraft(const EmailDraft& draft)
{
    m_settingDraft = true;
    m_draft = draft;
    if (m_recipient->text() != draft.recipient)
        m_recipient->setText(draft.recipient);
    if (m_subjectField->text() != draft.subject)
        m_subjectField->setText(draft.subject);
    if (m_body->toPlainText() != draft.body)
        m_body->setPlainText(draft.body);
    m_settingDraft = false;
}

// Reads all three editors again, so m_draft matches the form whichever field changed. The store
// gets the draft at every edit, the disk only after a pause: edits at 0, 200 and 400 ms lead to
// one disk write at about 750 ms.
void EmailCard::draftEdited()
{
    if (m_settingDraft)
        return;
    m_draft = EmailDraft{m_recipient->text(), m_subjectField->text(), m_body->toPlainText()};
    saveDraft(false);
    // Must follow saveDraft(), which stops the timer; the other way round the disk write would be
    // cancelled each time.
    m_saveTimer.start();
}

// Every way of saving ends here. Stopping the timer first means that a direct save replaces the
// one still waiting.
void EmailCard::saveDraft(bool toDisk)
{
    m_saveTimer.stop();
    if (m_foreignNote)
        return;
    // An empty result is not stored, so it cannot wipe the note.
    const QString json = m_draft.jsonString();
    if (!json.isEmpty())
        m_store.setNote(m_application, json, toDisk);
}

// Hands the draft over as a mailto address. Without a usable address it returns before saving or
// notifying anyone, and the card stays as it is.
void EmailCard::continueInEmail()
{
    const std::optional<QUrl> url = m_draft.mailtoURL();
    if (!url)
        return;
    // Saved before the hand-off, because success dismisses the card and a failure should leave the
    // text in place.
    saveDraft(true);
    if (m_store.willActivateExternalItem)
        m_store.willActivateExternalItem();
    // The answer can arrive after the card has been destroyed, so the callback holds a guarded
    // pointer and checks it first.
    QPointer<EmailCard> self(this);
    // The draft goes to this tile's own application, whichever handles
    // mailto addresses on the desktop. The card keeps a failure's text for
    // as long as it lives.
    m_store.applicationEvents().openURLs({*url}, m_application.url.toLocalFile(), OpenConfiguration{}, this,
        [self](const Result<RunningApplicationInfo>& result) {
            if (!self)
                return;
            if (!result) {
                // Kept apart from the service's error, so that a later refresh() does not
                // overwrite it.
                self->m_error = result.error().message;
                self->refresh();
                return;
            }
            DockCardWindow::dismiss(self);
        });
}

// Asks isHidden() and not isVisible(): the latter is also false while the card itself is not on
// screen, which would make a present error look absent.
QString EmailCard::errorText() const { return m_errorBox->isHidden() ? QString() : m_errorRow->text(); }

// Walks the layout, so the buttons come in display order. Each item is a hover wrapper with the
// row button as its direct child; the closing stretch has no widget and is skipped.
QList<QAbstractButton*> EmailCard::messageRows() const
{
    QList<QAbstractButton*> rows;
    for (int index = 0; index < m_rowsLayout->count(); ++index)
        if (QWidget* hover = m_rowsLayout->itemAt(index)->widget())
            if (auto* row = hover->findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly))
                rows.append(row);
    return rows;
}

// Searches the whole card by object name, on hidden pages too. An unknown name does nothing, and
// click() has no effect on a disabled button.
void EmailCard::press(const QString& buttonName)
{
    if (auto* found = findChild<QAbstractButton*>(buttonName))
        found->click();
}

// Replaces all rows. The loop stops at one item to spare the closing stretch. takeAt() passes the
// layout item to the caller and the item does not own its widget, so both are deleted.
void EmailCard::rebuildList()
{
    while (m_rowsLayout->count() > 1) {
        QLayoutItem* item = m_rowsLayout->takeAt(0);
        delete item->widget();
        delete item;
    }
    // Remembers what the rows were made from; refresh() compares against it to decide whether to
    // come here again.
    m_shownRows = m_mail.messages();
    const QColor accent = DockCardEnvironment::of(this).accent;
    int index = 0;
    for (const MailMessageSummary& message : m_mail.messages()) {
        auto* row = new EmailMessageRowButton(message, accent, nullptr);
        row->setObjectName(QStringLiteral("message-%1").arg(message.id));
        // A copy for the click handler, which runs long after the loop's reference has gone.
        const MailMessageSummary chosen = message;
        connect(row, &QAbstractButton::clicked, this, [this, chosen] { m_mail.selectMessage(chosen); });
        // Inserting at a rising index keeps the service's order and leaves the stretch at the end:
        // with two messages the rows sit at 0 and 1 and the stretch at 2.
        m_rowsLayout->insertWidget(index++, new DockCardHoverRow(10, row, m_rows));
    }
}

// Brings every widget in line with the service and can be called at any time. It holds no state of
// its own except the list of shown rows, so a new piece of service state only needs a line here.
void EmailCard::refresh()
{
    if (m_tabs)
        m_tabs->setSelection(m_mail.mode() == QLatin1String(MailService::composeMode)
                ? QString::fromLatin1(MailService::composeMode)
                : QString::fromLatin1(MailService::inboxMode));
    const View shown = view();
    showDockCardPage(m_views, shown == View::compose ? 1 : 0);
    // The cast is sound because buildReading() returns a QStackedWidget and is added first. Its
    // inner page is left alone while compose is shown.
    auto* reading = static_cast<QStackedWidget*>(m_views->widget(0));
    if (shown != View::compose)
        showDockCardPage(reading, shown == View::notConnected ? 0 : shown == View::list ? 1 : 2);

    // On the connect page an error takes the place of the invitation, which is why the error row
    // below leaves that page out.
    m_connectText->setText(m_mail.error().value_or(
        QCoreApplication::translate("Mail", "Connect Mail to view your mailboxes and recent messages.", "Mail")));
    m_connect->setEnabled(!m_mail.busy());
    for (DockCardProgress* busy : {m_connectBusy, m_listBusy, m_messageBusy})
        busy->setVisible(m_mail.busy());

    const std::optional<MailboxSummary> selected = m_mail.selectedMailbox();
    m_mailboxMenu->setText(selected ? selected->account : QCoreApplication::translate("Mail", "Mailboxes", "Mail"));
    QMenu* menu = m_mailboxMenu->menu();
    // Clearing also deletes the menu's old actions together with their connections, so repeated
    // refreshes do not pile up handlers.
    menu->clear();
    for (const MailboxSummary& mailbox : m_mail.mailboxes()) {
        QString title = mailbox.account;
        if (mailbox.unread >= 1)
            title += QStringLiteral(" (%1)").arg(mailbox.unread);
        // A single ampersand marks a shortcut letter in a menu title and would vanish. Doubled it
        // is shown: "R&D" with 3 unread becomes "R&&D (3)" and reads "R&D (3)".
        QAction* action = menu->addAction(title.replace(QLatin1Char('&'), QStringLiteral("&&")));
        // The handler keeps the id and not the mailbox, so a choice still names the right one
        // after the list has been replaced.
        const QString id = mailbox.id();
        connect(action, &QAction::triggered, this, [this, id] { m_mail.selectMailbox(id); });
    }
    m_emptyBox->setVisible(m_mail.messages().isEmpty());
    m_rowsScroll->setVisible(!m_mail.messages().isEmpty());
    // Rebuilding only on a real difference spares the existing rows when merely the busy state or
    // the mode has changed.
    if (m_mail.messages() != m_shownRows)
        rebuildList();

    // With nothing selected the old texts stay in the labels; view() does not pick the message
    // page then, so they are not seen.
    if (const std::optional<MailMessageSummary>& message = m_mail.selectedMessage()) {
        m_subject->setText(subjectOrPlaceholder(message->subject));
        m_sender->setText(message->sender);
        m_received->setText(message->received);
    }
    m_content->setText(m_mail.content());

    // A failed hand-off outranks the service's error and shows on any page. The service's error
    // appears only for a connected Mail card that is reading, so it does not disturb composing or
    // repeat the connect page's text.
    std::optional<QString> error = m_error;
    if (!error && isMailCard() && shown != View::compose && m_mail.connected())
        error = m_mail.error();
    m_errorRow->setText(error.value_or(QString()));
    m_errorBox->setVisible(error.has_value());
}

} // namespace morvick
