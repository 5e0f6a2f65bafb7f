#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace morvick {

// A moment as a date in the locale's abbreviated style and a time of day in
// its short style ("Mar 3, 2025, 2:05 PM"; "3 de mar. de 2025, 14:05" in
// Portuguese), from the system's locale data (ICU), in the local time zone.
// Empty when the locale data gives nothing. Any thread.
QString abbreviatedDateTimeText(const QDateTime& moment, const QLocale& locale = QLocale());

} // namespace morvick
