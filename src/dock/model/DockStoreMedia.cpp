/*
 * Builds the media service behind m_media by one of two routes. With a MediaPlayers dependency,
 * the players of the desktop session feed it; otherwise players driven by script do. Each route
 * prepares the notification source before the service that borrows it, and ends with m_media
 * pointing at the object m_ownedMedia owns.
 */
#include "dock/model/DockStore.h"

#include "integrations/media/MediaPlaybackService.h"
#include "integrations/media/MediaPlayerNotifications.h"
#include "integrations/media/SessionPlayers.h"
#include "integrations/media/SpotifyLibraryService.h"
#include "model/DockWidgetKind.h"
#include "platform/MediaPlayers.h"
#include "platform/UserDefaults.h"
#include "platform/Workspace.h"
#include "system/workspace/AutomationService.h"

namespace morvick {

// The players the dock follows: Music and Spotify by script, with their own
// notifications, their Automation consent tested first.
void DockStore::createMedia()
{
    const Workspace& workspace = m_deps.notificationCenter;
    if (MediaPlayers* players = m_deps.mediaPlayers) {
        createSessionMedia(*players);
        return;
    }
    if (m_deps.distributedNotifications)
        m_playerNotifications = std::make_unique<DistributedPlayerNotifications>(*m_deps.distributedNotifications);
    MediaPlaybackService::Dependencies media{
        standardDefaults(), m_deps.scheduler, m_deps.gate,
        [&workspace](const QString& bundleIdentifier) {
            // An empty identifier counts as not running, without asking the workspace. The
            // workspace is held by reference and must outlive the service.
            return !bundleIdentifier.isEmpty() && !workspace.runningApplications(bundleIdentifier).isEmpty();
        },
        std::make_unique<AutomationService>(m_deps.scriptHost, m_deps.automationConsent, m_deps.gate)};
    media.testsConsent = true;
    // Both are borrowed pointers, so their owners in the store must outlive the service.
    media.permission = m_automationPermission.get();
    media.notifications = m_playerNotifications.get();
    m_ownedMedia = std::make_unique<MediaPlaybackService>(std::move(media));
    m_media = m_ownedMedia.get();
}

// The players of the desktop session: whatever plays names its desktop entry,
// and a player no catalogue row knows gets the music widgets.
void DockStore::createSessionMedia(MediaPlayers& players)
{
    const Workspace& workspace = m_deps.notificationCenter;
    m_playerNotifications = std::make_unique<SessionPlayerNotifications>(players);
    MediaPlaybackService::Dependencies media{
        standardDefaults(), m_deps.scheduler, m_deps.gate,
        [&workspace, &players](const QString& desktopEntry) {
            // Either sign is enough: the session reports the player as running, or the workspace
            // finds an application under the entry's name.
            return !desktopEntry.isEmpty()
                && (players.isRunning(desktopEntry) || !workspace.runningApplications(desktopEntry).isEmpty());
        },
        std::make_unique<SessionPlayers>(players)};
    media.notifications = m_playerNotifications.get();
    m_ownedMedia = std::make_unique<MediaPlaybackService>(std::move(media));
    m_media = m_ownedMedia.get();
    const auto offer = [&players] {
        QStringList unknown;
        for (const QString& entry : players.desktopEntries())
            if (!isCatalogued(entry))
                unknown.append(entry);
        if (!unknown.isEmpty())
            addWidgetKinds(unknown, {DockWidgetKind::music, DockWidgetKind::musicCompact});
    };
    // The service is the connection's context, so destroying it also ends the calls to offer.
    QObject::connect(&players, &MediaPlayers::playersChanged, m_ownedMedia.get(), offer);
    players.start();
    // Called once by hand for the players already known after start(), whether or not they were
    // signalled.
    offer();
}

// Made on the first call and kept, so later callers share the same object.
SpotifyLibraryService& DockStore::spotifyLibrary()
{
    if (!m_spotifyLibrary)
        m_spotifyLibrary = std::make_unique<SpotifyLibraryService>();
    return *m_spotifyLibrary;
}

} // namespace morvick
