/*
 * Turns the media service's state for one player into a dock tile. make() takes a snapshot of that
 * state and binds the click actions to the store and its media service; painting, reading aloud
 * and comparing then work from the snapshot alone. layout() derives the geometry from it and the
 * face, and body painting, clicks and tooltips share that result so that they agree. When one tile
 * replaces another, transitionFrom() says how long the change runs, and artworkDrawn(),
 * playReplacing() and progressGlide() say what shows part-way. Those three call themselves on the
 * earlier tile when a change was itself cut short, following the chain of interrupted transitions.
 */
#include "integrations/media/ui/MusicTile.h"

#include "dock/model/DockStore.h"
#include "integrations/media/MediaPlaybackService.h"
#include "integrations/media/ui/PlaybackProgress.h"
#include "integrations/media/ui/PlayerArtwork.h"
#include "widgets/framework/DockWidgetFonts.h"
#include "widgets/framework/ui/DockCardControls.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <cmath>

namespace morvick {

namespace {

QColor tilePrimary(bool dark) { return dark ? QColor(255, 255, 255, 235) : QColor(0x1d, 0x1d, 0x1f); }
QColor tileSecondary(bool dark) { return dark ? QColor(255, 255, 255, 150) : QColor(0, 0, 0, 140); }

// The context here must stay the same as in the QT_TRANSLATE_NOOP marks below; with a different
// one the lookup finds nothing and returns the English source text.
QString tileText(const char* text)
{
    return QCoreApplication::translate("MusicTile", text);
}

// Indexed by button: 0 previous, 1 play or pause, 2 next, the same order as the layout's
// rectangles and the commands in make(). The marks only register the texts; the translation
// happens at each use through tileText().
const std::array<const char*, 3> buttonTitles{QT_TRANSLATE_NOOP("MusicTile", "Previous Track"),
                                             QT_TRANSLATE_NOOP("MusicTile", "Play or Pause"),
                                             QT_TRANSLATE_NOOP("MusicTile", "Next Track")};
const char* const connectTitle = QT_TRANSLATE_NOOP("MusicTile", "Connect Player");
const char* const openTitle = QT_TRANSLATE_NOOP("MusicTile", "Open App");

// An empty rectangle is how the layout says that a part does not show, so callers pass it on
// without checking. Text too wide for the rectangle ends in an ellipsis. The painter keeps the
// font and pen set here.
void drawLine(QPainter& painter, const QRectF& rect, const QString& text, const QFont& font, const QColor& colour)
{
    if (rect.isEmpty())
        return;
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     QFontMetricsF(font).elidedText(text, Qt::ElideRight, rect.width()));
}

// The symbol shows what a press would do, not the present state: pause while playing, play while
// paused.
QString playSymbol(bool playing)
{
    return playing ? QStringLiteral("pause.fill") : QStringLiteral("play.fill");
}

} // namespace

// A field added to the content has to be compared here too, or sameAs() would take a changed tile
// for an unchanged one. The artwork is compared by cache key, which is cheap but goes by image
// identity: two separately loaded images with equal pixels count as different.
bool MusicTileContent::operator==(const MusicTileContent& other) const
{
    return player == other.player && applicationName == other.applicationName && compact == other.compact
        && connected == other.connected && hasTrack == other.hasTrack && playing == other.playing
        && title == other.title && artist == other.artist && tooltip == other.tooltip
        && artwork.cacheKey() == other.artwork.cacheKey() && clock == other.clock
        && progressStyle == other.progressStyle && artworkTint == other.artworkTint;
}

MusicTileContent MusicTileContent::read(const MediaPlaybackService& media, const DockApplication& application,
                                        bool compact, MusicProgressStyle style)
{
    MusicTileContent content;
    content.player = application.bundleIdentifier.value_or(QString());
    // Refers into the content being built, so content.player must not change before the function
    // returns.
    const QString& id = content.player;
    content.applicationName = application.name;
    content.compact = compact;
    content.connected = media.connected().contains(id);
    // The track's identifier, not its name, decides whether there is a track. One with an
    // identifier but no entry among the names is shown under the application's name.
    content.hasTrack = !media.trackIDs().value(id).isEmpty();
    content.playing = media.playing().value(id, false);
    content.title = content.hasTrack ? media.trackNames().value(id, application.name) : application.name;
    content.artist = media.artists().value(id);
    // An error wins over a status message, and the application's name stands in when both are
    // empty, so a player with both shows only the error.
    if (const QString error = media.playerErrors().value(id); !error.isEmpty())
        content.tooltip = error;
    else if (const QString status = media.statusMessages().value(id); !status.isEmpty())
        content.tooltip = status;
    else
        content.tooltip = application.name;
    content.artwork = media.artworks().value(id);
    content.progressStyle = style;
    // With no progress shown, the clock and tint stay unset, so a change of the clock alone does
    // not make two contents differ.
    if (style != MusicProgressStyle::none) {
        content.clock = media.clock(id);
        content.artworkTint = PlaybackProgress::cachedTintColor(content.artwork);
    }
    return content;
}

MusicTile::MusicTile(MusicTileContent content, Controls controls)
    : m_content(std::move(content))
    , m_controls(std::move(controls))
{
}

std::shared_ptr<const DockWidgetView::LiveBody> MusicTile::make(DockStore& store, const DockApplication& application,
                                                                 bool compact)
{
    MediaPlaybackService& media = store.media();
    MusicTileContent content
        = MusicTileContent::read(media, application, compact, store.preferences().musicProgressStyle);
    // Copied out because the content is moved into the tile at the end, while the actions still
    // need the identifier.
    const QString player = content.player;
    Controls controls;
    // The actions keep a pointer to the store and a reference to its media service, so both must
    // outlive the tile and every copy of its controls. The application and the player's identifier
    // are captured by value.
    DockStore* owner = &store;
    controls.open = [owner, application] { owner->launchApplication(application); };
    controls.connect = [&media, player] { media.connect(player, true); };
    controls.command = [&media, player](int index) {
        static constexpr std::array commands{MediaPlayerCommand::previous, MediaPlayerCommand::playPause,
                                             MediaPlayerCommand::next};
        // The index is used directly, so callers must pass 0, 1 or 2; the loops in actions() and
        // controlAt() do.
        media.performCommand(player, commands[size_t(index)]);
    };
    return std::make_shared<MusicTile>(std::move(content), std::move(controls));
}

// Parts that do not show keep their default empty rectangle. Drawing skips those and no point lies
// inside them, so the other methods need not ask again which state the tile is in.
MusicTile::Layout MusicTile::layout(const QRectF& body, const DockWidgetView::Face& face) const
{
    const DockWidgetMetrics m = DockWidgetView::metrics(face);
    Layout layout;
    // The square never grows taller than the body: where the scaled size is 48 and the body is 40
    // high, it is 40 and fills the height.
    const double side = std::min(m.scaled(m_content.compact ? 40 : 48), body.height());
    layout.artwork = QRectF(body.left(), body.center().y() - side / 2, side, side);
    const double left = layout.artwork.right() + m.scaled(8);
    // A body too narrow for any text gives a width of 0 rather than a negative one, which leaves
    // the text and button rectangles empty.
    const double width = std::max(body.right() - left, 0.0);
    const QFont titleFont = DockWidgetFont{m_content.compact ? 10.0 : 11.0, QFont::DemiBold}.font(m);
    const double titleHeight = QFontMetricsF(titleFont).height();
    if (!m_content.connected) {
        const QFont connectFont = DockWidgetFont{10, QFont::Medium}.font(m);
        const double connectHeight = QFontMetricsF(connectFont).height();
        // Title, gap and connect line are centred as one block. With heights of 14, 2 and 12 the
        // block is 28 high and starts 14 above the centre.
        const double top = body.center().y() - (titleHeight + m.scaled(2) + connectHeight) / 2;
        layout.title = QRectF(left, top, width, titleHeight);
        // The click area hugs the words plus a small margin instead of spanning the line, so a
        // click to the right of them does not connect.
        const double connectWidth
            = std::min(QFontMetricsF(connectFont).horizontalAdvance(tileText(connectTitle)) + m.scaled(4), width);
        layout.connect = QRectF(left, layout.title.bottom() + m.scaled(2), connectWidth, connectHeight);
        return layout;
    }
    // A compact tile or a scale below 0.8 drops the artist line, and the title and buttons close
    // up around the centre.
    const bool showsArtist = !m_content.compact && m.scale >= 0.8;
    const QFont artistFont = DockWidgetFont{9, QFont::Normal}.font(m);
    // Includes the gap above the line, so that both vanish together; the rectangle below takes the
    // gap off again.
    const double artistHeight = showsArtist ? QFontMetricsF(artistFont).height() + m.scaled(1) : 0;
    const double rowHeight = WidgetActionIcon::minimumSize(m).height();
    const double total = titleHeight + artistHeight + m.scaled(2) + rowHeight;
    const double top = body.center().y() - total / 2;
    layout.title = QRectF(left, top, width, titleHeight);
    if (showsArtist)
        layout.artist = QRectF(left, layout.title.bottom() + m.scaled(1), width, artistHeight - m.scaled(1));
    const double rowTop = top + titleHeight + artistHeight + m.scaled(2);
    // Three equal columns with no space between them: with a width of 150 they start at 0, 50 and
    // 100 from the left edge, and a click anywhere in the row meets a button.
    for (size_t i = 0; i < 3; ++i)
        layout.buttons[i] = QRectF(left + width * double(i) / 3, rowTop, width / 3, rowHeight);
    return layout;
}

// A body of another type fails the cast and counts as different.
bool MusicTile::sameAs(const LiveBody& other) const
{
    const auto* tile = dynamic_cast<const MusicTile*>(&other);
    return tile && tile->m_content == m_content;
}

QColor MusicTile::progressTint(const QColor& accent) const
{
    return PlaybackProgress::styleTint(m_content.progressStyle, m_content.artworkTint, accent);
}

void MusicTile::paintBackground(QPainter& painter, const QRectF& frame, const DockWidgetView::Face& face) const
{
    // Inside a card, or with the style set to none, the tile has no progress fill.
    if (m_content.progressStyle == MusicProgressStyle::none || face.inCard)
        return;
    const std::optional<PlaybackProgress::Glide> glide = face.transition
        ? progressGlide(&*face.transition, face.transition->elapsed, frame.width())
        : std::nullopt;
    // A face that carries a time is painted as of that time; the current time is only the
    // fallback.
    const QDateTime at = face.time.isValid() ? face.time : QDateTime::currentDateTime();
    // A tile shorter than its layout height rounds its corners less.
    PlaybackProgress::paint(painter, frame, PlaybackProgress::shownFraction(m_content.clock, at, glide, frame.width()),
                            progressTint(face.accent),
                            PlaybackProgress::cornerRadius(DockWidgetView::cornerRadius(face), frame.height(),
                                                           face.iconSize));
}

void MusicTile::paintBody(QPainter& painter, const QRectF& body, const DockWidgetView::Face& face) const
{
    const DockWidgetMetrics m = DockWidgetView::metrics(face);
    const Layout parts = layout(body, face);
    // A picture turning over: the old one goes edge-on, the new one comes in.
    const PlayerArtwork::Drawn shown = face.transition ? artworkDrawn(&*face.transition, face.transition->elapsed)
                                                       : PlayerArtwork::Drawn{m_content.artwork, 0};
    PlayerArtwork::paint(painter, parts.artwork, shown.picture, face.accent, shown.angle, face.displayScale);

    // Title, artist and connect fonts must match those in layout(), which measured the line
    // heights and the connect width with them.
    const QFont titleFont = DockWidgetFont{m_content.compact ? 10.0 : 11.0, QFont::DemiBold}.font(m);
    drawLine(painter, parts.title, m_content.title, titleFont, tilePrimary(face.dark));
    if (!m_content.connected) {
        drawLine(painter, parts.connect, tileText(connectTitle), DockWidgetFont{10, QFont::Medium}.font(m), face.accent);
        return;
    }
    drawLine(painter, parts.artist, m_content.artist, DockWidgetFont{9, QFont::Normal}.font(m),
             tileSecondary(face.dark));
    QColor symbolColour = tilePrimary(face.dark);
    // Without a track the row shows but takes no clicks.
    if (!m_content.hasTrack)
        symbolColour.setAlphaF(symbolColour.alphaF() * 0.4f);
    // A QFont sized in pixels reports a point size of -1, so the pixel size is used then.
    const double symbol = WidgetActionIcon::font(m).pointSizeF() > 0 ? WidgetActionIcon::font(m).pointSizeF()
                                                                     : WidgetActionIcon::font(m).pixelSize();
    const std::array<QString, 3> names{QStringLiteral("backward.end.fill"), playSymbol(m_content.playing),
                                       QStringLiteral("forward.end.fill")};
    // Play gives way to pause (and back) while the change plays.
    const std::optional<std::pair<bool, double>> playFrom
        = face.transition ? playReplacing(&*face.transition, face.transition->elapsed) : std::nullopt;
    // Only the middle button can be part-way between two symbols. Each symbol is limited to its
    // button's height, so a low row shrinks it instead of letting it spill over.
    for (size_t i = 0; i < 3; ++i) {
        const double side = std::min(symbol, parts.buttons[i].height());
        const double depth = PlayerControl::pressDepth(parts.buttons[i], face);
        if (i == 1 && playFrom)
            PlayerControl::drawReplacing(painter, playSymbol(playFrom->first), names[i], playFrom->second, parts.buttons[i], side,
                                         symbolColour, face.displayScale, depth, face.pressShrinks);
        else
            PlayerControl::drawSymbol(painter, names[i], parts.buttons[i], side, symbolColour, face.displayScale, depth,
                                      face.pressShrinks);
    }
}

// All sizes follow the icon size. At 64 the square is 47.36 wide, the badge 18.56 and its symbol
// 9.6, and the badge reaches 3.84 past the square's right edge and 2.56 below it.
void MusicTile::paintCompact(QPainter& painter, const QRectF& tile, const DockWidgetView::Face& face) const
{
    const double s = face.iconSize;
    QRectF square(0, 0, 0.74 * s, 0.74 * s);
    square.moveCenter(tile.center());
    // Without artwork the application's own icon fills the square. The angle is 0 because the
    // compact tile does not play the turn.
    if (!m_content.artwork.isNull())
        PlayerArtwork::paint(painter, square, m_content.artwork, face.accent, 0, face.displayScale);
    else
        painter.drawImage(square, face.icon);
    // Play or pause at the bottom trailing corner.
    QRectF badge(0, 0, 0.29 * s, 0.29 * s);
    badge.moveBottomRight(square.bottomRight() + QPointF(0.06 * s, 0.04 * s));
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(face.dark ? QColor(40, 40, 40, 230) : QColor(245, 245, 245, 230));
    painter.drawEllipse(badge);
    painter.restore();
    PlayerControl::drawSymbol(painter, playSymbol(m_content.playing), badge, 0.15 * s, tilePrimary(face.dark), face.displayScale);
}

// Both values go into a single arg() call, which replaces them in one pass; chained calls would
// also replace a "%2" that happened to be part of a title.
QString MusicTile::accessibilityValue() const
{
    if (!m_content.connected)
        return m_content.applicationName;
    if (m_content.artist.isEmpty())
        return m_content.title;
    //: The music tile read aloud: the track's title, then its artist.
    return QCoreApplication::translate("MusicTile", "%1, %2").arg(m_content.title, m_content.artist);
}

// The list grows with the state: opening the application is there in every state, connecting only
// while not connected, and the three playback actions only with a connected player that has a
// track.
QList<DockWidgetView::LiveBody::Action> MusicTile::actions() const
{
    QList<Action> list;
    // The actions capture this copy instead of the tile, so they still work after a newer tile has
    // replaced this one.
    const Controls controls = m_controls;
    list.append({QStringLiteral("MusicOpenApp"), tileText(openTitle), controls.open});
    if (!m_content.connected) {
        list.append({QStringLiteral("MusicConnect"), tileText(connectTitle), controls.connect});
        return list;
    }
    if (!m_content.hasTrack)
        return list;
    const std::array<QString, 3> names{QStringLiteral("MusicPreviousTrack"), QStringLiteral("MusicPlayPause"),
                                       QStringLiteral("MusicNextTrack")};
    for (int i = 0; i < 3; ++i)
        list.append({names[size_t(i)], tileText(buttonTitles[size_t(i)]), [controls, i] { controls.command(i); }});
    return list;
}

bool MusicTile::opensApplicationAt(const QRectF& body, const DockWidgetView::Face& face, const QPointF& point) const
{
    return layout(body, face).artwork.contains(point);
}

// An empty function means that no control lies at the point. That differs from the function that
// does nothing, which claims the click for a button row without a track.
std::function<void()> MusicTile::controlAt(const QRectF& body, const DockWidgetView::Face& face,
                                           const QPointF& point) const
{
    const Layout parts = layout(body, face);
    const Controls controls = m_controls;
    if (parts.artwork.contains(point))
        return controls.open;
    // This rectangle is empty while connected and the button rectangles are empty while not, so
    // the two cases cannot both match.
    if (parts.connect.contains(point))
        return controls.connect;
    for (int i = 0; i < 3; ++i) {
        if (!parts.buttons[size_t(i)].contains(point))
            continue;
        // A disabled row swallows the click rather than opening the card.
        if (!m_content.hasTrack)
            return [] {};
        return [controls, i] { controls.command(i); };
    }
    return {};
}

// The buttons are listed even without a track, when pressing them does nothing. The names are
// fixed identifiers and are not translated.
QList<std::pair<QString, QRectF>> MusicTile::controlRects(const QRectF& body, const DockWidgetView::Face& face) const
{
    const Layout parts = layout(body, face);
    if (!m_content.connected)
        return {{QStringLiteral("connect"), parts.connect}};
    return {{QStringLiteral("previousTrack"), parts.buttons[0]},
            {QStringLiteral("playPause"), parts.buttons[1]},
            {QStringLiteral("nextTrack"), parts.buttons[2]}};
}

// The connect line has no text of its own: over it, as over the title and artist, the player's
// error, status or name shows.
QString MusicTile::toolTipAt(const QRectF& body, const DockWidgetView::Face& face, const QPointF& point) const
{
    const Layout parts = layout(body, face);
    if (parts.artwork.contains(point))
        return tileText(openTitle);
    for (size_t i = 0; i < 3; ++i)
        if (parts.buttons[i].contains(point))
            return tileText(buttonTitles[i]);
    return m_content.tooltip;
}

std::optional<double> MusicTile::timelineInterval() const
{
    // Until the tile is laid out: a resting music tile is about 230 points
    // wide on a 2× display.
    return timelineIntervalFor(230, 2);
}

std::optional<double> MusicTile::timelineIntervalFor(double width, double backingScale) const
{
    // Without a clock, while paused or with the fill turned off, nothing moves by itself and no
    // repeated repaint is needed.
    if (!m_content.clock || !m_content.clock->playing || m_content.progressStyle == MusicProgressStyle::none)
        return std::nullopt;
    // Written as a negation so that a width that is not a number is caught as well. The fallback
    // calls back with a width of 230, so this goes one step deep at most.
    if (!(width > 0))
        return timelineInterval();
    return PlaybackProgress::tickInterval(m_content.clock->duration, width, backingScale);
}

PlayerArtwork::Drawn MusicTile::artworkDrawn(const DockWidgetView::FaceTransition* transition, double elapsed) const
{
    // A tile that is just appearing, or one that replaces another kind of body, has no earlier
    // artwork to turn from and shows its own at rest.
    const auto* earlier = transition && !transition->appearing
        ? dynamic_cast<const MusicTile*>(transition->liveFrom.get())
        : nullptr;
    if (!earlier)
        return {m_content.artwork, 0};
    const DockWidgetView::FaceTransition* interrupted = transition->interrupted.get();
    // The picture the cut-short change brought is still the one wanted: its turn goes on.
    if (interrupted && earlier->m_content.artwork.cacheKey() == m_content.artwork.cacheKey())
        return earlier->artworkDrawn(interrupted, interrupted->elapsed + elapsed);
    // The wanted picture is a different one, so the new turn starts from the picture and angle
    // that stood at the moment of the cut. Without a cut-short change it starts from the earlier
    // picture lying flat.
    const PlayerArtwork::Drawn from = interrupted ? earlier->artworkDrawn(interrupted, interrupted->elapsed)
                                                  : PlayerArtwork::Drawn{earlier->m_content.artwork, 0};
    return PlayerArtwork::changeTo(from, m_content.artwork, elapsed);
}

// Returns the playing state whose symbol is giving way and the seconds that change has run, or
// nothing once the symbol is at rest.
std::optional<std::pair<bool, double>> MusicTile::playReplacing(const DockWidgetView::FaceTransition* transition,
                                                                double elapsed) const
{
    const auto* earlier = transition && !transition->appearing
        ? dynamic_cast<const MusicTile*>(transition->liveFrom.get())
        : nullptr;
    if (!earlier)
        return std::nullopt;
    if (const DockWidgetView::FaceTransition* interrupted = transition->interrupted.get()) {
        // The symbol's change goes on; turned back half-way, it plays back
        // from where it stood (the change is the same both ways).
        if (earlier->m_content.playing == m_content.playing)
            return earlier->playReplacing(interrupted, interrupted->elapsed + elapsed);
        if (const auto cut = earlier->playReplacing(interrupted, interrupted->elapsed)) {
            // Mirrors the time already run. If the change takes 0.3 seconds and was cut at 0.1,
            // the way back starts at 0.2 and needs only 0.1 more, so the symbol does not jump. If
            // the earlier change had already finished, there is no cut and the plain case below
            // starts from zero.
            const double at = PlayerControl::replaceSeconds - cut->second + elapsed;
            return at < PlayerControl::replaceSeconds ? std::optional(std::pair(earlier->m_content.playing, at)) : std::nullopt;
        }
    }
    if (earlier->m_content.playing != m_content.playing && elapsed < PlayerControl::replaceSeconds)
        return std::pair(earlier->m_content.playing, elapsed);
    return std::nullopt;
}

std::optional<PlaybackProgress::Glide> MusicTile::progressGlide(const DockWidgetView::FaceTransition* transition,
                                                                double elapsed, double width) const
{
    const auto* earlier = transition ? dynamic_cast<const MusicTile*>(transition->liveFrom.get()) : nullptr;
    if (!earlier)
        return std::nullopt;
    // The glide starts from the earlier tile's clock, read at the time the transition began. The
    // fraction stays unset unless an interrupted change, handled below, had the edge somewhere
    // else.
    PlaybackProgress::Glide glide{earlier->m_content.clock, transition->timeFrom, elapsed, std::nullopt};
    if (const DockWidgetView::FaceTransition* interrupted = transition->interrupted.get()) {
        // A change that leaves the edge where it is lets a cut-short glide go on.
        if (!PlaybackProgress::glideSeconds(earlier->m_content.clock, m_content.clock))
            return earlier->progressGlide(interrupted, interrupted->elapsed + elapsed, width);
        // The edge was still gliding when it was cut, so its drawn place differs from what the
        // clock alone gives. That place is worked out through the earlier tile's own glide and
        // becomes the new starting point.
        glide.earlierFraction = PlaybackProgress::shownFraction(
            earlier->m_content.clock, transition->timeFrom,
            earlier->progressGlide(interrupted, interrupted->elapsed, width), width);
    }
    return glide;
}

// The artwork, the play symbol and the progress edge run side by side, so the longest one sets the
// length. Nothing is returned when none of them changes, or when the earlier body was no music
// tile.
std::optional<double> MusicTile::transitionFrom(const LiveBody& earlier) const
{
    const auto* tile = dynamic_cast<const MusicTile*>(&earlier);
    if (!tile)
        return std::nullopt;
    std::optional<double> seconds;
    // The first picture shows at once; a later one turns the square over.
    if (!tile->m_content.artwork.isNull() && tile->m_content.artwork.cacheKey() != m_content.artwork.cacheKey())
        seconds = PlayerArtwork::turnSeconds;
    // The button row exists only while connected, so a change of playing state without it has
    // nothing to animate.
    if (tile->m_content.playing != m_content.playing && m_content.connected)
        seconds = std::max(seconds.value_or(0.0), PlayerControl::replaceSeconds);
    if (m_content.progressStyle != MusicProgressStyle::none) {
        if (const std::optional<double> glide = PlaybackProgress::glideSeconds(tile->m_content.clock, m_content.clock))
            seconds = std::max(seconds.value_or(0.0), *glide);
    }
    return seconds;
}

} // namespace morvick
