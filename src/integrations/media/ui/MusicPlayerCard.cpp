/*
 * Builds a card for one player, with artwork, track texts, seeking, transport, system volume,
 * favourite and messages, and keeps it in step with the media service. The constructor makes the
 * controls once; clicks go to the service as actions, and its changed signal leads to refresh,
 * which reads a new snapshot and sets the controls from it. Between changes a timer updates the
 * seek row on each whole second. While the user seeks, m_seekDraft stands in for the live position
 * until a command ends or the track changes.
 */
#include "integrations/media/ui/MusicPlayerCard.h"

#include "dock/model/DockStore.h"
#include "foundation/Clock.h"
#include "foundation/DesktopWords.h"
#include "foundation/Scheduler.h"
#include "integrations/media/MediaPlaybackService.h"
#include "integrations/media/ui/PlayerArtwork.h"
#include "system/audio_display/AudioDisplayServices.h"
#include "system/audio_display/AudioVolumeService.h"
#include "system/workspace/PermissionsCenter.h"
#include "widgets/framework/ui/DockCardAnchor.h"
#include "widgets/framework/ui/DockCardControls.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <cmath>

namespace morvick {

namespace {

// The frames of the transport buttons' labels.
constexpr QSize toggleFrame(25, 38);
constexpr QSize skipFrame(30, 50);
constexpr QSize playFrame(50, 50);

// The slider counts milliseconds; a length far beyond any track is cut
// before it becomes an integer.
constexpr double longestSeconds = 1'000'000;

// 61.5 seconds give 61500 ticks. Undefined, infinite, zero and negative lengths give 0, and the
// cap gives 1,000,000,000, which still fits a 32-bit integer.
int sliderTicks(double seconds)
{
    if (!std::isfinite(seconds) || seconds <= 0)
        return 0;
    return int(std::lround(std::min(seconds, longestSeconds) * 1000));
}

QLabel* textLabel(QWidget* parent, double points, QFont::Weight weight, const QColor& colour)
{
    auto* label = new QLabel(parent);
    label->setFont(dockCardFont(points, weight));
    // Titles come from the player, so one holding angle brackets must show as written and not be
    // read as rich text.
    label->setTextFormat(Qt::PlainText);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

// A wrapping line that stops after its second line.
void atMostTwoLines(QLabel* label)
{
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Measured from the font the label has now, so the font must be set first; a later change of
    // font would not move the limit.
    label->setMaximumHeight(int(std::ceil(2 * QFontMetricsF(label->font()).lineSpacing())));
}

// Whether the card around `widget` may move (animations on, no reduced motion).
bool cardMotionAllowed(const QWidget* widget)
{
    // A widget outside a card window, or in one without an anchor, does not move.
    const DockCardWindow* window = DockCardWindow::of(widget);
    return window && window->anchor() && window->anchor()->animationsAllowed();
}

} // namespace

// Draws the whole label into a pixmap. With a different symbol in `from`, it draws the moment
// `elapsed` seconds into the change from that symbol; otherwise it draws the symbol at rest.
QPixmap MusicPlayerCard::TransportLabel::render(const QWidget* widget, const std::optional<QString>& from,
                                                double elapsed) const
{
        const qreal dpr = widget ? widget->devicePixelRatioF() : 1.0;
        // Rounded up so the frame is covered: 25 by 38 points at a ratio of 1.5 make 38 by 57
        // pixels. Setting the ratio next lets all the drawing below stay in points.
        QPixmap pixmap(QSize(int(std::ceil(frame.width() * dpr)), int(std::ceil(frame.height() * dpr))));
        pixmap.setDevicePixelRatio(dpr);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box(QPointF(0, 0), QSizeF(frame));
        if (circle) {
            // The circle takes the shorter side and sits in the middle, so a frame that is not
            // square still gets a round one.
            const double side = std::min(box.width(), box.height());
            QRectF round(0, 0, side, side);
            round.moveCenter(box.center());
            painter.setPen(Qt::NoPen);
            painter.setBrush(*circle);
            painter.drawEllipse(round);
        }
        QRectF symbolBox = box;
        if (dot) {
            // The symbol and the 3-point dot, 3 points apart, centred together.
            const double top = box.center().y() - (points + 3 + 3) / 2;
            // In a frame 38 points high, a 14-point symbol runs from 9 to 23 and the dot from 26
            // to 29, which leaves 9 points free above and below.
            symbolBox = QRectF(box.left(), top, box.width(), points);
            painter.setPen(Qt::NoPen);
            painter.setBrush(*dot);
            painter.drawEllipse(QRectF(box.center().x() - 1.5, symbolBox.bottom() + 3, 3, 3));
        }
        if (from && *from != symbol)
            PlayerControl::drawReplacing(painter, *from, symbol, elapsed, symbolBox, points, colour, dpr, 0, false);
        else
            PlayerControl::drawSymbol(painter, symbol, symbolBox, points, colour, dpr);
        return pixmap;
}

// The artwork square, turning over when a new picture arrives.
class MusicPlayerCard::Artwork final : public QWidget {
public:
    explicit Artwork(QWidget* parent)
        : QWidget(parent)
    {
        setFixedSize(98, 98);
        m_turn = new QVariantAnimation(this);
        m_turn->setStartValue(0.0);
        // The end value and the duration come from the same constant, so the animated value is the
        // time since the start in seconds, which is what PlayerArtwork::turn takes.
        m_turn->setEndValue(PlayerArtwork::turnSeconds);
        m_turn->setDuration(int(PlayerArtwork::turnSeconds * 1000));
        connect(m_turn, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            // The angle changes with every frame, while the painted picture is swapped only from
            // the moment the turn shows its new side.
            const PlayerArtwork::Turn turn = PlayerArtwork::turn(value.toDouble());
            m_angle = turn.angle;
            if (turn.showsNew)
                m_displayed = m_image;
            update();
        });
        // Has no start value yet: setImage gives it the angle at which the square stands when it
        // has to straighten.
        m_straighten = new QVariantAnimation(this);
        m_straighten->setDuration(120);
        m_straighten->setEasingCurve(QEasingCurve::OutQuad);
        m_straighten->setEndValue(0.0);
        connect(m_straighten, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            m_angle = value.toDouble();
            update();
        });
    }
    // Compares the images' cache keys, not their pixels. Copies of one image count as the same,
    // but a picture decoded a second time counts as new; two null images are the same.
    static bool same(const QImage& one, const QImage& other)
    {
        return one.isNull() == other.isNull() && (one.isNull() || one.cacheKey() == other.cacheKey());
    }
    void setImage(const QImage& image, bool animated)
    {
        // refresh passes the artwork on every change of the service, so a repeated picture must
        // not start the turn again.
        if (same(image, m_image))
            return;
        m_image = image;
        // Where an interrupted turn stood: still turning the shown picture away.
        const bool turningAway = m_turn->state() == QAbstractAnimation::Running
            && !PlayerArtwork::turn(m_turn->currentValue().toDouble()).showsNew;
        // Kept because start below rewinds the animation to its beginning.
        const int turnedFor = m_turn->currentTime();
        m_turn->stop();
        m_straighten->stop();
        // The first picture, and every change without motion, shows at once.
        if (!animated || m_displayed.isNull()) {
            m_displayed = image;
            m_angle = 0;
            update();
            return;
        }
        // The picture shown is wanted again: the square only straightens.
        if (same(image, m_displayed)) {
            // The turn was stopped above, so the way back begins at the angle it reached and
            // nothing jumps.
            m_straighten->setStartValue(m_angle);
            m_straighten->start();
            return;
        }
        // A newer picture before the swap: the shown one goes on turning away.
        m_turn->start();
        // A turn broken off at 100 ms goes on from 100 ms with the newer picture as its target.
        // One that already showed its new side begins again from the start.
        if (turningAway)
            m_turn->setCurrentTime(turnedFor);
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        PlayerArtwork::paint(painter, QRectF(rect()), m_displayed, DockCardEnvironment::of(this).accent, m_angle,
                             devicePixelRatioF());
    }

private:
    // The picture last asked for. m_displayed is the one painted, and it lags behind until a turn
    // reaches its new side.
    QImage m_image;
    QImage m_displayed;
    double m_angle = 0;
    QVariantAnimation* m_turn = nullptr;
    QVariantAnimation* m_straighten = nullptr;
};

MusicPlayerCard::MusicPlayerCard(const DockApplication& application, DockStore& store, QWidget* parent)
    : QWidget(parent)
    , m_application(application)
    , m_store(store)
    , m_media(store.media())
{
    const DockCardEnvironment environment = DockCardEnvironment::of(parent ? parent : this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(18);

    // Header: artwork, title, artist, album.
    auto* header = new QHBoxLayout;
    header->setSpacing(16);
    m_artwork = new Artwork(this);
    header->addWidget(m_artwork, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(5);
    m_title = textLabel(this, 17 * 0.75, QFont::DemiBold, environment.primary());
    m_title->setObjectName(QStringLiteral("trackTitle"));
    m_title->setWordWrap(true);
    atMostTwoLines(m_title);
    m_artist = textLabel(this, 12 * 0.75, QFont::Normal, environment.secondary());
    m_artist->setObjectName(QStringLiteral("trackArtist"));
    m_album = textLabel(this, 10 * 0.75, QFont::Normal, environment.tertiary());
    m_album->setObjectName(QStringLiteral("trackAlbum"));
    m_album->setWordWrap(true);
    atMostTwoLines(m_album);
    texts->addWidget(m_title);
    texts->addWidget(m_artist);
    texts->addWidget(m_album);
    header->addLayout(texts, 1);
    layout->addLayout(header);

    // Holds everything that needs a connected player, so that refresh can hide it in one step and
    // show the connect button instead.
    m_controls = new QWidget(this);
    auto* controls = new QVBoxLayout(m_controls);
    controls->setContentsMargins(0, 0, 0, 0);
    controls->setSpacing(18);

    // Seeking.
    m_seek = new QWidget(m_controls);
    auto* seek = new QVBoxLayout(m_seek);
    seek->setContentsMargins(0, 0, 0, 0);
    seek->setSpacing(4);
    m_seekSlider = new QSlider(Qt::Horizontal, m_seek);
    m_seekSlider->setObjectName(QStringLiteral("seekSlider"));
    m_seekSlider->setAccessibleName(tr("Playback position"));
    seek->addWidget(m_seekSlider);
    auto* times = new QHBoxLayout;
    m_elapsed = textLabel(m_seek, 10 * 0.75, QFont::Normal, environment.secondary());
    m_remaining = textLabel(m_seek, 10 * 0.75, QFont::Normal, environment.secondary());
    m_elapsed->setObjectName(QStringLiteral("elapsedTime"));
    m_remaining->setObjectName(QStringLiteral("remainingTime"));
    times->addWidget(m_elapsed);
    times->addStretch(1);
    times->addWidget(m_remaining);
    seek->addLayout(times);
    controls->addWidget(m_seek);
    // Becomes null when the card is destroyed. The slots below test it before they touch a member.
    QPointer<MusicPlayerCard> self(this);
    connect(m_seekSlider, &QSlider::sliderMoved, this, [self](int value) {
        if (!self)
            return;
        // Ticks back to seconds, so 61500 becomes 61.5. The drag only moves the draft and the
        // texts; the player hears of it once, on release.
        self->m_seekDraft = value / 1000.0;
        self->refreshSeek();
    });
    connect(m_seekSlider, &QSlider::sliderReleased, this, [self] {
        if (self)
            self->commitSeek();
    });

    // Transport.
    m_transport = new QWidget(m_controls);
    auto* transport = new QHBoxLayout(m_transport);
    transport->setContentsMargins(0, 0, 0, 0);
    transport->setSpacing(20);
    transport->addStretch(1);
    m_shuffle = addTransportButton(QStringLiteral("shuffle"), tr("Shuffle"), toggleFrame, false);
    m_previous = addTransportButton(QStringLiteral("previous"), tr("Previous Track"), skipFrame, true);
    m_playPause = addTransportButton(QStringLiteral("playPause"), tr("Play or Pause"), playFrame, true);
    m_next = addTransportButton(QStringLiteral("next"), tr("Next Track"), skipFrame, true);
    m_repeat = addTransportButton(QStringLiteral("repeat"), tr("Repeat"), toggleFrame, false);
    m_playTurn = new QVariantAnimation(this);
    m_playTurn->setStartValue(0.0);
    m_playTurn->setEndValue(PlayerControl::replaceSeconds);
    m_playTurn->setDuration(int(PlayerControl::replaceSeconds * 1000));
    // Draws each frame of the change between play and pause. refresh sets m_playFrom and
    // m_playLabel before it starts the animation.
    connect(m_playTurn, &QVariantAnimation::valueChanged, this, [self](const QVariant& value) {
        if (self && self->m_playLabel)
            self->m_playPause->setIcon(
                QIcon(self->m_playLabel->render(self, self->m_playFrom, value.toDouble())));
    });
    for (QToolButton* button : {m_shuffle, m_previous, m_playPause, m_next, m_repeat})
        transport->addWidget(button);
    transport->addStretch(1);
    controls->addWidget(m_transport);
    // Each slot takes its own copy of this, so it outlives the constructor. The player is looked
    // up at the time of the click.
    const auto perform = [self](MediaPlaybackService::Action action) {
        if (self)
            self->m_media.perform(self->player(), std::move(action));
    };
    connect(m_previous, &QToolButton::clicked, this,
            [perform] { perform(MediaPlaybackService::runPlayerCommand(MediaPlayerCommand::previous)); });
    connect(m_playPause, &QToolButton::clicked, this,
            [perform] { perform(MediaPlaybackService::runPlayerCommand(MediaPlayerCommand::playPause)); });
    connect(m_next, &QToolButton::clicked, this,
            [perform] { perform(MediaPlaybackService::runPlayerCommand(MediaPlayerCommand::next)); });
    // The request is the opposite of what the snapshot says, not of the button's checked state,
    // which the click itself has already flipped. Off and unknown both compare unequal to true and
    // would ask for on, though refresh disables the button while the value is unknown. Repeat and
    // favourite work the same way.
    connect(m_shuffle, &QToolButton::clicked, this, [self, perform] {
        if (self)
            perform(MediaPlaybackService::applySetting(
                {MediaPlayerSetting::Shuffle{self->snapshot().shuffle != true}}));
    });
    connect(m_repeat, &QToolButton::clicked, this, [self, perform] {
        if (self)
            perform(MediaPlaybackService::applySetting(
                {MediaPlayerSetting::RepeatTrack{self->snapshot().repeating != true}}));
    });

    // The system's output volume.
    auto* volume = new QVBoxLayout;
    volume->setSpacing(5);
    auto* volumeRow = new QHBoxLayout;
    volumeRow->setSpacing(10);
    auto* low = new QLabel(m_controls);
    low->setPixmap(dockCardSymbolPixmap(QStringLiteral("speaker.fill"), 11, environment.secondary(), this));
    auto* high = new QLabel(m_controls);
    high->setPixmap(dockCardSymbolPixmap(QStringLiteral("speaker.wave.3.fill"), 11, environment.secondary(), this));
    m_volumeSlider = new QSlider(Qt::Horizontal, m_controls);
    m_volumeSlider->setObjectName(QStringLiteral("outputVolume"));
    m_volumeSlider->setRange(0, 100);
    m_volumeSlider->setAccessibleName(tr("Output Volume"));
    volumeRow->addWidget(low);
    volumeRow->addWidget(m_volumeSlider, 1);
    volumeRow->addWidget(high);
    volume->addLayout(volumeRow);
    m_volumeCaption = textLabel(m_controls, 10 * 0.75, QFont::Normal, environment.secondary());
    m_volumeCaption->setAlignment(Qt::AlignCenter);
    volume->addWidget(m_volumeCaption);
    controls->addLayout(volume);
    // Without audio hardware m_audio stays empty; refresh then disables the slider and says that
    // the device controls the volume.
    if (AudioHardware* hardware = AudioDisplayServices::shared().audio) {
        m_audio = std::make_unique<AudioVolumeService>(*hardware, AudioDisplayServices::shared().externalVolume);
        connect(m_audio.get(), &Observable::changed, this, [self] {
            if (self)
                self->refresh();
        });
    }
    // This signal also comes when refresh moves the slider to the system's volume. Sending only
    // while the handle is held keeps that value from being echoed back to the system.
    connect(m_volumeSlider, &QSlider::valueChanged, this, [self](int value) {
        if (self && self->m_audio && self->m_volumeSlider->isSliderDown())
            self->m_audio->setVolume(value / 100.0);
    });
    // Covers keys and clicks beside the handle, where the slider is not held. Qt emits this signal
    // before the slider's value changes, so the new value is read one turn of the event loop
    // later.
    connect(m_volumeSlider, &QSlider::actionTriggered, this, [self](int) {
        if (self && self->m_audio && !self->m_volumeSlider->isSliderDown())
            QTimer::singleShot(0, self, [self] {
                if (self)
                    self->m_audio->setVolume(self->m_volumeSlider->value() / 100.0);
            });
    });

    // Favourite, for every player but Spotify.
    m_favoriteDivider = new DockCardRowDivider(m_controls);
    controls->addWidget(m_favoriteDivider);
    m_favorite = new QToolButton(m_controls);
    m_favorite->setObjectName(QStringLiteral("favorite"));
    m_favorite->setAutoRaise(true);
    m_favorite->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_favorite->setFont(dockCardFont(10 * 0.75));
    controls->addWidget(m_favorite, 0, Qt::AlignHCenter);
    connect(m_favorite, &QToolButton::clicked, this, [self, perform] {
        if (self)
            perform(MediaPlaybackService::applySetting(
                {MediaPlayerSetting::Favorite{self->snapshot().favorite != true}}));
    });
    layout->addWidget(m_controls);

    m_connect = new QPushButton(tr("Connect Player"), this);
    m_connect->setObjectName(QStringLiteral("connectPlayer"));
    m_connect->setDefault(true);
    layout->addWidget(m_connect, 0, Qt::AlignHCenter);
    connect(m_connect, &QPushButton::clicked, this, [self] {
        if (!self)
            return;
        // The consent prompt, when one comes, shows in front of the dock.
        self->activateWindow();
        self->m_media.connect(self->player(), true);
    });

    // The message, with what the user can do about it.
    m_messageBox = new QWidget(this);
    auto* message = new QVBoxLayout(m_messageBox);
    message->setContentsMargins(0, 0, 0, 0);
    message->setSpacing(8);
    auto* messageRow = new QHBoxLayout;
    auto* mark = new QLabel(m_messageBox);
    mark->setPixmap(
        dockCardSymbolPixmap(QStringLiteral("exclamationmark.circle"), 10, environment.secondary(), this));
    messageRow->addWidget(mark, 0, Qt::AlignTop);
    m_message = textLabel(m_messageBox, 10 * 0.75, QFont::Normal, environment.secondary());
    m_message->setObjectName(QStringLiteral("playerMessage"));
    m_message->setWordWrap(true);
    messageRow->addWidget(m_message, 1);
    message->addLayout(messageRow);
    auto* buttons = new QHBoxLayout;
    auto* retry = new QToolButton(m_messageBox);
    retry->setObjectName(QStringLiteral("tryAgain"));
    retry->setAutoRaise(true);
    retry->setText(tr("Try Again"));
    m_openSettings = new QToolButton(m_messageBox);
    m_openSettings->setObjectName(QStringLiteral("openSystemSettings"));
    m_openSettings->setAutoRaise(true);
    m_openSettings->setText(desktopWords() == DesktopWords::thisDesktop ? tr("Open Settings")
                                                                         : tr("Open System Settings"));
    buttons->addWidget(retry);
    buttons->addWidget(m_openSettings);
    buttons->addStretch(1);
    message->addLayout(buttons);
    layout->addWidget(m_messageBox);
    connect(retry, &QToolButton::clicked, this, [self] {
        if (self)
            self->m_media.retry(self->player());
    });
    connect(m_openSettings, &QToolButton::clicked, this, [self] {
        if (self)
            self->m_store.permissions().openPrivacySettings(QStringLiteral("Automation"));
    });

    m_ticker = new QTimer(this);
    m_ticker->setSingleShot(true);
    m_ticker->setTimerType(Qt::PreciseTimer);
    // Each tick arms the next one. The chain ends when refresh stops the timer because nothing
    // plays or the track has no length.
    connect(m_ticker, &QTimer::timeout, this, [self] {
        if (!self)
            return;
        self->refreshSeek();
        self->startTicking();
    });
    connect(&m_media, &Observable::changed, this, [self] {
        if (self)
            self->refresh();
    });
    // Taken before the first refresh, so that it compares with the present state and does not see
    // a track change.
    m_wasCommanding = m_media.isCommanding(player());
    m_trackID = snapshot().trackID;
    // The output is followed once every control stands: starting reports at once.
    if (m_audio)
        m_audio->start();
    refresh();
}

MusicPlayerCard::~MusicPlayerCard()
{
    if (m_audio)
        m_audio->stop();
}

QWidget* MusicPlayerCard::make(const DockApplication& application, DockStore& store, QWidget* parent)
{
    return new MusicPlayerCard(application, store, parent);
}

// An application without a bundle identifier is looked up under the empty name.
QString MusicPlayerCard::player() const
{
    return m_application.bundleIdentifier.value_or(QString());
}

MediaPlaybackSnapshot MusicPlayerCard::snapshot() const
{
    return m_media.snapshot(player());
}

// Fractions are cut and minutes do not roll over into hours: 125.9 gives 2:05 and 3725 gives
// 62:05. Undefined, infinite and negative times give 0:00.
QString MusicPlayerCard::timeString(double seconds)
{
    if (!std::isfinite(seconds) || seconds < 0)
        seconds = 0;
    // Far beyond any track, but still a whole number of seconds.
    const qint64 whole = qint64(std::min(seconds, 1e15));
    return QString::asprintf("%lld:%02lld", whole / 60, whole % 60);
}

// The first that applies wins: an error hides a status, and either hides the note about the cover.
// With none of them refresh hides the message box.
std::optional<QString> MusicPlayerCard::message(const MediaPlaybackService& media, const QString& player)
{
    if (const QString error = media.playerErrors().value(player); !error.isEmpty())
        return error;
    if (const QString status = media.statusMessages().value(player); !status.isEmpty())
        return status;
    if (media.artworkUnavailable().contains(player))
        //: Artwork failure
        return tr("Cover unavailable. Try again.");
    return std::nullopt;
}

QToolButton* MusicPlayerCard::addTransportButton(const QString& name, const QString& title, QSize frame, bool round)
{
    auto* button = new QToolButton(this);
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setToolTip(title);
    button->setAccessibleName(title);
    button->setIconSize(frame);
    button->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; padding: 0; }"));
    // Previous, play and next take clicks inside their circle only.
    if (round) {
        const int side = std::min(frame.width(), frame.height());
        // The skip frame of 30 by 50 gets a circle 30 wide that starts 10 down, and the play frame
        // one that fills it. The mask clips the drawing as well as the clicks.
        button->setMask(QRegion((frame.width() - side) / 2, (frame.height() - side) / 2, side, side, QRegion::Ellipse));
    }
    PlayerControl::applyPressFeedback(button);
    // The label is the whole button: no margin around the frame.
    button->setFixedSize(frame);
    return button;
}

void MusicPlayerCard::setLabel(QToolButton* button, const TransportLabel& label)
{
    button->setIcon(QIcon(label.render(this)));
}


void MusicPlayerCard::commitSeek()
{
    // A release without a move sends nothing.
    if (!m_seekDraft)
        return;
    // The draft is kept after sending, so the slider stays where it was dropped until refresh sees
    // the command end. Clearing it here would show the old position again in the meantime.
    m_media.perform(player(), MediaPlaybackService::applySetting({MediaPlayerSetting::Position{*m_seekDraft}}));
}

void MusicPlayerCard::startTicking()
{
    // The time moves on whole seconds, as the clock's do.
    const int intoSecond = m_store.scheduler().clock().now().time().msec();
    // A quarter of a second past a whole one, it waits 750 ms. The wait lies between 1 and 1000
    // ms, so the timer never fires without a pause, and measuring anew each time keeps delays from
    // adding up.
    m_ticker->start(1000 - intoSecond);
}

void MusicPlayerCard::refreshSeek()
{
    const MediaPlaybackSnapshot shown = snapshot();
    // An undefined, infinite or negative length becomes 0, which also holds the elapsed time at 0
    // below.
    const double duration = std::isfinite(shown.duration) ? std::max(shown.duration, 0.0) : 0;
    const double live = m_media.position(player(), m_store.scheduler().clock().now());
    const double elapsed = std::min(m_seekDraft.value_or(live), duration);
    // The range is set before the value, since a slider cuts its value to the range it has. At
    // least one second keeps the range from being empty when the length is unknown.
    m_seekSlider->setRange(0, sliderTicks(std::max(duration, 1.0)));
    // While the user holds the handle it belongs to the pointer; only the texts follow.
    if (!m_seekSlider->isSliderDown())
        m_seekSlider->setValue(sliderTicks(elapsed));
    m_elapsed->setText(timeString(elapsed));
    // Both times are cut to whole seconds on their own, so they can add up to one second less than
    // the length: at 65.5 of 200 seconds they read 1:05 and 2:14.
    m_remaining->setText(QChar(0x2212) + timeString(std::max(duration - elapsed, 0.0)));
}

void MusicPlayerCard::refresh()
{
    const QString id = player();
    const MediaPlaybackSnapshot shown = snapshot();
    const DockCardEnvironment environment = DockCardEnvironment::of(this);
    const bool animated = m_store.preferences().animationsEnabled;

    // A finished command or a new track lets go of what the user dragged.
    const bool commanding = m_media.isCommanding(id);
    // Only the step from commanding to idle drops the draft. A refresh for another reason in the
    // middle of a drag, such as a change of the output volume, leaves it alone.
    if (m_wasCommanding && !commanding)
        m_seekDraft.reset();
    m_wasCommanding = commanding;
    if (shown.trackID != m_trackID) {
        m_seekDraft.reset();
        m_trackID = shown.trackID;
    }

    m_artwork->setImage(m_media.artworks().value(id), animated);
    m_title->setText(shown.trackID.isEmpty() ? m_application.name : shown.title);
    m_artist->setText(shown.artist);
    m_album->setText(shown.album);
    m_album->setVisible(!shown.album.isEmpty());

    const bool connected = m_media.connected().contains(id);
    m_controls->setVisible(connected);
    m_connect->setVisible(!connected);
    // A length of 0 or an undefined one fails the comparison, and the seek row goes.
    m_seek->setVisible(shown.duration > 0);
    refreshSeek();
    if (m_media.playing().value(id, false) && shown.duration > 0) {
        if (!m_ticker->isActive())
            startTicking();
    } else {
        m_ticker->stop();
    }

    const bool hasTrack = !shown.trackID.isEmpty();
    m_transport->setEnabled(hasTrack);
    const QColor primary = environment.primary();
    setLabel(m_previous, {QStringLiteral("backward.end.fill"), 18, skipFrame, primary, {}, {}});
    setLabel(m_next, {QStringLiteral("forward.end.fill"), 18, skipFrame, primary, {}, {}});
    QColor faintAccent = environment.accent;
    faintAccent.setAlphaF(0.15f);
    // A player missing from the map has no known state. It gets the play symbol, as only a
    // definite true shows pause.
    const std::optional<bool> playing
        = m_media.playing().contains(id) ? std::optional(m_media.playing().value(id)) : std::nullopt;
    TransportLabel play{playing == true ? QStringLiteral("pause.fill") : QStringLiteral("play.fill"), 24, playFrame,
                        primary, faintAccent, {}};
    // Play gives way to pause (and back) as the player's state changes.
    if (!m_playLabel || m_playLabel->symbol != play.symbol) {
        // The first refresh has no earlier label, so there is nothing to turn from and the symbol
        // is set at once.
        m_playFrom = m_playLabel ? std::optional(m_playLabel->symbol) : std::nullopt;
        m_playLabel = play;
        m_playTurn->stop();
        // Motion needs both the user's preference and a card window that permits it.
        if (m_playFrom && m_store.preferences().animationsEnabled && cardMotionAllowed(this))
            m_playTurn->start();
        else
            setLabel(m_playPause, play);
    } else {
        // The symbol is the same but the colours may differ, so the label is stored anyway. A
        // running turn picks it up with its next frame; setting the icon here would cut into the
        // motion.
        m_playLabel = play;
        if (m_playTurn->state() != QAbstractAnimation::Running)
            setLabel(m_playPause, play);
    }
    const auto toggle = [&](QToolButton* button, const QString& symbol, std::optional<bool> value) {
        // No value means the player did not report this setting, so the button cannot be used and
        // looks off.
        button->setEnabled(value.has_value());
        button->setCheckable(true);
        button->setChecked(value == true);
        const bool on = value == true;
        // When off, the dot is transparent rather than left out. render moves the symbol up to
        // make room for a dot, so leaving it out would make the symbol jump at every switch.
        setLabel(button, {symbol, 14, toggleFrame, on ? environment.accent : environment.secondary(), {},
                          on ? environment.accent : QColor(Qt::transparent)});
        button->setAccessibleDescription(on ? tr("On") : tr("Off"));
    };
    toggle(m_shuffle, QStringLiteral("shuffle"), shown.shuffle);
    toggle(m_repeat, QStringLiteral("repeat"), shown.repeating);

    if (m_audio) {
        m_volumeSlider->setEnabled(m_audio->isAvailable());
        // A volume of 0.374 shows as 37. The slider is left alone while held, so a report from the
        // system cannot pull it from under the pointer.
        if (!m_volumeSlider->isSliderDown())
            m_volumeSlider->setValue(int(std::lround(std::clamp(m_audio->volume(), 0.0, 1.0) * 100)));
    } else {
        m_volumeSlider->setEnabled(false);
    }
    if (!m_audio || !m_audio->isAvailable())
        //: Audio
        m_volumeCaption->setText(tr("Volume controlled by device"));
    else
        //: Audio
        m_volumeCaption->setText(m_audio->deviceName().isEmpty() ? tr("Output Volume") : m_audio->deviceName());

    const bool favourites = id != QLatin1String(MediaPlaybackService::spotifyBundleIdentifier);
    m_favoriteDivider->setVisible(favourites);
    m_favorite->setVisible(favourites);
    // Needs a track to mark and a reported value. Players read through SessionPlayers report none,
    // so there the button is visible but disabled.
    m_favorite->setEnabled(hasTrack && shown.favorite.has_value());
    m_favorite->setText(shown.favorite == true ? tr("Remove Favorite") : tr("Favorite"));
    m_favorite->setIcon(QIcon(dockCardSymbolPixmap(shown.favorite == true ? QStringLiteral("star.fill")
                                                                          : QStringLiteral("star"),
                                                   10, environment.primary(), this)));

    const std::optional<QString> text = message(m_media, id);
    m_messageBox->setVisible(text.has_value());
    m_message->setText(text.value_or(QString()));
    // The button sits inside the message box, so it appears only when there is a message as well.
    m_openSettings->setVisible(m_media.permissionRequired().contains(id));
}

} // namespace morvick
