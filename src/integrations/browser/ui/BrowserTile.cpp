/*
 * Draws a browser's tile: a title over a row of action buttons, with a download as a fill behind
 * them. BrowserTile::make copies the services' state into a content value and binds the clicks to
 * callbacks, so new state needs a new tile. When one tile follows another, transitionFrom says how
 * long the change plays and paintBackground draws the steps between from the earlier tile.
 * Painting, hit testing and tooltips share the rectangles from layout. A feedback object per store
 * notes when the user acted on a browser and opens its card if an error follows soon.
 */
#include "integrations/browser/ui/BrowserTile.h"

#include "dock/model/DockStore.h"
#include "foundation/Clock.h"
#include "foundation/Scheduler.h"
#include "integrations/browser/BrowserTabService.h"
#include "integrations/media/MediaPlaybackService.h"
#include "integrations/media/ui/PlayerArtwork.h"
#include "system/workspace/DockNotificationService.h"
#include "system/workspace/ApplicationActionService.h"
#include "widgets/framework/DockWidgetFonts.h"
#include "widgets/framework/IndeterminateShimmer.h"
#include "widgets/framework/ui/DockCardControls.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <cmath>

namespace morvick {

namespace {

QColor tilePrimary(bool dark) { return dark ? QColor(255, 255, 255, 235) : QColor(0x1d, 0x1d, 0x1f); }
QColor tileSecondary(bool dark) { return dark ? QColor(255, 255, 255, 150) : QColor(0, 0, 0, 140); }

// The order is shared with buttonSymbols, Layout::buttons and controlAt: 0 opens a new tab, 1
// reopens a closed one, 2 searches. The macro just marks the texts for translators; tileText looks
// up the translation when a text is needed.
const std::array<const char*, 3> buttonTitles{QT_TRANSLATE_NOOP("BrowserTile", "New Tab"),
                                             QT_TRANSLATE_NOOP("BrowserTile", "Reopen Closed Tab"),
                                             QT_TRANSLATE_NOOP("BrowserTile", "Search Tabs")};
const std::array<const char*, 3> buttonSymbols{"plus", "arrow.uturn.backward", "magnifyingglass"};

QString tileText(const char* text) { return QCoreApplication::translate("BrowserTile", text); }

QString playPauseTitle()
{
    return QCoreApplication::translate("BrowserTile", "Play or Pause Page Media");
}

} // namespace

// Starts from the errors and busy applications as they stand, so a message that was already there
// is not taken for a new one. As a child of the store it is destroyed with it.
BrowserTileFeedback::BrowserTileFeedback(DockStore& store)
    : QObject(&store)
    , m_store(store)
    , m_tabErrors(store.browsers().errors())
    , m_actionErrors(store.appActions().errors())
    , m_busy(store.appActions().busy())
{
    setObjectName(QString::fromLatin1(objectNameOf));
    connect(&store.browsers(), &Observable::changed, this, [this] { browsersChanged(); });
    connect(&store.appActions(), &Observable::changed, this, [this] { actionsChanged(); });
}

// Gives the store's one feedback object, making it on the first call. The cast rests on the name
// alone, so no other direct child of the store may carry it.
BrowserTileFeedback& BrowserTileFeedback::of(DockStore& store)
{
    // Found by name: it has no meta-object of its own.
    QObject* found = store.findChild<QObject*>(QString::fromLatin1(objectNameOf), Qt::FindDirectChildrenOnly);
    return found ? *static_cast<BrowserTileFeedback*>(found) : *new BrowserTileFeedback(store);
}

// Notes the time of a click, replacing an earlier one for the same browser. The callbacks in make
// call this before they start the action, so an error raised during the action already finds the
// time noted.
void BrowserTileFeedback::acted(const QString& browser)
{
    m_actedAt.insert(browser, m_store.scheduler().clock().continuousSeconds());
}

namespace {

// The browsers whose message appeared or changed (not those that lost it).
QSet<QString> newErrors(const QHash<QString, QString>& before, const QHash<QString, QString>& now)
{
    QSet<QString> changed;
    // value() gives an empty string for a key that is not there, so it takes the second test to
    // catch a new entry whose message is itself empty.
    for (auto it = now.constBegin(); it != now.constEnd(); ++it)
        if (before.value(it.key()) != it.value() || !before.contains(it.key()))
            changed.insert(it.key());
    return changed;
}

} // namespace

void BrowserTileFeedback::browsersChanged()
{
    const QHash<QString, QString> now = m_store.browsers().errors();
    const QSet<QString> changed = newErrors(m_tabErrors, now);
    // Stored before the cards are requested, so a change signalled from within reveal is compared
    // with the new messages and does not reveal the same one again.
    m_tabErrors = now;
    for (const QString& browser : changed)
        reveal(browser);
}

void BrowserTileFeedback::actionsChanged()
{
    const QHash<QString, QString> now = m_store.appActions().errors();
    const QSet<QString> changed = newErrors(m_actionErrors, now);
    m_actionErrors = now;
    for (const QString& browser : changed)
        reveal(browser);
    // An action of the browser ended: its tabs have likely changed.
    const QSet<QString> busy = m_store.appActions().busy();
    // The set difference leaves those that were busy and no longer are: going from {a, b} to {b,
    // c} gives a. Identifiers that are not supported browsers are passed over, since the tab
    // service has no list to refresh for them.
    for (const QString& browser : m_busy - busy)
        if (BrowserTab::supportedBrowserIdentifiers().contains(browser))
            m_store.browsers().requestRefresh(browser);
    m_busy = busy;
}

// Opens the card for a new error, provided the user clicked the tile's new tab or reopen button
// less than errorShowsCardSeconds ago. An error with no such click behind it stays on the tile as
// a mark and does not interrupt.
void BrowserTileFeedback::reveal(const QString& browser)
{
    const auto acted = m_actedAt.constFind(browser);
    if (acted == m_actedAt.constEnd()
        || m_store.scheduler().clock().continuousSeconds() - *acted >= errorShowsCardSeconds)
        return;
    // The first application with this identifier gets the card; if the store lists none, nothing
    // opens.
    for (const DockApplication& application : m_store.applications())
        if (application.bundleIdentifier.value_or(QString()) == browser) {
            m_store.requestApplicationCard(application.id);
            return;
        }
}

// Passing the count lets the translation choose its plural form as well as fill in the number.
QString BrowserTileContent::tabsText(int count)
{
    //: Browser tabs
    return QCoreApplication::translate("BrowserTile", "%n tabs", nullptr, count);
}

std::optional<double> BrowserTileContent::downloadFromBadge(const QString& label)
{
    // Takes one to three digits with a percent sign and nothing else: "45%" becomes 0.45, while
    // "7" or "new" gives no download, so an ordinary unread count is not mistaken for progress.
    static const QRegularExpression percent(QStringLiteral("^(\\d{1,3})%$"));
    const QRegularExpressionMatch match = percent.match(label);
    if (!match.hasMatch())
        return std::nullopt;
    const int value = match.captured(1).toInt();
    // Three digits reach up to 999, so "101%" is refused here instead of being drawn as a full
    // bar.
    if (value > 100)
        return std::nullopt;
    return value / 100.0;
}

QString BrowserTileContent::downloadText(std::optional<double> progress)
{
    //: Chrome download
    const QString label = QCoreApplication::translate("BrowserTile", "Downloading…");
    if (!progress)
        return label;
    // The clamp keeps a share outside 0 to 1 from printing an odd number. The conversion cuts off
    // the fraction, so 0.999 reads as 99 and the text does not claim 100 early.
    const int percent = int(std::clamp(*progress, 0.0, 1.0) * 100);
    return label + QLatin1Char(' ') + QLocale().toString(percent) + QLatin1Char('%');
}

BrowserTile::BrowserTile(BrowserTileContent content, Controls controls)
    : m_content(std::move(content))
    , m_controls(std::move(controls))
{
}

// Reads the services once and fixes the result in the tile. The callbacks hold the store and its
// services by plain pointer or reference, so they must not be run after the store is gone.
std::shared_ptr<const DockWidgetView::LiveBody> BrowserTile::make(DockStore& store, const DockApplication& application)
{
    const QString id = application.bundleIdentifier.value_or(QString());
    BrowserTabService& browsers = store.browsers();
    MediaPlaybackService& media = store.media();
    BrowserTileContent content;
    BrowserTileFeedback& feedback = BrowserTileFeedback::of(store);
    if (browsers.connected().contains(id))
        content.title = BrowserTileContent::tabsText(int(browsers.tabs().value(id).size()));
    else
        //: Browser
        content.title = tileText(buttonTitles[2]);
    // Chrome's own toolbar, where it can be read, tells more than its
    // launcher entry: a download without a known share, and its end.
    const bool chrome = id == ChromeDownloadReader::bundleIdentifier;
    // The two fields together name four states: downloading with a share draws a bar, downloading
    // without one draws the moving sweep, a share without downloading is a finished download held
    // full, and neither is the plain tile. The badge is consulted when Chrome's reader reports no
    // active download.
    if (chrome && browsers.chromeDownload().active) {
        content.downloading = true;
        content.download = browsers.chromeDownload().progress;
    } else if (const std::optional<QString> badge = store.notificationBadges().badgeLabel(application)) {
        content.download = BrowserTileContent::downloadFromBadge(*badge);
        content.downloading = content.download.has_value();
    }
    // A running download takes over the title. A finished one keeps the usual title and just sets
    // the full share, which holdsFinishedDownload later recognises.
    if (content.downloading)
        content.title = BrowserTileContent::downloadText(content.download);
    else if (chrome && browsers.showingFinishedDownload())
        content.download = 1.0;
    content.animates = store.preferences().animationsEnabled;
    content.hasError = browsers.errors().contains(id) || store.appActions().errors().contains(id);
    // A page's media the browser publishes as a player of the desktop.
    content.hasPageMedia = media.connected().contains(id) && !media.trackIDs().value(id).isEmpty();
    content.pageMediaPlaying = content.hasPageMedia && media.playing().value(id, false);
    Controls controls;
    DockStore* owner = &store;
    controls.newTab = [owner, &browsers, &feedback, id] {
        feedback.acted(id);
        if (owner->willActivateExternalItem)
            owner->willActivateExternalItem();
        browsers.openNewTab(id);
    };
    controls.reopenTab = [owner, &feedback, application, id] {
        feedback.acted(id);
        if (owner->willActivateExternalItem)
            owner->willActivateExternalItem();
        owner->appActions().perform(ApplicationActionService::Action::reopenTab, application);
    };
    // Goes to the media service, whose errors BrowserTileFeedback does not watch, so no act is
    // noted here.
    controls.playPause = [&media, id] { media.performCommand(id, MediaPlayerCommand::playPause); };
    // A button of its own, so it sinks while held as the others do.
    controls.searchTabs = [owner, applicationID = application.id] { owner->requestApplicationCard(applicationID); };
    return std::make_shared<BrowserTile>(std::move(content), std::move(controls));
}

// Places the title, the error mark and the buttons as one block centred in the body. The
// rectangles of absent parts stay null, and a null QRectF contains no point, so hit tests need no
// check of their own for them.
BrowserTile::Layout BrowserTile::layout(const QRectF& body, const DockWidgetView::Face& face) const
{
    const DockWidgetMetrics m = DockWidgetView::metrics(face);
    Layout layout;
    const QFont titleFont = DockWidgetFont{11, QFont::DemiBold}.font(m);
    const double titleHeight = QFontMetricsF(titleFont).height();
    const QSizeF button = WidgetActionIcon::minimumSize(m);
    const double spacing = m.scaled(4);
    // With a title 14 high, a gap of 4 and buttons 20 high the block takes 38, so in a body 60
    // high it starts at 11 and the button row at 29.
    const double top = body.center().y() - (titleHeight + spacing + button.height()) / 2;
    double titleRight = body.right();
    if (m_content.hasError) {
        // The mark has a button's size and is centred on the title line, so it can reach past it:
        // a height of 20 on a line of 14 stands out by 3 above and below. The title then ends one
        // gap before the mark.
        layout.error = QRectF(body.right() - button.width(), top + (titleHeight - button.height()) / 2, button.width(),
                              button.height());
        titleRight = layout.error.left() - spacing;
    }
    layout.title = QRectF(body.left(), top, std::max(titleRight - body.left(), 0.0), titleHeight);
    double x = body.left();
    const double rowTop = top + titleHeight + spacing;
    // Page media puts its button first and moves the other three one place to the right.
    if (m_content.hasPageMedia) {
        layout.playPause = QRectF(x, rowTop, button.width(), button.height());
        x += button.width() + spacing;
    }
    for (QRectF& rect : layout.buttons) {
        rect = QRectF(x, rowTop, button.width(), button.height());
        x += button.width() + spacing;
    }
    return layout;
}

// Compares the content and leaves out the callbacks, since std::function values cannot be
// compared. Whatever should make a tile count as changed has to be part of the content.
bool BrowserTile::sameAs(const LiveBody& other) const
{
    const auto* tile = dynamic_cast<const BrowserTile*>(&other);
    return tile && tile->m_content == m_content;
}

namespace {

// A finished download held full (no download running).
bool holdsFinishedDownload(const BrowserTileContent& content)
{
    return content.download && !content.downloading;
}

} // namespace

// Draws the download behind the body: a bar for a known share, a sweep for an unknown one, or the
// fading rest of a finished one. In a card nothing is drawn.
void BrowserTile::paintBackground(QPainter& painter, const QRectF& frame, const DockWidgetView::Face& face) const
{
    if (face.inCard || frame.isEmpty())
        return;
    if (!m_content.download && !m_content.downloading) {
        // The hold has ended: its full fill fades out.
        const auto* earlier = face.transition ? dynamic_cast<const BrowserTile*>(face.transition->liveFrom.get()) : nullptr;
        if (!earlier || !holdsFinishedDownload(earlier->m_content) || !(face.transition->elapsed < holdFade))
            return;
        const double t = std::max(face.transition->elapsed, 0.0) / holdFade;
        painter.save();
        // Squaring what remains makes the fade quick at first and slow at the end: halfway
        // through, a quarter of the opacity is left. It multiplies the painter's own opacity, so a
        // tile that is already translucent stays so.
        painter.setOpacity(painter.opacity() * (1 - t) * (1 - t)); // eased out
        // Without the transition the earlier tile paints its held fill at rest, and this fade
        // alone changes it. The call goes no deeper, because that tile has a share and so does not
        // enter this branch.
        DockWidgetView::Face held = face;
        held.transition.reset();
        earlier->paintBackground(painter, frame, held);
        painter.restore();
        return;
    }
    painter.save();
    QPainterPath clip;
    const double radius = DockWidgetView::cornerRadius(face);
    clip.addRoundedRect(frame, radius, radius);
    // Intersecting keeps a clip the caller has already set, where replacing it could let the fill
    // run outside.
    painter.setClipPath(clip, Qt::IntersectClip);
    if (!m_content.download) {
        // A download whose share is unknown: the sweep moves while the dock
        // is seen and its animations run, else it rests in the middle.
        const bool moving = m_content.animates && face.animates && face.time.isValid();
        // The phase comes from the time of day and not from the tile's age, so a new tile made
        // during the same download carries the sweep on without a jump.
        const double elapsed = moving ? double(face.time.toMSecsSinceEpoch()) / 1000 : 0;
        IndeterminateShimmer{face.accent, moving}.paint(painter, frame, elapsed);
        painter.restore();
        return;
    }
    const double share = face.transition ? drawnShare(&*face.transition, face.transition->elapsed, frame.width())
                                         : std::clamp(*m_content.download, 0.0, 1.0);
    const double width = frame.width() * share;
    QColor fill = face.accent;
    fill.setAlphaF(float(m_content.downloading ? downloadFillOpacity : finishedFillOpacity));
    painter.fillRect(QRectF(frame.left(), frame.top(), width, frame.height()), fill);
    QColor line = face.accent;
    line.setAlphaF(float(lineOpacity));
    // The line along the bottom grows with the zoom, while its length follows the same share as
    // the fill above it.
    const double thickness = lineHeight * face.zoom;
    painter.fillRect(QRectF(frame.left(), frame.bottom() - thickness, width, thickness), line);
    painter.restore();
}

// Gives the share to draw at this moment of a change. It glides when both tiles have a share and
// the new one is not just appearing; otherwise the target stands at once. If the change cut short
// another, the earlier tile is asked where it stood, back along the chain until a transition that
// interrupted nothing.
double BrowserTile::drawnShare(const DockWidgetView::FaceTransition* transition, double elapsed, double width) const
{
    const double share = std::clamp(m_content.download.value_or(0), 0.0, 1.0);
    const auto* earlier = transition && !transition->appearing
        ? dynamic_cast<const BrowserTile*>(transition->liveFrom.get())
        : nullptr;
    if (!earlier || !earlier->m_content.download || !m_content.download)
        return share;
    const double before = std::clamp(*earlier->m_content.download, 0.0, 1.0);
    const DockWidgetView::FaceTransition* interrupted = transition->interrupted.get();
    if (!interrupted)
        return glidingShare(before, share, elapsed, width);
    // On from where the cut-short glide stood, within the time this change plays.
    const double from = earlier->drawnShare(interrupted, interrupted->elapsed, width);
    // The change's playing time is chosen from the two tiles' shares, yet the bar may move the
    // other way. Cut short at 0.55 on its way from 0.5 to 0.8 and now bound for 0.7, the change
    // counts as shrinking while the bar grows. Scaling the elapsed time by takes / plays makes the
    // glide end just as the change does.
    const double plays = share >= before ? growGlide : shrinkGlide;
    const double takes = share >= from ? growGlide : shrinkGlide;
    return glidingShare(from, share, elapsed * takes / plays, width);
}

double BrowserTile::glidingShare(double from, double to, double elapsed, double width)
{
    const double length = to >= from ? growGlide : shrinkGlide;
    // A step of less than half a pixel is taken at once: from 0.500 to 0.502 on a width of 200 is
    // 0.4. The negated comparison ends the glide at its full length.
    if (std::abs(to - from) * width < 0.5 || !(elapsed < length))
        return to;
    const double t = std::max(elapsed, 0.0) / length;
    // Slow at both ends: a quarter of the time covers an eighth of the way, so a glide from 0.2 to
    // 0.6 stands at 0.25 then, and at 0.4 halfway.
    const double eased = t < 0.5 ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    return from + (to - from) * eased;
}

// Says how long the change from the earlier tile plays, or gives nothing for one that shows at
// once. The choice between growGlide and shrinkGlide has to match the one in drawnShare, or the
// bar would stop early or be cut off.
std::optional<double> BrowserTile::transitionFrom(const LiveBody& earlier) const
{
    const auto* tile = dynamic_cast<const BrowserTile*>(&earlier);
    // The end of a hold is tested first: the new tile has no share then, and the next condition
    // would turn it away.
    if (tile && m_content.animates && holdsFinishedDownload(tile->m_content) && !m_content.download
        && !m_content.downloading)
        return holdFade;
    // A new download ends a finished one's hold at once.
    if (!tile || !tile->m_content.download || !m_content.download || !m_content.animates
        || *tile->m_content.download == *m_content.download || holdsFinishedDownload(tile->m_content))
        return std::nullopt;
    return *m_content.download > *tile->m_content.download ? growGlide : shrinkGlide;
}

// The sweep moves by the clock, so it asks for steady repaints. A bar with a known share moves
// just during a transition and needs none.
std::optional<double> BrowserTile::timelineInterval() const
{
    if (m_content.downloading && !m_content.download && m_content.animates)
        return sweepFrameInterval;
    return std::nullopt;
}

void BrowserTile::paintBody(QPainter& painter, const QRectF& body, const DockWidgetView::Face& face) const
{
    const DockWidgetMetrics m = DockWidgetView::metrics(face);
    const Layout parts = layout(body, face);
    const QFont titleFont = DockWidgetFont{11, QFont::DemiBold}.font(m);
    painter.setFont(titleFont);
    painter.setPen(tilePrimary(face.dark));
    painter.drawText(parts.title, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     QFontMetricsF(titleFont).elidedText(m_content.title, Qt::ElideRight, parts.title.width()));
    const QFont iconFont = WidgetActionIcon::font(m);
    // A font whose size was set in pixels reports a point size of -1, so the pixel size serves
    // then.
    const double symbol = iconFont.pointSizeF() > 0 ? iconFont.pointSizeF() : iconFont.pixelSize();
    PlayerControl::drawSymbol(painter, QStringLiteral("exclamationmark.circle"), parts.error, symbol, tileSecondary(face.dark),
               face.displayScale);
    // The symbol names what a click will do, so it shows pause while the page plays.
    PlayerControl::drawSymbol(painter, m_content.pageMediaPlaying ? QStringLiteral("pause.fill") : QStringLiteral("play.fill"),
                              parts.playPause, symbol, face.accent, face.displayScale,
                              PlayerControl::pressDepth(parts.playPause, face), face.pressShrinks);
    for (size_t i = 0; i < 3; ++i)
        PlayerControl::drawSymbol(painter, QString::fromLatin1(buttonSymbols[i]), parts.buttons[i], symbol,
                                  tilePrimary(face.dark), face.displayScale,
                                  PlayerControl::pressDepth(parts.buttons[i], face), face.pressShrinks);
}

// The measures follow the icon size: at 50 the icon is 30 wide and the badge 14, with a symbol of
// 7.5, and the badge reaches 3 right of and 2 below the icon's corner.
void BrowserTile::paintCompact(QPainter& painter, const QRectF& tile, const DockWidgetView::Face& face) const
{
    const double s = face.iconSize;
    QRectF icon(0, 0, 0.6 * s, 0.6 * s);
    icon.moveCenter(tile.center());
    painter.drawImage(icon, face.icon);
    if (m_content.hasPageMedia) {
        QRectF badge(0, 0, 0.28 * s, 0.28 * s);
        badge.moveBottomRight(icon.bottomRight() + QPointF(0.06 * s, 0.04 * s));
        painter.save();
        painter.setPen(Qt::NoPen);
        painter.setBrush(face.dark ? QColor(40, 40, 40, 230) : QColor(245, 245, 245, 230));
        painter.drawEllipse(badge);
        painter.restore();
        PlayerControl::drawSymbol(painter, m_content.pageMediaPlaying ? QStringLiteral("pause.fill") : QStringLiteral("play.fill"),
                   badge, 0.15 * s, tilePrimary(face.dark), face.displayScale);
    }
}

// Offers the tile's controls as a list of named entries. Page media and the error entry appear
// only while they apply. "Show Controls" shares its callback with the search, since both open the
// card.
QList<DockWidgetView::LiveBody::Action> BrowserTile::actions() const
{
    QList<Action> list;
    if (m_content.hasPageMedia)
        list.append({QStringLiteral("BrowserPageMedia"), playPauseTitle(), m_controls.playPause});
    if (m_content.hasError)
        list.append({QStringLiteral("BrowserShowControls"), QCoreApplication::translate("BrowserTile", "Show Controls"),
                     m_controls.searchTabs});
    list.append({QStringLiteral("BrowserNewTab"), tileText(buttonTitles[0]), m_controls.newTab});
    list.append({QStringLiteral("BrowserReopenTab"), tileText(buttonTitles[1]), m_controls.reopenTab});
    list.append({QStringLiteral("BrowserSearchTabs"), tileText(buttonTitles[2]), m_controls.searchTabs});
    return list;
}

// Finds the control under a point from the same layout that paintBody uses, so it has to be given
// the same body and face. The error mark has no branch here, and a click on it falls through to
// the empty function.
std::function<void()> BrowserTile::controlAt(const QRectF& body, const DockWidgetView::Face& face,
                                             const QPointF& point) const
{
    const Layout parts = layout(body, face);
    if (parts.playPause.contains(point))
        return m_controls.playPause;
    if (parts.buttons[0].contains(point))
        return m_controls.newTab;
    if (parts.buttons[1].contains(point))
        return m_controls.reopenTab;
    if (parts.buttons[2].contains(point))
        return m_controls.searchTabs;
    // Everything else opens the card too, as the frame's own click.
    return {};
}

QList<std::pair<QString, QRectF>> BrowserTile::controlRects(const QRectF& body, const DockWidgetView::Face& face) const
{
    const Layout parts = layout(body, face);
    QList<std::pair<QString, QRectF>> rects{{QStringLiteral("newTab"), parts.buttons[0]},
                                            {QStringLiteral("reopenTab"), parts.buttons[1]},
                                            {QStringLiteral("searchTabs"), parts.buttons[2]}};
    // Without page media this rectangle is null, so it is left out of the list rather than
    // reported with no area.
    if (!parts.playPause.isEmpty())
        rects.append({QStringLiteral("pageMedia"), parts.playPause});
    return rects;
}

// The error mark does get an answer here, although controlAt has no control for it. Elsewhere the
// text is empty.
QString BrowserTile::toolTipAt(const QRectF& body, const DockWidgetView::Face& face, const QPointF& point) const
{
    const Layout parts = layout(body, face);
    if (parts.playPause.contains(point))
        return playPauseTitle();
    if (parts.error.contains(point))
        return QCoreApplication::translate("BrowserTile", "Show Controls");
    for (size_t i = 0; i < 3; ++i)
        if (parts.buttons[i].contains(point))
            return tileText(buttonTitles[i]);
    return {};
}

} // namespace morvick
