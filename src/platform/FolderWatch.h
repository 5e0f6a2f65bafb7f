#pragma once

#include <QObject>
#include <QStringList>

class QFileSystemWatcher;
class QSocketNotifier;

namespace morvick {

// Tells when the contents of watched folders change (inotify underneath). A
// burst of changes may arrive as several signals; readers simply re-list.
class FolderWatch : public QObject {
    Q_OBJECT
public:
    explicit FolderWatch(QObject* parent = nullptr);
    ~FolderWatch() override;

    // False when the folder does not exist or cannot be watched.
    bool watch(const QString& folder);
    void unwatch(const QString& folder);
    void unwatchAll();
    QStringList folders() const;
    // Also tells when a volume is mounted or unmounted (the kernel's mount
    // table, `table`, marks each change); false when it cannot be watched.
    bool watchMounts(const QString& table = QStringLiteral("/proc/self/mountinfo"));

signals:
    void folderChanged(const QString& folder);
    void mountsChanged();

private:
    QFileSystemWatcher* m_watcher;
    int m_mountTable = -1;
    QSocketNotifier* m_mountNotifier = nullptr;
};

} // namespace morvick
