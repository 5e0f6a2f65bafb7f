/*
 * Finds or makes small preview pictures for files and clipboard images, and names the icons that
 * stand in for a file's type. A file request goes from the memory cache to a worker, which looks
 * in the shared thumbnail folder and else draws the picture itself; what it cannot draw goes to
 * the thumbnailer, if one is set, whose result is read back from the same folder. Memory entries
 * and the record of vain attempts use a key holding path, time and size, so a changed file is
 * looked at afresh. Clipboard images use the worker and the memory cache but leave the shared
 * folder alone.
 */
#include "integrations/files/FileThumbnailService.h"

#include "foundation/AtomicFile.h"
#include "foundation/SerialWorker.h"
#include "platform/Thumbnailer.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QMimeDatabase>
#include <QPointer>

#include <sys/stat.h>

namespace morvick {

namespace {

// A file's URI as the shared cache names it: the path's bytes escaped as RFC
// 2396 asks, ";", "[" and "]" included (GLib's form, which GNOME's programs
// and the thumbnailing service write). Qt's own form leaves those three as they
// are; entries some other programs made under it are read too.
QByteArrayList fileURIs(const QString& path)
{
    QByteArrayList uris = {"file://" + QFile::encodeName(path).toPercentEncoding("!$&'()*+,:=@/")};
    const QByteArray qtForm = QUrl::fromLocalFile(path).toEncoded();
    if (qtForm != uris.first())
        uris.append(qtForm);
    return uris;
}

// The name is a hash of the URI's exact bytes, so two spellings of one path lead to two different
// files.
QString cacheNameOf(const QByteArray& uri)
{
    return QString::fromLatin1(QCryptographicHash::hash(uri, QCryptographicHash::Md5).toHex()) + QStringLiteral(".png");
}

// Whole seconds, the form compared with Thumb::MTime. Symbolic links are followed; a missing file,
// a folder or a device gives none, which ends the search for a thumbnail.
std::optional<qint64> modificationSeconds(const QString& path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return qint64(st.st_mtim.tv_sec);
}

QByteArray encodedPNG(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!QImageWriter(&buffer, "png").write(image))
        return {};
    return bytes;
}

// The owner-only folders of the shared cache.
bool ensureFolder(const QString& path)
{
    // mkpath also succeeds for a folder that is already there, so the mode is set again on each
    // call. Parents it creates on the way keep their default mode.
    if (!QDir().mkpath(path))
        return false;
    ::chmod(QFile::encodeName(path).constData(), 0700);
    return true;
}

} // namespace

FileThumbnailService::FileThumbnailService(QString cacheFolder)
    : m_cacheFolder(std::move(cacheFolder))
    , m_cache(cacheCostLimit)
    , m_worker(std::make_unique<SerialWorker>(QStringLiteral("thumbnails")))
{
}

FileThumbnailService::~FileThumbnailService() = default;

FileThumbnailService& FileThumbnailService::shared()
{
    // Made at the first call, so later changes to the environment do not move the cache folder.
    static FileThumbnailService service(defaultCacheFolder());
    return service;
}

QString FileThumbnailService::defaultCacheFolder()
{
    QString cache = qEnvironmentVariable("XDG_CACHE_HOME");
    // A relative XDG_CACHE_HOME counts as unset, as the base directory rules ask.
    if (cache.isEmpty() || !QDir::isAbsolutePath(cache))
        cache = QDir::homePath() + QStringLiteral("/.cache");
    return cache + QStringLiteral("/thumbnails");
}

QString FileThumbnailService::cacheName(const QString& path) { return cacheNameOf(fileURIs(path).first()); }

QByteArray FileThumbnailService::cacheURI(const QString& path) { return fileURIs(path).first(); }

void FileThumbnailService::setThumbnailer(Thumbnailer* thumbnailer) { m_thumbnailer = thumbnailer; }

// Seventeen digits keep the whole double, so changes a millisecond apart give different keys. A
// missing file gives "path:0:0". Entries under an old key are not removed here; they are simply no
// longer asked for.
QString FileThumbnailService::fileKey(const QString& path)
{
    const QFileInfo info(path);
    const double seconds = info.exists() ? double(info.lastModified().toMSecsSinceEpoch()) / 1000.0 : 0.0;
    return path + QLatin1Char(':') + QString::number(seconds, 'g', 17) + QLatin1Char(':')
        + QString::number(info.exists() ? info.size() : 0);
}

// Bytes and dimensions are checked before any pixels are decoded, so an oversized source costs
// little. A format that cannot tell its size beforehand is refused too.
std::optional<QImage> FileThumbnailService::scaledPicture(QImageReader& reader, qint64 byteSize, int side)
{
    if (byteSize > largestSourceBytes)
        return std::nullopt;
    const QSize size = reader.size();
    // Widened before multiplying: 65536 × 65536 would overflow a 32-bit int.
    if (!size.isValid() || size.isEmpty() || qint64(size.width()) * size.height() > largestSourcePixels)
        return std::nullopt;
    reader.setAutoTransform(true);
    // Only ever shrinks: with a side of 256, 4000 × 3000 becomes 256 × 192, and 100 × 80 stays as
    // it is. The box is square, so a later turn by the picture's orientation still fits it.
    if (std::max(size.width(), size.height()) > side)
        reader.setScaledSize(size.scaled(side, side, Qt::KeepAspectRatio));
    QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    return image;
}

std::optional<QImage> FileThumbnailService::sharedThumbnail(const QString& path, const QString& cacheFolder)
{
    // Taken before the pixels are read: if the file changes to a later second while it is being
    // drawn, the entry carries the old time and fails the check next time.
    const std::optional<qint64> mtime = modificationSeconds(path);
    if (!mtime)
        return std::nullopt;
    const QByteArrayList uris = fileURIs(path);
    const QByteArray& uri = uris.first();
    // The large size first, then the normal one; fresh only while the file
    // is as it was when the thumbnail was made.
    for (const char* kind : {"large", "normal"}) {
        // Up to four files are tried: both URI forms under "large", then both under "normal".
        for (const QByteArray& named : uris) {
            const QString cached
                = QDir(cacheFolder).filePath(QString::fromLatin1(kind) + QLatin1Char('/') + cacheNameOf(named));
            QImageReader reader(cached, "png");
            if (!reader.canRead())
                continue;
            // The text may follow the pixels: it is read with them.
            const std::optional<QImage> image = scaledPicture(reader, QFileInfo(cached).size(), largestSide);
            // The URI must match the very form whose hash named the file, not just either one. An
            // entry without these texts is passed over.
            if (image && image->text(QStringLiteral("Thumb::URI")).toUtf8() == named
                && image->text(QStringLiteral("Thumb::MTime")) == QString::number(*mtime))
                return image;
        }
    }
    // None: made from the file itself when it is a picture.
    QImageReader source(path);
    if (!source.canRead())
        return std::nullopt;
    std::optional<QImage> image = scaledPicture(source, QFileInfo(path).size(), largestSide);
    if (!image)
        return std::nullopt;
    // The texts must be set before encoding, since the PNG carries them and the check above needs
    // them on the next call.
    image->setText(QStringLiteral("Thumb::URI"), QString::fromUtf8(uri));
    image->setText(QStringLiteral("Thumb::MTime"), QString::number(*mtime));
    image->setText(QStringLiteral("Thumb::Size"), QString::number(QFileInfo(path).size()));
    image->setText(QStringLiteral("Software"), QStringLiteral("Morvick"));
    const QString folder = QDir(cacheFolder).filePath(QStringLiteral("large"));
    const QString name = cacheNameOf(uri);
    const QByteArray png = encodedPNG(*image);
    // Storing is optional: if encoding, a folder or the write fails, the picture is still returned
    // and is drawn again another time.
    if (!png.isEmpty() && ensureFolder(cacheFolder) && ensureFolder(folder)) {
        AtomicWriteOptions options;
        options.keepPermissions = false;
        options.newFileMode = 0600;
        (void)writeFileAtomically(QDir(folder).filePath(name), png, options);
    }
    return image;
}

// Names run from the most particular to the most general, without repeats. Files are judged by
// name alone, so nothing is opened: "notes.txt" gives "text-plain" and "text-x-generic", the final
// fallback being a repeat.
QStringList FileThumbnailService::typeIconNames(const QString& path, bool isDirectory)
{
    const QMimeDatabase types;
    const QMimeType type = isDirectory ? types.mimeTypeForName(QStringLiteral("inode/directory"))
                                       : types.mimeTypeForFile(path, QMimeDatabase::MatchExtension);
    QStringList names;
    for (const QString& name : {type.iconName(), type.genericIconName(),
                                isDirectory ? QStringLiteral("folder") : QStringLiteral("text-x-generic")}) {
        if (!name.isEmpty() && !names.contains(name))
            names.append(name);
    }
    return names;
}

std::optional<QByteArray> FileThumbnailService::makeImageThumbnailPNG(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    // The reader opens the buffer itself when it is not open yet.
    QImageReader reader(&buffer);
    const std::optional<QImage> image = scaledPicture(reader, bytes.size(), largestSide);
    if (!image)
        return std::nullopt;
    QByteArray png = encodedPNG(*image);
    if (png.isEmpty())
        return std::nullopt;
    return png;
}

// `done` is called before this returns for a cached picture, a folder or a URL without a local
// path; otherwise it follows the worker's job.
void FileThumbnailService::thumbnail(const QUrl& file, QObject* context, std::function<void(std::optional<QImage>)> done)
{
    const QString path = file.toLocalFile();
    if (path.isEmpty() || QFileInfo(path).isDir()) {
        done(std::nullopt);
        return;
    }
    const QString key = fileKey(path);
    if (const QImage* cached = m_cache.object(key)) {
        done(*cached);
        return;
    }
    const QString folder = m_cacheFolder;
    // Later calls to `done` depend on this guard, so a null `context` counts as one that is gone.
    QPointer<QObject> guard(context);
    m_worker->run<std::optional<QImage>>(
        context, [path, folder] { return sharedThumbnail(path, folder); },
        [this, file, key, guard, done = std::move(done)](std::optional<QImage> image) mutable {
            // Kept before the guard is asked, so the work serves the next request even when this
            // asker has gone.
            if (image)
                m_cache.insert(key, new QImage(*image), entryCost);
            if (!guard)
                return;
            if (!image && m_thumbnailer) {
                madeThumbnail(file, guard, std::move(done));
                return;
            }
            done(std::move(image));
        });
}

// The key holds time and size, so an edited file gets another try. Emptying the whole set at the
// limit only means some files are tried once more.
void FileThumbnailService::rememberMadeInVain(const QString& key)
{
    // A folder of thousands of files the service cannot draw costs no more.
    if (m_madeInVain.size() >= madeInVainLimit)
        m_madeInVain.clear();
    m_madeInVain.insert(key);
}

// Three steps in turn: the worker finds the type, the thumbnailer draws, and the worker reads the
// result from the shared folder. The guard is asked again between steps, as the asker may go at
// any point.
void FileThumbnailService::madeThumbnail(const QUrl& file, QObject* context,
                                         std::function<void(std::optional<QImage>)> done)
{
    const QString path = file.toLocalFile();
    const QString key = fileKey(path);
    if (!m_thumbnailer || path.isEmpty() || m_madeInVain.contains(key)) {
        done(std::nullopt);
        return;
    }
    // The type from the contents, off the main thread: the service draws by it.
    struct Kind {
        bool regular = false;
        bool picture = false;
        QString type;
    };
    QPointer<QObject> guard(context);
    m_worker->run<Kind>(
        context,
        [path] {
            Kind kind;
            kind.regular = modificationSeconds(path).has_value();
            if (kind.regular) {
                kind.type = QMimeDatabase().mimeTypeForFile(path).name();
                kind.picture = !QImageReader::imageFormat(path).isEmpty();
            }
            return kind;
        },
        [this, path, key, guard, done = std::move(done)](Kind kind) mutable {
            if (!guard)
                return;
            // Pictures are drawn here already; what failed for them fails there too.
            if (!kind.regular || kind.picture || !m_thumbnailer) {
                done(std::nullopt);
                return;
            }
            // Given the first URI form, whose name sharedThumbnail tries first within each size.
            m_thumbnailer->make(cacheURI(path), kind.type,
                                [this, path, key, guard, done = std::move(done)](bool made) mutable {
                                    // Recorded even when the asker is gone, so the next one is
                                    // spared the attempt.
                                    if (!made)
                                        rememberMadeInVain(key);
                                    if (!guard)
                                        return;
                                    if (!made) {
                                        done(std::nullopt);
                                        return;
                                    }
                                    const QString folder = m_cacheFolder;
                                    m_worker->run<std::optional<QImage>>(
                                        guard, [path, folder] { return sharedThumbnail(path, folder); },
                                        [this, key, done = std::move(done)](std::optional<QImage> image) {
                                            // A reported success still counts as vain if no
                                            // matching entry can be read back, for instance
                                            // because the file's time has changed meanwhile.
                                            if (image)
                                                m_cache.insert(key, new QImage(*image), entryCost);
                                            else
                                                rememberMadeInVain(key);
                                            done(std::move(image));
                                        });
                                });
        });
}

void FileThumbnailService::clipboardThumbnail(const QUuid& id, const QByteArray& bytes, QObject* context,
                                              std::function<void(std::optional<QImage>)> done)
{
    // The key is the id alone, so an id must keep the same bytes: later bytes under it would get
    // the earlier picture while that is cached. The prefix keeps these keys apart from those of
    // files.
    const QString key = QStringLiteral("clipboard:") + id.toString(QUuid::WithoutBraces).toUpper();
    if (const QImage* cached = m_cache.object(key)) {
        done(*cached);
        return;
    }
    QPointer<QObject> guard(context);
    m_worker->run<std::optional<QByteArray>>(
        context, [bytes] { return makeImageThumbnailPNG(bytes); },
        [this, key, guard, done = std::move(done)](std::optional<QByteArray> png) {
            std::optional<QImage> image;
            if (png) {
                // The worker hands back PNG bytes, decoded here; `done` gets none if either step
                // fails.
                QImage decoded = QImage::fromData(*png, "png");
                if (!decoded.isNull()) {
                    m_cache.insert(key, new QImage(decoded), entryCost);
                    image = decoded;
                }
            }
            if (guard)
                done(std::move(image));
        });
}

std::optional<QImage> FileThumbnailService::cachedThumbnail(const QUrl& file)
{
    // Looks in memory only and starts no work. The key is built from the file as it is now, so a
    // picture of an earlier state is not returned.
    if (const QImage* cached = m_cache.object(fileKey(file.toLocalFile())))
        return *cached;
    return std::nullopt;
}

} // namespace morvick
