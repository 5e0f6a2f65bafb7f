#pragma once

#include "foundation/Observable.h"
#include "foundation/Scheduler.h"
#include "integrations/calendar/CalendarEventsReader.h"
#include "integrations/calendar/CalendarRecords.h"

#include <QList>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace morvick {

class DesktopActivityGate;
class SystemEvents;
class Workspace;

// The observable front of the calendar features on the main thread: the
// calendars, the week's and today's occurrences, whether access is granted,
// whether a request runs and the last problem to show. While it runs it
// re-reads at once, on store, day, clock and wake changes (a burst gives one
// re-read 0.3 s after the last), and just after the next event end or midnight.
class CalendarEventsService : public Observable {
    Q_OBJECT
public:
    static constexpr double burstDelay = 0.3;
    static constexpr const char* privacyPage
        = "x-apple.systempreferences:com.apple.preference.security?Privacy_Calendars";

    struct Dependencies {
        const DesktopActivityGate& gate;
        CalendarStore& store;
        Scheduler& scheduler;
        SystemEvents* systemEvents = nullptr; // day and clock changes
        Workspace* workspace = nullptr;       // wake, and the privacy page
        // Brings this program to the front before the system asks the user.
        std::function<void()> activateProgram = {};
    };

    explicit CalendarEventsService(Dependencies dependencies, QObject* parent = nullptr);
    ~CalendarEventsService() override;

    const QList<CalendarSource>& calendars() const { return m_calendars; }
    const QList<CalendarEventSummary>& events() const { return m_events; }
    const QList<CalendarEventSummary>& todayEvents() const { return m_todayEvents; }
    bool authorized() const { return m_authorized; }
    bool requesting() const { return m_requesting; }
    const std::optional<QString>& errorMessage() const { return m_errorMessage; }
    void clearErrorMessage() { set(m_errorMessage, std::nullopt); }
    CalendarAuthorization authorization() const;

    const QSet<QString>& hiddenCalendarIDs() const { return m_hiddenCalendarIDs; }
    bool hideAllDay() const { return m_hideAllDay; }
    int filterChanges() const { return m_filterChanges; }
    // Stores a changed filter and, while running, re-reads.
    void setFilter(const QSet<QString>& hiddenCalendarIDs, bool hideAllDay);

    // Nothing while the desktop is inactive or when already running.
    void start();
    void stop();
    bool isRunning() const { return m_running; }

    // Re-reads access, calendars, the week and today; `done` after it applied.
    void refresh(std::function<void()> done = {});
    void requestAccess();
    // The filtered occurrences of the month or day holding `date`, delivered
    // to `owner` while it lives (empty without access).
    void monthEvents(const QDateTime& date, QObject* owner, std::function<void(QList<CalendarEventSummary>)> done);
    void dayEvents(const QDateTime& date, QObject* owner, std::function<void(QList<CalendarEventSummary>)> done);

    CalendarEventsReader& reader() { return *m_reader; }

    // When the refresh loop wakes next: just after the earliest end after
    // now or midnight, between 30 s and 30 min from now.
    static QDateTime nextRefreshDate(
        const QDateTime& now, const QList<CalendarEventSummary>& events, const CalendarSystem& calendar);

    // For views shown without a store behind them (and their tests).
    void setAuthorized(bool authorized) { set(m_authorized, authorized); }
    void setEvents(QList<CalendarEventSummary> events) { set(m_events, std::move(events)); }
    void setTodayEvents(QList<CalendarEventSummary> events) { set(m_todayEvents, std::move(events)); }

private:
    void restartLoop();
    void scheduleNext();
    void storeChanged();
    void apply(const CalendarEventsReader::Snapshot& snapshot);
    void rangeEvents(const std::pair<QDateTime, QDateTime>& range, QObject* owner,
        std::function<void(QList<CalendarEventSummary>)> done);

    Dependencies m_deps;
    std::unique_ptr<CalendarEventsReader> m_reader;
    QList<CalendarSource> m_calendars;
    QList<CalendarEventSummary> m_events;
    QList<CalendarEventSummary> m_todayEvents;
    bool m_authorized = false;
    bool m_requesting = false;
    std::optional<QString> m_errorMessage;
    QSet<QString> m_hiddenCalendarIDs;
    bool m_hideAllDay = false;
    int m_filterChanges = 0;
    bool m_running = false;
    ScopedTask m_loop;
    ScopedTask m_burst;
    quint64 m_refreshTag = 0;
    quint64 m_appliedTag = 0;
};

} // namespace morvick
