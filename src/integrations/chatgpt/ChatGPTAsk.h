#pragma once

#include "foundation/Scheduler.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

namespace morvick {

class Accessibility;
class DesktopActivityGate;
class KeyEvents;
class Workspace;

// The clipboard as prompt sending uses it: what it holds, one text put in
// its place, and whether anybody wrote to it since.
class PromptClipboard {
public:
    // One item's data by type.
    using Snapshot = QList<QMap<QString, QByteArray>>;
    virtual ~PromptClipboard() = default;
    virtual Snapshot snapshot() const = 0;
    // Replaces the contents with `text`, marked as short-lived so that
    // clipboard managers leave it out.
    virtual void writeTransient(const QString& text) = 0;
    virtual void restore(const Snapshot& snapshot) = 0;
    // Counts every change of the contents, ours and others'.
    virtual quint64 changeCount() const = 0;
    // The desktop's clipboard.
    static PromptClipboard& system();
    static constexpr const char* transientType = "org.nspasteboard.TransientType";
};

// Sends a prompt to the ChatGPT application as a new chat, the way a person
// would: brings it forward, opens a new chat, pastes the prompt, presses
// Return, and puts the clipboard back as it was.
class ChatGPTAsk : public QObject {
    Q_OBJECT
public:
    struct Dependencies {
        Workspace& workspace;
        Accessibility& accessibility;
        KeyEvents& keyEvents;
        Scheduler& scheduler;
        const DesktopActivityGate& gate;
        PromptClipboard& clipboard;
    };
    // The ChatGPT application itself (the prompt field is offered only to it).
    static const QStringList& bundleIdentifiers();

    static constexpr double newChatWait = 0.45;
    static constexpr double pasteWait = 0.18;
    static constexpr double sendWait = 0.5;
    static constexpr double activationCheck = 0.02;
    static constexpr int activationChecks = 60;

    // None on success (or when nothing was to be sent), else what to tell
    // the user. The clipboard is put back on every path once it was replaced.
    using Done = std::function<void(std::optional<QString>)>;
    static void send(const Dependencies& deps, const QString& prompt, const QString& applicationPath, Done done);

    static QString accessibilityFailure();
    static QString activationFailure();
    static QString newChatFailure();

private:
    ChatGPTAsk(const Dependencies& deps, QString prompt, Done done);
    void opened(int pid);
    void waitForActivation(int checks);
    void newChat();
    void paste();
    void press();
    void restoreClipboard();
    void finish(std::optional<QString> failure);
    void postKey(quint16 keyCode, bool command);
    // The front window shows a new chat whose message field holds exactly `text`.
    bool showsNewChat(const QString& text) const;

    Dependencies m_deps;
    QString m_prompt;
    Done m_done;
    int m_pid = 0;
    std::optional<PromptClipboard::Snapshot> m_saved;
    quint64 m_changeCount = 0;
    ScopedTask m_wait;
};

} // namespace morvick
