/*
 * Works out the volume tile's texts, symbol, geometry and level changes without drawing or keeping
 * state. Geometry starts in layout(), whose track then feeds trackHitRect() for presses and
 * levelAt() for the level under the pointer. The remembered level for unmuting belongs to the
 * caller.
 */
#include "system/audio_display/VolumeTileModel.h"

#include "system/audio_display/AudioVolumeService.h"
#include "system/audio_display/DeviceNames.h"
#include "widgets/framework/DockWidgetMetrics.h"

#include <QCoreApplication>
#include <QLocale>
#include <algorithm>
#include <cmath>

namespace morvick::VolumeTileModel {

QString muteSymbol(const Content& content)
{
    return content.volume == 0 ? QStringLiteral("speaker.slash.fill") : QStringLiteral("speaker.wave.2.fill");
}

QString title(const Content& content)
{
    if (content.available && !content.deviceName.isEmpty())
        return content.deviceName;
    return content.available ? QCoreApplication::translate("VolumeTile", "Output Volume", "Audio")
                             : QCoreApplication::translate("VolumeTile", "Volume controlled by device", "Audio");
}

QString accessibilityValue(const Content& content)
{
    if (!content.available)
        return title(content);
    return localePercentText(int(std::lround(content.volume * 100)));
}

void toggleMute(AudioVolumeService& service, double& restoreVolume)
{
    if (service.volume() > 0) {
        // Stored before the volume is set to 0, or the level to return to would be lost.
        restoreVolume = service.volume();
        service.setVolume(0);
    } else {
        service.setVolume(restoreVolume);
    }
}

double accessibilityStep(double level, bool up)
{
    // NaN fails every comparison, so it needs its own test. From 0.98 a step up gives 1.0, and
    // from 0.03 a step down gives 0.
    const double from = level < 0 || std::isnan(level) ? 0.0 : level;
    return up ? std::min(from + 0.05, 1.0) : std::max(from - 0.05, 0.0);
}

Layout layout(const QRectF& body, const Content& content, const DockWidgetMetrics& m)
{
    Layout layout;
    const QSizeF button = m.isLive ? QSizeF(m.scaled(28), m.scaled(26)) : QSizeF(m.scaled(32), m.scaled(32));
    layout.button = QRectF(body.left(), body.center().y() - button.height() / 2, button.width(), button.height());
    const double left = layout.button.right() + m.scaled(9);
    // A body too narrow for the button leaves a width of 0 rather than a negative one.
    const double width = std::max(0.0, body.right() - left);
    const double trackHeight = m.scaled(12);
    const double titleHeight = content.compact ? 0 : m.textSize(9) * 1.3;
    const double spacing = content.compact ? 0 : m.scaled(3);
    // Title, gap and track are centred as one block. A compact tile has no title or gap, so its
    // track alone is centred.
    const double top = body.center().y() - (titleHeight + spacing + trackHeight) / 2;
    layout.titleRow = QRectF(left, top, width, titleHeight);
    layout.track = QRectF(left, top + titleHeight + spacing, width, trackHeight);
    return layout;
}

QRectF trackHitRect(const Layout& layout) { return layout.track.adjusted(0, -4, 0, 4); }

double levelAt(const QRectF& track, double x)
{
    // An empty track would divide by zero. On a track from 100 to 300, x = 150 gives 0.25.
    if (track.width() <= 0)
        return 0;
    return std::clamp((x - track.left()) / track.width(), 0.0, 1.0);
}

} // namespace morvick::VolumeTileModel
