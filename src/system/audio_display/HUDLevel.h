#pragma once

#include "system/audio_display/DockHUDEvent.h"

#include <QList>
#include <QString>
#include <optional>

namespace morvick {

// The measures of the HUD's level view, apart from drawing.
namespace HUDLevel {

inline constexpr double width = 300;
inline constexpr double trackThickness = 6;

// 66 with an output row, 52 without.
double viewHeight(const std::optional<DockHUDEvent>& output);
// The speaker's wave band: 0 silent, 0.2, 0.5 or 1.0.
double speakerBand(bool muted, double level);
QString speakerSymbol(bool muted, double level);
// The speaker as drawn: its waves filled by band (one, two or three), or
// struck through when silent.
QString speakerImage(bool muted, double level);

struct Track {
    double fillWidth = 0;
    bool fillVisible = false;
    double knobX = 0;
};
// The fill and the knob of a track `trackWidth` wide at `level` (0…1; below
// 0 means none yet and leaves the fill at its thickness).
Track track(double trackWidth, double level, double thickness = trackThickness);
// The level a pointer at `x` on a track asks for; none on a track of no width.
std::optional<double> levelAtPointer(double x, double trackWidth);

// The percentage as four right-aligned character slots ("  7%", "100%").
QList<QChar> percentSlots(const QString& text);
// The slots whose character differs between two texts.
QList<int> changedSlots(const QString& before, const QString& after);

} // namespace HUDLevel

} // namespace morvick
