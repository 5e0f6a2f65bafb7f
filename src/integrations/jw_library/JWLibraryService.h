#pragma once

#include "foundation/Observable.h"
#include "foundation/Scheduler.h"
#include "integrations/jw_library/JWLibraryAudioMonitor.h"
#include "integrations/jw_library/JWLibraryBibleService.h"
#include "integrations/jw_library/JWMusicVideoService.h"
#include "integrations/jw_library/JWLibraryPageReader.h"

#include <QDateTime>
#include <QMap>
#include <QSet>
#include <memory>
#include <optional>

namespace morvick {

class ApplicationAudio;
class DesktopActivityGate;
class UserDefaults;
class Workspace;

// Everything the dock shows for the JW Library application: today's text for
// the tile, the day the card asks for, the days marked read and the last
// Bible position. Main thread.
class JWLibraryService : public Observable {
    Q_OBJECT
public:
    static constexpr const char* readDaysKey = "JWLibraryReadDays";
    static constexpr const char* lastBookKey = "JWLibraryLastBook";
    static constexpr const char* lastChapterKey = "JWLibraryLastChapter";
    static constexpr const char* lastVerseKey = "JWLibraryLastVerse";
    static constexpr double refreshInterval = 60;
    static constexpr double refreshTolerance = 10;
    static constexpr double retrySpacing = 300;
    static constexpr int cacheTrimThreshold = 16;
    static constexpr int cacheKept = 15;
    static constexpr int readDaysKept = 366;

    struct Dependencies {
        UserDefaults& defaults;
        Scheduler& scheduler;
        const DesktopActivityGate& gate;
        Workspace& workspace; // opens the publisher's links
        JWLibrarySites sites = JWLibrarySites::standard();
        // None: a page reader of our own each.
        std::unique_ptr<JWLibraryPageReading> reader = nullptr;
        std::unique_ptr<JWLibraryPageReading> todayReader = nullptr;
        std::unique_ptr<JWLibraryBibleService> bible = nullptr;
        // The music videos' players and media controls, and the sound
        // server's view of other processes; none: inert stand-ins.
        MediaStreamPlayers* players = nullptr;
        NowPlayingCenter* nowPlaying = nullptr;
        ApplicationAudio* applicationAudio = nullptr;
    };

    explicit JWLibraryService(Dependencies dependencies, QObject* parent = nullptr);
    ~JWLibraryService() override;

    const std::optional<JWLibraryReading>& reading() const { return m_reading; }
    const std::optional<JWLibraryReading>& todayReading() const { return m_todayReading; }
    bool loading() const { return m_loading; }
    const std::optional<QString>& error() const { return m_error; }
    const QSet<QString>& readDays() const { return m_readDays; }
    int lastBibleBook() const { return m_lastBibleBook; }
    int lastBibleChapter() const { return m_lastBibleChapter; }
    int lastBibleVerse() const { return m_lastBibleVerse; }
    JWLibraryBibleService& bible() const { return *m_bible; }
    JWLibraryAudioMonitor& audio() const { return *m_audio; }
    JWMusicVideoService& musicVideos() const { return *m_musicVideos; }
    const JWLibrarySites& sites() const { return m_sites; }
    bool isEnabled() const { return m_timer.isActive(); }
    // The day the clock says it is, in the user's time zone.
    QDate today() const;

    void setEnabled(bool enabled);
    void stop();
    void refreshToday(bool force);
    void load(const QDate& day, bool force);
    void toggleRead(const QDate& day);
    void saveBiblePosition(int book, int chapter, int verse);
    // Opens a publisher link (https on the two configured hosts only): with
    // the JW Library application at `applicationPath` unless `inBrowser`,
    // falling back to the default handler.
    void open(const QUrl& url, const QString& applicationPath, bool inBrowser);

    static QString failureMessage();
    int cachedCount() const { return int(m_cache.size()); }

private:
    void finishToday(quint64 token, const QString& key, Result<JWLibraryPageContent> result);
    void finishDay(const QString& key, Result<JWLibraryPageContent> result);
    std::optional<JWLibraryReading> build(const QString& key, const Result<JWLibraryPageContent>& result) const;
    void cacheReading(const JWLibraryReading& reading);

    UserDefaults& m_defaults;
    Scheduler& m_scheduler;
    const DesktopActivityGate& m_gate;
    Workspace& m_workspace;
    JWLibrarySites m_sites;
    std::unique_ptr<JWLibraryPageReading> m_reader;
    std::unique_ptr<JWLibraryPageReading> m_todayReader;
    std::unique_ptr<JWLibraryBibleService> m_bible;
    std::unique_ptr<QObject> m_standIns;
    std::unique_ptr<MediaStreamPlayers> m_standInPlayers;
    std::unique_ptr<JWLibraryAudioMonitor> m_audio;
    std::unique_ptr<JWMusicVideoService> m_musicVideos;

    std::optional<JWLibraryReading> m_reading;
    std::optional<JWLibraryReading> m_todayReading;
    bool m_loading = false;
    std::optional<QString> m_error;
    QSet<QString> m_readDays;
    int m_lastBibleBook = 1;
    int m_lastBibleChapter = 1;
    int m_lastBibleVerse = 1;

    QMap<QString, JWLibraryReading> m_cache;
    std::optional<QString> m_requestedDay;
    std::optional<quint64> m_todayRequest;
    quint64 m_nextToken = 0;
    TaskHandle m_timer;
    std::optional<double> m_lastTodayAttempt; // unix seconds
};

} // namespace morvick
