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
    explicit TestCommandInput(std::function<void(const QByteArray& line)> command, QObject* parent = nullptr);
    ~TestCommandInput() override;

    // Writes one line to standard output at once.
    static void say(const QByteArray& line);

private:
    void readAvailable();
    void run(const QByteArray& line);

    std::function<void(const QByteArray&)> m_command;
    QSocketNotifier m_notifier;
    std::unique_ptr<X11EventLoopSync> m_sync;
    QByteArray m_input;
};

} // namespace morvick
