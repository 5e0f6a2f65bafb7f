#pragma once

#include "integrations/chatgpt/ChatGPTConversation.h"
#include "platform/Accessibility.h"

#include <QList>
#include <optional>

namespace morvick {

// Opening one conversation in the ChatGPT application: finding the element
// that opens it in a fresh read of the window, pressing it, or confirming
// that a window already shows it.
namespace ChatGPTNavigation {

inline constexpr double firstWait = 0.14;
inline constexpr double retryWait = 0.18;
inline constexpr int attempts = 3;
inline constexpr int pressableChildren = 8;

// Un-minimises and raises the window the element belongs to (or the window itself).
void raiseElementWindow(Accessibility& accessibility, const AXElement& element);
// Presses the element, else selects it, else presses one of its first links
// or buttons; whether any of that took.
bool pressConversationElement(Accessibility& accessibility, const AXElement& element);
// The candidate that is the wanted conversation: the same id, else, for a
// conversation known only from its window, the one row with the same
// (non-generic) title.
std::optional<ChatGPTConversation> matchNavigationTarget(const ChatGPTConversation& wanted,
                                                         const QList<ChatGPTConversation>& candidates);
// The window shows the wanted conversation: by its address, else by its title.
bool windowShowsConversation(Accessibility& accessibility, const AXElement& window, const ChatGPTConversation& wanted);
QString unavailableMessage();

} // namespace ChatGPTNavigation

} // namespace morvick
