#pragma once

#include "integrations/media/PlaybackClock.h"
#include "model/DockPreferences.h"
#include "widgets/framework/ui/DockWidgetView.h"

#include <QDate>
#include <QImage>
#include <QString>
#include <array>
#include <functional>
#include <memory>

class QLocale;

namespace morvick {

class DockStore;
class JWLibraryService;

// The JW Library tile. While a music video plays: its artwork, title and
// time with previous, play or pause and next, over how far it has played.
// Else, while the JW Library application plays or has paused its sound:
// "JW Library" over "Playing" or "Idle". Else today's text (its verse over
// its citation) with a check mark when today is marked read; while the text
// is missing, a loading line over today's date.
class JWLibraryTile final : public DockWidgetView::LiveBody {
public:
    enum class Shows { reading, audio, video };
    struct Content {
        Shows shows = Shows::reading;
        QString passage; // empty while there is no text yet
        QString reference; // the citation, or today's date without a text
        bool read = false;
        bool audioPlaying = false; // the application's own sound; else paused
        QString videoTitle;
        QImage cover;
        std::optional<PlaybackClock> clock;
        bool playing = false;
        // How the played part shows behind a video, and the cover's tint.
        MusicProgressStyle progressStyle = MusicProgressStyle::artwork;
        std::optional<QColor> coverTint;
        bool operator==(const Content& other) const;
    };
    // The transport of the music-video face: 0 previous, 1 play or pause, 2 next.
    using Transport = std::function<void(int)>;

    explicit JWLibraryTile(Content content, Transport transport = {});
    static std::shared_ptr<const DockWidgetView::LiveBody> make(DockStore& store);
    static Content content(const JWLibraryService& service, const QDate& today);
    static QString loadingText();
    // The day and abbreviated month in the order `locale` writes dates
    // ("Mar 7" in the United States, "7 Mar" in Britain).
    static QString dayAndMonth(const QDate& date, const QLocale& locale);
    static QString transportTitle(int index);

    // Where the music-video face's parts sit in the body.
    struct VideoLayout {
        QRectF artwork;
        QRectF title;
        QRectF time; // empty below a widget scale of 0.8
        std::array<QRectF, 3> buttons{};
    };
    VideoLayout videoLayout(const QRectF& body, const DockWidgetView::Face& face) const;

    const Content& content() const { return m_content; }
    bool sameAs(const LiveBody& other) const override;
    void paintBody(QPainter& painter, const QRectF& body, const DockWidgetView::Face& face) const override;
    void paintCompact(QPainter& painter, const QRectF& tile, const DockWidgetView::Face& face) const override;
    void paintBackground(QPainter& painter, const QRectF& frame, const DockWidgetView::Face& face) const override;
    // A playing video's time moves each second; otherwise read again each
    // minute, so a new day's check mark and date show.
    std::optional<double> timelineInterval() const override;
    // The played edge glides to each new clock.
    std::optional<double> transitionFrom(const LiveBody& earlier) const override;
    // The tint of the played part.
    QColor progressTint(const QColor& accent) const;
    QString accessibilityValue() const override;
    QList<Action> actions() const override;
    std::function<void()> controlAt(const QRectF& body, const DockWidgetView::Face& face, const QPointF& point) const override;
    QString toolTipAt(const QRectF& body, const DockWidgetView::Face& face, const QPointF& point) const override;

private:
    void paintReading(QPainter& painter, const QRectF& body, const DockWidgetView::Face& face) const;
    void paintAudio(QPainter& painter, const QRectF& body, const DockWidgetView::Face& face) const;
    void paintVideo(QPainter& painter, const QRectF& body, const DockWidgetView::Face& face) const;

    Content m_content;
    Transport m_transport;
};

} // namespace morvick
