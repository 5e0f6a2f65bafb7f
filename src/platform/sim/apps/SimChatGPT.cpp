/*
 * Plays a chat application through its accessibility elements: keys edit the message field, open
 * chats and send prompts, and a scheduled task ends each reply. The window has to be installed
 * first, since the other operations hang their elements on it. Much of the state lives in the
 * elements themselves: the message text is read back from its field, and a reply counts as being
 * written for as long as the stop button exists. Opening a chat goes through one routine, whether
 * by click, key or call, and an empty id there means a new chat.
 */
#include "platform/sim/apps/SimChatGPT.h"

#include "platform/sim/SimAccessibilityWorld.h"

#include <QPointer>

namespace morvick {

namespace {

// Virtual key codes as keyPressed() receives them, not characters.
constexpr quint16 keyN = 45, keyV = 9, keyReturn = 36;
const QString emDashSuffix = QString::fromUtf8(" \u2014 ChatGPT");

} // namespace

SimChatGPT::SimChatGPT(SimAccessibilityWorld& world, Scheduler& scheduler, QObject* parent)
    : QObject(parent)
    , m_world(world)
    , m_scheduler(scheduler)
{
}

SimChatGPT::~SimChatGPT() = default;

void SimChatGPT::install(int pid)
{
    m_pid = pid;
    const AXElement application = m_world.addApplication(pid, QStringLiteral("ChatGPT"));
    for (const char* mode : {ax::manualAccessibility, ax::enhancedUserInterface})
        m_world.setSettable(application, QString::fromLatin1(mode));
    m_window = m_world.add(application, QStringLiteral("AXWindow"), QStringLiteral("ChatGPT"));
    m_sidebar = m_world.add(m_window, QStringLiteral("AXGroup"), QString());
    m_world.set(m_sidebar, QStringLiteral("AXIdentifier"), QStringLiteral("sidebar"));
    m_webArea = m_world.add(m_window, QStringLiteral("AXWebArea"), QString());
    m_composer = m_world.add(m_webArea, QStringLiteral("AXTextArea"), QString());
    m_world.set(m_composer, QStringLiteral("AXIdentifier"), QStringLiteral("prompt-textarea"));
    m_world.set(m_composer, QString::fromLatin1(ax::value), QString());
    m_send = m_world.add(m_webArea, QStringLiteral("AXButton"), QStringLiteral("Send"));
}

QString SimChatGPT::addConversation(const QString& title)
{
    // Ids count up from simchat0001 and are padded to four digits. They are never empty, so none
    // can be mistaken for the new chat.
    const QString id = QStringLiteral("simchat%1").arg(m_next++, 4, 10, QLatin1Char('0'));
    const AXElement row = m_world.add(m_sidebar, QStringLiteral("AXButton"), title);
    m_world.set(row, QStringLiteral("AXIdentifier"), QStringLiteral("conversation-item-") + id);
    m_world.set(row, QString::fromLatin1(ax::selected), false);
    // A click on the row opens its conversation.
    m_world.setAction(row, QStringLiteral("AXPress"), [this, id] { showChat(id, m_titles.value(id)); });
    m_rows.insert(id, row);
    m_titles.insert(id, title);
    return id;
}

// The id should come from addConversation(), since the title is found by it. An empty id shows the
// new chat.
void SimChatGPT::open(const QString& id)
{
    showChat(id, m_titles.value(id));
}

void SimChatGPT::showChat(const QString& id, const QString& title)
{
    // Each row is written, not just the new one, so the earlier selection is cleared. With an
    // empty id no row matches and none stays selected.
    for (auto it = m_rows.cbegin(); it != m_rows.cend(); ++it)
        m_world.set(it.value(), QString::fromLatin1(ax::selected), it.key() == id);
    m_open = id;
    m_world.set(m_window, QString::fromLatin1(ax::title), id.isEmpty() ? QStringLiteral("ChatGPT") : title + emDashSuffix);
    m_world.set(m_window, QStringLiteral("AXDocument"),
                id.isEmpty() ? QString() : QStringLiteral("https://chatgpt.com/c/") + id);
    m_world.set(m_webArea, QString::fromLatin1(ax::url),
                id.isEmpty() ? QStringLiteral("https://chatgpt.com/") : QStringLiteral("https://chatgpt.com/c/") + id);
    // The buttons belong to the reply shown before, so they go when the chat changes.
    setResponseActions(false);
    // Posted last, so that an observer who reads the window on this notice finds title, document
    // and address already changed.
    m_world.post(m_window, QString::fromLatin1(ax::titleChanged));
}

void SimChatGPT::keyPressed(quint16 keyCode, bool down, bool command)
{
    // A key stroke arrives as down and up; acting on both would paste or send twice.
    if (!down)
        return;
    if (command && keyCode == keyN) {
        if (m_ignoresNewChat || isWriting())
            return;
        showChat(QString(), QString());
        m_world.set(m_composer, QString::fromLatin1(ax::value), QString());
    } else if (command && keyCode == keyV) {
        // Pasted text goes after what the field holds and does not replace it. Without a paste
        // source nothing is added.
        m_world.set(m_composer, QString::fromLatin1(ax::value),
                    composerText() + (m_paste ? m_paste() : QString()));
    } else if (!command && keyCode == keyReturn) {
        const QString prompt = composerText().trimmed();
        // A blank prompt or a reply in progress refuses the send and leaves the field as it was.
        if (prompt.isEmpty() || isWriting())
            return;
        m_sent.append(prompt);
        m_world.set(m_composer, QString::fromLatin1(ax::value), QString());
        // The first prompt of a new chat creates its conversation, titled with its first 40
        // characters. Later prompts stay in the open one.
        if (m_open.isEmpty()) {
            const QString id = addConversation(prompt.left(40));
            showChat(id, m_titles.value(id));
        }
        startReply();
    }
}

// The field is the only store of the text, so a value written to it through accessibility is sent
// as well.
QString SimChatGPT::composerText() const
{
    const auto value = m_world.value(m_composer, QString::fromLatin1(ax::value));
    return value ? value->text().value_or(QString()) : QString();
}

void SimChatGPT::startReply()
{
    setResponseActions(false);
    // Adding this button is what makes isWriting() true, which holds back Command-N and Return
    // until finishReply().
    m_stop = m_world.add(m_webArea, QStringLiteral("AXButton"), QStringLiteral("Stop generating"));
    m_world.set(m_stop, QStringLiteral("AXIdentifier"), QStringLiteral("composer-stop-button"));
    m_world.post(m_window, QString::fromLatin1(ax::layoutChanged));
    // The task may run after this object is gone; the guarded pointer then turns it into nothing.
    QPointer<SimChatGPT> self(this);
    m_reply.replace(m_scheduler.after(this, m_replySeconds, [self] {
        if (self)
            self->finishReply();
    }));
}

void SimChatGPT::finishReply()
{
    if (m_stop.isValid())
        m_world.remove(m_stop);
    // The handle must be reset as well as the element removed, or isWriting() would stay true and
    // no further prompt could be sent.
    m_stop = {};
    setResponseActions(true);
    m_world.post(m_window, QString::fromLatin1(ax::layoutChanged));
}

void SimChatGPT::setResponseActions(bool shown)
{
    // Old buttons go first in either case, so showing them twice does not double them.
    for (const AXElement& action : std::as_const(m_actions))
        m_world.remove(action);
    m_actions.clear();
    if (!shown)
        return;
    for (const char* title : {"Copy message", "Good response", "Read aloud"})
        m_actions.append(m_world.add(m_webArea, QStringLiteral("AXButton"), QString::fromLatin1(title)));
}

void SimChatGPT::askQuestion(const QString& question)
{
    // Only the group's handle is kept, for answerQuestion() to remove. The button has no action,
    // so pressing it does not answer the question.
    m_request = m_world.add(m_webArea, QStringLiteral("AXGroup"), QString());
    m_world.set(m_request, QStringLiteral("AXIdentifier"), QStringLiteral("approval-request"));
    const AXElement text = m_world.add(m_request, QStringLiteral("AXStaticText"), QString());
    m_world.set(text, QString::fromLatin1(ax::value), question);
    m_world.add(m_request, QStringLiteral("AXButton"), QStringLiteral("Allow once"));
    m_world.post(m_window, QString::fromLatin1(ax::layoutChanged));
}

void SimChatGPT::answerQuestion()
{
    if (m_request.isValid())
        m_world.remove(m_request);
    m_request = {};
    m_world.post(m_window, QString::fromLatin1(ax::layoutChanged));
}

} // namespace morvick
