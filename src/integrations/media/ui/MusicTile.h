#pragma once

#include "integrations/media/PlaybackClock.h"
#include "integrations/media/ui/PlaybackProgress.h"
#include "integrations/media/ui/PlayerArtwork.h"
#include "model/DockApplication.h"
#include "model/DockPreferences.h"
#include "widgets/framework/ui/DockWidgetView.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <array>
#include <memory>
#include <optional>

namespace morvick {

class DockStore;
class MediaPlaybackService;

// What a music tile shows of its player, read from the media service under
// the application's bundle identifier (the empty text without one).
struct MusicTileContent {
    QString player;
    QString applicationName;
    bool compact = false;
    bool connected = false;
    bool hasTrack = false;
    bool playing = false;
    QString title;
    QString artist;
    QString tooltip;
    QImage artwork;
    std::optional<PlaybackClock> clock;
    MusicProgressStyle progressStyle = MusicProgressStyle::artwork;
    std::optional<QColor> artworkTint;

    bool operator==(const MusicTileContent& other) const;

    static MusicTileContent read(const MediaPlaybackService& media, const DockApplication& application, bool compact,
                                 MusicProgressStyle style);
};

// The music tile: the artwork (a click opens the player), the track and
// artist (a click opens the card) and previous, play or pause and next; while
// the player is not connected, its name and "Connect Player". Behind it, how
// far the track has played.
class MusicTile final : public DockWidgetView::LiveBody {
public:
    struct Controls {
        std::function<void()> open;
        std::function<void()> connect;
        std::function<void(int)> command; // 0 previous, 1 play or pause, 2 next
    };
    MusicTile(MusicTileContent content, Controls controls);
    static std::shared_ptr<const DockWidgetView::LiveBody> make(DockStore& store, const DockApplication& application,
                                                                bool compact);

    const MusicTileContent& content() const { return m_content; }

    // Where the parts sit in the body, for painting and for clicks.
    struct Layout {
        QRectF artwork;
        QRectF title;
        QRectF artist; // empty when no artist line shows
        QRectF connect; // empty while connected
        std::array<QRectF, 3> buttons {}; // empty while not connected
    };
    Layout layout(const QRectF& body, const DockWidgetView::Face& face) const;

    bool sameAs(const LiveBody& other) const override;
    void paintBackground(QPainter& painter, const QRectF& frame, const DockWidgetView::Face& face) const override;
    void paintBody(QPainter& painter, const QRectF& body, const DockWidgetView::Face& face) const override;
    void paintCompact(QPainter& painter, const QRectF& tile, const DockWidgetView::Face& face) const override;
    QString accessibilityValue() const override;
    QList<Action> actions() const override;
    // The artwork is the player's dock tile: it opens, drags and has the menu.
    bool opensApplicationAt(const QRectF& body, const DockWidgetView::Face& face,
                            const QPointF& point) const override;
    std::function<void()> controlAt(const QRectF& body, const DockWidgetView::Face& face,
                                    const QPointF& point) const override;
    QList<std::pair<QString, QRectF>> controlRects(const QRectF& body, const DockWidgetView::Face& face) const override;
    QString toolTipAt(const QRectF& body, const DockWidgetView::Face& face, const QPointF& point) const override;
    // While a track plays the fill moves on about one device pixel at a time.
    std::optional<double> timelineInterval() const override;
    std::optional<double> timelineIntervalFor(double width, double backingScale) const override;
    // A new picture turns the artwork over; the played edge glides on.
    std::optional<double> transitionFrom(const LiveBody& earlier) const override;
    // A change that arrives mid-change goes on from what was drawn: the
    // artwork from where it stood in its turn, the edge from where it glided.
    bool continuesInterruptedChange() const override { return true; }

    // The tint of the progress fill.
    QColor progressTint(const QColor& accent) const;

    // `elapsed` seconds into `transition` to this content: what the artwork
    // square shows; the play button's symbol change that shows (the earlier
    // symbol's playing state and how far the change came); how the played
    // edge glides.
    PlayerArtwork::Drawn artworkDrawn(const DockWidgetView::FaceTransition* transition, double elapsed) const;
    std::optional<std::pair<bool, double>> playReplacing(const DockWidgetView::FaceTransition* transition,
                                                         double elapsed) const;
    std::optional<PlaybackProgress::Glide> progressGlide(const DockWidgetView::FaceTransition* transition,
                                                         double elapsed, double width) const;

private:
    MusicTileContent m_content;
    Controls m_controls;
};

} // namespace morvick
