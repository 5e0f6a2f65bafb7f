#include "foundation/Scheduler.h"

#include "foundation/Clock.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace morvick {

struct TaskHandle::State {
    bool cancelled = false;
    // A one-shot task that has run.
    bool finished = false;
    // A null owner means "no owner"; a set one must still be alive to run.
    bool hasOwner = false;
    QPointer<QObject> owner;
    QPointer<QTimer> timer;

    bool isLive() const { return !cancelled && !finished && (!hasOwner || owner); }
};

void TaskHandle::cancel()
{
    if (!m_state)
        return;
    m_state->cancelled = true;
    if (QTimer* timer = m_state->timer) {
        timer->stop();
        // deleteLater: cancel() may be called from inside the timer's own slot.
        timer->deleteLater();
    }
}

bool TaskHandle::isActive() const
{
    return m_state && m_state->isLive();
}

namespace {

std::shared_ptr<TaskHandle::State> makeState(QObject* owner)
{
    auto state = std::make_shared<TaskHandle::State>();
    state->hasOwner = owner != nullptr;
    state->owner = owner;
    return state;
}

// Shortest interval a repeating task may have: anything less would spin.
constexpr double minimumRepeatInterval = 0.001;

double sanitisedDelay(double seconds)
{
    if (!std::isfinite(seconds))
        return seconds > 0 ? double(std::numeric_limits<int>::max()) / 1000.0 : 0.0;
    return std::max(seconds, 0.0);
}

int toMilliseconds(double seconds)
{
    // Round up so a task never fires before it is due.
    const double ms = std::ceil(sanitisedDelay(seconds) * 1000.0);
    return int(std::min(ms, double(std::numeric_limits<int>::max())));
}

Qt::TimerType timerTypeFor(double interval, double tolerance)
{
    if (!(tolerance > 0.0))
        return Qt::PreciseTimer;
    // Qt's coarse timers may be off by up to 5% of the interval, very coarse
    // ones by up to half a second.
    if (tolerance >= 1.0 && interval >= 2.0)
        return Qt::VeryCoarseTimer;
    if (tolerance >= 0.05 * interval)
        return Qt::CoarseTimer;
    return Qt::PreciseTimer;
}

} // namespace

// ---- QtScheduler -----------------------------------------------------------

QtScheduler::QtScheduler(const Clock& clock)
    : m_clock(clock)
{
}

QtScheduler& QtScheduler::shared()
{
    static QtScheduler scheduler(SystemClock::shared());
    return scheduler;
}

namespace {

TaskHandle startTimer(
    QObject* owner, double seconds, bool repeating, std::function<void()> work, double tolerance)
{
    auto state = makeState(owner);
    auto* timer = new QTimer;
    // The timer is not the owner's child, so work that destroys the owner does
    // not destroy the timer under its own slot; it follows the owner instead.
    if (QCoreApplication* app = QCoreApplication::instance();
        app && app->thread() == QThread::currentThread())
        timer->setParent(app);
    if (owner)
        QObject::connect(owner, &QObject::destroyed, timer, &QObject::deleteLater);

    timer->setSingleShot(!repeating);
    timer->setInterval(toMilliseconds(seconds));
    timer->setTimerType(timerTypeFor(seconds, tolerance));
    state->timer = timer;

    QObject::connect(timer, &QTimer::timeout, timer, [timer, repeating, state, work = std::move(work)]() {
        if (!state->isLive()) {
            timer->stop();
            timer->deleteLater();
            return;
        }
        if (!repeating) {
            state->finished = true;
            timer->deleteLater();
        }
        // The timer holds the work: keep a copy alive in case
        // the work cancels its own task.
        auto keep = work;
        keep();
    });
    timer->start();
    return TaskHandle(std::move(state));
}

} // namespace

TaskHandle QtScheduler::after(QObject* owner, double seconds, std::function<void()> work, double tolerance)
{
    return startTimer(owner, seconds, false, std::move(work), tolerance);
}

TaskHandle QtScheduler::every(QObject* owner, double interval, std::function<void()> work, double tolerance)
{
    return startTimer(
        owner, std::max(sanitisedDelay(interval), minimumRepeatInterval), true, std::move(work), tolerance);
}

// ---- ManualScheduler -------------------------------------------------------

struct ManualScheduler::Impl {
    struct Task {
        double origin = 0.0;
        double interval = 0.0; // zero for one-shot tasks
        quint64 runs = 0;
        double delay = 0.0;
        quint64 order = 0;
        std::shared_ptr<std::function<void()>> work;
        std::shared_ptr<TaskHandle::State> state;

        // Due times are computed from the origin, not accumulated, so a
        // repeating task does not drift by rounding.
        double due() const { return interval > 0.0 ? origin + double(runs + 1) * interval : origin + delay; }
    };

    ManualClock clock;
    std::vector<Task> tasks;
    quint64 nextOrder = 0;

    void prune()
    {
        std::erase_if(tasks, [](const Task& task) { return !task.state->isLive(); });
    }

    TaskHandle add(QObject* owner, double delay, double interval, std::function<void()> work)
    {
        Task task;
        task.origin = clock.continuousSeconds();
        task.delay = delay;
        task.interval = interval;
        task.order = nextOrder++;
        task.work = std::make_shared<std::function<void()>>(std::move(work));
        task.state = makeState(owner);
        auto state = task.state;
        tasks.push_back(std::move(task));
        return TaskHandle(std::move(state));
    }
};

ManualScheduler::ManualScheduler()
    : d(std::make_unique<Impl>())
{
}

ManualScheduler::~ManualScheduler()
{
    // Handles may outlive the scheduler; they must read as inactive.
    for (auto& task : d->tasks)
        task.state->cancelled = true;
}

const Clock& ManualScheduler::clock() const
{
    return d->clock;
}

ManualClock& ManualScheduler::manualClock()
{
    return d->clock;
}

TaskHandle ManualScheduler::after(QObject* owner, double seconds, std::function<void()> work, double)
{
    return d->add(owner, sanitisedDelay(seconds), 0.0, std::move(work));
}

TaskHandle ManualScheduler::every(QObject* owner, double interval, std::function<void()> work, double)
{
    return d->add(owner, 0.0, std::max(sanitisedDelay(interval), minimumRepeatInterval), std::move(work));
}

void ManualScheduler::advance(double seconds)
{
    // Sums of decimal steps rarely land exactly; a task due a hair past the
    // target still counts as due.
    constexpr double slack = 1e-9;
    const double target = d->clock.continuousSeconds() + sanitisedDelay(seconds);

    for (;;) {
        d->prune();
        auto next = std::min_element(d->tasks.begin(), d->tasks.end(), [](const auto& a, const auto& b) {
            const double da = a.due(), db = b.due();
            return da < db || (da == db && a.order < b.order);
        });
        if (next == d->tasks.end() || next->due() > target + slack)
            break;

        const double due = next->due();
        if (due > d->clock.continuousSeconds())
            d->clock.advance(due - d->clock.continuousSeconds());

        auto work = next->work;
        if (next->interval > 0.0) {
            ++next->runs;
            // A re-armed task queues behind the ones already waiting for that time.
            next->order = d->nextOrder++;
        } else {
            next->state->finished = true;
        }
        // The work may add or cancel tasks; nothing below touches `next` again.
        (*work)();
    }

    if (target > d->clock.continuousSeconds())
        d->clock.advance(target - d->clock.continuousSeconds());
}

int ManualScheduler::pendingCount() const
{
    return int(std::count_if(
        d->tasks.begin(), d->tasks.end(), [](const Impl::Task& task) { return task.state->isLive(); }));
}

} // namespace morvick
