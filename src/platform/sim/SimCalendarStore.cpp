/*
 * Holds calendars, events and reminders in memory and answers queries from them. An event is
 * stored as a series: a first occurrence, a repeat rule, limits and a set of excluded start times;
 * its occurrences are computed afresh for each query. Editing one occurrence of a series excludes
 * it and appends a separate event, while editing the future cuts the series and appends a second
 * one, both under the old identifier. A mutex guards the state, and methods that change calendar
 * data release it before announcing the change.
 */
#include "platform/sim/SimCalendarStore.h"

#include <QCoreApplication>
#include <QMutexLocker>
#include <QThread>
#include <QTimeZone>
#include <QUuid>
#include <algorithm>
#include <cmath>

namespace morvick {

namespace {

const QString simCalendarDomain = QStringLiteral("Morvick.SimCalendar");

QDateTime occurrenceEnd(const SimCalendarStore::Event& event, const QDateTime& start)
{
    // All-day lengths are counted in dates, as a day can last 23 or 25 hours: a start on the 3rd
    // and an end on the 5th give two days.
    if (event.allDay)
        return start.addDays(event.start.date().daysTo(event.end.date()));
    // Timed events keep their elapsed length: 9:30 to 9:45 adds 900000 ms to the given start.
    return start.addMSecs(event.start.msecsTo(event.end));
}

// Index 0 is the first occurrence; weekly index 3 lies 21 days later. Counting from the first
// start, not the previous occurrence, keeps a time adjusted on one day from carrying over to later
// ones.
QDateTime stepped(const SimCalendarStore::Event& event, qint64 index)
{
    switch (event.repeat) {
    case SimCalendarStore::Repeat::none: return event.start;
    // Wall-clock days in the event's own zone: a weekly 09:00 stays 09:00 across a change of offset.
    case SimCalendarStore::Repeat::daily: return event.start.addDays(index);
    case SimCalendarStore::Repeat::weekly: return event.start.addDays(7 * index);
    }
    return event.start;
}

} // namespace

SimCalendarStore::SimCalendarStore(QObject* parent) : CalendarStore(parent) {}

void SimCalendarStore::announce()
{
    // On the store's own thread listeners run before this returns. From another thread the signal
    // is queued, so it is emitted where the store lives.
    if (QThread::currentThread() == thread()) {
        emit changed();
        return;
    }
    QMetaObject::invokeMethod(this, [this] { emit changed(); }, Qt::QueuedConnection);
}

void SimCalendarStore::setAuthorization(CalendarEntity entity, CalendarAuthorization status)
{
    {
        // The inner block ends the lock before announce, because changed may run listeners at once
        // and they may query the store.
        QMutexLocker lock(&m_mutex);
        lists(entity).status = status;
    }
    announce();
}

void SimCalendarStore::setRequestAnswer(CalendarEntity entity, Result<bool> answer)
{
    // No announcement: the answer has no visible effect until requestFullAccess uses it.
    QMutexLocker lock(&m_mutex);
    lists(entity).answer = std::move(answer);
}

int SimCalendarStore::requestCount(CalendarEntity entity) const
{
    QMutexLocker lock(&m_mutex);
    return lists(entity).requests;
}

void SimCalendarStore::addCalendar(CalendarEntity entity, const StoreCalendar& calendar, bool isDefault)
{
    {
        QMutexLocker lock(&m_mutex);
        lists(entity).calendars.append(calendar);
        if (isDefault)
            lists(entity).defaultID = calendar.id;
    }
    announce();
}

void SimCalendarStore::updateCalendar(CalendarEntity entity, const StoreCalendar& calendar)
{
    {
        QMutexLocker lock(&m_mutex);
        // An unknown id changes nothing, but the change is still announced.
        for (StoreCalendar& existing : lists(entity).calendars)
            if (existing.id == calendar.id)
                existing = calendar;
    }
    announce();
}

void SimCalendarStore::setDefaultCalendar(CalendarEntity entity, const std::optional<QString>& id)
{
    {
        QMutexLocker lock(&m_mutex);
        lists(entity).defaultID = id;
    }
    announce();
}

QString SimCalendarStore::addEvent(Event event, bool keepsIdentifier)
{
    QString identifier;
    {
        QMutexLocker lock(&m_mutex);
        // With keepsIdentifier an empty identifier stays empty. The counter also serves saveEvent
        // and createReminder, so event numbers can have gaps.
        if (event.identifier.isEmpty() && !keepsIdentifier)
            event.identifier = QStringLiteral("sim-event-%1").arg(m_nextID++);
        // Copied out before the event is moved into the series.
        identifier = event.identifier;
        m_series.append(Series{std::move(event), {}});
    }
    announce();
    return identifier;
}

void SimCalendarStore::editEvent(const QString& identifier, const std::function<void(Event&)>& change)
{
    {
        QMutexLocker lock(&m_mutex);
        // There is no early exit, since a split series shares its identifier with the part split
        // off, and the change applies to both. The callback runs with the lock held, so it must
        // not call back into the store.
        for (Series& series : m_series)
            if (series.event.identifier == identifier)
                change(series.event);
    }
    announce();
}

void SimCalendarStore::removeSeries(const QString& identifier)
{
    {
        QMutexLocker lock(&m_mutex);
        // Takes the detached occurrences and split-off parts along, as they carry the same
        // identifier.
        m_series.removeIf([&](const Series& series) { return series.event.identifier == identifier; });
    }
    announce();
}

void SimCalendarStore::addReminder(const Reminder& reminder)
{
    {
        QMutexLocker lock(&m_mutex);
        m_reminders.append(reminder);
    }
    announce();
}

void SimCalendarStore::setSaveFailure(std::optional<Error> error)
{
    QMutexLocker lock(&m_mutex);
    m_saveFailure = std::move(error);
}

QList<SimCalendarStore::Event> SimCalendarStore::allEvents() const
{
    QMutexLocker lock(&m_mutex);
    QList<Event> result;
    for (const Series& series : m_series)
        result.append(series.event);
    return result;
}

QList<SimCalendarStore::Reminder> SimCalendarStore::allReminders() const
{
    QMutexLocker lock(&m_mutex);
    return m_reminders;
}

int SimCalendarStore::saveCount() const
{
    QMutexLocker lock(&m_mutex);
    return m_saves;
}

CalendarAuthorization SimCalendarStore::authorization(CalendarEntity entity) const
{
    QMutexLocker lock(&m_mutex);
    return lists(entity).status;
}

Result<bool> SimCalendarStore::requestFullAccess(CalendarEntity entity)
{
    Result<bool> answer;
    {
        QMutexLocker lock(&m_mutex);
        Lists& kind = lists(entity);
        // Counts requests that fail or no longer ask, too.
        ++kind.requests;
        // A failed answer is returned unchanged and leaves the status alone. Once the status is
        // decided it overrides the script: after a denial, a scripted true comes back as false.
        answer = kind.answer;
        // Only a first request asks; the user's answer then stands.
        if (answer && kind.status == CalendarAuthorization::notDetermined)
            kind.status = *answer ? CalendarAuthorization::fullAccess : CalendarAuthorization::denied;
        else if (answer)
            answer = kind.status == CalendarAuthorization::fullAccess;
    }
    announce();
    return answer;
}

QList<StoreCalendar> SimCalendarStore::calendars(CalendarEntity entity) const
{
    QMutexLocker lock(&m_mutex);
    return lists(entity).calendars;
}

std::optional<QString> SimCalendarStore::defaultCalendarID(CalendarEntity entity) const
{
    QMutexLocker lock(&m_mutex);
    return lists(entity).defaultID;
}

// The caller must hold the mutex. The calendar is returned by value, so it stays usable after the
// lock ends.
std::optional<StoreCalendar> SimCalendarStore::calendarLocked(CalendarEntity entity, const QString& id) const
{
    for (const StoreCalendar& calendar : lists(entity).calendars)
        if (calendar.id == id)
            return calendar;
    return std::nullopt;
}

// Lists the starts of occurrences that overlap the window, in rising order. An occurrence must end
// after from and start before to, so one ending exactly at from is left out. The caller must hold
// the mutex while the series is read.
QList<QDateTime> SimCalendarStore::occurrenceStarts(const Series& series, const QDateTime& from, const QDateTime& to)
{
    const Event& event = series.event;
    QList<QDateTime> result;
    qint64 index = 0;
    if (event.repeat != Repeat::none) {
        // Jump close to the window instead of walking from the first occurrence.
        const double period = event.repeat == Repeat::daily ? 86400.0 : 7 * 86400.0;
        // Measures periods from the end of the first occurrence to the window. If a daily event
        // first ended 10.5 days before from, the floor is 10 and the walk begins at index 9. The
        // spare step allows for offset changes, as the period assumes days of 86400 seconds; a
        // window before the event gives index 0.
        const double gap = (from.toSecsSinceEpoch() - event.end.toSecsSinceEpoch()) / period;
        index = std::max<qint64>(0, qint64(std::floor(gap)) - 1);
    }
    // Bounds the walk for a series without an end: 5000 daily steps cover a little over 13 years
    // from the starting index.
    for (int guard = 0; guard < 5000; ++guard, ++index) {
        if (event.repeat == Repeat::none && index > 0)
            break;
        // The index includes excluded occurrences, so a count of 3 permits indexes 0, 1 and 2 even
        // if one of them is an exception.
        if (event.count > 0 && index >= event.count)
            break;
        const QDateTime start = stepped(event, index);
        // Starts rise with the index, so the first one past a limit ends the walk. The until limit
        // is exclusive, which lets saveEvent and removeEvent cut a series by setting it to the
        // first start to drop.
        if (!start.isValid() || start >= to || (event.until && start >= *event.until))
            break;
        // Exceptions are keyed by start in milliseconds since the epoch; saveEvent and removeEvent
        // must insert the same form. A miss here does not stop the walk, as later occurrences may
        // qualify.
        if (occurrenceEnd(event, start) > from && !series.exceptions.contains(start.toMSecsSinceEpoch()))
            result.append(start);
    }
    return result;
}

QList<StoreEvent> SimCalendarStore::events(
    const QDateTime& start, const QDateTime& end, const std::optional<QSet<QString>>& calendarIDs) const
{
    QMutexLocker lock(&m_mutex);
    QList<StoreEvent> result;
    for (const Series& series : m_series) {
        const Event& event = series.event;
        // No set means no filter, whereas an empty set matches nothing.
        if (calendarIDs && !calendarIDs->contains(event.calendarID))
            continue;
        const std::optional<StoreCalendar> calendar = calendarLocked(CalendarEntity::event, event.calendarID);
        for (const QDateTime& occurrence : occurrenceStarts(series, start, end)) {
            StoreEvent out;
            // Occurrences of a series share this identifier, so a caller needs the start as well
            // to name one of them.
            out.identifier = event.identifier;
            out.title = event.title;
            out.start = occurrence;
            out.end = occurrenceEnd(event, occurrence);
            out.allDay = event.allDay;
            // An event whose calendar is not in the list is still reported, with a read-only
            // placeholder that carries the id.
            out.calendar = calendar.value_or(StoreCalendar{event.calendarID, QString(), std::nullopt, false});
            out.notes = event.notes;
            out.location = event.location;
            out.url = event.url;
            out.recurring = event.repeat != Repeat::none;
            out.selfParticipation = event.selfParticipation;
            result.append(out);
        }
    }
    // Grouped by series in storage order; starts rise within a series but are not sorted across
    // them.
    return result;
}

Status SimCalendarStore::saveEvent(
    const std::optional<StoreOccurrence>& occurrence, const StoreEventWrite& write, CalendarSpan span)
{
    {
        QMutexLocker lock(&m_mutex);
        // Tested before anything is changed, so a scripted failure leaves the events, the save
        // count and the listeners untouched.
        if (m_saveFailure)
            return fail(*m_saveFailure);
        const std::optional<StoreCalendar> calendar = calendarLocked(CalendarEntity::event, write.calendarID);
        // The calendar named in the write is the one tested; an unknown id fails the same way as a
        // read-only calendar.
        if (!calendar || !calendar->writable)
            return fail(simCalendarDomain, 2, QStringLiteral("The calendar is read-only."));
        // Works on a copy and overwrites the fields a write carries. The identifier, repeat rule,
        // limits and participation come through from the event passed in.
        auto written = [&](Event event) {
            event.calendarID = write.calendarID;
            event.title = write.title;
            event.start = write.start;
            event.end = write.end;
            event.allDay = write.allDay;
            event.location = write.location.isEmpty() ? std::nullopt : std::optional(write.location);
            event.notes = write.notes.isEmpty() ? std::nullopt : std::optional(write.notes);
            event.url = write.url;
            return event;
        };
        if (!occurrence) {
            Event event = written(Event{});
            event.identifier = QStringLiteral("sim-event-%1").arg(m_nextID++);
            m_series.append(Series{std::move(event), {}});
        } else {
            bool found = false;
            // Ending the loop once found is essential: the branches below append to m_series,
            // which can invalidate the series reference.
            for (qsizetype i = 0; i < m_series.size() && !found; ++i) {
                Series& series = m_series[i];
                if (series.event.identifier != occurrence->identifier)
                    continue;
                // Searches a narrow window around the wanted start: 09:30:00 gives 09:29:59 to
                // 09:30:01.001. Opening it early lets a zero-length event pass the test that its
                // end lies after from.
                const QList<QDateTime> starts = occurrenceStarts(
                    series, occurrence->start.addSecs(-1), occurrence->start.addSecs(1).addMSecs(1));
                const auto match = std::find(starts.begin(), starts.end(), occurrence->start);
                // Another series with the same identifier may hold this start, so the search goes
                // on.
                if (match == starts.end())
                    continue;
                found = true;
                if (series.event.repeat == Repeat::none) {
                    series.event = written(series.event);
                } else if (span == CalendarSpan::thisEvent) {
                    // The occurrence leaves the series as an event of its own, under the same identifier.
                    series.exceptions.insert(match->toMSecsSinceEpoch());
                    Event detached = written(series.event);
                    // Clearing the rule and both limits makes this a one-off. An inherited until
                    // could otherwise hide the occurrence if it is moved past that date.
                    detached.repeat = Repeat::none;
                    detached.count = 0;
                    detached.until.reset();
                    m_series.append(Series{std::move(detached), {}});
                } else {
                    Event future = written(series.event);
                    future.count = 0;
                    // Set after the copy was taken, so the new series keeps the former until while
                    // this one stops before the match. A weekly series from the 1st, split at the
                    // 15th, keeps the 1st and the 8th.
                    series.event.until = *match;
                    m_series.append(Series{std::move(future), {}});
                }
            }
            if (!found)
                return fail(simCalendarDomain, 3, QStringLiteral("The event no longer exists."));
        }
        // Reached on success alone; the failure paths above return before it.
        ++m_saves;
    }
    announce();
    return {};
}

Status SimCalendarStore::removeEvent(const StoreOccurrence& occurrence, CalendarSpan span)
{
    {
        QMutexLocker lock(&m_mutex);
        if (m_saveFailure)
            return fail(*m_saveFailure);
        bool found = false;
        for (qsizetype i = 0; i < m_series.size() && !found; ++i) {
            Series& series = m_series[i];
            if (series.event.identifier != occurrence.identifier)
                continue;
            const QList<QDateTime> starts
                = occurrenceStarts(series, occurrence.start.addSecs(-1), occurrence.start.addSecs(1).addMSecs(1));
            if (!starts.contains(occurrence.start))
                continue;
            found = true;
            // Removing the future from the first occurrence on leaves nothing, so the whole entry
            // goes. Otherwise the series is cut at this start, or just this start is excluded. The
            // series reference is invalid after removeAt, and found ends the loop.
            if (series.event.repeat == Repeat::none || (span == CalendarSpan::futureEvents && occurrence.start <= series.event.start))
                m_series.removeAt(i);
            else if (span == CalendarSpan::futureEvents)
                series.event.until = occurrence.start;
            else
                series.exceptions.insert(occurrence.start.toMSecsSinceEpoch());
        }
        if (!found)
            return fail(simCalendarDomain, 3, QStringLiteral("The event no longer exists."));
        ++m_saves;
    }
    announce();
    return {};
}

QList<StoreReminder> SimCalendarStore::incompleteReminders() const
{
    QMutexLocker lock(&m_mutex);
    QList<StoreReminder> result;
    for (const Reminder& reminder : m_reminders) {
        if (reminder.completed)
            continue;
        StoreReminder out;
        out.id = reminder.id;
        out.title = reminder.title;
        out.due = reminder.due;
        // A reminder with an empty or unknown list id is still returned, with no list attached.
        if (!reminder.listID.isEmpty())
            out.list = calendarLocked(CalendarEntity::reminder, reminder.listID);
        out.created = reminder.created;
        result.append(out);
    }
    return result;
}

Status SimCalendarStore::createReminder(const QString& title, const QString& listID)
{
    {
        QMutexLocker lock(&m_mutex);
        if (m_saveFailure)
            return fail(*m_saveFailure);
        Reminder reminder;
        reminder.id = QStringLiteral("sim-reminder-%1").arg(m_nextID++);
        reminder.title = title;
        // The id is not checked against the known lists here; incompleteReminders looks it up when
        // reading.
        reminder.listID = listID;
        reminder.created = QDateTime::currentDateTime();
        m_reminders.append(reminder);
        ++m_saves;
    }
    announce();
    return {};
}

bool SimCalendarStore::hasReminder(const QString& id) const
{
    QMutexLocker lock(&m_mutex);
    return std::any_of(m_reminders.begin(), m_reminders.end(), [&](const Reminder& r) { return r.id == id; });
}

Status SimCalendarStore::setReminderCompleted(const QString& id, bool completed)
{
    {
        QMutexLocker lock(&m_mutex);
        // Comes before the lookup, so a scripted failure wins over a missing reminder.
        if (m_saveFailure)
            return fail(*m_saveFailure);
        auto it = std::find_if(m_reminders.begin(), m_reminders.end(), [&](const Reminder& r) { return r.id == id; });
        if (it == m_reminders.end())
            return fail(simCalendarDomain, 3, QStringLiteral("The reminder no longer exists."));
        // A completed reminder stays stored, so passing false later brings it back into
        // incompleteReminders.
        it->completed = completed;
        ++m_saves;
    }
    announce();
    return {};
}

// Fills the store through its public methods, so listeners are notified at each step. Dates are
// relative to now. The calendar ids are fixed and not checked for duplicates, so a second call
// would add them again.
void SimCalendarStore::seedDemo(const QDateTime& now)
{
    const QColor blue(0x1b, 0x7c, 0xf5), orange(0xf5, 0x8a, 0x1f), green(0x34, 0xc7, 0x59), purple(0xaf, 0x52, 0xde);
    addCalendar(CalendarEntity::event, {QStringLiteral("home"), QStringLiteral("Home"), blue, true}, true);
    addCalendar(CalendarEntity::event, {QStringLiteral("work"), QStringLiteral("Work"), orange, true});
    // The final false makes this calendar read-only, so saveEvent refuses to write to it.
    addCalendar(CalendarEntity::event, {QStringLiteral("holidays"), QStringLiteral("Holidays"), green, false});
    addCalendar(CalendarEntity::event, {QStringLiteral("new-york"), QStringLiteral("Team (New York)"), purple, true});
    addCalendar(CalendarEntity::reminder, {QStringLiteral("reminders"), QStringLiteral("Reminders"), blue, true}, true);
    addCalendar(CalendarEntity::reminder, {QStringLiteral("groceries"), QStringLiteral("Groceries"), green, true});

    const QDate today = now.date();
    // Gives a local time on a day relative to today: (-1, 18, 0) is yesterday at 18:00.
    auto at = [&](int days, int hour, int minute) { return QDateTime(today.addDays(days), QTime(hour, minute)); };
    // The next half hour, so that a countdown shows soon after start.
    QDateTime soon = now.addSecs(20 * 60);
    // Drops the seconds: 10:07:42 plus twenty minutes becomes 10:27:00. The date is kept from the
    // sum, so a start after midnight falls on the next day.
    soon.setTime(QTime(soon.time().hour(), soon.time().minute()));

    Event standUp;
    standUp.calendarID = QStringLiteral("work");
    standUp.title = QStringLiteral("Stand-up");
    // Starting two weeks back gives the daily series past occurrences as well as today's.
    standUp.start = at(-14, 9, 30);
    standUp.end = at(-14, 9, 45);
    standUp.location = QStringLiteral("https://meet.google.com/abc-defg-hij");
    standUp.repeat = Repeat::daily;
    addEvent(standUp);

    Event review;
    review.calendarID = QStringLiteral("work");
    review.title = QStringLiteral("Design review");
    review.start = soon;
    review.end = soon.addSecs(45 * 60);
    review.notes = QStringLiteral("Join: https://zoom.us/j/5551234567");
    addEvent(review);

    Event lunch;
    lunch.calendarID = QStringLiteral("home");
    lunch.title = QStringLiteral("Lunch with Sam");
    lunch.start = at(0, 12, 30);
    lunch.end = at(0, 13, 30);
    lunch.location = QStringLiteral("Corner café");
    addEvent(lunch);

    Event sync;
    sync.calendarID = QStringLiteral("new-york");
    sync.title = QStringLiteral("Team sync");
    const QTimeZone newYork("America/New_York");
    // The steps follow this zone's clock, so the meeting stays at 10:00 in New York while its
    // local time can shift. UTC is used if the system does not know the zone.
    sync.start = QDateTime(today.addDays(-21), QTime(10, 0), newYork.isValid() ? newYork : QTimeZone::utc());
    sync.end = sync.start.addSecs(3600);
    sync.repeat = Repeat::weekly;
    sync.url = QUrl(QStringLiteral("https://teams.microsoft.com/l/meetup-join/19%3ameeting"));
    addEvent(sync);

    Event declined;
    declined.calendarID = QStringLiteral("work");
    declined.title = QStringLiteral("Budget planning");
    declined.start = at(0, 16, 0);
    declined.end = at(0, 17, 0);
    declined.selfParticipation = StoreParticipation::declined;
    addEvent(declined);

    Event holiday;
    holiday.calendarID = QStringLiteral("holidays");
    holiday.title = QStringLiteral("Public holiday");
    holiday.start = QDateTime(today.addDays(1), QTime(0, 0));
    // The end is exclusive: midnight to the next midnight is one all-day date.
    holiday.end = QDateTime(today.addDays(2), QTime(0, 0));
    holiday.allDay = true;
    addEvent(holiday);

    Event conference;
    conference.calendarID = QStringLiteral("home");
    conference.title = QStringLiteral("Conference");
    conference.start = QDateTime(today.addDays(3), QTime(0, 0));
    // Two dates long, days 3 and 4 from today, since day 5 is the exclusive end.
    conference.end = QDateTime(today.addDays(5), QTime(0, 0));
    conference.allDay = true;
    addEvent(conference);

    addReminder({QStringLiteral("rem-dentist"), QStringLiteral("Call the dentist"), at(0, 17, 0),
        QStringLiteral("reminders"), at(-3, 8, 0), false});
    addReminder({QStringLiteral("rem-rent"), QStringLiteral("Pay rent"), at(-1, 18, 0), QStringLiteral("reminders"),
        at(-10, 8, 0), false});
    // Has no due date, unlike the other three.
    addReminder({QStringLiteral("rem-milk"), QStringLiteral("Buy milk"), std::nullopt, QStringLiteral("groceries"),
        at(-1, 9, 0), false});
    addReminder({QStringLiteral("rem-passport"), QStringLiteral("Renew passport"), at(1, 0, 0),
        QStringLiteral("reminders"), at(-5, 9, 0), false});
    // Grants access directly, so the demo data is usable without a call to requestFullAccess.
    setAuthorization(CalendarEntity::event, CalendarAuthorization::fullAccess);
    setAuthorization(CalendarEntity::reminder, CalendarAuthorization::fullAccess);
}

} // namespace morvick
