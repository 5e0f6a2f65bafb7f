/*
 * Walks the accessibility tree of one application's windows and turns what it finds into a
 * snapshot of conversations, each with its id, its state and the element it was found at. Elements
 * tracked from before are probed first, then a breadth-first walk gathers rows and per-window
 * signs such as a stop button, a request or a message box, and a last pass over the windows ties
 * those signs to a conversation. All of it shares one ChatTreeRead, which caches attribute values
 * and child lists and says when time is up. The read ends early rather than waiting, so the
 * snapshot also says whether it was cut short and whether its silence about activity can be
 * believed.
 */
#include "integrations/chatgpt/ChatGPTWindowReader.h"

#include "system/session/DesktopActivityGate.h"

#include "integrations/claude_code/ClaudeCodeActivity.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QSet>
#include <QUrl>

namespace morvick {

namespace {

using namespace ChatText;

// These serve as indexes into the value list that of() builds from attributeNames(), so both must
// keep the same order and length. AxAttributeCount has to stay last: readable() compares list
// sizes with it.
enum ChatAttribute { AxRole, AxTitle, AxDescription, AxIdentifier, AxValue, AxSelected, AxUrl, AxSubrole, AxAriaCurrent, AxBusy, AxEnabled,
                 AxDocument, AxDomIdentifier, AxDomClasses, AxAttributeCount };

const QStringList& attributeNames()
{
    static const QStringList names = {"AXRole", "AXTitle", "AXDescription", "AXIdentifier", "AXValue",
                                      "AXSelected", "AXURL", "AXSubrole", "AXARIACurrent", "AXElementBusy",
                                      "AXEnabled", "AXDocument", "AXDOMIdentifier", "AXDOMClassList"};
    return names;
}

// Plain case-sensitive substring search, so callers pass text that is already lowered or folded,
// and the words have to be lower case too.
bool containsAny(const QString& text, std::initializer_list<const char*> words)
{
    return std::any_of(words.begin(), words.end(), [&text](const char* w) { return text.contains(QLatin1String(w)); });
}

// One read's state: the caches are keyed by the elements themselves, so two
// elements are never taken for one.
struct ChatTreeRead {
    Accessibility& ax;
    std::stop_token cancel;
    QElapsedTimer clock;
    // Holds complete lists only, one entry per attribute. An element that could not be read is not
    // stored and is asked again the next time.
    QHash<AXElement, QList<AXValue>> values;
    QHash<AXElement, QHash<QString, QList<AXElement>>> children;
    QHash<int, std::optional<QRectF>> windowFrames;

    // Out of time, or no longer wanted: either way the read ends with what it has.
    bool late() const
    {
        // The budget is in seconds and the clock counts milliseconds, hence the factor of 1000.
        return cancel.stop_requested() || clock.elapsed() >= qint64(ChatGPTWindowReader::budget * 1000);
    }

    // The element's values, or none at all when it cannot be read (gone, or
    // its application does not answer): then it costs one call, not fourteen
    // waits, and is passed over.
    const QList<AXValue>& of(const AXElement& element)
    {
        static const QList<AXValue> unreadable;
        auto found = values.find(element);
        if (found == values.end()) {
            QList<AXValue> list;
            for (const QString& name : attributeNames()) {
                auto value = ax.copyAttributeValue(element, name);
                // The list is empty only while the first attribute is being asked, so these errors
                // end the reading there alone. A later attribute that fails leaves an empty value
                // in its place, which keeps the indexes of the others right.
                if (!value && list.isEmpty()
                    && (value.error() == AXError::invalidElement || value.error() == AXError::cannotComplete
                        || value.error() == AXError::apiDisabled))
                    return unreadable;
                list.append(value ? *value : AXValue());
            }
            found = values.insert(element, list);
        }
        return *found;
    }
    // of() gives either a full list or an empty one, so the size alone tells whether the element
    // answered.
    bool readable(const AXElement& element) { return of(element).size() == AxAttributeCount; }
    // An unreadable element gives a shared empty value, so callers can chain text() or flag() on
    // the result without asking readable() first.
    const AXValue& value(const AXElement& element, ChatAttribute attribute)
    {
        static const AXValue missing;
        const QList<AXValue>& list = of(element);
        return list.size() == AxAttributeCount ? list[attribute] : missing;
    }
    QString text(const AXElement& element, ChatAttribute attribute) { return value(element, attribute).text().value_or(QString()); }
    // True only when the application says false. An element that does not tell AXEnabled therefore
    // passes as enabled.
    bool isFalse(const AXElement& element, ChatAttribute attribute) { return value(element, attribute).flag() == false; }
    // Takes the class list as one text split at spaces. A value that gives no text means no
    // classes, and isSpinnerLike() can then pass an element by its role only.
    QStringList classes(const AXElement& element)
    {
        const AXValue& value = this->value(element, AxDomClasses);
        if (auto text = value.text())
            return text->split(QLatin1Char(' '), Qt::SkipEmptyParts);
        return {};
    }
    // One list of elements of the element, read once per read.
    const QList<AXElement>& elements(const AXElement& element, const QString& attribute)
    {
        // Keyed by attribute under each element. An empty answer is stored as well, so an element
        // without children is not asked twice for the same list. The reference returned points
        // into the hash, which later insertions can move: copy the list before reading further
        // elements.
        QHash<QString, QList<AXElement>>& lists = children[element];
        auto found = lists.find(attribute);
        if (found == lists.end())
            found = lists.insert(attribute, ax.elements(element, attribute));
        return *found;
    }
    // The children the probes look at.
    const QList<AXElement>& kids(const AXElement& element) { return elements(element, QStringLiteral("AXChildren")); }
    // The children the walk goes on with: where a web view lists none, what
    // it shows or holds instead.
    const QList<AXElement>& walkedKids(const AXElement& element)
    {
        for (const char* attribute : {"AXChildren", "AXVisibleChildren"})
            if (const QList<AXElement>& list = elements(element, QString::fromLatin1(attribute)); !list.isEmpty())
                return list;
        return elements(element, QStringLiteral("AXContents"));
    }
    // Not cached, unlike values and child lists: each step up asks the application again.
    std::optional<AXElement> parent(const AXElement& element) { return ax.element(element, QString::fromLatin1(morvick::ax::parent)); }
    // Where the element is on the screen, when the application says.
    std::optional<QRectF> frame(const AXElement& element)
    {
        // Position and size are two separate calls, and a frame needs both. If either is missing
        // the result is empty, which visibleInWindow() takes as shown.
        const auto position = ax.copyAttributeValue(element, QString::fromLatin1(morvick::ax::position));
        const auto size = ax.copyAttributeValue(element, QString::fromLatin1(morvick::ax::size));
        if (!position || !size || !position->point() || !size->size())
            return std::nullopt;
        return QRectF(*position->point(), *size->size());
    }
    // Cards that are laid out but hidden (scrolled away, collapsed, zero
    // height) stay in the tree; only what shows in the window counts. Where
    // a frame is not told, the element is taken as shown.
    bool visibleInWindow(const AXElement& element, int window, const QList<AXElement>& windows)
    {
        // `window` is an index into `windows`, the same number the walk carries in its entries.
        if (window < 0 || window >= windows.size())
            return true;
        // The window's frame is asked once per read, and a frame that was not told is remembered
        // as such. The element's own frame is asked on each call.
        auto known = windowFrames.find(window);
        if (known == windowFrames.end())
            known = windowFrames.insert(window, frame(windows[window]));
        const std::optional<QRectF> own = frame(element);
        if (!*known || !own)
            return true;
        // Both frames are in screen coordinates. With a window from y 0 to 800, a button at y 900
        // does not intersect it and is left out, as is a card with a height of 0 inside it.
        return own->width() > 0 && own->height() > 0 && own->intersects(**known);
    }
    // The order matters: rowStatus() compares the first text with the stop titles, and that is the
    // title where the element has one, then the description, then the value.
    QStringList texts(const AXElement& element)
    {
        QStringList list;
        for (ChatAttribute a : {AxTitle, AxDescription, AxValue})
            if (auto t = value(element, a).text())
                list.append(*t);
        return list;
    }
};

// Images and progress indicators pass by role alone. A group has to carry all the layout classes
// of a small centred icon box, because groups are otherwise just containers.
bool isSpinnerLike(const QString& role, const QStringList& classes)
{
    if (role == QLatin1String("AXImage") || role == QLatin1String("AXProgressIndicator"))
        return true;
    if (role != QLatin1String("AXGroup"))
        return false;
    // The rest of the class must be a number: "size-4" and "size-3.5" count, "size-full" does not.
    const bool sized = std::any_of(classes.cbegin(), classes.cend(), [](const QString& c) {
        bool ok = false;
        if (c.startsWith(QLatin1String("size-")))
            (void)c.mid(5).toDouble(&ok);
        return ok;
    });
    return sized && classes.contains(QLatin1String("shrink-0")) && classes.contains(QLatin1String("items-center"))
           && classes.contains(QLatin1String("justify-center"));
}

const QStringList& answerTitles()
{
    static const QStringList list = {"submit", "submit answers", "send answers", "continue", "confirm", "allow",
                                     "allow once", "allow this session", "approve", "run command", "accept",
                                     "responder", "enviar", "enviar respostas", "continuar", "confirmar",
                                     "permitir", "aprovar"};
    return list;
}

// Looks for the markers anywhere in an identifier, whatever its case. A hit covers the whole
// subtree, since both rowStatus() and the walk hand the flag down to the children.
bool hasRequestMarker(const QString& text)
{
    return containsAny(text.toLower(), {"request-user-input", "request_user_input", "requestuserinput", "approval-request",
                                        "approval_request", "permission-request", "question-card", "user-input-request"});
}

// Expects the folded signature the walk builds from identifier, title, subrole and classes.
bool isSidebarLabel(const QString& signature)
{
    if (containsAny(signature, {"sidebar", "app navigation", "chats in", "recents", "history", "conversation-list",
                                "chat-list", "recent chats", "historico", "recentes", "landmarknavigation"}))
        return true;
    // These two words must be the whole signature, not a part of it. An element with the title
    // "Conversations" and no identifier, subrole or classes leaves only the word after trimming
    // and passes; with a class beside it, it does not.
    const QString t = trimmed(signature);
    return t == QLatin1String("conversations") || t == QLatin1String("conversas");
}

// Tells the fixed entries of the sidebar from chats. The walk still accepts such a label when the
// element carries a conversation's URL, so a chat that is really called "Search" is not lost.
bool isNonConversationLabel(const QString& label)
{
    // The entries go through the same fold() as the label, so that accented ones such as
    // "configurações" compare equal to it. The set is built once, on first use.
    static const QSet<QString> labels = [] {
        QSet<QString> set;
        for (const char* l : {"home", "images", "scheduled", "plugins", "sites", "search", "add new project",
                              "add project", "tasks", "codex", "more", "pin chat", "unpin chat", "chat actions",
                              "hide sidebar", "show sidebar", "recents", "skip to content", "inicio", "imagens",
                              "agendadas", "pesquisar", "adicionar projeto", "new chat", "novo chat", "nova conversa",
                              "search chats", "buscar chats", "settings", "configurações", "chatgpt", "library",
                              "biblioteca", "projects", "projetos"})
            set.insert(fold(QString::fromUtf8(l)));
        return set;
    }();
    const QString t = trimmed(fold(label));
    if (labels.contains(t) || isNavigationLabel(label))
        return true;
    for (const char* prefix : {"jump to ", "scroll to ", "ir para mensagem", "pular para mensagem", "new chat in ",
                               "start new chat in "})
        if (t.startsWith(QLatin1String(prefix)))
            return true;
    // A section may carry a count or a remark: "Scheduled (3)" is refused here, whereas "Scheduled
    // backups" matches neither form and can still be a chat.
    for (const char* section : {"home", "images", "scheduled", "plugins", "sites", "search", "add new project", "add project"})
        if (t.startsWith(QLatin1String(section) + QLatin1String(" (")) || t.startsWith(QLatin1String(section) + QLatin1Char(',')))
            return true;
    return false;
}

struct ChatRowStatus {
    bool generating = false;
    bool needsAttention = false;
    bool completed = false;
};

// Looks at a row and what is inside it, five levels deep and sixteen children wide, and adds up
// what any element says. The three flags can be true together; callers let generating and
// needsAttention win over completed. `inRequest` says that an ancestor already carried a request
// marker.
ChatRowStatus rowStatus(ChatTreeRead& r, const AXElement& element, int depth, bool inRequest)
{
    ChatRowStatus status;
    if (depth >= 5 || r.late() || !r.readable(element))
        return status;
    const QString role = r.text(element, AxRole);
    const QStringList texts = r.texts(element);
    const bool spinner = isSpinnerLike(role, r.classes(element));
    // Busy alone is not enough: apart from a progress indicator, the same element must also carry
    // a working phrase. A plain image in a row, for example, is spinner-like but says nothing
    // about activity.
    const bool busy = spinner || (!texts.isEmpty() && stopTitles().contains(trimmed(fold(texts.first()))))
                      || containsAny(r.text(element, AxIdentifier).toLower(),
                                     {"stop-generating", "stop-response", "stop-streaming", "stop-button"});
    const auto anyMatches = [&texts](const QStringList& phrases) {
        return std::any_of(texts.cbegin(), texts.cend(), [&phrases](const QString& t) { return matchesPhrase(t, phrases); });
    };
    status.generating = role == QLatin1String("AXProgressIndicator") || (busy && anyMatches(workingPhrases()));
    const bool request = inRequest || hasRequestMarker(r.text(element, AxIdentifier));
    // Inside a marked request, a field, a choice or an answer button that can still be used means
    // that the user is awaited. A disabled one is passed over.
    if (request && !r.isFalse(element, AxEnabled)) {
        if (role == QLatin1String("AXTextField") || role == QLatin1String("AXTextArea")
            || role == QLatin1String("AXRadioButton") || (role == QLatin1String("AXButton") && anyMatches(answerTitles())))
            status.needsAttention = true;
    }
    if (!status.needsAttention) {
        // Without a request marker it takes a spinner with an attention phrase, or an enabled
        // button whose text is an approval title.
        if (spinner && anyMatches(attentionPhrases()))
            status.needsAttention = true;
        else if (role == QLatin1String("AXButton") && !r.isFalse(element, AxEnabled)
                 && std::any_of(texts.cbegin(), texts.cend(), [](const QString& t) { return isApprovalTitle(t); }))
            status.needsAttention = true;
    }
    status.completed = (role == QLatin1String("AXStaticText") || spinner) && anyMatches(completedPhrases());
    // A copy is needed here: the recursion adds to the cache this list comes from, and iterating
    // over a reference into it could be left pointing at moved memory.
    const QList<AXElement> kids = r.kids(element).mid(0, 16);
    for (const AXElement& child : kids) {
        const ChatRowStatus inner = rowStatus(r, child, depth + 1, request);
        status.generating |= inner.generating;
        status.needsAttention |= inner.needsAttention;
        status.completed |= inner.completed;
    }
    return status;
}

// Finds a name for a row that has no title of its own. The first title or static text found going
// down wins, within four levels and eight children each, and an element's own description is used
// only when its children give nothing.
QString descendantLabel(ChatTreeRead& r, const AXElement& element, int depth)
{
    if (depth >= 4 || r.late() || !r.readable(element))
        return {};
    const QString role = r.text(element, AxRole);
    if (role == QLatin1String("AXStaticText")) {
        // For static text the words are in the value; the title is the second choice.
        for (ChatAttribute a : {AxValue, AxTitle})
            if (const QString t = r.text(element, a); !t.isEmpty())
                return t;
    } else if (const QString t = r.text(element, AxTitle); !t.isEmpty()) {
        return t;
    }
    for (const AXElement& child : r.kids(element).mid(0, 8))
        if (const QString label = descendantLabel(r, child, depth + 1); !label.isEmpty())
            return label;
    return r.text(element, AxDescription);
}

// Whether a button titled only "Stop" sits in the message box: an ancestor
// says "composer", or holds the text area close by. Stops at the window or the
// page, whose every button would otherwise pass.
bool isInsideComposer(ChatTreeRead& r, const AXElement& element)
{
    // Climbs at most five ancestors. Each one is searched afresh, but the elements already seen on
    // the level below come from the cache.
    std::optional<AXElement> ancestor = r.parent(element);
    for (int level = 0; level < 5 && ancestor; ++level, ancestor = r.parent(*ancestor)) {
        // Without an answer from the ancestor nothing proves the message box, so the button does
        // not count.
        if (!r.readable(*ancestor))
            return false;
        QStringList words;
        for (ChatAttribute a : {AxTitle, AxDescription, AxIdentifier, AxDomIdentifier})
            if (auto t = r.value(*ancestor, a).text())
                words.append(*t);
        const QString text = words.join(QLatin1Char(' ')).toLower();
        if (text.contains(QLatin1String("composer")))
            return true;
        const QString role = r.text(*ancestor, AxRole);
        if (role == QLatin1String("AXWindow") || role == QLatin1String("AXWebArea") || text == QLatin1String("conversation"))
            return false;
        QList<std::pair<AXElement, int>> queue{{*ancestor, 0}};
        // Looks at no more than 35 elements per ancestor, taking ten children of each, and goes
        // down three levels below it.
        for (qsizetype i = 0; i < queue.size() && i < 35; ++i) {
            // Copied out of the queue, because appending to it below can move its storage.
            const auto [node, depth] = queue[i];
            if (!r.readable(node))
                continue;
            const QString nodeRole = r.text(node, AxRole);
            if (nodeRole == QLatin1String("AXTextArea"))
                return true;
            if (depth <= 2 && nodeRole != QLatin1String("AXStaticText"))
                for (const AXElement& child : r.kids(node).mid(0, 10))
                    queue.append({child, depth + 1});
        }
    }
    return false;
}

// The question an approval or input card asks: the texts around the button,
// from its nearest ancestors outwards, never from the whole page.
std::optional<QString> requestText(ChatTreeRead& r, const AXElement& element)
{
    std::optional<AXElement> ancestor = r.parent(element);
    for (int level = 0; level < 3 && ancestor; ++level, ancestor = r.parent(*ancestor)) {
        // Asks for the role alone instead of filling the cache with all attributes. An ancestor
        // that does not answer gives an empty role; it is skipped below and the climb goes on.
        const QString role = r.ax.text(*ancestor, QString::fromLatin1(ax::role)).value_or(QString());
        if (role == QLatin1String("AXWindow") || role == QLatin1String("AXWebArea"))
            return std::nullopt;
        QStringList texts;
        QList<std::pair<AXElement, int>> queue{{*ancestor, 0}};
        // At most 59 elements per ancestor, down to four levels below it.
        for (qsizetype i = 0; i < queue.size() && i < 59 && !r.late(); ++i) {
            const auto [node, depth] = queue[i];
            if (!r.readable(node))
                continue;
            if (r.text(node, AxRole) == QLatin1String("AXStaticText")) {
                const QString text = trimmed(r.value(node, AxValue).text().value_or(r.text(node, AxTitle)));
                // Texts under 16 characters are mostly button titles and the like, and those of
                // 1500 or more are not a question on a card. A text that appears twice is kept
                // once.
                if (text.size() >= 16 && text.size() < 1500 && !texts.contains(text))
                    texts.append(text);
            } else if (depth <= 3) {
                for (const AXElement& child : r.kids(node).mid(0, 20))
                    queue.append({child, depth + 1});
            }
        }
        // The climb ends at the nearest ancestor that yields a text, so wider surroundings are
        // read only when the card itself gave nothing.
        if (auto picked = ChatGPTWindowReader::pickRequestText(texts))
            return picked;
    }
    return std::nullopt;
}

// One step of the walk. The three flags are inherited from the parent and can only be switched on
// further down, never off; `window` is the index of the window the element was reached from.
struct ChatWalkEntry {
    AXElement element;
    int depth = 0;
    bool inSidebar = false;
    bool inRequest = false;
    bool inComposer = false;
    int window = 0;
};

} // namespace

// The loopback host by its name or by any IPv4 address of its network.
static bool isChatLoopbackHost(const QString& host)
{
    if (host == QLatin1String("localhost"))
        return true;
    const QHostAddress address(host);
    return address.protocol() == QAbstractSocket::IPv4Protocol && address.isLoopback();
}

// Gives the conversation's id from a page address, or nothing when the address does not name a
// conversation. The public hosts need a "c" part, while the local forms are judged by their last
// part.
std::optional<QString> ChatGPTWindowReader::conversationIDFromURL(const QUrl& url)
{
    if (!url.isValid())
        return std::nullopt;
    const QString host = url.host().toLower();
    const QStringList parts = url.path().split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (host == QLatin1String("chatgpt.com") || host == QLatin1String("chat.openai.com")
        || url.scheme() == QLatin1String("chatgpt")) {
        // The id is the part after "c", wherever that stands: /c/abc-123 and /g/helper/c/abc-123
        // both give abc-123. An address with the chatgpt scheme but no such part goes on to the
        // local rule below.
        const qsizetype c = parts.indexOf(QStringLiteral("c"));
        if (c >= 0 && c + 1 < parts.size())
            return parts[c + 1];
    }
    const QString scheme = url.scheme();
    const bool local = scheme == QLatin1String("app") || scheme == QLatin1String("codex") || scheme == QLatin1String("chatgpt")
                       || isChatLoopbackHost(host) || host == QLatin1String("codex");
    if (!local || !parts.contains(QStringLiteral("chatgpt")) || parts.isEmpty())
        return std::nullopt;
    const QString last = parts.last();
    static const QStringList refused = {"settings", "projects", "history", "conversations"};
    // The length rule also drops a path that ends in "chatgpt" itself, which has seven characters.
    // The list is for section names that are long enough to pass it.
    if (last.size() < 8 || refused.contains(last))
        return std::nullopt;
    return last;
}

std::optional<QString> ChatGPTWindowReader::pickRequestText(const QStringList& texts)
{
    QStringList chosen;
    for (const QString& text : texts)
        if (text.contains(QLatin1Char('?')) && text.size() > 15)
            chosen.append(text);
    if (chosen.isEmpty())
        for (const QString& text : texts)
            if (text.size() >= 26 && !matchesPhrase(text, attentionPhrases()) && !matchesPhrase(text, answerTitles()))
                chosen.append(text);
    const QString joined = chosen.mid(0, 2).join(QLatin1Char('\n'));
    if (joined.isEmpty())
        return std::nullopt;
    return cutToCharacters(joined, 1200);
}

// "conversation-item-42" gives "42". An identifier without a known prefix, or with nothing after
// it, is returned whole, so that it still works as a key.
std::optional<QString> ChatGPTWindowReader::conversationIDFromIdentifier(const QString& identifier)
{
    if (identifier.isEmpty())
        return std::nullopt;
    for (const char* prefix : {"chatgpt-thread-", "conversation-item-", "chat-history-item-"})
        if (identifier.startsWith(QLatin1String(prefix)) && identifier.size() > qsizetype(qstrlen(prefix)))
            return identifier.mid(qstrlen(prefix));
    return identifier;
}

NativeChatSnapshot ChatGPTWindowReader::read(Accessibility& accessibility, int pid,
                                             const QList<TrackedChatTarget>& tracked, const DesktopActivityGate& gate,
                                             std::stop_token cancel)
{
    NativeChatSnapshot snapshot;
    // Nothing is asked of the application while the gate is suspended. Marking the empty snapshot
    // as truncated keeps it from passing for a complete read that found no conversations.
    if (gate.suspended()) {
        snapshot.truncated = true;
        return snapshot;
    }
    const AXElement application = accessibility.applicationElement(pid);
    (void)accessibility.setMessagingTimeout(application, messagingTimeout);
    const QList<AXElement> windows = accessibility.elements(application, QStringLiteral("AXWindows"));
    ChatTreeRead r{accessibility, std::move(cancel), {}, {}, {}, {}};
    // late() needs a started clock. The list of windows was fetched before this, so that call does
    // not count against the budget.
    r.clock.start();

    auto& list = snapshot.conversations;
    const auto find = [&list](const QString& id) {
        return std::find_if(list.begin(), list.end(), [&id](const ChatGPTConversation& c) { return c.id == id; });
    };
    // Probed before the walk, so that chats already being followed get their state even when the
    // time runs out among the windows. One that shows no sign of activity is left out here and can
    // still be found as a row.
    for (const TrackedChatTarget& target : tracked.mid(0, maximumTracked)) {
        const ChatRowStatus status = rowStatus(r, target.element, 0, false);
        if (!status.generating && !status.needsAttention && !status.completed)
            continue;
        // Completed gives way to the other two states. The earlier question is carried over only
        // while the chat still waits for an answer.
        list.append({target.chat.id, target.chat.title, false, status.generating, status.needsAttention,
                     status.completed && !status.generating && !status.needsAttention,
                     status.needsAttention ? target.chat.pendingInput : std::nullopt, false});
        snapshot.targets.insert(target.chat.id, target.element);
    }

    QList<ChatWalkEntry> queue;
    // All windows enter at depth 0, so the walk goes through them side by side, level by level,
    // and a large one does not use up the time before the others are begun.
    for (int w = 0; w < windows.size(); ++w)
        queue.append({windows[w], 0, false, false, false, w});
    QSet<AXElement> visited;
    QHash<int, QString> windowTitles, windowIDs, currentRow;
    QSet<int> stopWindows, requestWindows, composerWindows, sendWindows, actionWindows, completionWindows;
    QHash<int, QStringList> requestTexts;
    QHash<QString, QSet<int>> rowWindows;
    bool sawStop = false, sawRequest = false, sawComposer = false;
    qsizetype taken = 0;
    static const QStringList sendTitles = {"send", "send message", "send prompt", "submit prompt", "enviar",
                                           "enviar mensagem", "enviar prompt"};
    static const QStringList actionTitles = {"copy message", "copy response", "good response", "bad response",
                                             "read aloud", "regenerate", "retry", "copiar mensagem", "copiar resposta",
                                             "boa resposta", "resposta ruim", "ler em voz alta", "tentar novamente"};
    // The queue is never shortened; `taken` is the reading position. It also counts entries that
    // are skipped, so maximumElements limits the entries handled rather than the elements read.
    while (taken < queue.size() && taken < maximumElements && !r.late()) {
        ChatWalkEntry entry = queue[taken++];
        // An element that can be reached in two ways is handled once, with the flags and the
        // window of the first way.
        if (entry.depth > maximumDepth || visited.contains(entry.element))
            continue;
        visited.insert(entry.element);
        if (!r.readable(entry.element))
            continue; // with its whole subtree
        const QString role = r.text(entry.element, AxRole);
        QString identifier = r.text(entry.element, AxIdentifier);
        // Web content may give its identifier only through the DOM attribute.
        if (identifier.isEmpty())
            identifier = r.text(entry.element, AxDomIdentifier);
        QString title = r.text(entry.element, AxTitle);
        // Remembered because the title may be replaced by the description next. A row without its
        // own title takes its label from its children before it falls back to that description.
        const bool ownTitle = !title.isEmpty();
        if (title.isEmpty())
            title = r.text(entry.element, AxDescription);
        const QString classes = r.classes(entry.element).join(QLatin1Char(' '));
        const QString signature = fold(QStringList{identifier, title, r.text(entry.element, AxSubrole), classes}.join(QLatin1Char(' ')));
        static const QStringList listRoles = {"AXGroup", "AXOutline", "AXList", "AXScrollArea", "AXRow", "AXLandmarkNavigation"};
        // Once set, the flag holds for the whole subtree. An outline counts as a sidebar by its
        // role; the other containers need a fitting label.
        entry.inSidebar = entry.inSidebar || role == QLatin1String("AXOutline")
                          || (listRoles.contains(role) && isSidebarLabel(signature));
        entry.inRequest = entry.inRequest || hasRequestMarker(identifier);
        entry.inComposer = entry.inComposer || (identifier + QLatin1Char(' ') + classes).toLower().contains(QLatin1String("composer"));
        const int w = entry.window;
        const bool enabled = !r.isFalse(entry.element, AxEnabled);
        // A request in the sidebar belongs to its row and is found by rowStatus(). Here it is
        // about the conversation the window shows.
        if (entry.inRequest && !entry.inSidebar) {
            if (enabled
                && (role == QLatin1String("AXTextField") || role == QLatin1String("AXTextArea")
                    || role == QLatin1String("AXRadioButton")
                    || (role == QLatin1String("AXButton") && matchesPhrase(title, answerTitles())))
                && r.visibleInWindow(entry.element, w, windows)) {
                requestWindows.insert(w);
                sawRequest = true;
            }
            if (role == QLatin1String("AXStaticText")) {
                QString text = r.value(entry.element, AxValue).text().value_or(title);
                text = trimmed(text);
                // The first four texts of the marked card are kept, in the order of the walk.
                if (text.size() >= 16 && text.size() < 1500 && requestTexts[w].size() < 4)
                    requestTexts[w].append(text);
            }
        }
        if (!entry.inSidebar && (role == QLatin1String("AXImage") || role == QLatin1String("AXProgressIndicator"))) {
            const QStringList texts = r.texts(entry.element);
            if (std::any_of(texts.cbegin(), texts.cend(), [](const QString& t) { return matchesPhrase(t, completedPhrases()); }))
                completionWindows.insert(w);
        }
        if (role == QLatin1String("AXWindow")) {
            if (!title.isEmpty())
                windowTitles.insert(w, title);
            // Preliminary: a web area with a conversation URL, met further down the tree, replaces
            // this id.
            if (auto id = conversationIDFromURL(QUrl(r.text(entry.element, AxDocument))))
                windowIDs.insert(w, *id);
        }
        if (!entry.inSidebar) {
            if (role == QLatin1String("AXButton") && enabled) {
                const QString bare = trimmed(title.toLower());
                const bool bareWord = bare == QLatin1String("stop") || bare == QLatin1String("parar");
                // "Stop" alone may belong to anything on the page, so it needs proof of the
                // message box. The costly search through the ancestors runs only for such a
                // button, and only when no composer was passed on the way down.
                const bool accept = bareWord && (entry.inComposer || isInsideComposer(r, entry.element));
                if (isStopControl(title, identifier, accept)) {
                    stopWindows.insert(w);
                    sawStop = true;
                }
            }
            if (role == QLatin1String("AXTextArea")
                || (role == QLatin1String("AXTextField")
                    && containsAny(signature, {"composer", "prompt", "message", "mensagem", "pergunte"}))) {
                composerWindows.insert(w);
                sawComposer = true;
            }
            // Being enabled is not asked here, unlike for the stop button: a send button that is
            // greyed out still shows that the message box is there.
            if (role == QLatin1String("AXButton")) {
                const QString t = trimmed(title.toLower());
                if (sendTitles.contains(t))
                    sendWindows.insert(w);
                if (actionTitles.contains(t))
                    actionWindows.insert(w);
            }
        }
        const AXValue& urlValue = r.value(entry.element, AxUrl);
        // The attribute can arrive as a URL or as plain text; both are tried.
        const QUrl url = urlValue.url().value_or(QUrl(urlValue.text().value_or(QString())));
        const std::optional<QString> urlID = conversationIDFromURL(url);
        if (role == QLatin1String("AXWebArea") && urlID)
            windowIDs.insert(w, *urlID);
        // Catches approval buttons outside any marked request. Its question replaces the texts
        // gathered so far for this window, as it was found right around the button.
        if (!entry.inSidebar && role == QLatin1String("AXButton") && enabled && isApprovalTitle(title)
            && r.visibleInWindow(entry.element, w, windows)) {
            requestWindows.insert(w);
            sawRequest = true;
            if (auto question = requestText(r, entry.element))
                requestTexts[w] = QStringList{*question};
        }
        bool isRow = false;
        // Outside the sidebar, such an element is a conversation only if its URL says so.
        if ((role == QLatin1String("AXButton") || role == QLatin1String("AXRow") || role == QLatin1String("AXLink"))
            && (entry.inSidebar || urlID)) {
            const QString label = ownTitle ? title : descendantLabel(r, entry.element, 0);
            const QString norm = trimmed(label.toLower());
            const AXValue& current = r.value(entry.element, AxAriaCurrent);
            const bool isCurrent = r.value(entry.element, AxSelected).flag() == true || current.flag() == true
                                   || current.text() == QStringLiteral("page") || current.text() == QStringLiteral("true");
            const bool identifierMatch = containsAny(identifier.toLower(), {"chatgpt-thread", "conversation-item", "chat-history-item"});
            const ChatRowStatus status = rowStatus(r, entry.element, 0, false);
            bool generating = status.generating;
            // A state can be appended to the label after a comma. Only what follows the last comma
            // is tested, so commas in the chat's title do no harm.
            if ((role == QLatin1String("AXButton") || role == QLatin1String("AXLink")) && label.contains(QLatin1Char(',')))
                generating |= matchesPhrase(label.mid(label.lastIndexOf(QLatin1Char(',')) + 1), workingPhrases());
            bool accepted = !norm.isEmpty() && !isNavigationLabel(norm);
            // A label that looks like a fixed entry needs a URL. Any other label passes with a
            // URL, a place in the sidebar or a telling identifier.
            if (accepted)
                accepted = isNonConversationLabel(norm) ? bool(urlID) : (urlID || entry.inSidebar || identifierMatch);
            // The limit counts the tracked chats added before the walk as well.
            if (list.size() >= maximumRows)
                accepted = false;
            if (accepted) {
                QString id;
                // From the surest source to the weakest. The last form is made up, such as
                // "current:501:sidebar:" plus the title's key for pid 501: rows with the same key
                // share one id, and it changes when the application runs under another pid.
                if (urlID)
                    id = *urlID;
                else if (identifierMatch)
                    id = conversationIDFromIdentifier(identifier).value_or(QString());
                else
                    id = QStringLiteral("current:%1:sidebar:%2").arg(pid).arg(titleKey(label));
                rowWindows[id].insert(w);
                if (isCurrent)
                    currentRow.insert(w, id);
                auto existing = find(id);
                if (existing == list.end()) {
                    list.append({id, normalizedTitle(label), isCurrent, generating, status.needsAttention,
                                 status.completed && !generating && !status.needsAttention, std::nullopt, false});
                    snapshot.targets.insert(id, entry.element);
                } else {
                    // The chat was already found, as a tracked target or in another row. Its title
                    // and target stay those of the first find, and activity seen in either place
                    // counts. Completed is taken from this row and dropped if anything is still
                    // running or waiting.
                    existing->isCurrent |= isCurrent;
                    existing->isGenerating |= generating;
                    existing->needsAttention |= status.needsAttention;
                    existing->completed = status.completed && !existing->isGenerating && !existing->needsAttention;
                }
                isRow = true;
            }
        }
        // rowStatus() has already looked inside an accepted row, and going on would turn the
        // buttons in it into rows of their own.
        if (role == QLatin1String("AXStaticText") || isRow)
            continue;
        for (const AXElement& child : r.walkedKids(entry.element).mid(0, maximumChildren))
            queue.append({child, entry.depth + 1, entry.inSidebar, entry.inRequest, entry.inComposer, w});
    }
    // True when time, cancellation or maximumElements ended the walk with entries left. Branches
    // cut by the depth or child limits do not show here.
    snapshot.truncated = taken < queue.size();

    for (int w = 0; w < windows.size(); ++w) {
        const QString wTitle = normalizedTitle(windowTitles.value(w, QStringLiteral("ChatGPT")));
        const bool stop = stopWindows.contains(w);
        const bool request = requestWindows.contains(w);
        // The id from the window's page or document goes before the row marked as current. If
        // neither is known or listed, the title decides below.
        const QString id = windowIDs.value(w, currentRow.value(w));
        auto found = id.isEmpty() ? list.end() : find(id);
        if (found == list.end())
            found = std::find_if(list.begin(), list.end(), [&wTitle](const ChatGPTConversation& c) {
                // The second form lets a row called "Trip plan" match a window titled "Trip plan —
                // ChatGPT".
                return c.title == wTitle || c.title + QString::fromUtf8(" \u2014 ChatGPT") == wTitle;
            });
        const std::optional<QString> pending = requestTexts.value(w).isEmpty()
                                                   ? std::nullopt
                                                   : std::optional<QString>(requestTexts.value(w).join(QLatin1Char('\n')));
        const bool ready = composerWindows.contains(w) && sendWindows.contains(w) && actionWindows.contains(w);
        if (found != list.end()) {
            found->isCurrent = true;
            found->isGenerating |= stop;
            found->needsAttention |= request;
            // A request outranks a stop button, and that outranks a completion sign. With none of
            // the three, the completed state found in the row is kept.
            if (request) {
                found->pendingInput = pending;
                found->completed = false;
            } else if (stop) {
                found->completed = false;
            } else if (completionWindows.contains(w)) {
                found->completed = true;
            }
            // Needs a complete walk: otherwise a stop button or a request could lie in the part
            // that was not reached.
            found->responseReady = !stop && !request && !snapshot.truncated && ready;
            continue;
        }
        const QString folded = fold(wTitle);
        // No listed conversation fits this window. It gets an entry of its own if something runs
        // or waits in it, or if it has a message box and a title other than the bare application
        // name.
        if (!stop && !request && !(composerWindows.contains(w) && folded != QLatin1String("chatgpt")))
            continue;
        QString newID = id;
        if (newID.isEmpty()) {
            // The window has no name of its own, but a row seen in it is already running or
            // waiting. The activity is taken as that row's, which keeps one chat from being listed
            // twice.
            const bool runningRow = std::any_of(list.cbegin(), list.cend(), [&](const ChatGPTConversation& c) {
                return (c.isGenerating || c.needsAttention) && !c.completed && rowWindows.value(c.id).contains(w);
            });
            if (folded == QLatin1String("chatgpt") && runningRow)
                continue;
            newID = QStringLiteral("current:%1:window:%2").arg(pid).arg(folded);
        }
        // The message box is not asked for again: without a stop or a request, the check above let
        // this window through only because it has one.
        list.append({newID, wTitle == QLatin1String("ChatGPT") ? currentChatTitle() : wTitle, true, stop, request, false,
                     pending, !stop && !request && !snapshot.truncated && sendWindows.contains(w) && actionWindows.contains(w)});
        // There is no row to point to, so the window itself becomes the target.
        snapshot.targets.insert(newID, windows[w]);
    }
    // A window that shows nothing beneath it is not enough to count as read.
    snapshot.readable = !windows.isEmpty() && visited.size() >= 2;
    // A sign of activity is conclusive even in a read that was cut short. Its absence is not: that
    // takes a complete walk which also came across a message box.
    snapshot.known = sawStop || sawRequest
                     || std::any_of(list.cbegin(), list.cend(),
                                    [](const ChatGPTConversation& c) { return (c.isGenerating || c.needsAttention) && !c.completed; })
                     || (!snapshot.truncated && sawComposer);
    return snapshot;
}

} // namespace morvick
