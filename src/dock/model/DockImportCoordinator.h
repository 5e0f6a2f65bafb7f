#pragma once

#include <QList>
#include <QUrl>
#include <memory>

namespace morvick {

class SystemDockImportService;
class UserDefaults;
struct SystemDockSnapshot;

// What the import changes in the dock; the dock store provides it.
class DockImportTarget {
public:
    virtual ~DockImportTarget() = default;
    // Replaces the pinned applications, the preferences (but for the choices
    // the system Dock knows nothing about) and the shortcuts.
    virtual void applySystemDockSnapshot(const SystemDockSnapshot& snapshot) = 0;
    // Adds the items not yet present, at the end.
    virtual void addShortcuts(const QList<QUrl>& urls) = 0;
};

// Takes over the system Dock once, on the first start: applications and
// settings, then (also for users who imported before files and folders came
// over) its file and folder items. Main thread only.
class DockImportCoordinator {
public:
    static constexpr const char* automaticImportCompletedKey = "onboarding.automaticDockImportCompleted";
    static constexpr const char* folderImportCompletedKey = "onboarding.folderImportCompleted";

    // `target` and `defaults` outlive the coordinator.
    DockImportCoordinator(DockImportTarget& target, std::unique_ptr<SystemDockImportService> service,
                          UserDefaults& defaults);
    ~DockImportCoordinator();

    SystemDockImportService& service() const { return *m_service; }

    // Never fails: a snapshot that cannot be read leaves both flags unset, so
    // the next start tries again.
    void importIfNeeded();

private:
    DockImportTarget& m_target;
    std::unique_ptr<SystemDockImportService> m_service;
    UserDefaults& m_defaults;
};

} // namespace morvick
