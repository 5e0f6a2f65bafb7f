/*
 * Keeps the daily text, the read marks and the last Bible position, and ties in the audio monitor
 * and the music videos. While enabled, a timer keeps today's text fresh through its own reader;
 * load() shows a chosen day from the cache, through that same path for today, or through a second
 * reader. Finished readings go to the cache, and results that no longer match the pending token or
 * the requested day are ignored. Read marks and the Bible position are written to the defaults
 * when they are saved.
 */
#include "integrations/jw_library/JWLibraryService.h"

#include "foundation/Clock.h"
#include "platform/UserDefaults.h"
#include "platform/sim/SimMediaStreams.h"
#include "platform/Workspace.h"
#include "system/session/DesktopActivityGate.h"

#include <QCoreApplication>
#include <QPointer>
#include <algorithm>

namespace morvick {

namespace {

int storedInteger(const UserDefaults& defaults, const char* key)
{
    // Clamped before narrowing, so a huge stored number cannot wrap to another int. A missing
    // value reads as 0, which the constructor raises to 1.
    const std::optional<qint64> value = defaults.integerValue(QString::fromLatin1(key));
    return int(std::clamp<qint64>(value.value_or(0), INT_MIN, INT_MAX));
}

} // namespace

JWLibraryService::JWLibraryService(Dependencies dependencies, QObject* parent)
    : Observable(parent)
    , m_defaults(dependencies.defaults)
    , m_scheduler(dependencies.scheduler)
    , m_gate(dependencies.gate)
    , m_workspace(dependencies.workspace)
    , m_sites(dependencies.sites)
    , m_reader(std::move(dependencies.reader))
    , m_todayReader(std::move(dependencies.todayReader))
    , m_bible(std::move(dependencies.bible))
{
    // Today and a chosen day get separate readers because a reader drops its previous fetch:
    // browsing to another day must not cancel today's refresh.
    if (!m_reader)
        m_reader = std::make_unique<JWLibraryPageReader>(m_gate, m_sites);
    if (!m_todayReader)
        m_todayReader = std::make_unique<JWLibraryPageReader>(m_gate, m_sites);
    if (!m_bible)
        m_bible = std::make_unique<JWLibraryBibleService>(std::make_unique<JWLibraryPageReader>(m_gate, m_sites), m_sites);
    // Without the desktop's facilities nothing sounds and nothing is heard.
    m_standIns = std::make_unique<QObject>();
    if (!dependencies.players) {
        m_standInPlayers = std::make_unique<SimMediaStreamPlayers>();
        dependencies.players = m_standInPlayers.get();
    }
    if (!dependencies.nowPlaying)
        dependencies.nowPlaying = new SimNowPlayingCenter(m_standIns.get());
    if (!dependencies.applicationAudio)
        dependencies.applicationAudio = new SimApplicationAudio(m_standIns.get());
    m_audio = std::make_unique<JWLibraryAudioMonitor>(m_workspace, *dependencies.applicationAudio, m_scheduler);
    m_musicVideos = std::make_unique<JWMusicVideoService>(JWMusicVideoService::Dependencies{
        m_scheduler, m_gate, *dependencies.players, *dependencies.nowPlaying, m_sites});
    // The tile and the card follow the player and the application's sound too.
    connect(m_audio.get(), &Observable::changed, this, [this] { notifyChanged(); });
    connect(m_musicVideos.get(), &Observable::changed, this, [this] { notifyChanged(); });

    if (const std::optional<QStringList> days = m_defaults.stringListValue(QString::fromLatin1(readDaysKey)))
        m_readDays = QSet<QString>(days->begin(), days->end());
    const QList<JWLibraryLinks::Book>& books = JWLibraryLinks::books();
    // The book must be settled first, since it selects the chapter limit below. Book numbers start
    // at 1 and the list at 0, hence the minus one.
    m_lastBibleBook = std::clamp(storedInteger(m_defaults, lastBookKey), 1, int(books.size()));
    m_lastBibleChapter
        = std::clamp(storedInteger(m_defaults, lastChapterKey), 1, int(books[m_lastBibleBook - 1].chapters));
    // The limit is the largest verse number of any chapter, not that of the chapter just restored.
    m_lastBibleVerse = std::clamp(storedInteger(m_defaults, lastVerseKey), 1, JWLibraryLinks::maximumVerse);
}

JWLibraryService::~JWLibraryService()
{
    // Destroyed here, while the members whose references they were given in the constructor still
    // exist.
    m_musicVideos.reset();
    m_audio.reset();
    m_reader->cancel();
    m_todayReader->cancel();
}

QString JWLibraryService::failureMessage()
{
    return QCoreApplication::translate(
        "JWLibrary", "Daily text is unavailable. Try again or open the official page.", "JW reading");
}

// The local calendar day of the scheduler's clock, so the text changes at local midnight.
QDate JWLibraryService::today() const { return m_scheduler.clock().now().toLocalTime().date(); }

void JWLibraryService::setEnabled(bool enabled)
{
    // A suspended desktop counts as disabled, for the sound here and for the timer below.
    // Comparing with retained() makes a repeated call leave the monitor alone.
    const bool audioTarget = enabled && !m_gate.suspended();
    if (audioTarget != m_audio->retained()) {
        m_audio->setRetained(audioTarget);
        if (audioTarget)
            m_audio->start();
        else
            m_audio->stop();
    }
    if (enabled && !m_gate.suspended()) {
        // Enabling twice neither adds a second timer nor asks for the text again.
        if (m_timer.isActive())
            return;
        refreshToday(false);
        QPointer<JWLibraryService> self(this);
        m_timer = m_scheduler.every(
            this, refreshInterval,
            [self] {
                if (self)
                    self->refreshToday(false);
            },
            refreshTolerance);
        notifyChanged();
        return;
    }
    // Only the timer ends here; a fetch already under way may still deliver its reading. stop() is
    // what drops it.
    if (m_timer.isActive()) {
        m_timer.cancel();
        notifyChanged();
    }
}

void JWLibraryService::stop()
{
    m_reader->cancel();
    m_todayReader->cancel();
    m_bible->cancel();
    if (m_audio->retained()) {
        m_audio->setRetained(false);
        m_audio->stop();
    }
    m_musicVideos->cancelLoading();
    // Read before the timer is cancelled, because the last step needs to know whether it was
    // running.
    const bool wasEnabled = m_timer.isActive();
    m_timer.cancel();
    // A cancelled reader does not call its completion, so the pending token must be cleared by
    // hand; otherwise refreshToday would return early from then on.
    m_todayRequest.reset();
    if (!set(m_loading, false) && wasEnabled)
        notifyChanged();
}

void JWLibraryService::refreshToday(bool force)
{
    const double now = m_scheduler.clock().unixSeconds();
    const QString key = JWLibraryLinks::dayKey(today());
    if (!force && m_todayReading && m_todayReading->day == key)
        return;
    // Holds for forced calls too: the running request already serves them. The spacing check below
    // applies only to unforced calls, so a failed fetch is not repeated at once.
    if (m_todayRequest)
        return;
    if (!force && m_lastTodayAttempt && now - *m_lastTodayAttempt <= retrySpacing)
        return;
    m_lastTodayAttempt = now;
    const quint64 token = ++m_nextToken;
    m_todayRequest = token;
    QPointer<JWLibraryService> self(this);
    m_todayReader->fetch(JWLibraryLinks::dailyTextPageURL(m_sites, today()),
        {JWLibraryPageExtraction::Daily{key}}, [self, token, key](Result<JWLibraryPageContent> result) {
            if (self)
                self->finishToday(token, key, std::move(result));
        });
}

std::optional<JWLibraryReading> JWLibraryService::build(
    const QString& key, const Result<JWLibraryPageContent>& result) const
{
    // A failed fetch and a chapter page both give null here, so callers handle every failure as a
    // missing reading.
    const JWDailyPage* page = result ? std::get_if<JWDailyPage>(&*result) : nullptr;
    if (!page)
        return std::nullopt;
    Result<JWLibraryReading> reading = JWLibraryReading::fromPage(*page, key, m_sites);
    return reading ? std::optional(*reading) : std::nullopt;
}

void JWLibraryService::finishToday(quint64 token, const QString& key, Result<JWLibraryPageContent> result)
{
    // A result whose request was cleared or replaced is dropped.
    if (m_todayRequest != token)
        return;
    m_todayRequest.reset();
    const std::optional<JWLibraryReading> reading = build(key, result);
    if (reading) {
        set(m_todayReading, reading);
        cacheReading(*reading);
        // The shown reading follows only if the user is waiting for this same day. A background
        // refresh that fails while another day is shown raises no error and keeps the reading held
        // before.
        if (m_requestedDay == key) {
            set(m_reading, reading);
            set(m_loading, false);
            set(m_error, std::nullopt);
        }
    } else if (m_requestedDay == key) {
        set(m_loading, false);
        set(m_error, std::optional(failureMessage()));
    }
}

void JWLibraryService::load(const QDate& day, bool force)
{
    const QString key = JWLibraryLinks::dayKey(day);
    if (!force && m_cache.contains(key)) {
        // Stops a fetch for another day; setting the requested day below also makes finishDay
        // ignore a result for any other key.
        m_reader->cancel();
        m_requestedDay = key;
        set(m_reading, std::optional(m_cache.value(key)));
        set(m_loading, false);
        set(m_error, std::nullopt);
        return;
    }
    // The same day is already on its way, so a second call would only restart it.
    if (!force && m_loading && m_requestedDay == key)
        return;
    m_reader->cancel();
    m_requestedDay = key;
    set(m_loading, true);
    set(m_error, std::nullopt);
    set(m_reading, std::nullopt);
    if (day == today()) {
        // If a request for today is pending, an unforced load just waits for it, and finishToday
        // fills in the result. If none is pending, the call is forced so that the retry spacing
        // cannot leave the loading state without a fetch.
        refreshToday(force || !m_todayRequest);
        return;
    }
    QPointer<JWLibraryService> self(this);
    m_reader->fetch(JWLibraryLinks::dailyTextPageURL(m_sites, day), {JWLibraryPageExtraction::Daily{key}},
        [self, key](Result<JWLibraryPageContent> result) {
            if (self)
                self->finishDay(key, std::move(result));
        });
}

void JWLibraryService::finishDay(const QString& key, Result<JWLibraryPageContent> result)
{
    // The user has moved on to another day since this fetch began.
    if (m_requestedDay != key)
        return;
    set(m_loading, false);
    if (const std::optional<JWLibraryReading> reading = build(key, result)) {
        set(m_reading, reading);
        cacheReading(*reading);
    } else {
        set(m_error, std::optional(failureMessage()));
    }
}

void JWLibraryService::cacheReading(const JWLibraryReading& reading)
{
    m_cache.insert(reading.day, reading);
    if (m_cache.size() < cacheTrimThreshold)
        return;
    // Day keys are zero-padded with the year first, so ascending order is also date order and the
    // oldest days are dropped first.
    const QStringList keys = m_cache.keys(); // ascending
    const qsizetype drop = keys.size() - cacheKept;
    // The reading just added is spared even if it is among the oldest, in which case one more than
    // cacheKept remains.
    for (qsizetype index = 0; index < drop; ++index)
        if (keys[index] != reading.day)
            m_cache.remove(keys[index]);
}

void JWLibraryService::toggleRead(const QDate& day)
{
    const QString key = JWLibraryLinks::dayKey(day);
    QSet<QString> days = m_readDays;
    // remove() returns false when the day was not marked, and then it is added: one call marks,
    // the next unmarks.
    if (!days.remove(key))
        days.insert(key);
    QStringList sorted(days.begin(), days.end());
    std::sort(sorted.begin(), sorted.end());
    // The list is sorted, so cutting from the front keeps the latest days.
    if (sorted.size() > readDaysKept)
        sorted = sorted.mid(sorted.size() - readDaysKept);
    set(m_readDays, QSet<QString>(sorted.begin(), sorted.end()));
    m_defaults.set(QString::fromLatin1(readDaysKey), PlistValue(sorted));
}

void JWLibraryService::saveBiblePosition(int book, int chapter, int verse)
{
    // The address is built only as a check: a position for which there is none is neither kept nor
    // stored.
    if (!JWLibraryLinks::bibleURL(m_sites, book, chapter, verse))
        return;
    const bool changed = m_lastBibleBook != book || m_lastBibleChapter != chapter || m_lastBibleVerse != verse;
    m_lastBibleBook = book;
    m_lastBibleChapter = chapter;
    m_lastBibleVerse = verse;
    // Sent after all three values are in place, so observers never see a new book with the old
    // chapter.
    if (changed)
        notifyChanged();
    m_defaults.set(QString::fromLatin1(lastBookKey), PlistValue(qint64(book)));
    m_defaults.set(QString::fromLatin1(lastChapterKey), PlistValue(qint64(chapter)));
    m_defaults.set(QString::fromLatin1(lastVerseKey), PlistValue(qint64(verse)));
}

void JWLibraryService::open(const QUrl& url, const QString& applicationPath, bool inBrowser)
{
    // An address outside the two configured hosts is ignored without a message.
    if (!m_sites.allows(url))
        return;
    QPointer<Workspace> workspace(&m_workspace);
    if (!inBrowser && !applicationPath.isEmpty()) {
        m_workspace.openURLs({url}, applicationPath, OpenConfiguration{}, this,
            [workspace, url, self = QPointer<JWLibraryService>(this)](const Result<RunningApplicationInfo>& result) {
                // If the chosen application could not open the link, it is tried once more with no
                // application named. The pointers are checked because the answer may come after
                // the workspace or this service is gone.
                if (!result && workspace && self)
                    workspace->openURLs({url}, QString(), OpenConfiguration{}, self, [](const auto&) {});
            });
        return;
    }
    m_workspace.openURLs({url}, QString(), OpenConfiguration{}, this, [](const auto&) {});
}

} // namespace morvick
