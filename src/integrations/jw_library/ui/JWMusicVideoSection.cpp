/*
 * Builds the music-video part of a card and keeps it in step with JWMusicVideoService. User
 * actions go to the service, and its changed signal comes back through refresh(), which recomputes
 * the filtered list, picks the page to show, updates the now-playing panel and rebuilds the rows
 * when their inputs differ. refreshProgress() derives the position from the service's clock,
 * driven by a one-second timer while a video plays. A seek is first held as a draft that overrides
 * the clock on screen, and reaches the service when finishSeeking() runs. The service is held
 * through a QPointer and checked before use, so the section can outlive it.
 */
#include "integrations/jw_library/ui/JWMusicVideoSection.h"

#include "integrations/jw_library/JWMusicVideoService.h"
#include "integrations/jw_library/PlaybackTimeText.h"
#include "integrations/jw_library/ui/JWCardPanel.h"
#include "integrations/media/ui/PlayerArtwork.h"
#include "widgets/framework/ui/DockCardAnchor.h"
#include "widgets/framework/ui/DockCardControls.h"
#include "widgets/framework/ui/DockCardLimitedLabel.h"
#include "widgets/framework/ui/DockCardStack.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <cmath>
#include <utility>

namespace morvick {

namespace {

// Shared by the rows and listHeight(), so the scroll area's height stays a sum of real row heights
// until its cap.
constexpr int videoRowHeight = 44;
// QSlider holds integers, so positions are scaled for finer steps than a second: 12.345 s is
// stored as 12345, and dividing by this double gives the seconds back.
constexpr double sliderSteps = 1000; // slider units per second

// One video of the list: a thumbnail place, the title, a speaker while it
// plays, and its length.
class JWVideoRow final : public QAbstractButton {
public:
    // A row is a snapshot: the video and both flags are fixed here, so a change of current video
    // or play state shows only once rebuildRows() makes new rows.
    JWVideoRow(JWMusicVideo video, bool current, bool playing, QPointer<JWMusicVideoService> videos, QWidget* parent)
        : QAbstractButton(parent), m_video(std::move(video)), m_current(current), m_playing(playing), m_videos(std::move(videos))
    {
        setFixedHeight(videoRowHeight);
        setCursor(Qt::PointingHandCursor);
        // A video without audio stays listed but cannot be clicked; paintEvent() drops the hover
        // fill and dims its title.
        setEnabled(m_video.audio.has_value());
        setAccessibleName(m_video.title);
        setAccessibleDescription(PlaybackTimeText::timeText(m_video.duration));
    }
    const JWMusicVideo& video() const { return m_video; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor text = palette().color(QPalette::WindowText);
        const QColor accent = DockCardEnvironment::of(this).accent;
        if (underMouse() && isEnabled()) {
            QColor hover = text;
            hover.setAlphaF(0.06f);
            painter.setPen(Qt::NoPen);
            painter.setBrush(hover);
            painter.drawRoundedRect(QRectF(rect()), 8, 8);
        }
        QColor thumb = text;
        thumb.setAlphaF(0.06f);
        // Centred in the row: with a height of 44 the 32-high box starts at 6. The faint fill
        // drawn into it stays visible until a picture is available.
        const QRectF thumbnail(0, (height() - 32) / 2.0, 56, 32);
        painter.setPen(Qt::NoPen);
        painter.setBrush(thumb);
        painter.drawRoundedRect(thumbnail, 6, 6);
        // Asked for when the row first shows, so only rows in view load theirs.
        const QImage picture = m_video.artwork && m_videos ? m_videos->thumbnail(*m_video.artwork) : QImage();
        if (!picture.isNull()) {
            QPainterPath clip;
            clip.addRoundedRect(thumbnail, 6, 6);
            painter.save();
            painter.setClipPath(clip);
            // Fills the box and lets the excess be clipped, so no bars appear: a 160 x 160 picture
            // becomes 56 x 56 and loses 12 at the top and 12 at the bottom.
            const QSizeF filled = QSizeF(picture.size()).scaled(thumbnail.size(), Qt::KeepAspectRatioByExpanding);
            QRectF target(QPointF(), filled);
            target.moveCenter(thumbnail.center());
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(target, picture);
            painter.restore();
        }

        QColor dim = text;
        dim.setAlphaF(0.55f);
        const QString length = PlaybackTimeText::timeText(m_video.duration);
        const QFont lengthFont = dockCardFont(10);
        const double lengthWidth = QFontMetricsF(lengthFont).horizontalAdvance(length);
        // The right edge of the free space, moved left as parts are placed. In a row 400 wide with
        // a length text of 30 it starts at 370; the speaker takes it to 347, and the title then
        // runs from 66 to 339.
        double right = width() - lengthWidth;
        painter.setFont(lengthFont);
        painter.setPen(dim);
        painter.drawText(QRectF(right, 0, lengthWidth, height()), Qt::AlignVCenter | Qt::AlignRight, length);
        if (m_current && m_playing) {
            const double side = 13;
            right -= side + 10;
            painter.drawPixmap(QRectF(right, (height() - side) / 2, side, side).toRect(),
                dockCardSymbolPixmap(QStringLiteral("speaker.wave.2.fill"), side, accent, this));
        }
        const QFont titleFont = dockCardFont(13, m_current ? QFont::DemiBold : QFont::Normal);
        painter.setFont(titleFont);
        QColor titleInk = m_current ? accent : text;
        if (!isEnabled())
            titleInk.setAlphaF(0.4f);
        painter.setPen(titleInk);
        // Clamped at zero because a narrow row could otherwise give the title a negative width.
        const QRectF titleBox(thumbnail.right() + 10, 0, std::max(0.0, right - 8 - thumbnail.right() - 10), height());
        painter.drawText(titleBox, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
            QFontMetricsF(titleFont).elidedText(m_video.title, Qt::ElideRight, titleBox.width()));
    }
    // The hover fill is decided from underMouse() while painting, so entering and leaving must
    // each ask for a repaint.
    void enterEvent(QEnterEvent* event) override
    {
        QAbstractButton::enterEvent(event);
        update();
    }
    void leaveEvent(QEvent* event) override
    {
        QAbstractButton::leaveEvent(event);
        update();
    }

private:
    JWMusicVideo m_video;
    bool m_current;
    bool m_playing;
    QPointer<JWMusicVideoService> m_videos;
};

// The artwork square of the now-playing panel.
class JWVideoArtwork final : public QLabel {
public:
    explicit JWVideoArtwork(QWidget* parent) : QLabel(parent) { setFixedSize(72, 72); }
    void setImage(const QImage& image)
    {
        // The cache key identifies the shared image data, not its pixels, so the comparison is
        // cheap. refresh() hands over the cover on each service change, and this avoids a repaint
        // when it is the same image.
        if (image.cacheKey() == m_image.cacheKey())
            return;
        m_image = image;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        PlayerArtwork::paint(painter, QRectF(rect()), m_image, DockCardEnvironment::of(this).accent, 0, devicePixelRatioF());
    }

private:
    QImage m_image;
};

// A transport button that answers a press: its symbol dims to 65 % and,
// where the dock allows motion, shrinks to 0.88 about its centre, easing
// out over 0.13 s each way.
class JWPressableButton final : public QToolButton {
public:
    JWPressableButton(bool animationsEnabled, QWidget* parent)
        : QToolButton(parent)
        , m_animationsEnabled(animationsEnabled)
    {
        m_press.setDuration(130);
        m_press.setEasingCurve(QEasingCurve::OutCubic);
        connect(&m_press, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            m_scale = value.toDouble();
            update();
        });
        // Qt also emits pressed and released when the pointer slides back onto or off a held
        // button, so the scale follows isDown(), which sets the opacity in paintEvent().
        connect(this, &QAbstractButton::pressed, this, [this] { pressTo(pressedScale); });
        connect(this, &QAbstractButton::released, this, [this] { pressTo(1.0); });
    }
    double symbolScale() const { return m_scale; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setOpacity(isDown() ? 0.65 : 1.0);
        // QIcon does not enlarge a pixmap to the requested size, so a 16-point symbol in a
        // 22-point icon stays 16. It is therefore centred by its own logical size, and scaling
        // about the translated origin keeps it centred as it shrinks.
        const QPixmap picture = icon().pixmap(iconSize(), devicePixelRatioF());
        const QSizeF side = picture.deviceIndependentSize();
        painter.translate(width() / 2.0, height() / 2.0);
        painter.scale(m_scale, m_scale);
        painter.drawPixmap(QPointF(-side.width() / 2, -side.height() / 2), picture);
    }

private:
    static constexpr double pressedScale = 0.88;

    // Runs from the current scale rather than from a fixed end, so a quick tap released at 0.94
    // grows back from 0.94 without a jump.
    void pressTo(double scale)
    {
        m_press.stop();
        // Looked up on each press, so the motion setting in force at that moment counts. Without a
        // card window or an anchor, motion is taken as allowed.
        const DockCardWindow* window = DockCardWindow::of(this);
        const bool reducesMotion = window && window->anchor() && window->anchor()->reducesMotion();
        if (!m_animationsEnabled || reducesMotion) {
            m_scale = 1.0; // dimmed only
            update();
            return;
        }
        m_press.setStartValue(m_scale);
        m_press.setEndValue(scale);
        m_press.start();
    }

    bool m_animationsEnabled;
    double m_scale = 1.0;
    QVariantAnimation m_press;
};

// The optional has three cases: absent gives a plain QToolButton, true a button that dims and
// shrinks, and false still a JWPressableButton, but one that only dims. The test below is for
// presence, not for the value.
QToolButton* transportButton(const QString& name, const QString& title, QWidget* parent,
    std::optional<bool> pressableWithAnimations = std::nullopt)
{
    auto* button = pressableWithAnimations ? new JWPressableButton(*pressableWithAnimations, parent) : new QToolButton(parent);
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setToolTip(title);
    button->setAccessibleName(title);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// Reduces text to a form in which case and accents no longer differ. Titles and queries must both
// pass through it, or an accented query would miss its own title.
QString foldedForSearch(const QString& text)
{
    // Decomposition splits an accented letter into its base and a combining mark, which the loop
    // then drops: "Café" becomes "Cafe" and finally "cafe". Precomposed letters would otherwise
    // pass the mark test with their accents intact.
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString folded;
    folded.reserve(decomposed.size());
    for (const QChar c : decomposed)
        if (c.category() != QChar::Mark_NonSpacing && c.category() != QChar::Mark_Enclosing
            && c.category() != QChar::Mark_SpacingCombining)
            folded.append(c);
    return folded.toCaseFolded();
}

} // namespace

bool JWMusicVideoSection::matches(const QString& title, const QString& query)
{
    const QString trimmed = query.trimmed();
    return trimmed.isEmpty() || foldedForSearch(title).contains(foldedForSearch(trimmed));
}

QList<JWMusicVideo> JWMusicVideoSection::filtered(const QList<JWMusicVideo>& videos, const QString& query)
{
    // A blank query hands back the same implicitly shared list, which skips folding each title and
    // makes the later comparison with m_rowsBuiltFor cheap.
    if (query.trimmed().isEmpty())
        return videos;
    QList<JWMusicVideo> kept;
    for (const JWMusicVideo& video : videos)
        if (matches(video.title, query))
            kept.append(video);
    return kept;
}

// Grows with the rows up to a cap, beyond which the list scrolls. Five rows need 220, so they get
// 220 without a current video and 200 with one; seven need 308 and get 280 or 200. The caller
// passes whether there is a current video, so a paused one also lowers the cap.
int JWMusicVideoSection::listHeight(int rows, bool playing) { return std::min(videoRowHeight * rows, playing ? 200 : 280); }

JWMusicVideoSection::JWMusicVideoSection(JWMusicVideoService& videos, bool animationsEnabled, QWidget* parent)
    : QWidget(parent), m_videos(&videos), m_animations(animationsEnabled)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    // Now playing.
    auto* nowPlaying = new JWCardPanel(12, this);
    m_nowPlaying = nowPlaying;
    nowPlaying->column()->setSpacing(12);
    auto* header = new QHBoxLayout;
    header->setSpacing(14);
    auto* artwork = new JWVideoArtwork(nowPlaying);
    m_artwork = artwork;
    header->addWidget(artwork);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(4);
    m_title = new DockCardLimitedLabel(2, nowPlaying);
    m_title->setObjectName(QStringLiteral("nowPlayingTitle"));
    m_title->setFont(dockCardFont(15, QFont::DemiBold));
    titles->addWidget(m_title);
    auto* artist = new QLabel(JWMusicVideoService::artistText(), nowPlaying);
    artist->setFont(dockCardFont(10));
    artist->setForegroundRole(QPalette::PlaceholderText);
    titles->addWidget(artist);
    titles->addStretch(1);
    header->addLayout(titles, 1);
    nowPlaying->column()->addLayout(header);

    m_progress = new QWidget(nowPlaying);
    auto* progress = new QVBoxLayout(m_progress);
    progress->setContentsMargins(0, 0, 0, 0);
    progress->setSpacing(4);
    m_slider = new QSlider(Qt::Horizontal, m_progress);
    m_slider->setObjectName(QStringLiteral("playbackPosition"));
    m_slider->setAccessibleName(tr("Playback position"));
    progress->addWidget(m_slider);
    auto* times = new QHBoxLayout;
    m_elapsed = new QLabel(m_progress);
    m_remaining = new QLabel(m_progress);
    for (QLabel* label : {m_elapsed, m_remaining}) {
        label->setFont(dockCardFont(10));
        label->setForegroundRole(QPalette::PlaceholderText);
    }
    times->addWidget(m_elapsed);
    times->addStretch(1);
    times->addWidget(m_remaining);
    progress->addLayout(times);
    nowPlaying->column()->addWidget(m_progress);
    // Emitted while the knob is held. Each move only replaces the draft; the seek itself waits for
    // the release, so the player is not asked to jump at each step.
    connect(m_slider, &QSlider::sliderMoved, this, [this](int value) { dragTo(value / sliderSteps); });
    // Dragging also triggers SliderMove, which is left to sliderMoved above; handling it here too
    // would process each drag step twice.
    connect(m_slider, &QSlider::actionTriggered, this, [this](int action) {
        // A click on the track or a key moves the knob without a drag.
        if (action != QAbstractSlider::SliderMove && action != QAbstractSlider::SliderNoAction)
            QTimer::singleShot(0, this, [this] {
                // Qt emits actionTriggered before it updates value(), so the read is deferred to
                // the next event-loop pass; read at once, it would give the position before the
                // key or click. If the knob is held by then, the draft waits for sliderReleased.
                dragTo(m_slider->value() / sliderSteps);
                if (!m_slider->isSliderDown())
                    finishSeeking();
            });
    });
    connect(m_slider, &QSlider::sliderReleased, this, [this] { finishSeeking(); });

    auto* transport = new QHBoxLayout;
    transport->setSpacing(20);
    transport->addStretch(1);
    m_shuffleToggle = transportButton(QStringLiteral("shuffleToggle"), tr("Shuffle"), nowPlaying);
    auto* previous = transportButton(QStringLiteral("previousTrack"), tr("Previous Track"), nowPlaying, m_animations);
    m_playPause = transportButton(QStringLiteral("playPause"), tr("Play or Pause"), nowPlaying, m_animations);
    auto* next = transportButton(QStringLiteral("nextTrack"), tr("Next Track"), nowPlaying, m_animations);
    auto* stop = transportButton(QStringLiteral("stopPlayback"), tr("Stop"), nowPlaying);
    for (QToolButton* button : {m_shuffleToggle, previous, m_playPause, next, stop})
        transport->addWidget(button);
    transport->addStretch(1);
    nowPlaying->column()->addLayout(transport);
    // Like the other transport buttons, this only calls the service. The icon changes when the
    // service reports the change and refresh() runs, so the buttons keep no state of their own.
    connect(m_shuffleToggle, &QToolButton::clicked, this, [this] {
        if (m_videos)
            m_videos->setShuffling(!m_videos->shuffling());
    });
    connect(previous, &QToolButton::clicked, this, [this] {
        if (m_videos)
            m_videos->previous();
    });
    connect(m_playPause, &QToolButton::clicked, this, [this] {
        if (m_videos)
            m_videos->togglePlayPause();
    });
    connect(next, &QToolButton::clicked, this, [this] {
        if (m_videos)
            m_videos->next();
    });
    connect(stop, &QToolButton::clicked, this, [this] {
        if (m_videos)
            m_videos->stop();
    });
    // These three symbols stay the same, so they are set once here. The shuffle and play symbols
    // depend on the service's state and are set from refresh().
    const QColor ink = palette().color(QPalette::WindowText);
    previous->setIcon(QIcon(dockCardSymbolPixmap(QStringLiteral("backward.end.fill"), 16, ink, this)));
    next->setIcon(QIcon(dockCardSymbolPixmap(QStringLiteral("forward.end.fill"), 16, ink, this)));
    stop->setIcon(QIcon(dockCardSymbolPixmap(QStringLiteral("stop.fill"), 13, palette().color(QPalette::PlaceholderText), this)));
    for (QToolButton* button : {previous, m_playPause, next})
        button->setIconSize(QSize(22, 22));
    column->addWidget(nowPlaying);

    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("playbackMessage"));
    m_message->setTextFormat(Qt::PlainText);
    m_message->setWordWrap(true);
    m_message->setFont(dockCardFont(10));
    column->addWidget(m_message);

    // Search.
    auto* searchRow = new QHBoxLayout;
    searchRow->setSpacing(8);
    m_search = new DockCardSearchField(tr("Search music videos"), this);
    searchRow->addWidget(m_search, 1);
    m_shuffle = new QPushButton(tr("Shuffle"), this);
    m_shuffle->setObjectName(QStringLiteral("shuffleAll"));
    m_shuffle->setDefault(true);
    searchRow->addWidget(m_shuffle);
    column->addLayout(searchRow);
    // Typing and calls from code share setQuery(), which keeps the stored query, the field and the
    // list together.
    connect(m_search, &DockCardSearchField::textChanged, this, [this](const QString& text) { setQuery(text); });
    // Passes no list, unlike a click on a row, which hands over the videos as filtered by the
    // search.
    connect(m_shuffle, &QPushButton::clicked, this, [this] {
        if (m_videos)
            m_videos->shuffleAll();
    });

    // The list or why there is none.
    m_contents = new QStackedWidget(this);
    m_scroll = new QScrollArea(m_contents);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_rows = new QWidget(m_scroll);
    m_rowsLayout = new QVBoxLayout(m_rows);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(0);
    m_scroll->setWidget(m_rows);
    // The pages must be added in the order of the Content enum, because refresh() uses the enum
    // value as the page index: list 0, noMatch 1, loading 2, unavailable 3.
    m_contents->addWidget(m_scroll);
    auto* noMatch = new JWCardPanel(0, m_contents);
    auto* noMatchText = new QLabel(tr("No music videos match your search."), noMatch);
    noMatchText->setAlignment(Qt::AlignCenter);
    noMatchText->setMinimumHeight(60);
    noMatchText->setFont(dockCardFont(10));
    noMatch->column()->addWidget(noMatchText);
    m_contents->addWidget(noMatch);
    auto* loading = JWCardPanel::loading(tr("Loading music videos…"), m_contents);
    m_contents->addWidget(loading);
    auto* unavailable = new JWCardPanel(14, m_contents);
    m_unavailable = new QLabel(unavailable);
    m_unavailable->setObjectName(QStringLiteral("videosUnavailable"));
    m_unavailable->setWordWrap(true);
    m_unavailable->setTextFormat(Qt::PlainText);
    m_unavailable->setFont(dockCardFont(10));
    unavailable->column()->addLayout(JWCardPanel::notice(m_unavailable, unavailable));
    auto* retry = new QPushButton(tr("Retry"), unavailable);
    retry->setObjectName(QStringLiteral("retryVideos"));
    retry->setFlat(true);
    retry->setFont(dockCardFont(11, QFont::Medium));
    unavailable->column()->addWidget(retry, 0, Qt::AlignLeft);
    connect(retry, &QPushButton::clicked, this, [this] {
        if (m_videos)
            m_videos->loadCatalogue(true);
    });
    m_contents->addWidget(unavailable);
    column->addWidget(m_contents);

    // Only the timing is set here. The handler that draws the frames depends on the two symbols
    // being swapped, so setPlaySymbol() connects it for each swap.
    m_playSwap.setDuration(200);
    m_playSwap.setStartValue(0.0);
    m_playSwap.setEndValue(1.0);
    m_playSwap.setEasingCurve(QEasingCurve::OutCubic);
    m_tick.setInterval(1000);
    m_tick.setTimerType(Qt::CoarseTimer);
    // Each tick works the position out again from the clock instead of adding a second, so the
    // drift of a coarse timer does not build up.
    connect(&m_tick, &QTimer::timeout, this, [this] { refreshProgress(); });
    connect(&videos, &Observable::changed, this, &JWMusicVideoSection::refresh);
    // Must come last: it uses the widgets created above, and it fills the section without waiting
    // for the service's first change.
    refresh();
}

void JWMusicVideoSection::setQuery(const QString& query)
{
    if (query == m_query)
        return;
    // Stored before the field is written, so a textChanged raised by setText() finds the query
    // unchanged and returns at the check above instead of refreshing twice.
    m_query = query;
    if (m_search->text() != query)
        m_search->setText(query);
    refresh();
}

QWidget* JWMusicVideoSection::searchField() const { return m_search->lineEdit(); }

// Called on each refresh, so an unchanged symbol returns early; otherwise an unrelated service
// change would restart a running swap.
void JWMusicVideoSection::setPlaySymbol(const QString& symbol)
{
    if (symbol == m_playSymbol)
        return;
    const QString before = std::exchange(m_playSymbol, symbol);
    const QColor ink = palette().color(QPalette::WindowText);
    const QPixmap to = dockCardSymbolPixmap(symbol, 22, ink, this);
    m_playSwap.stop();
    const DockCardWindow* window = DockCardWindow::of(this);
    const bool reducesMotion = window && window->anchor() && window->anchor()->reducesMotion();
    // With no earlier symbol, as on the first call, or while hidden, there is nothing to animate
    // from or nobody to see it. The swap was stopped above, so no late frame can replace the icon
    // set here.
    if (!m_animations || reducesMotion || before.isEmpty() || !isVisible()) {
        m_playPause->setIcon(QIcon(to));
        return;
    }
    // The old symbol shrinks and fades as the new one grows into its place.
    const QPixmap from = dockCardSymbolPixmap(before, 22, ink, this);
    // Removes the handler of the previous swap, which holds its own two pixmaps. Left connected,
    // it would keep drawing the older pair in turn with the new one.
    QObject::disconnect(&m_playSwap, nullptr, this, nullptr);
    connect(&m_playSwap, &QVariantAnimation::valueChanged, this, [this, from, to](const QVariant& value) {
        const double progress = value.toDouble();
        // Sized in device pixels and then given the symbol's pixel ratio, so drawing uses logical
        // units: at a ratio of 2, a frame of 44 pixels is drawn as 22 and stays sharp.
        QPixmap frame(to.size());
        frame.setDevicePixelRatio(to.devicePixelRatio());
        frame.fill(Qt::transparent);
        QPainter painter(&frame);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QSizeF side = to.deviceIndependentSize();
        const auto draw = [&](const QPixmap& picture, double opacity, double scale) {
            painter.save();
            painter.setOpacity(opacity);
            painter.translate(side.width() / 2, side.height() / 2);
            painter.scale(scale, scale);
            painter.drawPixmap(QPointF(-side.width() / 2, -side.height() / 2), picture);
            painter.restore();
        };
        // Halfway, at 0.5, both symbols have opacity 0.5 and scale 0.8. At 1 the old one is fully
        // transparent and the new one is at full size, so the last frame can stay as the icon.
        draw(from, 1 - progress, 1 - 0.4 * progress);
        draw(to, progress, 0.6 + 0.4 * progress);
        painter.end();
        m_playPause->setIcon(QIcon(frame));
    });
    m_playSwap.start();
}

bool JWMusicVideoSection::showsNowPlaying() const { return m_videos && m_videos->current().has_value(); }

// Brings the whole view in line with the service and the query, and can be called at any time.
// Once the service is gone it returns early and leaves the last view standing.
void JWMusicVideoSection::refresh()
{
    if (!m_videos)
        return;
    const JWMusicVideoService& videos = *m_videos;
    m_shown = filtered(videos.videos(), m_query);
    // A catalogue that is already there wins over loading and errors, so a reload does not take
    // the list away. An empty result then means the search found nothing, not that there are no
    // videos.
    if (!videos.videos().isEmpty())
        m_content = m_shown.isEmpty() ? Content::noMatch : Content::list;
    else
        m_content = videos.loading() ? Content::loading : Content::unavailable;
    showDockCardPage(m_contents, int(m_content));
    m_unavailable->setText(videos.error().value_or(JWMusicVideoService::failureMessage()));
    m_shuffle->setEnabled(!videos.videos().isEmpty());
    m_message->setText(videos.playbackMessage().value_or(QString()));
    m_message->setVisible(videos.playbackMessage().has_value());

    const std::optional<JWMusicVideo>& current = videos.current();
    m_nowPlaying->setVisible(current.has_value());
    if (current) {
        m_title->setFullText(current->title);
        // The member is typed QLabel because JWVideoArtwork is local to this source file. The cast
        // relies on the constructor storing exactly that class.
        static_cast<JWVideoArtwork*>(m_artwork)->setImage(videos.cover());
        const QColor accent = DockCardEnvironment::of(this).accent;
        m_shuffleToggle->setIcon(QIcon(dockCardSymbolPixmap(QStringLiteral("shuffle"), 13,
            videos.shuffling() ? accent : palette().color(QPalette::PlaceholderText), this)));
        setPlaySymbol(videos.playing() ? QStringLiteral("pause.fill") : QStringLiteral("play.fill"));
    }
    // Rebuilding destroys the row widgets, so it happens only when something a row displays has
    // changed. Other service changes, such as a new cover, keep the existing rows.
    if (m_shown != m_rowsBuiltFor || current != m_rowsCurrent || videos.playing() != m_rowsPlaying)
        rebuildRows();
    m_scroll->setFixedHeight(listHeight(int(m_shown.size()), current.has_value()));
    m_rows->update(); // thumbnails that arrived
    refreshProgress();
}

// First records what the rows are built from, which refresh() compares against next time. Anything
// new that a row takes as a fixed value needs to join that comparison, or rows would go stale.
void JWMusicVideoSection::rebuildRows()
{
    m_rowsBuiltFor = m_shown;
    m_rowsCurrent = m_videos->current();
    m_rowsPlaying = m_videos->playing();
    // Taking an item out of a layout deletes neither the item nor its widget, so both are deleted
    // here. The trailing stretch has no widget, and deleting null does nothing.
    while (QLayoutItem* item = m_rowsLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const JWMusicVideo& video : std::as_const(m_shown)) {
        // Comparing an empty optional with a video gives false, so without a current video no row
        // is marked.
        auto* row = new JWVideoRow(video, m_rowsCurrent == video, m_rowsPlaying, m_videos, m_rows);
        connect(row, &QAbstractButton::clicked, this, [this, video] {
            // The list as shown, filtered or not, becomes the queue.
            if (m_videos)
                m_videos->playFromList(video, m_shown);
        });
        m_rowsLayout->addWidget(row);
    }
    // Takes up spare height so that the rows stay together at the top. It also makes the layout
    // hold one item more than there are rows.
    m_rowsLayout->addStretch(1);
}

void JWMusicVideoSection::pressRow(int index)
{
    if (index < 0 || index >= m_rowsLayout->count())
        return;
    // The index just past the last row reaches the stretch, whose null widget fails the cast.
    // click() has no effect on a disabled button, so a row without audio ignores this as a real
    // press would.
    if (auto* row = qobject_cast<QAbstractButton*>(m_rowsLayout->itemAt(index)->widget()))
        row->click();
}

QString JWMusicVideoSection::elapsedText() const { return m_elapsed->text(); }
QString JWMusicVideoSection::remainingText() const { return m_remaining->text(); }

// Sets the timer, slider and time labels from one reading of the clock. Without a clock, or with a
// duration of zero, the progress area is hidden and the timer stopped.
void JWMusicVideoSection::refreshProgress()
{
    const std::optional<PlaybackClock> clock = m_videos ? m_videos->clock() : std::nullopt;
    const bool shows = clock && clock->duration > 0;
    m_progress->setVisible(shows);
    // The time moves on its own only while playing and nobody drags.
    const bool ticking = shows && clock->playing && !m_seekDraft;
    if (ticking && !m_tick.isActive())
        m_tick.start();
    else if (!ticking)
        m_tick.stop();
    if (!shows)
        return;
    const QDateTime now = QDateTime::currentDateTime();
    // The clock gives a position and the moment it was taken. Playing, with 30 s noted 5 s ago in
    // a 200 s video, the position is 35 and 165 remain; paused, it stays 30. A clock dated in the
    // future counts as no time passed, and the end caps the result.
    double elapsed = clock->playing ? std::max(0.0, double(clock->date.msecsTo(now)) / 1000.0) : 0.0;
    const double position = std::min(clock->position + elapsed, clock->duration);
    const double value = m_seekDraft.value_or(position);
    // While the knob is held, moving it from here would pull it from under the pointer. The labels
    // below still update and show the draft.
    if (!m_slider->isSliderDown()) {
        const QSignalBlocker blocker(m_slider);
        // The range is capped because the slider takes an int: at 1000 units a second, the largest
        // one covers about 24 days.
        m_slider->setRange(0, int(std::min(clock->duration * sliderSteps, double(INT_MAX))));
        m_slider->setValue(int(std::llround(std::clamp(value, 0.0, clock->duration) * sliderSteps)));
    }
    m_elapsed->setText(PlaybackTimeText::timeText(value));
    const double remaining = clock->duration - value;
    // Uses the true minus sign. Time left is held at zero, so a draft beyond the end does not show
    // a negative time behind it.
    m_remaining->setText(QStringLiteral("\u2212") + PlaybackTimeText::timeText(remaining > 0 ? remaining : 0));
}

// The draft takes precedence over the clock and stops the timer until finishSeeking() clears it,
// so each call needs that one to follow.
void JWMusicVideoSection::dragTo(double seconds)
{
    m_seekDraft = seconds;
    refreshProgress();
}

// Does nothing without a draft, as when the knob is pressed and released without moving, so such a
// press causes no seek.
void JWMusicVideoSection::finishSeeking()
{
    if (!m_seekDraft)
        return;
    const double target = std::max(0.0, *m_seekDraft);
    // Cleared before seeking, so a refresh set off by the seek already follows the clock. The last
    // call then restarts the timer if the video is playing, and without a player it simply returns
    // the display to the clock.
    m_seekDraft.reset();
    if (m_videos && m_videos->player())
        m_videos->seek(target);
    refreshProgress();
}

} // namespace morvick
