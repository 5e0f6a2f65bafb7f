#include "platform/linux/TestCommandInput.h"

#include "platform/linux/X11EventLoopSync.h"

#include <QTimer>
#include <cstdio>
#include <unistd.h>

namespace morvick {

TestCommandInput::TestCommandInput(std::function<void(const QByteArray&)> command, QObject* parent)
    : QObject(parent)
    , m_command(std::move(command))
    , m_notifier(STDIN_FILENO, QSocketNotifier::Read)
    , m_sync(X11EventLoopSync::open())
{
    connect(&m_notifier, &QSocketNotifier::activated, this, &TestCommandInput::readAvailable);
}

TestCommandInput::~TestCommandInput() = default;

void TestCommandInput::say(const QByteArray& line)
{
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void TestCommandInput::readAvailable()
{
    char buffer[4096];
    const ssize_t count = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (count <= 0) {
        m_notifier.setEnabled(false);
        return;
    }
    m_input.append(buffer, count);
    for (qsizetype end = m_input.indexOf('\n'); end >= 0; end = m_input.indexOf('\n')) {
        const QByteArray line = m_input.left(end).trimmed();
        m_input.remove(0, end + 1);
        if (!line.isEmpty())
            run(line);
    }
}

void TestCommandInput::run(const QByteArray& line)
{
    if (line != "sync" && !line.startsWith("sync ")) {
        if (m_command)
            m_command(line);
        return;
    }
    const QByteArray token = line.mid(5);
    auto answer = [token] { say("synced " + token); };
    if (m_sync)
        m_sync->request(answer);
    else
        QTimer::singleShot(0, this, answer);
}

} // namespace morvick
