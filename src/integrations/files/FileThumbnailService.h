#pragma once

#include <QByteArray>
#include <QCache>
#include <QImage>
#include <QString>
#include <QUrl>
#include <QUuid>
#include <functional>
#include <memory>
#include <optional>

#include <QPointer>
#include <QSet>

class QImageReader;
class QObject;

namespace morvick {

class SerialWorker;
class Thumbnailer;

// Small previews of files and of copied images, kept in one memory cache
// (about 30 pictures). A file's thumbnail comes from the desktop's shared
// thumbnail cache (`~/.cache/thumbnails`, named by the MD5 of the file's
// URI, fresh while its recorded modification time matches), and is made and
// stored there in the same form when missing and the file is a picture; for
// other files the desktop's thumbnailing service, where one runs, is asked.
// Sizes are read before anything is decoded. Main thread; the work runs on a
// worker.
class FileThumbnailService {
public:
    static constexpr int cacheCostLimit = 8'000'000;
    static constexpr int entryCost = 262'144;
    static constexpr int largestSide = 256;
    // Pictures larger than these are never decoded.
    static constexpr qint64 largestSourceBytes = 64'000'000;
    static constexpr qint64 largestSourcePixels = 64'000'000;

    // `cacheFolder`: the shared thumbnail cache ("…/thumbnails").
    explicit FileThumbnailService(QString cacheFolder);
    ~FileThumbnailService();
    static FileThumbnailService& shared();
    // $XDG_CACHE_HOME/thumbnails, else ~/.cache/thumbnails.
    static QString defaultCacheFolder();
    const QString& cacheFolder() const { return m_cacheFolder; }

    // The desktop's thumbnailing service (none: only pictures are made).
    void setThumbnailer(Thumbnailer* thumbnailer);

    // The thumbnail of a file, later on the main thread while `context` lives;
    // nothing for a folder or a file that has none.
    void thumbnail(const QUrl& file, QObject* context, std::function<void(std::optional<QImage>)> done);
    // For a file the shared cache has no thumbnail of and that is no picture:
    // asks the thumbnailing service to draw one and answers it once it is in
    // the cache; nothing when no service runs, or when it could not for the
    // file as it is now (never asked twice for that).
    void madeThumbnail(const QUrl& file, QObject* context, std::function<void(std::optional<QImage>)> done);
    // The same for a copied image's bytes, under the history entry's id.
    void clipboardThumbnail(const QUuid& id, const QByteArray& bytes, QObject* context,
                            std::function<void(std::optional<QImage>)> done);
    // What the memory cache holds for the file now; never makes one.
    std::optional<QImage> cachedThumbnail(const QUrl& file);

    // Blocking parts, for the worker and tests.
    // The name of a file's entry in the shared cache: MD5 of its URI, ".png".
    static QString cacheName(const QString& path);
    // The file's URI as the shared cache names it.
    static QByteArray cacheURI(const QString& path);
    // The shared cache's thumbnail, or a new one made and stored there.
    static std::optional<QImage> sharedThumbnail(const QString& path, const QString& cacheFolder);
    // The icon-theme names of a file's type (by its name) or of a folder,
    // best first, ending with the generic document's or folder's.
    static QStringList typeIconNames(const QString& path, bool isDirectory);
    // A picture's bytes as a PNG at most 256 pixels on its longer side.
    static std::optional<QByteArray> makeImageThumbnailPNG(const QByteArray& bytes);
    // A picture at most `side` pixels on its longer side, decoded only when
    // its stated size is within the limits.
    static std::optional<QImage> scaledPicture(QImageReader& reader, qint64 byteSize, int side);

private:
    static constexpr qsizetype madeInVainLimit = 4096;
    static QString fileKey(const QString& path);
    void rememberMadeInVain(const QString& key);

    QString m_cacheFolder;
    QCache<QString, QImage> m_cache;
    QPointer<Thumbnailer> m_thumbnailer;
    QSet<QString> m_madeInVain; // file keys
    std::unique_ptr<SerialWorker> m_worker;
};

} // namespace morvick
