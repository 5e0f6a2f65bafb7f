#pragma once

#include <QByteArray>
#include <QObject>
#include <QSocketNotifier>
#include <functional>
#include <memory>

namespace morvick {

class X11EventLoopSync;

// For end-to-end tests that drive a running program: reads standard input
// line by line. "sync <token>" is answered on standard output with
// "synced <token>" once the program has handled what the window system had
// sent it and the work that started (X11EventLoopSync; elsewhere after a turn
// of the event loop); every other line goes to `command`. Main thread.
class TestCommandInput final : public QObject {
    Q_OBJECT
public:
    // The longest line taken; a longer one is dropped whole, up to its newline.
    static constexpr qsizetype lineLimit = 64 * 1024;

    // Reads `fd`: standard input unless a test gives another.
    explicit TestCommandInput(std::function<void(const QByteArray& line)> command, QObject* parent = nullptr,
                              int fd = 0);
    ~TestCommandInput() override;

    // Writes one line to standard output at once.
    static void say(const QByteArray& line);
    // What is kept of a line whose newline has not come yet.
    qsizetype pendingBytes() const { return m_input.size(); }

private:
    void readAvailable();
    void run(const QByteArray& line);

    std::function<void(const QByteArray&)> m_command;
    int m_fd;
    QSocketNotifier m_notifier;
    std::unique_ptr<X11EventLoopSync> m_sync;
    // The start of a line whose newline has not come yet: no newline in it.
    QByteArray m_input;
    // Within a line that outgrew the limit: bytes go until its newline.
    bool m_dropping = false;
};

} // namespace morvick
