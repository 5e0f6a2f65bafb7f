#include "platform/linux/TestCommandInput.h"

#include "support/TestSupport.h"

#include <QCoreApplication>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace morvick {
namespace {

// Input without a newline is kept only up to the limit: a line that outgrows
// it is dropped whole, and the next line is taken as usual.
TEST(TestCommandInput, KeepsNoMoreThanOneLineOfInput)
{
    struct Pipe {
        int fds[2] = {-1, -1};
        ~Pipe()
        {
            ::close(fds[0]);
            ::close(fds[1]);
        }
    } ends; // closed after the input that reads it
    ASSERT_EQ(::pipe2(ends.fds, O_CLOEXEC | O_NONBLOCK), 0);
    const int* pipe = ends.fds;
    QList<QByteArray> lines;
    TestCommandInput input([&](const QByteArray& line) { lines.append(line); }, nullptr, pipe[0]);
    const auto send = [&](const QByteArray& bytes) {
        for (qsizetype sent = 0; sent < bytes.size();) {
            const ssize_t n = ::write(pipe[1], bytes.constData() + sent, size_t(bytes.size() - sent));
            if (n > 0)
                sent += n;
            QCoreApplication::processEvents();
        }
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
    };
    send("first\nsec");
    send("ond\n  \n");
    EXPECT_EQ(lines, (QList<QByteArray>{"first", "second"}));
    send(QByteArray(TestCommandInput::lineLimit * 4, 'x'));
    EXPECT_LE(input.pendingBytes(), TestCommandInput::lineLimit + 4096);
    send("still the long line\nthird\n");
    ASSERT_TRUE(test::waitUntil([&] { return lines.size() == 3; }));
    EXPECT_EQ(lines.last(), "third");
    EXPECT_EQ(input.pendingBytes(), 0);
}

} // namespace
} // namespace morvick
