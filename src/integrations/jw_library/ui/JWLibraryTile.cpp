/*
 * Paints a dock tile that shows a music video, an audio state or the day's text, and answers
 * clicks, tooltips and accessibility for it. make() copies the service's state into a Content
 * snapshot, and painting, hit testing and comparison work from that copy, so a change in the
 * service shows up only through a new tile. Video comes before audio, and audio before the day's
 * text. The video's painting, clicks and tooltips share one layout function, so the buttons react
 * where they are drawn. Commands travel back to the service through the transport callback, by
 * button index.
 */
#include "integrations/jw_library/ui/JWLibraryTile.h"

#include "dock/model/DockStore.h"
#include "integrations/jw_library/JWLibraryService.h"
#include "integrations/jw_library/PlaybackTimeText.h"
#include "integrations/media/ui/PlaybackProgress.h"
#include "integrations/media/ui/PlayerArtwork.h"
#include "widgets/framework/DockWidgetFonts.h"
#include "widgets/framework/DockWidgetMetrics.h"
#include "widgets/framework/ui/DockCardControls.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QPointer>
#include <QTextLayout>
#include <cmath>

namespace morvick {

namespace {

// Both inks pick white on dark and a dark tone on light. The secondary ink is translucent in both
// cases, so its contrast also depends on what lies behind the text.
QColor primaryInk(bool dark) { return dark ? QColor(255, 255, 255, 235) : QColor(0x1d, 0x1d, 0x1f); }
QColor secondaryInk(bool dark) { return dark ? QColor(255, 255, 255, 150) : QColor(0, 0, 0, 140); }

// Up to `maximumLines` lines of `text` in `width`, the last one elided.
QStringList wrappedLines(const QString& text, const QFont& font, double width, int maximumLines)
{
    // The result has one entry per laid-out line, so callers can take its size as the height of
    // the block in lines.
    QStringList lines;
    QTextLayout layout(text, font);
    layout.beginLayout();
    while (lines.size() < maximumLines) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // The width has to be set before textStart() and textLength() are read, because setting it
        // is what breaks the line. The floor of 1 keeps the width positive when the caller's space
        // has shrunk to nothing.
        line.setLineWidth(std::max(width, 1.0));
        lines.append(text.mid(line.textStart(), line.textLength()).trimmed());
        // When text is left over after the last allowed line, that line is rebuilt from its start
        // to the end of the text and then elided. For 90 characters broken at 40 and 80 with two
        // lines allowed, the second entry is made from characters 40 to 90, so the ellipsis stands
        // for everything cut. simplified() turns line breaks into spaces, since the result is
        // drawn as a single line.
        if (lines.size() == maximumLines && line.textStart() + line.textLength() < text.size())
            lines.last() = QFontMetricsF(font).elidedText(
                text.mid(line.textStart()).simplified(), Qt::ElideRight, std::max(width, 1.0));
    }
    layout.endLayout();
    return lines;
}

} // namespace

bool JWLibraryTile::Content::operator==(const Content& other) const
{
    // sameAs() rests on this, so a field that affects painting has to be compared here or a
    // changed tile passes as unchanged. Covers are compared by cache key and not by pixels: copies
    // of one image match cheaply, while the same picture loaded twice counts as different.
    return shows == other.shows && passage == other.passage && reference == other.reference && read == other.read
        && audioPlaying == other.audioPlaying && videoTitle == other.videoTitle
        && cover.cacheKey() == other.cover.cacheKey() && clock == other.clock && playing == other.playing
        && progressStyle == other.progressStyle && coverTint == other.coverTint;
}

// The transport may be empty; actions() and controlAt() test for that and then offer nothing.
JWLibraryTile::JWLibraryTile(Content content, Transport transport)
    : m_content(std::move(content)), m_transport(std::move(transport))
{
}

// The index runs from left to right over the buttons: 0 is previous, 1 is play or pause, and any
// other value is taken as next. The callback in make() and the name lists in actions() and
// paintVideo() use the same order, so they have to change together.
QString JWLibraryTile::transportTitle(int index)
{
    switch (index) {
    case 0:
        return QCoreApplication::translate("JWLibrary", "Previous Track");
    case 1:
        return QCoreApplication::translate("JWLibrary", "Play or Pause");
    default:
        return QCoreApplication::translate("JWLibrary", "Next Track");
    }
}

QString JWLibraryTile::loadingText()
{
    return QCoreApplication::translate("JWLibrary", "Loading daily text…");
}

// Fills in the passage, reference and read mark even when a video or audio takes over the tile;
// the compact tile still uses the read mark during audio. The progress style and cover tint are
// not set here, make() adds them.
JWLibraryTile::Content JWLibraryTile::content(const JWLibraryService& service, const QDate& today)
{
    Content content;
    if (const std::optional<JWLibraryReading>& reading = service.todayReading()) {
        content.passage = reading->passage();
        content.reference = reading->reference();
    } else {
        // Without a reading the passage stays empty, which the painting and the accessibility text
        // take as still loading. The date stands in for the reference meanwhile.
        content.reference = dayAndMonth(today, QLocale());
    }
    content.read = service.readDays().contains(JWLibraryLinks::dayKey(today));
    const JWMusicVideoService& videos = service.musicVideos();
    // A current video wins, and the audio monitor is asked only when there is none. Any audio
    // state other than none and playing ends up as idle, because audioPlaying is true for playing
    // alone.
    if (const std::optional<JWMusicVideo>& video = videos.current()) {
        content.shows = Shows::video;
        content.videoTitle = video->title;
        content.cover = videos.cover();
        content.clock = videos.clock();
        content.playing = videos.playing();
    } else if (service.audio().state() != JWLibraryAudioMonitor::State::none) {
        content.shows = Shows::audio;
        content.audioPlaying = service.audio().state() == JWLibraryAudioMonitor::State::playing;
    }
    return content;
}

std::shared_ptr<const DockWidgetView::LiveBody> JWLibraryTile::make(DockStore& store)
{
    JWLibraryService& service = store.jwLibrary();
    JWMusicVideoService* videos = &service.musicVideos();
    // The callback can be held longer than the service lives. QPointer turns null when the object
    // is destroyed, so a late click does nothing.
    QPointer<JWMusicVideoService> guard(videos);
    // The time is converted to local before the date is taken, so the day's text and its read mark
    // change at the user's midnight.
    Content shown = content(service, store.now().toLocalTime().date());
    shown.progressStyle = store.preferences().musicProgressStyle;
    // The tint is needed only for the progress fill, which paintBackground() leaves out for the
    // style none.
    if (shown.progressStyle != MusicProgressStyle::none)
        shown.coverTint = PlaybackProgress::cachedTintColor(shown.cover);
    return std::make_shared<JWLibraryTile>(std::move(shown), [guard](int index) {
        if (!guard)
            return;
        if (index == 0)
            guard->previous();
        else if (index == 1)
            guard->togglePlayPause();
        else
            guard->next();
    });
}

bool JWLibraryTile::sameAs(const LiveBody& other) const
{
    // A body of another type makes the cast null and counts as different. The transport is not
    // part of the comparison, as functions cannot be compared.
    const auto* tile = dynamic_cast<const JWLibraryTile*>(&other);
    return tile && tile->m_content == m_content;
}

void JWLibraryTile::paintBody(QPainter& painter, const QRectF& body, const DockWidgetView::Face& face) const
{
    switch (m_content.shows) {
    case Shows::video:
        paintVideo(painter, body, face);
        return;
    case Shows::audio:
        paintAudio(painter, body, face);
        return;
    case Shows::reading:
        paintReading(painter, body, face);
        return;
    }
}

void JWLibraryTile::paintReading(QPainter& painter, const QRectF& body, const DockWidgetView::Face& face) const
{
    const DockWidgetMetrics m = DockWidgetView::metrics(face);
    const QFont passageFont = DockWidgetFont{11, QFont::DemiBold, DockFontDesign::standard, true}.font(m);
    const QFont referenceFont = DockWidgetFont{10, QFont::Normal}.font(m);
    const double spacing = m.scaled(5);
    // The mark grows with the zoom but does not shrink below 13: a zoom of 1.5 gives 19.5, a zoom
    // of 0.8 still gives 13.
    const double check = (m.zoom > 1.001 ? 13 * m.zoom : 13);
    const QString passage = m_content.passage.isEmpty() ? loadingText() : m_content.passage;

    // Room for the mark is taken off before wrapping, so the text cannot run under it. With a body
    // 120 wide, a mark of 13 and a spacing of 5, the lines wrap at 102.
    const double textWidth = body.width() - (m_content.read ? check + spacing : 0);
    const QStringList lines = wrappedLines(passage, passageFont, textWidth, 2);
    const double lineHeight = QFontMetricsF(passageFont).height();
    const double referenceHeight = QFontMetricsF(referenceFont).height();
    const double blockHeight = lines.size() * lineHeight + spacing + referenceHeight;
    // Centres the block vertically. When it is taller than the body the offset stops at 0, so the
    // passage keeps its top and the overflow goes to the bottom.
    double y = body.top() + std::max(0.0, (body.height() - blockHeight) / 2);

    painter.save();
    painter.setFont(passageFont);
    painter.setPen(primaryInk(face.dark));
    double widest = 0;
    for (const QString& line : lines) {
        painter.drawText(QRectF(body.left(), y, textWidth, lineHeight), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, line);
        widest = std::max(widest, QFontMetricsF(passageFont).horizontalAdvance(line));
        y += lineHeight;
    }
    if (m_content.read) {
        const double side = check;
        // The mark sits right after the widest line, centred on the height of the passage. By now
        // y is below the last line: with two lines of 14 starting at 10, y is 38, the middle is
        // 24, and a mark of 13 starts at 17.5.
        const QRectF box(body.left() + std::min(widest, textWidth) + spacing,
            y - lines.size() * lineHeight / 2 - side / 2, side, side);
        // The symbol is rendered in device pixels and drawn into a box in logical units, so it
        // stays sharp: a side of 13 at a display scale of 2 asks for 26 pixels.
        const QImage symbol = dockCardSymbol(
            QStringLiteral("checkmark.circle.fill"), int(std::lround(side * face.displayScale)), face.accent);
        painter.drawImage(box, symbol);
    }
    y += spacing;
    painter.setFont(referenceFont);
    painter.setPen(secondaryInk(face.dark));
    // The reference may use the full body width, since the mark stands beside the passage only.
    painter.drawText(QRectF(body.left(), y, body.width(), referenceHeight), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
        QFontMetricsF(referenceFont).elidedText(m_content.reference, Qt::ElideRight, body.width()));
    painter.restore();
}

void JWLibraryTile::paintAudio(QPainter& painter, const QRectF& body, const DockWidgetView::Face& face) const
{
    const DockWidgetMetrics m = DockWidgetView::metrics(face);
    const QFont nameFont = DockWidgetFont{11, QFont::DemiBold}.font(m);
    const QFont stateFont = DockWidgetFont{10, QFont::Normal}.font(m);
    const double spacing = m.scaled(5);
    const double nameHeight = QFontMetricsF(nameFont).height();
    const double stateHeight = QFontMetricsF(stateFont).height();
    double y = body.top() + std::max(0.0, (body.height() - nameHeight - spacing - stateHeight) / 2);
    painter.save();
    painter.setFont(nameFont);
    painter.setPen(primaryInk(face.dark));
    painter.drawText(QRectF(body.left(), y, body.width(), nameHeight), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
        QCoreApplication::translate("JWLibrary", "JW Library"));
    y += nameHeight + spacing;
    const QColor ink = m_content.audioPlaying ? face.accent : secondaryInk(face.dark);
    // The symbol takes 80% of the state line's height and is centred on that line; the text beside
    // it starts after the symbol and a small gap, and loses the same amount of width.
    const double side = stateHeight * 0.8;
    const QImage symbol = dockCardSymbol(m_content.audioPlaying ? QStringLiteral("speaker.wave.2.fill") : QStringLiteral("pause.fill"),
        int(std::lround(side * face.displayScale)), ink);
    painter.drawImage(QRectF(body.left(), y + (stateHeight - side) / 2, side, side), symbol);
    painter.setFont(stateFont);
    painter.setPen(m_content.audioPlaying ? face.accent : secondaryInk(face.dark));
    painter.drawText(QRectF(body.left() + side + m.scaled(4), y, body.width() - side - m.scaled(4), stateHeight),
        Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
        m_content.audioPlaying ? QCoreApplication::translate("JWLibrary", "Playing")
                               : QCoreApplication::translate("JWLibrary", "Idle"));
    painter.restore();
}

// Places the artwork at the left and stacks title, optional time and button row beside it.
// paintVideo(), controlAt() and toolTipAt() must pass the same body and face to get matching
// rectangles.
JWLibraryTile::VideoLayout JWLibraryTile::videoLayout(const QRectF& body, const DockWidgetView::Face& face) const
{
    const DockWidgetMetrics m = DockWidgetView::metrics(face);
    VideoLayout layout;
    // The artwork is limited by the body's height, so a low tile gets a smaller square and leaves
    // more width for the text.
    const double side = std::min(m.scaled(48), body.height());
    layout.artwork = QRectF(body.left(), body.center().y() - side / 2, side, side);
    const double left = layout.artwork.right() + m.scaled(8);
    const double width = std::max(body.right() - left, 0.0);
    const double titleHeight = QFontMetricsF(DockWidgetFont{11, QFont::DemiBold}.font(m)).height();
    // Below a scale of 0.8 the time line is dropped. A height of 0 marks this, and layout.time
    // then stays empty, which paintVideo() checks before drawing.
    const double timeHeight = m.scale >= 0.8 ? QFontMetricsF(DockWidgetFont{9, QFont::Normal}.font(m)).height() : 0;
    const double rowHeight = WidgetActionIcon::minimumSize(m).height();
    // The gap above the time counts only when the time is shown. With a title of 14, a time of 11,
    // a row of 16 and gaps of 1 and 2, the total is 44; without the time it is 32.
    const double total = titleHeight + (timeHeight > 0 ? timeHeight + m.scaled(1) : 0) + m.scaled(2) + rowHeight;
    double y = body.center().y() - total / 2;
    layout.title = QRectF(left, y, width, titleHeight);
    y += titleHeight;
    if (timeHeight > 0) {
        layout.time = QRectF(left, y + m.scaled(1), width, timeHeight);
        y += timeHeight + m.scaled(1);
    }
    y += m.scaled(2);
    // The buttons split the width into thirds without gaps: from 60 with a width of 90 they start
    // at 60, 90 and 120. A point on a shared edge lies in both rectangles, and the callers' loops
    // give it to the left one.
    for (size_t index = 0; index < 3; ++index)
        layout.buttons[index] = QRectF(left + width * double(index) / 3, y, width / 3, rowHeight);
    return layout;
}

void JWLibraryTile::paintVideo(QPainter& painter, const QRectF& body, const DockWidgetView::Face& face) const
{
    const DockWidgetMetrics m = DockWidgetView::metrics(face);
    const VideoLayout parts = videoLayout(body, face);
    PlayerArtwork::paint(painter, parts.artwork, m_content.cover, face.accent, 0, face.displayScale);
    painter.save();
    const QFont titleFont = DockWidgetFont{11, QFont::DemiBold}.font(m);
    painter.setFont(titleFont);
    painter.setPen(primaryInk(face.dark));
    painter.drawText(parts.title, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
        QFontMetricsF(titleFont).elidedText(m_content.videoTitle, Qt::ElideRight, parts.title.width()));
    if (!parts.time.isEmpty() && m_content.clock) {
        QFont timeFont = DockWidgetFont{9, QFont::Normal}.font(m);
        timeFont.setStyleHint(QFont::Monospace);
        painter.setFont(timeFont);
        painter.setPen(secondaryInk(face.dark));
        // The face's own time is preferred, so the label and the fill in paintBackground() agree
        // on the moment; the system clock is only the fallback.
        const QDateTime at = face.time.isValid() ? face.time : QDateTime::currentDateTime();
        painter.drawText(parts.time, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
            PlaybackTimeText::label(*m_content.clock, at));
    }
    painter.restore();
    const QFont iconFont = WidgetActionIcon::font(m);
    // A font sized in pixels reports a point size of -1, so the pixel size is used then.
    const double symbol = iconFont.pointSizeF() > 0 ? iconFont.pointSizeF() : iconFont.pixelSize();
    const std::array<QString, 3> names{QStringLiteral("backward.end.fill"),
        m_content.playing ? QStringLiteral("pause.fill") : QStringLiteral("play.fill"), QStringLiteral("forward.end.fill")};
    for (size_t index = 0; index < 3; ++index)
        PlayerControl::drawSymbol(painter, names[index], parts.buttons[index],
            std::min(symbol, parts.buttons[index].height()), primaryInk(face.dark), face.displayScale);
}

void JWLibraryTile::paintBackground(QPainter& painter, const QRectF& frame, const DockWidgetView::Face& face) const
{
    // The fill belongs to a video with a progress style, and is left out when the face is drawn
    // inside a card.
    if (m_content.shows != Shows::video || m_content.progressStyle == MusicProgressStyle::none || face.inCard)
        return;
    // A glide needs an earlier tile that also showed a video, since its clock is the starting
    // point. Otherwise glide stays empty and the fill is drawn from the present clock alone.
    std::optional<PlaybackProgress::Glide> glide;
    if (face.transition) {
        if (const auto* earlier = dynamic_cast<const JWLibraryTile*>(face.transition->liveFrom.get());
            earlier && earlier->m_content.shows == Shows::video)
            glide = PlaybackProgress::Glide{earlier->m_content.clock, face.transition->timeFrom, face.transition->elapsed};
    }
    const QDateTime at = face.time.isValid() ? face.time : QDateTime::currentDateTime();
    PlaybackProgress::paint(painter, frame, PlaybackProgress::shownFraction(m_content.clock, at, glide, frame.width()),
                            progressTint(face.accent),
                            PlaybackProgress::cornerRadius(DockWidgetView::cornerRadius(face), frame.height(),
                                                           face.iconSize));
}

QColor JWLibraryTile::progressTint(const QColor& accent) const
{
    return PlaybackProgress::styleTint(m_content.progressStyle, m_content.coverTint, accent);
}

std::optional<double> JWLibraryTile::transitionFrom(const LiveBody& earlier) const
{
    const auto* tile = dynamic_cast<const JWLibraryTile*>(&earlier);
    if (!tile || tile->m_content.shows != Shows::video || m_content.shows != Shows::video
        || m_content.progressStyle == MusicProgressStyle::none || tile->m_content.clock == m_content.clock)
        return std::nullopt;
    // The face moves on each second for its time, about a point of fill:
    // that step shows at once; a new clock glides.
    return PlaybackProgress::readGlideSeconds;
}

QString JWLibraryTile::dayAndMonth(const QDate& date, const QLocale& locale)
{
    // The locale's short date says whether the month goes before the day.
    const QString shortFormat = locale.dateFormat(QLocale::ShortFormat);
    // A short format such as M/d/yy has the month at 0 and the day at 2, giving "MMM d"; dd.MM.yy
    // gives "d MMM". If either letter is missing, indexOf() returns -1 and the day goes first.
    const qsizetype month = shortFormat.indexOf(QLatin1Char('M'));
    const qsizetype day = shortFormat.indexOf(QLatin1Char('d'));
    const bool monthFirst = month >= 0 && day >= 0 && month < day;
    return locale.toString(date, monthFirst ? QStringLiteral("MMM d") : QStringLiteral("d MMM"));
}

std::optional<double> JWLibraryTile::timelineInterval() const
{
    // A playing video asks for an update each second to move its time and fill. A paused video, or
    // one without a clock, has nothing that moves and asks for none.
    if (m_content.shows == Shows::video)
        return m_content.clock && m_content.clock->playing ? std::optional(1.0) : std::nullopt;
    return 60.0;
}

QList<DockWidgetView::LiveBody::Action> JWLibraryTile::actions() const
{
    if (m_content.shows != Shows::video || !m_transport)
        return {};
    // The lambdas capture a copy of the function instead of this, so an action stays usable after
    // the tile has been replaced. controlAt() does the same.
    const Transport transport = m_transport;
    const std::array<QString, 3> names{
        QStringLiteral("JWPreviousTrack"), QStringLiteral("JWPlayPause"), QStringLiteral("JWNextTrack")};
    QList<Action> list;
    for (int index = 0; index < 3; ++index)
        list.append({names[size_t(index)], transportTitle(index), [transport, index] { transport(index); }});
    return list;
}

std::function<void()> JWLibraryTile::controlAt(const QRectF& body, const DockWidgetView::Face& face, const QPointF& point) const
{
    // Only the transport acts on its own; every other click opens the card.
    if (m_content.shows != Shows::video || !m_transport)
        return {};
    const VideoLayout parts = videoLayout(body, face);
    const Transport transport = m_transport;
    for (int index = 0; index < 3; ++index)
        if (parts.buttons[size_t(index)].contains(point))
            return [transport, index] { transport(index); };
    return {};
}

QString JWLibraryTile::toolTipAt(const QRectF& body, const DockWidgetView::Face& face, const QPointF& point) const
{
    if (m_content.shows != Shows::video)
        return {};
    const VideoLayout parts = videoLayout(body, face);
    for (int index = 0; index < 3; ++index)
        if (parts.buttons[size_t(index)].contains(point))
            return transportTitle(index);
    return {};
}

void JWLibraryTile::paintCompact(QPainter& painter, const QRectF& tile, const DockWidgetView::Face& face) const
{
    // Audio has no compact form of its own: only a video changes the picture, and both other cases
    // show the read mark or the book.
    if (m_content.shows == Shows::video) {
        QRectF square(0, 0, 0.74 * face.iconSize, 0.74 * face.iconSize);
        square.moveCenter(tile.center());
        PlayerArtwork::paint(painter, square, m_content.cover, face.accent, 0, face.displayScale);
        return;
    }
    // The compact tile keeps the read mark: a check when today is read, else a book.
    const double side = 0.42 * face.iconSize;
    // The sizes follow the icon size: for an icon of 50 the artwork is 37 wide and the symbol 21.
    // moveCenter() shifts the box without resizing it.
    QRectF box(0, 0, side, side);
    box.moveCenter(tile.center());
    const QImage symbol = dockCardSymbol(m_content.read ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("book"),
        int(std::lround(side * face.displayScale)), face.accent);
    painter.drawImage(box, symbol);
}

QString JWLibraryTile::accessibilityValue() const
{
    if (m_content.shows == Shows::video)
        return m_content.videoTitle;
    if (m_content.shows == Shows::audio)
        return QCoreApplication::translate("JWLibrary", "JW Library") + QStringLiteral(", ")
            + (m_content.audioPlaying ? QCoreApplication::translate("JWLibrary", "Playing")
                                      : QCoreApplication::translate("JWLibrary", "Idle"));
    // While loading, the spoken text is the loading message and the reference, which content() has
    // set to the date. The read state is spoken only together with a passage.
    if (m_content.passage.isEmpty())
        return loadingText() + QStringLiteral(", ") + m_content.reference;
    QString value = m_content.passage + QStringLiteral(", ") + m_content.reference;
    if (m_content.read)
        value += QStringLiteral(", ") + QCoreApplication::translate("JWLibrary", "Read");
    return value;
}

} // namespace morvick
