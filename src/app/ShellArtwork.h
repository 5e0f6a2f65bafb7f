#pragma once

#include <QColor>
#include <QImage>

namespace morvick {

// The popover's tint and the text colour on it.
inline const QColor brandGold = QColor::fromRgbF(0.76f, 0.59f, 0.29f);
inline const QColor brandInk = QColor::fromRgbF(0.12f, 0.09f, 0.035f);

// The menu-bar item's image: a template mask, 22 x 18 points drawn at twice
// the resolution, which the menu bar tints.
QImage menuBarIcon();
// The product's mark for the popover header, `points` square at `scale`.
QImage brandIcon(int points, double scale);

} // namespace morvick
