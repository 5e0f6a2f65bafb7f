/*
 * Works out when a widget is due to redraw and calls it at those moments. The schedule is plain
 * arithmetic on a start time and a zone. The timeline holds a single one-shot task: when it fires
 * it calls `tick`, then reads the clock again and arms the next one, so delays do not add up.
 */
#include "widgets/framework/DockTimelineSchedule.h"

#include "foundation/Clock.h"

#include <QPointer>
#include <cmath>

namespace morvick {

namespace {

// 1 January 2001, 00:00 GMT, in milliseconds since 1970.
constexpr qint64 referenceDateMs = 978307200000;

} // namespace

std::optional<QDateTime> DockTimelineSchedule::next(const QDateTime& start, const QTimeZone& zone) const
{
    if (!active || !(interval > 0) || !std::isfinite(interval))
        return std::nullopt;
    if (interval < 1)
        return start.addMSecs(qint64(std::llround(interval * 1000)));
    // Adding the zone's offset makes the multiples fall on local time: an interval of 86400 s
    // lands on local midnight, not on midnight GMT.
    const double offset = zone.offsetFromUtc(start);
    const double t = double(start.toMSecsSinceEpoch() - referenceDateMs) / 1000;
    // Floor plus one is strictly later than the start: at 120 s with an interval of 60 the next
    // entry is 180, not 120 again.
    const double aligned = (std::floor((t + offset) / interval) + 1) * interval - offset;
    return QDateTime::fromMSecsSinceEpoch(referenceDateMs + qint64(std::llround(aligned * 1000)), zone);
}

QList<QDateTime> DockTimelineSchedule::entries(const QDateTime& start, int count, const QTimeZone& zone) const
{
    QList<QDateTime> result;
    if (count <= 0)
        return result;
    result << start;
    const std::optional<QDateTime> first = next(start, zone);
    if (!first)
        return result;
    // Entries after the first follow at a fixed step and are not aligned anew.
    const qint64 step = qint64(std::llround(interval * 1000));
    for (QDateTime at = *first; result.size() < count; at = at.addMSecs(step))
        result << at;
    return result;
}

DockTimeline::DockTimeline(Scheduler& scheduler, QObject* parent)
    : QObject(parent)
    , m_scheduler(scheduler)
{
}

void DockTimeline::start(const DockTimelineSchedule& schedule)
{
    m_schedule = schedule;
    scheduleNext();
}

void DockTimeline::stop()
{
    m_task.cancel();
}

void DockTimeline::scheduleNext()
{
    m_task.cancel();
    const double now = m_scheduler.clock().unixSeconds();
    const QDateTime start = QDateTime::fromMSecsSinceEpoch(qint64(std::llround(now * 1000)));
    const std::optional<QDateTime> next = m_schedule.next(start);
    if (!next)
        return;
    const double delay = std::max(double(next->toMSecsSinceEpoch()) / 1000 - now, 0.0);
    QPointer<DockTimeline> self(this);
    m_task.replace(m_scheduler.after(this, delay, [self] {
        if (!self)
            return;
        // The callback may destroy this timeline, hence the second look at `self` before arming
        // again.
        if (self->tick)
            self->tick();
        if (self)
            self->scheduleNext();
    }));
}

} // namespace morvick
