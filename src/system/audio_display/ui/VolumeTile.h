#pragma once

#include "system/audio_display/VolumeTileModel.h"
#include "widgets/framework/ui/DockWidgetView.h"

#include <memory>

namespace morvick {

class AudioVolumeService;

// What one volume tile keeps while it stands in a dock: its own sound
// service, started when the tile appears and stopped when it goes, and the
// level its mute button gives back.
class VolumeTileState final : public DockWidgetView::LiveState {
public:
    explicit VolumeTileState(std::unique_ptr<AudioVolumeService> service);
    ~VolumeTileState() override;
    Observable* source() const override;
    AudioVolumeService* service() const { return m_service.get(); }
    double restoreVolume = 0.5;

private:
    std::unique_ptr<AudioVolumeService> m_service;
};

// The volume tile's live face: a mute button and the output level as a
// filled track that follows a held press, with the output's name and the
// percentage above it on the full tile.
class VolumeTile final : public DockWidgetView::LiveBody {
public:
    VolumeTile(std::weak_ptr<VolumeTileState> state, VolumeTileModel::Content content);
    // A tile's own state, its service started; none when the process has no
    // sound outputs.
    static std::shared_ptr<VolumeTileState> makeState();
    // The face for a kind from the tile's state; none without one.
    static std::shared_ptr<const DockWidgetView::LiveBody> make(
        const std::shared_ptr<DockWidgetView::LiveState>& state, bool compact);

    const VolumeTileModel::Content& content() const { return m_content; }

    bool sameAs(const LiveBody& other) const override;
    void paintBody(QPainter& painter, const QRectF& body, const DockWidgetView::Face& face) const override;
    void paintCompact(QPainter& painter, const QRectF& tile, const DockWidgetView::Face& face) const override;
    QString accessibilityValue() const override { return VolumeTileModel::accessibilityValue(m_content); }
    // A new level springs there (the dock's spring) from the level before.
    std::optional<double> transitionFrom(const LiveBody& earlier) const override;
    // A new level while the fill still springs (a drag) springs on from
    // where the fill is drawn.
    bool continuesInterruptedChange() const override { return true; }
    // The level and the fill's opacity as drawn, along a change that plays.
    struct ShownFill {
        double level = 0;
        double opacity = 0;
        bool operator==(const ShownFill&) const = default;
    };
    ShownFill shownFill(const DockWidgetView::Face& face) const;
    ShownFill shownFill(const DockWidgetView::FaceTransition* transition, double elapsed) const;
    QList<Action> actions() const override;
    std::function<void()> controlAt(
        const QRectF& body, const DockWidgetView::Face& face, const QPointF& point) const override;
    std::function<void(QPointF)> trackAt(
        const QRectF& body, const DockWidgetView::Face& face, const QPointF& point) const override;
    // The track shows its knob while the pointer rests on it.
    bool hoversAt(const QRectF& body, const DockWidgetView::Face& face, const QPointF& point) const override;

private:
    std::weak_ptr<VolumeTileState> m_state;
    VolumeTileModel::Content m_content;
};

} // namespace morvick
