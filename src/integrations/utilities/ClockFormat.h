#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace morvick {

// The texts and angles the clock tiles show for a moment.
namespace ClockFormat {

// The time in the locale's own hour cycle: hours and minutes, and seconds
// when asked. The day-period designator, where the locale has one, is kept
// apart so it can be drawn smaller.
struct TimeText {
    QString text;
    qsizetype designatorStart = -1; // where the designator stands in text, -1: none
    qsizetype designatorLength = 0;
    bool operator==(const TimeText&) const = default;
};
TimeText time(const QDateTime& moment, bool seconds, const QLocale& locale = QLocale());
QString weekday(const QDateTime& moment, const QLocale& locale = QLocale());
// What assistive technology reads for the analog face.
QString spokenTime(const QDateTime& moment, const QLocale& locale = QLocale());

// Hand angles in radians, clockwise from 12 o'clock.
struct Hands {
    double hour = 0;
    double minute = 0;
    double second = 0;
};
Hands hands(const QTime& time);

} // namespace ClockFormat

} // namespace morvick
