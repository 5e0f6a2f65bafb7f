#pragma once

#include "system/audio_display/VolumeTileModel.h"
#include "widgets/framework/ui/DockWidgetView.h"

#include <memory>

namespace morvick {

class AudioVolumeService;
class Observable;

// The volume tile's live face: a mute button and the output level as a
// filled track, with the output's name and the percentage above it on the
// full tile.
class VolumeTile final : public DockWidgetView::LiveBody {
public:
    VolumeTile(AudioVolumeService* service, VolumeTileModel::Content content);
    // The face for a kind; none when the process has no sound outputs.
    static std::shared_ptr<const DockWidgetView::LiveBody> make(bool compact);
    // The service the tiles follow (made and started on first use), if any.
    static AudioVolumeService* service();
    static Observable* source();

    const VolumeTileModel::Content& content() const { return m_content; }

    bool sameAs(const LiveBody& other) const override;
    void paintBody(QPainter& painter, const QRectF& body, const DockWidgetView::Face& face) const override;
    void paintCompact(QPainter& painter, const QRectF& tile, const DockWidgetView::Face& face) const override;
    QString accessibilityValue() const override { return VolumeTileModel::accessibilityValue(m_content); }
    QList<Action> actions() const override;
    std::function<void()> controlAt(
        const QRectF& body, const DockWidgetView::Face& face, const QPointF& point) const override;

private:
    AudioVolumeService* m_service;
    VolumeTileModel::Content m_content;
};

} // namespace morvick
