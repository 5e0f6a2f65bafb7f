/*
 * Reads events and calendars from the store as view records, and writes drafts and deletions back
 * to it. Reads go through read(), which filters, sorts and caps before makeSummary converts each
 * event. Changes go through findOccurrence, which looks the event up again in the store, so that a
 * stale view record is not written blindly. The methods that take an owner copy their arguments
 * into a job for the shared serial worker and run the synchronous forms there.
 */
#include "integrations/calendar/CalendarEventsReader.h"

#include <QCoreApplication>
#include <QUuid>
#include <algorithm>
#include <cmath>

namespace morvick {

namespace {

// Version 5 UUIDs are a hash of this namespace and a text, so changing the value would change the
// fallback id of each event that has no store identifier.
const QUuid occurrenceNamespace(QStringLiteral("{6f1c2a57-95a4-4c4e-9b1e-4f0d7c3a8e21}"));

bool participationDeclined(const std::optional<StoreParticipation>& participation)
{
    return participation && *participation == StoreParticipation::declined;
}

} // namespace

CalendarEventsReader::CalendarEventsReader(CalendarStore& store) : m_store(store) {}

Error CalendarEventsReader::error(const QString& message)
{
    // The code is 1 for all errors made here, so only the message tells them apart.
    return Error{QString::fromLatin1(errorDomain), 1, message};
}

bool CalendarEventsReader::hasAccess() const
{
    // Any lesser authorization counts as none: reads then come back empty, and save and remove
    // fail.
    return m_store.authorization(CalendarEntity::event) == CalendarAuthorization::fullAccess;
}

// Missing texts become empty strings, and save relies on the same mapping when it compares a
// stored event with the edited one. In the fallback id, the separator keeps neighbouring fields
// distinct: "ab" and "c" hash differently from "a" and "bc".
CalendarEventSummary CalendarEventsReader::makeSummary(const StoreEvent& event)
{
    CalendarEventSummary summary;
    // An event without a store identifier gets one derived from what it shows,
    // so that reading the same store twice gives equal lists.
    const QString fallback = QUuid::createUuidV5(occurrenceNamespace,
        QStringList{event.calendar.id, event.title.value_or(QString()),
            QString::number(event.start.toMSecsSinceEpoch()), QString::number(event.end.toMSecsSinceEpoch()),
            event.location.value_or(QString())}
            .join(QChar(0x1f)))
                                 .toString(QUuid::WithoutBraces)
                                 .toUpper();
    summary.id = CalendarEventSummary::occurrenceIdentifier(event.identifier, event.start, fallback);
    summary.title = event.title.value_or(QString());
    summary.start = event.start;
    summary.end = event.end;
    summary.allDay = event.allDay;
    summary.calendarName = event.calendar.title;
    summary.eventIdentifier = event.identifier;
    summary.editable = event.calendar.writable;
    summary.recurring = event.recurring;
    summary.notes = event.notes.value_or(QString());
    summary.calendarID = event.calendar.id;
    summary.tint = CalendarTint::fromCalendarColor(event.calendar.color);
    summary.location = event.location.value_or(QString());
    summary.url = event.url;
    // All-day events get neither a meeting nor a declined mark, even when their notes hold a
    // meeting link or the user declined them.
    if (!event.allDay) {
        summary.meeting = MeetingLink::detect(event.url, summary.location, summary.notes);
        summary.declined = participationDeclined(event.selfParticipation);
    }
    return summary;
}

QList<CalendarSource> CalendarEventsReader::readCalendars() const
{
    if (!hasAccess())
        return {};
    // Without a default in the store, no calendar is flagged, and callers must be ready for that.
    const std::optional<QString> defaultID = m_store.defaultCalendarID(CalendarEntity::event);
    QList<CalendarSource> result;
    for (const StoreCalendar& calendar : m_store.calendars(CalendarEntity::event))
        result.append({calendar.id, calendar.title, CalendarTint::fromCalendarColor(calendar.color),
            calendar.writable, defaultID && *defaultID == calendar.id});
    return result;
}

// The order matters: filter, sort, then cap. Capping earlier would let hidden or ended events use
// up places.
QList<CalendarEventSummary> CalendarEventsReader::read(const QDateTime& start, const QDateTime& end,
    const QSet<QString>& hidden, bool hideAllDay, const std::optional<QDateTime>& notEndedBy) const
{
    if (!hasAccess())
        return {};
    // Stays unset when nothing is hidden, so the search is not narrowed to listed calendars.
    std::optional<QSet<QString>> searched;
    if (!hidden.isEmpty()) {
        QSet<QString> shown;
        for (const StoreCalendar& calendar : m_store.calendars(CalendarEntity::event))
            if (!hidden.contains(calendar.id))
                shown.insert(calendar.id);
        // With all calendars hidden the answer is known to be empty, and the store isn't searched.
        if (shown.isEmpty())
            return {};
        searched = shown;
    }
    QList<StoreEvent> found = m_store.events(start, end, searched);
    // Hidden calendars are tested again on the results, so they stay out whatever the store
    // returned. An event that ends exactly at notEndedBy is dropped.
    found.removeIf([&](const StoreEvent& event) {
        return (hideAllDay && event.allDay) || hidden.contains(event.calendar.id)
            || (notEndedBy && !(event.end > *notEndedBy));
    });
    // Sorting by start makes the cap drop the latest events: of 340 found, the 300 earliest stay.
    // Equal starts keep the store's order.
    std::stable_sort(found.begin(), found.end(),
        [](const StoreEvent& a, const StoreEvent& b) { return a.start < b.start; });
    if (found.size() > maximumEvents)
        found.resize(maximumEvents);
    QList<CalendarEventSummary> result;
    result.reserve(found.size());
    for (const StoreEvent& event : found)
        result.append(makeSummary(event));
    return result;
}

QList<CalendarEventSummary> CalendarEventsReader::readEvents(
    const QDateTime& start, const QDateTime& end, const QSet<QString>& hidden, bool hideAllDay) const
{
    return read(start, end, hidden, hideAllDay, std::nullopt);
}

QList<CalendarEventSummary> CalendarEventsReader::readUpcoming(
    const QDateTime& now, const QSet<QString>& hidden, bool hideAllDay, const CalendarSystem& calendar) const
{
    // Starting at midnight rather than now puts today's earlier starts inside the range; those
    // already over are removed by the notEndedBy filter.
    const QDateTime from = calendar.startOfDay(now);
    QDateTime to = calendar.addDays(now, 7);
    if (!to.isValid())
        to = now;
    // Ended occurrences go before the cap, so a busy week still shows its later events.
    return read(from, to, hidden, hideAllDay, now);
}

CalendarEventsReader::Snapshot CalendarEventsReader::readSnapshot(
    const QDateTime& now, const QSet<QString>& hidden, bool hideAllDay, const CalendarSystem& calendar) const
{
    Snapshot snapshot;
    // The flag lets the caller tell refused access from a calendar that is merely empty, as the
    // lists are empty in both cases.
    snapshot.authorized = hasAccess();
    if (!snapshot.authorized)
        return snapshot;
    snapshot.calendars = readCalendars();
    snapshot.week = readUpcoming(now, hidden, hideAllDay, calendar);
    // An event later today appears in both lists. Each list has its own cap, and an invalid day
    // interval leaves today empty.
    const auto [dayStart, dayEnd] = calendar.dayInterval(now);
    if (dayStart.isValid() && dayEnd.isValid())
        snapshot.today = readEvents(dayStart, dayEnd, hidden, hideAllDay);
    return snapshot;
}

// Finds the stored event behind a view record by identifier and start, since the occurrences of a
// series can share an identifier. An event without an identifier can't be found, and so can be
// neither edited nor deleted.
std::optional<StoreEvent> CalendarEventsReader::findOccurrence(const CalendarEventSummary& summary) const
{
    if (summary.eventIdentifier.isEmpty())
        return std::nullopt;
    // The extra second on each side leaves room for the tolerance below: starts 400 ms apart
    // match, starts a full second apart do not.
    for (const StoreEvent& event :
        m_store.events(summary.start.addSecs(-1), summary.end.addSecs(1), std::nullopt)) {
        if (event.identifier.isEmpty() || event.identifier != summary.eventIdentifier)
            continue;
        if (std::abs(event.start.msecsTo(summary.start)) < 1000)
            return event;
    }
    return std::nullopt;
}

// Nothing is written until all checks pass: access and draft, then the target calendar, then, for
// an edit, the state of the stored event.
Status CalendarEventsReader::save(
    const CalendarEventDraft& draft, const std::optional<CalendarEventSummary>& edited, const CalendarSystem& calendar)
{
    const Error invalid = error(QCoreApplication::translate(
        "Calendar", "Choose a writable calendar and a valid event time.", "Calendar"));
    if (!hasAccess() || !draft.canSave(calendar))
        return fail(invalid);
    const QList<StoreCalendar> calendars = m_store.calendars(CalendarEntity::event);
    const auto target = std::find_if(calendars.begin(), calendars.end(),
        [&](const StoreCalendar& candidate) { return candidate.id == draft.calendarID; });
    // The calendar list is read afresh, as the chosen calendar may have been removed or made
    // read-only since the draft was opened.
    if (target == calendars.end() || !target->writable)
        return fail(invalid);

    std::optional<StoreOccurrence> occurrence;
    if (edited) {
        const std::optional<StoreEvent> stored = findOccurrence(*edited);
        if (!stored || !stored->calendar.writable)
            return fail(error(QCoreApplication::translate(
                "Calendar", "This event is no longer available for editing. Refresh the calendar.", "Calendar")));
        // Compares the store with the record the edit began from, not with the draft, so a change
        // made elsewhere in the meantime isn't overwritten. The start is left out because
        // findOccurrence has already matched it. A new field shown in the editor needs a
        // comparison here as well.
        const bool changed = !stored->title || *stored->title != edited->title || stored->end != edited->end
            || stored->calendar.id != edited->calendarID || stored->allDay != edited->allDay
            || stored->location.value_or(QString()) != edited->location
            || stored->notes.value_or(QString()) != edited->notes || stored->url != edited->url;
        if (changed)
            return fail(error(QCoreApplication::translate(
                "Calendar", "This event changed in Calendar. Refresh it before saving.", "Calendar")));
        // Uses the stored start rather than the record's, which may differ by less than a second.
        // For a new event the occurrence stays unset.
        occurrence = StoreOccurrence{stored->identifier, stored->start, stored->occurrenceID};
    }

    StoreEventWrite write;
    write.calendarID = draft.calendarID;
    write.title = draft.title.trimmed();
    // Turns the all-day draft's last day into the midnight after it: an end on 4 May is written as
    // 5 May, 00:00.
    std::tie(write.start, write.end) = draft.eventInterval(calendar);
    write.allDay = draft.allDay;
    write.location = draft.location;
    write.notes = draft.notes;
    const QString link = draft.link.trimmed();
    if (!link.isEmpty()) {
        // Parsed in the same strict mode as in canSave, so a link accepted there is also valid
        // here. An empty link leaves the address unset.
        const QUrl url(link, QUrl::StrictMode);
        if (url.isValid())
            write.url = url;
    }
    // An edit to a recurring event asks for this one occurrence; the later ones are not part of
    // the request.
    return m_store.saveEvent(occurrence, write, CalendarSpan::thisEvent);
}

// Unlike save, this matches identifier and start alone, so a title or note changed in the meantime
// does not stop the deletion.
Status CalendarEventsReader::remove(const CalendarEventSummary& summary, bool futureEvents)
{
    if (!hasAccess())
        return fail(error(QCoreApplication::translate("Calendar", "Calendar access is off.", "Calendar")));
    const std::optional<StoreEvent> stored = findOccurrence(summary);
    if (!stored || !stored->calendar.writable)
        return fail(error(QCoreApplication::translate(
            "Calendar", "This event is no longer available. Refresh the calendar.", "Calendar")));
    // The wider span needs both the caller's wish and a stored event that recurs; the store's flag
    // decides, not the record's.
    const CalendarSpan span
        = futureEvents && stored->recurring ? CalendarSpan::futureEvents : CalendarSpan::thisEvent;
    return m_store.removeEvent({stored->identifier, stored->start, stored->occurrenceID}, span);
}

Result<bool> CalendarEventsReader::requestAccess() { return m_store.requestFullAccess(CalendarEntity::event); }

// The lambda runs later on the worker, so it holds copies of the arguments. The calendar system is
// taken once at the call, which keeps the week and today lists on the same day bounds.
void CalendarEventsReader::snapshot(QObject* owner, const QDateTime& now, const QSet<QString>& hidden,
    bool hideAllDay, std::function<void(Snapshot)> done)
{
    const CalendarSystem calendar = CalendarSystem::current();
    m_worker.run<Snapshot>(
        owner, [this, now, hidden, hideAllDay, calendar] { return readSnapshot(now, hidden, hideAllDay, calendar); },
        std::move(done));
}

void CalendarEventsReader::events(QObject* owner, const QDateTime& start, const QDateTime& end,
    const QSet<QString>& hidden, bool hideAllDay, std::function<void(QList<CalendarEventSummary>)> done)
{
    m_worker.run<QList<CalendarEventSummary>>(
        owner, [this, start, end, hidden, hideAllDay] { return readEvents(start, end, hidden, hideAllDay); },
        std::move(done));
}

// The conflict check happens when the job runs, not when it is queued, so it sees what earlier
// jobs have written. One calendar system serves both the draft check and the written interval.
void CalendarEventsReader::saveEvent(QObject* owner, const CalendarEventDraft& draft,
    const std::optional<CalendarEventSummary>& edited, std::function<void(Status)> done)
{
    const CalendarSystem calendar = CalendarSystem::current();
    m_worker.run<Status>(owner, [this, draft, edited, calendar] { return save(draft, edited, calendar); },
        std::move(done));
}

void CalendarEventsReader::deleteEvent(
    QObject* owner, const CalendarEventSummary& summary, bool futureEvents, std::function<void(Status)> done)
{
    m_worker.run<Status>(owner, [this, summary, futureEvents] { return remove(summary, futureEvents); },
        std::move(done));
}

void CalendarEventsReader::requestFullAccess(QObject* owner, std::function<void(Result<bool>)> done)
{
    m_worker.run<Result<bool>>(owner, [this] { return requestAccess(); }, std::move(done));
}

} // namespace morvick
