#pragma once

#include "integrations/media/PlaybackClock.h"

#include <QDateTime>
#include <QString>

namespace morvick::PlaybackTimeText {

// Whole minutes and two-digit seconds ("62:05"); negative or non-finite
// seconds read 0:00, and the fraction is dropped.
QString timeText(double seconds);
// "elapsed / total" of a clock at `at`: a playing clock advances from its
// date (never backwards for a date in the future), and never past the total.
QString label(const PlaybackClock& clock, const QDateTime& at);

} // namespace morvick::PlaybackTimeText
