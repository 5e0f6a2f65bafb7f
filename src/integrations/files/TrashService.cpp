#include "integrations/files/TrashService.h"

#include "foundation/Logging.h"
#include "platform/Files.h"

#include <QSet>

namespace morvick {

TrashService::TrashService(const Files& files, QObject* parent) : Observable(parent), m_files(files) {}

void TrashService::start()
{
    if (m_started)
        return;
    set(m_started, true);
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
    for (const QString& path : paths) {
        if (auto moved = m_files.moveToTrash(path); !moved) {
            qCWarning(lcFiles) << "Could not move an item to the Trash:" << moved.error().message;
            failure = moved.error().message;
        }
    }
    set(m_lastError, failure);
    set(m_inFlight, m_inFlight - 1);
}

} // namespace morvick
