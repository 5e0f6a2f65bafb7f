#pragma once

#include <QLocale>
#include <QString>

namespace morvick {

// Elapsed times in the locale's own short words for hours and minutes
// ("5 min", "1 hr, 5 min"; "1 h e 5 min" in Portuguese), from the system's
// locale data (ICU). Whole minutes only: from 60 on, hours and minutes.
// Empty when the locale data gives nothing. Any thread.
QString shortDurationText(qint64 minutes, const QLocale& locale = QLocale());

} // namespace morvick
