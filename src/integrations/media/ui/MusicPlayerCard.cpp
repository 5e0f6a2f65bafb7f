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

// The slider counts milliseconds; a length far beyond any track is cut
// before it becomes an integer.
constexpr double longestSeconds = 1'000'000;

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
    label->setTextFormat(Qt::PlainText);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

} // namespace

// The artwork square, turning over when a new picture arrives.
class MusicPlayerCard::Artwork final : public QWidget {
public:
    explicit Artwork(QWidget* parent)
        : QWidget(parent)
    {
        setFixedSize(98, 98);
        m_turn = new QVariantAnimation(this);
        m_turn->setStartValue(0.0);
        m_turn->setEndValue(PlayerArtwork::turnSeconds);
        m_turn->setDuration(int(PlayerArtwork::turnSeconds * 1000));
        connect(m_turn, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            const PlayerArtwork::Turn turn = PlayerArtwork::turn(value.toDouble());
            m_angle = turn.angle;
            if (turn.showsNew)
                m_displayed = m_image;
            update();
        });
    }
    void setImage(const QImage& image, bool animated)
    {
        if (image.cacheKey() == m_image.cacheKey() && !image.isNull() == !m_image.isNull())
            return;
        m_image = image;
        m_turn->stop();
        // The first picture, and every change without motion, shows at once.
        if (!animated || m_displayed.isNull()) {
            m_displayed = image;
            m_angle = 0;
            update();
            return;
        }
        m_turn->start();
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        PlayerArtwork::paint(painter, QRectF(rect()), m_displayed, DockCardEnvironment::of(this).accent, m_angle,
                             devicePixelRatioF());
    }

private:
    QImage m_image;
    QImage m_displayed;
    double m_angle = 0;
    QVariantAnimation* m_turn = nullptr;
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
    m_artist = textLabel(this, 12 * 0.75, QFont::Normal, environment.secondary());
    m_artist->setObjectName(QStringLiteral("trackArtist"));
    m_album = textLabel(this, 10 * 0.75, QFont::Normal, environment.tertiary());
    m_album->setObjectName(QStringLiteral("trackAlbum"));
    m_album->setWordWrap(true);
    texts->addWidget(m_title);
    texts->addWidget(m_artist);
    texts->addWidget(m_album);
    header->addLayout(texts, 1);
    layout->addLayout(header);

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
    QPointer<MusicPlayerCard> self(this);
    connect(m_seekSlider, &QSlider::sliderMoved, this, [self](int value) {
        if (!self)
            return;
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
    m_shuffle = addTransportButton(QStringLiteral("shuffle"), tr("Shuffle"), 14);
    m_previous = addTransportButton(QStringLiteral("previous"), tr("Previous Track"), 18);
    m_playPause = addTransportButton(QStringLiteral("playPause"), tr("Play or Pause"), 24);
    m_next = addTransportButton(QStringLiteral("next"), tr("Next Track"), 18);
    m_repeat = addTransportButton(QStringLiteral("repeat"), tr("Repeat"), 14);
    for (QToolButton* button : {m_shuffle, m_previous, m_playPause, m_next, m_repeat})
        transport->addWidget(button);
    transport->addStretch(1);
    controls->addWidget(m_transport);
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
    if (AudioHardware* hardware = AudioDisplayServices::shared().audio) {
        m_audio = std::make_unique<AudioVolumeService>(*hardware, AudioDisplayServices::shared().externalVolume);
        connect(m_audio.get(), &Observable::changed, this, [self] {
            if (self)
                self->refresh();
        });
    }
    connect(m_volumeSlider, &QSlider::valueChanged, this, [self](int value) {
        if (self && self->m_audio && self->m_volumeSlider->isSliderDown())
            self->m_audio->setVolume(value / 100.0);
    });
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
    m_ticker->setInterval(1000);
    connect(m_ticker, &QTimer::timeout, this, [self] {
        if (self)
            self->refreshSeek();
    });
    connect(&m_media, &Observable::changed, this, [self] {
        if (self)
            self->refresh();
    });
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

QString MusicPlayerCard::player() const
{
    return m_application.bundleIdentifier.value_or(QString());
}

MediaPlaybackSnapshot MusicPlayerCard::snapshot() const
{
    return m_media.snapshot(player());
}

QString MusicPlayerCard::timeString(double seconds)
{
    if (!std::isfinite(seconds) || seconds < 0)
        seconds = 0;
    // Far beyond any track, but still a whole number of seconds.
    const qint64 whole = qint64(std::min(seconds, 1e15));
    return QString::asprintf("%lld:%02lld", whole / 60, whole % 60);
}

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

QToolButton* MusicPlayerCard::addTransportButton(const QString& name, const QString& title, double symbolSize)
{
    auto* button = new QToolButton(this);
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setToolTip(title);
    button->setAccessibleName(title);
    button->setIconSize(QSize(int(symbolSize), int(symbolSize)));
    button->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    PlayerControl::applyPressFeedback(button);
    return button;
}

void MusicPlayerCard::setSymbol(QToolButton* button, const QString& name, double points, const QColor& colour)
{
    button->setIcon(QIcon(dockCardSymbolPixmap(name, points, colour, this)));
}

void MusicPlayerCard::commitSeek()
{
    // A release without a move sends nothing.
    if (!m_seekDraft)
        return;
    m_media.perform(player(), MediaPlaybackService::applySetting({MediaPlayerSetting::Position{*m_seekDraft}}));
}

void MusicPlayerCard::refreshSeek()
{
    const MediaPlaybackSnapshot shown = snapshot();
    const double duration = std::isfinite(shown.duration) ? std::max(shown.duration, 0.0) : 0;
    const double live = m_media.position(player(), m_store.scheduler().clock().now());
    const double elapsed = std::min(m_seekDraft.value_or(live), duration);
    m_seekSlider->setRange(0, sliderTicks(std::max(duration, 1.0)));
    if (!m_seekSlider->isSliderDown())
        m_seekSlider->setValue(sliderTicks(elapsed));
    m_elapsed->setText(timeString(elapsed));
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
    m_seek->setVisible(shown.duration > 0);
    refreshSeek();
    if (m_media.playing().value(id, false) && shown.duration > 0)
        m_ticker->start();
    else
        m_ticker->stop();

    const bool hasTrack = !shown.trackID.isEmpty();
    m_transport->setEnabled(hasTrack);
    const QColor primary = environment.primary();
    setSymbol(m_previous, QStringLiteral("backward.end.fill"), 18, primary);
    setSymbol(m_next, QStringLiteral("forward.end.fill"), 18, primary);
    setSymbol(m_playPause, m_media.playing().value(id, false) ? QStringLiteral("pause.fill")
                                                              : QStringLiteral("play.fill"),
              24, primary);
    const auto toggle = [&](QToolButton* button, const QString& symbol, std::optional<bool> value) {
        button->setEnabled(value.has_value());
        button->setCheckable(true);
        button->setChecked(value == true);
        setSymbol(button, symbol, 14, value == true ? environment.accent : environment.secondary());
        button->setAccessibleDescription(value == true ? tr("On") : tr("Off"));
    };
    toggle(m_shuffle, QStringLiteral("shuffle"), shown.shuffle);
    toggle(m_repeat, QStringLiteral("repeat"), shown.repeating);

    if (m_audio) {
        m_volumeSlider->setEnabled(m_audio->isAvailable());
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
    m_favorite->setEnabled(hasTrack && shown.favorite.has_value());
    m_favorite->setText(shown.favorite == true ? tr("Remove Favorite") : tr("Favorite"));
    setSymbol(m_favorite, shown.favorite == true ? QStringLiteral("star.fill") : QStringLiteral("star"), 10,
              environment.primary());

    const std::optional<QString> text = message(m_media, id);
    m_messageBox->setVisible(text.has_value());
    m_message->setText(text.value_or(QString()));
    m_openSettings->setVisible(m_media.permissionRequired().contains(id));
}

} // namespace morvick
