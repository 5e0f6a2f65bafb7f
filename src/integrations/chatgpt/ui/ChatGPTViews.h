#pragma once

#include "integrations/chatgpt/ChatGPTSession.h"
#include "widgets/framework/ui/DockWidgetView.h"

#include <QWidget>
#include <memory>

class QLabel;
class QPlainTextEdit;
class QAbstractButton;
class QVBoxLayout;

namespace morvick {

class DockInteractionState;
class DockStore;
struct DockApplication;

// What the ChatGPT tile shows, from the session's state.
struct ChatGPTTileContent {
    QString title;
    QString status;
    bool working = false;
    bool needsAttention = false;
    bool completed = false;
    int others = 0;
    bool hasError = false;
    bool operator==(const ChatGPTTileContent&) const = default;

    static ChatGPTTileContent of(const ChatGPTSession& session, const QString& applicationName, bool isChatGPT);
};

// The ChatGPT tile's live face: the shared agent tile over the session.
class ChatGPTTile final : public DockWidgetView::LiveBody {
public:
    // `showCard` opens the tile's card (the error mark's button).
    explicit ChatGPTTile(ChatGPTTileContent content, std::function<void()> showCard = {})
        : m_content(std::move(content)), m_showCard(std::move(showCard))
    {
    }
    static std::shared_ptr<const DockWidgetView::LiveBody> make(DockStore& store, const DockApplication& application);
    const ChatGPTTileContent& content() const { return m_content; }

    bool sameAs(const LiveBody& other) const override;
    void paintBody(QPainter& painter, const QRectF& body, const DockWidgetView::Face& face) const override;
    void paintCompact(QPainter& painter, const QRectF& tile, const DockWidgetView::Face& face) const override;
    bool highlighted() const override { return m_content.needsAttention; }
    QString accessibilityValue() const override;
    QString toolTipAt(const QRectF& body, const DockWidgetView::Face& face, const QPointF& point) const override;
    // With an error: "Show Controls", the mark's button, opens the card.
    QList<Action> actions() const override;
    std::function<void()> controlAt(const QRectF& body, const DockWidgetView::Face& face, const QPointF& point) const override;
    QList<std::pair<QString, QRectF>> controlRects(const QRectF& body, const DockWidgetView::Face& face) const override;
    // A new status or glyph swaps in; a reply finishing (or the finished
    // state clearing) bounces the glyph, and so does coming into view finished.
    std::optional<double> transitionFrom(const LiveBody& earlier) const override;
    std::optional<double> appearanceTransition() const override;
    // Where the error mark stands at the trailing side of the body; empty without an error.
    QRectF errorRect(const QRectF& body, const DockWidgetView::Face& face) const;

private:
    ChatGPTTileContent m_content;
    std::function<void()> m_showCard;
};

// What the ChatGPT card shows under its prompt field, from the session.
struct ChatGPTCardContent {
    enum class Main { connect, conversations, nothing };
    Main main = Main::nothing;
    // The conversation in front and the rest, in the session's order.
    std::optional<ChatGPTConversation> featured;
    QList<ChatGPTConversation> others;
    QString headline;     // over the featured conversation
    QString primaryTitle; // its button
    QString emptyText;    // when there is nothing to list
    bool opensApplication = false; // an "Open …" button for applications other than ChatGPT
    bool operator==(const ChatGPTCardContent&) const = default;

    static ChatGPTCardContent of(bool connected, bool remembersConversations, bool statusKnown,
                                 const QList<ChatGPTConversation>& listed, const QString& applicationName, bool isChatGPT);
    static ChatGPTCardContent of(const ChatGPTSession& session, const QString& applicationName, bool isChatGPT);
};

// The ChatGPT card: for the ChatGPT application itself a prompt field that
// sends a new chat; then the conversation in front with its state and one
// button, the other conversations worth showing (running, waiting, just
// finished, then the recent ones), each opening in the application.
class ChatGPTCard final : public QWidget {
    Q_OBJECT
public:
    ChatGPTCard(const DockApplication& application, DockStore& store, DockInteractionState* interaction,
                QWidget* parent = nullptr);
    ~ChatGPTCard() override;

    QPlainTextEdit* promptField() const;
    QAbstractButton* sendButton() const;
    // The last send's failure under the field, empty when none shows.
    QString failure() const;
    const ChatGPTCardContent& content() const;
    void send();
    // Opens the conversation in the application (starting it when it does not run).
    void open(const ChatGPTConversation& conversation);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void rebuild();
    void rebuildMain();
    void showAskError(const std::optional<QString>& failure);

    struct Parts;
    std::unique_ptr<Parts> m_parts;
};

} // namespace morvick
