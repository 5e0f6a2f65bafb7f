#include "widgets/framework/ui/DockCardDateControls.h"

#include "widgets/framework/DockCardCalendar.h"
#include "widgets/framework/ui/DockCardAnchor.h"
#include "widgets/framework/ui/DockCardControls.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace morvick {

namespace {

QPainterPath rounded(const QRectF& rect, double radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

} // namespace

// --- Date chip ---

DockCardDateChip::DockCardDateChip(const QDate& date, bool showsWeekday, QWidget* parent)
    : QAbstractButton(parent)
    , m_date(date)
    , m_showsWeekday(showsWeekday)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    setAccessibleDescription(tr("Shows a calendar to pick the day"));
    setCheckable(true);
    refresh();
}

QString DockCardDateChip::displayText() const
{
    return DockCardCalendar::chipText(m_date, QDate::currentDate(), m_showsWeekday);
}

void DockCardDateChip::refresh()
{
    setText(displayText());
    setAccessibleName(QLocale().toString(m_date, QLocale::LongFormat));
    updateGeometry();
    update();
}

void DockCardDateChip::setDate(const QDate& date)
{
    if (date == m_date)
        return;
    m_date = date;
    refresh();
}

void DockCardDateChip::setOpen(bool open)
{
    if (open == m_open)
        return;
    m_open = open;
    setChecked(open); // the selected trait while open
    update();
}

QSize DockCardDateChip::sizeHint() const
{
    const QFontMetrics metrics(dockCardFont(12, QFont::Medium));
    return { metrics.horizontalAdvance(displayText()) + 20, 26 };
}

void DockCardDateChip::enterEvent(QEnterEvent*)
{
    if (!m_hovering) {
        m_hovering = true;
        update();
    }
}

void DockCardDateChip::leaveEvent(QEvent*)
{
    if (m_hovering) {
        m_hovering = false;
        update();
    }
}

void DockCardDateChip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const DockCardEnvironment environment = DockCardEnvironment::of(this);
    const QRectF capsule(rect());
    painter.fillPath(rounded(capsule, capsule.height() / 2),
        m_open ? environment.accent : environment.wash(m_hovering ? 0.10 : 0.06));
    painter.setFont(dockCardFont(12, QFont::Medium));
    painter.setPen(m_open ? QColor(Qt::black) : environment.primary());
    painter.drawText(capsule.adjusted(10, 0, -10, 0), Qt::AlignCenter | Qt::TextSingleLine, displayText());
}

// --- Time field ---

DockCardTimeField::DockCardTimeField(const QDateTime& dateTime, QWidget* parent)
    : QWidget(parent)
    , m_dateTime(dateTime)
{
    setFixedHeight(26);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 0, 8, 0);
    m_edit = new QTimeEdit(this);
    m_edit->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_edit->setFrame(false);
    m_edit->setDisplayFormat(QLocale().timeFormat(QLocale::ShortFormat).remove(QStringLiteral(":ss")));
    m_edit->setFont(dockCardFont(12, QFont::Medium));
    m_edit->setAccessibleName(tr("Time", "Time field"));
    m_edit->setStyleSheet(QStringLiteral("QTimeEdit { background: transparent; border: none; }"));
    m_edit->setTime(dateTime.time());
    layout->addWidget(m_edit);
    connect(m_edit, &QTimeEdit::timeChanged, this, [this](const QTime& time) {
        QDateTime changed = m_dateTime;
        changed.setTime(QTime(time.hour(), time.minute(), m_dateTime.time().second()));
        if (changed == m_dateTime)
            return;
        m_dateTime = changed;
        emit dateTimeChanged(changed);
    });
}

void DockCardTimeField::setDateTime(const QDateTime& dateTime)
{
    m_dateTime = dateTime;
    // Only a different time reaches the editor, so typing is never disturbed.
    const QTime shown = m_edit->time();
    if (shown.hour() != dateTime.time().hour() || shown.minute() != dateTime.time().minute()) {
        const QSignalBlocker blocker(m_edit);
        m_edit->setTime(dateTime.time());
    }
}

void DockCardTimeField::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(rounded(QRectF(rect()), height() / 2.0), DockCardEnvironment::of(this).wash(0.06));
}

// --- Date and time control ---

DockCardDateTimeControl::DockCardDateTimeControl(const QDateTime& dateTime, bool showsTime, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    m_chip = new DockCardDateChip(dateTime.date(), true, this);
    m_time = new DockCardTimeField(dateTime, this);
    layout->addWidget(m_chip);
    layout->addWidget(m_time);
    layout->addStretch(1);
    m_time->setVisible(showsTime);
    connect(m_chip, &QAbstractButton::clicked, this, &DockCardDateTimeControl::toggled);
    connect(m_time, &DockCardTimeField::dateTimeChanged, this, [this](const QDateTime& changed) {
        m_chip->setDate(changed.date());
        emit dateTimeChanged(changed);
    });
}

void DockCardDateTimeControl::setDateTime(const QDateTime& dateTime)
{
    m_chip->setDate(dateTime.date());
    m_time->setDateTime(dateTime);
}

void DockCardDateTimeControl::setShowsTime(bool showsTime)
{
    m_time->setVisible(showsTime);
}

// --- Day cell ---

DockCardDayCell::DockCardDayCell(
    const QDate& day, bool selected, bool inMonth, bool enabled, bool today, QWidget* parent)
    : QAbstractButton(parent)
    , m_day(day)
    , m_selected(selected)
    , m_inMonth(inMonth)
    , m_today(today)
{
    setEnabled(enabled);
    setText(QString::number(day.day()));
    setAccessibleName(QLocale().toString(day, QLocale::LongFormat));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(28);
    setCheckable(true);
    setChecked(selected); // the selected trait
}

double DockCardDayCell::cellOpacity() const
{
    if (!isEnabled())
        return 0.25;
    return m_inMonth ? 1.0 : 0.5;
}

void DockCardDayCell::enterEvent(QEnterEvent*)
{
    if (!m_hovering) {
        m_hovering = true;
        update();
    }
}

void DockCardDayCell::leaveEvent(QEvent*)
{
    if (m_hovering) {
        m_hovering = false;
        update();
    }
}

void DockCardDayCell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(cellOpacity());
    const DockCardEnvironment environment = DockCardEnvironment::of(this);
    const QRectF cell(rect());
    const QPainterPath shape = rounded(cell, 8);
    if (m_selected)
        painter.fillPath(shape, environment.accent);
    else if (m_hovering && isEnabled())
        painter.fillPath(shape, environment.wash(0.08));
    if (m_today && !m_selected) {
        QColor ring = environment.accent;
        ring.setAlphaF(0.7f);
        painter.setPen(QPen(ring, 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        painter.drawPath(rounded(cell.adjusted(0.5, 0.5, -0.5, -0.5), 7.5));
    }
    QColor text = environment.secondary();
    if (m_selected)
        text = Qt::black;
    else if (m_today)
        text = environment.accent;
    else if (m_inMonth)
        text = environment.primary();
    painter.setPen(text);
    painter.setFont(dockCardFont(12, m_selected || m_today ? QFont::DemiBold : QFont::Normal));
    painter.drawText(cell, Qt::AlignCenter, this->text());
}

// --- Month picker ---

DockCardMonthPicker::DockCardMonthPicker(
    const QDate& selection, const std::optional<QDate>& minimum, QWidget* parent)
    : QWidget(parent)
    , m_selection(selection)
    , m_minimum(minimum)
    , m_month(selection)
    , m_today(QDate::currentDate())
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);
    auto* header = new QHBoxLayout;
    header->setSpacing(0);
    m_title = new QLabel(this);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setFont(dockCardFont(12, QFont::DemiBold));
    m_title->setContentsMargins(4, 0, 0, 0);
    header->addWidget(m_title, 1);
    auto* previous = new DockCardStepButton(QStringLiteral("chevron.left"), tr("Previous month"), this);
    auto* next = new DockCardStepButton(QStringLiteral("chevron.right"), tr("Next month"), this);
    header->addWidget(previous);
    header->addWidget(next);
    layout->addLayout(header);
    m_grid = new QGridLayout;
    m_grid->setHorizontalSpacing(2);
    m_grid->setVerticalSpacing(2);
    layout->addLayout(m_grid);
    connect(previous, &QAbstractButton::clicked, this, [this] { stepMonth(-1); });
    connect(next, &QAbstractButton::clicked, this, [this] { stepMonth(1); });
    rebuild();
}

QString DockCardMonthPicker::title() const
{
    return QLocale().toString(m_month, QStringLiteral("MMMM yyyy"));
}

void DockCardMonthPicker::setSelection(const QDate& selection)
{
    // The shown month stays where the user paged to.
    if (selection == m_selection)
        return;
    m_selection = selection;
    rebuild();
}

void DockCardMonthPicker::setToday(const QDate& today)
{
    m_today = today;
    rebuild();
}

void DockCardMonthPicker::stepMonth(int months)
{
    const std::optional<QDate> stepped = DockCardCalendar::steppedMonth(m_month, months);
    if (!stepped)
        return;
    m_month = *stepped;
    rebuild();
}

void DockCardMonthPicker::rebuild()
{
    m_title->setText(title());
    for (QWidget* widget : std::as_const(m_gridWidgets))
        delete widget;
    m_gridWidgets.clear();
    m_cells.clear();
    // The week starts where the user's region starts it, whatever the
    // interface language names the days in.
    const int firstWeekday = int(QLocale::system().firstDayOfWeek());
    const DockCardCalendar::MonthGrid grid
        = DockCardCalendar::monthGrid(m_month, m_selection, m_minimum, firstWeekday, m_today);
    const DockCardEnvironment environment = DockCardEnvironment::of(this);
    for (int i = 0; i < 7; ++i) {
        auto* symbol = new QLabel(QLocale().standaloneDayName(grid.weekdays[i], QLocale::NarrowFormat), this);
        symbol->setTextFormat(Qt::PlainText);
        symbol->setAlignment(Qt::AlignCenter);
        symbol->setFixedHeight(18);
        symbol->setFont(dockCardFont(10, QFont::Medium));
        QPalette palette = symbol->palette();
        palette.setColor(QPalette::WindowText, environment.secondary());
        symbol->setPalette(palette);
        symbol->setAccessibleName(QString());
        m_grid->addWidget(symbol, 0, i);
        m_gridWidgets << symbol;
    }
    for (int index = 0; index < grid.days.size(); ++index) {
        const DockCardCalendar::Day& day = grid.days[index];
        auto* cell = new DockCardDayCell(day.date, day.selected, day.inMonth, day.enabled, day.today, this);
        const QDate date = day.date;
        connect(cell, &QAbstractButton::clicked, this, [this, date] { emit picked(date); });
        m_grid->addWidget(cell, 1 + index / 7, index % 7);
        m_gridWidgets << cell;
        m_cells << cell;
    }
}

void DockCardMonthPicker::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(
        rounded(QRectF(rect()), 10), DockCardEnvironment::of(this).wash(DockCardEnvironment::cardFill));
}

} // namespace morvick
