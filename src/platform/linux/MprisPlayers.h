#pragma once

#include "platform/MediaPlayers.h"

#include <QDBusConnection>
#include <QHash>
#include <QMutex>

class QDBusMessage;

namespace morvick {

// The session's MPRIS players: every media player (and every browser playing
// a page's media) owns a name "org.mpris.MediaPlayer2.…" and names its desktop
// entry. Reads and commands are blocking D-Bus calls with a short timeout.
class MprisPlayers final : public MediaPlayers {
    Q_OBJECT
public:
    static constexpr const char* namePrefix = "org.mpris.MediaPlayer2.";
    static constexpr int playerGoneCode = -600;
    static constexpr int callTimeout = 2000; // ms

    explicit MprisPlayers(QDBusConnection bus, QObject* parent = nullptr);
    ~MprisPlayers() override;

    void start() override;
    QStringList desktopEntries() const override;
    Result<MediaPlayerReading> read(const QString& desktopEntry) override;
    Status command(const QString& desktopEntry, Command command) override;
    Status setPosition(const QString& desktopEntry, double seconds) override;
    Status setVolume(const QString& desktopEntry, double volume) override;
    Status setShuffle(const QString& desktopEntry, bool on) override;
    Status setLoopStatus(const QString& desktopEntry, const QString& status) override;

    // The player interface's properties as one read; values of the wrong
    // type or out of range are left out.
    static MediaPlayerReading parse(const QVariantMap& properties);
    // The desktop entry a player names, else the last part of its bus name
    // without an instance suffix ("vlc" for "org.mpris.MediaPlayer2.vlc.instance42").
    static QString desktopEntry(const QString& busName, const QString& named);

private slots:
    void nameOwnerChanged(const QString& name, const QString& oldOwner, const QString& newOwner);
    void propertiesChanged(const QDBusMessage& message);

private:
    void scan();
    void addPlayer(const QString& busName);
    std::optional<QString> busName(const QString& desktopEntry) const;
    Status call(const QString& desktopEntry, const QString& method, const QVariantList& arguments = {});
    Status setProperty(const QString& desktopEntry, const QString& property, const QVariant& value);

    QDBusConnection m_bus;
    bool m_started = false;
    mutable QMutex m_lock; // the table is read from the workers
    QHash<QString, QString> m_entries; // bus name → desktop entry
    QHash<QString, QString> m_owners; // unique name → bus name
};

} // namespace morvick
