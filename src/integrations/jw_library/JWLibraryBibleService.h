#pragma once

#include "foundation/Observable.h"
#include "integrations/jw_library/JWLibraryPageReader.h"

#include <QMap>
#include <memory>
#include <optional>

namespace morvick {

// The verses of one Bible chapter at a time for the card, with the last
// chapters kept. Main thread.
class JWLibraryBibleService : public Observable {
    Q_OBJECT
public:
    static constexpr int cacheLimit = 8;

    JWLibraryBibleService(std::unique_ptr<JWLibraryPageReading> reader, JWLibrarySites sites,
        QObject* parent = nullptr);
    ~JWLibraryBibleService() override;

    const std::optional<JWBibleChapter>& chapter() const { return m_chapter; }
    bool loading() const { return m_loading; }
    const std::optional<QString>& error() const { return m_error; }

    // Shows that chapter from the cache or the network; an invalid book or
    // chapter is ignored.
    void load(qint64 book, qint64 chapter, bool force);
    void cancel();

    static QString failureMessage();
    // "43:3"
    static QString chapterKey(qint64 book, qint64 chapter);
    int cachedCount() const { return int(m_cache.size()); }

private:
    void finish(quint64 token, qint64 book, qint64 chapter, const QString& key, Result<JWLibraryPageContent> result);

    std::unique_ptr<JWLibraryPageReading> m_reader;
    JWLibrarySites m_sites;
    std::optional<JWBibleChapter> m_chapter;
    bool m_loading = false;
    std::optional<QString> m_error;
    std::optional<quint64> m_request;
    quint64 m_nextToken = 0;
    QMap<QString, JWBibleChapter> m_cache; // keys in string order
    std::optional<QString> m_requestKey;
};

} // namespace morvick
