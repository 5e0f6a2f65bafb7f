#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <QTime>

namespace morvick {

// The locale's short time format without seconds: the C locale's short
// format is "HH:mm:ss", and a calendar line never shows seconds.
QString calendarShortTimeFormat(const QLocale& locale = QLocale());
// A time of day in that format.
QString calendarTimeOfDay(const QTime& time, const QLocale& locale = QLocale());

// The selected day's header: abbreviated weekday, day and abbreviated month
// in the locale's own order and words, without the year.
QString calendarDayHeaderFormat(const QLocale& locale = QLocale());
QString calendarDayHeader(const QDate& day, const QLocale& locale = QLocale());

// A month grid's title: the month's stand-alone name and the year, in the
// order and with the words between them of the locale's long date
// ("January 2026", "2026年1月", "enero de 2026").
QString calendarMonthTitle(const QDate& month, const QLocale& locale = QLocale());

// A length of time in the abbreviated unit style ("1h 30m", "2d 3h"): whole
// units from the largest one that is not zero, zero units left out, at most
// `maximumUnits` of them, what is left dropped; "0m" under a minute. Days
// are used only when allowed, else hours go on past 24. Numbers are written
// in the locale's digits, unit words come from the translations.
QString calendarAbbreviatedDuration(
    qint64 seconds, bool allowsDays, int maximumUnits, const QLocale& locale = QLocale());

} // namespace morvick
