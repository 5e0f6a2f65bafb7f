#include "integrations/files/TrashService.h"

#include "foundation/Logging.h"
#include "platform/Files.h"

#include <QCoreApplication>
#include <QSet>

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
    set(m_readable, entries.has_value());
    set(m_isFull, entries && !entries->isEmpty());
}

void TrashService::confirmAndEmpty(const std::function<bool(const QString&)>& confirm,
                                   const std::function<void()>& willPresentAlert)
{
    if (m_emptying)
        return;
    if (willPresentAlert)
        willPresentAlert();
    const QString question = QCoreApplication::translate(
        "TrashService", "Are you sure you want to permanently erase the items in the Trash?");
    if (!confirm || !confirm(question))
        return;
    set(m_emptying, true);
    QString failure;
    const QString folder = m_files.trashFolder();
    if (const auto entries = m_files.list(folder)) {
        for (const QString& path : *entries) {
            if (auto removed = m_files.remove(path); !removed) {
                qCWarning(lcFiles) << "Could not erase an item of the Trash:" << removed.error().message;
                failure = removed.error().message;
            }
        }
    }
    set(m_lastError, failure);
    set(m_emptying, false);
    set(m_visualRevision, m_visualRevision + 1);
    requestRefresh();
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
    set(m_visualRevision, m_visualRevision + 1);
    requestRefresh();
}

} // namespace morvick
