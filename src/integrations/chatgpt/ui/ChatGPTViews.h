#pragma once

#include "integrations/chatgpt/ChatGPTSession.h"
#include "widgets/framework/ui/DockWidgetView.h"

#include <QWidget>
#include <memory>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace morvick {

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
    explicit ChatGPTTile(ChatGPTTileContent content) : m_content(std::move(content)) {}
    static std::shared_ptr<const DockWidgetView::LiveBody> make(DockStore& store, const DockApplication& application);
    const ChatGPTTileContent& content() const { return m_content; }

    bool sameAs(const LiveBody& other) const override;
    void paintBody(QPainter& painter, const QRectF& body, const DockWidgetView::Face& face) const override;
    void paintCompact(QPainter& painter, const QRectF& tile, const DockWidgetView::Face& face) const override;
    bool highlighted() const override { return m_content.needsAttention; }
    QString accessibilityValue() const override;

private:
    ChatGPTTileContent m_content;
};

// The ChatGPT card: the conversations worth showing (running, waiting, just
// finished, then the recent ones), each opening in the application, and for
// the ChatGPT application itself a prompt field that sends a new chat.
class ChatGPTCard final : public QWidget {
    Q_OBJECT
public:
    ChatGPTCard(const DockApplication& application, DockStore& store, QWidget* parent = nullptr);
    ~ChatGPTCard() override;

    QPlainTextEdit* promptField() const;
    QPushButton* sendButton() const;
    QString failure() const;
    void send();
    // Opens the conversation in the application (starting it when it does not run).
    void open(const ChatGPTConversation& conversation);

private:
    void rebuild();

    struct Parts;
    std::unique_ptr<Parts> m_parts;
};

} // namespace morvick
