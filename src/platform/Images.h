#pragma once

#include "foundation/NativePath.h"

#include <QCache>
#include <QColor>
#include <QHashFunctions>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class QThreadPool;

namespace morvick {

// Application icons from bundles, and the system's symbol images by name,
// drawn from the installed Adwaita icon theme at run time. Whatever cannot be
// found draws a neutral placeholder, so callers always get an image.
class Images {
public:
    // Theme folders searched for "<name>-symbolic.svg", each one level deep
    // (the category folders). Empty: the installed Adwaita theme.
    explicit Images(QStringList symbolFolders = {}, QStringList themeIconFolders = {});
    virtual ~Images();
    Images(const Images&) = delete;
    Images& operator=(const Images&) = delete;

    // Contents/Resources/<CFBundleIconFile> (an SVG or PNG file, or the name
    // with ".png" or ".svg" added), else AppIcon.png, else a placeholder.
    virtual QImage applicationIcon(const QString& bundlePath, QSize pixelSize) const;
    // Starts drawing the icons of these bundles at `pixelSize` on worker
    // threads, several at once. applicationIcon then takes a drawn one from
    // the cache, waits for one being drawn, or draws one not begun yet
    // itself, so no icon is drawn twice and nothing waits longer than
    // needed. Call where the bundles are read (the main thread).
    virtual void prepareApplicationIcons(const QStringList& bundlePaths, QSize pixelSize) const;
    // How many icons are drawn at once at most.
    static int iconDrawingThreads();
    // A full-colour icon of the installed icon themes by its theme name
    // ("user-trash", "folder", "firefox"): Papirus's SVG art first, then
    // Adwaita's large PNGs. Null when no theme has it.
    virtual QImage themeIcon(const QString& name, QSize pixelSize) const;
    std::optional<QString> themeIconPath(const QString& name) const;
    // The theme folders searched by themeIconPath, best first.
    static QStringList defaultThemeIconFolders();
    // An SVG or PNG file drawn into a square of `pixelSize`, aspect kept;
    // null when the file cannot be read.
    static QImage renderIconFile(const QString& path, QSize pixelSize);

    // The largest picture file read, in bytes.
    static constexpr qint64 pictureFileLimit = 64 * 1024 * 1024;
    // The bytes of `path` (links followed) when it is a regular file of at
    // most `limit` bytes; none for anything else. A FIFO, a socket or a
    // device is never opened in a way that can wait for a writer.
    static std::optional<QByteArray> readPictureFile(const NativePath& path, qint64 limit = pictureFileLimit);
    // An SVG document with every reference to something outside it (an
    // `<image>` naming a file) emptied and every processing instruction but
    // the XML declaration (a style sheet's) left out, so that drawing it
    // reads nothing else; none when it declares entities that expand to
    // markup.
    static std::optional<QByteArray> selfContainedSvg(const QByteArray& svg);
    // A picture file (any format Qt reads; SVG made self-contained) read as
    // above and decoded to fit `pixelSize`, aspect kept; null when it is no
    // regular file or no picture.
    static QImage decodePictureFile(const NativePath& path, QSize pixelSize);
    // A symbol tinted in `color`; a placeholder for an unknown name. Drawn
    // once per name, size and colour: a dock with many shortcuts shares one.
    virtual QImage symbol(const QString& name, QSize pixelSize, const QColor& color = Qt::black) const;
    // The SVG file a symbol name maps to, if the theme has one.
    std::optional<QString> symbolPath(const QString& name) const;
    // The theme names tried for a symbol, best first.
    static QStringList themeNamesFor(const QString& symbolName);

    static QImage placeholderIcon(QSize pixelSize, const QString& label = {});
    static QImage placeholderSymbol(QSize pixelSize, const QColor& color);

    // What the cache of drawn icon files may hold, in bytes of pixels.
    static constexpr qsizetype iconCacheBytes = 32 * 1024 * 1024;

protected:
    // renderIconFile, remembered by the identity of the file drawn (links
    // followed) and the size: bundles that share their art, as those linking
    // to one theme icon do, decode it once; a file replaced or rewritten is
    // read again. Null for anything but a regular file.
    QImage cachedIconFile(const QString& path, QSize pixelSize) const;
    // An icon drawn by `draw` once per key and size, in the same cache.
    QImage cachedIcon(const QString& key, QSize pixelSize, const std::function<QImage()>& draw) const;
    // Starts drawing the icon file for cachedIconFile on a worker.
    void prepareIconFile(const QString& path, QSize pixelSize) const;
    // Starts `draw` for cachedIcon's key and size on a worker. `draw` runs on
    // another thread: it must hold only values, never this object. A null
    // image is not kept, and cachedIcon then draws the icon its own way.
    void prepareIcon(const QString& key, QSize pixelSize, std::function<QImage()> draw) const;

private:
    // Self-contained SVG bytes drawn into `pixelSize`, aspect kept, centred.
    static QImage renderSvg(const QByteArray& svg, QSize pixelSize);
    QImage renderSymbol(const QString& name, QSize pixelSize, const QColor& color) const;

    struct IconFileKey;
    struct DrawnIcons;
    static std::optional<IconFileKey> iconFileKey(const QString& path, QSize pixelSize);
    static QString sizedKey(const QString& key, QSize pixelSize);
    // Queues `draw` under `job` unless it is drawn or queued already; `keep`
    // files the image in the cache (under the cache's lock).
    void prepare(const QString& job, std::function<QImage()> draw,
                 std::function<void(DrawnIcons&, const QImage&)> keep) const;
    // The image `find` finds in the cache, else that of a job a worker was
    // asked for: waited for while one draws it, or drawn here by `draw` (and
    // filed by `keep`) when none has begun it, while other askers wait for
    // this one. None when neither is there or a worker's image came out null:
    // the caller draws it.
    // The image `find` finds in the cache, else that of a prepared job (see
    // takePrepared), else drawn here by `draw` and filed by `keep` unless null.
    QImage drawnOnce(const QString& job, const std::function<const QImage*(DrawnIcons&)>& find,
                     const std::function<QImage()>& draw,
                     const std::function<void(DrawnIcons&, const QImage&)>& keep) const;
    std::optional<QImage> takePrepared(const QString& job, const std::function<const QImage*(DrawnIcons&)>& find,
                                       const std::function<QImage()>& draw,
                                       const std::function<void(DrawnIcons&, const QImage&)>& keep) const;

    QStringList m_folders;
    QStringList m_themeFolders;
    mutable std::mutex m_cacheMutex;
    mutable QCache<QString, QImage> m_symbols { 64 };
    // Shared with the drawing jobs, which may finish after this object.
    std::shared_ptr<DrawnIcons> m_drawn;
    mutable std::unique_ptr<QThreadPool> m_pool; // made by the first preparation, under m_cacheMutex
};

} // namespace morvick
