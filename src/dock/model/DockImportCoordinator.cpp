/*
 * Copies the system Dock's contents into the dock store once, guarded by two stored flags.
 * importIfNeeded reads the flags, asks the service for a snapshot, hands all of it or only its
 * shortcuts to the target, and sets both flags last.
 */
#include "dock/model/DockImportCoordinator.h"

#include "dock/model/SystemDockImportService.h"
#include "foundation/Logging.h"
#include "platform/UserDefaults.h"

namespace morvick {

DockImportCoordinator::DockImportCoordinator(DockImportTarget& target,
                                             std::unique_ptr<SystemDockImportService> service,
                                             UserDefaults& defaults)
    : m_target(target), m_service(std::move(service)), m_defaults(defaults)
{
}

DockImportCoordinator::~DockImportCoordinator() = default;

void DockImportCoordinator::importIfNeeded()
{
    const QString automaticKey = QString::fromLatin1(automaticImportCompletedKey);
    const QString folderKey = QString::fromLatin1(folderImportCompletedKey);
    const bool applicationsDone = m_defaults.boolValue(automaticKey).value_or(false);
    const bool foldersDone = m_defaults.boolValue(folderKey).value_or(false);
    if (applicationsDone && foldersDone)
        return;

    auto snapshot = m_service->readSnapshot();
    if (!snapshot) {
        qCInfo(lcStore) << "System Dock not imported yet:" << snapshot.error().message;
        return;
    }
    // A full snapshot replaces the pinned applications, so after a finished application import
    // only the shortcuts are added.
    if (applicationsDone)
        m_target.addShortcuts(snapshot->shortcutURLs);
    else
        m_target.applySystemDockSnapshot(*snapshot);
    m_defaults.set(automaticKey, PlistValue(true));
    m_defaults.set(folderKey, PlistValue(true));
}

} // namespace morvick
