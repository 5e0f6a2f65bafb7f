/*
 * Draws a dock tile for the sound output's volume and turns presses, drags and accessibility
 * actions into calls on its audio service. The state object owns that service and runs it for its
 * own lifetime, while a face holds values copied from the service at one moment, so a new level
 * shows once make has built another face. Faces hold the state weakly, and the closures they hand
 * out lock it again when run, so a late press does nothing once the state is gone. Both paint
 * methods take the level from shownFill, which blends from the earlier face while a transition
 * plays.
 */
#include "system/audio_display/ui/VolumeTile.h"

#include "platform/AudioHardware.h"
#include "platform/Images.h"
#include "system/audio_display/AudioDisplayServices.h"
#include "system/audio_display/AudioVolumeService.h"
#include "system/audio_display/DeviceNames.h"
#include "system/audio_display/ui/VolumeKnob.h"
#include "widgets/framework/DockTileAnimations.h"
#include "widgets/framework/DockWidgetFonts.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace morvick {

namespace {

const Images& tileImages()
{
    // Built on first use and shared by the tiles from then on.
    static const Images images;
    return images;
}

} // namespace

// The service must not be null, since it is used at once without a check.
VolumeTileState::VolumeTileState(std::unique_ptr<AudioVolumeService> service) : m_service(std::move(service))
{
    m_service->start();
}

// The body runs before the members are destroyed, so the service is still whole when it is
// stopped.
VolumeTileState::~VolumeTileState() { m_service->stop(); }

Observable* VolumeTileState::source() const { return m_service.get(); }

// The weak pointer keeps an old face from holding the state, and with it a running service, alive.
VolumeTile::VolumeTile(std::weak_ptr<VolumeTileState> state, VolumeTileModel::Content content)
    : m_state(std::move(state)), m_content(std::move(content))
{
}

std::shared_ptr<VolumeTileState> VolumeTile::makeState()
{
    AudioDisplayServices& services = AudioDisplayServices::shared();
    if (!services.audio)
        return nullptr;
    // Each call builds a new service and state, so two tiles keep separate levels to restore.
    return std::make_shared<VolumeTileState>(
        std::make_unique<AudioVolumeService>(*services.audio, services.externalVolume));
}

std::shared_ptr<const DockWidgetView::LiveBody> VolumeTile::make(
    const std::shared_ptr<DockWidgetView::LiveState>& state, bool compact)
{
    // The cast gives null for a missing state as well as for another tile's state, and both end
    // without a face.
    auto tile = std::dynamic_pointer_cast<VolumeTileState>(state);
    if (!tile)
        return nullptr;
    const AudioVolumeService& volume = *tile->service();
    return std::make_shared<VolumeTile>(
        tile, VolumeTileModel::Content{volume.volume(), volume.isAvailable(), volume.deviceName(), compact});
}

// Compares what is shown, not which state it came from; a body of another class is different.
bool VolumeTile::sameAs(const LiveBody& other) const
{
    const auto* tile = dynamic_cast<const VolumeTile*>(&other);
    return tile && tile->m_content == m_content;
}

// The layout comes from the same model call that controlAt, trackAt and hoversAt use, so the drawn
// parts and the places that react stay together. Change the metrics or content passed here and
// those three must follow.
void VolumeTile::paintBody(QPainter& painter, const QRectF& body, const DockWidgetView::Face& face) const
{
    const DockWidgetMetrics m = DockWidgetView::metrics(face);
    const VolumeTileModel::Layout layout = VolumeTileModel::layout(body, m_content, m);
    const QColor primary = face.dark ? QColor(255, 255, 255) : QColor(0, 0, 0);
    QColor secondary = primary;
    secondary.setAlphaF(0.55);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The mute button, in the accent; dimmed while the output has no volume.
    const double glyph = m.isLive ? m.baseFontSize() : m.textSize(m_content.compact ? 15 : 18);
    QRectF symbolRect(0, 0, glyph, glyph);
    symbolRect.moveCenter(layout.button.center());
    QColor tint = face.accent;
    if (!m_content.available)
        tint.setAlphaF(0.4);
    // The symbol is asked for in device pixels and drawn back into the logical rectangle: 18
    // points at a displayScale of 2 become 36 by 36 pixels.
    const QSize pixels = (symbolRect.size() * face.displayScale).toSize();
    painter.drawImage(symbolRect, tileImages().symbol(VolumeTileModel::muteSymbol(m_content), pixels, tint));

    if (!m_content.compact) {
        DockWidgetFont font{9, QFont::Normal, DockFontDesign::standard, false};
        painter.setFont(font.font(m));
        painter.setPen(secondary);
        // Stays empty while the output has no volume, which leaves the whole row to the title. A
        // volume of 0.426 is rounded to 43.
        QString percent;
        if (m_content.available)
            percent = localePercentText(int(std::lround(m_content.volume * 100)));
        const QFontMetricsF metrics(painter.font());
        const double percentWidth = percent.isEmpty() ? 0 : DockTabularDigits::width(painter.font(), percent);
        // The title gives up the width of the percentage and a gap of 2: with 24 for the number,
        // it ends 26 before the right edge. The elision below uses this narrowed width, so a long
        // device name cannot run under the number.
        const QRectF titleRect = layout.titleRow.adjusted(0, 0, -(percentWidth + (percent.isEmpty() ? 0 : 2)), 0);
        painter.drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter,
                         metrics.elidedText(VolumeTileModel::title(m_content), Qt::ElideRight, titleRect.width()));
        if (!percent.isEmpty())
            DockTabularDigits::draw(painter, layout.titleRow, Qt::AlignRight | Qt::AlignVCenter, percent);
    }

    // The track and its fill: the level as progress.
    const double thickness = m.scaled(6);
    const QRectF track(layout.track.left(), layout.track.center().y() - thickness / 2, layout.track.width(), thickness);
    painter.setOpacity(m_content.available ? 1.0 : 0.4);
    QColor trackColor = primary;
    trackColor.setAlphaF(0.14);
    painter.setPen(Qt::NoPen);
    painter.setBrush(trackColor);
    painter.drawRoundedRect(track, thickness / 2, thickness / 2);
    const ShownFill shown = shownFill(face);
    if (shown.opacity > 0) {
        QRectF fill = track;
        // The fill is never narrower than it is thick, so its round ends keep their shape: a level
        // of 0.01 on a track 120 wide and 6 thick gives 1.2, drawn as 6. That would leave a dot at
        // level 0, so it is the opacity that hides an empty fill.
        fill.setWidth(std::max(thickness, track.width() * shown.level));
        // Multiplied rather than set, so the fill keeps the dimming of the track, and put back
        // afterwards because the knob below builds on it too.
        const double opacity = painter.opacity();
        painter.setOpacity(opacity * shown.opacity);
        painter.setBrush(face.accent);
        painter.drawRoundedRect(fill, thickness / 2, thickness / 2);
        painter.setOpacity(opacity);
    }
    if (face.controlHover > 0) {
        // The knob, as the HUD's slider draws it, as far as it has faded in.
        const double radius = thickness * 5 / 6;
        // Keeps the knob within the track: with a thickness of 6 the radius is 5, and on a track
        // 120 wide the centre runs from 5 to 115. On a track too narrow for both bounds the outer
        // max wins, where std::clamp would have crossed bounds.
        const double x = std::max(radius, std::min(track.width() * shown.level, track.width() - radius));
        painter.setOpacity(painter.opacity() * std::min(face.controlHover, 1.0));
        paintVolumeKnob(painter, QPointF(track.left() + x, track.center().y()), radius);
    }
    painter.restore();
}

void VolumeTile::paintCompact(QPainter& painter, const QRectF& tile, const DockWidgetView::Face& face) const
{
    // The compact tile: the speaker in the accent over a ring of the level.
    const double side = 0.5 * face.iconSize;
    QRectF ring(0, 0, side, side);
    ring.moveCenter(tile.center());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QColor track = face.dark ? QColor(255, 255, 255) : QColor(0, 0, 0);
    track.setAlphaF(0.14);
    // The stroke grows with the ring but is at least 2 wide: a side of 20 would give 1.6 and gets
    // 2, a side of 50 gets 4.
    const double width = std::max(2.0, side * 0.08);
    painter.setPen(QPen(track, width, Qt::SolidLine, Qt::RoundCap));
    painter.drawEllipse(ring);
    if (const ShownFill shown = shownFill(face); m_content.available && shown.opacity > 0) {
        // The inner save confines the fading opacity to the arc, so the speaker below is not faded
        // with it.
        painter.save();
        painter.setOpacity(shown.opacity);
        painter.setPen(QPen(face.accent, width, Qt::SolidLine, Qt::RoundCap));
        // Qt counts arcs in sixteenths of a degree, anticlockwise from three o'clock. The start of
        // 90 * 16 is the top and the negative span runs clockwise: a level of 0.25 gives -1440 and
        // ends at three o'clock.
        painter.drawArc(ring, 90 * 16, -int(std::round(360 * 16 * shown.level)));
        painter.restore();
    }
    QRectF glyph(0, 0, side * 0.55, side * 0.55);
    glyph.moveCenter(ring.center());
    painter.drawImage(glyph, tileImages().symbol(VolumeTileModel::muteSymbol(m_content),
                                                 (glyph.size() * face.displayScale).toSize(), face.accent));
    painter.restore();
}

std::optional<double> VolumeTile::transitionFrom(const LiveBody& earlier) const
{
    const auto* tile = dynamic_cast<const VolumeTile*>(&earlier);
    // A face with the same volume but another name or availability replaces the old one without a
    // spring.
    if (!tile || tile->m_content.volume == m_content.volume)
        return std::nullopt;
    return DockTileAnimations::dockSpringSettlingDuration();
}

VolumeTile::ShownFill VolumeTile::shownFill(const DockWidgetView::Face& face) const
{
    return face.transition ? shownFill(&*face.transition, face.transition->elapsed) : shownFill(nullptr, 0);
}

// Blends from the earlier face's fill to this one's. If that face was itself in mid-change, its
// fill is worked out along the interrupted transition first, and so on back through the chain. The
// recursion ends at a transition that interrupted nothing or came from another kind of body.
VolumeTile::ShownFill VolumeTile::shownFill(const DockWidgetView::FaceTransition* transition, double elapsed) const
{
    // An empty track fades its fill away rather than drop it.
    const auto fill = [](const VolumeTileModel::Content& content) {
        const double level = std::clamp(content.volume, 0.0, 1.0);
        // Opacity is a second animated value: from 0.3 to 0, halfway along the spring, the level
        // is 0.15 and the opacity 0.5.
        return ShownFill{level, level > 0 ? 1.0 : 0.0};
    };
    const ShownFill target = fill(m_content);
    const auto* earlier = transition ? dynamic_cast<const VolumeTile*>(transition->liveFrom.get()) : nullptr;
    if (!earlier)
        return target;
    const DockWidgetView::FaceTransition* interrupted = transition->interrupted.get();
    const ShownFill from = interrupted ? earlier->shownFill(interrupted, interrupted->elapsed) : fill(earlier->m_content);
    const double s = DockTileAnimations::dockSpring(elapsed);
    // The clamp holds the result in range should the spring pass its target: from 0.5 to 1 with s
    // at 1.1 gives 1.05, shown as 1.
    return ShownFill{std::clamp(from.level + (target.level - from.level) * s, 0.0, 1.0),
                     std::clamp(from.opacity + (target.opacity - from.opacity) * s, 0.0, 1.0)};
}

QList<DockWidgetView::LiveBody::Action> VolumeTile::actions() const
{
    if (!m_content.available || m_state.expired())
        return {};
    const std::weak_ptr<VolumeTileState> weak = m_state;
    // Louder and Quieter step from the level this face shows, fixed when the list is made; mute
    // works on the service as it is when the action runs.
    const double level = m_content.volume;
    const auto setLevel = [weak](double value) {
        if (const std::shared_ptr<VolumeTileState> state = weak.lock())
            state->service()->setVolume(value);
    };
    return {
        {QStringLiteral("VolumeMute"), QCoreApplication::translate("VolumeTile", "Mute or Unmute"),
         [weak] {
             if (const std::shared_ptr<VolumeTileState> state = weak.lock())
                 VolumeTileModel::toggleMute(*state->service(), state->restoreVolume);
         }},
        {QStringLiteral("VolumeIncrement"), QCoreApplication::translate("VolumeTile", "Louder"),
         [setLevel, level] { setLevel(VolumeTileModel::accessibilityStep(level, true)); }},
        {QStringLiteral("VolumeDecrement"), QCoreApplication::translate("VolumeTile", "Quieter"),
         [setLevel, level] { setLevel(VolumeTileModel::accessibilityStep(level, false)); }},
    };
}

std::function<void()> VolumeTile::controlAt(
    const QRectF& body, const DockWidgetView::Face& face, const QPointF& point) const
{
    if (!m_content.available || m_state.expired())
        return {};
    const VolumeTileModel::Layout layout = VolumeTileModel::layout(body, m_content, DockWidgetView::metrics(face));
    if (!layout.button.contains(point))
        return {};
    const std::weak_ptr<VolumeTileState> weak = m_state;
    // The level to restore is taken from the state and not from this face, so it carries over when
    // a new face replaces this one.
    return [weak] {
        if (const std::shared_ptr<VolumeTileState> state = weak.lock())
            VolumeTileModel::toggleMute(*state->service(), state->restoreVolume);
    };
}

bool VolumeTile::hoversAt(const QRectF& body, const DockWidgetView::Face& face, const QPointF& point) const
{
    // A track without a volume is a dimmed slider: it still shows its knob.
    const VolumeTileModel::Layout layout = VolumeTileModel::layout(body, m_content, DockWidgetView::metrics(face));
    // The same area as in trackAt, but without its test for a volume.
    return VolumeTileModel::trackHitRect(layout).contains(point);
}

std::function<void(QPointF)> VolumeTile::trackAt(
    const QRectF& body, const DockWidgetView::Face& face, const QPointF& point) const
{
    // A track without a volume to set takes no press.
    if (!m_content.available || m_state.expired())
        return {};
    const VolumeTileModel::Layout layout = VolumeTileModel::layout(body, m_content, DockWidgetView::metrics(face));
    if (!VolumeTileModel::trackHitRect(layout).contains(point))
        return {};
    // The press and every drag report the level under the pointer; the track
    // moves when the service hears the new level back.
    const std::weak_ptr<VolumeTileState> weak = m_state;
    // The geometry is copied at the press, so the whole drag is measured against one track. Only x
    // counts, so the pointer may stray above or below it.
    const QRectF track = layout.track;
    return [weak, track](QPointF at) {
        if (const std::shared_ptr<VolumeTileState> state = weak.lock())
            state->service()->setVolume(VolumeTileModel::levelAt(track, at.x()));
    };
}

} // namespace morvick
