/*
 * Turns the distributed notifications of two players into one posted signal that carries the
 * player's bundle identifier in place of the notification's name. start observes both names and
 * connects to the centre, stop undoes both, and m_started makes a repeated call of either do
 * nothing.
 */
#include "integrations/media/MediaPlayerNotifications.h"

#include "platform/DistributedNotifications.h"

namespace morvick {

DistributedPlayerNotifications::DistributedPlayerNotifications(DistributedNotifications& center, QObject* parent)
    : MediaPlayerNotifications(parent), m_center(center)
{
}

// The centre is held by reference and must still exist here, since stop unobserves through it
// unless already stopped.
DistributedPlayerNotifications::~DistributedPlayerNotifications() { stop(); }

void DistributedPlayerNotifications::start()
{
    if (m_started)
        return;
    m_started = true;
    m_center.observe(QString::fromLatin1(musicNotification));
    m_center.observe(QString::fromLatin1(spotifyNotification));
    m_connection = connect(&m_center, &DistributedNotifications::posted, this,
                           [this](const QString& name, const QVariantMap& userInfo) {
                               // Any other name the centre posts falls through without a signal.
                               if (name == QLatin1String(musicNotification))
                                   emit posted(QStringLiteral("com.apple.Music"), userInfo);
                               else if (name == QLatin1String(spotifyNotification))
                                   emit posted(QStringLiteral("com.spotify.client"), userInfo);
                           });
}

void DistributedPlayerNotifications::stop()
{
    if (!m_started)
        return;
    m_started = false;
    disconnect(m_connection);
    m_center.unobserve(QString::fromLatin1(musicNotification));
    m_center.unobserve(QString::fromLatin1(spotifyNotification));
}

} // namespace morvick
