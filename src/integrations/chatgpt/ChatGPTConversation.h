#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace morvick {

// One conversation of the ChatGPT application as its window shows it.
struct ChatGPTConversation {
    QString id; // the application's id, or one made up beginning with "current:"
    QString title;
    bool isCurrent = false;
    bool isGenerating = false;
    bool needsAttention = false;
    bool completed = false;
    std::optional<QString> pendingInput; // what the application asks of the user
    bool responseReady = false;
    bool operator==(const ChatGPTConversation&) const = default;

    bool isPlaceholder() const { return id.startsWith(QLatin1String("current:")); }
    // Only its id and title, every flag off.
    ChatGPTConversation reduced() const { return {id, title, false, false, false, false, std::nullopt, false}; }
    QString statusLabel() const;

    static QByteArray encode(const QList<ChatGPTConversation>& conversations);
    // None when the data is not a list of whole conversations.
    static std::optional<QList<ChatGPTConversation>> decode(const QByteArray& data);
};

// The words and tests the window reader recognises the application by.
namespace ChatText {

// Case- and diacritic-insensitive.
QString fold(const QString& text);
// Trims white space and line breaks at both ends (and punctuation too).
QString trimmed(const QString& text, bool punctuation = false);

const QStringList& workingPhrases();
const QStringList& attentionPhrases();
const QStringList& completedPhrases();
const QStringList& navigationLabels();
const QStringList& approvalTitles();
const QStringList& stopTitles();

// Any comma- or line-separated part of the text, folded and trimmed of
// punctuation, is one of the phrases.
bool matchesPhrase(const QString& text, const QStringList& phrases);
bool isApprovalTitle(const QString& title);
bool isStopControl(const QString& title, const QString& identifier, bool acceptBareWords);
// A row label or window title as shown: trimmed, without the application's
// suffix or a trailing status phrase, at most 160 characters.
QString normalizedTitle(const QString& text);
bool isNavigationLabel(const QString& text);
// The key titles are matched by.
QString titleKey(const QString& text);
// "Current chat", the title of the open chat when the window names none.
QString currentChatTitle();

} // namespace ChatText

// Turns successive window reads into stable activity: which conversations
// run or wait for the user, and which reply has really completed (ready for
// 0.4 s across two reads), forgetting conversations no longer seen.
class ChatGPTActivityTracker {
public:
    static constexpr double readyConfirmation = 0.4;
    static constexpr double expiry = 8.0;
    static constexpr double uncertainExpiry = 60.0;

    // The conversations whose reply completed with this read.
    QList<ChatGPTConversation> merge(QList<ChatGPTConversation> conversations, const QDateTime& now, bool allowCompletion);
    // Waiting before running-in-front before the rest; then by id.
    QList<ChatGPTConversation> tracked() const;
    void reset();
    void clearReady() { m_readySince.clear(); }
    bool hasReadyPending() const { return !m_readySince.isEmpty(); }
    const QHash<QString, ChatGPTConversation>& active() const { return m_active; }

private:
    QHash<QString, ChatGPTConversation> m_active;
    QHash<QString, QDateTime> m_confirmedAt;
    QHash<QString, QDateTime> m_readySince;
};

// The recent-conversation history: the newest three, restored and remembered.
namespace ChatGPTHistory {
inline constexpr const char* key = "ChatGPT.recentConversations";
inline constexpr int size = 3;
QList<ChatGPTConversation> restore(const std::optional<QByteArray>& stored);
QList<ChatGPTConversation> remember(const QList<ChatGPTConversation>& snapshot,
                                    const QList<ChatGPTConversation>& history);
} // namespace ChatGPTHistory

} // namespace morvick
