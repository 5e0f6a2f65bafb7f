#pragma once

#include "foundation/Scheduler.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QTimeZone>
#include <functional>

namespace morvick {

// When a widget redraws: the start, then every multiple of `interval` in
// local wall-clock time (the next minute for 60 s, the next second for 1 s);
// below one second simply every `interval` from the start. An inactive
// schedule gives the start alone.
struct DockTimelineSchedule {
    double interval = 60; // seconds
    bool active = true;

    // The first `count` entries from `start` in `zone`.
    QList<QDateTime> entries(
        const QDateTime& start, int count, const QTimeZone& zone = QTimeZone::systemTimeZone()) const;
    // The first entry after the start; none for an inactive schedule.
    std::optional<QDateTime> next(
        const QDateTime& start, const QTimeZone& zone = QTimeZone::systemTimeZone()) const;
};

// Calls `tick` at the schedule's entries on the scheduler, while started.
// Restarting begins again at the next aligned entry. Main thread.
class DockTimeline final : public QObject {
    Q_OBJECT
public:
    DockTimeline(Scheduler& scheduler, QObject* parent = nullptr);

    std::function<void()> tick;
    void start(const DockTimelineSchedule& schedule);
    void stop();
    bool isRunning() const { return m_task.isActive(); }

private:
    void scheduleNext();

    Scheduler& m_scheduler;
    DockTimelineSchedule m_schedule;
    ScopedTask m_task;
};

} // namespace morvick
