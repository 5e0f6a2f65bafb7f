#include "integrations/files/TrashService.h"

#include "foundation/Logging.h"
#include "platform/Files.h"

#include <QFileInfo>
#include <QSet>
#include <QStringList>

namespace morvick {

TrashService::TrashService(const Files& files, QObject* parent) : Observable(parent), m_files(files) {}

void TrashService::start()
{
    if (m_started)
        return;
    set(m_started, true);
    requestRefresh();
}

const QString& TrashService::trashFolder() const { return m_files.trashFolder(); }

void TrashService::requestRefresh(bool includingFinder)
{
    Q_UNUSED(includingFinder);
    const auto entries = m_files.list(m_files.trashFolder());
    set(m_isFull, entries && !entries->isEmpty());
}

void TrashService::stop()
{
    ++m_generation;
    set(m_started, false);
}

void TrashService::recycle(const QList<QUrl>& urls)
{
    QList<QString> paths;
    QSet<QString> seen;
    for (const QUrl& url : urls) {
        if (!url.isLocalFile())
            continue;
        const QString path = Files::standardized(url.toLocalFile());
        if (!seen.contains(path)) {
            seen.insert(path);
            paths.append(path);
        }
    }
    if (paths.isEmpty())
        return;
    set(m_inFlight, m_inFlight + 1);
    QString failure;
    QStringList failed;
    for (const QString& path : paths) {
        if (auto moved = m_files.moveToTrash(path); !moved) {
            qCWarning(lcFiles) << "Could not move an item to the Trash:" << moved.error().message;
            failure = moved.error().message;
            failed.append(QFileInfo(path).fileName());
        }
    }
    set(m_lastError, failure);
    if (failed.size() == 1)
        setErrorMessage(tr("“%1” could not be moved to the Trash.").arg(failed.first()));
    else if (!failed.isEmpty())
        setErrorMessage(tr("Some items could not be moved to the Trash."));
    set(m_inFlight, m_inFlight - 1);
    set(m_visualRevision, m_visualRevision + 1);
    requestRefresh();
}

} // namespace morvick
