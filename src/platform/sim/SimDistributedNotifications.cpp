/*
 * Relays the desktop's distributed notifications as posted(), checking the observed set at the
 * moment of each post, so observing a name later replays nothing sent before.
 */
#include "platform/sim/SimDistributedNotifications.h"

#include "platform/sim/SimDesktop.h"

namespace morvick {

SimDistributedNotifications::SimDistributedNotifications(SimDesktop& desktop, QObject* parent)
    : DistributedNotifications(parent)
{
    connect(&desktop, &SimDesktop::distributedNotificationPosted, this,
            [this](const QString& name, const QVariantMap& userInfo) {
                if (m_observed.contains(name))
                    emit posted(name, userInfo);
            });
}

} // namespace morvick
