/*
 * Splits the bytes of a descriptor into lines and runs each one as a command. The notifier calls
 * readAvailable for each arrival; it joins the bytes to the kept start of a line, collects the
 * finished lines and passes them to run once its own state is settled. There, sync requests are
 * answered through say and the rest go to the callback.
 */
#include "platform/linux/TestCommandInput.h"

#include "platform/linux/X11EventLoopSync.h"

#include <QTimer>
#include <cstdio>
#include <unistd.h>

namespace morvick {

TestCommandInput::TestCommandInput(std::function<void(const QByteArray&)> command, QObject* parent, int fd)
    : QObject(parent)
    , m_command(std::move(command))
    , m_fd(fd)
    , m_notifier(fd, QSocketNotifier::Read)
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
    // One read for each activation; whatever is left over makes the notifier fire again.
    const ssize_t count = ::read(m_fd, buffer, sizeof buffer);
    if (count <= 0) {
        // At the end of input the descriptor stays readable, so an enabled notifier would fire
        // without end.
        m_notifier.setEnabled(false);
        return;
    }
    // Only the new bytes are looked through: what is kept holds no newline.
    const QByteArrayView chunk(buffer, count);
    QList<QByteArray> lines;
    qsizetype start = 0;
    // With "sy" kept, the chunk "nc 7\nfoo" finishes the line "sync 7" and leaves "foo" waiting.
    for (qsizetype end = chunk.indexOf('\n'); end >= 0; end = chunk.indexOf('\n', start)) {
        if (!m_dropping) {
            m_input.append(chunk.sliced(start, end - start));
            lines.append(m_input.trimmed());
        }
        m_input.clear();
        m_dropping = false;
        start = end + 1;
    }
    if (!m_dropping)
        m_input.append(chunk.sliced(start));
    if (m_input.size() > lineLimit) {
        m_input.clear();
        m_dropping = true;
    }
    // Run after the input is settled: a command may turn the event loop.
    for (const QByteArray& line : std::as_const(lines)) {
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
    // Skips the five characters of "sync "; a bare "sync" gives an empty token.
    const QByteArray token = line.mid(5);
    auto answer = [token] { say("synced " + token); };
    if (m_sync)
        m_sync->request(answer);
    else
        QTimer::singleShot(0, this, answer);
}

} // namespace morvick
