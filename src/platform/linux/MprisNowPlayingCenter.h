/*
 * Declares the two D-Bus adaptors that make up an MPRIS player and the center that owns them. The
 * root adaptor answers with constants, while the player adaptor holds no playback data and asks
 * the center for it. Qt's meta-object system exposes the declared properties and public slots
 * under the interface name in each class info, so their names and types are the bus contract.
 */
#pragma once

#include "platform/MediaStreamPlayer.h"

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QVariantMap>

namespace morvick {

class MprisNowPlayingCenter;

// org.mpris.MediaPlayer2: who the player is.
class MprisRootAdaptor final : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
    Q_PROPERTY(bool CanQuit READ canQuit)
    Q_PROPERTY(bool CanRaise READ canRaise)
    Q_PROPERTY(bool HasTrackList READ hasTrackList)
    Q_PROPERTY(QString Identity READ identity)
    Q_PROPERTY(QStringList SupportedUriSchemes READ supportedUriSchemes)
    Q_PROPERTY(QStringList SupportedMimeTypes READ supportedMimeTypes)
public:
    explicit MprisRootAdaptor(QObject* object) : QDBusAbstractAdaptor(object) {}
    bool canQuit() const { return false; }
    bool canRaise() const { return false; }
    bool hasTrackList() const { return false; }
    QString identity() const { return QStringLiteral("Morvick"); }
    // No schemes or types are offered, in keeping with OpenUri, which drops its argument.
    QStringList supportedUriSchemes() const { return {}; }
    QStringList supportedMimeTypes() const { return {}; }
public slots:
    // Raise and Quit exist because the interface requires them; they do nothing, matching canRaise
    // and canQuit.
    void Raise() {}
    void Quit() {}
};

// org.mpris.MediaPlayer2.Player: what plays, and the commands.
class MprisPlayerAdaptor final : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ playbackStatus)
    Q_PROPERTY(QVariantMap Metadata READ metadata)
    Q_PROPERTY(qlonglong Position READ position)
    Q_PROPERTY(double Rate READ rate)
    Q_PROPERTY(double MinimumRate READ rate)
    Q_PROPERTY(double MaximumRate READ rate)
    Q_PROPERTY(double Volume READ volume)
    Q_PROPERTY(bool CanGoNext READ yes)
    Q_PROPERTY(bool CanGoPrevious READ yes)
    Q_PROPERTY(bool CanPlay READ yes)
    Q_PROPERTY(bool CanPause READ yes)
    Q_PROPERTY(bool CanSeek READ yes)
    Q_PROPERTY(bool CanControl READ yes)
public:
    MprisPlayerAdaptor(QObject* object, MprisNowPlayingCenter& center) : QDBusAbstractAdaptor(object), m_center(center) {}
    QString playbackStatus() const;
    QVariantMap metadata() const;
    qlonglong position() const;
    // Also serves MinimumRate and MaximumRate; equal limits tell clients that the speed cannot be
    // changed.
    double rate() const { return 1.0; }
    double volume() const { return 1.0; }
    // Backs the six Can… properties of the player, so controls stay enabled even when there is no
    // track information.
    bool yes() const { return true; }
    // Tells listeners that the status and the metadata may have changed.
    void announce();
public slots:
    void Play();
    void Pause();
    void PlayPause();
    void Stop();
    void Next();
    void Previous();
    // Relative and in microseconds, while SetPosition takes an absolute position in microseconds.
    void Seek(qlonglong offset);
    void SetPosition(const QDBusObjectPath& track, qlonglong position);
    void OpenUri(const QString&) {}
signals:
    void Seeked(qlonglong position);

private:
    // The center indirectly owns this adaptor, so the reference holds for as long as the adaptor
    // serves calls.
    MprisNowPlayingCenter& m_center;
};

// Offers the dock's own player to the desktop's media controls as an MPRIS
// player on the session bus, registered only while commands are enabled.
class MprisNowPlayingCenter final : public NowPlayingCenter {
    Q_OBJECT
public:
    // The bus name: this prefix and ".instance<pid>", so that two running
    // copies never take each other's name.
    static constexpr const char* serviceName = "org.mpris.MediaPlayer2.morvick";
    static QString busName();
    static constexpr const char* objectPath = "/org/mpris/MediaPlayer2";

    explicit MprisNowPlayingCenter(QDBusConnection bus, QObject* parent = nullptr);
    ~MprisNowPlayingCenter() override;

    void setInformation(const std::optional<Information>& information, State state) override;
    void setCommandsEnabled(bool enabled) override;

    // Refers to the stored member, so its content changes with the next setInformation.
    const std::optional<Information>& information() const { return m_information; }
    QDBusConnection bus() const { return m_bus; }
    bool isRegistered() const { return m_registered; }
    State state() const { return m_state; }
    // Lets the adaptors raise the center's signal. The position is in seconds and is passed only
    // with changePosition; the other commands leave it at 0.
    void emitCommand(Command which, double position = 0) { emit command(which, position); }

private:
    QDBusConnection m_bus;
    // A separate object carries the adaptors, so the center itself is not what gets exported.
    QObject* m_object = nullptr;
    MprisPlayerAdaptor* m_player = nullptr;
    // True only while both the object and the bus name are registered.
    bool m_registered = false;
    // Kept up to date even while unregistered, so clients read current values as soon as commands
    // are enabled.
    std::optional<Information> m_information;
    State m_state = State::stopped;
};


} // namespace morvick
