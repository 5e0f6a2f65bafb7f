/*
 * Keeps the calendars, the week's events and today's events current through a chain of one-shot
 * timers. A refresh has the reader take a snapshot, applies it, and the next wake-up is then
 * worked out from the events just applied. Store, day, clock, time zone and wake signals lead into
 * one delayed restart of that chain. Refreshes carry rising tags, so results that come back out of
 * order cannot undo newer state. The hidden calendars and the all-day setting are shared by
 * refreshes and by the month and day queries.
 */
#include "integrations/calendar/CalendarEventsService.h"

#include "foundation/Clock.h"
#include "integrations/calendar/CalendarAccessRequest.h"
#include "platform/SystemEvents.h"
#include "platform/Workspace.h"
#include "system/session/DesktopActivityGate.h"

#include <QCoreApplication>
#include <QPointer>
#include <algorithm>

namespace morvick {

namespace {

// Order matters: the same calendars in another sequence count as a change. The four-iterator form
// of std::equal also gives false for lists of unequal length instead of reading past the shorter
// one.
bool sameSources(const QList<CalendarSource>& a, const QList<CalendarSource>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const CalendarSource& x, const CalendarSource& y) {
        return x.id == y.id && x.title == y.title && x.tint == y.tint && x.writable == y.writable
            && x.isDefault == y.isDefault;
    });
}

} // namespace

CalendarEventsService::CalendarEventsService(Dependencies dependencies, QObject* parent)
    : Observable(parent)
    , m_deps(std::move(dependencies))
    , m_reader(std::make_unique<CalendarEventsReader>(m_deps.store))
{
    // Read here so that authorized() has an answer before the first refresh; any status but full
    // access leaves it false.
    m_authorized = m_deps.store.authorization(CalendarEntity::event) == CalendarAuthorization::fullAccess;
    // The connections last as long as the service, since storeChanged ignores signals while it is
    // stopped.
    connect(&m_deps.store, &CalendarStore::changed, this, &CalendarEventsService::storeChanged);
    if (m_deps.systemEvents) {
        connect(m_deps.systemEvents, &SystemEvents::dayChanged, this, &CalendarEventsService::storeChanged);
        connect(m_deps.systemEvents, &SystemEvents::clockChanged, this, &CalendarEventsService::storeChanged);
        connect(m_deps.systemEvents, &SystemEvents::timeZoneChanged, this, &CalendarEventsService::storeChanged);
    }
    if (m_deps.workspace)
        connect(m_deps.workspace, &Workspace::didWake, this, &CalendarEventsService::storeChanged);
}

// The wait sits in the body because members, m_reader among them, are destroyed only after it
// ends.
CalendarEventsService::~CalendarEventsService()
{
    // A read already handed to the worker finishes before the store it reads goes.
    m_reader->worker().waitForIdle();
}

CalendarAuthorization CalendarEventsService::authorization() const
{
    return m_deps.store.authorization(CalendarEntity::event);
}

void CalendarEventsService::setFilter(const QSet<QString>& hiddenCalendarIDs, bool hideAllDay)
{
    if (hiddenCalendarIDs == m_hiddenCalendarIDs && hideAllDay == m_hideAllDay)
        return;
    m_hiddenCalendarIDs = hiddenCalendarIDs;
    m_hideAllDay = hideAllDay;
    // Goes up while stopped too, so a caller comparing filterChanges() values notices a filter set
    // then.
    ++m_filterChanges;
    if (m_running)
        refresh();
}

void CalendarEventsService::start()
{
    if (m_deps.gate.suspended() || m_running)
        return;
    set(m_running, true);
    // Comes after m_running is set, because the refresh callback schedules the next wake-up only
    // while that is true.
    restartLoop();
}

void CalendarEventsService::stop()
{
    // A read already under way is not cancelled: its result is still applied, but its callback
    // then finds m_running false and schedules nothing.
    m_loop.cancel();
    m_burst.cancel();
    set(m_running, false);
}

void CalendarEventsService::restartLoop()
{
    m_loop.cancel();
    QPointer<CalendarEventsService> self(this);
    // Scheduling waits for the refresh to end, since the next wake-up depends on the events it
    // applies.
    refresh([self] {
        if (self && self->m_running)
            self->scheduleNext();
    });
}

void CalendarEventsService::scheduleNext()
{
    const QDateTime now = m_deps.scheduler.clock().now();
    const QDateTime next = nextRefreshDate(now, m_events, CalendarSystem::current());
    // nextRefreshDate already stays 30 s ahead; the floor of 1 s keeps the timer from getting a
    // zero or negative delay.
    const double seconds = std::max(now.msecsTo(next) / 1000.0, 1.0);
    m_loop.replace(m_deps.scheduler.after(this, seconds, [this] { restartLoop(); }, 2.0));
}

void CalendarEventsService::storeChanged()
{
    if (!m_running)
        return;
    // Restarts the whole loop instead of just refreshing, because a changed clock, zone or event
    // list makes the pending wake-up time wrong.
    m_burst.replace(m_deps.scheduler.after(this, burstDelay, [this] { restartLoop(); }));
}

QDateTime CalendarEventsService::nextRefreshDate(
    const QDateTime& now, const QList<CalendarEventSummary>& events, const CalendarSystem& calendar)
{
    QDateTime midnight = calendar.startOf(calendar.dateOf(now).addDays(1));
    // Where no valid midnight comes back, 24 hours stand in; the 30-minute cap below then decides
    // unless an event ends sooner.
    if (!midnight.isValid())
        midnight = now.addSecs(86400);
    QDateTime boundary = midnight;
    for (const CalendarEventSummary& event : events)
        if (event.end > now && event.end < boundary)
            boundary = event.end;
    const QDateTime earliest = now.addSecs(30), latest = now.addSecs(1800);
    // The extra second puts the read past the boundary, so that a test such as `end > now` has
    // already turned. At 10:00:00 an event ending at 10:20:00 gives 10:20:01, one ending at
    // 10:00:10 gives the floor of 10:00:30, and no end before midnight gives the cap of 10:30:00.
    return std::min(latest, std::max(earliest, boundary.addSecs(1)));
}

void CalendarEventsService::refresh(std::function<void()> done)
{
    // Tags are handed out at the call and compared at delivery. If refresh 2 arrives before
    // refresh 1, m_appliedTag becomes 2, and result 1 fails the test 1 > 2 and is dropped.
    const quint64 tag = ++m_refreshTag;
    QPointer<CalendarEventsService> self(this);
    m_reader->snapshot(this, m_deps.scheduler.clock().now(), m_hiddenCalendarIDs, m_hideAllDay,
        [self, tag, done = std::move(done)](CalendarEventsReader::Snapshot snapshot) {
            if (!self)
                return;
            // Overlapping refreshes: an older result never replaces a newer one.
            if (tag > self->m_appliedTag) {
                self->m_appliedTag = tag;
                self->apply(snapshot);
            }
            // Runs for a dropped result as well, so that a caller waiting on this refresh, such as
            // the loop, still goes on.
            if (done)
                done();
        });
}

void CalendarEventsService::apply(const CalendarEventsReader::Snapshot& snapshot)
{
    set(m_authorized, snapshot.authorized);
    // Without access the message stays, so the hint that requestAccess sets survives the refresh
    // it starts right afterwards.
    if (m_authorized && m_errorMessage)
        set(m_errorMessage, std::nullopt);
    // A change of colour, writability or default counts too: the views show them.
    if (!sameSources(m_calendars, snapshot.calendars)) {
        // CalendarSource has no equality operator, so this list is compared and announced by hand
        // instead of through set().
        m_calendars = snapshot.calendars;
        notifyChanged();
    }
    set(m_events, snapshot.week);
    set(m_todayEvents, snapshot.today);
}

void CalendarEventsService::requestAccess()
{
    if (m_deps.gate.suspended() || m_requesting)
        return;
    const CalendarAuthorization status = authorization();
    // Without a calendar service there is nobody to ask.
    if (status == CalendarAuthorization::unavailable)
        return;
    QPointer<CalendarEventsService> self(this);
    CalendarAccessRequest request{this, m_deps.workspace, QString::fromLatin1(privacyPage),
        QCoreApplication::translate(
            "CalendarPermission", "Calendar access is restricted on this Mac.", "Calendar permission"),
        m_deps.activateProgram, [self](bool requesting) { self->set(self->m_requesting, requesting); },
        [self](std::optional<QString> message) { self->set(self->m_errorMessage, std::move(message)); },
        [self](QObject* owner, auto done) { self->m_reader->requestFullAccess(owner, std::move(done)); },
        [self](bool granted, std::function<void()> finish) {
            self->set(self->m_authorized, granted);
            self->set(self->m_errorMessage,
                granted ? std::nullopt
                        : std::optional(QCoreApplication::translate("CalendarPermission",
                              "Allow Calendar access in System Settings to see events.", "Calendar permission")));
            // `finish` travels on as the refresh's completion, so the request ends only after the
            // state under the new access has been read.
            self->refresh(std::move(finish));
        }};
    // After a denial macOS does not show its prompt again, so that status leads to the settings
    // page. Statuses not named here, full access included, take the ask route.
    request.run(status == CalendarAuthorization::denied       ? CalendarAccessRequest::Route::privacySettings
            : status == CalendarAuthorization::restricted ? CalendarAccessRequest::Route::restricted
                                                          : CalendarAccessRequest::Route::ask);
}

void CalendarEventsService::rangeEvents(const std::pair<QDateTime, QDateTime>& range, QObject* owner,
    std::function<void(QList<CalendarEventSummary>)> done)
{
    // In this case `done` runs before the call returns, so callers must be ready for an immediate
    // answer as well as one from the reader.
    if (!m_authorized || !range.first.isValid() || !range.second.isValid()) {
        done({});
        return;
    }
    m_reader->events(owner, range.first, range.second, m_hiddenCalendarIDs, m_hideAllDay, std::move(done));
}

void CalendarEventsService::monthEvents(
    const QDateTime& date, QObject* owner, std::function<void(QList<CalendarEventSummary>)> done)
{
    rangeEvents(CalendarSystem::current().monthInterval(date), owner, std::move(done));
}

void CalendarEventsService::dayEvents(
    const QDateTime& date, QObject* owner, std::function<void(QList<CalendarEventSummary>)> done)
{
    rangeEvents(CalendarSystem::current().dayInterval(date), owner, std::move(done));
}

} // namespace morvick
