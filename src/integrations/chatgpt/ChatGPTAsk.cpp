/*
 * Types a prompt into another application with synthetic keys and the clipboard, one timed step
 * after another. After its first checks, send creates an object that carries the attempt. Its
 * steps run in the order opened, waitForActivation, newChat, paste, press, each later one reached
 * through a delay held in m_wait, and finish ends the chain from whichever step calls it. The
 * accessibility tree is read before pasting and again before Return, to confirm a new chat with
 * the expected text. The clipboard is replaced between those two looks and given back in finish.
 */
#include "integrations/chatgpt/ChatGPTAsk.h"

#include "integrations/chatgpt/ChatGPTWindowReader.h"
#include "platform/Accessibility.h"
#include "platform/KeyEvents.h"
#include "platform/Workspace.h"
#include "system/session/DesktopActivityGate.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>

namespace morvick {

namespace {

QString askText(const char* source) { return QCoreApplication::translate("AskChatGPT", source); }

// The desktop's clipboard, counting its changes.
class SystemClipboard final : public QObject, public PromptClipboard {
public:
    // The count starts at 0 and follows Qt's dataChanged signal; without a clipboard it stays at
    // 0.
    SystemClipboard()
    {
        if (QClipboard* clipboard = QGuiApplication::clipboard())
            connect(clipboard, &QClipboard::dataChanged, this, [this] { ++m_changes; });
    }
    Snapshot snapshot() const override
    {
        // The bytes are copied format by format because the QMimeData belongs to the clipboard and
        // goes away with its contents. The list holds one item, or none when there was nothing to
        // save.
        Snapshot items;
        const QClipboard* clipboard = QGuiApplication::clipboard();
        const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
        if (!data || data->formats().isEmpty())
            return items;
        QMap<QString, QByteArray> item;
        for (const QString& format : data->formats())
            item.insert(format, data->data(format));
        items.append(item);
        return items;
    }
    void writeTransient(const QString& text) override
    {
        auto* data = new QMimeData;
        data->setText(text);
        data->setData(QString::fromLatin1(transientType), QByteArray());
        // setMimeData takes ownership of the data, so it is deleted here only when there is no
        // clipboard to take it.
        if (QClipboard* clipboard = QGuiApplication::clipboard())
            clipboard->setMimeData(data);
        else
            delete data;
    }
    void restore(const Snapshot& snapshot) override
    {
        QClipboard* clipboard = QGuiApplication::clipboard();
        if (!clipboard)
            return;
        // Clearing comes first so that an empty snapshot leaves an empty clipboard instead of the
        // prompt.
        clipboard->clear();
        if (snapshot.isEmpty())
            return;
        auto* data = new QMimeData;
        for (auto it = snapshot.first().cbegin(); it != snapshot.first().cend(); ++it)
            data->setData(it.key(), it.value());
        // The old contents are marked as short-lived too, so a clipboard manager that honours the
        // mark does not record them a second time.
        data->setData(QString::fromLatin1(transientType), QByteArray());
        clipboard->setMimeData(data);
    }
    quint64 changeCount() const override { return m_changes; }

private:
    quint64 m_changes = 0;
};

constexpr quint16 returnKey = 36;

} // namespace

PromptClipboard& PromptClipboard::system()
{
    // Created on first use and not deleted, so the reference stays valid even while statics are
    // destroyed at exit.
    static SystemClipboard* clipboard = new SystemClipboard;
    return *clipboard;
}

const QStringList& ChatGPTAsk::bundleIdentifiers()
{
    static const QStringList ids = {QStringLiteral("com.openai.chat"), QStringLiteral("com.openai.chatgpt"),
                                    QStringLiteral("com.openai.ChatGPT")};
    return ids;
}

QString ChatGPTAsk::accessibilityFailure()
{
    return askText(QT_TRANSLATE_NOOP("AskChatGPT", "Allow Morvick in Accessibility to send prompts to ChatGPT."));
}

QString ChatGPTAsk::activationFailure()
{
    return askText(QT_TRANSLATE_NOOP("AskChatGPT", "ChatGPT did not come forward. Try again."));
}

QString ChatGPTAsk::newChatFailure()
{
    return askText(QT_TRANSLATE_NOOP("AskChatGPT", "ChatGPT did not open a new chat, so the prompt was not sent."));
}

ChatGPTAsk::ChatGPTAsk(const Dependencies& deps, QString prompt, Done done)
    : m_deps(deps)
    , m_prompt(std::move(prompt))
    , m_done(std::move(done))
{
}

void ChatGPTAsk::send(const Dependencies& deps, const QString& prompt, const QString& applicationPath, Done done)
{
    // showsNewChat trims the field's text before comparing, so a prompt that kept its outer spaces
    // would not match in press.
    const QString trimmed = prompt.trimmed();
    // An empty prompt or a suspended gate ends with no failure, which the caller cannot tell from
    // a sent prompt.
    if (trimmed.isEmpty() || deps.gate.suspended()) {
        if (done)
            done(std::nullopt);
        return;
    }
    // The answer of the second call is dropped: this attempt fails either way, and the user has to
    // send again once access is granted.
    if (!deps.accessibility.isProcessTrusted(false)) {
        (void)deps.accessibility.isProcessTrusted(true);
        if (done)
            done(accessibilityFailure());
        return;
    }
    // Lives until it finishes.
    auto* ask = new ChatGPTAsk(deps, trimmed, std::move(done));
    // Turns null when the object is deleted, so a late answer is dropped. The steps below guard
    // their delays the same way.
    QPointer<ChatGPTAsk> self(ask);
    deps.workspace.openApplication(applicationPath, OpenConfiguration{}, ask,
                                   [self](Result<RunningApplicationInfo> opened) {
                                       if (!self)
                                           return;
                                       if (!opened)
                                           self->finish(opened.error().message);
                                       else
                                           self->opened(opened->pid);
                                   });
}

void ChatGPTAsk::opened(int pid)
{
    // Key events and accessibility reads are addressed to this process. The results of unhide and
    // activate are ignored because waitForActivation looks for itself.
    m_pid = pid;
    (void)m_deps.workspace.unhide(pid);
    (void)m_deps.workspace.activate(pid);
    waitForActivation(activationChecks);
}

void ChatGPTAsk::waitForActivation(int checks)
{
    // Looked up afresh each time; an application that has quit counts as not active. Starting from
    // 60 checks, there are at most 61 looks with 60 waits of 0.02 s between them, about 1.2 s in
    // all.
    const std::optional<RunningApplicationInfo> application = m_deps.workspace.runningApplication(m_pid);
    const bool active = application && application->isActive && !application->isTerminated;
    // Every look that finds it behind is followed by a short wait, the last
    // one too: then a final look decides.
    if (active || checks <= 0) {
        // A gate suspended during the wait stops the attempt under the same message, even with the
        // application in front.
        if (!active || m_deps.gate.suspended())
            finish(activationFailure());
        else
            newChat();
        return;
    }
    QPointer<ChatGPTAsk> self(this);
    m_wait.replace(m_deps.scheduler.after(this, activationCheck, [self, checks] {
        if (self)
            self->waitForActivation(checks - 1);
    }));
}

void ChatGPTAsk::postKey(quint16 keyCode, bool command)
{
    // Press and release carry the same modifiers. Posting results are ignored; for the new chat
    // and the paste, showsNewChat checks the effect instead.
    const KeyModifiers modifiers = command ? KeyModifiers(KeyModifier::command) : KeyModifiers();
    (void)m_deps.keyEvents.postKeyEvent(m_pid, keyCode, true, modifiers);
    (void)m_deps.keyEvents.postKeyEvent(m_pid, keyCode, false, modifiers);
}

void ChatGPTAsk::newChat()
{
    // 45 stands in when no key is found for the letter. The window then gets 0.45 s to change
    // before paste inspects it.
    postKey(m_deps.keyEvents.keyCode(QStringLiteral("n")).value_or(45), true);
    QPointer<ChatGPTAsk> self(this);
    m_wait.replace(m_deps.scheduler.after(this, newChatWait, [self] {
        if (self)
            self->paste();
    }));
}

void ChatGPTAsk::paste()
{
    // The prompt must land in a new, empty chat, never in one under way.
    if (!showsNewChat(QString())) {
        // m_saved is still unset here, so finish leaves the clipboard alone.
        finish(newChatFailure());
        return;
    }
    m_saved = m_deps.clipboard.snapshot();
    m_deps.clipboard.writeTransient(m_prompt);
    // Read after the write, so that our own change is not taken for the user's. If the count is 8
    // here and still 8 at the end, the old contents return; at 9 the newer copy stays.
    m_changeCount = m_deps.clipboard.changeCount();
    postKey(m_deps.keyEvents.keyCode(QStringLiteral("v")).value_or(9), true);
    QPointer<ChatGPTAsk> self(this);
    m_wait.replace(m_deps.scheduler.after(this, pasteWait, [self] {
        if (self)
            self->press();
    }));
}

void ChatGPTAsk::press()
{
    // The second look expects the prompt and nothing else in the field, so a paste that did not
    // land, or landed beside other text, is not followed by Return.
    if (!showsNewChat(m_prompt)) {
        finish(newChatFailure());
        return;
    }
    postKey(returnKey, false);
    QPointer<ChatGPTAsk> self(this);
    m_wait.replace(m_deps.scheduler.after(this, sendWait, [self] {
        if (self)
            self->finish(std::nullopt);
    }));
}

void ChatGPTAsk::restoreClipboard()
{
    if (!m_saved)
        return;
    // A copy the user made meanwhile wins.
    if (m_deps.clipboard.changeCount() == m_changeCount)
        m_deps.clipboard.restore(*m_saved);
    // Forgetting the snapshot makes a second call do nothing.
    m_saved.reset();
}

void ChatGPTAsk::finish(std::optional<QString> failure)
{
    // The clipboard is back before the caller hears the outcome. Exchanging m_done makes it run at
    // most once, and deleteLater is used because this often runs inside a callback of the object
    // itself.
    restoreClipboard();
    m_wait.cancel();
    if (Done done = std::exchange(m_done, {}))
        done(std::move(failure));
    deleteLater();
}

bool ChatGPTAsk::showsNewChat(const QString& text) const
{
    Accessibility& access = m_deps.accessibility;
    const AXElement application = access.applicationElement(m_pid);
    std::optional<AXElement> window = access.element(application, QStringLiteral("AXFocusedWindow"));
    if (!window) {
        const QList<AXElement> windows = access.elements(application, QString::fromLatin1(ax::windows));
        if (windows.isEmpty())
            return false;
        window = windows.first();
    }
    if (ChatGPTWindowReader::conversationIDFromURL(QUrl(access.text(*window, QStringLiteral("AXDocument")).value_or(QString()))))
        return false;
    // The search is breadth first, with the queue growing as it is read, and stops after 400
    // elements. It does not end at the first text area, because a later web area or text area can
    // still rule the window out.
    QList<AXElement> queue{*window};
    bool composer = false;
    for (qsizetype i = 0; i < queue.size() && i < 400; ++i) {
        // A copy, since appending the children below may move the queue's storage.
        const AXElement element = queue[i];
        const QString role = access.text(element, QString::fromLatin1(ax::role)).value_or(QString());
        if (role == QLatin1String("AXWebArea")) {
            const auto url = access.copyAttributeValue(element, QString::fromLatin1(ax::url));
            if (url && ChatGPTWindowReader::conversationIDFromURL(url->url().value_or(QUrl(url->text().value_or(QString())))))
                return false;
        }
        if (role == QLatin1String("AXTextArea")) {
            // A missing value counts as empty text. With an empty `text`, as in paste, a draft in
            // a text area that is reached makes the answer false.
            if (access.text(element, QString::fromLatin1(ax::value)).value_or(QString()).trimmed() != text)
                return false;
            composer = true;
        }
        queue += access.elements(element, QString::fromLatin1(ax::children));
    }
    return composer;
}

} // namespace morvick
