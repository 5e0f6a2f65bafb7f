/*
 * Measures a hook server under concurrent load over real loopback sockets. The server is started
 * first and polled until it has a port; then, in each iteration, client threads post the same
 * prebuilt request and time their replies. Latencies are merged after the threads are joined, so
 * the totals need no lock, and they are sorted once after the timed loop, before the percentiles
 * are read.
 */
#include "integrations/claude_code/ClaudeCodeHookServer.h"

#include <arpa/inet.h>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace morvick {
namespace {

const QString benchToken = QStringLiteral("0E9C1C8B-5B1B-4E7E-9A55-6C1D2B3A4F50");

// One hook post as the agent makes it: connect, send, read the reply to the
// close. Answers the seconds it took, or a negative number on failure.
double postOnce(quint16 port, const QByteArray& request)
{
    const auto start = std::chrono::steady_clock::now();
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // Without TCP_NODELAY the kernel could hold back a small segment to merge it with later data,
    // and that wait would count as latency.
    const int yes = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    ::send(fd, request.constData(), size_t(request.size()), MSG_NOSIGNAL);
    char chunk[512];
    qsizetype received = 0;
    // Content-Length is not parsed: the reply ends when the peer closes (recv answers 0), so the
    // server has to close the connection after replying. An error (-1) ends the loop too, and the
    // post counts as failed if no byte came before.
    while (true) {
        const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
        if (n <= 0)
            break;
        received += n;
    }
    ::close(fd);
    if (received == 0)
        return -1;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Hook events a second through the loopback endpoint, with 16 agents posting
// at once, and the time each waits for its reply (median and 99th percentile).
void BM_ClaudeCodeHookEvents(benchmark::State& state)
{
    constexpr int clients = 16;
    const int postsPerClient = int(state.range(0));
    ClaudeCodeHookServer server(benchToken, 0);
    std::atomic<qint64> delivered = 0;
    server.start([&](QByteArray, std::shared_ptr<ClaudeCodeHookReply>) { ++delivered; },
        [](bool, std::optional<QString>) {});
    while (server.boundPort() == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const quint16 port = server.boundPort();
    const QByteArray body = R"({"session_id":"bench","hook_event_name":"PreToolUse","tool_name":"Read",)"
                            R"("tool_input":{"file_path":"/work/src/main.cpp"},"cwd":"/work"})";
    const QByteArray request = "POST /event HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " + benchToken.toLatin1()
        + "\r\nContent-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;

    std::vector<double> latencies;
    qint64 failures = 0;
    for (auto _ : state) {
        // Sized before the threads start and not resized while they run, so thread c can fill
        // perClient[c] without a lock.
        std::vector<std::vector<double>> perClient(clients);
        std::vector<std::thread> threads;
        for (int c = 0; c < clients; ++c)
            threads.emplace_back([&, c] {
                perClient[c].reserve(size_t(postsPerClient));
                for (int i = 0; i < postsPerClient; ++i)
                    perClient[c].push_back(postOnce(port, request));
            });
        for (std::thread& thread : threads)
            thread.join();
        for (const auto& list : perClient)
            for (double seconds : list) {
                if (seconds < 0)
                    ++failures;
                else
                    latencies.push_back(seconds);
            }
    }
    std::sort(latencies.begin(), latencies.end());
    // Needs the sorted list. With 16 clients, 64 posts and 10 iterations there are 10,240 samples
    // if none fails: the median is index 5,120 and p99 index 10,137 (10,137.6 cut down). The min
    // keeps p = 1 inside the list.
    auto percentile = [&](double p) {
        return latencies.empty() ? 0.0 : latencies[std::min(latencies.size() - 1, size_t(p * double(latencies.size())))];
    };
    state.SetItemsProcessed(qint64(latencies.size()));
    state.counters["median_us"] = percentile(0.5) * 1e6;
    state.counters["p99_us"] = percentile(0.99) * 1e6;
    state.counters["failures"] = double(failures);
    state.counters["delivered"] = double(delivered.load());
}
// Real time, because the posting happens on the client threads while the main thread mostly waits
// in join.
BENCHMARK(BM_ClaudeCodeHookEvents)->Arg(64)->Iterations(10)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
} // namespace morvick
