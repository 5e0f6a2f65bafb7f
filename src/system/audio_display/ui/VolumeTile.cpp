#include "system/audio_display/ui/VolumeTile.h"

#include "platform/AudioHardware.h"
#include "platform/Images.h"
#include "system/audio_display/AudioDisplayServices.h"
#include "system/audio_display/AudioVolumeService.h"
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

// The tiles' shared volume model and the level unmuting restores.
struct VolumeTileState {
    std::unique_ptr<AudioVolumeService> service;
    double restoreVolume = 0.5;
};

VolumeTileState& tileState()
{
    static VolumeTileState state;
    return state;
}

const Images& tileImages()
{
    static const Images images;
    return images;
}

} // namespace

VolumeTile::VolumeTile(AudioVolumeService* service, VolumeTileModel::Content content)
    : m_service(service), m_content(std::move(content))
{
}

AudioVolumeService* VolumeTile::service()
{
    VolumeTileState& state = tileState();
    if (!state.service) {
        AudioDisplayServices& services = AudioDisplayServices::shared();
        if (!services.audio)
            return nullptr;
        state.service = std::make_unique<AudioVolumeService>(*services.audio, services.externalVolume);
        state.service->start();
        // The outputs go with their platform; so does the tiles' model.
        QObject::connect(services.audio, &QObject::destroyed, state.service.get(), [] {
            tileState().service.release()->deleteLater();
            tileState().restoreVolume = 0.5;
        });
    }
    return state.service.get();
}

Observable* VolumeTile::source() { return service(); }

std::shared_ptr<const DockWidgetView::LiveBody> VolumeTile::make(bool compact)
{
    AudioVolumeService* volume = service();
    if (!volume)
        return nullptr;
    return std::make_shared<VolumeTile>(
        volume, VolumeTileModel::Content{volume->volume(), volume->isAvailable(), volume->deviceName(), compact});
}

bool VolumeTile::sameAs(const LiveBody& other) const
{
    const auto* tile = dynamic_cast<const VolumeTile*>(&other);
    return tile && tile->m_content == m_content;
}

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
    const QSize pixels = (symbolRect.size() * face.displayScale).toSize();
    painter.drawImage(symbolRect, tileImages().symbol(VolumeTileModel::muteSymbol(m_content), pixels, tint));

    if (!m_content.compact) {
        DockWidgetFont font{9, QFont::Normal, DockFontDesign::standard, false};
        painter.setFont(font.font(m));
        painter.setPen(secondary);
        QString percent;
        if (m_content.available)
            percent = QLocale().toString(std::round(m_content.volume * 100), 'f', 0) + QLocale().percent();
        const QFontMetricsF metrics(painter.font());
        const double percentWidth = percent.isEmpty() ? 0 : metrics.horizontalAdvance(percent);
        const QRectF titleRect = layout.titleRow.adjusted(0, 0, -(percentWidth + (percent.isEmpty() ? 0 : 2)), 0);
        painter.drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter,
                         metrics.elidedText(VolumeTileModel::title(m_content), Qt::ElideRight, titleRect.width()));
        if (!percent.isEmpty())
            painter.drawText(layout.titleRow, Qt::AlignRight | Qt::AlignVCenter, percent);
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
    if (m_content.volume > 0) {
        QRectF fill = track;
        fill.setWidth(std::max(thickness, track.width() * std::clamp(m_content.volume, 0.0, 1.0)));
        painter.setBrush(face.accent);
        painter.drawRoundedRect(fill, thickness / 2, thickness / 2);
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
    const double width = std::max(2.0, side * 0.08);
    painter.setPen(QPen(track, width, Qt::SolidLine, Qt::RoundCap));
    painter.drawEllipse(ring);
    if (m_content.available && m_content.volume > 0) {
        painter.setPen(QPen(face.accent, width, Qt::SolidLine, Qt::RoundCap));
        painter.drawArc(ring, 90 * 16, -int(std::round(360 * 16 * std::clamp(m_content.volume, 0.0, 1.0))));
    }
    QRectF glyph(0, 0, side * 0.55, side * 0.55);
    glyph.moveCenter(ring.center());
    painter.drawImage(glyph, tileImages().symbol(VolumeTileModel::muteSymbol(m_content),
                                                 (glyph.size() * face.displayScale).toSize(), face.accent));
    painter.restore();
}

QList<DockWidgetView::LiveBody::Action> VolumeTile::actions() const
{
    if (!m_content.available || !m_service)
        return {};
    AudioVolumeService* service = m_service;
    const double level = m_content.volume;
    return {
        {QStringLiteral("VolumeMute"), QCoreApplication::translate("VolumeTile", "Mute or Unmute"),
         [service] { VolumeTileModel::toggleMute(*service, tileState().restoreVolume); }},
        {QStringLiteral("VolumeIncrement"), QCoreApplication::translate("VolumeTile", "Louder"),
         [service, level] { service->setVolume(VolumeTileModel::accessibilityStep(level, true)); }},
        {QStringLiteral("VolumeDecrement"), QCoreApplication::translate("VolumeTile", "Quieter"),
         [service, level] { service->setVolume(VolumeTileModel::accessibilityStep(level, false)); }},
    };
}

std::function<void()> VolumeTile::controlAt(
    const QRectF& body, const DockWidgetView::Face& face, const QPointF& point) const
{
    if (!m_content.available || !m_service)
        return {};
    const VolumeTileModel::Layout layout = VolumeTileModel::layout(body, m_content, DockWidgetView::metrics(face));
    AudioVolumeService* service = m_service;
    if (layout.button.contains(point))
        return [service] { VolumeTileModel::toggleMute(*service, tileState().restoreVolume); };
    if (layout.track.adjusted(0, -4, 0, 4).contains(point)) {
        const double level = VolumeTileModel::levelAt(layout.track, point.x());
        return [service, level] { service->setVolume(level); };
    }
    return {};
}

} // namespace morvick
