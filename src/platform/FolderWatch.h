#pragma once

#include <QObject>
#include <QStringList>

class QFileSystemWatcher;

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

signals:
    void folderChanged(const QString& folder);

private:
    QFileSystemWatcher* m_watcher;
};

} // namespace morvick
