/*
 * Pure functions that turn a level into the HUD's measures, speaker symbol and percentage slots,
 * and a pointer position back into a level. They keep no state, and the speaker symbols are both
 * derived from speakerBand().
 */
#include "system/audio_display/HUDLevel.h"

#include <algorithm>

namespace morvick::HUDLevel {

double viewHeight(const std::optional<DockHUDEvent>& output)
{
    return output && output->kind == DockHUDEvent::Kind::device ? 66 : 52;
}

double speakerBand(bool muted, double level)
{
    // Levels up to 0.001 count as silent, so a rounding remainder doesn't show a wave.
    if (muted || level <= 0.001)
        return 0;
    if (level < 0.34)
        return 0.2;
    if (level < 0.68)
        return 0.5;
    return 1.0;
}

QString speakerSymbol(bool muted, double level)
{
    return speakerBand(muted, level) == 0 ? QStringLiteral("speaker.slash.fill") : QStringLiteral("speaker.wave.3.fill");
}

QString speakerImage(bool muted, double level)
{
    const double band = speakerBand(muted, level);
    if (band == 0)
        return QStringLiteral("speaker.slash.fill");
    if (band < 0.5)
        return QStringLiteral("speaker.wave.1.fill");
    if (band < 1)
        return QStringLiteral("speaker.wave.2.fill");
    return QStringLiteral("speaker.wave.3.fill");
}

Track track(double trackWidth, double level, double thickness)
{
    Track result;
    const double shown = std::max(level, 0.0);
    result.fillWidth = std::max(thickness, trackWidth * shown);
    result.fillVisible = level > 0;
    const double r = thickness * 5 / 6;
    // With a width of 240 and thickness 6, r is 5: level 0.5 puts the knob at 120, level 1 at 235
    // and level 0 at 5, so it stays inside the track.
    result.knobX = std::max(r, std::min(trackWidth * shown, trackWidth - r));
    return result;
}

std::optional<double> levelAtPointer(double x, double trackWidth)
{
    if (trackWidth <= 0)
        return std::nullopt;
    return std::clamp(x / trackWidth, 0.0, 1.0);
}

QList<QChar> percentSlots(const QString& text)
{
    QList<QChar> characters;
    // Padding and right(4) together give exactly four slots, which changedSlots() indexes without
    // checking. From "9%" to "10%", slots 1 and 2 change.
    const QString padded = text.rightJustified(4, QLatin1Char(' '));
    for (QChar c : padded.right(4))
        characters << c;
    return characters;
}

QList<int> changedSlots(const QString& before, const QString& after)
{
    const QList<QChar> a = percentSlots(before);
    const QList<QChar> b = percentSlots(after);
    QList<int> changed;
    for (int i = 0; i < 4; ++i) {
        if (a[i] != b[i])
            changed << i;
    }
    return changed;
}

} // namespace morvick::HUDLevel
