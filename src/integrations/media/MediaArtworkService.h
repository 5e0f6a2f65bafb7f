#pragma once

#include "foundation/Error.h"
#include "foundation/HostTurns.h"

#include <QByteArray>
#include <QCache>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace morvick {

class SerialWorker;

// Fetches a track's artwork as a small PNG thumbnail.
class MediaArtworkLoading {
public:
    // The thumbnail; none when the address or the answer is refused; an
    // error for a transport failure.
    using Completion = std::function<void(Result<std::optional<QByteArray>>)>;
    virtual ~MediaArtworkLoading() = default;
    // `done` runs on the main thread, only while `context` lives.
    virtual void artworkData(const QUrl& url, QObject* context, Completion done) = 0;
};

// Artwork from the streaming service's own image hosts over HTTPS only (and,
// for players of this desktop that name a picture file, from that file):
// downloaded with a time limit, stopped at the byte cap while it streams,
// decoded and scaled off the main thread, the last thumbnails kept in memory.
class MediaArtworkService final : public QObject, public MediaArtworkLoading {
    Q_OBJECT
public:
    static constexpr qint64 byteLimit = 8'000'000;
    static constexpr int timeoutMilliseconds = 8000;
    static constexpr int thumbnailSide = 256;
    // Pictures wider or taller than this are not decoded at all.
    static constexpr int maximumDimension = 8192;
    static constexpr int cacheEntries = 24;
    static constexpr qint64 cacheCost = 4'000'000;
    static constexpr int maximumRedirects = 5;
    static constexpr int connectionsPerHost = 2;

    // Where artwork may come from. The defaults are the streaming service's
    // hosts; plain http is a switch for tests that serve on loopback.
    struct Sources {
        QStringList hosts;
        QString domain;
        bool allowsPlainHttp = false;
        static Sources standard();
    };

    explicit MediaArtworkService(QObject* parent = nullptr);
    MediaArtworkService(Sources sources, QObject* parent = nullptr);
    ~MediaArtworkService() override;

    void artworkData(const QUrl& url, QObject* context, Completion done) override;

    // http or https without user or password, rewritten to https, on an allowed
    // host; none otherwise.
    static std::optional<QUrl> validatedArtworkURL(const QUrl& url);
    static bool isAllowedArtworkURL(const QUrl& url);
    // A picture file a player of this desktop names as its artwork.
    static bool isLocalPicture(const QUrl& url);
    // The same against these sources.
    static std::optional<QUrl> validatedArtworkURL(const QUrl& url, const Sources& sources);
    static bool isAllowedArtworkURL(const QUrl& url, const Sources& sources);

    // A PNG of at most 256 pixels on its longer side, turned as the picture
    // says; none for empty, oversized or undecodable data. Any thread.
    static std::optional<QByteArray> thumbnailData(const QByteArray& data);

    // Downloads started so far (for tests).
    int downloadCount() const { return m_downloads; }

private:
    void download(const QUrl& url, QPointer<QObject> context, Completion done);
    void start(const QUrl& url, QPointer<QObject> context, Completion done);
    void decode(QByteArray body, std::optional<QUrl> cacheKey, QPointer<QObject> context, Completion done);
    QNetworkAccessManager& network();

    Sources m_sources;
    QCache<QUrl, QByteArray> m_cache;
    QNetworkAccessManager* m_network = nullptr;
    std::unique_ptr<SerialWorker> m_decoder;
    int m_downloads = 0;
    HostTurns m_turns{connectionsPerHost};
};

} // namespace morvick
