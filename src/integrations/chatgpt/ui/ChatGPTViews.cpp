#include "integrations/chatgpt/ui/ChatGPTViews.h"

#include "dock/model/DockStore.h"
#include "integrations/chatgpt/ChatGPTAsk.h"
#include "integrations/claude_code/ui/AgentActivityPainter.h"
#include "integrations/developer/ui/DeveloperCardParts.h"
#include "model/DockApplication.h"
#include "platform/Workspace.h"
#include "widgets/framework/ui/DockCardAnchor.h"
#include "widgets/framework/ui/DockCardButtons.h"
#include "widgets/framework/ui/DockCardControls.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace morvick {

namespace {

QString tileText(const char* source) { return QCoreApplication::translate("ChatGPTTile", source); }
QString chatCardText(const char* source) { return QCoreApplication::translate("ChatGPTCard", source); }

} // namespace

ChatGPTTileContent ChatGPTTileContent::of(const ChatGPTSession& session, const QString& applicationName, bool isChatGPT)
{
    ChatGPTTileContent content;
    const QList<ChatGPTConversation> active = session.activeConversations();
    content.working = session.isGenerating();
    content.needsAttention = session.needsAttention();
    content.completed = active.isEmpty() && (!session.recentlyCompleted().isEmpty() || session.unseen());
    content.others = std::max(0, int(active.size()) - 1);
    content.hasError = session.error().has_value();
    if (!active.isEmpty())
        content.title = active.first().title;
    else if (!session.recentlyCompleted().isEmpty())
        content.title = session.recentlyCompleted().first().title;
    else if (session.unseen())
        content.title = session.unseen()->title;
    else if (!session.problem() && !session.recentConversations().isEmpty())
        content.title = session.recentConversations().first().title;
    else
        content.title = session.title() == QLatin1String("ChatGPT") ? applicationName : session.title();
    using P = ChatGPTSession::Problem;
    if (content.needsAttention)
        content.status = tileText(QT_TRANSLATE_NOOP("ChatGPTTile", "Waiting for you"));
    else if (content.working)
        content.status = isChatGPT ? tileText(QT_TRANSLATE_NOOP("ChatGPTTile", "Writing…"))
                                   : tileText(QT_TRANSLATE_NOOP("ChatGPTTile", "In progress"));
    else if (!session.recentlyCompleted().isEmpty() || session.unseen())
        content.status = tileText(QT_TRANSLATE_NOOP("ChatGPTTile", "Response ready"));
    else if (session.problem() == P::accessibility)
        content.status = tileText(QT_TRANSLATE_NOOP("ChatGPTTile", "Needs Accessibility"));
    else if (session.problem() == P::unreadable)
        content.status = tileText(QT_TRANSLATE_NOOP("ChatGPTTile", "Show its window"));
    else if (session.problem() == P::notRunning)
        content.status = tileText(QT_TRANSLATE_NOOP("ChatGPTTile", "Not open"));
    else if (session.statusKnown())
        content.status = tileText(QT_TRANSLATE_NOOP("ChatGPTTile", "Last chat"));
    else
        content.status = tileText(QT_TRANSLATE_NOOP("ChatGPTTile", "Unavailable"));
    return content;
}

std::shared_ptr<const DockWidgetView::LiveBody> ChatGPTTile::make(DockStore& store, const DockApplication& application)
{
    const bool isChatGPT = ChatGPTAsk::bundleIdentifiers().contains(application.bundleIdentifier.value_or(QString()));
    return std::make_shared<ChatGPTTile>(ChatGPTTileContent::of(store.chatGPT(), application.name, isChatGPT));
}

bool ChatGPTTile::sameAs(const LiveBody& other) const
{
    const auto* tile = dynamic_cast<const ChatGPTTile*>(&other);
    return tile && tile->m_content == m_content;
}

void ChatGPTTile::paintBody(QPainter& painter, const QRectF& body, const DockWidgetView::Face& face) const
{
    AgentActivityPainter::TileContent content;
    content.title = m_content.title;
    content.status = m_content.status;
    content.flags = {m_content.working, m_content.needsAttention, m_content.completed};
    content.others = m_content.others;
    AgentActivityPainter::paintTile(painter, body, DockWidgetView::metrics(face), content, {face.accent, face.dark});
}

void ChatGPTTile::paintCompact(QPainter& painter, const QRectF& tile, const DockWidgetView::Face& face) const
{
    QRectF glyph(0, 0, 0.42 * face.iconSize, 0.42 * face.iconSize);
    glyph.moveCenter(tile.center());
    const AgentActivityPainter::Flags flags{m_content.working, m_content.needsAttention, m_content.completed};
    AgentActivityPainter::paintGlyphChange(painter, glyph, flags, flags, face.accent, 1);
}

QString ChatGPTTile::accessibilityValue() const
{
    return m_content.title + QStringLiteral(", ") + m_content.status;
}

// --- Card ---

struct ChatGPTCard::Parts {
    DockStore* store = nullptr;
    DockApplication application;
    bool isChatGPT = false;
    QLabel* caption = nullptr;
    QWidget* list = nullptr;
    QPlainTextEdit* prompt = nullptr;
    QPushButton* send = nullptr;
    QLabel* failure = nullptr;
    QList<ChatGPTConversation> shown;
    bool built = false;
    bool sending = false;
};

ChatGPTCard::ChatGPTCard(const DockApplication& application, DockStore& store, QWidget* parent)
    : QWidget(parent)
    , m_parts(std::make_unique<Parts>())
{
    Parts& p = *m_parts;
    p.store = &store;
    p.application = application;
    p.isChatGPT = ChatGPTAsk::bundleIdentifiers().contains(application.bundleIdentifier.value_or(QString()));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    const auto header = DeveloperCardParts::header(application.name, this);
    p.caption = header.caption;
    layout->addWidget(header.widget);
    ChatGPTSession* session = &store.chatGPT();
    connect(header.refresh, &QToolButton::clicked, this, [session] { session->refresh(); });
    p.list = new QWidget(this);
    auto* listLayout = new QVBoxLayout(p.list);
    listLayout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(p.list);
    if (p.isChatGPT) {
        p.prompt = new QPlainTextEdit(this);
        p.prompt->setPlaceholderText(chatCardText(QT_TRANSLATE_NOOP("ChatGPTCard", "Ask ChatGPT")));
        p.prompt->setAccessibleName(chatCardText(QT_TRANSLATE_NOOP("ChatGPTCard", "Ask ChatGPT")));
        p.prompt->setFixedHeight(64);
        layout->addWidget(p.prompt);
        p.send = new QPushButton(chatCardText(QT_TRANSLATE_NOOP("ChatGPTCard", "Send as New Chat")), this);
        dockCardMakeProminent(p.send);
        connect(p.send, &QPushButton::clicked, this, [this] { send(); });
        connect(p.prompt, &QPlainTextEdit::textChanged, this,
                [this] { m_parts->send->setEnabled(!m_parts->sending && !m_parts->prompt->toPlainText().trimmed().isEmpty()); });
        p.send->setEnabled(false);
        layout->addWidget(p.send);
    }
    p.failure = DeveloperCardParts::failureLabel(this);
    layout->addWidget(p.failure);
    connect(session, &Observable::changed, this, [this] { rebuild(); });
    rebuild();
    session->refresh();
}

ChatGPTCard::~ChatGPTCard() = default;

QPlainTextEdit* ChatGPTCard::promptField() const { return m_parts->prompt; }
QPushButton* ChatGPTCard::sendButton() const { return m_parts->send; }
QString ChatGPTCard::failure() const { return m_parts->failure->isVisible() ? m_parts->failure->text() : QString(); }

void ChatGPTCard::send()
{
    Parts& p = *m_parts;
    if (!p.prompt || p.sending)
        return;
    p.sending = true;
    p.send->setEnabled(false);
    p.failure->hide();
    if (p.store->willActivateExternalItem)
        p.store->willActivateExternalItem();
    QPointer<ChatGPTCard> self(this);
    ChatGPTAsk::send(p.store->chatGPT().askDependencies(), p.prompt->toPlainText(), p.application.url.toLocalFile(),
                     [self](std::optional<QString> failure) {
                         if (!self)
                             return;
                         Parts& parts = *self->m_parts;
                         parts.sending = false;
                         if (failure) {
                             // The prompt stays for another try.
                             parts.failure->setText(*failure);
                             parts.failure->show();
                             parts.send->setEnabled(true);
                             return;
                         }
                         parts.prompt->clear();
                         parts.store->chatGPT().refresh();
                     });
}

void ChatGPTCard::open(const ChatGPTConversation& conversation)
{
    Parts& p = *m_parts;
    // The dock gives up the keyboard before another application comes forward.
    if (p.store->willActivateExternalItem)
        p.store->willActivateExternalItem();
    if (!p.store->chatGPT().select(conversation))
        p.store->launchApplication(p.application);
}

void ChatGPTCard::rebuild()
{
    Parts& p = *m_parts;
    const ChatGPTSession& session = p.store->chatGPT();
    const ChatGPTTileContent content = ChatGPTTileContent::of(session, p.application.name, p.isChatGPT);
    p.caption->setText(session.error().value_or(content.status));
    const QList<ChatGPTConversation> conversations = session.cardConversations();
    if (p.built && conversations == p.shown)
        return;
    p.built = true;
    p.shown = conversations;
    auto* listLayout = static_cast<QVBoxLayout*>(p.list->layout());
    while (QLayoutItem* item = listLayout->takeAt(0)) {
        if (item->widget())
            item->widget()->deleteLater();
        delete item;
    }
    if (conversations.isEmpty())
        return;
    auto* group = new DockCardGroup;
    for (qsizetype i = 0; i < conversations.size(); ++i) {
        if (i > 0)
            group->addRow(new DockCardRowDivider(group));
        const ChatGPTConversation& c = conversations[i];
        auto* row = new QPushButton(group);
        row->setFlat(true);
        row->setCursor(Qt::PointingHandCursor);
        row->setObjectName(QStringLiteral("conversation:") + c.id);
        auto* rowLayout = new QVBoxLayout(row);
        rowLayout->setContentsMargins(10, 6, 10, 6);
        rowLayout->setSpacing(2);
        auto* title = new QLabel(c.title, row);
        title->setFont(dockCardFont(12, QFont::Medium));
        auto* status = new QLabel(c.statusLabel(), row);
        status->setFont(dockCardFont(10));
        rowLayout->addWidget(title);
        rowLayout->addWidget(status);
        if (c.pendingInput) {
            auto* question = new QLabel(*c.pendingInput, row);
            question->setWordWrap(true);
            question->setFont(dockCardFont(11));
            rowLayout->addWidget(question);
        }
        row->setAccessibleName(c.title);
        row->setAccessibleDescription(c.statusLabel());
        connect(row, &QPushButton::clicked, this, [this, c] { open(c); });
        group->addRow(row);
    }
    listLayout->addWidget(group);
}

} // namespace morvick
