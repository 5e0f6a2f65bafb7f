#pragma once

#include "integrations/media/MediaPlaybackSnapshot.h"
#include "model/DockApplication.h"

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QWidget>
#include <memory>
#include <optional>

class QLabel;
class QSlider;
class QTimer;
class QVariantAnimation;
class QToolButton;
class QPushButton;

namespace morvick {

class AudioVolumeService;
class DockStore;
class MediaPlaybackService;

// The player card: the artwork, track, artist and album; seeking, previous,
// play or pause, next, shuffle and repeat, the favourite mark (every player
// but Spotify) and the system's output volume; or "Connect Player"; and the
// player's message with "Try Again". Every player action goes through the
// media service; what comes back shows through its observed state.
class MusicPlayerCard final : public QWidget {
    Q_OBJECT
public:
    MusicPlayerCard(const DockApplication& application, DockStore& store, QWidget* parent = nullptr);
    ~MusicPlayerCard() override;
    static QWidget* make(const DockApplication& application, DockStore& store, QWidget* parent);

    // "m:ss" with whole minutes; a value that is no number or negative is 0:00.
    static QString timeString(double seconds);
    // What the message line says: the player's error, else its status, else
    // the artwork failure; none without any.
    static std::optional<QString> message(const MediaPlaybackService& media, const QString& player);

    const std::optional<double>& seekDraft() const { return m_seekDraft; }

private:
    void refresh();
    void refreshSeek();
    void commitSeek();
    QString player() const;
    MediaPlaybackSnapshot snapshot() const;
    // What a transport button shows: its symbol centred in its frame, over a
    // faint accent circle for play or pause, with a dot beneath for a toggle
    // (the accent while on, clear while off); while one symbol gives way to
    // another, both.
    struct TransportLabel {
        QString symbol;
        double points = 18;
        QSize frame;
        QColor colour;
        std::optional<QColor> circle;
        std::optional<QColor> dot;
        QPixmap render(const QWidget* widget, const std::optional<QString>& from = {}, double elapsed = 1) const;
    };
    QToolButton* addTransportButton(const QString& name, const QString& title, QSize frame, bool round);
    void setLabel(QToolButton* button, const TransportLabel& label);
    void startTicking();

    DockApplication m_application;
    DockStore& m_store;
    MediaPlaybackService& m_media;
    std::unique_ptr<AudioVolumeService> m_audio;
    std::optional<double> m_seekDraft;
    bool m_wasCommanding = false;
    QString m_trackID;

    class Artwork;
    Artwork* m_artwork = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_artist = nullptr;
    QLabel* m_album = nullptr;
    QWidget* m_controls = nullptr;
    QWidget* m_seek = nullptr;
    QSlider* m_seekSlider = nullptr;
    QLabel* m_elapsed = nullptr;
    QLabel* m_remaining = nullptr;
    QWidget* m_transport = nullptr;
    QToolButton* m_shuffle = nullptr;
    QToolButton* m_previous = nullptr;
    QToolButton* m_playPause = nullptr;
    QToolButton* m_next = nullptr;
    QToolButton* m_repeat = nullptr;
    QSlider* m_volumeSlider = nullptr;
    QLabel* m_volumeCaption = nullptr;
    QWidget* m_favoriteDivider = nullptr;
    QToolButton* m_favorite = nullptr;
    QPushButton* m_connect = nullptr;
    QWidget* m_messageBox = nullptr;
    QLabel* m_message = nullptr;
    QToolButton* m_openSettings = nullptr;
    QTimer* m_ticker = nullptr;
    // The play button's label as shown, and the symbol it is turning from.
    std::optional<TransportLabel> m_playLabel;
    std::optional<QString> m_playFrom;
    QVariantAnimation* m_playTurn = nullptr;
};

} // namespace morvick
