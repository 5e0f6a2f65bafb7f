#pragma once

#include "foundation/Scheduler.h"
#include "platform/Accessibility.h"

#include <QHash>
#include <QObject>
#include <QStringList>
#include <functional>

namespace morvick {

class SimAccessibilityWorld;

// The ChatGPT application on the simulated desktop: one window with a sidebar
// of conversations, a message field and its buttons, shown through
// Accessibility. It answers the keys a person would press: Command-N opens a
// new chat, Command-V pastes, Return sends; a sent prompt becomes a
// conversation whose reply is written for a while, then finished.
class SimChatGPT : public QObject {
    Q_OBJECT
public:
    static constexpr double defaultReplySeconds = 3.0;

    SimChatGPT(SimAccessibilityWorld& world, Scheduler& scheduler, QObject* parent = nullptr);
    ~SimChatGPT() override;

    // Builds the window of the running application `pid`.
    void install(int pid);
    // Where a paste takes its text from.
    void setPasteSource(std::function<QString()> source) { m_paste = std::move(source); }
    // A key sent to the application.
    void keyPressed(quint16 keyCode, bool down, bool command);

    // A conversation in the sidebar (none open).
    QString addConversation(const QString& title);
    // The conversation opens in the window.
    void open(const QString& id);
    // Command-N is ignored (the open chat stays in front).
    void setIgnoresNewChat(bool ignores) { m_ignoresNewChat = ignores; }
    // The open conversation asks the user a question until it is answered.
    void askQuestion(const QString& question);
    void answerQuestion();
    void setReplySeconds(double seconds) { m_replySeconds = seconds; }

    QString composerText() const;
    QStringList sentPrompts() const { return m_sent; }
    QString openConversation() const { return m_open; }
    bool isWriting() const { return m_stop.isValid(); }

private:
    void showChat(const QString& id, const QString& title);
    void startReply();
    void finishReply();
    void setResponseActions(bool shown);

    SimAccessibilityWorld& m_world;
    Scheduler& m_scheduler;
    std::function<QString()> m_paste;
    int m_pid = 0;
    AXElement m_window, m_sidebar, m_webArea, m_composer, m_send, m_stop, m_request;
    QList<AXElement> m_actions;
    QHash<QString, AXElement> m_rows;
    QHash<QString, QString> m_titles;
    QString m_open;
    QStringList m_sent;
    bool m_ignoresNewChat = false;
    double m_replySeconds = defaultReplySeconds;
    int m_next = 1;
    ScopedTask m_reply;
};

} // namespace morvick
