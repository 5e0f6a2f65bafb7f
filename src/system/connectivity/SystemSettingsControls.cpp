/*
 * Keeps the state that one settings panel observes and runs the requests that change it. A refresh
 * asks the reader for a snapshot, publishes it unless a cancellation came in between, shares good
 * ones through a process-wide cache and then calls those who waited. Requests made during a
 * refresh collapse into one follow-up. Radio and device actions run one at a time and stay busy
 * through the refresh after them. The Location request is a chain of short timers: bring the
 * program forward, prompt, wait for the answer, refresh Wi-Fi. Generation and attempt counters let
 * late callbacks notice that their request was replaced.
 */
#include "system/connectivity/SystemSettingsControls.h"

#include "foundation/Clock.h"
#include "platform/LocationAuthorization.h"
#include "system/connectivity/SystemConnectivityReader.h"
#include "system/session/DesktopActivityGate.h"

#include <QGuiApplication>
#include <QHash>
#include <QLoggingCategory>

namespace morvick {

namespace {

Q_LOGGING_CATEGORY(lcWiFiAuthorization, "morvick.wifiauthorization")

// Main thread only.
QHash<SystemSettingsAction, SystemConnectivitySnapshot>& snapshotCache()
{
    // Built on first use and kept until the process exits. No lock guards it, hence the thread
    // rule above.
    static QHash<SystemSettingsAction, SystemConnectivitySnapshot> cache;
    return cache;
}

constexpr double activationPollSeconds = 0.05;
constexpr double answerPollSeconds = 0.1;
constexpr double disconnectPollSeconds = 0.25;
constexpr int disconnectPollRounds = 5;

} // namespace

// One pending Location request, shared by its timer callbacks. `cancelled` also stops a
// continuation that waits on a refresh, which cancelling `sleep` cannot reach; `attempt` tells
// finishAuthorization which request is ending.
struct SystemSettingsControls::AuthorizationTask {
    int attempt = 0;
    bool cancelled = false;
    TaskHandle sleep;
};

// Builds the real reader from the same dependencies and leaves the rest of the setup to the other
// constructor.
SystemSettingsControls::SystemSettingsControls(const Dependencies& dependencies, QObject* parent)
    : SystemSettingsControls(dependencies,
                             std::make_unique<SystemConnectivityReader>(dependencies.wifi, dependencies.bluetooth,
                                                                        dependencies.gate,
                                                                        dependencies.scheduler.clock()),
                             parent)
{
}

// Copying the dependencies copies references, so the objects behind them must outlive this one.
SystemSettingsControls::SystemSettingsControls(const Dependencies& dependencies,
                                               std::unique_ptr<SystemConnectivityReading> reader, QObject* parent)
    : NetworkAccessControls(parent), m_deps(dependencies), m_reader(std::move(reader))
{
    // Set in this object's own copy only. queryKeyboardModifiers asks for the keys held at this
    // moment, where keyboardModifiers would give the state as of the last event received.
    if (!m_deps.optionHeld)
        m_deps.optionHeld = [] { return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::AltModifier); };
    connect(&m_deps.location, &LocationAuthorization::authorizationChanged, this, [this] {
        QPointer<SystemSettingsControls> self(this);
        // The change is handled in a scheduled call, not inside the signal; the object may be gone
        // by then, hence the QPointer.
        m_deps.scheduler.after(this, 0.0, [self] {
            if (self)
                self->locationAuthorizationChanged();
        });
    });
    updateLocationState();
}

SystemSettingsControls::~SystemSettingsControls()
{
    // Stops the timer directly, because cancelAuthorizationTask would schedule new work for an
    // object that is being destroyed.
    if (m_authorizationTask)
        m_authorizationTask->sleep.cancel();
}

std::optional<SystemConnectivitySnapshot> SystemSettingsControls::cachedSnapshot(SystemSettingsAction action)
{
    const auto found = snapshotCache().constFind(action);
    return found == snapshotCache().cend() ? std::nullopt : std::optional(*found);
}

void SystemSettingsControls::clearSnapshotCacheForTesting() { snapshotCache().clear(); }

double SystemSettingsControls::now() const { return m_deps.scheduler.clock().continuousSeconds(); }

// Judges the values last stored by updateLocationState, so callers that need a current answer call
// that first.
bool SystemSettingsControls::isAuthorized() const
{
    return m_locationServicesEnabled && m_locationStatus == LocationAuthorization::authorized;
}

void SystemSettingsControls::setNetworkAccessWindowPresented(bool presented)
{
    set(m_networkAccessWindowPresented, presented);
}

void SystemSettingsControls::updateLocationState()
{
    set(m_locationStatus, m_deps.location.status());
    set(m_locationServicesEnabled, m_deps.location.servicesEnabled());
}

// --- Refresh ---

void SystemSettingsControls::refresh(SystemSettingsAction action, bool force, std::function<void()> done)
{
    // While suspended nothing is read or changed, but `done` still runs, before this call returns,
    // so that an action waiting on it can end.
    if (m_deps.gate.suspended()) {
        if (done)
            done();
        return;
    }
    // Only an object without a snapshot takes the cached one. With it in place, runRefresh also
    // skips its preliminary pass.
    if (!m_hasSnapshot) {
        if (const auto cached = cachedSnapshot(action)) {
            m_snapshot = *cached;
            m_hasSnapshot = true;
            notifyChanged();
        }
    }
    set(m_activeAction, std::optional(action));
    // Queued before the check below, so a caller that joins a running refresh waits for the
    // follow-up too.
    if (done)
        m_refreshWaiters.push_back(std::move(done));
    if (m_refreshing) {
        // The running refresh picks up the newest request, forced if any was.
        const bool forced = force || (m_pendingRefresh && m_pendingRefresh->force);
        // The newest action replaces the older one, but force sticks: a forced wifi request
        // followed by an unforced bluetooth one leaves {bluetooth, true}.
        m_pendingRefresh = PendingRefresh{action, forced};
        notifyChanged();
        return;
    }
    set(m_refreshing, true);
    set(m_pendingRefresh, std::nullopt);
    // Has to precede runRefresh, which takes the authorization from the stored values.
    updateLocationState();
    runRefresh(action, force, m_generation);
}

void SystemSettingsControls::runRefresh(SystemSettingsAction action, bool force, quint64 generation)
{
    // Fixed for the whole pass, so the full read uses this answer even if the permission changes
    // during the preliminary one.
    const bool authorized = isAuthorized();
    auto main = [this, action, force, generation, authorized] {
        m_reader->snapshot(
            this, action, authorized, force,
            [this, action, generation](Result<SystemConnectivitySnapshot> result) {
                // A failed read leaves the previous snapshot untouched, sets the error and still
                // marks a snapshot as present.
                if (result) {
                    // Drops a result that was overtaken by cancelActivity or that arrives while
                    // suspended.
                    if (m_generation == generation && !m_deps.gate.suspended()) {
                        m_snapshot = *result;
                        m_error = result->scanError;
                        m_hasSnapshot = true;
                        // A snapshot with a scan error is shown but not cached, so the next panel
                        // still starts from the last good one.
                        if (!result->scanError)
                            snapshotCache().insert(action, *result);
                        notifyChanged();
                    }
                } else if (m_generation == generation) {
                    set(m_error, std::optional(result.error().message));
                    set(m_hasSnapshot, true);
                }
                // The follow-up belongs to the same refresh: m_refreshing stays true and the
                // return skips finishRefresh, so the waiters are called once, after the last pass.
                if (m_pendingRefresh && m_generation == generation && !m_deps.gate.suspended()) {
                    const PendingRefresh next = *m_pendingRefresh;
                    m_pendingRefresh.reset();
                    notifyChanged();
                    updateLocationState();
                    runRefresh(next.action, next.force, m_generation);
                    return;
                }
                finishRefresh(generation);
            });
    };
    if (action == SystemSettingsAction::wifi && authorized && !m_hasSnapshot) {
        // The radio and the current network show while the scan runs.
        m_reader->snapshot(this, action, false, false,
                           [this, generation, main](Result<SystemConnectivitySnapshot> preliminary) {
                               if (preliminary && m_generation == generation && !m_deps.gate.suspended()) {
                                   m_snapshot = *preliminary;
                                   m_hasSnapshot = true;
                                   notifyChanged();
                               }
                               // Runs even if the preliminary read failed or is outdated, because
                               // only the callback of the full read leads to finishRefresh, which
                               // clears m_refreshing.
                               main();
                           });
        return;
    }
    main();
}

void SystemSettingsControls::finishRefresh(quint64 generation)
{
    set(m_refreshing, false);
    // Example: a refresh starts in generation 4, cancelActivity makes it 5, and a new request is
    // then parked as pending. The old callback cannot chain it, since 4 no longer matches, so it
    // is started from here as a refresh of its own.
    if (m_pendingRefresh && m_activeAction && m_generation != generation) {
        // Asked for after a cancellation, while the cancelled one still ran.
        const PendingRefresh next = *m_pendingRefresh;
        set(m_pendingRefresh, std::nullopt);
        QPointer<SystemSettingsControls> self(this);
        m_deps.scheduler.after(this, 0.0, [self, next] {
            if (self)
                self->refresh(next.action, next.force);
        });
    }
    // Swapped out first because a waiter may call refresh, which appends to m_refreshWaiters.
    // Looping over the member would break the iteration and could call the new refresh's waiters
    // too early.
    std::vector<std::function<void()>> waiters;
    waiters.swap(m_refreshWaiters);
    for (auto& waiter : waiters)
        waiter();
}

void SystemSettingsControls::cancelActivity()
{
    // Callbacks of the running refresh hold the older number and drop their results. m_refreshing
    // and the waiters are left alone, since those callbacks still reach finishRefresh.
    ++m_generation;
    m_activeAction.reset();
    m_pendingRefresh.reset();
    // An open access window keeps its Location request going. Otherwise raising the attempt voids
    // the finish that cancelAuthorizationTask has queued, and the fields it would have cleared are
    // cleared here at once.
    if (!m_networkAccessWindowPresented) {
        cancelAuthorizationTask();
        ++m_authorizationAttempt;
        m_authorizationTask.reset();
        m_requestingNetworkAccess = false;
    }
    notifyChanged();
}

// --- Location ---

void SystemSettingsControls::requestNetworkAccess()
{
    if (m_deps.gate.suspended() || m_requestingNetworkAccess)
        return;
    updateLocationState();
    qCInfo(lcWiFiAuthorization, "Wi-Fi access requested: authorization=%d servicesEnabled=%d active=%d",
           m_locationStatus, int(m_locationServicesEnabled), int(m_deps.location.isApplicationActive()));
    // The prompt is only for a permission not yet decided. If it is already granted, a forced scan
    // is all that is needed; if it was refused or Location Services are off, nothing is started.
    if (m_locationStatus == LocationAuthorization::notDetermined && m_locationServicesEnabled) {
        set(m_activeAction, std::optional(SystemSettingsAction::wifi));
        set(m_requestingNetworkAccess, true);
        set(m_networkAccessNeedsRetry, false);
        cancelAuthorizationTask();
        auto task = std::make_shared<AuthorizationTask>();
        task->attempt = ++m_authorizationAttempt;
        m_authorizationTask = task;
        notifyChanged();
        m_deps.location.activateApplication();
        QPointer<SystemSettingsControls> self(this);
        // One deadline for all polls: 2.0 s in steps of 0.05 s makes about 40 checks.
        const double deadline = now() + activationTimeout;
        task->sleep = m_deps.scheduler.after(this, 0.0, [self, task, deadline] {
            if (self)
                self->waitForActivation(task, deadline);
        });
    } else if (isAuthorized()) {
        QPointer<SystemSettingsControls> self(this);
        m_deps.scheduler.after(this, 0.0, [self] {
            if (self)
                self->refresh(SystemSettingsAction::wifi, true);
        });
    }
}

void SystemSettingsControls::waitForActivation(std::shared_ptr<AuthorizationTask> task, double deadline)
{
    // cancelAuthorizationTask has already queued the finish, so a cancelled step just stops.
    if (task->cancelled)
        return;
    if (m_deps.gate.suspended()) {
        finishAuthorization(task->attempt);
        return;
    }
    if (!m_deps.location.isApplicationActive() && now() < deadline) {
        QPointer<SystemSettingsControls> self(this);
        task->sleep = m_deps.scheduler.after(this, activationPollSeconds, [self, task, deadline] {
            if (self)
                self->waitForActivation(task, deadline);
        });
        return;
    }
    if (!m_deps.location.isApplicationActive()) {
        // The prompt only shows for the program in front.
        set(m_networkAccessNeedsRetry, true);
        qCWarning(lcWiFiAuthorization, "Wi-Fi location prompt deferred because Morvick could not become active");
        finishAuthorization(task->attempt);
        return;
    }
    // The permission may have been settled while the program came forward. Then no prompt is made,
    // and an active Wi-Fi panel is refreshed, forced only if access was granted; the request stays
    // open until that refresh ends.
    updateLocationState();
    if (m_locationStatus != LocationAuthorization::notDetermined) {
        if (m_activeAction == SystemSettingsAction::wifi) {
            QPointer<SystemSettingsControls> self(this);
            refresh(SystemSettingsAction::wifi, isAuthorized(), [self, task] {
                if (self && !task->cancelled)
                    self->finishAuthorization(task->attempt);
            });
            return;
        }
        finishAuthorization(task->attempt);
        return;
    }
    prompt(task);
}

void SystemSettingsControls::prompt(std::shared_ptr<AuthorizationTask> task)
{
    m_deps.location.requestWhenInUse();
    qCInfo(lcWiFiAuthorization, "Requested Wi-Fi location permission from the foreground");
    // Counted from the prompt, apart from the activation wait: 12.0 s in steps of 0.1 s makes
    // about 120 checks.
    const double deadline = now() + authorizationTimeout;
    QPointer<SystemSettingsControls> self(this);
    task->sleep = m_deps.scheduler.after(this, answerPollSeconds, [self, task, deadline] {
        if (self)
            self->waitForAnswer(task, deadline);
    });
}

void SystemSettingsControls::waitForAnswer(std::shared_ptr<AuthorizationTask> task, double deadline)
{
    if (task->cancelled)
        return;
    if (m_deps.gate.suspended()) {
        finishAuthorization(task->attempt);
        return;
    }
    updateLocationState();
    // This poll runs alongside the authorizationChanged signal. If the signal brings the answer
    // first, its handler cancels this timer.
    if (m_locationStatus == LocationAuthorization::notDetermined && now() < deadline) {
        QPointer<SystemSettingsControls> self(this);
        task->sleep = m_deps.scheduler.after(this, answerPollSeconds, [self, task, deadline] {
            if (self)
                self->waitForAnswer(task, deadline);
        });
        return;
    }
    set(m_networkAccessNeedsRetry, m_locationStatus == LocationAuthorization::notDetermined);
    qCInfo(lcWiFiAuthorization, "Wi-Fi permission request finished: authorization=%d needsRetry=%d", m_locationStatus,
           int(m_networkAccessNeedsRetry));
    // Reached with a decision or at the deadline. A refusal leaves the retry flag false and skips
    // the refresh; no answer in time leaves it true.
    if (m_activeAction == SystemSettingsAction::wifi && isAuthorized()) {
        QPointer<SystemSettingsControls> self(this);
        refresh(SystemSettingsAction::wifi, true, [self, task] {
            if (self && !task->cancelled)
                self->finishAuthorization(task->attempt);
        });
        return;
    }
    finishAuthorization(task->attempt);
}

void SystemSettingsControls::finishAuthorization(int attempt)
{
    // Example: cancelActivity queues finishAuthorization(3) and raises the counter to 4, so the
    // queued call returns here and cannot end a newer request.
    if (m_authorizationAttempt != attempt)
        return;
    set(m_requestingNetworkAccess, false);
    m_authorizationTask.reset();
}

void SystemSettingsControls::cancelAuthorizationTask()
{
    if (!m_authorizationTask)
        return;
    // Like an interrupted sleep: the request ends on the next turn, and only
    // when no newer request replaced it meanwhile.
    std::shared_ptr<AuthorizationTask> task = m_authorizationTask;
    task->cancelled = true;
    task->sleep.cancel();
    QPointer<SystemSettingsControls> self(this);
    m_deps.scheduler.after(this, 0.0, [self, attempt = task->attempt] {
        if (self)
            self->finishAuthorization(attempt);
    });
}

void SystemSettingsControls::locationAuthorizationChanged()
{
    // Taken before the update, because only the step from not authorized to authorized forces a
    // scan.
    const bool wasAuthorized = isAuthorized();
    updateLocationState();
    if (m_locationStatus != LocationAuthorization::notDetermined) {
        set(m_networkAccessNeedsRetry, false);
        cancelAuthorizationTask();
    }
    if (m_activeAction == SystemSettingsAction::wifi)
        refresh(SystemSettingsAction::wifi, !wasAuthorized && isAuthorized());
}

// --- Actions ---

bool SystemSettingsControls::beginAction()
{
    // A refused action leaves the earlier error in place; an accepted one clears it.
    if (m_busy || m_deps.optionHeld())
        return false;
    set(m_busy, true);
    set(m_error, std::nullopt);
    return true;
}

void SystemSettingsControls::failAction(const Error& error)
{
    set(m_error, std::optional(error.message));
    endAction();
}

void SystemSettingsControls::endAction() { set(m_busy, false); }

// The path is beginAction, the reader call and, on success, the follow-up, whose callback ends the
// busy state. `done` gets true once the call succeeded, even if the refresh after it left a
// message in m_error, and false if the call failed or was refused.
void SystemSettingsControls::act(std::function<void(std::function<void(Status)>)> call,
                                 std::function<void(std::function<void()>)> afterSuccess,
                                 std::function<void(bool)> done)
{
    if (!beginAction()) {
        if (done)
            done(false);
        return;
    }
    call([this, afterSuccess = std::move(afterSuccess), done](Status status) {
        if (!status) {
            failAction(status.error());
            if (done)
                done(false);
            return;
        }
        // Busy is cleared before `done` runs, so `done` may start the next action.
        afterSuccess([this, done] {
            endAction();
            if (done)
                done(true);
        });
    });
}

namespace {
// Fits a plain callback to act(); it then runs on success, failure and refusal alike.
std::function<void(bool)> ignoringResult(std::function<void()> done)
{
    return [done = std::move(done)](bool) {
        if (done)
            done();
    };
}
} // namespace

void SystemSettingsControls::setWiFiPower(bool on, std::function<void()> done)
{
    act([this, on](auto reply) { m_reader->setWiFiPower(this, on, std::move(reply)); },
        [this](auto finish) { refresh(SystemSettingsAction::wifi, true, std::move(finish)); },
        ignoringResult(std::move(done)));
}

void SystemSettingsControls::join(const WiFiNetworkSummary& network, const std::optional<QString>& password,
                                  std::function<void(bool)> done)
{
    // The network is addressed by `id`, not by the displayed name.
    act([this, id = network.id, password](auto reply) { m_reader->join(this, id, password, std::move(reply)); },
        [this](auto finish) { refresh(SystemSettingsAction::wifi, true, std::move(finish)); }, std::move(done));
}

void SystemSettingsControls::disconnectWiFi(std::function<void()> done)
{
    act([this](auto reply) { m_reader->disconnectWiFi(this, std::move(reply)); },
        [this](auto finish) { refresh(SystemSettingsAction::wifi, true, std::move(finish)); },
        ignoringResult(std::move(done)));
}

void SystemSettingsControls::toggleBluetoothConnection(const QString& deviceID, bool connected,
                                                       std::function<void()> done)
{
    // `connected` is the state before the toggle and does not reach the reader; it only picks the
    // follow-up, polling after a disconnect and a single refresh after a connect.
    act([this, deviceID](auto reply) { m_reader->toggleBluetoothConnection(this, deviceID, std::move(reply)); },
        [this, deviceID, connected](std::function<void()> finish) {
            if (connected)
                pollDisconnect(deviceID, 1, std::move(finish)); // a device takes a moment to let go
            else
                refresh(SystemSettingsAction::bluetooth, false, std::move(finish));
        },
        ignoringResult(std::move(done)));
}

// Waits 0.25 s, refreshes, then looks for the device listed as not connected; one missing from the
// list does not count as closed. After round 5, so at least 1.25 s of waiting, `finish` runs
// anyway, so that a device that holds on cannot keep the controls busy.
void SystemSettingsControls::pollDisconnect(QString deviceID, int round, std::function<void()> finish)
{
    QPointer<SystemSettingsControls> self(this);
    m_deps.scheduler.after(this, disconnectPollSeconds, [self, deviceID, round, finish] {
        if (!self)
            return;
        self->refresh(SystemSettingsAction::bluetooth, false, [self, deviceID, round, finish] {
            if (!self)
                return;
            const auto& devices = self->m_snapshot.devices;
            const bool closed = std::any_of(devices.cbegin(), devices.cend(), [&](const BluetoothDeviceSummary& d) {
                return d.id == deviceID && !d.connected;
            });
            if (closed || round >= disconnectPollRounds)
                finish();
            else
                self->pollDisconnect(deviceID, round + 1, finish);
        });
    });
}

} // namespace morvick
