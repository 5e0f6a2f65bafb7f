/*
 * Finds which listed conversation is the wanted one and works its element through the
 * accessibility tree. The functions keep no state: the caller reads the window, passes the
 * conversations found to the matching function, then raises the window of the matching element and
 * presses it. Identity rests first on the id or address, and on the title key only where those
 * cannot decide. A title that says nothing about which chat it is never counts as a match.
 */
#include "integrations/chatgpt/ChatGPTNavigation.h"

#include "integrations/chatgpt/ChatGPTWindowReader.h"

#include <QCoreApplication>
#include <QUrl>

namespace morvick::ChatGPTNavigation {

namespace {

bool isGenericTitleKey(const QString& key)
{
    return key.isEmpty() || key == ChatText::titleKey(QStringLiteral("ChatGPT"))
        || key == ChatText::titleKey(ChatText::currentChatTitle());
}

} // namespace

void raiseElementWindow(Accessibility& accessibility, const AXElement& element)
{
    std::optional<AXElement> window;
    if (accessibility.text(element, QStringLiteral("AXRole")) == QStringLiteral("AXWindow"))
        window = element;
    else
        window = accessibility.element(element, QStringLiteral("AXWindow"));
    if (!window)
        return;
    (void)accessibility.setAttributeValue(*window, QStringLiteral("AXMinimized"), AXValue(false));
    (void)accessibility.performAction(*window, QStringLiteral("AXRaise"));
}

bool pressConversationElement(Accessibility& accessibility, const AXElement& element)
{
    if (accessibility.performAction(element, QStringLiteral("AXPress")))
        return true;
    if (accessibility.setAttributeValue(element, QStringLiteral("AXSelected"), AXValue(true)))
        return true;
    // A row may refuse both actions while a link or button inside it accepts the press. Only the
    // first 8 children are tried, which bounds the calls on a large element.
    const QList<AXElement> children = accessibility.elements(element, QStringLiteral("AXChildren")).mid(0, pressableChildren);
    for (const AXElement& child : children) {
        const QString role = accessibility.text(child, QStringLiteral("AXRole")).value_or(QString());
        if ((role == QLatin1String("AXLink") || role == QLatin1String("AXButton"))
            && accessibility.performAction(child, QStringLiteral("AXPress")))
            return true;
    }
    return false;
}

std::optional<ChatGPTConversation> matchNavigationTarget(const ChatGPTConversation& wanted,
                                                         const QList<ChatGPTConversation>& candidates)
{
    for (const ChatGPTConversation& candidate : candidates) {
        if (candidate.id == wanted.id)
            return candidate;
    }
    // A wanted conversation with a real id must match by id; a namesake row could be a different
    // chat.
    if (!wanted.id.startsWith(QLatin1String("current:")))
        return std::nullopt;
    const QString key = ChatText::titleKey(wanted.title);
    if (isGenericTitleKey(key))
        return std::nullopt;
    std::optional<ChatGPTConversation> found;
    for (const ChatGPTConversation& candidate : candidates) {
        if (ChatText::titleKey(candidate.title) != key)
            continue;
        if (found)
            return std::nullopt; // two rows of that title: neither is surely it
        found = candidate;
    }
    return found;
}

bool windowShowsConversation(Accessibility& accessibility, const AXElement& window, const ChatGPTConversation& wanted)
{
    // A document address that yields an id settles the answer either way, so an equal title cannot
    // override a different id.
    const QString document = accessibility.text(window, QStringLiteral("AXDocument")).value_or(QString());
    if (const auto id = ChatGPTWindowReader::conversationIDFromURL(QUrl(document)))
        return *id == wanted.id;
    const QString key = ChatText::titleKey(wanted.title);
    if (isGenericTitleKey(key))
        return false;
    return ChatText::titleKey(accessibility.text(window, QStringLiteral("AXTitle")).value_or(QString())) == key;
}

QString unavailableMessage()
{
    return QCoreApplication::translate("NativeChat", "This conversation is unavailable. Refresh the ChatGPT sidebar.");
}

} // namespace morvick::ChatGPTNavigation
