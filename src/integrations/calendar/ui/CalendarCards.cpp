/*
 * Draws two dock cards, one for calendar events and one for reminders, from services that announce
 * their changes. The calendar card keeps its state in members, loads events through requests that
 * answer later, and redraws through refreshView, which makes a new body but carries the keyed
 * lists over so that their rows survive. Row clicks travel back as callbacks to the card, which
 * edits, saves or deletes, refreshes the service and loads again. The reminders card keeps its
 * widgets instead and lets rebuild adjust them. Loads, saves and timers reach their card through a
 * QPointer, because they can finish after it has closed.
 */
#include "integrations/calendar/ui/CalendarCards.h"
#include "foundation/DesktopWords.h"

#include "dock/model/DockStore.h"
#include "integrations/calendar/CalendarDayAgenda.h"
#include "integrations/calendar/CalendarEventsService.h"
#include "integrations/calendar/CalendarFormatting.h"
#include "integrations/calendar/CalendarTileContent.h"
#include "integrations/calendar/CalendarUpcoming.h"
#include "integrations/calendar/RemindersService.h"
#include "platform/UserDefaults.h"
#include "platform/Workspace.h"
#include "widgets/framework/DockCardCalendar.h"
#include "widgets/framework/DockInteractionState.h"
#include "widgets/framework/DockReadableColor.h"
#include "widgets/framework/ui/DockCardAnchor.h"
#include "widgets/framework/ui/DockCardButtons.h"
#include "widgets/framework/ui/DockCardControls.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QEasingCurve>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace morvick {

namespace {

// Used for the reminders error line and the overdue titles, and passed on without the
// readableColor step that the calendars' tints get here.
const QColor cardRed(0xff, 0x3b, 0x30);

// A divider one pixel high. Its grey has an opacity of a quarter, so it shows on light and dark
// cards alike without asking the environment for a colour.
QWidget* hairline(QWidget* parent)
{
    auto* line = new QWidget(parent);
    line->setFixedHeight(1);
    line->setObjectName(QStringLiteral("calendarDivider"));
    line->setAttribute(Qt::WA_StyledBackground);
    // The selector carries the object name, so the rule stays with this widget and is not
    // inherited by others.
    line->setStyleSheet(QStringLiteral("QWidget#calendarDivider { background: rgba(127,127,127,0.25); }"));
    return line;
}

// The today tab's featured event: the whole rounded card takes the click.
// It follows the time in place, its join button's feedback with it.
class CalendarUpcomingCard final : public QWidget {
public:
    // Keeps a copy of the event it was built from; showTime compares against it to decide whether
    // the card can stay.
    CalendarUpcomingCard(const CalendarEventSummary& event, std::function<void()> click, QWidget* parent)
        : QWidget(parent)
        , m_event(event)
        , m_click(std::move(click))
    {
        // An empty callback marks an event that cannot be opened: the pointer keeps its shape here
        // and mouseReleaseEvent then does nothing but accept.
        if (m_click)
            setCursor(Qt::PointingHandCursor);
    }
    const CalendarEventSummary& event() const { return m_event; }
    // Hands over the two labels that change with time. It has to run before showTime can succeed,
    // since a missing label makes showTime answer false and the column then builds another card.
    void setTexts(QLabel* phase, QLabel* line)
    {
        m_phase = phase;
        m_line = line;
    }
    // The same event's phase and countdown; false for another event.
    bool showTime(const CalendarEventSummary& event, const QString& phase, const QString& line)
    {
        // Only the phase and the countdown can change in place. Title, colour and join button are
        // fixed when the card is built, so an event that compares unequal needs a new card.
        if (event != m_event || !m_phase || !m_line)
            return false;
        m_phase->setText(phase);
        m_line->setText(line);
        return true;
    }

protected:
    // Accepting stops the press here; QWidget would ignore it by default and pass it on to the
    // parents.
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        event->accept();
        // Letting go outside the card cancels the click, as a button would. The callback comes
        // last because it can lead to a redraw that retires this card.
        if (m_click && rect().contains(event->position().toPoint()))
            m_click();
    }

private:
    CalendarEventSummary m_event;
    std::function<void()> m_click;
    // The labels are children of the card, and QPointer turns null if one is deleted before the
    // card.
    QPointer<QLabel> m_phase;
    QPointer<QLabel> m_line;
};

// The reminders service's last error: a red caption with its symbol, wrapping.
QWidget* errorLine(const QString& message, QWidget* parent)
{
    // The caller owns nothing here: box, symbol and text are children of the given parent and go
    // with it.
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("calendarErrorLineBox"));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(5);
    // Aligned to the top so that the symbol stays beside the first line when the message wraps.
    row->addWidget(calendarSymbolLabel(QStringLiteral("exclamationmark.circle"), 11, cardRed, box), 0, Qt::AlignTop);
    auto* text = calendarCardLabel(message, 11, QFont::Normal, cardRed, box);
    // RemindersCard::rebuild looks the label up by this name to change its text in place, so the
    // name has to stay the same in both places.
    text->setObjectName(QStringLiteral("calendarErrorLine"));
    text->setWordWrap(true);
    row->addWidget(text, 1);
    return box;
}

// The note of a day with nothing on it: the symbol and the text on the
// primary colour at 3.5 %; the month tab's is roomier than today's.
QWidget* emptyState(const QString& text, QWidget* parent, int symbolSide = 20, int padding = 14)
{
    // The look is read from the parent because the box does not exist yet. The default sizes, 20
    // and 14, are the month tab's; the today tab passes 18 and 12.
    const DockCardEnvironment environment = DockCardEnvironment::of(parent);
    auto* box = new CalendarRoundedFill(0.035, 12, parent);
    box->setObjectName(QStringLiteral("calendarEmptyState"));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(padding, padding, padding, padding);
    row->setSpacing(10);
    row->addWidget(calendarSymbolLabel(QStringLiteral("calendar.badge.checkmark"), symbolSide, environment.accent, box));
    row->addWidget(calendarCardLabel(text, 12, QFont::Normal, environment.secondary(), box), 1);
    box->setAccessibleName(text);
    return box;
}

// One day of the month grid: its number, today's ring, the selection's fill, the dots.
class MonthDayCell final : public QAbstractButton {
public:
    // A cell is a fixed picture of one day. Nothing updates it later: MonthCalendarView::rebuild
    // replaces the cells whenever month, selection or events change.
    MonthDayCell(const QDate& day, bool selected, bool today, bool inMonth, QList<CalendarTint> markers, QWidget* parent)
        : QAbstractButton(parent)
        , m_day(day)
        , m_selected(selected)
        , m_today(today)
        , m_inMonth(inMonth)
        , m_markers(std::move(markers))
    {
        setCursor(Qt::PointingHandCursor);
        // The seven columns share the grid's width while the rows stay 36 high.
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setFixedHeight(36);
        // The drawn number alone would not tell the 1st of this month from the 1st of the next, so
        // the accessible name is the full date.
        setAccessibleName(QLocale().toString(day, QLocale::LongFormat));
        setAccessibleDescription(m_markers.isEmpty() ? QString() : MonthCalendarView::tr("Contains events"));
        // Checkable only to expose the selection as the button's state; the drawing goes by
        // m_selected.
        setCheckable(true);
        setChecked(selected);
    }
    QSize sizeHint() const override { return {40, 36}; }

protected:
    // A click must not toggle the checked state. MonthCalendarView decides what is selected and
    // makes new cells to show it.
    void nextCheckState() override {}
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const DockCardEnvironment environment = DockCardEnvironment::of(this);
        // Set before anything is drawn, so fill, ring, number and dots of a neighbouring month's
        // day are all halved together.
        painter.setOpacity(m_inMonth ? 1.0 : 0.5);
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        if (m_selected) {
            QPainterPath path;
            path.addRoundedRect(box, 10, 10);
            painter.fillPath(path, environment.accent);
        }
        if (m_today) {
            painter.setPen(QPen(environment.accent, 1));
            painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
        }
        QFont font = dockCardFont(13, m_today || m_selected ? QFont::DemiBold : QFont::Normal);
        painter.setFont(font);
        // Selection wins over the month here: a selected day is written in black on the accent
        // fill in both light and dark.
        painter.setPen(m_selected ? QColor(Qt::black) : m_inMonth ? environment.primary() : environment.secondary());
        const double numberHeight = QFontMetricsF(font).height();
        // Centres number, gap (3) and dot (4) as one block. The room for dots is reserved even
        // without markers, so numbers line up across a week. With a number 16 high in a cell of
        // 36, top is (36 - 16 - 7) / 2 = 6.5.
        const double top = (height() - numberHeight - 3 - 4) / 2;
        painter.drawText(QRectF(0, top, width(), numberHeight), Qt::AlignCenter, QString::number(m_day.day()));
        // Dots are 4 wide with 2 between them. Three markers take 12 + 4 = 16, so in a cell 40
        // wide they start at 12, 18 and 24. The max keeps the gap term at 0 instead of -2 when
        // there are no markers.
        const double dots = m_markers.size() * 4 + std::max<qsizetype>(m_markers.size() - 1, 0) * 2;
        double x = (width() - dots) / 2;
        for (const CalendarTint& tint : m_markers) {
            painter.setPen(Qt::NoPen);
            // Tints come from the user's calendars, so they are adjusted to the light or dark card
            // before they are drawn this small.
            painter.setBrush(readableColor(tint.color(), environment.dark));
            painter.drawEllipse(QRectF(x, top + numberHeight + 3, 4, 4));
            x += 6;
        }
    }

private:
    QDate m_day;
    bool m_selected, m_today, m_inMonth;
    QList<CalendarTint> m_markers;
};

} // namespace

// --- Month grid ---

MonthCalendarView::MonthCalendarView(const QDate& month, const QDate& selection, QWidget* parent)
    : QWidget(parent)
    , m_month(month)
    , m_selection(selection)
{
    const DockCardEnvironment environment = DockCardEnvironment::of(parent);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    auto* header = new QHBoxLayout;
    header->setSpacing(6);
    // Left empty on purpose: rebuild, called at the end of this constructor, writes the month's
    // title.
    m_title = calendarCardLabel(QString(), 16, QFont::DemiBold, environment.primary(), this);
    header->addWidget(m_title, 1);
    auto* today = new CalendarCapsuleButton(tr("Today"), this);
    today->setObjectName(QStringLiteral("calendarTodayButton"));
    connect(today, &QAbstractButton::clicked, this, &MonthCalendarView::showToday);
    header->addWidget(today);
    auto* previous = new DockCardStepButton(QStringLiteral("chevron.left"), tr("Previous month"), this);
    connect(previous, &QAbstractButton::clicked, this, [this] { stepMonth(-1); });
    header->addWidget(previous);
    auto* next = new DockCardStepButton(QStringLiteral("chevron.right"), tr("Next month"), this);
    connect(next, &QAbstractButton::clicked, this, [this] { stepMonth(1); });
    header->addWidget(next);
    column->addLayout(header);
    // The grid has a widget of its own, so rebuild can empty its layout without touching the
    // header with the buttons.
    m_grid = new QWidget(this);
    auto* grid = new QGridLayout(m_grid);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(5);
    column->addWidget(m_grid);
    rebuild();
}

QString MonthCalendarView::title() const { return m_title->text(); }

void MonthCalendarView::setEvents(const QList<CalendarEventSummary>& events)
{
    // A rebuild replaces every cell, so an equal list stops here.
    if (events == m_events)
        return;
    m_events = events;
    rebuild();
}

// Sets both without emitting anything, unlike the methods behind the buttons, so an owner that
// tells the view its state is not told the same thing back.
void MonthCalendarView::setMonthAndSelection(const QDate& month, const QDate& selection)
{
    if (month == m_month && selection == m_selection)
        return;
    m_month = month;
    m_selection = selection;
    rebuild();
}

// Runs when a cell is clicked. A greyed day of a neighbouring month also turns the grid to that
// month: with March shown, a click on 1 April sends selectionChanged and then monthChanged, both
// with 1 April.
void MonthCalendarView::selectDay(const QDate& day)
{
    // The year is compared too, since January of one year and January of the next have the same
    // month number.
    const bool otherMonth = day.year() != m_month.year() || day.month() != m_month.month();
    m_selection = day;
    emit selectionChanged(day);
    if (otherMonth) {
        m_month = day;
        emit monthChanged(day);
    }
    rebuild();
}

// Emits both signals whatever was shown before. The card loads the month again in any case, while
// its selectDate drops a day that is already selected.
void MonthCalendarView::showToday()
{
    const QDate today = QDate::currentDate();
    m_month = today;
    emit monthChanged(today);
    m_selection = today;
    emit selectionChanged(today);
    rebuild();
}

void MonthCalendarView::stepMonth(int step)
{
    // The model steps month and selection together, and both members are written before the first
    // signal, so a listener that reads the view never finds a new month with the old selection.
    std::tie(m_month, m_selection) = CalendarCardModel::steppedMonth(m_month, m_selection, step);
    emit monthChanged(m_month);
    emit selectionChanged(m_selection);
    rebuild();
}

// Draws the title and the whole grid from m_month, m_selection and m_events. Callers set those
// members first and then call this; nothing is updated cell by cell.
void MonthCalendarView::rebuild()
{
    m_title->setText(calendarMonthTitle(m_month));
    // The constructor installs a QGridLayout on m_grid, which is what makes this cast valid.
    auto* grid = static_cast<QGridLayout*>(m_grid->layout());
    while (QLayoutItem* item = grid->takeAt(0)) {
        // A layout item does not own its widget, so widget and item are deleted separately.
        delete item->widget();
        delete item;
    }
    // The pointers in this list were just deleted with the grid's widgets and must not be kept.
    m_cells.clear();
    const CalendarSystem calendar = CalendarSystem::current();
    // The first column follows the calendar system's first weekday, and today is worked out by
    // that same calendar from the current time.
    const DockCardCalendar::MonthGrid month = DockCardCalendar::monthGrid(
        m_month, m_selection, std::nullopt, int(calendar.firstWeekday), calendar.dateOf(QDateTime::currentDateTime()));
    const DockCardEnvironment environment = DockCardEnvironment::of(this);
    // Weekday letters fill row 0; the days start in row 1.
    for (int c = 0; c < month.weekdays.size(); ++c) {
        auto* label = calendarCardLabel(QLocale().standaloneDayName(month.weekdays[c], QLocale::NarrowFormat), 11,
            QFont::Medium, environment.secondary(), m_grid);
        label->setAlignment(Qt::AlignCenter);
        label->setFixedHeight(22);
        grid->addWidget(label, 0, c);
    }
    for (int i = 0; i < month.days.size(); ++i) {
        const DockCardCalendar::Day& day = month.days[i];
        // The dots are picked out of m_events for each date here, which is why setEvents has to
        // rebuild.
        auto* cell = new MonthDayCell(day.date, day.selected, day.today, day.inMonth,
            calendarDayMarkerTints(m_events, day.date, calendar), m_grid);
        const QDate date = day.date;
        connect(cell, &QAbstractButton::clicked, this, [this, date] { selectDay(date); });
        // Seven days to a row below the weekday letters: day 0 lands in row 1, column 0; day 6 in
        // column 6; day 7 in row 2, column 0.
        grid->addWidget(cell, 1 + i / 7, i % 7);
        m_cells.append(cell);
    }
}

// --- Calendar card ---

CalendarCard::CalendarCard(Dependencies dependencies, QWidget* parent)
    : QWidget(parent)
    , m_deps(std::move(dependencies))
{
    // Reads back the tab that setTab stored under the same key.
    m_tab = CalendarCardModel::tabFromRaw(
        m_deps.defaults.stringValue(QString::fromLatin1(CalendarCardModel::tabKey)).value_or(QString()));
    const CalendarSystem calendar = CalendarSystem::current();
    // The day comes from the injected clock, not from the system's, so the card starts on the same
    // today that its other time-dependent parts use.
    m_selectedDate = calendar.dateOf(m_deps.now());
    m_month = m_selectedDate;
    m_dayEvents = m_deps.service.todayEvents(); // today shows before the first load ends
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(18);

    // The service's signal does not say what changed. The connection therefore keeps the last seen
    // events and access state and compares them each time to choose how much to load.
    QPointer<CalendarCard> self(this);
    auto lastEvents = std::make_shared<QList<CalendarEventSummary>>(m_deps.service.events());
    auto lastAuthorized = std::make_shared<bool>(m_deps.service.authorized());
    connect(&m_deps.service, &Observable::changed, this, [self, lastEvents, lastAuthorized] {
        if (!self)
            return;
        // A change of access asks for a full reload, because what was shown before may no longer
        // hold. The remembered events are brought up to date as well, so the next signal does not
        // count them as a second change.
        if (self->m_deps.service.authorized() != *lastAuthorized) {
            *lastAuthorized = self->m_deps.service.authorized();
            *lastEvents = self->m_deps.service.events();
            self->reloadAll();
        } else if (self->m_deps.service.events() != *lastEvents) {
            *lastEvents = self->m_deps.service.events();
            // New events need new month, day and tomorrow lists, but no refresh of the service,
            // which has just announced them.
            self->reloadMonthAndDay(self->m_month);
            self->loadTomorrow();
        }
        // Runs for other changes as well: a running access request or an error message is read
        // straight from the service while the body is built.
        self->refreshView();
    });
    // The body reads reminders directly from their service, so a redraw is enough and nothing has
    // to be loaded.
    connect(&m_deps.reminders, &Observable::changed, this, &CalendarCard::refreshView);
    // The workspace may be null. With one, each activation it reports reloads the events, since
    // they can be changed outside this card.
    if (m_deps.workspace)
        connect(m_deps.workspace, &Workspace::didActivate, this, [self] {
            if (self)
                self->reloadAll();
        });
    // The filter the shown events were loaded with. filterMaybeChanged compares against it, so a
    // store change that leaves the filter alone loads nothing.
    m_loadedFilter = m_deps.filter();
    // Queued: the store hands the new filter to the calendar service only
    // after it told its observers.
    if (m_deps.filterSource)
        connect(m_deps.filterSource, &Observable::changed, this, [self] {
            if (self)
                self->filterMaybeChanged();
        }, Qt::QueuedConnection);
    // Paired with endUsing in the destructor; one must not be removed without the other.
    m_deps.reminders.beginUsing();
    // The today tab's clock: whole minutes of local time.
    auto* minute = new QTimer(this);
    minute->setInterval(60'000);
    // Countdown, now marker and running events move with the clock on the today tab, so only that
    // tab is redrawn by it.
    connect(minute, &QTimer::timeout, this, [self] {
        if (self && self->m_tab == CalendarCardModel::Tab::today)
            self->refreshView();
    });
    // Puts the timer in step with the clock. At 10:15:42.300 the remainder is 42,300, so it is
    // started 17,700 ms later at 10:16:00, and its timeouts then fall on whole minutes. The timer
    // is also the context object, so a card closed in between cancels the start.
    QTimer::singleShot(60'000 - QTime::currentTime().msecsSinceStartOfDay() % 60'000, minute, [minute] { minute->start(); });
    // Draws at once with what the service already holds. The first reload waits for the event
    // loop, so construction is finished before its answers can redraw the card.
    refreshView();
    QTimer::singleShot(0, this, [self] {
        if (self)
            self->reloadAll();
    });
}

// Releases the use of the reminders service that the constructor announced.
CalendarCard::~CalendarCard() { m_deps.reminders.endUsing(); }

QWidget* CalendarCard::make(const DockApplication& application, DockStore& store, QWidget* parent)
{
    Q_UNUSED(application); // the card opens the desktop's calendar, whichever tile it came from
    // The callbacks below hold this weak pointer. Once the store is gone they do nothing, or
    // answer with an empty filter, false or the system's time. The services are handed over
    // directly and have to outlive the card.
    QPointer<DockStore> weak(&store);
    // The values are matched to the members by position, so a new dependency has to be inserted
    // here in the place it has in the struct.
    Dependencies dependencies{store.calendar(), store.reminders(), store.standardDefaults(),
        [weak] { return weak ? weak->calendarFilter() : CalendarEventFilter{}; },
        [weak](const CalendarEventFilter& filter) {
            if (weak)
                weak->setCalendarFilter(filter);
        },
        [weak] {
            // The hook is itself a function that may not be set, so it is tested before the call
            // as well.
            if (weak && weak->willActivateExternalItem)
                weak->willActivateExternalItem();
        },
        [weak](const MeetingLink& link) { return weak && weak->openMeeting(link); },
        [weak](const QUrl& url) {
            if (weak)
                weak->openLink(url);
        },
        [weak] {
            if (weak)
                weak->openCalendarApplication();
        },
        [weak] { return weak ? weak->now() : QDateTime::currentDateTime(); }, &store.applicationEvents(), {}, &store};
    return new CalendarCard(std::move(dependencies), parent);
}

// Stores the choice for the next card as it switches. Opening an event from the today tab comes
// through here too, so it makes the month tab the remembered one.
void CalendarCard::setTab(CalendarCardModel::Tab tab)
{
    m_tab = tab;
    m_deps.defaults.set(QString::fromLatin1(CalendarCardModel::tabKey), PlistValue(CalendarCardModel::rawTab(tab)));
    refreshView();
}

// Requests the new day's events and redraws without waiting for them. Until the answer comes,
// buildMonthBody runs the old m_dayEvents through eventsOfDay for the new day; loadDay's answer
// then redraws again.
void CalendarCard::selectDate(const QDate& date)
{
    if (date == m_selectedDate)
        return;
    m_selectedDate = date;
    loadDay();
    refreshView();
}

QList<CalendarEventRow*> CalendarCard::eventRows() const
{
    QList<CalendarEventRow*> rows = findChildren<CalendarEventRow*>();
    // Rows that are fading out are still children of the card, but they no longer stand for an
    // event in the list.
    rows.removeIf([](const CalendarEventRow* row) { return CalendarKeyedColumn::isLeaving(row); });
    return rows;
}

QString CalendarCard::accessButtonTitle() const
{
    // Tested before the denied state, so a running request shows as connecting even if access was
    // refused earlier.
    if (m_deps.service.requesting())
        return tr("Connecting…");
    if (m_deps.service.authorization() == CalendarAuthorization::denied)
        return desktopWords() == DesktopWords::thisDesktop ? tr("Open Settings") : tr("Open System Settings");
    return tr("Connect Calendar");
}

// Asks for the events of m_month. The old ones stay in m_monthEvents, and on screen, until the
// answer replaces them.
void CalendarCard::loadMonth()
{
    // Numbers the request. Stepping from May (request 4) to June (request 5) makes a late answer
    // to 4 fail the comparison below, so it cannot overwrite June. The month is compared as well,
    // because m_month can change before a new request is made.
    const quint64 tag = ++m_monthRequest;
    const QDate month = m_month;
    QPointer<CalendarCard> self(this);
    m_deps.service.monthEvents(CalendarSystem::current().startOf(month), this,
        [self, tag, month](QList<CalendarEventSummary> events) {
            // Only the newest request for the month still shown writes.
            if (!self || tag != self->m_monthRequest || month != self->m_month)
                return;
            self->m_monthEvents = std::move(events);
            self->refreshView();
        });
}

// The counterpart of loadMonth for the selected day. It counts its requests separately, so a month
// load and a day load running side by side do not cancel each other.
void CalendarCard::loadDay()
{
    const quint64 tag = ++m_dayRequest;
    const QDate day = m_selectedDate;
    QPointer<CalendarCard> self(this);
    m_deps.service.dayEvents(CalendarSystem::current().startOf(day), this,
        [self, tag, day](QList<CalendarEventSummary> events) {
            // An answer for a card that has closed, an older request or a day no longer selected
            // is dropped without a redraw.
            if (!self || tag != self->m_dayRequest || day != self->m_selectedDate)
                return;
            self->m_dayEvents = std::move(events);
            self->refreshView();
        });
}

// Both loads read the month and day the card holds when this runs, so a move made while a refresh
// was under way is loaded in its newer form.
void CalendarCard::reloadMonthAndDay(const QDate&)
{
    loadMonth();
    loadDay();
}

// Reached twice for one choice in the filter menu: directly after setFilter and again through the
// store's queued signal. reloadAll records the filter it loads with, so the second call finds no
// difference.
void CalendarCard::filterMaybeChanged()
{
    // The loads that follow redraw the card, the filter button's tint with it.
    if (m_deps.filter() != m_loadedFilter)
        reloadAll();
}

void CalendarCard::reloadAll()
{
    // Recorded before the loads start, so that a notification arriving while they run does not
    // start them again.
    m_loadedFilter = m_deps.filter();
    const QDate month = m_month;
    QPointer<CalendarCard> self(this);
    // Month and day wait until the service has refreshed; they would otherwise be read from its
    // older state.
    m_deps.service.refresh([self, month] {
        if (self)
            self->reloadMonthAndDay(month);
    });
    // Tomorrow is requested right away. If the refresh then brings different events, the handler
    // of the service's signal asks for it once more.
    loadTomorrow();
}

void CalendarCard::loadTomorrow()
{
    QPointer<CalendarCard> self(this);
    // Tomorrow's events for the today tab.
    const CalendarSystem calendar = CalendarSystem::current();
    // Counts one calendar day on from today's date rather than adding 24 hours to the time, which
    // could miss the day when the clocks change.
    const QDate tomorrow = calendar.dateOf(m_deps.now()).addDays(1);
    m_deps.service.dayEvents(calendar.startOf(tomorrow), this, [self](QList<CalendarEventSummary> events) {
        if (!self)
            return;
        // All-day events go first, the others by start. The sort is stable, so events with equal
        // places keep the order the service gave them. The today tab shows the first three of this
        // list.
        std::stable_sort(events.begin(), events.end(), [](const CalendarEventSummary& a, const CalendarEventSummary& b) {
            // When just one of the two is all-day, a comes first exactly if it is that one; this
            // keeps the comparison a strict order.
            if (a.allDay != b.allDay)
                return a.allDay;
            return a.start < b.start;
        });
        // An unchanged list is not worth a redraw, since this load is repeated at every reload.
        if (events != self->m_tomorrow) {
            self->m_tomorrow = std::move(events);
            self->refreshView();
        }
    });
}

// Prepares an empty form for the selected day. The editor is not made here: refreshView builds it
// from m_draft once m_creating is set, so the draft has to be ready before that call.
void CalendarCard::beginCreating()
{
    // Without an editing event the same editor creates instead of changes: save hands the empty
    // value on, and the form offers no delete.
    m_editingEvent.reset();
    m_error.reset();
    m_listError.reset();
    m_confirmingDeleteID.reset();
    // The calendar preselected for the draft is chosen with the hidden ones in view, so the filter
    // plays a part here too.
    m_draft = CalendarCardModel::newEventDraft(m_deps.now(), m_selectedDate,
        CalendarCardModel::defaultCalendarID(m_deps.service.calendars(), m_deps.filter().hiddenCalendarIDs),
        CalendarSystem::current());
    m_creating = true;
    refreshView();
}

// The editing twin of beginCreating. m_creating means that the editor is open, for new and
// existing events alike; m_editingEvent tells the two apart.
void CalendarCard::beginEditing(const CalendarEventSummary& event)
{
    // Events the user may not change are ignored, whichever row or card asked.
    if (!event.editable)
        return;
    m_editingEvent = event;
    m_error.reset();
    m_listError.reset();
    m_confirmingDeleteID.reset();
    m_draft = CalendarCardModel::editingDraft(event, CalendarSystem::current());
    m_creating = true;
    refreshView();
}

// Moves the card to the month tab at the event's day and then opens the editor. An event that
// began yesterday and still runs opens at yesterday, since its start decides.
void CalendarCard::editFromToday(const CalendarEventSummary& event)
{
    const QDate day = CalendarSystem::current().dateOf(event.start);
    // Set before selectDate, whose redraw would otherwise be made with the old month.
    m_month = day;
    selectDate(day);
    setTab(CalendarCardModel::Tab::month);
    // Switching tabs loads nothing, so the month has to be requested here.
    loadMonth();
    // Has to come last: once the editor is open, refreshView leaves the body alone, and the tab
    // change would not show.
    beginEditing(event);
}

void CalendarCard::closeEditor()
{
    // Cleared before refreshView, which otherwise takes the editor as still open and returns
    // early.
    m_creating = false;
    m_editingEvent.reset();
    m_error.reset();
    refreshView();
}

// Saves in two steps: write the event, then refresh the service. The editor stays open until both
// are done, so the month it gives way to can already show the event.
void CalendarCard::save()
{
    // One save at a time; a second request while the first runs would write the event twice.
    if (m_saving)
        return;
    m_saving = true;
    if (m_editor)
        m_editor->setSaving(true);
    QPointer<CalendarCard> self(this);
    // A copy, since m_draft follows the editor's changes while the save runs. The same copy later
    // decides which day the card moves to.
    const CalendarEventDraft draft = m_draft;
    m_deps.service.reader().saveEvent(this, draft, m_editingEvent, [self, draft](Status status) {
        if (!self)
            return;
        if (!status) {
            // Kept in the member as well as shown, so that an editor built anew shows the error
            // again. The draft is untouched and the user can retry.
            self->m_error = status.error().message;
            self->m_saving = false;
            if (self->m_editor) {
                self->m_editor->setError(self->m_error);
                self->m_editor->setSaving(false);
            }
            return;
        }
        // m_saving stays set through the refresh, which keeps the editor in its saving state until
        // it closes.
        self->m_deps.service.refresh([self, draft] {
            if (!self)
                return;
            const QDate day = CalendarSystem::current().dateOf(draft.start);
            // The card follows the saved event: moved from 3 May to 10 June, it leaves the month
            // and the selected day at 10 June.
            self->m_month = day;
            self->m_selectedDate = day;
            // Cleared before the editor closes, so the redraw in closeEditor no longer counts a
            // save as running.
            self->m_saving = false;
            self->closeEditor();
            self->reloadAll();
        });
    });
}

// Deletes an event from a list row or from the open editor. futureEvents goes to the reader as
// given; the confirmation panel is what chooses it.
void CalendarCard::requestDelete(const CalendarEventSummary& event, bool futureEvents)
{
    // m_deletingID allows one deletion at a time for the whole card, not one for each event.
    if (!event.editable || m_deletingID)
        return;
    m_deletingID = event.id;
    m_listError.reset();
    if (m_editor)
        m_editor->setSaving(true);
    // With a row, this redraw shows it as being deleted; with the editor open, it only passes on
    // the busy state.
    refreshView();
    QPointer<CalendarCard> self(this);
    m_deps.service.reader().deleteEvent(this, event, futureEvents, [self, event](Status status) {
        if (!self)
            return;
        if (!status) {
            // The error goes where the user is when the answer comes: into the editor if it is
            // open by then, above the day's list if not.
            if (self->m_creating) {
                self->m_error = status.error().message;
                if (self->m_editor) {
                    self->m_editor->setError(self->m_error);
                    self->m_editor->setSaving(false);
                }
            } else {
                self->m_listError = status.error().message;
            }
            // Released on failure too, or no other event could be deleted from this card again.
            self->m_deletingID.reset();
            self->refreshView();
            return;
        }
        // m_deletingID stays set until the refresh has finished, so the row keeps its deleting
        // look and cannot be asked a second time.
        self->m_deps.service.refresh([self, event] {
            if (!self)
                return;
            self->m_confirmingDeleteID.reset();
            // The event is taken out of the shown day by its id, so its row can go without waiting
            // for loadDay's answer.
            self->m_dayEvents.removeIf([&](const CalendarEventSummary& e) { return e.id == event.id; });
            // The editor may have moved on to something else meanwhile; it closes only if it still
            // holds the deleted event.
            if (self->m_editingEvent && self->m_editingEvent->id == event.id)
                self->closeEditor();
            self->m_deletingID.reset();
            self->reloadAll();
            self->refreshView();
        });
    });
}

// The callbacks of one event row. They carry the event by value, which fits rows kept in place: a
// row whose event changed is replaced and gets new callbacks.
CalendarEventRow::Actions CalendarCard::rowActions(const CalendarEventSummary& event)
{
    QPointer<CalendarCard> self(this);
    CalendarEventRow::Actions actions;
    actions.edit = [self, event] {
        if (self)
            self->beginEditing(event);
    };
    actions.askToDelete = [self, event] {
        if (!self)
            return;
        self->m_listError.reset();
        // A single id for the whole card, so asking about a second event closes the question about
        // the first at the next redraw.
        self->m_confirmingDeleteID = event.id;
        self->refreshView();
    };
    actions.keep = [self] {
        if (!self)
            return;
        self->m_confirmingDeleteID.reset();
        self->refreshView();
    };
    actions.remove = [self, event](bool future) {
        if (self)
            self->requestDelete(event, future);
    };
    actions.openLink = [self](const QUrl& url) {
        if (!self)
            return;
        // The order matters to the user: the hook runs first, then the card's window goes, and the
        // link opens after that.
        self->m_deps.prepareOpen();
        DockCardWindow::dismiss(self);
        self->m_deps.openURL(url);
    };
    actions.join = [self](const MeetingLink& link) {
        if (!self)
            return false;
        // The card goes away only when the meeting opened. After a failure it stays, so the button
        // can show the result that is returned here.
        const bool opened = self->m_deps.joinMeeting(link);
        if (opened)
            DockCardWindow::dismiss(self);
        return opened;
    };
    return actions;
}

void CalendarCard::populateFilterMenu(QMenu* menu)
{
    menu->clear();
    // This snapshot sets the check marks. The handlers below read the filter afresh instead, so a
    // choice made after the menu was filled is not undone by the next one.
    const CalendarEventFilter filter = m_deps.filter();
    QPointer<CalendarCard> self(this);
    menu->addSection(tr("Show calendars"));
    const DockCardEnvironment environment = DockCardEnvironment::of(this);
    for (const CalendarSource& calendar : m_deps.service.calendars()) {
        QAction* action = menu->addAction(calendar.title);
        // The dot is 8 wide in an image of 16, hence the offset of 4 on both sides.
        QPixmap dot(16, 16);
        dot.fill(Qt::transparent);
        QPainter painter(&dot);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(readableColor(calendar.tint.color(), environment.dark));
        painter.drawEllipse(QRectF(4, 4, 8, 8));
        // Ends painting before the icon takes the pixmap, which must not be copied while a painter
        // is active on it.
        painter.end();
        action->setIcon(QIcon(dot));
        action->setCheckable(true);
        // The menu shows calendars as ticked while the filter stores the hidden ones, so the sense
        // is reversed here and in the handler.
        action->setChecked(!filter.hiddenCalendarIDs.contains(calendar.id));
        const QString id = calendar.id;
        // Connected after setChecked, so that filling the menu does not write to the filter.
        connect(action, &QAction::toggled, this, [self, id](bool shown) {
            if (!self)
                return;
            CalendarEventFilter changed = self->m_deps.filter();
            if (shown)
                changed.hiddenCalendarIDs.remove(id);
            else
                changed.hiddenCalendarIDs.insert(id);
            self->m_deps.setFilter(changed);
            // Reloads at once; the store's own signal arrives later through the queue, or not at
            // all when no filter source was given.
            self->filterMaybeChanged();
        });
    }
    QAction* showAll = menu->addAction(tr("Show all calendars"));
    // Has something to do only while a calendar is hidden. It leaves the all-day switch as it is.
    showAll->setEnabled(!filter.hiddenCalendarIDs.isEmpty());
    connect(showAll, &QAction::triggered, this, [self] {
        if (!self)
            return;
        CalendarEventFilter changed = self->m_deps.filter();
        changed.hiddenCalendarIDs.clear();
        self->m_deps.setFilter(changed);
        self->filterMaybeChanged();
    });
    menu->addSeparator();
    QAction* hideAllDay = menu->addAction(tr("Hide all-day events"));
    hideAllDay->setCheckable(true);
    // Here a tick means hidden, the other way round from the calendars above.
    hideAllDay->setChecked(filter.hideAllDay);
    connect(hideAllDay, &QAction::toggled, this, [self](bool hide) {
        if (!self)
            return;
        CalendarEventFilter changed = self->m_deps.filter();
        changed.hideAllDay = hide;
        self->m_deps.setFilter(changed);
        self->filterMaybeChanged();
    });
}

CalendarKeyedColumn::Entry CalendarCard::reminderEntry(
    const QString& key, const ReminderSummary& item, const QDateTime& now, bool fades)
{
    // The entry holds the service and not the card. A new row and a kept one are given the same
    // item and time, so both show the same state.
    RemindersService* reminders = &m_deps.reminders;
    return {key, [reminders, item, now](QWidget* parent) { return makeCalendarReminderRow(item, *reminders, now, parent); },
        [reminders, item, now](QWidget* row) { return updateCalendarReminderRow(row, item, *reminders, now); }, fades};
}

namespace {

// A section title kept while its title, colour and count stay.
CalendarKeyedColumn::Entry sectionTitleEntry(
    const QString& key, const QString& title, const QColor& colour, std::optional<int> count)
{
    // Joins what the header shows into one string. An overdue header with two reminders gives
    // "Overdue|#ffff3b30|2"; a third reminder changes the end to 3, the comparison fails and the
    // column makes a new header. Without a count the string ends at the last bar.
    const QString look = title + QLatin1Char('|') + colour.name(QColor::HexArgb) + QLatin1Char('|')
        + (count ? QString::number(*count) : QString());
    return {key,
        [title, colour, count, look](QWidget* parent) {
            QWidget* widget = makeCalendarSectionTitle(title, colour, count, parent);
            widget->setProperty("calendarLook", look);
            return widget;
        },
        [look](QWidget* widget) { return widget->property("calendarLook").toString() == look; }};
}

} // namespace

// Fills the selected day's list: events, then overdue reminders, then the day's own. Events come
// with the state of a running deletion or confirmation, so a redraw is all it takes to show either
// in its row.
QWidget* CalendarCard::dayList(const QList<CalendarEventSummary>& events, const QList<ReminderSummary>& overdue,
    const QList<ReminderSummary>& reminders)
{
    // Made once and then filled again at each redraw. refreshView moves it from the old body to
    // the new one, and the rows live on with it.
    if (!m_dayList) {
        m_dayRows = new CalendarKeyedColumn(6);
        m_dayList = new ContentSizedScrollView(300, m_dayRows);
    }
    const QDateTime now = m_deps.now();
    QList<CalendarKeyedColumn::Entry> entries;
    // At most 40 events become rows, so the last 15 of 55 are left out; the reminders below have
    // no such limit.
    for (qsizetype i = 0; i < std::min<qsizetype>(events.size(), 40); ++i) {
        const CalendarEventSummary event = events[i];
        // An empty optional equals no id, so nothing is marked while no question or deletion is
        // open.
        const bool confirming = m_confirmingDeleteID == event.id;
        const bool deleting = m_deletingID == event.id;
        const CalendarEventRow::Actions actions = rowActions(event);
        const bool animate = m_rowFadeMs > 0;
        // The prefix keeps the key apart from reminders in the same column, whose ids could be
        // equal to an event's.
        entries.append({QStringLiteral("event:") + event.id,
            [=](QWidget* parent) { return new CalendarEventRow(event, confirming, deleting, now, actions, parent); },
            [=](QWidget* widget) {
                auto* row = qobject_cast<CalendarEventRow*>(widget);
                // False, for a changed event, makes the column put a new row in its place; true
                // keeps the row and what it holds, such as its hover look.
                return row && row->updateInPlace(event, confirming, deleting, now, animate);
            }});
    }
    const DockCardEnvironment environment = DockCardEnvironment::of(this);
    if (!overdue.isEmpty()) {
        entries.append(sectionTitleEntry(QStringLiteral("title:overdue"), tr("Overdue"), cardRed, int(overdue.size())));
        for (const ReminderSummary& item : overdue)
            entries.append(reminderEntry(QStringLiteral("overdue:") + item.id, item, now, true));
    }
    if (!reminders.isEmpty()) {
        entries.append(sectionTitleEntry(
            QStringLiteral("title:reminders"), tr("Reminders"), environment.secondary(), int(reminders.size())));
        for (const ReminderSummary& item : reminders)
            entries.append(reminderEntry(QStringLiteral("reminder:") + item.id, item, now, true));
    }
    // m_rowFadeMs was set by refreshView before the body was built; 0 makes the changes show at
    // once.
    m_dayRows->setEntries(entries, m_rowFadeMs);
    return m_dayList;
}

// Builds one of three bodies: the prompt when access is missing, the editor, or the grid with the
// selected day's list. The grid is left out while the editor is open. The caller puts the result
// into the card's layout.
QWidget* CalendarCard::buildMonthBody()
{
    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(18);
    const DockCardEnvironment environment = DockCardEnvironment::of(this);
    const CalendarSystem calendar = CalendarSystem::current();
    m_monthView = nullptr;
    if (!m_creating) {
        m_monthView = new MonthCalendarView(m_month, m_selectedDate, body);
        m_monthView->setEvents(m_monthEvents);
        QPointer<CalendarCard> self(this);
        connect(m_monthView, &MonthCalendarView::monthChanged, this, [self](const QDate& month) {
            if (!self)
                return;
            // The redraw below retires the view that is sending this signal. It is deleted later,
            // not here, so the second signal of a month step still reaches the card.
            self->m_month = month;
            self->loadMonth();
            self->refreshView();
        });
        connect(m_monthView, &MonthCalendarView::selectionChanged, this, [self](const QDate& day) {
            if (self)
                self->selectDate(day);
        });
        column->addWidget(m_monthView);
        column->addWidget(hairline(body));
    }
    // Filled again at the end only if the day turns out to be empty.
    m_emptyNote.clear();
    // Tested before the editor, so a body built without access shows the prompt even when
    // m_creating is set.
    if (!m_deps.service.authorized()) {
        // Without a calendar service there is nothing to connect: the prompt says so, without a button.
        const bool unavailable = m_deps.service.authorization() == CalendarAuthorization::unavailable;
        auto* prompt = calendarCardLabel(unavailable
                ? tr("No calendar service is running on this computer. Events appear here once Evolution Data Server runs.")
                : tr("Connect your calendars to see events here."),
            12, QFont::Normal, environment.secondary(), body);
        prompt->setWordWrap(true);
        column->addWidget(prompt);
        if (unavailable)
            return body;
        auto* connectButton = new QPushButton(accessButtonTitle(), body);
        connectButton->setObjectName(QStringLiteral("calendarConnect"));
        dockCardMakeProminent(connectButton);
        // Off while a request runs, when its title says that it is connecting.
        connectButton->setEnabled(!m_deps.service.requesting());
        QPointer<CalendarCard> self(this);
        connect(connectButton, &QPushButton::clicked, this, [self] {
            if (self)
                self->m_deps.service.requestAccess();
        });
        column->addWidget(connectButton, 0, Qt::AlignLeft);
        if (const auto& message = m_deps.service.errorMessage())
            column->addWidget(calendarCardLabel(*message, 11, QFont::Normal, environment.secondary(), body));
        return body;
    }
    if (m_creating) {
        // The editor starts from m_draft and reports each change back to it, so a form that has to
        // be built again goes on with what was typed. The flags follow m_editingEvent: a new event
        // is neither recurring nor deletable here.
        m_editor = new CalendarEventEditor(m_draft, m_deps.service.calendars(), m_editingEvent.has_value(),
            m_editingEvent && m_editingEvent->recurring, m_editingEvent.has_value(), body);
        // Asked at each movement rather than once, so a changed motion setting takes effect while
        // the editor is open.
        m_editor->setMotionAllowed([card = QPointer<CalendarCard>(this)] { return card && card->motionAllowed(); });
        m_editor->setError(m_error);
        // A new editor knows nothing of work already running, so a save or deletion in progress is
        // passed on to it.
        m_editor->setSaving(m_saving || m_deletingID.has_value());
        QPointer<CalendarCard> self(this);
        connect(m_editor, &CalendarEventEditor::draftChanged, this, [self](const CalendarEventDraft& draft) {
            if (self)
                self->m_draft = draft;
        });
        connect(m_editor, &CalendarEventEditor::cancelled, this, &CalendarCard::closeEditor);
        connect(m_editor, &CalendarEventEditor::saveRequested, this, &CalendarCard::save);
        connect(m_editor, &CalendarEventEditor::deleteRequested, this, [self](bool future) {
            // Without an editing event there is nothing to delete and the request is dropped.
            if (self && self->m_editingEvent)
                self->requestDelete(*self->m_editingEvent, future);
        });
        column->addWidget(m_editor);
        return body;
    }

    // The selected day's header: its date, the filter and the new-event button.
    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget(calendarCardLabel(calendarDayHeader(m_selectedDate), 13,
        QFont::DemiBold, environment.primary(), body));
    header->addStretch(1);
    const CalendarEventFilter filter = m_deps.filter();
    // Tints the button when events may be missing from the list because of the filter, so an empty
    // day does not mislead.
    const bool filterActive = !filter.hiddenCalendarIDs.isEmpty() || filter.hideAllDay;
    auto* filterButton = new QToolButton(body);
    filterButton->setPopupMode(QToolButton::InstantPopup);
    filterButton->setAutoRaise(true);
    filterButton->setToolTip(tr("Filter calendars"));
    filterButton->setAccessibleName(tr("Filter calendars"));
    filterButton->setFixedSize(28, 28);
    filterButton->setIcon(QIcon(QPixmap::fromImage(dockCardSymbol(QStringLiteral("line.3.horizontal.decrease"), 28,
        filterActive ? environment.accent : environment.secondary()))));
    // Belongs to the button and goes with it. It is filled now, not when opened; a changed filter
    // leads to a redraw with a new menu.
    auto* menu = new QMenu(filterButton);
    populateFilterMenu(menu);
    filterButton->setMenu(menu);
    header->addWidget(filterButton);
    auto* newEvent = new DockCardStepButton(QStringLiteral("plus"), tr("New event"), body);
    // Without a calendar that can be written to, a draft could not be saved, so the button is off.
    newEvent->setEnabled(CalendarCardModel::hasWritableCalendar(m_deps.service.calendars()));
    connect(newEvent, &QAbstractButton::clicked, this, &CalendarCard::beginCreating);
    header->addWidget(newEvent);
    column->addLayout(header);

    if (m_listError)
        column->addWidget(makeCalendarErrorBox(*m_listError, body));

    const QList<CalendarEventSummary> selectedDayEvents = CalendarCardModel::eventsOfDay(m_dayEvents, m_selectedDate, calendar);
    QList<ReminderSummary> overdue, dayReminders;
    if (m_deps.reminders.hasFullAccess()) {
        // Given no events, the agenda only sorts the reminders for the selected day: overdue ones
        // apart, the rest with all-day ones before those with a time.
        const CalendarDayAgenda agenda = buildAgenda(
            {}, m_deps.reminders.items(), calendar.startOf(m_selectedDate), m_deps.now(), calendar);
        overdue = agenda.overdue;
        for (const CalendarAgendaItem& item : agenda.allDay + agenda.timeline)
            if (const ReminderSummary* reminder = item.reminder())
                dayReminders.append(*reminder);
    }
    if (!selectedDayEvents.isEmpty() || !overdue.isEmpty() || !dayReminders.isEmpty()) {
        column->addWidget(dayList(selectedDayEvents, overdue, dayReminders));
    } else {
        // The reasons are tried in this order because hidden calendars explain an empty day better
        // than the day itself. Reminders are mentioned only when the card can actually see them.
        m_emptyNote = CalendarCardModel::allCalendarsHidden(m_deps.service.calendars(), filter.hiddenCalendarIDs)
            ? tr("All calendars are hidden")
            : m_deps.reminders.hasFullAccess() ? tr("No events or reminders on this day")
                                               : tr("No events on this day");
        column->addWidget(emptyState(m_emptyNote, body));
    }
    // The month tab offers reminders only while access was never decided; the today tab offers
    // them whenever full access is missing.
    if (m_deps.reminders.status() == CalendarAuthorization::notDetermined)
        column->addWidget(makeCalendarRemindersAccess(m_deps.reminders, tr("See each day's reminders here too."), body));
    return body;
}

// Builds, from top to bottom, the current or next event, today's agenda, a few of tomorrow's
// events and the reminders' prompt or error. The card and the agenda live in kept columns; the
// rest is made at every redraw.
QWidget* CalendarCard::buildTodayBody()
{
    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    const DockCardEnvironment environment = DockCardEnvironment::of(this);
    const CalendarSystem calendar = CalendarSystem::current();
    const QDateTime now = m_deps.now();
    // Without full access the reminders count as none, whatever the service still holds.
    const QList<ReminderSummary> reminders
        = m_deps.reminders.hasFullAccess() ? m_deps.reminders.items() : QList<ReminderSummary>{};
    const QList<CalendarEventSummary>& today = m_deps.service.todayEvents();
    const CalendarDayAgenda agenda = buildAgenda(today, reminders, now, now, calendar);

    if (const auto upcoming = CalendarUpcoming::make(today, now, 86400)) {
        const CalendarEventSummary event = upcoming->event;
        const bool running = upcoming->phase == CalendarUpcoming::Phase::now;
        const QString phase = (running ? tr("Now") : tr("Up next")).toUpper();
        // A running event counts down to its end, a coming one to its start. With 12 minutes left
        // the line begins "12 min left · until" and ends with the closing time; before the start
        // it is the countdown followed by both times.
        const QString line = running
            ? QCoreApplication::translate("CalendarTile", "%1 min left", "Calendar countdown").arg(upcoming->minutes)
                + QStringLiteral(" · ")
                + QCoreApplication::translate("CalendarTile", "until %1", "Calendar event end")
                      .arg(calendarShortTime(event.end, calendar))
            : CalendarUpcoming::countdownText(upcoming->minutes) + QStringLiteral(" · ")
                + calendarShortTime(event.start, calendar) + QStringLiteral(" – ") + calendarShortTime(event.end, calendar);
        // A column for a single card, keyed by the event. While the same event stays, its card is
        // updated in place; when the next one takes over, the old card leaves and a new one comes.
        if (!m_upcoming)
            m_upcoming = new CalendarKeyedColumn(0);
        m_upcoming->setEntries({{event.id,
                                   [this, event, phase, line](QWidget* parent) {
                                       return makeUpcomingCard(event, phase, line, parent);
                                   },
                                   [event, phase, line](QWidget* widget) {
                                       // The class has no Q_OBJECT macro, so qobject_cast cannot
                                       // be used on it.
                                       auto* card = dynamic_cast<CalendarUpcomingCard*>(widget);
                                       return card && card->showTime(event, phase, line);
                                   }}},
            m_rowFadeMs);
        // Moves the kept column from the card into the new body, which is also how refreshView can
        // tell that it is still in use.
        column->addWidget(m_upcoming);
    }

    if (agenda.overdue.isEmpty() && agenda.allDay.isEmpty() && agenda.timeline.isEmpty())
        column->addWidget(emptyState(tr("No events or reminders today"), body, 18, 12));
    else
        column->addWidget(agendaList(agenda, now));

    // Three rows at most, from a list sorted with all-day events first, so those can take the
    // places of timed ones.
    if (!m_tomorrow.isEmpty()) {
        column->addWidget(makeCalendarSectionTitle(tr("Tomorrow"), environment.secondary(), std::nullopt, body));
        // Tomorrow's rows join nothing: no button, no menu item.
        for (qsizetype i = 0; i < std::min<qsizetype>(m_tomorrow.size(), 3); ++i)
            column->addWidget(new CalendarAgendaEventRow(m_tomorrow[i], now, agendaActions(m_tomorrow[i], false), body));
    }
    if (!m_deps.reminders.hasFullAccess())
        column->addWidget(makeCalendarRemindersAccess(m_deps.reminders, tr("See today's reminders here too."), body));
    if (const auto& message = m_deps.reminders.errorMessage())
        column->addWidget(errorLine(*message, body));
    return body;
}

// Makes the widget the upcoming column keeps. Only the two labels handed over at setTexts change
// later; anything else that depends on the event calls for a new card.
QWidget* CalendarCard::makeUpcomingCard(
    const CalendarEventSummary& event, const QString& phase, const QString& line, QWidget* parent)
{
    const DockCardEnvironment environment = DockCardEnvironment::of(this);
    const QColor tint = readableColor(event.tint.color(), environment.dark);
    QPointer<CalendarCard> self(this);
    // Stays empty for an event that cannot be edited, and the card then takes no clicks.
    std::function<void()> click;
    if (event.editable)
        click = [self, event] {
            if (self)
                self->editFromToday(event);
        };
    auto* card = new CalendarUpcomingCard(event, std::move(click), parent);
    card->setObjectName(QStringLiteral("calendarUpcoming"));
    card->setAccessibleName(event.title);
    card->setAttribute(Qt::WA_StyledBackground);
    QColor fill = tint;
    // The fill is the event's tint at 12 % opacity. It is written as HexArgb because the plain
    // colour name would drop the opacity.
    fill.setAlphaF(0.12f);
    card->setStyleSheet(QStringLiteral("QWidget#calendarUpcoming { background: %1; border-radius: 14px; }")
                            .arg(fill.name(QColor::HexArgb)));
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(12);
    row->addWidget(new CalendarColorBar(tint, 4, 40, card));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    auto* phaseLabel = calendarCardLabel(phase, 10, QFont::DemiBold, tint, card);
    texts->addWidget(phaseLabel);
    // An event without a title still gets a text, so the card does not show an empty line.
    auto* title = calendarCardLabel(
        event.title.isEmpty() ? QCoreApplication::translate("Event", "Untitled event", "Event") : event.title, 14,
        QFont::DemiBold, environment.primary(), card);
    title->setWordWrap(true);
    texts->addWidget(title);
    auto* lineLabel = calendarCardLabel(line, 11, QFont::Normal, environment.secondary(), card);
    texts->addWidget(lineLabel);
    // Without this, showTime would fail and every tick of the clock would replace the card, and a
    // running join feedback with it.
    card->setTexts(phaseLabel, lineLabel);
    row->addLayout(texts, 1);
    // Uses the same join action as the list's rows, so the card closes after a meeting has opened
    // and stays after a failure.
    if (event.meeting)
        row->addWidget(new CalendarJoinButton(*event.meeting, CalendarJoinButton::Style::hero, rowActions(event).join, card));
    return card;
}

// Fills today's list in this order: overdue reminders, all-day items, then the timeline with the
// marker for the present time. The list is kept between redraws in the same way as the day list.
QWidget* CalendarCard::agendaList(const CalendarDayAgenda& agenda, const QDateTime& now)
{
    if (!m_agendaList) {
        m_agendaRows = new CalendarKeyedColumn(6);
        m_agendaList = new ContentSizedScrollView(300, m_agendaRows);
    }
    const DockCardEnvironment environment = DockCardEnvironment::of(this);
    QList<CalendarKeyedColumn::Entry> entries;
    if (!agenda.overdue.isEmpty()) {
        // No count in this header, unlike the one in the day list.
        entries.append(sectionTitleEntry(QStringLiteral("title:overdue"), tr("Overdue"), cardRed, std::nullopt));
        for (const ReminderSummary& item : agenda.overdue)
            entries.append(reminderEntry(QStringLiteral("overdue:") + item.id, item, now, true));
    }
    // All-day items come and go without the list's fade.
    const auto addItem = [&](const CalendarAgendaItem& item, bool fades) {
        // An agenda item is either a reminder or an event, so past this branch event() can be
        // dereferenced.
        if (const ReminderSummary* reminder = item.reminder()) {
            entries.append(reminderEntry(item.id(), *reminder, now, fades));
            return;
        }
        const CalendarEventSummary event = *item.event();
        const CalendarAgendaEventRow::Actions actions = agendaActions(event, true);
        entries.append({item.id(),
            [=](QWidget* parent) { return new CalendarAgendaEventRow(event, now, actions, parent); },
            [=](QWidget* widget) {
                auto* row = qobject_cast<CalendarAgendaEventRow*>(widget);
                // Has to agree with the true passed to agendaActions above: both say that these
                // rows offer to join.
                return row && row->updateInPlace(event, now, true);
            },
            fades});
    };
    for (const CalendarAgendaItem& item : agenda.allDay)
        addItem(item, false);
    const QColor accent = environment.accent;
    // One marker under a fixed key and without an update function, so the same widget is kept and
    // only its place among the rows changes. It does not fade.
    const CalendarKeyedColumn::Entry nowMarker{QStringLiteral("now"),
        [accent](QWidget* parent) {
            auto* marker = new QWidget(parent);
            auto* line = new QHBoxLayout(marker);
            line->setContentsMargins(0, 2, 0, 2);
            line->setSpacing(6);
            line->addWidget(calendarCardLabel(CalendarCard::tr("Now"), 10, QFont::DemiBold, accent, marker));
            auto* dot = new QWidget(marker);
            dot->setObjectName(QStringLiteral("calendarNowDot"));
            dot->setFixedSize(5, 5);
            dot->setAttribute(Qt::WA_StyledBackground);
            dot->setStyleSheet(
                QStringLiteral("QWidget#calendarNowDot { background: %1; border-radius: 2px; }").arg(accent.name()));
            line->addWidget(dot);
            auto* rule = new QWidget(marker);
            rule->setObjectName(QStringLiteral("calendarNowLine"));
            rule->setFixedHeight(1);
            rule->setAttribute(Qt::WA_StyledBackground);
            QColor ruleColour = accent;
            ruleColour.setAlphaF(0.6f);
            rule->setStyleSheet(
                QStringLiteral("QWidget#calendarNowLine { background: %1; }").arg(ruleColour.name(QColor::HexArgb)));
            line->addWidget(rule, 1);
            return marker;
        },
        {}, false};
    for (qsizetype i = 0; i < agenda.timeline.size(); ++i) {
        // Puts the marker in front of the item at nowIndex. With three items and an index of 1 the
        // order is first item, marker, second, third.
        if (i == agenda.nowIndex)
            entries.append(nowMarker);
        addItem(agenda.timeline[i], true);
    }
    // An index equal to the size means that the whole timeline lies before now, so the marker and
    // a closing note go below the last item. An empty timeline, with only all-day or overdue
    // items, gets neither.
    if (!agenda.timeline.isEmpty() && agenda.nowIndex == agenda.timeline.size()) {
        entries.append(nowMarker);
        entries.append({QStringLiteral("nothingElse"),
            [](QWidget* parent) { return emptyState(CalendarCard::tr("Nothing else today"), parent, 18, 12); }, {}, false});
    }
    m_agendaRows->setEntries(entries, m_rowFadeMs);
    return m_agendaList;
}

// Borrows links and joining from rowActions but replaces editing. With joins false the join action
// stays empty, which a row takes as having none.
CalendarAgendaEventRow::Actions CalendarCard::agendaActions(const CalendarEventSummary& event, bool joins)
{
    const CalendarEventRow::Actions card = rowActions(event);
    QPointer<CalendarCard> self(this);
    // Editing from today opens the month tab at the event's day.
    return {[self, event] {
                if (self)
                    self->editFromToday(event);
            },
        card.openLink, joins ? card.join : JoinAction{}};
}

QList<CalendarAgendaEventRow*> CalendarCard::agendaRows() const
{
    // Searches the whole card, so tomorrow's rows are found along with today's.
    QList<CalendarAgendaEventRow*> rows = findChildren<CalendarAgendaEventRow*>();
    rows.removeIf([](const CalendarAgendaEventRow* row) { return CalendarKeyedColumn::isLeaving(row); });
    return rows;
}

// Redraws the card from its members. The steps depend on their order: rescue the kept lists, clear
// the layout, settle the fade time, build the body, drop lists nobody took, show, then play the
// change. It may be called at any time, also from a widget it is about to replace.
void CalendarCard::refreshView()
{
    // While the editor is open only its own state changes; rebuilding would take its focus.
    if (m_creating && m_editor && m_body) {
        // An open editor only learns about running work and errors. That is why closing it has to
        // clear m_creating before it calls this method.
        m_editor->setSaving(m_saving || m_deletingID.has_value());
        m_editor->setError(m_error);
        return;
    }
    // The lists outlive the redraw; everything else is made anew, and the old
    // goes from the screen at once so that the two never show together.
    for (QWidget* kept : {static_cast<QWidget*>(m_dayList), static_cast<QWidget*>(m_agendaList),
             static_cast<QWidget*>(m_upcoming)})
        if (kept)
            kept->setParent(this);
    // The kept lists belong to the card itself by now, so the old body can go without them. Its
    // widgets are deleted later, since a click in one of them may be what led here.
    while (QLayoutItem* item = m_layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    // Both lay in the old body. They are cleared before the new one is built, so that nothing
    // reaches a widget on its way out.
    m_editor = nullptr;
    m_monthView = nullptr;
    const bool bodyChanges = m_creating != m_shownCreating || m_tab != m_shownTab;
    // Rows do not fade at the first showing, when tab or editor changes, or while the whole body
    // still fades; the body's own fade covers those. Otherwise the tab chooses the duration. It is
    // set before the body is built because the lists read it while they are filled.
    m_rowFadeMs = m_hasShown && !bodyChanges && m_bodyFadeStart < 0 && motionAllowed()
        ? (m_tab == CalendarCardModel::Tab::today ? todayListAnimationMs : cardAnimationMs)
        : 0;
    const DockCardEnvironment environment = DockCardEnvironment::of(this);
    const bool authorized = m_deps.service.authorized();
    // No tabs while the editor is open, and none without access, when either tab would show the
    // same prompt.
    if (!m_creating && authorized) {
        auto* tabs = new DockCardTabs({{QVariant(0), tr("Month")}, {QVariant(1), tr("Today")}},
            QVariant(m_tab == CalendarCardModel::Tab::today ? 1 : 0), tr("Calendar view"), this);
        QPointer<CalendarCard> self(this);
        connect(tabs, &DockCardTabs::selected, this, [self](const QVariant& value) {
            if (self)
                self->setTab(value.toInt() == 1 ? CalendarCardModel::Tab::today : CalendarCardModel::Tab::month);
        });
        m_layout->addWidget(tabs);
    }
    // Without access the today tab falls back to the month body, which holds the prompt. m_tab
    // keeps its value, so today returns once access is given.
    m_body = m_tab == CalendarCardModel::Tab::today && !m_creating && authorized ? buildTodayBody() : buildMonthBody();
    m_layout->addWidget(m_body);
    m_layout->addWidget(hairline(this));
    auto* toolbar = new QWidget(this);
    auto* row = new QHBoxLayout(toolbar);
    row->setContentsMargins(0, 0, 0, 0);
    auto* open = new QToolButton(toolbar);
    open->setText(tr("Open Calendar"));
    open->setAutoRaise(true);
    open->setFont(dockCardFont(11, QFont::Medium));
    QPointer<CalendarCard> self(this);
    connect(open, &QToolButton::clicked, this, [self] {
        if (!self)
            return;
        self->m_deps.prepareOpen();
        DockCardWindow::dismiss(self);
        self->m_deps.openCalendar();
    });
    row->addWidget(open);
    row->addStretch(1);
    auto* refresh = new QToolButton(toolbar);
    refresh->setAutoRaise(true);
    refresh->setToolTip(tr("Refresh"));
    refresh->setAccessibleName(tr("Refresh"));
    refresh->setIcon(QIcon(QPixmap::fromImage(dockCardSymbol(QStringLiteral("arrow.clockwise"), 24, environment.secondary()))));
    connect(refresh, &QToolButton::clicked, this, &CalendarCard::reloadAll);
    row->addWidget(refresh);
    m_layout->addWidget(toolbar);
    // A list the redraw did not take up goes.
    for (QPointer<ContentSizedScrollView>* list : {&m_dayList, &m_agendaList})
        if (*list && (*list)->parentWidget() == this) {
            (*list)->hide();
            (*list)->deleteLater();
            *list = nullptr;
        }
    // Still a child of the card means that the new body did not take the column: no event is
    // coming up, or another view is shown.
    if (m_upcoming && m_upcoming->parentWidget() == this) {
        m_upcoming->hide();
        m_upcoming->deleteLater();
        // Cleared by hand, since deleteLater leaves the pointer set for now and another redraw
        // could take up the dying column.
        m_upcoming = nullptr;
    }
    // The rows lie inside the scroll view, so their pointer has no use once the view is gone;
    // dayList makes both again together.
    if (!m_dayList)
        m_dayRows = nullptr;
    if (!m_agendaList)
        m_agendaRows = nullptr;
    // Widgets added to a card already on screen are not visible by themselves yet. Showing them
    // here, in the same pass that hid the old ones, leaves no empty card in between.
    if (isVisible())
        for (int i = 0; i < m_layout->count(); ++i)
            if (QWidget* widget = m_layout->itemAt(i)->widget())
                widget->show();
    // Gives the new widgets their places now, before a fade starts on them.
    m_layout->activate();
    playChanges();
}

bool CalendarCard::motionAllowed() const
{
    // A motion rule passed in with the dependencies takes the place of the usual one.
    return m_deps.motionAllowed ? m_deps.motionAllowed() : calendarCardMotionAllowed(this);
}

// Compares what is shown now with what the last redraw showed and starts the fitting fade. It runs
// at the end of refreshView, when the new body is in place.
void CalendarCard::playChanges()
{
    QWidget* errorBox = m_body->findChild<QWidget*>(QStringLiteral("calendarErrorBox"));
    // Measures from the first redraw on, so 0 is a valid start time and a negative m_bodyFadeStart
    // stands for no fade.
    if (!m_motionClock.isValid())
        m_motionClock.start();
    const qint64 now = m_motionClock.elapsed();
    if (m_hasShown && motionAllowed()) {
        if (m_creating != m_shownCreating || m_tab != m_shownTab)
            m_bodyFadeStart = now;
        // Holds from the change of tab or editor until the fade has run out, over as many redraws
        // as happen meanwhile.
        if (m_bodyFadeStart >= 0) {
            // A redraw while the body fades carries the fade on in the new body.
            const qint64 left = m_bodyFadeStart + cardAnimationMs - now;
            // The new body starts at the opacity the curve gives for the time already gone. Were
            // the fade 200 ms long, a redraw after 50 would leave 150 and start at 1 - 0.75³,
            // about 0.58, instead of going back to nothing.
            if (left > 0)
                calendarFadeIn(m_body, int(left),
                    QEasingCurve(QEasingCurve::OutCubic).valueForProgress(1.0 - double(left) / cardAnimationMs));
        } else if (errorBox && !m_shownListError) {
            // A box that was there at the last redraw is left solid, though its widget is new.
            calendarFadeIn(errorBox, cardAnimationMs);
        }
    }
    // A fade that has played out is forgotten.
    if (m_bodyFadeStart >= 0 && now - m_bodyFadeStart >= cardAnimationMs)
        m_bodyFadeStart = -1;
    // Recorded last, since the comparisons above and those in refreshView need the values of the
    // previous redraw.
    m_hasShown = true;
    m_shownCreating = m_creating;
    m_shownTab = m_tab;
    m_shownListError = errorBox != nullptr;
}

// --- Reminders card ---

RemindersCard::RemindersCard(
    const DockApplication& application, DockStore& store, DockInteractionState* interaction, QWidget* parent)
    : QWidget(parent)
    , m_application(application)
    , m_store(store)
    , m_service(store.reminders())
    , m_interaction(interaction)
{
    // The width is fixed; the height follows from the prompt, the rows and the error line.
    setFixedWidth(320);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(14);
    const DockCardEnvironment environment = DockCardEnvironment::of(parent);
    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(3);
    auto* title = new QHBoxLayout;
    title->setSpacing(6);
    title->addWidget(calendarSymbolLabel(QStringLiteral("checklist"), 13, environment.primary(), this));
    auto* titleText = calendarCardLabel(tr("Reminders"), 13, QFont::DemiBold, environment.primary(), this);
    titleText->setObjectName(QStringLiteral("remindersTitle"));
    title->addWidget(titleText, 1);
    titles->addLayout(title);
    // Empty until rebuild, at the end of the constructor, writes the state into it.
    m_subtitle = calendarCardLabel(QString(), 11, QFont::Normal, environment.secondary(), this);
    m_subtitle->setObjectName(QStringLiteral("remindersSubtitle"));
    // A long translation wraps rather than pushing the open button out.
    m_subtitle->setWordWrap(true);
    m_subtitle->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    titles->addWidget(m_subtitle);
    // The titles take the free width with their text at the leading edge, so
    // the room before the button is flexible; it never drops below 12 points
    // with the row's spacing on both of its sides (a layout spaces a spacer
    // item on one side only).
    header->addLayout(titles, 1);
    // 12 + 10 = 22 here, and the layout adds its own 10 on one side, which makes 32 between titles
    // and button.
    header->addSpacing(12 + header->spacing());
    auto* open = new QToolButton(this);
    open->setObjectName(QStringLiteral("remindersOpen"));
    open->setAutoRaise(true);
    open->setToolTip(tr("Open Reminders"));
    open->setAccessibleName(tr("Open Reminders"));
    // The symbol at the size of 11-point text, sharp at the screen's pixel ratio.
    open->setIcon(QIcon(dockCardSymbolPixmap(QStringLiteral("arrow.up.right"), 11, environment.secondary(), this)));
    open->setIconSize(QSize(11, 11));
    open->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    QPointer<RemindersCard> self(this);
    connect(open, &QToolButton::clicked, this, [self] {
        if (!self)
            return;
        DockCardWindow::dismiss(self);
        self->m_store.launchApplication(self->m_application);
    });
    header->addWidget(open);
    m_layout->addLayout(header);
    // Holds the parts that come and go. Header and add row stay outside it, so rebuild can empty
    // this layout without touching the field.
    m_body = new QWidget(this);
    auto* body = new QVBoxLayout(m_body);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(14);
    m_layout->addWidget(m_body);

    m_service.beginUsing();
    // Drafts are kept by application, so text typed into an earlier card of the same application
    // is back when this one opens.
    m_draft = m_store.noteDrafts().value(application.id);
    // The draft settled elsewhere (a create that outlived an earlier card
    // emptied it) shows here too; the card's own keystrokes match it already.
    connect(&m_store, &Observable::changed, this, [self] {
        if (!self)
            return;
        const QString note = self->m_store.noteDrafts().value(self->m_application.id);
        if (note == self->m_draft)
            return;
        // Set before the field, whose textChanged handler writes the note again; the signal that
        // may follow then finds both equal and stops.
        self->m_draft = note;
        if (self->m_field)
            self->m_field->setText(note);
    });
    connect(&m_service, &Observable::changed, this, [self] {
        // Collects a burst of changes into one rebuild: the first sets the flag and queues it, the
        // ones after that return until the event loop has run it.
        if (!self || self->m_rebuildQueued)
            return;
        self->m_rebuildQueued = true;
        QTimer::singleShot(0, self, [self] {
            if (!self)
                return;
            self->m_rebuildQueued = false;
            self->rebuild();
        });
    });
    rebuild();
}

RemindersCard::~RemindersCard()
{
    // The field outlives this part of the card for a moment: focus changes then must not reach it.
    if (m_field)
        QObject::disconnect(qApp, nullptr, m_field, nullptr);
    // Paired with beginUsing in the constructor.
    m_service.endUsing();
    // The field may have had the focus until now; without this the dock would go on being held
    // open for a card that is gone.
    if (m_interaction)
        m_interaction->setEditing(false);
    // Writes the draft now, because the delayed saves started by the last keystrokes are dropped
    // together with the card.
    m_store.saveItemConfigurations();
}

QString RemindersCard::subtitle() const { return m_subtitle->text(); }

QList<ReminderRow*> RemindersCard::rows() const
{
    QList<ReminderRow*> rows = findChildren<ReminderRow*>();
    // Rows still fading out are children too, but their reminders have left the list.
    rows.removeIf([](const ReminderRow* row) { return CalendarKeyedColumn::isLeaving(row); });
    return rows;
}

QPushButton* RemindersCard::moreButton() const
{
    // Null when everything fits and the line is missing, and also before the list exists.
    QWidget* line = m_rows ? m_rows->widget(QStringLiteral("more")) : nullptr;
    return line ? line->findChild<QPushButton*>() : nullptr;
}

void RemindersCard::submit()
{
    // Blank text is not sent. The trimmed title is also what the draft is compared with when the
    // answer comes.
    const QString title = m_draft.trimmed();
    if (m_submitting || title.isEmpty())
        return;
    // Stays set until the confirmation has been shown, not just until the answer, so the button
    // and Return start nothing in that time.
    m_submitting = true;
    // An error from an earlier attempt should not stand beside a new one.
    m_service.setErrorMessage(std::nullopt);
    QPointer<RemindersCard> self(this);
    // The create outlives a card closed meanwhile: what it owes the draft
    // and the error line still happens, only the card's widgets are left alone.
    DockStore* store = &m_store;
    // Plain pointers to store and service are captured because the answer may come when the card
    // and its members are gone. Both have to outlive the request.
    RemindersService* service = &m_service;
    const DockApplication application = m_application;
    // The service, not the card, is passed along as the second argument, since the card may close
    // before the answer.
    m_service.createReminder(title, &m_service, [self, store, service, application, title](Status status) {
        if (!status) {
            // The saved draft keeps the text; the error shows in the card, now or when it opens next.
            service->setErrorMessage(status.error().message);
            if (self) {
                // Released at once after a failure, so the text still in the field can be sent
                // again.
                self->m_submitting = false;
                self->rebuild();
            }
            return;
        }
        // Text typed while the reminder was saved stays.
        if (store->noteDrafts().value(application.id).trimmed() == title) {
            // Reached only while the trimmed draft is still the title that was sent: "Buy milk "
            // went out as "Buy milk" and is cleared, but "Buy milk and eggs", typed on meanwhile,
            // stays.
            store->setNote(application, QString(), true);
            if (self) {
                self->m_draft.clear();
                if (self->m_field)
                    self->m_field->clear();
            }
        }
        if (!self)
            return;
        // Makes rebuild show the tick in place of the plus. The timer below takes it back and
        // allows the next reminder.
        self->m_created = true;
        self->rebuild();
        QTimer::singleShot(confirmationMs, self, [self] {
            if (!self)
                return;
            self->m_created = false;
            self->m_submitting = false;
            self->rebuild();
        });
    });
    // Shows the button as off while the request runs.
    rebuild();
}

// Makes the row with the field and its button once. Later calls return at once, which is what
// keeps text, cursor and focus through a rebuild.
void RemindersCard::ensureAddRow()
{
    if (m_addRow)
        return;
    QPointer<RemindersCard> self(this);
    m_addRow = new CalendarRoundedFill(0.045, 12, this);
    m_addRow->setObjectName(QStringLiteral("remindersAddRow"));
    auto* row = new QHBoxLayout(m_addRow);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(8);
    // The draft is put in before the signals are connected, so restoring it does not count as
    // typing.
    m_field = new QLineEdit(m_draft, m_addRow);
    m_field->setPlaceholderText(tr("Add a reminder…"));
    m_field->setFrame(false);
    m_field->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; }"));
    row->addWidget(m_field, 1);
    m_create = new QToolButton(m_addRow);
    m_create->setAutoRaise(true);
    m_create->setToolTip(tr("Create reminder"));
    m_create->setAccessibleName(tr("Create reminder"));
    m_create->setIconSize(QSize(17, 17));
    row->addWidget(m_create);
    // The fade calls back at each step, and the callback draws the button's icon again.
    m_createSymbol = std::make_unique<CalendarSymbolFade>(QStringLiteral("plus.circle.fill"), [this] { showCreateSymbol(); });
    showCreateSymbol();
    connect(m_create, &QToolButton::clicked, this, &RemindersCard::submit);
    connect(m_field, &QLineEdit::returnPressed, this, &RemindersCard::submit);
    connect(m_field, &QLineEdit::textChanged, this, [self](const QString& text) {
        if (!self)
            return;
        // Card and store are updated on every keystroke, so nothing is lost if the card closes in
        // the middle of a word; only writing the configurations waits.
        self->m_draft = text;
        self->m_store.setNote(self->m_application, text, false);
        if (self->m_create)
            self->m_create->setEnabled(!self->m_submitting && !text.trimmed().isEmpty());
        // The configurations are written a moment after the last keystroke.
        QTimer::singleShot(saveDelayMs, self, [self, text] {
            // Each keystroke starts its own timer. When "mi" grows to "milk", the timers of the
            // shorter texts find a different draft and do nothing; the last one saves.
            if (self && self->m_draft == text)
                self->m_store.saveItemConfigurations();
        });
    });
    // While the field is edited the dock stays shown.
    connect(qApp, &QApplication::focusChanged, m_field, [self] {
        // The signal reports every focus change in the application, so the field is asked each
        // time. The connection belongs to the field and ends with it.
        if (self && self->m_interaction && self->m_field)
            self->m_interaction->setEditing(self->m_field->hasFocus());
    });
    // Below the header, above the rows.
    m_layout->insertWidget(1, m_addRow);
}

void RemindersCard::showCreateSymbol()
{
    // Both are missing when access has been lost and the add row dropped.
    if (!m_create || !m_createSymbol)
        return;
    const QColor accent = DockCardEnvironment::of(this).accent;
    // Drawn at 34 pixels for an icon shown at 17, twice the size, so it stays sharp on dense
    // screens. Whichever symbol is asked for, the colour is the accent.
    m_create->setIcon(QIcon(QPixmap::fromImage(m_createSymbol->image(34, [accent](const QString&) { return accent; }))));
}

// Brings the card in line with the service. Unlike the calendar card's redraw, it keeps the
// widgets that still apply and changes them in place, so it can run while the user types.
void RemindersCard::rebuild()
{
    const DockCardEnvironment environment = DockCardEnvironment::of(this);
    const bool full = m_service.hasFullAccess();
    const int open = int(m_service.items().size());
    // Ordered from what says most: without access or before the first load, a count of 0 would not
    // mean that nothing is open.
    if (!full)
        m_subtitle->setText(tr("See and add reminders without leaving your work.", "Reminders"));
    else if (!m_service.loaded())
        m_subtitle->setText(tr("Loading…", "Reminders"));
    else if (open == 0)
        m_subtitle->setText(tr("No open reminders", "Reminders"));
    else
        m_subtitle->setText(QCoreApplication::translate("RemindersTile", "%1 open", "Open reminders").arg(QLocale().toString(open)));

    // The add field lives as long as access does: a change arriving while the
    // user types must not take the text or the cursor away.
    if (full)
        ensureAddRow();
    else if (m_addRow) {
        // Losing access removes the row. The pointers are cleared at once because the widgets are
        // deleted later, and the fade is ended because it draws on the button. m_draft is kept and
        // fills the field again if access returns.
        m_layout->removeWidget(m_addRow);
        m_addRow->deleteLater();
        m_addRow = nullptr;
        m_field = nullptr;
        m_create = nullptr;
        m_createSymbol.reset();
    }
    if (m_create) {
        m_createSymbol->setSymbol(m_created ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("plus.circle.fill"),
            calendarCardMotionAllowed(this));
        // Drawn even when the symbol stays, so that a new accent colour is picked up.
        showCreateSymbol();
        // The same condition as in the field's textChanged handler; the two have to change
        // together.
        m_create->setEnabled(!m_submitting && !m_draft.trimmed().isEmpty());
    }

    // The body's parts are made when they come and dropped when they go;
    // the list keeps its rows by reminder, so a change redraws only what changed.
    const auto drop = [](auto*& part) {
        // Takes the part off the screen now and deletes it later. The pointer is passed by
        // reference and becomes null, so the code below sees the part as missing and can make it
        // again.
        if (part) {
            part->hide();
            part->deleteLater();
            part = nullptr;
        }
    };
    QPointer<RemindersCard> self(this);
    // "All done", the rows and the more line share one column keyed by what
    // they show, so each of them fades in and out as the list changes.
    if (full && !m_rows) {
        m_rows = new CalendarKeyedColumn(2, m_body);
        m_rows->setObjectName(QStringLiteral("remindersList"));
    } else if (!full) {
        drop(m_rows);
    }
    if (m_rows) {
        // Needs a finished load, since an empty list before it would claim that everything is
        // done.
        const bool allDone = m_service.loaded() && open == 0;
        // One time for all rows of this pass, so they agree on what is overdue.
        const QDateTime now = m_store.now();
        QList<CalendarKeyedColumn::Entry> entries;
        if (allDone) {
            const QColor secondary = environment.secondary();
            entries.append({QStringLiteral("allDone"), [secondary](QWidget* parent) {
                auto* done = new QWidget(parent);
                done->setObjectName(QStringLiteral("remindersAllDone"));
                auto* row = new QHBoxLayout(done);
                row->setContentsMargins(0, 4, 0, 4);
                row->setSpacing(6);
                row->addWidget(calendarSymbolLabel(QStringLiteral("checkmark.circle"), 13, secondary, done));
                row->addWidget(calendarCardLabel(tr("All done"), 12, QFont::Normal, secondary, done), 1);
                return done;
            }});
        }
        RemindersService* service = &m_service;
        for (qsizetype i = 0; i < std::min<qsizetype>(open, shownReminders); ++i) {
            const ReminderSummary item = m_service.items()[i];
            // A reminder that is being completed is still in the list for a moment and is shown
            // ticked until it goes.
            const bool done = m_service.finishing().contains(item.id);
            // Reminder keys stay apart from the other lines' keys.
            entries.append({QStringLiteral("reminder:") + item.id,
                [service, item, done, now](QWidget* parent) {
                    auto* row = new ReminderRow(item, done, now, parent);
                    // The row may outlive the service, so the click checks for it.
                    QPointer<RemindersService> weak(service);
                    // The row completes the reminder it shows at the time of the click.
                    QObject::connect(row, &QAbstractButton::clicked, row, [weak, row] {
                        if (weak)
                            weak->complete(row->item());
                    });
                    return row;
                },
                [item, done, now](QWidget* widget) {
                    auto* row = qobject_cast<ReminderRow*>(widget);
                    // A reminder row can show any new state in place, so changed text or time
                    // never costs it its hover look.
                    if (row)
                        row->setState(item, done, now);
                    return row != nullptr;
                }});
        }
        // The line counts what the limit left out: with 12 open and a limit of 8 it would say 4.
        if (open > shownReminders) {
            const QString text = tr("%1 more in Reminders", "Reminders").arg(QLocale().toString(open - shownReminders));
            const QColor secondary = environment.secondary();
            entries.append({QStringLiteral("more"),
                [self, text, secondary](QWidget* parent) {
                    // A plain caption line, 4 points below the rows, that still takes clicks.
                    auto* line = new QWidget(parent);
                    auto* row = new QHBoxLayout(line);
                    row->setContentsMargins(0, 0, 0, 0);
                    auto* more = new QPushButton(text, line);
                    more->setObjectName(QStringLiteral("remindersMore"));
                    more->setFlat(true);
                    more->setCursor(Qt::PointingHandCursor);
                    more->setFont(dockCardFont(11));
                    // Written as rgba so that the colour's opacity survives, which its plain name
                    // would leave out.
                    more->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; "
                                                       "padding: 4px 0 0 0; text-align: left; color: rgba(%1, %2, %3, %4); }")
                                            .arg(secondary.red())
                                            .arg(secondary.green())
                                            .arg(secondary.blue())
                                            .arg(secondary.alpha()));
                    QObject::connect(more, &QPushButton::clicked, more, [self] {
                        if (!self)
                            return;
                        DockCardWindow::dismiss(self);
                        self->m_store.launchApplication(self->m_application);
                    });
                    row->addWidget(more);
                    row->addStretch(1);
                    return line;
                },
                [text](QWidget* line) {
                    // Only the number changes, so the line is kept and its text replaced.
                    if (auto* more = line->findChild<QPushButton*>())
                        more->setText(text);
                    return true;
                }});
        }
        // The first fill shows at once; later changes fade as the dock's motion allows.
        const bool fades = m_listShown && calendarCardMotionAllowed(this);
        m_rows->setEntries(entries, fades ? listAnimationMs : 0);
        // From here on changes may fade, even if this first fill was empty because nothing had
        // loaded yet.
        m_listShown = true;
    }

    // Without full access: the prompt, or without a calendar service a note that says so.
    const bool unavailable = !full && m_service.status() == CalendarAuthorization::unavailable;
    // Three cases remain apart: full access, no calendar service at all, and access that can still
    // be asked for. Only the last one gets a button.
    const bool prompting = !full && !unavailable;
    // The note and the prompt are built differently, so a change between the two needs a new
    // widget. The property remembers which one is standing.
    if (m_prompt && m_prompt->property("unavailable").toBool() != unavailable)
        drop(m_prompt);
    if (full)
        drop(m_prompt);
    if (!full && !m_prompt) {
        m_prompt = new QWidget(m_body);
        m_prompt->setProperty("unavailable", unavailable);
        auto* column = new QVBoxLayout(m_prompt);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(10);
        auto* text = calendarCardLabel(unavailable
                ? tr("No calendar service is running on this computer. Reminders appear here once Evolution Data Server runs.")
                : tr("Morvick shows your open reminders here and adds new ones to your default list."),
            12, QFont::Normal, environment.secondary(), m_prompt);
        text->setWordWrap(true);
        column->addWidget(text);
        if (prompting) {
            m_access = new QPushButton(m_prompt);
            dockCardMakeProminent(m_access);
            QPointer<RemindersService> service(&m_service);
            connect(m_access, &QPushButton::clicked, this, [service] {
                if (service)
                    service->requestAccess();
            });
            column->addWidget(m_access, 0, Qt::AlignLeft);
        }
    }
    // The button lies inside the prompt and goes with it, so the pointer must not be used once
    // that prompt is dropped.
    if (!prompting)
        m_access = nullptr;
    if (m_access) {
        // Set on every rebuild, since title and state follow a running request while the prompt
        // itself is kept.
        m_access->setText(m_service.accessActionTitle());
        m_access->setEnabled(!m_service.requesting());
    }

    if (const auto& message = m_service.errorMessage()) {
        if (!m_error) {
            // Made at the first error and then reused; a later message only replaces the text, and
            // the line goes when the service has no message left.
            m_error = errorLine(*message, m_body);
        } else {
            m_error->findChild<QLabel*>(QStringLiteral("calendarErrorLine"))->setText(*message);
        }
    } else {
        drop(m_error);
    }

    // The parts in their order: all done or the list, the prompt, the error line.
    auto* layout = static_cast<QVBoxLayout*>(m_body->layout());
    // Deletes just the layout items; the widgets are kept and added again below. This keeps the
    // order right even when a part was made later than its neighbours.
    while (QLayoutItem* item = layout->takeAt(0))
        delete item;
    for (QWidget* part : std::initializer_list<QWidget*>{m_rows, m_prompt, m_error})
        if (part) {
            layout->addWidget(part);
            // A part added to a body already on screen has to be shown here; before that it
            // appears together with the body.
            if (m_body->isVisible())
                part->show();
        }
}

} // namespace morvick
