#pragma once

#include "system/windows/DockWindowReservation.h"
#include "platform/Accessibility.h"
#include "platform/WindowList.h"

#include "system/windows/WindowQueue.h"

#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QSet>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace morvick {

class DesktopActivityGate;
class Scheduler;
class Workspace;
struct RunningApplicationInfo;

// Follows the windows of every regular application but this one through
// per-application accessibility observers and turns their notifications into
// window events for one handler. Its state lives on a serial queue of its own
// ("Morvick.window-observer"); observers deliver on the main thread and only
// hand the notification over to that queue. The handler and the completions
// of the two queries run on the queue, so their owners hop to the main
// thread themselves. Owned by the window reservation service (no frames)
// and by the shelf overlap monitor (with frames).
class WindowObserverHub : public QObject {
    Q_OBJECT
public:
    WindowQueue& queue() { return *m_queue; }
    RetiredObservers& retiredObservers() { return m_retired; }
    struct WindowEvent {
        enum class Kind { created, deminiaturized, moved, resized, focused, destroyed, miniaturized };
        int pid = 0;
        std::optional<QString> bundleIdentifier;
        AXElement window;
        Kind kind = Kind::focused;
        std::optional<Rect> frame; // window-server coordinates
        bool fullScreen = false;
    };
    using Handler = std::function<void(const WindowEvent&)>;
    using OverlapCompletion = std::function<void(QList<std::pair<int, AXElement>>)>;

    // What the hub reads besides accessibility. Without a workspace it tracks
    // nothing (only the focused-window query answers); without a window list
    // the overlap query answers empty; without a scheduler registrations are
    // not retried.
    struct Dependencies {
        Accessibility& accessibility;
        Workspace* workspace = nullptr;
        const WindowList* windowList = nullptr;
        const DesktopActivityGate* gate = nullptr;
        Scheduler* scheduler = nullptr;
        int ownPid = 0;
    };

    static constexpr double messagingTimeout = 0.05;
    static constexpr int windowLimit = 64;
    static constexpr double registrationRetryDelay = 0.5;
    static constexpr int registrationAttempts = 3;

    explicit WindowObserverHub(Accessibility& accessibility, QObject* parent = nullptr);
    explicit WindowObserverHub(Dependencies dependencies, QObject* parent = nullptr);
    // Stops, synchronously: no handler or completion runs after this.
    ~WindowObserverHub() override;

    // Starts (or, when started, only replaces the strips, exclusions, frame
    // reporting and handler).
    virtual void begin(const QList<DockWindowReservation>& reservations, const QSet<QString>& exclusions,
                       Handler handler, bool reportsFrames);
    // New strips; applications whose exclusion changed are untracked or tracked.
    virtual void start(const QList<DockWindowReservation>& reservations, const QSet<QString>& exclusions);
    // Untracks everything and drops the handler at once.
    virtual void stop();

    // The application's focused window, with its frame and full-screen flag;
    // none when it has no readable one.
    virtual void reportFocusedWindow(int pid, std::function<void(std::optional<WindowEvent>)> handler);
    // The on-screen windows of other applications that cross a strip.
    void overlappingWindows(OverlapCompletion completion);

    // Hands an event to the handler, as the observers do.
    void deliver(const WindowEvent& event);

    bool isObserving() const;
    QList<DockWindowReservation> reservations() const;
    // For tests: the tracked processes, and the windows followed for moves.
    QList<int> trackedProcesses();
    QList<AXElement> followedWindows(int pid);
    // Blocks until the queue has run everything posted so far.
    void waitForIdle();

    // Whether a frame crosses any strip by more than a point.
    static bool overlapsStrips(const Rect& frame, const QList<DockWindowReservation>& reservations);
    // The strip of screen a reservation keeps clear, in its own coordinates.
    static Rect stripOf(const DockWindowReservation& reservation);

protected:
    Accessibility& m_accessibility;
    std::atomic<bool> m_reportsFrames = false;

private:
    struct TrackedApp;
    struct Launch {
        int pid = 0;
        QString bundleIdentifier;
        bool regular = false;
    };

    static Launch launchOf(const RunningApplicationInfo& application);
    QList<Launch> regularApplications() const;
    void connectWorkspace();
    // Queue-only below.
    void track(const Launch& application, bool launched);
    void untrack(int pid);
    void registerApp(const std::shared_ptr<TrackedApp>& app, bool launched, int attempts);
    void watch(const AXElement& window, TrackedApp& app);
    void focus(const AXElement& window, TrackedApp& app);
    void follow(const AXElement& window, TrackedApp& app);
    void unfollow(const AXElement& window, TrackedApp& app);
    void handleNotification(const AXElement& element, const QString& name);
    void emitEvent(WindowEvent::Kind kind, const AXElement& window, const TrackedApp& app);
    std::optional<Rect> readFrame(const AXElement& element);
    void callHandler(const WindowEvent& event);
    void later(double seconds, std::function<void()> job);
    bool suspended() const;

    Dependencies m_deps;
    // Queue state.
    QList<DockWindowReservation> m_reservations;
    QSet<QString> m_exclusions;
    QHash<int, std::shared_ptr<TrackedApp>> m_apps;
    bool m_started = false;
    // Main-thread state.
    QList<QMetaObject::Connection> m_workspaceObservers;
    // The handler is swapped and called under this lock, so stop() returns
    // only once no call is under way and none can begin.
    mutable std::mutex m_handlerLock;
    Handler m_handler;
    bool m_observing = false;
    RetiredObservers m_retired;
    // Declared last: destroyed first, so no queued job outlives the fields.
    std::unique_ptr<WindowQueue> m_queue;
};

} // namespace morvick
