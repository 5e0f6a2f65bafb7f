#include "e2e/X11Harness.h"
#include "platform/linux/DesktopEntries.h"
#include "platform/linux/X11Desktop.h"
#include "platform/linux/X11Workspace.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstring>
#include <ctime>

#include <sys/resource.h>

#include <xcb/xcb.h>

namespace morvick {
namespace {

// What this thread has had so far: processor time in milliseconds, and how
// often it gave the processor up waiting (for the server, say) or had it
// taken away. A turn long on the clock but short in processor time, taken
// away rather than waiting, stood in a loaded machine's queue and did no
// work the dock could cut.
struct ThreadUse {
    double cpuMs = 0;
    long waits = 0, preemptions = 0;
    static ThreadUse now()
    {
        timespec cpu{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
        rusage usage{};
        getrusage(RUSAGE_THREAD, &usage);
        return {double(cpu.tv_sec) * 1e3 + double(cpu.tv_nsec) / 1e6, usage.ru_nvcsw, usage.ru_nivcsw};
    }
    ThreadUse since(const ThreadUse& start) const
    {
        return {cpuMs - start.cpuMs, waits - start.waits, preemptions - start.preemptions};
    }
};

// One virtual display with a window manager for every run. Windows are
// mapped only once the window manager answers: mapped before it manages
// windows, some would never be managed, nor listed.
e2e::X11Session* session()
{
    static std::unique_ptr<e2e::X11Session> shared = [] {
        QString error;
        std::unique_ptr<e2e::X11Session> started =
            e2e::X11Session::unavailable()
                ? nullptr
                : e2e::X11Session::start(QSize(1920, 1080), {{QRect(0, 0, 1920, 1080), true}}, &error);
        bool managing = false;
        for (int attempt = 0; started && attempt < 3 && !managing; ++attempt)
            managing = started->syncWindowManager();
        return managing ? std::move(started) : nullptr;
    }();
    return shared.get();
}

// A program's connection with windows of its own, each naming `pid`.
class WindowClient {
public:
    WindowClient(const QString& display, quint32 pid) : m_pid(pid)
    {
        m_connection = xcb_connect(display.toLatin1().constData(), nullptr);
        m_screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        const char name[] = "_NET_WM_PID";
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, quint16(std::strlen(name)), name), nullptr);
        m_pidProperty = reply ? reply->atom : XCB_ATOM_NONE;
        std::free(reply);
    }
    ~WindowClient() { xcb_disconnect(m_connection); }
    // `placed`: the window asks for its own position (as a program that
    // restores its windows does), so the window manager places nothing.
    void map(int index, bool placed)
    {
        const xcb_window_t window = xcb_generate_id(m_connection);
        const quint32 values[] = {m_screen->white_pixel};
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, window, m_screen->root, qint16(index % 40 * 20),
                          qint16(index % 30 * 20), 160, 100, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, m_screen->root_visual,
                          XCB_CW_BACK_PIXEL, values);
        const QByteArray title = "Window " + QByteArray::number(index);
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                            quint32(title.size()), title.constData());
        const char wmClass[] = "bench\0Bench";
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                            sizeof wmClass, wmClass);
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, m_pidProperty, XCB_ATOM_CARDINAL, 32, 1,
                            &m_pid);
        if (placed) {
            // WM_NORMAL_HINTS: the user's position and size.
            const quint32 hints[18] = {1u | 2u, quint32(index % 40 * 20), quint32(index % 30 * 20), 160, 100};
            xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NORMAL_HINTS,
                                 XCB_ATOM_WM_SIZE_HINTS, 32, 18, hints);
        }
        xcb_map_window(m_connection, window);
        xcb_flush(m_connection);
    }

private:
    xcb_connection_t* m_connection = nullptr;
    const xcb_screen_t* m_screen = nullptr;
    xcb_atom_t m_pidProperty = XCB_ATOM_NONE;
    quint32 m_pid = 0;
};

// Windows mapped while the workspace follows the desktop: how long until
// every one is listed, and the longest the main thread went without
// returning to its event loop meanwhile (the dock must answer within a
// frame, 16 ms). One client maps them all for one program (a process of
// this user), or each comes from a program of its own (a client and a
// process id each, none this user's, so each window stands alone). Windows
// that give their own position leave the window manager no placing to do:
// the time that takes is its own, not the dock's.
void BM_WindowsAppearing(benchmark::State& state)
{
    e2e::X11Session* x11 = session();
    if (!x11) {
        state.SkipWithError("Xvfb and openbox are needed");
        return;
    }
    const int count = int(state.range(0));
    const bool separate = state.range(1) != 0;
    const bool placed = state.range(2) != 0;
    QProcess program; // the one client's process
    program.start(QStringLiteral("sleep"), {QStringLiteral("600")});
    program.waitForStarted();
    double longest = 0, longestCpu = 0, listed = 0;
    ThreadUse longestUse;
    for (auto _ : state) {
        QTemporaryDir runtime;
        std::unique_ptr<X11Desktop> desktop = X11Desktop::connectTo(x11->display().toLocal8Bit());
        DesktopEntries entries({});
        X11Workspace workspace(*desktop, entries, runtime.filePath(QStringLiteral("windows")));
        std::vector<std::unique_ptr<WindowClient>> clients;
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < count; ++i) {
            if (separate || clients.empty())
                clients.push_back(std::make_unique<WindowClient>(x11->display(), separate ? 1 : quint32(program.processId())));
            clients.back()->map(i, placed);
        }
        double stall = 0, stallCpu = 0;
        ThreadUse stallUse;
        // Every window mapped and listed under its application.
        auto allListed = [&] {
            const QList<xcb_window_t> windows = x11->clientList();
            if (windows.size() < count)
                return false;
            return std::all_of(windows.cbegin(), windows.cend(), [&](xcb_window_t window) {
                return workspace.ownerOf(ClientWindowIdentity{window, 0, {}, {}}) != 0;
            });
        };
        // Each turn of the event loop timed by itself: the longest is how
        // long the dock could not answer. The listing is looked at every
        // few milliseconds, so the looking does not crowd the server.
        qint64 lookedAt = -1;
        for (;;) {
            const qint64 start = clock.nsecsElapsed();
            const ThreadUse startUse = ThreadUse::now();
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            const qint64 end = clock.nsecsElapsed();
            const ThreadUse use = ThreadUse::now().since(startUse);
            if (double(end - start) / 1e6 > stall) {
                stall = double(end - start) / 1e6;
                stallUse = use;
            }
            stallCpu = std::max(stallCpu, use.cpuMs);
            if (end - lookedAt >= 5'000'000) {
                lookedAt = end;
                if (allListed())
                    break;
            } else {
                QThread::usleep(200);
            }
            if (clock.elapsed() > 300'000) {
                state.SkipWithError("the windows were never all listed");
                break;
            }
        }
        listed = double(clock.nsecsElapsed()) / 1e6;
        longest = stall;
        longestCpu = stallCpu;
        longestUse = stallUse;
        state.SetIterationTime(listed / 1000);
        clients.clear(); // the windows go with their clients
        e2e::eventually([&] { return x11->clientList().isEmpty(); }, 60000);
    }
    program.kill();
    program.waitForFinished();
    state.counters["longest_stall_ms"] = longest;
    state.counters["longest_turn_cpu_ms"] = longestCpu;
    // The longest turn's own: its processor time, waits and preemptions.
    state.counters["stall_cpu_ms"] = longestUse.cpuMs;
    state.counters["stall_waits"] = double(longestUse.waits);
    state.counters["stall_preemptions"] = double(longestUse.preemptions);
    state.counters["all_listed_ms"] = listed;
}
BENCHMARK(BM_WindowsAppearing)
    ->ArgsProduct({{10, 100, 500}, {0, 1}, {0, 1}})
    ->ArgNames({"windows", "separate_clients", "placed"})
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace morvick
