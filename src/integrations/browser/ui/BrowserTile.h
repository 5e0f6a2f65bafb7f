#pragma once

#include "widgets/framework/ui/DockWidgetView.h"

#include <QHash>
#include <QObject>
#include <QSet>

#include <array>
#include <optional>
#include <functional>
#include <memory>

namespace morvick {

class DockStore;
struct DockApplication;

// What a browser tile shows: how many tabs the browser has open (or "Search
// Tabs" before the first read), whether something went wrong, and, where the
// browser plays a page's media through the desktop's players, whether it plays.
struct BrowserTileContent {
    QString title;
    bool hasError = false;
    bool hasPageMedia = false;
    bool pageMediaPlaying = false;
    // Chrome's toolbar or the browser's launcher entry shows a download.
    bool downloading = false;
    // How far it is (0…1), when told; 1 while a finished download is held.
    std::optional<double> download;
    // The dock's animations are on: a download of unknown share sweeps.
    bool animates = true;
    bool operator==(const BrowserTileContent&) const = default;

    static QString tabsText(int count);
    // The download a tile's badge label tells ("42%"); none for any other label.
    static std::optional<double> downloadFromBadge(const QString& label);
    static QString downloadText(std::optional<double> progress);
};

// What the browser tiles remember between their faces: when the user last
// used a tile's New Tab or Reopen Closed Tab. An error of that browser (of
// its tabs or of the application action) coming within a few seconds opens
// its card, where the message shows; when the browser's application action
// ends, its tabs are read again. One per store.
class BrowserTileFeedback final : public QObject {
public:
    static constexpr double errorShowsCardSeconds = 5.0;
    static constexpr const char* objectNameOf = "morvick.browserTileFeedback";

    explicit BrowserTileFeedback(DockStore& store);
    static BrowserTileFeedback& of(DockStore& store);
    void acted(const QString& browser);

private:
    void browsersChanged();
    void actionsChanged();
    void reveal(const QString& browser);

    DockStore& m_store;
    QHash<QString, double> m_actedAt;
    QHash<QString, QString> m_tabErrors;
    QHash<QString, QString> m_actionErrors;
    QSet<QString> m_busy;
};

// The browser tile: its title line and the new tab, reopen closed tab and
// search buttons (search opens the card); with page media, a play or pause
// button in front of them.
class BrowserTile final : public DockWidgetView::LiveBody {
public:
    struct Controls {
        std::function<void()> newTab;
        std::function<void()> reopenTab;
        std::function<void()> playPause;
        std::function<void()> searchTabs; // opens the card
    };
    BrowserTile(BrowserTileContent content, Controls controls);
    static std::shared_ptr<const DockWidgetView::LiveBody> make(DockStore& store, const DockApplication& application);

    const BrowserTileContent& content() const { return m_content; }

    struct Layout {
        QRectF title;
        QRectF error;
        QRectF playPause; // empty without page media
        std::array<QRectF, 3> buttons{}; // new tab, reopen, search
    };
    Layout layout(const QRectF& body, const DockWidgetView::Face& face) const;

    bool sameAs(const LiveBody& other) const override;
    void paintBackground(QPainter& painter, const QRectF& frame, const DockWidgetView::Face& face) const override;
    void paintBody(QPainter& painter, const QRectF& body, const DockWidgetView::Face& face) const override;
    void paintCompact(QPainter& painter, const QRectF& tile, const DockWidgetView::Face& face) const override;
    QString accessibilityValue() const override { return m_content.title; }
    QList<std::pair<QString, QRectF>> controlRects(const QRectF& body, const DockWidgetView::Face& face) const override;
    QList<Action> actions() const override;
    std::function<void()> controlAt(const QRectF& body, const DockWidgetView::Face& face,
                                    const QPointF& point) const override;
    QString toolTipAt(const QRectF& body, const DockWidgetView::Face& face, const QPointF& point) const override;
    // The sweep of a download of unknown share moves on the dock's frame clock.
    std::optional<double> timelineInterval() const override;
    // A share that grows glides there; one that shrinks (a new download) goes
    // back quicker.
    std::optional<double> transitionFrom(const LiveBody& earlier) const override;
    static constexpr double growGlide = 0.65;
    static constexpr double shrinkGlide = 0.3;
    // A finished download's full fill fades out when its hold ends.
    static constexpr double holdFade = 0.4;
    // The share drawn `elapsed` seconds into the change from `from` to `to`
    // on a fill `width` points wide: a move under half a point jumps.
    static double glidingShare(double from, double to, double elapsed, double width);
    // A new share while the fill still glides goes on from where it is drawn.
    bool continuesInterruptedChange() const override { return true; }

    // The fill's opacity over the downloaded share: stronger while a
    // finished download is held; and the line along its foot.
    static constexpr double downloadFillOpacity = 0.17;
    static constexpr double finishedFillOpacity = 0.25;
    static constexpr double lineOpacity = 0.65;
    static constexpr double lineHeight = 2;
    static constexpr double sweepFrameInterval = 1.0 / 30;

private:
    // The share drawn `elapsed` seconds into `transition` to this content.
    double drawnShare(const DockWidgetView::FaceTransition* transition, double elapsed, double width) const;
    BrowserTileContent m_content;
    Controls m_controls;
};

} // namespace morvick
