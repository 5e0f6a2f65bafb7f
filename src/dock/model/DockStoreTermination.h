#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class QObject;

namespace morvick {

class Scheduler;

// The asynchronous steps before quitting, run one after the other. Each step
// gets a bounded time: one that has not finished by then is logged and left
// behind, so a hung service can never keep the program from quitting.
class DockStoreTermination {
public:
    // A step calls `finished` once when it is over (late calls are ignored).
    using Step = std::function<void(std::function<void()> finished)>;

    DockStoreTermination(Scheduler& scheduler, QObject* owner, double stepTimeout);
    ~DockStoreTermination();

    // `timeout`: the step's own bound instead of the common one.
    void add(QString name, Step step, std::optional<double> timeout = std::nullopt);
    // `done` runs once, after the last step finished or timed out.
    void run(std::function<void()> done);
    // The names of the steps that timed out in the last run.
    const QStringList& timedOut() const;

private:
    struct Run;
    static void runStep(const std::shared_ptr<Run>& run, int index);

    Scheduler& m_scheduler;
    QObject* m_owner;
    double m_timeout;
    struct Entry {
        QString name;
        Step step;
        double timeout = 0;
    };
    QList<Entry> m_steps;
    std::shared_ptr<Run> m_run;
};

} // namespace morvick
