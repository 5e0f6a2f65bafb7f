/*
 * Drives the dock card's small controls through real clicks and key presses and checks what they
 * show and which signals they send. The tabs, the date chip and the month picker follow a common
 * pattern: user input goes out as a signal and the owner's setters go in. Tabs select the pressed
 * value themselves, whereas the chip and the month picker leave their state to the owner. The row
 * tests cover sizing limits and hit areas, and the picker tests work out the week layout from the
 * system's region, so they hold on machines set up differently.
 */
#include "widgets/framework/ui/DockCardControls.h"

#include "widgets/framework/ui/DockCardDateControls.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace morvick;

TEST(DockCardTabs, APickOfAnotherTabIsReportedOnce)
{
    // Two tabs carry the value 2 on purpose: selection goes by value and not by position, so one
    // pick lights both of them.
    DockCardTabs tabs({ { 1, QStringLiteral("Month") }, { 2, QStringLiteral("Today") },
                          { 2, QStringLiteral("Also today") } },
        1, QStringLiteral("Calendar view"));
    QSignalSpy selected(&tabs, &DockCardTabs::selected);
    ASSERT_EQ(tabs.buttons().size(), 3) << "repeated values still draw every tab";
    EXPECT_TRUE(tabs.buttons()[0]->isSelected());
    tabs.buttons()[0]->click();
    EXPECT_EQ(selected.count(), 0) << "the selected tab writes nothing";
    tabs.buttons()[1]->click();
    ASSERT_EQ(selected.count(), 1);
    // The signal carries the value of the tab. Here index 1 and value 2 differ, so a mix-up of the
    // two would show.
    EXPECT_EQ(selected[0][0].toInt(), 2);
    EXPECT_TRUE(tabs.buttons()[1]->isSelected());
    EXPECT_TRUE(tabs.buttons()[2]->isSelected()) << "every tab with the value shows selected";
    EXPECT_FALSE(tabs.buttons()[0]->isSelected());
    EXPECT_EQ(tabs.accessibleName(), QStringLiteral("Calendar view"));
}

TEST(DockCardSearchField, TheClearButtonShowsWhileThereIsTextAndKeepsTheFocus)
{
    QWidget window;
    auto* field = new DockCardSearchField(QStringLiteral("Search"), &window);
    window.show();
    // isVisibleTo(field) asks whether the button would show if the field did, so the answer does
    // not depend on the window having reached the screen.
    EXPECT_FALSE(field->clearButton()->isVisibleTo(field));
    EXPECT_FALSE(field->lineEdit()->hasFocus()) << "never takes the focus by itself";
    field->lineEdit()->setFocus();
    QTest::keyClicks(field->lineEdit(), QStringLiteral("ma"));
    EXPECT_EQ(field->text(), QStringLiteral("ma"));
    EXPECT_TRUE(field->clearButton()->isVisibleTo(field));
    EXPECT_EQ(field->clearButton()->toolTip(), QStringLiteral("Clear search"));
    field->clearButton()->click();
    EXPECT_TRUE(field->text().isEmpty());
    EXPECT_FALSE(field->clearButton()->isVisibleTo(field));
    EXPECT_EQ(field->clearButton()->focusPolicy(), Qt::NoFocus) << "clearing leaves the focus alone";
}

TEST(DockCardRows, FormAndFieldRowsAndTheContentSizedScrollView)
{
    auto* control = new QLabel(QStringLiteral("On"));
    // The detail contains markup on purpose. A label left to detect the format would draw "Home"
    // in italics and drop the tags.
    DockCardFormRow form(QStringLiteral("wifi"), QStringLiteral("Wi-Fi"),
        QStringLiteral("<i>Home</i> network, long"), control);
    auto* detail = form.findChild<QLabel*>(QStringLiteral("detail"));
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->textFormat(), Qt::PlainText) << "shown verbatim";
    EXPECT_FALSE(detail->wordWrap()) << "one line";
    form.adjustSize();
    EXPECT_GE(form.height(), 36) << "at least 36 points tall";
    // Without a detail there is no label at all, not an empty one that would still take up room.
    // The row also accepts a null control.
    DockCardFormRow bare(QStringLiteral("wifi"), QStringLiteral("Wi-Fi"), std::nullopt, nullptr);
    EXPECT_FALSE(bare.findChild<QLabel*>(QStringLiteral("detail")));

    DockCardFieldRow notes(QStringLiteral("note"), QStringLiteral("Notes"), true);
    // The texts below are short for a width of 300, so the line count comes from their newlines
    // and not from wrapping.
    notes.resize(300, 40);
    notes.show();
    EXPECT_EQ(notes.visibleLines(), 1);
    notes.setText(QStringLiteral("one\ntwo"));
    EXPECT_EQ(notes.visibleLines(), 2);
    notes.setText(QStringLiteral("1\n2\n3\n4\n5\n6"));
    EXPECT_EQ(notes.visibleLines(), 4) << "four lines and no further";
    DockCardFieldRow title(QStringLiteral("pencil"), QStringLiteral("Title"), false);
    EXPECT_FALSE(title.isMultiline());

    auto* shortContent = new QWidget;
    shortContent->setFixedHeight(120);
    // The first argument is the height limit. Content of 120 stays under 300, so the view takes
    // that height and does not scroll; content of 500 is cut to 300 and scrolls.
    ContentSizedScrollView fits(300, shortContent);
    EXPECT_EQ(fits.sizeHint().height(), 120);
    EXPECT_FALSE(fits.scrolls());
    auto* tallContent = new QWidget;
    tallContent->setFixedHeight(500);
    ContentSizedScrollView scrolls(300, tallContent);
    EXPECT_EQ(scrolls.sizeHint().height(), 300);
    EXPECT_TRUE(scrolls.scrolls());

    DockCardHoverRow row(8, new QLabel(QStringLiteral("Row")));
    // Of the three calls two change the state, off to on and on to off, which is why two writes
    // are expected.
    row.setHovering(true);
    row.setHovering(true);
    row.setHovering(false);
    EXPECT_EQ(row.hoverWrites(), 2) << "repeats write nothing";

    DockCardStepButton next(QStringLiteral("chevron.right"), QStringLiteral("Next month"));
    int pressed = 0;
    QObject::connect(&next, &QAbstractButton::clicked, [&pressed] { ++pressed; });
    // Both points lie in the button's rectangle, but the corner at (1, 1) is outside the drawn
    // circle, so one press of the two counts.
    QTest::mouseClick(&next, Qt::LeftButton, {}, QPoint(14, 14));
    QTest::mouseClick(&next, Qt::LeftButton, {}, QPoint(1, 1)); // outside the circle
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(next.toolTip(), QStringLiteral("Next month"));
}

TEST(DockCardDateControls, TheChipTogglesAndTheTimeFieldWritesTheTimeTyped)
{
    // The year is taken from today because the chip drops the year for dates in the current one; a
    // fixed year would fail later on.
    const QDateTime start(QDate(QDate::currentDate().year(), 3, 5), QTime(9, 30));
    DockCardDateTimeControl control(start, true);
    QSignalSpy toggled(&control, &DockCardDateTimeControl::toggled);
    QSignalSpy changed(&control, &DockCardDateTimeControl::dateTimeChanged);
    control.chip()->click();
    EXPECT_EQ(toggled.count(), 1) << "pressing only asks to toggle";
    // The press leaves the chip closed until the owner answers with setOpen, so the owner decides
    // whether the calendar shows.
    EXPECT_FALSE(control.chip()->isOpen());
    control.setOpen(true);
    EXPECT_TRUE(control.chip()->isOpen());
    EXPECT_TRUE(control.chip()->isChecked()) << "the selected trait";
    EXPECT_FALSE(control.chip()->displayText().contains(QString::number(start.date().year())))
        << "this year's date leaves out the year";
    EXPECT_EQ(control.chip()->accessibleDescription(), QStringLiteral("Shows a calendar to pick the day"));

    // Typing a time writes the date; the same date set back disturbs nothing.
    control.timeField()->editor()->setTime(QTime(14, 45));
    ASSERT_EQ(changed.count(), 1);
    // Typing replaces the time and keeps the day: 5 March 9:30 becomes 5 March 14:45.
    EXPECT_EQ(changed[0][0].toDateTime(), QDateTime(start.date(), QTime(14, 45)));
    // An owner that stores the reported value will hand it straight back. This must not send the
    // signal again, or the two would answer each other.
    control.setDateTime(QDateTime(start.date(), QTime(14, 45)));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(control.timeField()->editor()->accessibleName(), QStringLiteral("Time"));
    control.setShowsTime(false);
    EXPECT_FALSE(control.timeField()->isVisibleTo(&control));
}

// The month's first column is the first day of the week of the user's
// region, whatever the interface language (the default locale) says.
TEST(DockCardDateControls, TheMonthPickerStartsTheWeekWhereTheRegionDoes)
{
    // A default-constructed QLocale copies the current default, which is put back below so that
    // later tests are not affected.
    const QLocale before;
    // QLocale::system() is not changed by setDefault, so it still gives the region after the
    // interface language is switched.
    const Qt::DayOfWeek region = QLocale::system().firstDayOfWeek();
    // An interface language whose week starts elsewhere.
    const QLocale language = region == Qt::Monday ? QLocale(QLocale::English, QLocale::UnitedStates)
                                                  : QLocale(QLocale::French, QLocale::France);
    ASSERT_NE(language.firstDayOfWeek(), region);
    QLocale::setDefault(language);
    // The picker is built while the other language is the default. Had it asked QLocale() for the
    // week start, its first cell would fall on the wrong day.
    DockCardMonthPicker picker(QDate(2025, 3, 12), std::nullopt);
    QLocale::setDefault(before);
    ASSERT_FALSE(picker.cells().isEmpty());
    EXPECT_EQ(picker.cells().front()->day().dayOfWeek(), int(region));
}

TEST(DockCardDateControls, TheMonthPickerReportsPressedDaysAndNeverChangesTheSelection)
{
    const QDate selection(2025, 3, 12);
    DockCardMonthPicker picker(selection, QDate(2025, 3, 10));
    picker.setToday(QDate(2025, 3, 11));
    QSignalSpy picked(&picker, &DockCardMonthPicker::picked);
    const int firstWeekday = int(QLocale::system().firstDayOfWeek());
    // 1 March 2025 is a Saturday, day 6. With weeks from Sunday (7) this gives (6 - 7 + 7) % 7 = 6
    // cells of February, with weeks from Monday (1) it gives 5. Day d then sits at index leading +
    // d - 1, so the 9th is at leading + 8.
    const int leading = (QDate(2025, 3, 1).dayOfWeek() - firstWeekday + 7) % 7;
    ASSERT_EQ(picker.cells().size() % 7, 0);
    DockCardDayCell* ninth = picker.cells()[leading + 8];
    DockCardDayCell* tenth = picker.cells()[leading + 9];
    DockCardDayCell* eleventh = picker.cells()[leading + 10];
    DockCardDayCell* twelfth = picker.cells()[leading + 11];
    EXPECT_EQ(tenth->day(), QDate(2025, 3, 10));
    EXPECT_FALSE(ninth->isEnabled());
    EXPECT_DOUBLE_EQ(ninth->cellOpacity(), 0.25);
    ninth->click();
    EXPECT_EQ(picked.count(), 0) << "days before the minimum cannot be pressed";
    tenth->click();
    ASSERT_EQ(picked.count(), 1);
    EXPECT_EQ(picked[0][0].toDate(), QDate(2025, 3, 10));
    // The 10th was just pressed, yet the 12th stays selected: the picker reports the day and waits
    // for setSelection.
    EXPECT_TRUE(twelfth->isSelected());
    EXPECT_TRUE(eleventh->isToday());
    // In a region whose week starts on Saturday there are no leading days, and the first cell is 1
    // March itself.
    if (leading > 0) {
        EXPECT_FALSE(picker.cells()[0]->isInMonth());
        EXPECT_DOUBLE_EQ(picker.cells()[0]->cellOpacity(), 0.25) << "February is before the minimum";
    }

    picker.stepMonth(1);
    EXPECT_EQ(picker.month().month(), 4);
    EXPECT_EQ(picker.title(), QLocale().toString(QDate(2025, 4, 12), QStringLiteral("MMMM yyyy")));
    for (DockCardDayCell* cell : picker.cells())
        EXPECT_FALSE(cell->isSelected() && cell->isInMonth()) << "the selection is in March";
    picker.setSelection(QDate(2025, 4, 2));
    EXPECT_EQ(picker.month().month(), 4) << "a new selection does not move the month";
}
