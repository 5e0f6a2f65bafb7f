#pragma once

#include "foundation/Error.h"
#include "foundation/SerialWorker.h"
#include "integrations/calendar/ReminderSummary.h"
#include "platform/CalendarStore.h"

#include <QList>
#include <functional>

namespace morvick {

// The serialised worker that does all reminders work in the calendar store:
// lists every open reminder in display order, creates a reminder in the
// default list, completes one, and asks for access.
class RemindersReader {
public:
    static constexpr const char* errorDomain = "Morvick.Reminders";

    explicit RemindersReader(CalendarStore& store);

    // Synchronous forms; any thread.
    QList<ReminderSummary> readOpen() const;
    Status create(const QString& title);
    Status complete(const QString& id, bool completed);
    Result<bool> requestAccess();

    void open(QObject* owner, std::function<void(QList<ReminderSummary>)> done);
    void createReminder(QObject* owner, const QString& title, std::function<void(Status)> done);
    void completeReminder(QObject* owner, const QString& id, bool completed, std::function<void(Status)> done);
    void requestFullAccess(QObject* owner, std::function<void(Result<bool>)> done);

    SerialWorker& worker() { return m_worker; }
    CalendarStore& store() const { return m_store; }

    // "Allow Morvick in System Settings → Privacy & Security → Reminders."
    static const Error& accessError();
    static Error error(const QString& message);
    static ReminderSummary makeSummary(const StoreReminder& reminder);

private:
    bool hasAccess() const;

    CalendarStore& m_store;
    SerialWorker m_worker{QStringLiteral("Morvick.reminders")};
};

} // namespace morvick
