/*
 * Publishes the application's playback state on D-Bus and turns method calls from desktop media
 * controls into commands. setInformation stores the latest track and state, and the player adaptor
 * reads them back from the center whenever a client asks for a property or a change is announced.
 * Calls travel the other way: an adaptor slot calls emitCommand, which emits the center's command
 * signal. Times are seconds inside the application and microseconds on the bus, so they are
 * converted at this border.
 */
#include "platform/linux/MprisNowPlayingCenter.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <cmath>

namespace morvick {

namespace {

// One fixed path stands for whatever track is current, so SetPosition can check a caller's track
// but cannot tell one song from the next.
const QString trackPath = QStringLiteral("/org/morvick/track/current");

// Unknown, infinite, zero and negative times become 0; 2.5 seconds becomes 2500000.
qlonglong mprisMicroseconds(double seconds)
{
    return std::isfinite(seconds) && seconds > 0 ? qlonglong(std::llround(seconds * 1e6)) : 0;
}

} // namespace

QString MprisPlayerAdaptor::playbackStatus() const
{
    switch (m_center.state()) {
    case NowPlayingCenter::State::playing:
        return QStringLiteral("Playing");
    case NowPlayingCenter::State::paused:
        return QStringLiteral("Paused");
    case NowPlayingCenter::State::stopped:
        break;
    }
    return QStringLiteral("Stopped");
}

// With no information the map stays empty. The track id is wrapped as a D-Bus object path and the
// artist as a one-element list, because MPRIS clients expect those types.
QVariantMap MprisPlayerAdaptor::metadata() const
{
    QVariantMap map;
    if (const std::optional<NowPlayingCenter::Information>& information = m_center.information()) {
        map.insert(QStringLiteral("mpris:trackid"), QVariant::fromValue(QDBusObjectPath(trackPath)));
        map.insert(QStringLiteral("mpris:length"), mprisMicroseconds(information->duration));
        map.insert(QStringLiteral("xesam:title"), information->title);
        map.insert(QStringLiteral("xesam:artist"), QStringList{information->artist});
    }
    return map;
}

// Returns the elapsed time last given to setInformation; it does not advance by itself between
// updates.
qlonglong MprisPlayerAdaptor::position() const
{
    const std::optional<NowPlayingCenter::Information>& information = m_center.information();
    return information ? mprisMicroseconds(information->elapsed) : 0;
}

// Qt does not send PropertiesChanged for adaptor properties, so the signal is built by hand:
// interface name, changed values, then an empty list of invalidated names. Position is left out,
// as MPRIS clients are not told of it this way.
void MprisPlayerAdaptor::announce()
{
    QDBusMessage signal = QDBusMessage::createSignal(QString::fromLatin1(MprisNowPlayingCenter::objectPath),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("PropertiesChanged"));
    QVariantMap changed;
    changed.insert(QStringLiteral("PlaybackStatus"), playbackStatus());
    changed.insert(QStringLiteral("Metadata"), metadata());
    signal << QStringLiteral("org.mpris.MediaPlayer2.Player") << changed << QStringList();
    m_center.bus().send(signal);
}

void MprisPlayerAdaptor::Play() { m_center.emitCommand(NowPlayingCenter::Command::play); }
void MprisPlayerAdaptor::Pause() { m_center.emitCommand(NowPlayingCenter::Command::pause); }
void MprisPlayerAdaptor::PlayPause() { m_center.emitCommand(NowPlayingCenter::Command::togglePlayPause); }
// The controls' stop pauses: the dock's own card ends the queue.
void MprisPlayerAdaptor::Stop() { m_center.emitCommand(NowPlayingCenter::Command::pause); }
void MprisPlayerAdaptor::Next() { m_center.emitCommand(NowPlayingCenter::Command::nextTrack); }
void MprisPlayerAdaptor::Previous() { m_center.emitCommand(NowPlayingCenter::Command::previousTrack); }

// The offset is relative to the stored position: at 30 s, an offset of -5000000 requests 25.0 s.
void MprisPlayerAdaptor::Seek(qlonglong offset)
{
    m_center.emitCommand(NowPlayingCenter::Command::changePosition, double(position() + offset) / 1e6);
}

void MprisPlayerAdaptor::SetPosition(const QDBusObjectPath& track, qlonglong target)
{
    if (track.path() == trackPath)
        m_center.emitCommand(NowPlayingCenter::Command::changePosition, double(target) / 1e6);
}

QString MprisNowPlayingCenter::busName()
{
    return QString::fromLatin1(serviceName) + QStringLiteral(".instance") + QString::number(QCoreApplication::applicationPid());
}

// Adaptors must be children of the exported object, since ExportAdaptors looks for them there.
// That object is a child of the center, so Qt's parent ownership deletes all three.
MprisNowPlayingCenter::MprisNowPlayingCenter(QDBusConnection bus, QObject* parent)
    : NowPlayingCenter(parent), m_bus(std::move(bus)), m_object(new QObject(this))
{
    new MprisRootAdaptor(m_object);
    m_player = new MprisPlayerAdaptor(m_object, *this);
}

MprisNowPlayingCenter::~MprisNowPlayingCenter() { setCommandsEnabled(false); }

void MprisNowPlayingCenter::setInformation(const std::optional<Information>& information, State state)
{
    // Both values are stored before announcing, because announce reads them back through the
    // center.
    m_information = information;
    m_state = state;
    if (m_registered)
        m_player->announce();
}

void MprisNowPlayingCenter::setCommandsEnabled(bool enabled)
{
    if (enabled == m_registered || !m_bus.isConnected())
        return;
    if (enabled) {
        // The object is registered before the name, so a client that sees the name appear already
        // finds the object. If the name is refused, the object is withdrawn again and a later call
        // may retry.
        m_registered = m_bus.registerObject(QString::fromLatin1(objectPath), m_object, QDBusConnection::ExportAdaptors)
            && m_bus.registerService(busName());
        if (!m_registered)
            m_bus.unregisterObject(QString::fromLatin1(objectPath));
        return;
    }
    m_bus.unregisterService(busName());
    m_bus.unregisterObject(QString::fromLatin1(objectPath));
    m_registered = false;
}

} // namespace morvick
