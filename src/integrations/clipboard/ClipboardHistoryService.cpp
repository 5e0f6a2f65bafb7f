/*
 * Keeps the list of copies in memory and hands the reads and writes of the sealed file to one
 * serial worker. A change seen by the monitor goes through capture, which replaces a repeat, trims
 * the list to its limits and schedules a save; pins, removals and clearing end in the same
 * scheduleSave. The first start reads the file before polling begins, and loaded merges the result
 * into what memory already holds. m_canPersist holds saves back after a failed read, m_saveDue
 * says that memory is ahead of the file, and an active m_keyringRetry marks the wait for a
 * keyring.
 */
#include "integrations/clipboard/ClipboardHistoryService.h"

#include "foundation/Clock.h"
#include "integrations/clipboard/ClipboardHistoryPersistence.h"
#include "integrations/clipboard/ClipboardMonitor.h"
#include "platform/Pasteboard.h"
#include "platform/PropertyList.h"
#include "platform/SecretStore.h"
#include "platform/UserDefaults.h"

#include <QCoreApplication>
#include <QDateTime>

namespace morvick {

namespace {

// Stands in where no keyring is handed over: nothing can be kept.
class NoKeyring final : public SecretStore {
public:
    Result<QByteArray> find(const QString&, const QString&) const override { return unavailable(); }
    Status add(const QString&, const QString&, const QByteArray&, const QString&) override { return unavailable(); }
    // Succeeds, unlike the other two: with no keyring there is no key here that could be left
    // behind.
    Status remove(const QString&, const QString&) override { return {}; }

private:
    static std::unexpected<Error> unavailable()
    {
        return secretStoreError(Unavailable, QCoreApplication::translate("SecretStore", "No keyring is running."));
    }
};

// The domain is compared as well as the code, since a number such as 3 means something only within
// its own domain.
bool isKeyringUnavailable(const Error& error)
{
    return error.domain == QLatin1String(ClipboardHistoryPersistence::errorDomain)
           && error.code == ClipboardHistoryPersistence::KeyringUnavailable;
}

// The file may be sound: only what opens it is missing.
bool isCipherUnavailable(const Error& error)
{
    return error.domain == QLatin1String(ClipboardHistoryPersistence::errorDomain)
           && error.code == ClipboardHistoryPersistence::CipherUnavailable;
}

NoKeyring& noKeyring()
{
    // Made on first use and kept until the program ends, because the persistence object holds a
    // reference to it and not a copy.
    static NoKeyring keyring;
    return keyring;
}

} // namespace

ClipboardHistoryService::ClipboardHistoryService(Dependencies dependencies, QObject* parent)
    : Observable(parent)
    , m_deps(std::move(dependencies))
    , m_paused(m_deps.defaults.boolValue(QString::fromLatin1(pausedKey)).value_or(false))
{
    if (!m_deps.folder.isEmpty()) {
        m_persistence = std::make_shared<ClipboardHistoryPersistence>(
            m_deps.secrets ? *m_deps.secrets : static_cast<SecretStore&>(noKeyring()), m_deps.folder,
            m_deps.keyService, m_deps.cryptography ? *m_deps.cryptography : Cryptography::standard());
        m_worker = std::make_unique<SerialWorker>(QStringLiteral("clipboard history"));
    } else {
        // With no folder there is neither persistence nor worker. This flag then stays false, so
        // scheduleSave returns at once and the history lives in memory only.
        m_canPersist = false;
    }
    if (m_deps.pasteboard)
        m_monitor = new ClipboardMonitor(*m_deps.pasteboard, m_deps.scheduler, this);
}

ClipboardHistoryService::~ClipboardHistoryService() = default;

void ClipboardHistoryService::setPaused(bool paused)
{
    // The choice is stored before observers hear of it. Pausing does not stop the monitor:
    // startMonitor gives it a condition that reads m_paused, and capture checks the flag again for
    // direct callers.
    m_deps.defaults.set(QString::fromLatin1(pausedKey), PlistValue(paused));
    set(m_paused, paused);
}

void ClipboardHistoryService::waitForWorker()
{
    // Only covers jobs already handed to the worker. A save still in its delay is not among them,
    // so cancelPendingSave has to come first when that one must be written too.
    if (m_worker)
        m_worker->waitForIdle();
}

void ClipboardHistoryService::start()
{
    if (m_started)
        return;
    m_started = true;
    // Each start and stop takes a new generation, so a read begun before a stop cannot deliver its
    // result into a later run.
    m_generation = QUuid::createUuid();
    notifyChanged();
    // Once read, what is in memory is the truth: the file only follows it.
    if (m_loaded || !m_persistence) {
        // Without persistence there is nothing to read, so memory counts as loaded from the first
        // start on.
        m_loaded = true;
        startMonitor();
        // A write still owed (one a missing keyring held back) is tried again.
        if (m_saveDue)
            scheduleSave();
        return;
    }
    // A save still due goes first: the worker keeps the order.
    if (m_saveDue)
        flushPendingSave(this, {});
    // Also reached on a restart after a failed read, as m_loaded is still false then; the file
    // gets another try. Polling waits for loaded to run.
    load();
}

void ClipboardHistoryService::load()
{
    const QUuid generation = m_generation;
    // The job holds its own shared pointer, so the persistence object outlives this service if the
    // worker is still reading.
    std::shared_ptr<ClipboardHistoryPersistence> persistence = m_persistence;
    m_worker->run<Result<QList<ClipboardItem>>>(
        this, [persistence] { return persistence->load(); },
        [this, generation](Result<QList<ClipboardItem>> result) { loaded(generation, std::move(result)); });
}

void ClipboardHistoryService::loaded(const QUuid& generation, Result<QList<ClipboardItem>> result)
{
    if (!m_started || m_generation != generation)
        return;
    if (result) {
        // Copies kept in memory while the file could not be read stay, newest
        // first, ahead of the stored ones they do not repeat.
        QList<ClipboardItem> merged = m_items;
        bool added = false;
        for (ClipboardItem& stored : *result) {
            // Checked against the growing merged list, so repeats among the stored items are
            // dropped as well. With A, B in memory and B, C in the file the result is A, B, C, and
            // the B from memory is the one kept.
            const bool repeated = std::any_of(merged.cbegin(), merged.cend(), [&](const ClipboardItem& kept) {
                return kept.id == stored.id || kept.fingerprint == stored.fingerprint;
            });
            if (!repeated)
                merged.append(std::move(stored));
        }
        // Has to be taken before m_items is replaced. If memory held anything, the merged list may
        // differ from the file and needs a save; if it was empty, the list came from the file
        // alone.
        added = !m_items.isEmpty();
        m_items = std::move(merged);
        m_canPersist = true;
        m_loaded = true;
        m_loadFailed = false;
        m_loadWaitsForKeyring = false;
        m_errorMessage.reset();
        trim();
        notifyChanged();
        if (added)
            scheduleSave();
    } else {
        // The file is left as it is and never written over until it is read
        // or reset; one that only wants its key is read once a keyring runs.
        m_errorMessage = result.error().message;
        m_canPersist = false;
        m_loadWaitsForKeyring = isKeyringUnavailable(result.error());
        // This is what canReset reports. A missing keyring or cipher is left out, because a reset
        // deletes the file, and that file may open once the keyring or cipher is there.
        m_loadFailed = !m_loadWaitsForKeyring && !isCipherUnavailable(result.error());
        if (m_loadWaitsForKeyring)
            retryWhenKeyringAnswers();
        notifyChanged();
    }
    // Polling starts after a failed read too, so new copies are still kept in memory. A retried
    // read arrives here with the monitor already running, which must not be started twice.
    if (!m_monitor || !m_monitor->isPolling())
        startMonitor();
}

void ClipboardHistoryService::retryWhenKeyringAnswers()
{
    if (m_keyringRetry.isActive())
        return;
    QPointer<ClipboardHistoryService> self(this);
    m_keyringRetry.replace(m_deps.scheduler.after(this, keyringRetryInterval, [self] {
        if (!self)
            return;
        // Cleared before the new attempt: while this task counts as active, another failure could
        // not arm the next retry, and canPersist and waitingForKeyring would go on reporting the
        // wait.
        self->m_keyringRetry.cancel();
        if (!self->m_started)
            return; // the next start reads or writes anyway
        // A failed read goes first, since the file must be read before it may be written over.
        // Otherwise it was a save that failed, and saved has left m_saveDue set for this flush.
        if (self->m_loadWaitsForKeyring)
            self->load();
        else
            self->flushPendingSave(self, {});
    }));
}

void ClipboardHistoryService::startMonitor()
{
    if (!m_monitor || !m_started)
        return;
    QPointer<ClipboardHistoryService> self(this);
    m_monitor->start(
        pollInterval, [self] { return self && !self->m_paused; },
        [self](ClipboardChange change) {
            if (self)
                self->capture(change);
        });
}

void ClipboardHistoryService::stop()
{
    if (!m_started)
        return;
    // The items stay in memory and a save in its delay is not cancelled, so changes made just
    // before the stop still reach the file.
    m_started = false;
    m_generation = QUuid::createUuid();
    if (m_monitor)
        m_monitor->stop();
    notifyChanged();
}

std::optional<QString> ClipboardHistoryService::frontmostName() const
{
    return m_deps.frontmostName ? m_deps.frontmostName() : std::nullopt;
}

void ClipboardHistoryService::capture(const ClipboardChange& change)
{
    if (m_paused)
        return;
    ClipboardItem item;
    item.id = QUuid::createUuid();
    item.date = m_deps.scheduler.clock().now();
    if (const auto* text = std::get_if<ClipboardChange::Text>(&change.content)) {
        item.text = text->text;
        item.richText = text->richText;
        item.fingerprint = ClipboardItem::textFingerprint(text->text, text->richText);
    } else if (const auto* files = std::get_if<ClipboardChange::Files>(&change.content)) {
        item.files = files->urls;
        item.fingerprint = ClipboardItem::filesFingerprint(files->urls);
    } else if (const auto* image = std::get_if<ClipboardChange::Image>(&change.content)) {
        // Checked before hashing, so an oversized image costs no fingerprint. Exactly 8,000,000
        // bytes still passes; one more is refused.
        if (image->png.size() > largestItemBytes)
            return;
        item.image = image->png;
        // Computed here from the bytes kept, whatever the change says.
        item.fingerprint = ClipboardItem::imageFingerprint(image->png);
    }
    // The application named by the change wins; the one in front is only a fallback.
    if (const auto& source = change.sourceApp())
        item.source = source->name;
    else
        item.source = frontmostName();
    if (item.byteSize() > largestItemBytes)
        return;
    // A repeated copy replaces its older entry and moves to the front with a new id and date. Only
    // the pin is carried over, so copying a pinned item again does not unpin it.
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        if (m_items[i].fingerprint == item.fingerprint) {
            item.pinned = m_items[i].pinned;
            m_items.removeAt(i);
            break;
        }
    }
    m_items.prepend(std::move(item));
    trim();
    notifyChanged();
    scheduleSave();
}

// Drops unpinned items from the old end until both the count and the byte total fit. Pinned items
// are skipped, so a newer unpinned item can go before an older pinned one.
void ClipboardHistoryService::trim()
{
    qint64 total = 0;
    for (const ClipboardItem& item : std::as_const(m_items))
        total += item.byteSize();
    while (m_items.size() > mostItems || total > mostBytes) {
        qsizetype oldest = -1;
        for (qsizetype i = m_items.size() - 1; i >= 0; --i) {
            if (!m_items[i].pinned) {
                oldest = i;
                break;
            }
        }
        // Only pinned items are left, so the list stays over its limit; without this return the
        // loop would never end.
        if (oldest < 0)
            return;
        total -= m_items[oldest].byteSize();
        m_items.removeAt(oldest);
    }
}

void ClipboardHistoryService::togglePin(const ClipboardItem& item)
{
    const auto found = std::find_if(m_items.begin(), m_items.end(),
                                    [&](const ClipboardItem& entry) { return entry.id == item.id; });
    if (found == m_items.end())
        return;
    if (!found->pinned) {
        int pinned = 0;
        // Starts with the size of the item about to be pinned, so the limit is tested on the total
        // after pinning. With 15,000,000 bytes pinned, an item of 1,000,000 is accepted and one of
        // 1,000,001 is refused. The count is tested before pinning, hence >= there: the 21st pin
        // is turned down. Unpinning skips both tests.
        qint64 pinnedBytes = item.byteSize();
        for (const ClipboardItem& entry : std::as_const(m_items)) {
            if (entry.pinned) {
                ++pinned;
                pinnedBytes += entry.byteSize();
            }
        }
        if (pinned >= mostPinned || pinnedBytes > mostPinnedBytes)
            return;
    }
    found->pinned = !found->pinned;
    // Unpinning can make an item removable again, so a list that was held over its limits by pins
    // shrinks here.
    trim();
    notifyChanged();
    scheduleSave();
}

void ClipboardHistoryService::remove(const ClipboardItem& item)
{
    if (m_items.removeIf([&](const ClipboardItem& entry) { return entry.id == item.id; }) > 0)
        notifyChanged();
    scheduleSave();
}

void ClipboardHistoryService::clearUnpinned()
{
    if (m_items.removeIf([](const ClipboardItem& entry) { return !entry.pinned; }) > 0)
        notifyChanged();
    scheduleSave();
}

void ClipboardHistoryService::choose(const ClipboardItem& item)
{
    if (!m_deps.pasteboard)
        return;
    PasteboardContents contents;
    // One form is written, in the order files, image, text. Rich text goes along only with plain
    // text.
    if (item.files && !item.files->isEmpty()) {
        contents.fileURLs = *item.files;
    } else if (item.image) {
        contents.png = item.image;
    } else if (item.text) {
        contents.text = item.text;
        if (item.richText) {
            contents.rtf = item.richText->rtfData;
            contents.rtfd = item.richText->rtfdData;
            contents.html = item.richText->htmlData;
        }
    }
    const qint64 count = m_deps.pasteboard->write(contents);
    // Our own write is no copy of the user's.
    if (m_monitor)
        m_monitor->setChangeCount(count);
}

void ClipboardHistoryService::scheduleSave()
{
    // Nothing is marked as due after a failed read. Changes made meanwhile reach the file through
    // the merge in loaded or the save after resetHistory.
    if (!m_canPersist)
        return;
    m_saveDue = true;
    // Without a keyring the retry writes it; no try every second meanwhile.
    if (m_saveTask.isActive() || m_keyringRetry.isActive())
        return;
    // A running delay is not restarted by later changes. Changes at 0, 0.4 and 0.9 seconds share
    // one write at 1.0, and it holds all three because the list is copied only at the flush.
    QPointer<ClipboardHistoryService> self(this);
    m_saveTask.replace(m_deps.scheduler.after(this, saveDelay, [self] {
        if (self)
            self->flushPendingSave(self, {});
    }));
}

void ClipboardHistoryService::cancelPendingSave(QObject* context, std::function<void()> done)
{
    // Stops the delay first, or it would run out later and flush a second time.
    m_saveTask.cancel();
    flushPendingSave(context, std::move(done));
}

void ClipboardHistoryService::flushPendingSave(QObject* context, std::function<void()> done)
{
    ++m_flushCount;
    QPointer<QObject> guard(context);
    // A null or destroyed context means that done is not called, even though the write itself goes
    // ahead.
    auto finish = [guard, done = std::move(done)] {
        if (guard && done)
            done();
    };
    if (!m_worker) {
        m_saveDue = false;
        finish();
        return;
    }
    if (!m_saveDue) {
        // Waits for a write already handed over.
        m_worker->run(this, [] {}, std::move(finish));
        return;
    }
    // Cleared when the write is handed over, so a change made while the worker is writing marks a
    // new save as due. The revision rises with each write, which lets save recognise a list older
    // than the one on disk.
    m_saveDue = false;
    const qint64 revision = ++m_saveRevision;
    std::shared_ptr<ClipboardHistoryPersistence> persistence = m_persistence;
    QList<ClipboardItem> snapshot = m_items;
    QPointer<ClipboardHistoryService> self(this);
    m_worker->run<Status>(
        this, [persistence, snapshot = std::move(snapshot), revision] { return persistence->save(snapshot, revision); },
        [self, finish = std::move(finish)](Status status) {
            if (self)
                self->saved(status);
            finish();
        });
}

void ClipboardHistoryService::saved(const Status& status)
{
    if (status) {
        // A stale failure goes with the next success.
        setErrorMessage(std::nullopt);
        return;
    }
    setErrorMessage(status.error().message);
    // Without a keyring the history stays in memory until one answers; what
    // was not written is written then.
    if (isKeyringUnavailable(status.error())) {
        // The flush cleared this flag, so it is set again or the retry would find nothing to
        // write. Other failures only show their message, and the next change schedules another
        // write.
        m_saveDue = true;
        retryWhenKeyringAnswers();
        notifyChanged();
    }
}

void ClipboardHistoryService::resetHistory(std::function<void()> done)
{
    if (!m_worker) {
        if (done)
            done();
        return;
    }
    std::shared_ptr<ClipboardHistoryPersistence> persistence = m_persistence;
    QPointer<ClipboardHistoryService> self(this);
    m_worker->run<Status>(
        this, [persistence] { return persistence->reset(); },
        [self, done = std::move(done)](Status status) {
            if (self) {
                if (status) {
                    // The old file is gone, so memory becomes the truth just as after a successful
                    // read, and the save below writes it to a new file.
                    self->m_loadFailed = false;
                    self->m_loaded = true;
                    self->m_canPersist = true;
                    self->m_errorMessage.reset();
                    self->notifyChanged();
                    self->scheduleSave();
                } else {
                    self->setErrorMessage(status.error().message);
                }
            }
            // Called after failure as well, and even if the service is gone, so the caller has to
            // check errorMessage or canReset for the outcome.
            if (done)
                done();
        });
}

} // namespace morvick
