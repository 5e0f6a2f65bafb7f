#pragma once

#include "foundation/Observable.h"
#include "foundation/Scheduler.h"
#include "foundation/SerialWorker.h"
#include "integrations/clipboard/ClipboardItem.h"

#include <QPointer>
#include <QUuid>
#include <functional>
#include <memory>
#include <optional>

namespace morvick {

class ClipboardHistoryPersistence;
class ClipboardMonitor;
class Pasteboard;
class Cryptography;
class SecretStore;
class UserDefaults;

// The clipboard history: what was copied, newest first, within its limits,
// with pins, kept in the sealed history file. Memory is the truth once the
// file has been read: stopping and starting again never reads it back over
// newer copies or deletions. Saves are gathered into one write a second
// after the first change. Main thread; the file is read and written by a
// worker.
class ClipboardHistoryService : public Observable {
    Q_OBJECT
public:
    static constexpr const char* pausedKey = "clipboard.paused";
    static constexpr qint64 largestItemBytes = 8'000'000;
    static constexpr int mostItems = 200;
    static constexpr qint64 mostBytes = 24'000'000;
    static constexpr int mostPinned = 20;
    static constexpr qint64 mostPinnedBytes = 16'000'000;
    static constexpr double saveDelay = 1.0;
    static constexpr double pollInterval = 0.25;
    // Without a keyring, how often the history looks for one again.
    static constexpr double keyringRetryInterval = 30.0;

    struct Dependencies {
        UserDefaults& defaults;
        Scheduler& scheduler;
        // None: nothing is recorded.
        Pasteboard* pasteboard = nullptr;
        // None, or no folder: the history is kept in memory only.
        SecretStore* secrets = nullptr;
        QString folder = {};
        QString keyService = {};
        // The name of the application in front, for copies that name none.
        std::function<std::optional<QString>()> frontmostName = {};
        // What seals the file; none: the program's own.
        const Cryptography* cryptography = nullptr;
    };

    explicit ClipboardHistoryService(Dependencies dependencies, QObject* parent = nullptr);
    ~ClipboardHistoryService() override;

    const QList<ClipboardItem>& items() const { return m_items; }
    const std::optional<QString>& errorMessage() const { return m_errorMessage; }
    void setErrorMessage(std::optional<QString> message) { set(m_errorMessage, std::move(message)); }
    bool paused() const { return m_paused; }
    void setPaused(bool paused);
    // The stored history could not be opened; resetHistory starts it afresh.
    bool canReset() const { return m_loadFailed; }
    // Whether the history is written to disk now (not while it waits for a keyring).
    bool canPersist() const { return m_canPersist && !m_keyringRetry.isActive(); }
    // No keyring answered the last read or write: the history is in memory
    // only, and is read or written again once one answers.
    bool waitingForKeyring() const { return m_keyringRetry.isActive(); }

    void start();
    void stop();
    bool isStarted() const { return m_started; }

    void capture(const ClipboardChange& change);
    // Puts the item back on the clipboard; the list is left as it is.
    void choose(const ClipboardItem& item);
    void togglePin(const ClipboardItem& item);
    void remove(const ClipboardItem& item);
    void clearUnpinned();
    // Deletes the unreadable file and its key, then keeps what is in memory
    // from now on; `done` runs when it is over.
    void resetHistory(std::function<void()> done = {});

    // A save waits for its delay.
    bool hasPendingSave() const { return m_saveTask.isActive(); }
    // Ends the wait at once and writes; `done` runs when written.
    void cancelPendingSave(QObject* context, std::function<void()> done);
    // Writes the history when a save is due, after any write under way;
    // `done` runs when written, and only while `context` lives.
    void flushPendingSave(QObject* context, std::function<void()> done);
    int flushCount() const { return m_flushCount; }

    ClipboardMonitor* monitor() const { return m_monitor; }
    // Blocks until the file's reads and writes handed over so far are done
    // (tests and shutdown).
    void waitForWorker();

private:
    void load();
    void loaded(const QUuid& generation, Result<QList<ClipboardItem>> result);
    // Tries the keyring again later: the read that failed, else the write.
    void retryWhenKeyringAnswers();
    void startMonitor();
    void trim();
    void scheduleSave();
    void saved(const Status& status);
    std::optional<QString> frontmostName() const;

    Dependencies m_deps;
    QList<ClipboardItem> m_items;
    std::optional<QString> m_errorMessage;
    bool m_paused;
    ClipboardMonitor* m_monitor = nullptr; // a child
    std::shared_ptr<ClipboardHistoryPersistence> m_persistence;
    std::unique_ptr<SerialWorker> m_worker;
    QUuid m_generation = QUuid::createUuid();
    ScopedTask m_saveTask;
    ScopedTask m_keyringRetry;
    bool m_loadWaitsForKeyring = false;
    bool m_saveDue = false;
    qint64 m_saveRevision = 0;
    bool m_started = false;
    bool m_canPersist = true;
    bool m_loaded = false;
    bool m_loadFailed = false;
    int m_flushCount = 0;
};

} // namespace morvick
