#pragma once

#include <QByteArrayList>
#include <QHash>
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
    // Tells (as folderChanged) only when one of `names` is made in `folder`
    // or moved into it, and when the folder itself goes (it is then no longer
    // watched), so that a busy folder such as /tmp costs nothing until then.
    // Watching a folder again replaces its names. False when the folder does
    // not exist or cannot be watched.
    bool watchForNames(const QString& folder, const QByteArrayList& names);
    void unwatchNames(const QString& folder);
    // The folders watched for names, each with its names.
    QHash<QString, QByteArrayList> nameWatches() const;
    // Also tells when a volume is mounted or unmounted (the kernel's mount
    // table, `table`, marks each change); false when it cannot be watched.
    bool watchMounts(const QString& table = QStringLiteral("/proc/self/mountinfo"));

signals:
    void folderChanged(const QString& folder);
    void mountsChanged();

private:
    struct NameWatch {
        QString folder;
        QByteArrayList names;
    };
    void readNameEvents();

    QFileSystemWatcher* m_watcher;
    int m_names = -1; // inotify, made on first use
    QSocketNotifier* m_namesNotifier = nullptr;
    QHash<int, NameWatch> m_nameWatches; // by watch descriptor
    int m_mountTable = -1;
    QSocketNotifier* m_mountNotifier = nullptr;
};

} // namespace morvick
