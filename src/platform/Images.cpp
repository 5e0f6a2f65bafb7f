/*
 * Turns application bundles, icon names and symbol names into images of a requested pixel size.
 * Application icons and named icons pass through a shared store, where a caller takes a cached
 * image, takes over a queued job, waits for one being drawn, or draws the image itself; the
 * prepare methods fill that store ahead of time on a small thread pool. Symbols have a separate
 * cache under another mutex and are recoloured after rendering. Picture bytes from disk go through
 * one size-limited reader, and SVG text is filtered before it is rendered.
 */
#include "platform/Images.h"

#include "foundation/SerialWorker.h"

#include "platform/ApplicationBundles.h"
#include "platform/DrawnSymbols.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>
#include <QThread>
#include <QThreadPool>
#include <QtMath>

#include <QBuffer>
#include <QImageReader>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cmath>
#include <optional>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace morvick {

namespace {

// The system symbol names the program draws, and the theme's names for them.
const QHash<QString, QStringList>& symbolTable()
{
    // Built on the first call and shared afterwards; the language makes that first initialisation
    // thread-safe. The order inside an entry matters, because symbolPath() tries the names from
    // left to right, each through all its folders.
    static const QHash<QString, QStringList> table = [] {
        QHash<QString, QStringList> t;
        auto add = [&t](const char* symbol, std::initializer_list<const char*> names) {
            QStringList list;
            for (const char* name : names)
                list.append(QString::fromLatin1(name));
            t.insert(QString::fromLatin1(symbol), list);
        };
        add("trash", { "user-trash" });
        add("trash.fill", { "user-trash-full", "user-trash" });
        add("folder", { "folder" });
        add("folder.fill", { "folder" });
        add("speaker.fill", { "audio-volume-low" });
        add("speaker.wave.1.fill", { "audio-volume-low" });
        add("speaker.wave.2", { "audio-volume-medium" });
        add("speaker.wave.2.fill", { "audio-volume-medium" });
        add("speaker.wave.3.fill", { "audio-volume-high" });
        add("speaker.slash.fill", { "audio-volume-muted" });
        add("hifispeaker.fill", { "audio-speakers", "audio-volume-high" });
        add("headphones", { "audio-headphones" });
        add("wifi", { "network-wireless-signal-excellent", "network-wireless" });
        add("bluetooth", { "bluetooth-active", "bluetooth" });
        add("calendar", { "x-office-calendar", "office-calendar" });
        add("calendar.badge.checkmark", { "x-office-calendar" });
        add("play.fill", { "media-playback-start" });
        add("play.circle.fill", { "media-playback-start" });
        add("pause.fill", { "media-playback-pause" });
        add("pause.circle", { "media-playback-pause" });
        add("pause.circle.fill", { "media-playback-pause" });
        add("stop.fill", { "media-playback-stop" });
        add("backward.end.fill", { "media-skip-backward" });
        add("forward.end.fill", { "media-skip-forward" });
        add("shuffle", { "media-playlist-shuffle" });
        add("repeat", { "media-playlist-repeat" });
        add("music.note", { "audio-x-generic" });
        add("gearshape", { "emblem-system", "preferences-system" });
        add("slider.horizontal.3", { "preferences-system" });
        add("xmark", { "window-close" });
        add("xmark.circle.fill", { "window-close" });
        add("checkmark", { "object-select" });
        add("checkmark.circle", { "emblem-ok", "object-select" });
        add("checkmark.circle.fill", { "emblem-ok", "object-select" });
        add("plus", { "list-add" });
        add("plus.circle.fill", { "list-add" });
        add("minus.circle", { "list-remove" });
        add("minus.circle.fill", { "list-remove" });
        add("magnifyingglass", { "system-search", "edit-find" });
        add("plus.magnifyingglass", { "zoom-in" });
        add("minus.magnifyingglass", { "zoom-out" });
        add("arrow.clockwise", { "view-refresh" });
        add("arrow.triangle.2.circlepath", { "view-refresh", "emblem-synchronizing" });
        add("arrow.counterclockwise", { "edit-undo" });
        add("line.3.horizontal.decrease", { "view-filter", "view-list-bullet" });
        add("circle", { "radio" });
        add("checklist", { "view-list-bullet", "checkbox-checked" });
        add("mappin", { "mark-location", "find-location" });
        add("mappin.and.ellipse", { "mark-location", "find-location" });
        add("arrow.up.forward.square", { "external-link", "send-to", "go-jump" });
        add("arrow.up.forward.app", { "window-new", "go-jump", "external-link" });
        add("chevron.left", { "go-previous", "pan-start" });
        add("chevron.right", { "go-next", "pan-end" });
        add("chevron.up", { "go-up", "pan-up" });
        add("chevron.down", { "go-down", "pan-down" });
        add("arrow.up.right", { "send-to", "go-next" });
        add("info.circle", { "dialog-information" });
        add("exclamationmark.triangle.fill", { "dialog-warning" });
        add("exclamationmark.circle", { "dialog-error" });
        add("exclamationmark.circle.fill", { "dialog-error" });
        add("lock", { "changes-prevent", "system-lock-screen" });
        add("lock.fill", { "changes-prevent", "system-lock-screen" });
        add("globe", { "web-browser", "network-workgroup" });
        add("link", { "insert-link" });
        add("doc.on.doc", { "edit-copy" });
        add("doc.on.clipboard", { "edit-paste" });
        add("clipboard", { "edit-paste" });
        add("pencil", { "document-edit" });
        add("square.and.pencil", { "document-edit" });
        add("square.and.arrow.down", { "document-save" });
        add("display", { "video-display" });
        add("mic", { "audio-input-microphone" });
        add("mic.fill", { "audio-input-microphone" });
        add("mic.slash", { "microphone-disabled", "audio-input-microphone-muted" });
        add("mic.slash.fill", { "microphone-disabled", "audio-input-microphone-muted" });
        add("video", { "camera-video", "camera-web" });
        add("video.fill", { "camera-video", "camera-web" });
        add("video.slash", { "camera-disabled" });
        add("terminal", { "utilities-terminal" });
        add("timer", { "alarm", "preferences-system-time" });
        add("clock", { "preferences-system-time" });
        add("clock.arrow.circlepath", { "document-open-recent" });
        add("power", { "system-shutdown" });
        add("star.fill", { "starred" });
        add("photo", { "image-x-generic" });
        add("person", { "avatar-default" });
        add("person.2", { "system-users" });
        add("message.fill", { "mail-unread", "user-available" });
        add("tray", { "mail-inbox" });
        add("archivebox.fill", { "mail-archive", "package-x-generic" });
        add("archivebox", { "mail-archive", "package-x-generic" });
        add("xmark.octagon.fill", { "process-stop", "dialog-error" });
        add("internaldrive", { "drive-harddisk" });
        add("sun.max", { "display-brightness" });
        add("sun.max.fill", { "display-brightness" });
        add("sun.min.fill", { "display-brightness" });
        add("battery.100percent", { "battery-level-100", "battery-full" });
        add("battery.75percent", { "battery-level-70", "battery-good" });
        add("battery.50percent", { "battery-level-50", "battery-good" });
        add("battery.25percent", { "battery-level-20", "battery-low" });
        add("battery.0percent", { "battery-level-0", "battery-empty" });
        add("capslock.fill", { "keyboard-caps-lock", "input-keyboard" });
        add("hammer.fill", { "applications-engineering" });
        add("wrench.and.screwdriver", { "applications-engineering" });
        add("list.bullet", { "view-list" });
        add("square.grid.2x2", { "view-grid", "view-app-grid" });
        add("note.text", { "accessories-text-editor", "text-x-generic" });
        add("text.alignleft", { "format-justify-left" });
        add("bell.badge", { "preferences-system-notifications" });
        add("hand.raised", { "action-unavailable", "dialog-warning" });
        add("checkmark.shield", { "security-high" });
        add("book.closed", { "accessories-dictionary" });
        add("books.vertical", { "accessories-dictionary", "x-office-address-book" });
        add("gamecontroller.fill", { "input-gaming" });
        // Devices a connection notice names.
        add("airpods", { "audio-headset", "audio-headphones" });
        add("airpodspro", { "audio-headset", "audio-headphones" });
        add("airpodsmax", { "audio-headphones" });
        add("iphone", { "phone" });
        add("ipad", { "input-tablet", "computer" });
        add("homepod.fill", { "audio-speakers" });
        add("keyboard", { "input-keyboard" });
        add("hand.point.up.left", { "input-touchpad", "input-mouse" });
        add("computermouse", { "input-mouse" });
        add("tv", { "video-display" });
        add("laptopcomputer", { "computer-laptop", "computer" });
        add("dot.radiowaves.left.and.right", { "bluetooth-active", "bluetooth", "network-wireless" });
        add("app", { "application-x-executable" });
        // Rows, buttons and actions of the integrations' cards.
        add("arrow.right", { "go-next" });
        add("arrow.down.circle.fill", { "folder-download", "go-down" });
        add("arrow.uturn.backward", { "edit-undo", "go-previous" });
        add("arrow.triangle.branch", { "vcs-branch", "media-playlist-consecutive" });
        add("chevron.left.forwardslash.chevron.right", { "utilities-terminal", "text-x-script" });
        add("macwindow", { "focus-windows", "window-new" });
        add("doc", { "text-x-generic", "x-office-document" });
        add("square.stack.3d.up.fill", { "view-app-grid", "view-grid" });
        add("rectangle.on.rectangle", { "window-restore", "edit-copy" });
        add("checkmark.diamond", { "emblem-ok", "object-select" });
        add("eye.slash", { "view-conceal" });
        add("star", { "non-starred", "starred" });
        add("ellipsis", { "view-more-horizontal", "view-more" });
        add("text.quote", { "format-justify-left" });
        add("sparkles", { "starred" });
        add("stopwatch", { "alarm", "preferences-system-time" });
        return t;
    }();
    return table;
}

// A screen outline with one third of it filled at an edge: the pictures of
// the dock's four positions, which no icon theme has.
std::optional<Qt::Edge> screenThirdEdge(const QString& name)
{
    static const QHash<QString, Qt::Edge> edges = {
        { QStringLiteral("rectangle.leadingthird.inset.filled"), Qt::LeftEdge },
        { QStringLiteral("rectangle.bottomthird.inset.filled"), Qt::BottomEdge },
        { QStringLiteral("rectangle.trailingthird.inset.filled"), Qt::RightEdge },
        { QStringLiteral("rectangle.topthird.inset.filled"), Qt::TopEdge },
    };
    const auto it = edges.constFind(name);
    return it == edges.cend() ? std::nullopt : std::optional(*it);
}

// A clear image to draw a symbol into.
QImage symbolCanvas(QSize pixelSize)
{
    QImage image(pixelSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

QImage drawScreenThird(Qt::Edge edge, QSize pixelSize, const QColor& color)
{
    QImage image = symbolCanvas(pixelSize);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The drawing is laid out on a grid of 16 units over the shorter side. For 32x32 pixels a unit
    // is 2, which puts the screen at (2, 5) with a size of 28x22.
    const double unit = std::min(pixelSize.width(), pixelSize.height()) / 16.0;
    // A landscape screen, as wide as the symbol and three quarters as tall.
    const QRectF screen(unit * 1, unit * 2.5, unit * 14, unit * 11);
    // The floor of one pixel keeps small symbols visible: at 8x8 a unit is 0.5 and the line would
    // be 0.6 wide.
    const double line = std::max(1.0, unit * 1.2);
    painter.setPen(QPen(color, line));
    painter.setBrush(Qt::NoBrush);
    const QRectF outline = screen.adjusted(line / 2, line / 2, -line / 2, -line / 2);
    painter.drawRoundedRect(outline, unit * 2.5, unit * 2.5);
    const QRectF inner = outline.adjusted(unit * 2, unit * 2, -unit * 2, -unit * 2);
    QRectF third = inner;
    switch (edge) {
    case Qt::LeftEdge: third.setWidth(inner.width() / 3); break;
    // setLeft() and setTop() move one edge and hold the opposite one, so the right and bottom
    // cases compute a position where the left and top cases set a size. At 16x16 the inner width
    // is 8.8, which makes a side third about 2.9 wide.
    case Qt::RightEdge: third.setLeft(inner.right() - inner.width() / 3); break;
    case Qt::TopEdge: third.setHeight(inner.height() / 3); break;
    case Qt::BottomEdge: third.setTop(inner.bottom() - inner.height() / 3); break;
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawRoundedRect(third, unit, unit);
    return image;
}

// Two arrows chasing each other round a circle: "check again" where the
// theme has no refresh icon.
QImage drawCirclingArrows(QSize pixelSize, const QColor& color)
{
    QImage image = symbolCanvas(pixelSize);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const double unit = std::min(pixelSize.width(), pixelSize.height()) / 16.0;
    const QRectF circle(unit * 2.5, unit * 2.5, unit * 11, unit * 11);
    painter.setPen(QPen(color, std::max(1.0, unit * 1.4), Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    // Qt takes arc angles in sixteenths of a degree, counter-clockwise from three o'clock. The
    // arcs cover 20 to 160 and 200 to 340 degrees, leaving two gaps of 40 degrees for the heads.
    painter.drawArc(circle, 20 * 16, 140 * 16);
    painter.drawArc(circle, 200 * 16, 140 * 16);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    const QPointF centre = circle.center();
    const double radius = circle.width() / 2;
    for (const double degrees : { 20.0, 200.0 }) {
        // The head sits at the arc's start and points along it, clockwise.
        const double a = qDegreesToRadians(degrees);
        const QPointF tip(centre.x() + radius * std::cos(a), centre.y() - radius * std::sin(a));
        const QPointF along(std::sin(a), std::cos(a)); // clockwise tangent, y down
        const QPointF across(std::cos(a), -std::sin(a));
        const double size = unit * 3;
        // The base runs across the stroke at the arc's start and the point lies ahead of it. At
        // 16x16 the size is 3, giving a head 3 long with a base 6 wide.
        const QPointF points[3] = { tip + along * size, tip - across * size, tip + across * size };
        painter.drawPolygon(points, 3);
    }
    return image;
}

// Symbols the program draws itself, for the names no icon theme carries.
std::optional<QImage> drawnSymbol(const QString& name, QSize pixelSize, const QColor& color)
{
    if (const auto edge = screenThirdEdge(name))
        return drawScreenThird(*edge, pixelSize, color);
    if (name == QLatin1String("arrow.triangle.2.circlepath"))
        return drawCirclingArrows(pixelSize, color);
    return std::nullopt;
}

QString bundleIconName(const QString& bundlePath)
{
    auto info = ApplicationBundles::infoDictionary(bundlePath);
    if (!info)
        return {};
    // An entry that gives no string becomes an empty name, which passes the checks below and
    // leaves only the AppIcon candidates.
    QString name = info->value(QStringLiteral("CFBundleIconFile")).toString().value_or(QString());
    // The name comes from the bundle: it may only name a file inside Resources.
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))
        || name.startsWith(QLatin1Char('.')))
        return {};
    return name;
}

// The files in a bundle's Resources that may hold its icon, best first.
QStringList applicationIconCandidates(const QString& bundlePath)
{
    QStringList candidates;
    if (const QString name = bundleIconName(bundlePath); !name.isEmpty()) {
        // The declared name is tried as it stands and then with drawable extensions. For Foo.icns
        // the list is Foo.icns, Foo.png, Foo.svg, AppIcon.png, AppIcon.svg; the first gives no
        // image in renderIconFile(), which takes PNG and SVG.
        const QString base = QFileInfo(name).completeBaseName();
        candidates << name << base + QStringLiteral(".png") << base + QStringLiteral(".svg");
    }
    candidates << QStringLiteral("AppIcon.png") << QStringLiteral("AppIcon.svg");
    return candidates;
}

} // namespace

Images::Images(QStringList symbolFolders, QStringList themeIconFolders)
    : m_folders(std::move(symbolFolders))
    , m_themeFolders(std::move(themeIconFolders))
    , m_drawn(std::make_shared<DrawnIcons>())
{
    if (m_themeFolders.isEmpty())
        m_themeFolders = defaultThemeIconFolders();
    if (m_folders.isEmpty())
        m_folders = { QStringLiteral("/usr/share/icons/Adwaita/scalable"),
            QStringLiteral("/usr/share/icons/Adwaita/symbolic") };
}

QImage Images::applicationIcon(const QString& bundlePath, QSize pixelSize) const
{
    if (pixelSize.isEmpty())
        return {};
    const QDir resources(ApplicationBundles::resourcesPath(bundlePath));
    // A missing, unreadable or undecodable candidate comes back as a null image and the next one
    // is tried. The placeholder at the end is drawn anew at each call, because it does not go into
    // the store.
    for (const QString& candidate : applicationIconCandidates(bundlePath)) {
        const QImage image = cachedIconFile(resources.filePath(candidate), pixelSize);
        if (!image.isNull())
            return image;
    }
    return placeholderIcon(pixelSize, ApplicationBundles::displayName(bundlePath));
}

// Identifies one drawing of one file state. A file that is replaced or edited gets a different key
// through its inode, size or times, so its old image is not found again and ages out of the cache.
struct Images::IconFileKey {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modified[2] = {}; // seconds, nanoseconds
    qint64 changed[2] = {};
    int width = 0;
    int height = 0;
    bool svg = false; // drawn by the name's extension: one file may be both
    bool operator==(const IconFileKey&) const = default;
    friend size_t qHash(const IconFileKey& key, size_t seed = 0)
    {
        return qHashMulti(seed, key.device, key.inode, key.modified[1], key.width, key.svg);
    }
    // The name of its drawing job.
    QString job() const
    {
        // Holds the same fields that operator== compares, so equal job names mean equal keys. It
        // contains no '@', which sizedKey() puts in its names, so the two kinds cannot collide in
        // the shared jobs map.
        return QStringLiteral("file:%1:%2:%3:%4.%5:%6.%7:%8x%9:%10")
            .arg(device).arg(inode).arg(size).arg(modified[0]).arg(modified[1]).arg(changed[0]).arg(changed[1])
            .arg(width).arg(height).arg(svg ? 1 : 0);
    }
};

// The decoded icons, and the jobs drawing more of them.
struct Images::DrawnIcons {
    // A job starts as queued, and whoever sets it to drawing, under the mutex, owns the drawing.
    // There is no finished state: a finished job is one whose entry has left the jobs map.
    enum class JobState { queued, drawing };
    struct Job {
        JobState state = JobState::queued;
    };

    // Guards the caches, the jobs and the hand-over below. Images are drawn with it released, so a
    // slow file does not hold up callers that want a cached one.
    std::mutex mutex;
    std::condition_variable finished;
    QCache<IconFileKey, QImage> files { iconCacheBytes / 1024 }; // costs in KiB
    QCache<QString, QImage> named { iconCacheBytes / 1024 };
    QHash<QString, std::shared_ptr<Job>> jobs;
    // Images of jobs finished while someone waited for them, by job.
    QHash<QString, QImage> handedOver;
    int waiting = 0;

    // A 64x64 image of 32-bit pixels takes 16384 bytes and costs 16. An 8x8 one takes 256 bytes,
    // which would round down to 0 and escape the limit, so the cost is at least 1.
    static qsizetype costOf(const QImage& image) { return std::max<qsizetype>(1, image.sizeInBytes() / 1024); }

    // Files a job's image and wakes whoever waits for it.
    void finish(const QString& job, const std::shared_ptr<Job>& entry, const QImage& image,
                const std::function<void(DrawnIcons&, const QImage&)>& keep)
    {
        {
            // Takes the mutex itself, so the caller must have released it. A null image is not
            // kept: a file that failed to draw is tried again at the next request.
            std::lock_guard lock(mutex);
            if (!image.isNull())
                keep(*this, image);
            // Waiters compare this very pointer, so leaving the map is what tells them the job is
            // over; an entry of the same name from a newer job is left in place.
            if (jobs.value(job) == entry)
                jobs.remove(job);
            // The cache may evict or refuse the image before a waiter wakes, so it is also handed
            // over directly. A null image is handed over too, which tells a waiter that the
            // drawing failed.
            if (waiting > 0)
                handedOver.insert(job, image);
        }
        // Waiters for different jobs share this condition, so each must be woken to test its own.
        // The mutex is released first, so they do not wake just to block on it.
        finished.notify_all();
    }
};

Images::~Images()
{
    // clear() comes first, otherwise waitForDone() would also sit through the whole queue. The
    // pool exists only once a prepared job has needed a thread.
    if (m_pool) {
        // Jobs not begun are dropped; those drawing finish into the shared cache.
        m_pool->clear();
        m_pool->waitForDone();
    }
}

int Images::iconDrawingThreads() { return std::clamp(QThread::idealThreadCount(), 1, 4); }

std::optional<Images::IconFileKey> Images::iconFileKey(const QString& path, QSize pixelSize)
{
    struct stat status;
    // stat() follows links, so two links to one file share a key when both or neither end in .svg.
    // Anything but a regular file has no key and is treated as absent.
    if (::stat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    return IconFileKey{quint64(status.st_dev),
                       quint64(status.st_ino),
                       qint64(status.st_size),
                       {qint64(status.st_mtim.tv_sec), qint64(status.st_mtim.tv_nsec)},
                       {qint64(status.st_ctim.tv_sec), qint64(status.st_ctim.tv_nsec)},
                       pixelSize.width(),
                       pixelSize.height(),
                       path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)};
}

QString Images::sizedKey(const QString& key, QSize pixelSize)
{
    return key + QLatin1Char('@') + QString::number(pixelSize.width()) + QLatin1Char('x')
           + QString::number(pixelSize.height());
}

QImage Images::cachedIconFile(const QString& path, QSize pixelSize) const
{
    const std::optional<IconFileKey> key = iconFileKey(path, pixelSize);
    if (!key)
        return {};
    const auto find = [&key](DrawnIcons& drawn) { return drawn.files.object(*key); };
    const auto draw = [&] { return renderIconFile(path, pixelSize); };
    const auto keep = [&key](DrawnIcons& drawn, const QImage& image) {
        // QCache owns the new image and deletes it on eviction, or at once when its cost exceeds
        // the whole limit. QImage shares its pixels, so the copy is cheap.
        drawn.files.insert(*key, new QImage(image), DrawnIcons::costOf(image));
    };
    // The lambdas may capture by reference here because drawnOnce() is done with them when it
    // returns; the prepare methods hand theirs to another thread and capture by value.
    return drawnOnce(key->job(), find, draw, keep);
}

QImage Images::cachedIcon(const QString& key, QSize pixelSize, const std::function<QImage()>& draw) const
{
    const QString sized = sizedKey(key, pixelSize);
    const auto find = [&sized](DrawnIcons& drawn) { return drawn.named.object(sized); };
    const auto keep = [&sized](DrawnIcons& drawn, const QImage& image) {
        drawn.named.insert(sized, new QImage(image), DrawnIcons::costOf(image));
    };
    return drawnOnce(sized, find, draw, keep);
}

void Images::prepareApplicationIcons(const QStringList& bundlePaths, QSize pixelSize) const
{
    if (pixelSize.isEmpty())
        return;
    for (const QString& bundlePath : bundlePaths) {
        // The file applicationIcon would draw first; the rest are fallbacks.
        const QDir resources(ApplicationBundles::resourcesPath(bundlePath));
        for (const QString& candidate : applicationIconCandidates(bundlePath)) {
            const QString path = resources.filePath(candidate);
            if (iconFileKey(path, pixelSize)) {
                prepareIconFile(path, pixelSize);
                break;
            }
        }
    }
}

void Images::prepareIconFile(const QString& path, QSize pixelSize) const
{
    const std::optional<IconFileKey> key = iconFileKey(path, pixelSize);
    if (!key)
        return;
    {
        std::lock_guard lock(m_drawn->mutex);
        if (m_drawn->files.contains(*key))
            return;
    }
    prepare(key->job(), [path, pixelSize] { return renderIconFile(path, pixelSize); },
            [key = *key](DrawnIcons& drawn, const QImage& image) {
                drawn.files.insert(key, new QImage(image), DrawnIcons::costOf(image));
            });
}

void Images::prepareIcon(const QString& key, QSize pixelSize, std::function<QImage()> draw) const
{
    if (pixelSize.isEmpty())
        return;
    const QString sized = sizedKey(key, pixelSize);
    {
        std::lock_guard lock(m_drawn->mutex);
        if (m_drawn->named.contains(sized))
            return;
    }
    prepare(sized, std::move(draw), [sized](DrawnIcons& drawn, const QImage& image) {
        drawn.named.insert(sized, new QImage(image), DrawnIcons::costOf(image));
    });
}

void Images::prepare(const QString& job, std::function<QImage()> draw,
                     std::function<void(DrawnIcons&, const QImage&)> keep) const
{
    auto entry = std::make_shared<DrawnIcons::Job>();
    {
        std::lock_guard lock(m_drawn->mutex);
        // One job per name: a second request while the first is queued or drawing is dropped,
        // since the first will fill the same cache entry.
        if (m_drawn->jobs.contains(job))
            return;
        m_drawn->jobs.insert(job, entry);
    }
    auto run = [drawn = m_drawn, job, entry, draw = std::move(draw), keep = std::move(keep)] {
        {
            // The check and the change of state share one lock, so of this thread and a caller in
            // takePrepared() exactly one draws the image.
            std::lock_guard lock(drawn->mutex);
            // Taken over by a caller that could not wait for a thread.
            if (entry->state != DrawnIcons::JobState::queued)
                return;
            entry->state = DrawnIcons::JobState::drawing;
        }
        drawn->finish(job, entry, draw(), keep);
    };
    // Tests run their workers inline unless they ask for threads.
    if (SerialWorker::defaultMode() == SerialWorker::Mode::Synchronous) {
        run();
        return;
    }
    QThreadPool* pool = nullptr;
    {
        // Callers on different threads could otherwise each make a pool. The lock covers the
        // creation alone; QThreadPool::start() is thread-safe by itself.
        std::lock_guard lock(m_cacheMutex);
        if (!m_pool) {
            m_pool = std::make_unique<QThreadPool>();
            m_pool->setMaxThreadCount(iconDrawingThreads());
            // The threads (and their stacks) go soon after the start's icons are drawn.
            m_pool->setExpiryTimeout(2000);
            m_pool->setObjectName(QStringLiteral("Icon drawing"));
        }
        pool = m_pool.get();
    }
    pool->start(std::move(run));
}

QImage Images::drawnOnce(const QString& job, const std::function<const QImage*(DrawnIcons&)>& find,
                         const std::function<QImage()>& draw,
                         const std::function<void(DrawnIcons&, const QImage&)>& keep) const
{
    // An empty result means that there was nothing cached and no job to join, or that the awaited
    // job failed; in both cases this caller draws. A failure of a job this caller took over comes
    // back as a null image and is not drawn a second time.
    if (std::optional<QImage> prepared = takePrepared(job, find, draw, keep))
        return *std::move(prepared);
    QImage image = draw();
    if (image.isNull())
        return image;
    std::lock_guard lock(m_drawn->mutex);
    keep(*m_drawn, image);
    return image;
}

std::optional<QImage> Images::takePrepared(const QString& job, const std::function<const QImage*(DrawnIcons&)>& find,
                                          const std::function<QImage()>& draw,
                                          const std::function<void(DrawnIcons&, const QImage&)>& keep) const
{
    std::unique_lock lock(m_drawn->mutex);
    // Copied while the mutex is held, since another thread's insert may delete the cached object
    // afterwards.
    if (const QImage* cached = find(*m_drawn))
        return *cached;
    const std::shared_ptr<DrawnIcons::Job> entry = m_drawn->jobs.value(job);
    if (!entry)
        return std::nullopt;
    // Taking the job over saves the caller from waiting behind the rest of the pool's queue. When
    // the pool reaches the job later, it sees that the state is no longer queued and returns.
    if (entry->state == DrawnIcons::JobState::queued) {
        // No thread has begun it: drawn here at once, and other askers wait for this one.
        entry->state = DrawnIcons::JobState::drawing;
        // finish() locks the same mutex, which is not recursive, so going on with it held would
        // deadlock; drawing under it would also stall the other callers.
        lock.unlock();
        QImage image = draw();
        m_drawn->finish(job, entry, image, keep);
        return image;
    }
    ++m_drawn->waiting;
    // Tests for this entry, not for the name: if a new job took the same name after this one
    // ended, the wait still ends. The test also absorbs wake-ups meant for other jobs.
    m_drawn->finished.wait(lock, [&] { return m_drawn->jobs.value(job) != entry; });
    --m_drawn->waiting;
    std::optional<QImage> image;
    if (auto it = m_drawn->handedOver.find(job); it != m_drawn->handedOver.end()) {
        if (!it->isNull())
            image = *it;
        // The last waiter empties the table, which may also hold images of jobs nobody waited for;
        // earlier ones leave it for those still to wake.
        if (m_drawn->waiting == 0)
            m_drawn->handedOver.clear();
    }
    return image;
}

QStringList Images::defaultThemeIconFolders()
{
    QStringList folders;
    for (const char* category : {"apps", "places", "devices", "mimetypes"})
        folders << QStringLiteral("/usr/share/icons/Papirus/64x64/") + QLatin1String(category);
    for (const char* category : {"places", "devices", "mimetypes", "status"})
        folders << QStringLiteral("/usr/share/icons/Adwaita/512x512/") + QLatin1String(category);
    folders << QStringLiteral("/usr/share/icons/hicolor/scalable/apps");
    return folders;
}

std::optional<QString> Images::themeIconPath(const QString& name) const
{
    // The name is joined to a folder path, so it must be a single plain component: a slash could
    // lead elsewhere, and a leading dot covers the parent folder and hidden files.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.startsWith(QLatin1Char('.')))
        return std::nullopt;
    // Folder first, then extension: a PNG in an earlier folder wins over an SVG in a later one.
    for (const QString& folder : m_themeFolders) {
        for (const char* suffix : {".svg", ".png"}) {
            const QString path = folder + QLatin1Char('/') + name + QLatin1String(suffix);
            if (QFileInfo(path).isFile())
                return path;
        }
    }
    return std::nullopt;
}

QImage Images::themeIcon(const QString& name, QSize pixelSize) const
{
    if (pixelSize.isEmpty())
        return {};
    const auto path = themeIconPath(name);
    return path ? renderIconFile(*path, pixelSize) : QImage();
}

std::optional<QByteArray> Images::readPictureFile(const NativePath& path, qint64 limit)
{
    const QByteArray& native = path.bytes();
    struct stat st;
    // Only a regular file is opened at all; the descriptor is checked again
    // in case something else took its place meanwhile.
    if (native.isEmpty() || ::stat(native.constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > limit)
        return std::nullopt;
    // O_NONBLOCK keeps the open from hanging if a pipe has taken the file's place, and O_NOCTTY
    // keeps a terminal from becoming the process's controlling one.
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return std::nullopt;
    QByteArray bytes;
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= limit;
    if (ok) {
        // Sized from the open descriptor, not from the earlier stat(). A file that grows from here
        // on is read up to this size, so the limit holds.
        bytes.resize(qsizetype(st.st_size));
        qsizetype got = 0;
        while (got < bytes.size()) {
            // read() may return less than asked, so the loop continues from what has arrived. An
            // interrupted call is repeated; end of file or another error stops with the bytes so
            // far.
            const ssize_t n = ::read(fd, bytes.data() + got, size_t(bytes.size() - got));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            got += n;
        }
        bytes.truncate(got); // a file that shrank meanwhile
    }
    ::close(fd);
    if (!ok)
        return std::nullopt;
    return bytes;
}

namespace {

bool isSvgNameChar(char c)
{
    // The cast matters: isalnum() is undefined for negative values, which a signed char gives for
    // bytes above 127. Those bytes count as name characters, so a UTF-8 name is not split in the
    // middle.
    return std::isalnum(static_cast<unsigned char>(c)) || c == ':' || c == '_' || c == '-' || c == '.'
        || static_cast<unsigned char>(c) >= 0x80;
}

// Whether an `href` value stays within the document: a fragment or data.
bool isInternalReference(QByteArrayView value)
{
    value = value.trimmed();
    // first() must not ask for more than there is, hence the minimum: a value of ab is compared as
    // ab. Both #shade and DATA:image/png pass, while other.svg does not.
    return value.isEmpty() || value.startsWith('#') || value.first(std::min<qsizetype>(5, value.size())).toByteArray().toLower() == "data:";
}

} // namespace

// Returns the document with those href values emptied that point outside it, or nullopt when
// compression, an entity or an unclosed quote rules it out. Text is either passed on or dropped
// and none is added, so the result is no longer than the input.
std::optional<QByteArray> Images::selfContainedSvg(const QByteArray& svg)
{
    // Compressed, it would be read unseen.
    if (svg.startsWith("\x1f\x8b"))
        return std::nullopt;
    // An entity could bring in markup this scan never sees.
    for (qsizetype at = svg.indexOf("<!ENTITY"); at >= 0; at = svg.indexOf("<!ENTITY", at + 8)) {
        // The declaration runs from the marker to the opening quote, and the value from there to
        // the matching one. An entity worth #00f is accepted; one whose value holds an element or
        // another entity is refused, and so is one with SYSTEM or PUBLIC before its quote.
        qsizetype quote = at;
        while (quote < svg.size() && svg[quote] != '"' && svg[quote] != '\'')
            ++quote;
        if (quote >= svg.size())
            return std::nullopt;
        const qsizetype end = quote < 0 ? -1 : svg.indexOf(svg[quote], quote + 1);
        if (end < 0)
            return std::nullopt;
        const QByteArray value = svg.mid(quote + 1, end - quote - 1);
        const QByteArray declaration = svg.mid(at, quote - at);
        if (value.contains('<') || value.contains('&') || declaration.contains("SYSTEM")
            || declaration.contains("PUBLIC"))
            return std::nullopt;
    }
    QByteArray out;
    out.reserve(svg.size());
    const qsizetype size = svg.size();
    qsizetype i = 0;
    // Copies from i to the end of the terminator and moves i there; without a terminator the rest
    // of the document is copied and the scan ends.
    auto copyThrough = [&](QByteArrayView terminator) {
        const qsizetype end = svg.indexOf(terminator, i);
        const qsizetype stop = end < 0 ? size : end + terminator.size();
        out.append(svg.constData() + i, stop - i);
        i = stop;
    };
    // A view of the rest, never a copy: a long document stays one pass.
    const auto at = [&](QByteArrayView prefix) { return QByteArrayView(svg).sliced(i).startsWith(prefix); };
    while (i < size) {
        if (svg[i] != '<') {
            out.append(svg[i++]);
            continue;
        }
        // Comments and CDATA sections pass whole, because a tag written inside them is text and
        // must not be taken for markup.
        if (at("<!--")) {
            copyThrough("-->");
            continue;
        }
        if (at("<![CDATA[")) {
            copyThrough("]]>");
            continue;
        }
        if (at("<?")) {
            // Only the XML declaration stays: another instruction may name a
            // file the renderer opens (a style sheet).
            const qsizetype end = svg.indexOf("?>", i + 2);
            const qsizetype stop = end < 0 ? size : end + 2;
            qsizetype target = i + 2;
            while (target < stop && isSvgNameChar(svg[target]))
                ++target;
            // The hyphen is a name character, so an instruction called xml-stylesheet is read as
            // that full name, does not equal xml and is left out.
            if (QByteArrayView(svg).sliced(i + 2, target - i - 2) == "xml")
                out.append(svg.constData() + i, stop - i);
            i = stop;
            continue;
        }
        if (i + 1 >= size || !(std::isalpha(static_cast<unsigned char>(svg[i + 1])) || svg[i + 1] == '_')) {
            out.append(svg[i++]); // an end tag or a declaration
            continue;
        }
        // A start tag: its attributes, quoted values kept whole.
        out.append(svg[i++]);
        while (i < size && isSvgNameChar(svg[i]))
            out.append(svg[i++]);
        while (i < size && svg[i] != '>') {
            if (!isSvgNameChar(svg[i])) {
                out.append(svg[i++]);
                continue;
            }
            const qsizetype nameStart = i;
            while (i < size && isSvgNameChar(svg[i]))
                ++i;
            const QByteArray name = svg.mid(nameStart, i - nameStart);
            out.append(name);
            while (i < size && (svg[i] == ' ' || svg[i] == '\t' || svg[i] == '\n' || svg[i] == '\r' || svg[i] == '='))
                out.append(svg[i++]);
            if (i >= size || (svg[i] != '"' && svg[i] != '\''))
                continue;
            const char quote = svg[i];
            // The value ends at the same kind of quote that opened it, so the other kind may
            // appear inside. A value left open refuses the document, as the end of the tag cannot
            // be known.
            const qsizetype valueEnd = svg.indexOf(quote, i + 1);
            if (valueEnd < 0)
                return std::nullopt;
            const QByteArrayView value(svg.constData() + i + 1, valueEnd - i - 1);
            const bool reference = name == "href" || name.endsWith(":href");
            out.append(quote);
            // For a reference to other.png the quotes are written with nothing between them: the
            // attribute stays, so the markup remains well formed, but it names no file.
            if (!reference || isInternalReference(value))
                out.append(value.data(), value.size());
            out.append(quote);
            i = valueEnd + 1;
        }
    }
    return out;
}

QImage Images::decodePictureFile(const NativePath& path, QSize pixelSize)
{
    if (pixelSize.isEmpty())
        return {};
    const std::optional<QByteArray> bytes = readPictureFile(path);
    if (!bytes)
        return {};
    QBuffer buffer;
    buffer.setData(*bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    const QByteArray format = reader.format();
    // SVG leaves this path by content or by extension, so it goes through the filter in
    // renderSvg() and not through the reader's own SVG support.
    if (format.startsWith("svg") || path.bytes().toLower().endsWith(".svg"))
        return renderSvg(*bytes, pixelSize);
    if (format.isEmpty())
        return {};
    // Set before read(), so that formats able to do so decode at the reduced size. A picture of
    // 4000x3000 asked for at 256x256 becomes 256x192; when the size is unknown, the picture is
    // read at its own.
    const QSize size = reader.size();
    if (size.isValid())
        reader.setScaledSize(size.scaled(pixelSize, Qt::KeepAspectRatio));
    return reader.read();
}

QImage Images::renderSvg(const QByteArray& svg, QSize pixelSize)
{
    const std::optional<QByteArray> safe = selfContainedSvg(svg);
    if (!safe)
        return {};
    QSvgRenderer renderer(*safe);
    if (!renderer.isValid())
        return {};
    QImage image(pixelSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // The drawing keeps its proportions and is centred on a canvas of the full size: a 24x12
    // document in 64x64 is drawn 64x32, starting 16 pixels down.
    QSizeF drawn = renderer.defaultSize();
    drawn.scale(QSizeF(pixelSize), Qt::KeepAspectRatio);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(QPointF((pixelSize.width() - drawn.width()) / 2,
                                             (pixelSize.height() - drawn.height()) / 2), drawn));
    return image;
}

QImage Images::renderIconFile(const QString& path, QSize pixelSize)
{
    if (pixelSize.isEmpty())
        return {};
    // The extension decides here, unlike in decodePictureFile(), and iconFileKey() tests it in the
    // same way; the two must agree, or one key could stand for two different drawings.
    const bool svg = path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive);
    if (!svg && !path.endsWith(QLatin1String(".png"), Qt::CaseInsensitive))
        return {};
    const std::optional<QByteArray> bytes = readPictureFile(NativePath::fromString(path));
    if (!bytes)
        return {};
    if (svg)
        return renderSvg(*bytes, pixelSize);
    QImage image;
    if (!image.loadFromData(*bytes, "PNG"))
        return {};
    // The result is not padded: a 100x50 PNG asked for at 64x64 gives an image of 64x32, where
    // renderSvg() returns the full requested size.
    return image.scaled(pixelSize, Qt::KeepAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QStringList Images::themeNamesFor(const QString& symbolName)
{
    const auto& table = symbolTable();
    if (auto it = table.constFind(symbolName); it != table.cend())
        return *it;
    // Variants such as ".fill" or ".circle" fall back to their plain symbol.
    QString shorter = symbolName;
    // One suffix goes at a time, so the longest known name is used: mic.circle.fill becomes
    // mic.circle and then mic, which is in the table.
    while (shorter.contains(QLatin1Char('.'))) {
        shorter.truncate(shorter.lastIndexOf(QLatin1Char('.')));
        if (auto it = table.constFind(shorter); it != table.cend())
            return *it;
    }
    // A theme name passed straight through ("user-trash").
    return { symbolName };
}

std::optional<QString> Images::symbolPath(const QString& name) const
{
    // Names are the outer loop: the preferred name in any folder comes before the second name in
    // the first folder. A name unfit for a path is passed over without giving up the others.
    for (const QString& themeName : themeNamesFor(name)) {
        if (themeName.isEmpty() || themeName.contains(QLatin1Char('/'))
            || themeName.startsWith(QLatin1Char('.')))
            continue;
        const QString file = themeName + QStringLiteral("-symbolic.svg");
        for (const QString& folder : m_folders) {
            const QDir root(folder);
            if (root.exists(file))
                return root.filePath(file);
            // The file may lie directly in the folder or one level down in a category. Sorting
            // makes the choice stable when two categories hold the same file.
            for (const QString& category : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
                const QString path = root.filePath(category + QLatin1Char('/') + file);
                if (QFileInfo::exists(path))
                    return path;
            }
        }
    }
    return std::nullopt;
}

QImage Images::symbol(const QString& name, QSize pixelSize, const QColor& color) const
{
    if (pixelSize.isEmpty())
        return {};
    // Colour is part of the key with its alpha, since the image is stored already painted; the
    // same symbol in two colours takes two entries.
    const QString key = QStringLiteral("%1|%2x%3|%4")
                            .arg(name)
                            .arg(pixelSize.width())
                            .arg(pixelSize.height())
                            .arg(color.rgba(), 0, 16);
    {
        std::lock_guard lock(m_cacheMutex);
        if (const QImage* cached = m_symbols.object(key))
            return *cached;
    }
    QImage image = renderSymbol(name, pixelSize, color);
    std::lock_guard lock(m_cacheMutex);
    // Whatever renderSymbol() gave is kept, the placeholder included, so a symbol that was not
    // found is not looked for again while its entry lasts.
    m_symbols.insert(key, new QImage(image));
    return image;
}

QImage Images::renderSymbol(const QString& name, QSize pixelSize, const QColor& color) const
{
    // Drawn here first: a theme's stand-in for a near name ("hand.raised")
    // would show the wrong shape.
    if (std::optional<QImage> drawn = DrawnSymbols::draw(name, pixelSize, color))
        return *std::move(drawn);
    // Each step runs only when the one before gave something: a path, its bytes, the filtered
    // text, a parsed drawing. A failure anywhere leaves the renderer empty or invalid and leads to
    // the drawn shapes.
    const auto path = symbolPath(name);
    const std::optional<QByteArray> bytes = path ? readPictureFile(NativePath::fromString(*path)) : std::nullopt;
    const std::optional<QByteArray> svg = bytes ? selfContainedSvg(*bytes) : std::nullopt;
    std::optional<QSvgRenderer> renderer;
    if (svg)
        renderer.emplace(*svg);
    if (!renderer || !renderer->isValid())
        return drawnSymbol(name, pixelSize, color).value_or(placeholderSymbol(pixelSize, color));
    QImage image(pixelSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer->render(&painter, QRectF(QPointF(0, 0), QSizeF(pixelSize)));
    // Symbolic icons are one colour: keep their shape, paint it ours.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    // SourceIn multiplies the fill by the alpha already in the image and drops the old colour, so
    // edges stay smooth and clear areas stay clear.
    painter.fillRect(image.rect(), color);
    painter.end();
    return image;
}

QImage Images::placeholderIcon(QSize pixelSize, const QString& label)
{
    QImage image(pixelSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // At 64x64 the margins are 5.12 pixels, which leaves a tile of 53.76 with corners of about
    // 11.8 and a letter 26 pixels high.
    const QRectF rect = QRectF(image.rect())
                            .adjusted(pixelSize.width() * 0.08, pixelSize.height() * 0.08,
                                -pixelSize.width() * 0.08, -pixelSize.height() * 0.08);
    const qreal radius = rect.width() * 0.22;
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(142, 142, 147));
    painter.drawRoundedRect(rect, radius, radius);
    if (!label.isEmpty()) {
        QFont font = painter.font();
        font.setPixelSize(std::max(1, int(rect.height() * 0.5)));
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(rect, Qt::AlignCenter, label.left(1).toUpper());
    }
    return image;
}

QImage Images::placeholderSymbol(QSize pixelSize, const QColor& color)
{
    QImage image(pixelSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(color);
    // A width of 48 gives a line of 4, an inset of 4 and corners of 8; below 12 pixels the line
    // stays at 1.
    pen.setWidthF(std::max(1.0, pixelSize.width() / 12.0));
    painter.setPen(pen);
    const qreal inset = pen.widthF();
    painter.drawRoundedRect(
        QRectF(image.rect()).adjusted(inset, inset, -inset, -inset), inset * 2, inset * 2);
    return image;
}

} // namespace morvick
