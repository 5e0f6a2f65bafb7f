#pragma once

#include <QAbstractButton>
#include <QDate>
#include <QDateTime>
#include <QTimeEdit>
#include <QWidget>
#include <optional>

class QLabel;
class QGridLayout;

namespace morvick {

class DockCardStepButton;

// A capsule showing a date; pressing it asks the card to show or hide its
// picker (`toggled`), and `open` says whether the card shows it.
class DockCardDateChip final : public QAbstractButton {
    Q_OBJECT
public:
    DockCardDateChip(const QDate& date, bool showsWeekday, QWidget* parent = nullptr);
    void setDate(const QDate& date);
    QDate date() const { return m_date; }
    void setOpen(bool open);
    bool isOpen() const { return m_open; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    QString displayText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void nextCheckState() override { } // the card decides whether it is open

private:
    void refresh();

    QDate m_date;
    bool m_showsWeekday;
    bool m_open = false;
    bool m_hovering = false;
};

// The hour and minute of a date, typed in place, in a capsule. It reports
// only changes the user makes; setting the same date leaves typing alone.
class DockCardTimeField final : public QWidget {
    Q_OBJECT
public:
    explicit DockCardTimeField(const QDateTime& dateTime, QWidget* parent = nullptr);
    QDateTime dateTime() const { return m_dateTime; }
    void setDateTime(const QDateTime& dateTime);
    QTimeEdit* editor() const { return m_edit; }

signals:
    void dateTimeChanged(const QDateTime& dateTime);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QTimeEdit* m_edit;
    QDateTime m_dateTime;
};

// A date chip with, when `showsTime`, the time field beside it.
class DockCardDateTimeControl final : public QWidget {
    Q_OBJECT
public:
    DockCardDateTimeControl(const QDateTime& dateTime, bool showsTime, QWidget* parent = nullptr);
    DockCardDateChip* chip() const { return m_chip; }
    DockCardTimeField* timeField() const { return m_time; }
    void setDateTime(const QDateTime& dateTime);
    void setShowsTime(bool showsTime);
    void setOpen(bool open) { m_chip->setOpen(open); }

signals:
    void toggled();
    void dateTimeChanged(const QDateTime& dateTime);

private:
    DockCardDateChip* m_chip;
    DockCardTimeField* m_time;
};

// One day of the month grid.
class DockCardDayCell final : public QAbstractButton {
    Q_OBJECT
public:
    DockCardDayCell(
        const QDate& day, bool selected, bool inMonth, bool enabled, bool today, QWidget* parent = nullptr);
    QDate day() const { return m_day; }
    bool isSelected() const { return m_selected; }
    bool isInMonth() const { return m_inMonth; }
    bool isToday() const { return m_today; }
    // The whole cell's opacity: 0.25 disabled, else 1 in the month and 0.5 outside.
    double cellOpacity() const;
    QSize sizeHint() const override { return { 28, 28 }; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void nextCheckState() override { } // the card passes the selection back

private:
    QDate m_day;
    bool m_selected;
    bool m_inMonth;
    bool m_today;
    bool m_hovering = false;
};

// A month of days to pick one from; the previous and next buttons page
// through months. It never changes the selection itself: `picked` reports
// the pressed day and the card passes the selection back.
class DockCardMonthPicker final : public QWidget {
    Q_OBJECT
public:
    DockCardMonthPicker(
        const QDate& selection, const std::optional<QDate>& minimum, QWidget* parent = nullptr);
    void setSelection(const QDate& selection);
    QDate month() const { return m_month; }
    void stepMonth(int months);
    QList<DockCardDayCell*> cells() const { return m_cells; }
    QString title() const;
    // Today, for the today ring; the system date unless set.
    void setToday(const QDate& today);

signals:
    void picked(const QDate& day);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuild();

    QDate m_selection;
    std::optional<QDate> m_minimum;
    QDate m_month;
    QDate m_today;
    QLabel* m_title;
    QGridLayout* m_grid;
    QList<QWidget*> m_gridWidgets;
    QList<DockCardDayCell*> m_cells;
};

} // namespace morvick
