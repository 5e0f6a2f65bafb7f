/*
 * Tracks the MPRIS players on the session bus and reads or controls them by desktop entry. start
 * subscribes to bus signals and scans the existing names; addPlayer and nameOwnerChanged then
 * maintain two tables, from bus name to desktop entry and from unique connection name to bus name.
 * Reads and commands look the bus name up under the lock, release it and make a blocking call.
 * Replies pass through parse, which tolerates missing or mistyped values, and failures become
 * errors in one domain.
 */
#include "platform/linux/MprisPlayers.h"

#include "platform/linux/DBusValues.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QMutexLocker>
#include <QRegularExpression>
#include <cmath>

namespace morvick {

namespace {

const QString objectPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString rootInterface = QStringLiteral("org.mpris.MediaPlayer2");
const QString playerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");
const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
const QString domain = QStringLiteral("Morvick.MediaPlayers");

// Microseconds as D-Bus hands them (signed or not) to seconds; none for
// anything else or a value below zero.
std::optional<double> seconds(const QVariant& raw)
{
    // Players differ in the integer type they send, so the actual type is checked instead of
    // relying on a conversion that would also accept text.
    const QVariant value = dbusUnwrapped(raw);
    double micro = 0;
    switch (value.typeId()) {
    case QMetaType::LongLong: micro = double(value.toLongLong()); break;
    case QMetaType::ULongLong: micro = double(value.toULongLong()); break;
    case QMetaType::Int: micro = value.toInt(); break;
    case QMetaType::UInt: micro = value.toUInt(); break;
    case QMetaType::Double: micro = value.toDouble(); break;
    default: return std::nullopt;
    }
    if (!std::isfinite(micro) || micro < 0)
        return std::nullopt;
    return micro / 1e6;
}

// A container nested in a D-Bus variant arrives as an undecoded QDBusArgument and must be cast; a
// map that is already decoded is used directly.
QVariantMap metadataMap(const QVariant& raw)
{
    const QVariant value = dbusUnwrapped(raw);
    if (value.userType() == qMetaTypeId<QDBusArgument>())
        return qdbus_cast<QVariantMap>(value.value<QDBusArgument>());
    return value.toMap();
}

// Accepts a list or a single string, which becomes a list of one; other types give an empty list.
QStringList textList(const QVariant& raw)
{
    QVariant value = dbusUnwrapped(raw);
    if (value.userType() == qMetaTypeId<QDBusArgument>())
        return qdbus_cast<QStringList>(value.value<QDBusArgument>());
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList();
    if (value.typeId() == QMetaType::QString)
        return {value.toString()};
    return {};
}

// A missing key and a value that is not a string both give an empty string.
QString text(const QVariantMap& map, const char* key)
{
    const QVariant value = dbusUnwrapped(map.value(QString::fromLatin1(key)));
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

// The bus daemon reports a vanished player with one of these two error names. They share a code
// with notRunning, so callers see one case whether the player was missing from the table or left
// just before the call. Other failures get -1, and the error name stands in when there is no
// message.
Error callError(const QDBusMessage& reply)
{
    const bool gone = reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown")
        || reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner");
    return Error{domain, gone ? MprisPlayers::playerGoneCode : -1,
                 reply.errorMessage().isEmpty() ? reply.errorName() : reply.errorMessage()};
}

Error notRunning()
{
    return Error{domain, MprisPlayers::playerGoneCode,
                 QCoreApplication::translate("MediaPlayers", "The player is not running.")};
}

} // namespace

MprisPlayers::MprisPlayers(QDBusConnection bus, QObject* parent)
    : MediaPlayers(parent)
    , m_bus(std::move(bus))
{
}

MprisPlayers::~MprisPlayers() = default;

// Runs once; while the bus is disconnected it returns without setting the flag, so it can be
// called again later.
void MprisPlayers::start()
{
    if (m_started || !m_bus.isConnected())
        return;
    m_started = true;
    // Both subscriptions come before the scan, so a player that starts during the scan is still
    // reported.
    m_bus.connect(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                  QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameOwnerChanged"), this,
                  SLOT(nameOwnerChanged(QString, QString, QString)));
    // The empty service name matches any sender; propertiesChanged finds out which player it was.
    m_bus.connect(QString(), objectPath, propertiesInterface, QStringLiteral("PropertiesChanged"), this,
                  SLOT(propertiesChanged(QDBusMessage)));
    scan();
}

QString MprisPlayers::desktopEntry(const QString& busName, const QString& named)
{
    // "/usr/share/applications/vlc.desktop" becomes "vlc": the part after the last slash, less the
    // eight characters of ".desktop".
    if (!named.isEmpty()) {
        // A path or a file name is reduced to the entry's id.
        QString id = named.section(QLatin1Char('/'), -1);
        if (id.endsWith(QLatin1String(".desktop")))
            id.chop(8);
        return id;
    }
    QString rest = busName.mid(int(qstrlen(namePrefix)));
    static const QRegularExpression instance(QStringLiteral("\\.instance[_0-9]*$"));
    rest.remove(instance);
    return rest;
}

// Each match makes addPlayer's blocking calls and emits playersChanged, so several players at
// start give several signals.
void MprisPlayers::scan()
{
    const QDBusReply<QStringList> names = m_bus.interface()->registeredServiceNames();
    if (!names.isValid())
        return;
    for (const QString& name : names.value())
        if (name.startsWith(QLatin1String(namePrefix)))
            addPlayer(name);
}

// Asks the player for its desktop entry and the bus for its owner, then records both. A player
// that fails to answer is still added, under an entry derived from its bus name.
void MprisPlayers::addPlayer(const QString& busName)
{
    QDBusMessage get = QDBusMessage::createMethodCall(busName, objectPath, propertiesInterface, QStringLiteral("Get"));
    get << rootInterface << QStringLiteral("DesktopEntry");
    const QDBusMessage reply = m_bus.call(get, QDBus::Block, callTimeout);
    QString named;
    if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
        const QVariant value = dbusUnwrapped(reply.arguments().constFirst());
        if (value.typeId() == QMetaType::QString)
            named = value.toString();
    }
    // Signals carry the sender's unique name, such as ":1.42", not its well-known name, so the
    // owner is recorded to map them back.
    const QDBusReply<QString> owner = m_bus.interface()->serviceOwner(busName);
    {
        // The lock covers only the table writes. The calls above can block, and a slot connected
        // to playersChanged may call desktopEntries, which takes the same non-recursive lock.
        QMutexLocker locker(&m_lock);
        m_entries.insert(busName, desktopEntry(busName, named));
        if (owner.isValid())
            m_owners.insert(owner.value(), busName);
    }
    emit playersChanged();
}

// Handles a name that appears, disappears or changes hands. Old entries go first in each case; an
// empty new owner means the player left, otherwise addPlayer asks the new owner afresh and emits
// the signal itself.
void MprisPlayers::nameOwnerChanged(const QString& name, const QString& oldOwner, const QString& newOwner)
{
    if (!name.startsWith(QLatin1String(namePrefix)))
        return;
    {
        QMutexLocker locker(&m_lock);
        m_entries.remove(name);
        m_owners.remove(oldOwner);
    }
    if (newOwner.isEmpty())
        emit playersChanged();
    else
        addPlayer(name);
}

void MprisPlayers::propertiesChanged(const QDBusMessage& message)
{
    const QVariantList arguments = message.arguments();
    // The signal carries the interface name, the changed values and the invalidated names; changes
    // to interfaces other than the player's are ignored.
    if (arguments.size() < 2 || arguments.at(0).toString() != playerInterface)
        return;
    QString entry;
    {
        QMutexLocker locker(&m_lock);
        const QString name = m_owners.value(message.service());
        entry = m_entries.value(name);
    }
    // The sender is not in the tables, for example because addPlayer has not recorded it yet.
    if (entry.isEmpty())
        return;
    const QVariantMap properties = qdbus_cast<QVariantMap>(arguments.at(1).value<QDBusArgument>());
    QVariantMap changes;
    if (const std::optional<QString> status = dbusProperty<QString>(properties, "PlaybackStatus"))
        changes.insert(QStringLiteral("PlaybackStatus"), *status);
    // Only the title is taken from parse; its other fields would be defaults here, since the
    // signal holds just what changed.
    if (properties.contains(QStringLiteral("Metadata")))
        changes.insert(QStringLiteral("Title"), parse(properties).title);
    emit playerChanged(entry, changes);
}

// Two players with the same entry are listed once; busName then picks which of them is addressed.
QStringList MprisPlayers::desktopEntries() const
{
    QMutexLocker locker(&m_lock);
    QStringList entries = m_entries.values();
    entries.removeDuplicates();
    return entries;
}

std::optional<QString> MprisPlayers::busName(const QString& desktopEntry) const
{
    QMutexLocker locker(&m_lock);
    // The lowest name when one application runs several players.
    std::optional<QString> found;
    // A hash has no stable order, so the whole table is searched; the same player is chosen each
    // time while the set of names stays the same.
    for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it)
        if (it.value() == desktopEntry && (!found || it.key() < *found))
            found = it.key();
    return found;
}

// Works on the full GetAll reply as well as on the partial map of a change signal, because an
// absent property falls back to a default: "Stopped" for the status, 0 for length and position.
MediaPlayerReading MprisPlayers::parse(const QVariantMap& properties)
{
    MediaPlayerReading reading;
    const QVariantMap metadata = metadataMap(properties.value(QStringLiteral("Metadata")));
    const QVariant trackID = dbusUnwrapped(metadata.value(QStringLiteral("mpris:trackid")));
    // The id should be an object path, but some players send a plain string, so both are accepted;
    // setPosition later checks that it looks like a path.
    if (trackID.userType() == qMetaTypeId<QDBusObjectPath>())
        reading.trackID = trackID.value<QDBusObjectPath>().path();
    else if (trackID.typeId() == QMetaType::QString)
        reading.trackID = trackID.toString();
    reading.title = text(metadata, "xesam:title");
    reading.artists = textList(metadata.value(QStringLiteral("xesam:artist")));
    reading.album = text(metadata, "xesam:album");
    const QUrl art(text(metadata, "mpris:artUrl"));
    if (art.isValid())
        reading.artURL = art;
    reading.length = seconds(metadata.value(QStringLiteral("mpris:length"))).value_or(0);
    reading.status = dbusProperty<QString>(properties, "PlaybackStatus").value_or(QStringLiteral("Stopped"));
    reading.position = seconds(properties.value(QStringLiteral("Position"))).value_or(0);
    // A volume of 1.3 is read as 1.0; a missing or non-finite one leaves the field untouched.
    if (const std::optional<double> volume = dbusProperty<double>(properties, "Volume"); volume && std::isfinite(*volume))
        reading.volume = std::clamp(*volume, 0.0, 1.0);
    reading.shuffle = dbusProperty<bool>(properties, "Shuffle");
    // Only the three values MPRIS defines are passed on; anything else leaves the loop status
    // unset.
    if (const std::optional<QString> loop = dbusProperty<QString>(properties, "LoopStatus");
        loop && (*loop == QLatin1String("None") || *loop == QLatin1String("Track") || *loop == QLatin1String("Playlist")))
        reading.loopStatus = loop;
    return reading;
}

// Fetches the player's properties in one GetAll call, so they come from a single reply. An entry
// missing from the table fails without touching the bus.
Result<MediaPlayerReading> MprisPlayers::read(const QString& desktopEntry)
{
    const std::optional<QString> name = busName(desktopEntry);
    if (!name)
        return fail(notRunning());
    QDBusMessage getAll = QDBusMessage::createMethodCall(*name, objectPath, propertiesInterface, QStringLiteral("GetAll"));
    getAll << playerInterface;
    const QDBusMessage reply = m_bus.call(getAll, QDBus::Block, callTimeout);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return fail(callError(reply));
    return parse(qdbus_cast<QVariantMap>(reply.arguments().constFirst().value<QDBusArgument>()));
}

// Sends a method of the player interface and waits for the reply. Success means that the player
// answered without an error, not that playback has already changed.
Status MprisPlayers::call(const QString& desktopEntry, const QString& method, const QVariantList& arguments)
{
    const std::optional<QString> name = busName(desktopEntry);
    if (!name)
        return fail(notRunning());
    QDBusMessage message = QDBusMessage::createMethodCall(*name, objectPath, playerInterface, method);
    message.setArguments(arguments);
    const QDBusMessage reply = m_bus.call(message, QDBus::Block, callTimeout);
    if (reply.type() != QDBusMessage::ReplyMessage)
        return fail(callError(reply));
    return {};
}

Status MprisPlayers::setProperty(const QString& desktopEntry, const QString& property, const QVariant& value)
{
    const std::optional<QString> name = busName(desktopEntry);
    if (!name)
        return fail(notRunning());
    QDBusMessage message = QDBusMessage::createMethodCall(*name, objectPath, propertiesInterface, QStringLiteral("Set"));
    // Set takes its value as a D-Bus variant, hence the extra wrapping; without it the value would
    // go out with its bare type and the signature would not match.
    message << playerInterface << property << QVariant::fromValue(QDBusVariant(value));
    const QDBusMessage reply = m_bus.call(message, QDBus::Block, callTimeout);
    if (reply.type() != QDBusMessage::ReplyMessage)
        return fail(callError(reply));
    return {};
}

Status MprisPlayers::command(const QString& desktopEntry, Command command)
{
    switch (command) {
    case Command::playPause: return call(desktopEntry, QStringLiteral("PlayPause"));
    case Command::play: return call(desktopEntry, QStringLiteral("Play"));
    case Command::pause: return call(desktopEntry, QStringLiteral("Pause"));
    case Command::next: return call(desktopEntry, QStringLiteral("Next"));
    case Command::previous: return call(desktopEntry, QStringLiteral("Previous"));
    }
    return {};
}

// Reads the player first, because the track id, length and current position must be current. That
// makes two blocking calls, so it can wait for up to 4 seconds. It must not run with the lock
// held, as both look up the bus name.
Status MprisPlayers::setPosition(const QString& desktopEntry, double target)
{
    if (!std::isfinite(target))
        return fail(domain, -50, QCoreApplication::translate("MediaPlayers", "The position is not a number."));
    const Result<MediaPlayerReading> now = read(desktopEntry);
    if (!now)
        return fail(now.error());
    // Within the track, in whole microseconds.
    const double limit = now->length > 0 ? now->length : 0;
    // In a track of 300 s, a target of 400 becomes 300000000 and a target of -5 becomes 0.
    const qint64 micro = qint64(std::llround(std::clamp(target, 0.0, limit) * 1e6));
    // SetPosition needs a real track path. The NoTrack path is the one MPRIS reserves for having
    // no track, so it goes to the offset branch too.
    if (now->trackID.startsWith(QLatin1Char('/')) && now->trackID != QLatin1String("/org/mpris/MediaPlayer2/TrackList/NoTrack"))
        return call(desktopEntry, QStringLiteral("SetPosition"),
                    {QVariant::fromValue(QDBusObjectPath(now->trackID)), QVariant::fromValue(micro)});
    // A player without a track path still seeks by an offset.
    const qint64 from = qint64(std::llround(std::min(now->position, 1e12) * 1e6));
    return call(desktopEntry, QStringLiteral("Seek"), {QVariant::fromValue(micro - from)});
}

Status MprisPlayers::setVolume(const QString& desktopEntry, double volume)
{
    if (!std::isfinite(volume))
        return fail(domain, -50, QCoreApplication::translate("MediaPlayers", "The volume is not a number."));
    // Clamped after the finite check, since clamping a NaN would let it through.
    return setProperty(desktopEntry, QStringLiteral("Volume"), std::clamp(volume, 0.0, 1.0));
}

Status MprisPlayers::setShuffle(const QString& desktopEntry, bool on)
{
    return setProperty(desktopEntry, QStringLiteral("Shuffle"), on);
}

// Rejects other words before any bus call; the comparison is case-sensitive, so "track" fails.
Status MprisPlayers::setLoopStatus(const QString& desktopEntry, const QString& status)
{
    if (status != QLatin1String("None") && status != QLatin1String("Track") && status != QLatin1String("Playlist"))
        return fail(domain, -50, QCoreApplication::translate("MediaPlayers", "Unknown loop setting."));
    return setProperty(desktopEntry, QStringLiteral("LoopStatus"), status);
}

} // namespace morvick
