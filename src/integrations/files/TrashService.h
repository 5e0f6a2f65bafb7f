#pragma once

#include "foundation/Error.h"
#include "foundation/NativePath.h"
#include "foundation/Observable.h"
#include "foundation/Scheduler.h"
#include "platform/Alerts.h"
#include "platform/Trash.h"

#include <QList>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

namespace morvick {

class FolderWatch;
class Scheduler;
class SerialWorker;
// What a count of the Trash found.
struct TrashScanResult {
    bool hasItems = false;
    // Every folder could be listed (or did not exist).
    bool readable = true;
    // Capped at maximumEntriesPerFolder per folder.
    qint64 count = 0;
    bool operator==(const TrashScanResult&) const = default;
};

// The trash tile's state and the moves into the Trash, over the user's real
// Trash (platform/Trash.h): whether it holds items, how many were counted,
// whether its folders could be read, how many moves are under way and the
// last failure for the user. Counting and moving run off the main thread;
// folder watches, a slow poll and every move bring the count up to date.
// Main thread.
class TrashService : public Observable {
    Q_OBJECT
public:
    static constexpr int maximumEntriesPerFolder = 512;
    static constexpr double pollInterval = 2.0;
    static constexpr double pollTolerance = 0.3;
    // While the folders can be read, the poll counts again only this long
    // after the last count.
    static constexpr double recountAfter = 28.0;
    // A burst of watch events leads to one count this long after the first.
    static constexpr double watchDelay = 0.1;

    TrashService(Trash& trash, Scheduler& scheduler, QObject* parent = nullptr);
    ~TrashService() override;

    // Starts once: the poll, the folder watches and a first count.
    void start();
    // Stops the poll and the watches; counts under way are dropped. Moves
    // under way still finish and are reported.
    void stop();
    bool isStarted() const { return m_running; }
    quint64 generation() const { return m_generation; }

    // --- Observed ---
    // Increased by one whenever the trash icon must be drawn again.
    qint64 visualRevision() const { return m_visualRevision; }
    bool isFull() const { return m_isFull; }
    bool readable() const { return m_readable; }
    qint64 recyclingCount() const { return m_recyclingCount; }
    const std::optional<QString>& errorMessage() const { return m_errorMessage; }
    void setErrorMessage(std::optional<QString> message);
    // Not observed on its own: every change comes with a new visualRevision.
    qint64 itemCount() const { return m_itemCount; }
    // The folder the user knows as the Trash, to open it.
    QString homeFolder() const;
    // Where the file manager shows the Trash (platform/Trash.h).
    QUrl viewURL() const;

    // Counts the Trash again (soon, off the main thread). While a count
    // runs, it is kept and another follows it; `force` also drops what the
    // running one finds, for callers that need the freshest answer.
    void requestRefresh(bool force);

    // Moves the file URLs (each once; other URLs are ignored) into the Trash,
    // off the main thread, names carried as the bytes the file system holds.
    // A failure becomes errorMessage.
    void recycle(const QList<QUrl>& urls);
    // Runs `done` once no move is under way any more (at once when none is).
    void whenRecyclingIdle(QObject* context, std::function<void()> done);
    // An emptying is running.
    bool emptying() const { return m_emptying; }
    // The question put before emptying: its first button erases.
    static AlertRequest emptyConfirmation();
    // Unless an emptying runs: asks the user (through `confirm`, which shows
    // emptyConfirmation() and answers whether its first button was chosen)
    // and erases every item of the Trash off the main thread when confirmed.
    // `willPresentAlert` runs first so that open cards step aside. A failure
    // becomes errorMessage.
    void confirmAndEmpty(const std::function<bool(const AlertRequest& question)>& confirm,
                         const std::function<void()>& willPresentAlert = {});

private:
    void scheduleRefresh();
    void finishRefresh(quint64 generation);
    void applyScan(const QList<NativePath>& folders, const QList<Trash::Birthplace>& birthplaces,
                   const TrashScanResult& result, bool visualChange);
    void updateWatches(const QList<NativePath>& folders, const QList<Trash::Birthplace>& birthplaces);
    void folderChanged(const QString& folder);
    void pollTick();
    double now() const;

    Trash& m_trash;
    Scheduler& m_scheduler;
    std::unique_ptr<SerialWorker> m_scanWorker;
    std::unique_ptr<SerialWorker> m_moveWorker;
    std::unique_ptr<FolderWatch> m_watch;

    qint64 m_visualRevision = 0;
    bool m_isFull = false;
    bool m_readable = true;
    qint64 m_recyclingCount = 0;
    std::optional<QString> m_errorMessage;
    qint64 m_itemCount = 0;

    bool m_running = false;
    quint64 m_generation = 0;
    qint64 m_requestRevision = 0;
    bool m_refreshing = false;
    bool m_refreshPending = false;
    bool m_pendingVisualChange = false;
    bool m_watchesMade = false; // since start
    double m_lastScan = -1e300;
    QList<NativePath> m_folders; // of the last applied count
    TaskHandle m_poll;
    ScopedTask m_delayedRefresh;
    QList<std::pair<QPointer<QObject>, std::function<void()>>> m_idleWaiters;
    bool m_emptying = false;
};

} // namespace morvick
