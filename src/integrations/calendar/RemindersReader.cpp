/*
 * Reads reminders from the store as sorted summaries and writes new or completed ones back. The
 * synchronous methods do the work; reading, creating and completing each check for full access
 * first. The callback forms queue those same methods on one worker and hand over the owner and the
 * callback. Queued work captures `this`, so the reader has to stay alive until the worker is idle.
 */
#include "integrations/calendar/RemindersReader.h"

#include <QCoreApplication>

namespace morvick {

RemindersReader::RemindersReader(CalendarStore& store) : m_store(store) {}

Error RemindersReader::error(const QString& message) { return Error{QString::fromLatin1(errorDomain), 1, message}; }

const Error& RemindersReader::accessError()
{
    // Built on first use, so the translation in force at that moment stays for the rest of the
    // run. Initialising a local static is thread-safe, which the worker and the main thread both
    // rely on.
    static const Error shared = error(QCoreApplication::translate(
        "Reminders", "Allow Morvick in System Settings → Privacy & Security → Reminders.", "Reminders"));
    return shared;
}

bool RemindersReader::hasAccess() const
{
    // Write-only access counts as no access, even for creating a reminder.
    return m_store.authorization(CalendarEntity::reminder) == CalendarAuthorization::fullAccess;
}

ReminderSummary RemindersReader::makeSummary(const StoreReminder& reminder)
{
    ReminderSummary summary;
    summary.id = reminder.id;
    summary.title = reminder.title.value_or(QString());
    summary.due = reminder.due;
    // The flag is dropped when there is no due date, so `dueIsDay` implies a value in `due`.
    summary.dueIsDay = reminder.due && reminder.dueIsDay;
    summary.listName = reminder.list ? reminder.list->title : QString();
    summary.tint = reminder.list ? CalendarTint::fromCalendarColor(reminder.list->color) : CalendarTint::fallback();
    summary.created = reminder.created;
    return summary;
}

QList<ReminderSummary> RemindersReader::readOpen() const
{
    // The empty list looks the same as having no open reminders; a caller that must tell them
    // apart has to check the authorization itself.
    if (!hasAccess())
        return {};
    QList<ReminderSummary> result;
    for (const StoreReminder& reminder : m_store.incompleteReminders())
        result.append(makeSummary(reminder));
    ReminderSummary::sort(result);
    return result;
}

Status RemindersReader::create(const QString& title)
{
    if (!hasAccess())
        return fail(accessError());
    const std::optional<QString> listID = m_store.defaultCalendarID(CalendarEntity::reminder);
    // Stays false when there is no default list, when its id matches none of the lists or when the
    // list is read-only. All three end in the same error, and past that check `listID` is known to
    // hold a value.
    bool writable = false;
    if (listID)
        for (const StoreCalendar& list : m_store.calendars(CalendarEntity::reminder))
            if (list.id == *listID)
                writable = list.writable;
    if (!writable)
        return fail(error(
            QCoreApplication::translate("Reminders", "Choose a default list in Reminders first.", "Reminders")));
    return m_store.createReminder(title, *listID);
}

Status RemindersReader::complete(const QString& id, bool completed)
{
    if (!hasAccess())
        return fail(accessError());
    // Checked ahead of the write so that a reminder deleted in the meantime gets its own message.
    if (!m_store.hasReminder(id))
        return fail(error(QCoreApplication::translate("Reminders", "This reminder no longer exists.", "Reminders")));
    return m_store.setReminderCompleted(id, completed);
}

Result<bool> RemindersReader::requestAccess() { return m_store.requestFullAccess(CalendarEntity::reminder); }

void RemindersReader::open(QObject* owner, std::function<void(QList<ReminderSummary>)> done)
{
    m_worker.run<QList<ReminderSummary>>(owner, [this] { return readOpen(); }, std::move(done));
}

void RemindersReader::createReminder(QObject* owner, const QString& title, std::function<void(Status)> done)
{
    // The title is captured by value, since the work may run after the caller's string is gone.
    m_worker.run<Status>(owner, [this, title] { return create(title); }, std::move(done));
}

void RemindersReader::completeReminder(
    QObject* owner, const QString& id, bool completed, std::function<void(Status)> done)
{
    m_worker.run<Status>(owner, [this, id, completed] { return complete(id, completed); }, std::move(done));
}

void RemindersReader::requestFullAccess(QObject* owner, std::function<void(Result<bool>)> done)
{
    m_worker.run<Result<bool>>(owner, [this] { return requestAccess(); }, std::move(done));
}

} // namespace morvick
