#include "dock/model/DockStore.h"

#include "integrations/media/MediaPlaybackService.h"
#include "integrations/media/MediaPlayerNotifications.h"
#include "platform/UserDefaults.h"
#include "platform/Workspace.h"
#include "system/workspace/AutomationService.h"

namespace morvick {

// The players the dock follows: Music and Spotify by script, with their own
// notifications, their Automation consent tested first.
void DockStore::createMedia()
{
    const Workspace& workspace = m_deps.notificationCenter;
    if (m_deps.distributedNotifications)
        m_playerNotifications = std::make_unique<DistributedPlayerNotifications>(*m_deps.distributedNotifications);
    MediaPlaybackService::Dependencies media{
        standardDefaults(), m_deps.scheduler, m_deps.gate,
        [&workspace](const QString& bundleIdentifier) {
            return !bundleIdentifier.isEmpty() && !workspace.runningApplications(bundleIdentifier).isEmpty();
        },
        std::make_unique<AutomationService>(m_deps.scriptHost, m_deps.automationConsent, m_deps.gate)};
    media.testsConsent = true;
    media.permission = m_automationPermission.get();
    media.notifications = m_playerNotifications.get();
    m_ownedMedia = std::make_unique<MediaPlaybackService>(std::move(media));
    m_media = m_ownedMedia.get();
}

} // namespace morvick
