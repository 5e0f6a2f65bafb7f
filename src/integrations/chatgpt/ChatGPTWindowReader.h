#pragma once

#include "integrations/chatgpt/ChatGPTConversation.h"
#include "platform/Accessibility.h"

#include <QHash>
#include <QList>
#include <stop_token>

namespace morvick {

class DesktopActivityGate;

// One read of the ChatGPT application's window.
struct NativeChatSnapshot {
    QList<ChatGPTConversation> conversations;
    QHash<QString, AXElement> targets; // the element that opens each conversation
    bool known = false;     // enough was seen to say whether something runs or waits
    bool readable = false;  // a window and at least two elements were seen
    bool truncated = false; // the walk ended before every queued element
};

struct TrackedChatTarget {
    ChatGPTConversation chat;
    AXElement element;
};

// Reads the application's Accessibility tree breadth-first, within fixed
// bounds of elements, depth and time, into the conversations it shows. Runs
// off the main thread; touches nothing but the tree.
namespace ChatGPTWindowReader {

inline constexpr int maximumElements = 1600;
inline constexpr int maximumDepth = 39;
inline constexpr int maximumChildren = 1200;
inline constexpr int maximumRows = 80;
inline constexpr int maximumTracked = 12;
inline constexpr double budget = 1.2;
inline constexpr double messagingTimeout = 0.035;

// A cancelled read stops after the element in hand and returns what it has.
NativeChatSnapshot read(Accessibility& accessibility, int pid, const QList<TrackedChatTarget>& tracked,
                        const DesktopActivityGate& gate, std::stop_token cancel = {});

// Of the texts around an approval card, the question it asks: questions
// first, else the longer texts that are no button or status words; at most
// two, joined by a line feed.
std::optional<QString> pickRequestText(const QStringList& texts);

// The conversation id an address names, if any.
std::optional<QString> conversationIDFromURL(const QUrl& url);
std::optional<QString> conversationIDFromIdentifier(const QString& identifier);

} // namespace ChatGPTWindowReader

} // namespace morvick
