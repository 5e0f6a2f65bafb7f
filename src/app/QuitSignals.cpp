/*
 * Turns SIGTERM and SIGINT into bytes for two readers: a socket pair the event loop drains and a
 * pipe the detached watchdog thread polls. The handler records the signal and writes, leaving
 * decisions to the readers. Once the event loop's reader sets signalTaken, the timed ending is
 * off; otherwise the watchdog lets the grace run out, calls the last resort and re-raises the
 * signal. install() comes first, since deliverTo() returns without effect while there are no
 * sockets.
 */
#include "app/QuitSignals.h"

#include <QObject>
#include <QSocketNotifier>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace morvick {

namespace {

int sockets[2] = {-1, -1};
// Wakes the watchdog: each signal writes a byte.
int watchPipe[2] = {-1, -1};
volatile std::sig_atomic_t lastSignal = 0;
volatile std::sig_atomic_t signalCount = 0;

// What the watchdog knows of the main thread.
std::atomic<bool> loopExpected = false;
std::atomic<bool> signalTaken = false;
std::atomic<std::int64_t> loopExpectedSince = 0; // steady milliseconds
std::atomic<std::int64_t> graceMs = -1; // none: no watchdog yet

std::mutex lastResortMutex;
std::function<void()> lastResortSave;

// Time the last resort has before the process ends regardless.
constexpr unsigned lastResortSeconds = 5;

std::int64_t steadyMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void forward(int signal)
{
    // The writes below may change errno, which the interrupted code may be about to test.
    const int saved = errno;
    lastSignal = signal;
    signalCount = signalCount + 1;
    const char byte = 1;
    // Both channels are non-blocking, so a full one loses the byte instead of hanging the handler;
    // bytes already queued still wake the reader.
    [[maybe_unused]] const auto written = ::write(sockets[0], &byte, 1);
    if (watchPipe[1] >= 0)
        [[maybe_unused]] const auto woken = ::write(watchPipe[1], &byte, 1);
    errno = saved;
}

[[noreturn]] void endByTheSignal()
{
    {
        std::lock_guard lock(lastResortMutex);
        if (lastResortSave) {
            // Should saving hang too, the alarm's default action ends the process.
            ::alarm(lastResortSeconds);
            lastResortSave();
        }
    }
    const int signal = lastSignal != 0 ? int(lastSignal) : SIGTERM;
    ::signal(signal, SIG_DFL);
    ::raise(signal);
    ::_exit(128 + signal);
}

void watch()
{
    std::int64_t firstSeen = -1;
    for (;;) {
        int timeout = -1;
        if (firstSeen >= 0 && !signalTaken && loopExpected && graceMs >= 0) {
            // Counts from the later of the two moments: a signal seen at 1000 ms and a loop
            // expected from 4000 ms, with a grace of 10000, end at 14000, so a pass at 5000 polls
            // for 9000.
            const std::int64_t since = std::max(firstSeen, loopExpectedSince.load());
            timeout = int(std::max<std::int64_t>(0, since + graceMs - steadyMs()));
            if (timeout == 0) {
                std::fputs("morvick: the main thread did not take the signal in time: ending now\n", stderr);
                endByTheSignal();
            }
        } else if (firstSeen >= 0 && !signalTaken) {
            timeout = 100; // for the loop to be expected, or the watchdog set
        }
        pollfd entry{watchPipe[0], POLLIN, 0};
        if (::poll(&entry, 1, timeout) > 0) {
            char bytes[16];
            [[maybe_unused]] const auto read = ::read(watchPipe[0], bytes, sizeof bytes);
        }
        // Goes by the count rather than the bytes read, and ignores signalTaken: a shutdown that
        // began and then hung can still be ended.
        if (signalCount >= 2) {
            std::fputs("morvick: a second signal: ending now\n", stderr);
            endByTheSignal();
        }
        if (signalCount >= 1 && firstSeen < 0)
            firstSeen = steadyMs();
    }
}

} // namespace

bool QuitSignals::install()
{
    if (sockets[0] >= 0)
        return true;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, sockets) != 0)
        return false;
    if (::pipe2(watchPipe, O_CLOEXEC | O_NONBLOCK) == 0) {
        // Its own thread, so that nothing the main thread does can stop it.
        std::thread(watch).detach();
    }
    // Installed last, as forward() writes to descriptors that must exist by then.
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
        // Emptying the socket folds signals that queued up together into one quit().
        while (::read(sockets[1], bytes, sizeof bytes) > 0)
            received = true;
        if (received) {
            signalTaken = true;
            quit();
        }
    });
    // Stored before the flag, so a watchdog that sees loopExpected also sees its start time.
    loopExpectedSince = steadyMs();
    loopExpected = true;
}

void QuitSignals::setWatchdog(double graceSeconds, std::function<void()> lastResort)
{
    {
        std::lock_guard lock(lastResortMutex);
        lastResortSave = std::move(lastResort);
    }
    graceMs = std::int64_t(std::max(0.0, graceSeconds) * 1000);
    if (watchPipe[1] >= 0) {
        const char byte = 0;
        [[maybe_unused]] const auto woken = ::write(watchPipe[1], &byte, 1);
    }
}

void QuitSignals::disarm()
{
    // Waits for a last resort already running, so after the return nothing it uses is still being
    // touched.
    std::lock_guard lock(lastResortMutex);
    lastResortSave = nullptr;
}

void QuitSignals::restoreDefault()
{
    ::signal(SIGTERM, SIG_DFL);
    ::signal(SIGINT, SIG_DFL);
    if (lastSignal != 0)
        ::raise(lastSignal);
}

} // namespace morvick
