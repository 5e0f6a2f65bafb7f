/*
 * Loads one Bible chapter at a time and publishes it with a loading flag and an error text. A call
 * to load answers from the cache or starts a fetch through the reader, whose result comes back to
 * finish. Each fetch has its own token, so the answer to a replaced or cancelled one is dropped.
 */
#include "integrations/jw_library/JWLibraryBibleService.h"

#include <QCoreApplication>
#include <QPointer>

namespace morvick {

JWLibraryBibleService::JWLibraryBibleService(
    std::unique_ptr<JWLibraryPageReading> reader, JWLibrarySites sites, QObject* parent)
    : Observable(parent), m_reader(std::move(reader)), m_sites(std::move(sites))
{
}

JWLibraryBibleService::~JWLibraryBibleService()
{
    if (m_reader)
        m_reader->cancel();
}

QString JWLibraryBibleService::failureMessage()
{
    return QCoreApplication::translate(
        "JWLibrary", "This passage is unavailable. Try again or open JW Library.", "JW Bible");
}

QString JWLibraryBibleService::chapterKey(qint64 book, qint64 chapter)
{
    return QStringLiteral("%1:%2").arg(book).arg(chapter);
}

void JWLibraryBibleService::cancel()
{
    m_reader->cancel();
    // With no request stored, no token matches in finish. The chapter and error shown stay as they
    // are.
    m_request.reset();
    set(m_loading, false);
}

void JWLibraryBibleService::load(qint64 book, qint64 chapter, bool force)
{
    const std::optional<QUrl> url = JWLibraryLinks::chapterPageURL(m_sites, book, chapter);
    if (!url)
        return;
    const QString key = chapterKey(book, chapter);
    if (!force && m_cache.contains(key)) {
        // A fetch still running for another chapter would otherwise replace the cached one when it
        // ends.
        cancel();
        set(m_chapter, std::optional(m_cache.value(key)));
        set(m_error, std::nullopt);
        return;
    }
    // The same chapter is already on its way; force starts over instead.
    if (!force && m_loading && m_requestKey == key)
        return;
    cancel();
    m_requestKey = key;
    const quint64 token = ++m_nextToken;
    m_request = token;
    set(m_loading, true);
    set(m_error, std::nullopt);
    set(m_chapter, std::nullopt);
    QPointer<JWLibraryBibleService> self(this);
    m_reader->fetch(*url, {JWLibraryPageExtraction::Chapter{book, chapter}},
        [self, token, book, chapter, key](Result<JWLibraryPageContent> result) {
            if (self)
                self->finish(token, book, chapter, key, std::move(result));
        });
}

void JWLibraryBibleService::finish(
    quint64 token, qint64 book, qint64 chapter, const QString& key, Result<JWLibraryPageContent> result)
{
    if (m_request != token)
        return;
    m_request.reset();
    set(m_loading, false);
    // A page of another kind counts as a failure, just like a failed fetch. Failures are not
    // cached, so the next load fetches again.
    const JWChapterPage* page = result ? std::get_if<JWChapterPage>(&*result) : nullptr;
    Result<JWBibleChapter> built = page ? JWBibleChapter::fromPage(*page, book, chapter)
                                        : Result<JWBibleChapter>(fail(JWLibraryPageParser::cannotParseResponse()));
    if (!built) {
        set(m_error, std::optional(failureMessage()));
        return;
    }
    set(m_chapter, std::optional(*built));
    m_cache.insert(key, *built);
    // One insert exceeds the limit by at most one, so one removal is enough. The first other key
    // in string order goes, not the oldest: "43:3" sorts before "5:1".
    if (m_cache.size() > cacheLimit) {
        for (auto it = m_cache.begin(); it != m_cache.end(); ++it) {
            if (it.key() != key) {
                m_cache.erase(it);
                break;
            }
        }
    }
}

} // namespace morvick
