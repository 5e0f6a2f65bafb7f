#pragma once

#include <QRectF>
#include <QString>

namespace morvick {

class AudioVolumeService;
struct DockWidgetMetrics;

// What the volume tile shows and how its controls act, apart from drawing.
namespace VolumeTileModel {

struct Content {
    double volume = 0.5;
    bool available = false;
    QString deviceName;
    bool compact = false;
    bool operator==(const Content&) const = default;
};

QString muteSymbol(const Content& content);
// The output's name, else "Output Volume", else "Volume controlled by device".
QString title(const Content& content);
QString accessibilityValue(const Content& content);

// The mute button: level 0, remembering the level for unmuting, or back to
// the remembered level (0.5 until the tile has muted once).
void toggleMute(AudioVolumeService& service, double& restoreVolume);

// One accessibility step of a level track; an unknown level (below 0)
// counts as 0.
double accessibilityStep(double level, bool up);

struct Layout {
    QRectF button;
    QRectF titleRow;
    QRectF track;
};
Layout layout(const QRectF& body, const Content& content, const DockWidgetMetrics& metrics);
// Where a press takes the track: a little taller than it is drawn.
QRectF trackHitRect(const Layout& layout);
// The level under `x` on the track.
double levelAt(const QRectF& track, double x);

} // namespace VolumeTileModel

} // namespace morvick
