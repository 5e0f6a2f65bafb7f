/*
 * Runs asynchronous steps one after another, each under a time limit, and then calls done. The
 * state of a run sits in a shared Run that m_run keeps alive, while the callbacks hold it weakly,
 * so an answer that comes after destruction finds nothing to act on.
 */
#include "dock/model/DockStoreTermination.h"

#include "foundation/Logging.h"
#include "foundation/Scheduler.h"

#include <QList>
#include <QPair>

namespace morvick {

struct DockStoreTermination::Run {
    Scheduler& scheduler;
    QObject* owner;
    QList<Entry> steps;
    std::function<void()> done;
    QStringList timedOut;
    int current = -1;
    TaskHandle deadline;
};

DockStoreTermination::DockStoreTermination(Scheduler& scheduler, QObject* owner, double stepTimeout)
    : m_scheduler(scheduler), m_owner(owner), m_timeout(stepTimeout)
{
}

DockStoreTermination::~DockStoreTermination()
{
    if (m_run)
        m_run->deadline.cancel();
}

void DockStoreTermination::add(QString name, Step step, std::optional<double> timeout)
{
    m_steps.append({std::move(name), std::move(step), timeout.value_or(m_timeout)});
}

const QStringList& DockStoreTermination::timedOut() const
{
    static const QStringList none;
    return m_run ? m_run->timedOut : none;
}

void DockStoreTermination::run(std::function<void()> done)
{
    if (m_run)
        m_run->deadline.cancel();
    // The steps are copied, so an add() made during a run counts only for the next one.
    m_run = std::make_shared<Run>(Run{m_scheduler, m_owner, m_steps, std::move(done), {}, -1, {}});
    runStep(m_run, 0);
}

void DockStoreTermination::runStep(const std::shared_ptr<Run>& run, int index)
{
    run->current = index;
    if (index >= run->steps.size()) {
        // Taken out before the call, so done runs at most once. With five steps, indexes 0 to 4
        // run a step and index 5 ends here.
        if (auto done = std::exchange(run->done, nullptr))
            done();
        return;
    }
    // Whichever comes first, the step's end or its deadline, moves on; the other
    // finds the run already past this step and does nothing.
    std::weak_ptr<Run> weak = run;
    auto advance = [weak, index](bool timedOut) {
        auto run = weak.lock();
        if (!run || run->current != index)
            return;
        run->deadline.cancel();
        if (timedOut) {
            const Entry& step = run->steps[index];
            run->timedOut.append(step.name);
            qCWarning(lcStore).noquote() << "Termination step" << step.name << "did not finish within" << step.timeout
                                         << "s; quitting without it";
        }
        runStep(run, index + 1);
    };
    // Armed before the step starts, because a step may finish inside its own call. That callback
    // cancels this deadline and arms the next step's, which arming afterwards would overwrite.
    run->deadline = run->scheduler.after(run->owner, run->steps[index].timeout, [advance] { advance(true); });
    run->steps[index].step([advance] { advance(false); });
}

} // namespace morvick
