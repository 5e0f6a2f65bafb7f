#pragma once

#include "platform/CalendarStore.h"
#include "platform/linux/CalendarServer.h"

#include <QDBusConnection>
#include <QMutex>
#include <memory>

namespace morvick {

// The desktop's calendars and task lists in Evolution Data Server, through
// libecal: events with their recurrences expanded by the server, tasks as
// reminders, and changed() from live views of every calendar and task list.
// The server asks no permission: access is full once its registry answers.
// Calls block on D-Bus and are meant for the readers' workers; the views and
// the registry's signals are followed on the thread that made the store.
class EdsCalendarStore final : public CalendarStore {
    Q_OBJECT
public:
    // Whether the session bus offers the data server's source registry and
    // the settings schemas its client libraries read are installed (`schemas`,
    // else the session's): without them the libraries abort the process.
    static bool isAvailable(_GSettingsSchemaSource* schemas = nullptr) { return calendarServerAvailable(schemas); }
    // The same, asking `bus` in place of the session's.
    static bool isAvailable(const QDBusConnection& bus, _GSettingsSchemaSource* schemas = nullptr)
    {
        return calendarServerAvailable(bus, schemas);
    }
    // Connects to the registry; none when it does not answer.
    static std::unique_ptr<EdsCalendarStore> connect(QObject* parent = nullptr);
    ~EdsCalendarStore() override;

    CalendarAuthorization authorization(CalendarEntity entity) const override;
    Result<bool> requestFullAccess(CalendarEntity entity) override;
    QList<StoreCalendar> calendars(CalendarEntity entity) const override;
    std::optional<QString> defaultCalendarID(CalendarEntity entity) const override;
    QList<StoreEvent> events(const QDateTime& start, const QDateTime& end,
        const std::optional<QSet<QString>>& calendarIDs) const override;
    Status saveEvent(const std::optional<StoreOccurrence>& occurrence, const StoreEventWrite& write,
        CalendarSpan span) override;
    Status removeEvent(const StoreOccurrence& occurrence, CalendarSpan span) override;
    QList<StoreReminder> incompleteReminders() const override;
    Status createReminder(const QString& title, const QString& listID) override;
    bool hasReminder(const QString& id) const override;
    Status setReminderCompleted(const QString& id, bool completed) override;

    // The sources whose objects are followed by a live view, by UID.
    QStringList watchedSources() const;

    // An identifier of the store: the calendar's source and the object's UID.
    static QString itemIdentifier(const QString& sourceUID, const QString& objectUID);

private:
    struct Impl;
    explicit EdsCalendarStore(std::unique_ptr<Impl> impl, QObject* parent);
    void announce();
    Status moveEvent(const StoreOccurrence& occurrence, const StoreEventWrite& write, CalendarSpan span);

    std::unique_ptr<Impl> d;
};

} // namespace morvick
