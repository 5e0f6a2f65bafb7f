#pragma once

#include "integrations/calendar/CalendarCardModel.h"
#include "integrations/calendar/CalendarRecords.h"
#include "integrations/calendar/ui/CalendarCardParts.h"
#include "model/DockApplication.h"
#include "model/DockPreferences.h"

#include <QAbstractButton>
#include <QDate>
#include <QElapsedTimer>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QVBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace morvick {

class CalendarEventsService;
class ContentSizedScrollView;
struct CalendarDayAgenda;
class DockInteractionState;
class Observable;
class DockStore;
class RemindersService;
class UserDefaults;
class Workspace;

// The month tab's calendar: the month's name, "Today" and the month buttons
// above a grid of whole weeks with up to three dots a day.
class MonthCalendarView final : public QWidget {
    Q_OBJECT
public:
    MonthCalendarView(const QDate& month, const QDate& selection, QWidget* parent = nullptr);
    QDate month() const { return m_month; }
    QDate selection() const { return m_selection; }
    void setEvents(const QList<CalendarEventSummary>& events);
    void setMonthAndSelection(const QDate& month, const QDate& selection);
    void selectDay(const QDate& day);
    void showToday();
    void stepMonth(int step);
    QString title() const;
    QList<QAbstractButton*> dayCells() const { return m_cells; }

signals:
    void monthChanged(const QDate& month);
    void selectionChanged(const QDate& selection);

private:
    void rebuild();

    QDate m_month;
    QDate m_selection;
    QList<CalendarEventSummary> m_events;
    QLabel* m_title;
    QWidget* m_grid;
    QList<QAbstractButton*> m_cells;
};

// The calendar card: a month grid with the selected day's events and
// reminders, or today's agenda; creating, editing and deleting events,
// the calendar filter and the access prompt. Everything it loads is
// delivered to the card only while it is open.
class CalendarCard final : public QWidget {
    Q_OBJECT
public:
    struct Dependencies {
        CalendarEventsService& service;
        RemindersService& reminders;
        UserDefaults& defaults;
        std::function<CalendarEventFilter()> filter;
        std::function<void(const CalendarEventFilter&)> setFilter;
        std::function<void()> prepareOpen;
        JoinAction joinMeeting;
        std::function<void(const QUrl&)> openURL;
        std::function<void()> openCalendar;
        std::function<QDateTime()> now;
        // Another application coming to the front reloads the card: the
        // user may have changed an event there.
        Workspace* workspace = nullptr;
        // Whether changes may play (none: as the card's window says, from
        // the dock's animations switch and the system's Reduce Motion).
        std::function<bool()> motionAllowed = {};
        // Where the filter lives (the dock store): a change made elsewhere,
        // in the settings say, reloads the card.
        Observable* filterSource = nullptr;
    };
    // The card's changes: the editor, a tab, new rows and confirmations fade in.
    static constexpr int cardAnimationMs = 220;
    // Today's list, as it changes with the time.
    static constexpr int todayListAnimationMs = 200;

    explicit CalendarCard(Dependencies dependencies, QWidget* parent = nullptr);
    ~CalendarCard() override;
    static QWidget* make(const DockApplication& application, DockStore& store, QWidget* parent);

    CalendarCardModel::Tab tab() const { return m_tab; }
    void setTab(CalendarCardModel::Tab tab);
    QDate selectedDate() const { return m_selectedDate; }
    void selectDate(const QDate& date);
    bool editorOpen() const { return m_creating; }
    CalendarEventEditor* editor() const { return m_editor; }
    MonthCalendarView* monthView() const { return m_monthView; }
    QList<CalendarEventRow*> eventRows() const;
    // Today's agenda and tomorrow's rows.
    QList<CalendarAgendaEventRow*> agendaRows() const;
    QString emptyNote() const { return m_emptyNote; }
    const QList<CalendarEventSummary>& dayEvents() const { return m_dayEvents; }
    const QList<CalendarEventSummary>& monthEvents() const { return m_monthEvents; }
    std::optional<QString> listError() const { return m_listError; }
    QString accessButtonTitle() const;

    void beginCreating();
    void beginEditing(const CalendarEventSummary& event);
    void editFromToday(const CalendarEventSummary& event);
    void closeEditor();
    void save();
    void requestDelete(const CalendarEventSummary& event, bool futureEvents);
    void reloadAll();
    void loadTomorrow();
    void refreshView();
    // Reloads when the filter is not the one the card last loaded with.
    void filterMaybeChanged();

private:
    void loadMonth();
    void loadDay();
    void reloadMonthAndDay(const QDate& month);
    QWidget* buildMonthBody();
    QWidget* buildTodayBody();
    // The day's and today's lists live across redraws: their rows are kept by
    // key and updated in place.
    QWidget* dayList(const QList<CalendarEventSummary>& events, const QList<ReminderSummary>& overdue,
        const QList<ReminderSummary>& reminders);
    QWidget* agendaList(const CalendarDayAgenda& agenda, const QDateTime& now);
    QWidget* makeUpcomingCard(const CalendarEventSummary& event, const QString& phase, const QString& line,
        QWidget* parent);
    CalendarKeyedColumn::Entry reminderEntry(const QString& key, const ReminderSummary& item, const QDateTime& now,
        bool fades);
    void populateFilterMenu(QMenu* menu);
    CalendarEventRow::Actions rowActions(const CalendarEventSummary& event);
    CalendarAgendaEventRow::Actions agendaActions(const CalendarEventSummary& event, bool joins);
    bool motionAllowed() const;
    // Fades in what the redraw just made that was not shown before.
    void playChanges();

    Dependencies m_deps;
    CalendarCardModel::Tab m_tab;
    QDate m_month;
    QDate m_selectedDate;
    QList<CalendarEventSummary> m_monthEvents;
    QList<CalendarEventSummary> m_dayEvents;
    QList<CalendarEventSummary> m_tomorrow;
    bool m_creating = false;
    bool m_saving = false;
    CalendarEventDraft m_draft;
    std::optional<CalendarEventSummary> m_editingEvent;
    std::optional<QString> m_error;
    std::optional<QString> m_confirmingDeleteID;
    std::optional<QString> m_deletingID;
    std::optional<QString> m_listError;
    QString m_emptyNote;
    CalendarEventFilter m_loadedFilter;
    quint64 m_monthRequest = 0;
    quint64 m_dayRequest = 0;
    QVBoxLayout* m_layout;
    QWidget* m_body = nullptr;
    MonthCalendarView* m_monthView = nullptr;
    CalendarEventEditor* m_editor = nullptr;
    QPointer<ContentSizedScrollView> m_dayList;
    QPointer<CalendarKeyedColumn> m_dayRows;
    QPointer<ContentSizedScrollView> m_agendaList;
    QPointer<CalendarKeyedColumn> m_agendaRows;
    QPointer<CalendarKeyedColumn> m_upcoming;
    // How long rows that come or go fade in this redraw (0: at once).
    int m_rowFadeMs = 0;
    // What the last redraw showed, so the next one knows what is new.
    bool m_hasShown = false;
    bool m_shownCreating = false;
    CalendarCardModel::Tab m_shownTab = CalendarCardModel::Tab::month;
    bool m_shownListError = false;
    // When the body's fade began (ms on the motion clock; -1: none plays).
    QElapsedTimer m_motionClock;
    qint64 m_bodyFadeStart = -1;
};

// The reminders tile's card: up to five open reminders to tick off, a field
// that adds one to the default list, the access prompt and the last error.
class RemindersCard final : public QWidget {
    Q_OBJECT
public:
    static constexpr int shownReminders = 5;
    static constexpr int confirmationMs = 1200;
    static constexpr int saveDelayMs = 350;
    // Rows that come or go fade over this long.
    static constexpr int listAnimationMs = 200;

    RemindersCard(const DockApplication& application, DockStore& store, DockInteractionState* interaction,
        QWidget* parent = nullptr);
    ~RemindersCard() override;

    QLineEdit* field() const { return m_field; }
    QString subtitle() const;
    QList<ReminderRow*> rows() const;
    // The "more in Reminders" line, unless it is on its way out.
    QPushButton* moreButton() const;
    void submit();
    bool submitting() const { return m_submitting; }
    const CalendarSymbolFade* createSymbol() const { return m_createSymbol.get(); }

private:
    void rebuild();
    void ensureAddRow();
    void showCreateSymbol();

    DockApplication m_application;
    DockStore& m_store;
    RemindersService& m_service;
    QPointer<DockInteractionState> m_interaction;
    QVBoxLayout* m_layout;
    QLabel* m_subtitle;
    QWidget* m_addRow = nullptr;
    QWidget* m_body = nullptr;
    CalendarKeyedColumn* m_rows = nullptr;
    QWidget* m_prompt = nullptr;
    QPushButton* m_access = nullptr;
    QWidget* m_error = nullptr;
    bool m_listShown = false;
    QLineEdit* m_field = nullptr;
    QToolButton* m_create = nullptr;
    // The create button's plus, or its check after a create.
    std::unique_ptr<CalendarSymbolFade> m_createSymbol;
    QString m_draft;
    bool m_submitting = false;
    bool m_created = false;
    bool m_rebuildQueued = false;
};

} // namespace morvick
