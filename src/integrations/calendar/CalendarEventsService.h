#pragma once

#include "foundation/Observable.h"
#include "integrations/calendar/CalendarEventSummary.h"

#include <QList>

#include <QSet>
#include <QString>

namespace morvick {

class DesktopActivityGate;

// Calendar events for the calendar widgets. For now it keeps its filter and
// whether it runs; reading the calendar store comes with the calendar issue.
class CalendarEventsService : public Observable {
    Q_OBJECT
public:
    explicit CalendarEventsService(const DesktopActivityGate& gate, QObject* parent = nullptr)
        : Observable(parent), m_gate(gate)
    {
    }

    void setFilter(const QSet<QString>& hiddenCalendarIDs, bool hideAllDay)
    {
        const bool a = set(m_hiddenCalendarIDs, hiddenCalendarIDs);
        const bool b = set(m_hideAllDay, hideAllDay);
        if (a || b)
            ++m_filterChanges;
    }
    const QSet<QString>& hiddenCalendarIDs() const { return m_hiddenCalendarIDs; }
    bool hideAllDay() const { return m_hideAllDay; }
    int filterChanges() const { return m_filterChanges; }

    // Full calendar access is granted; the coming week's events.
    bool authorized() const { return m_authorized; }
    void setAuthorized(bool authorized) { set(m_authorized, authorized); }
    const QList<CalendarEventSummary>& events() const { return m_events; }
    void setEvents(QList<CalendarEventSummary> events) { set(m_events, std::move(events)); }

    // Nothing while the desktop is inactive or when already running.
    void start();
    void stop() { set(m_running, false); }
    bool isRunning() const { return m_running; }

private:
    const DesktopActivityGate& m_gate;
    QSet<QString> m_hiddenCalendarIDs;
    bool m_hideAllDay = false;
    int m_filterChanges = 0;
    bool m_running = false;
    bool m_authorized = false;
    QList<CalendarEventSummary> m_events;
};

} // namespace morvick
