#pragma once

#include "system/windows/DockWindowReservation.h"
#include "system/windows/WindowFitGuard.h"
#include "platform/Accessibility.h"
#include "platform/WindowList.h"

#include "system/windows/WindowQueue.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace morvick {

class DesktopActivityGate;
class Scheduler;

// The result of fitting one window.
struct WindowFitOutcome {
    enum class Kind { notNeeded, skipped, failed, fitted };
    Kind kind = Kind::skipped;
    // For `fitted`: where the window stayed when it did not take the frame.
    std::optional<Rect> stayedAt;
    bool operator==(const WindowFitOutcome&) const = default;
};

// Moves and resizes other applications' windows so they stay out of the
// dock's strips: it follows the frontmost application's focused window
// through an accessibility observer of its own and refits it when it moves,
// fits the windows the reservation service names, and sweeps the screen once
// after a drag. A window whose application keeps putting it back is tried a
// few times, once more a little later, and then left alone. All state lives
// on its own queue ("Morvick.window-reservation").
class WindowReservationWorker final : public QObject {
    Q_OBJECT
public:
    WindowQueue& queue() { return *m_queue; }
    RetiredObservers& retiredObservers() { return m_retired; }
    struct Dependencies {
        Accessibility& accessibility;
        const WindowList& windowList;
        const DesktopActivityGate& gate;
        Scheduler& scheduler;
        int ownPid = 0;
        // Whether the left mouse button is down now; callable on any thread.
        std::function<bool()> leftButtonDown = {};
        // The bundle identifier the workspace lists a process under now
        // (empty for none); main thread.
        std::function<QString(int pid)> bundleIdentifierOf = {};
    };

    static constexpr double messagingTimeout = 0.08;
    static constexpr double passDelay = 0.2;
    static constexpr double lateRetryDelay = 1.2;
    static constexpr double sweepDelay = 0.7;
    static constexpr double registrationRetryDelay = 0.5;
    static constexpr int sweepOwnerLimit = 4;
    static constexpr int lastFitLimit = 64;
    static constexpr double putBackWindow = 1.0;      // seconds after a fit that a return counts
    static constexpr double guardPutBackWindow = 3.0; // the same, for the guard

    explicit WindowReservationWorker(Dependencies dependencies, QObject* parent = nullptr);
    // Forgets the followed application synchronously.
    ~WindowReservationWorker() override;

    // Main thread. `identifiers` names the bundle identifier of each running
    // process, for the exclusions.
    void update(const QList<DockWindowReservation>& reservations, std::optional<int> pid,
                const QSet<QString>& exclusions, const QHash<int, QString>& identifiers);
    void stop();
    // The dock left: every window this worker trimmed and that still stands
    // where it was put gets its own frame back.
    void release();
    void setInteracting(bool interacting);
    // Any thread.
    void fitWindows(const QList<std::pair<int, AXElement>>& windows);
    // Main thread.
    void handleWindowEvent(int pid, const AXElement& window, bool isMove);

    // The asked frame: the fitted frame pulled a point further from the dock.
    static Rect askedFrame(const Rect& fitted, DockPosition edge);
    // "(x, y, w, h)" as the log writes rectangles.
    static QString describe(const Rect& rect);

    // For tests.
    void waitForIdle();
    std::optional<int> followedPid();
    std::optional<AXElement> followedWindow();
    bool isInteracting();

private:
    // Queue-only below.
    void follow(int pid);
    void forget();
    void registerObserver(int attempts);
    void refocus();
    void schedulePass();
    void fitFollowedWindow();
    void lateRetry();
    WindowFitOutcome fit(const AXElement& window, bool countsPutBacks);
    void sweep(const QList<WindowInfo>& windows);
    bool isExcluded(int pid) const;
    void noteIdentifier(int pid, const QString& identifier);
    std::optional<Rect> readFrame(const AXElement& element);
    QString windowKey(const AXElement& element) const;
    void clearRefusal();
    void cancelPending() { ++m_pendingToken; }
    void schedulePending(double seconds, void (WindowReservationWorker::*step)());
    void later(double seconds, std::function<void()> job);
    double monotonicNow() const;
    double wallNow() const;

    Dependencies m_deps;
    QList<DockWindowReservation> m_reservations;
    std::unique_ptr<AXObserver> m_observer;
    std::optional<AXElement> m_application;
    std::optional<AXElement> m_window;
    std::optional<int> m_pid;
    quint64 m_pendingToken = 0;
    bool m_interacting = false;
    std::optional<Rect> m_refusedFrame;
    bool m_adjustmentFailed = false;
    struct LastFit {
        Rect from;
        double at = 0;
    };
    std::optional<LastFit> m_lastFit;
    int m_putBack = 0;
    bool m_lateRetried = false;
    QSet<QString> m_exclusions;
    QHash<int, QString> m_identifiers;
    WindowFitGuard m_guard;
    QHash<QString, LastFit> m_lastFits;
    // The windows trimmed, oldest first: where each stood before and where
    // it was asked to go.
    struct Trimmed {
        AXElement window;
        Rect original;
        Rect asked;
        // The read straight after the ask still showed the old frame: where
        // the window settles is learnt later (a window manager applies the
        // size asynchronously, a terminal rounds it to whole cells).
        bool settling = false;
    };
    static bool settledAt(const Trimmed& entry, const Rect& frame);
    QList<Trimmed> m_trimmed;
    static constexpr int trimmedLimit = 64;
    RetiredObservers m_retired;
    // Declared last: destroyed first.
    std::unique_ptr<WindowQueue> m_queue;
};

} // namespace morvick
