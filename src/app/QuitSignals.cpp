#include "app/QuitSignals.h"

#include <QObject>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace morvick {

namespace {

int sockets[2] = {-1, -1};
volatile std::sig_atomic_t lastSignal = 0;

void forward(int signal)
{
    const int saved = errno;
    lastSignal = signal;
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(sockets[0], &byte, 1);
    errno = saved;
}

} // namespace

bool QuitSignals::install()
{
    if (sockets[0] >= 0)
        return true;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, sockets) != 0)
        return false;
    struct sigaction action = {};
    action.sa_handler = forward;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
    return true;
}

void QuitSignals::deliverTo(QObject* context, std::function<void()> quit)
{
    if (sockets[1] < 0)
        return;
    auto* notifier = new QSocketNotifier(sockets[1], QSocketNotifier::Read, context);
    QObject::connect(notifier, &QSocketNotifier::activated, context, [quit = std::move(quit)] {
        char bytes[16];
        bool received = false;
        while (::read(sockets[1], bytes, sizeof bytes) > 0)
            received = true;
        if (received)
            quit();
    });
}

void QuitSignals::restoreDefault()
{
    ::signal(SIGTERM, SIG_DFL);
    ::signal(SIGINT, SIG_DFL);
    if (lastSignal != 0)
        ::raise(lastSignal);
}

} // namespace morvick
