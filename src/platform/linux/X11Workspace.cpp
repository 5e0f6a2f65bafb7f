/*
 * Keeps the list of running applications on an X11 desktop, and starts, shows, hides and ends
 * them. Property notices mark what is stale, sendReads asks for it in one batch, collectReads
 * stores the answers in m_records, and rebuild groups those windows into m_applications and then
 * emits what changed. Commands look a pid up there and mostly send requests to the window manager,
 * whose effect comes back as later notices. A positive pid is a real process, a negative one a
 * window whose process cannot be used. A program without a desktop entry gets one written on the
 * m_writer thread before it is listed.
 */
#include "platform/linux/X11Workspace.h"

#include "platform/linux/DesktopSettingsPrograms.h"

#include "platform/linux/DesktopEntries.h"
#include "platform/linux/GLibValues.h"
#include "platform/linux/LauncherEntries.h"
#include "platform/linux/X11Desktop.h"
#include "platform/linux/X11StartupNotification.h"
#include "platform/linux/XcbReply.h"

#include <QDeadlineTimer>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMutexLocker>
#include <QPointer>
#include <QSaveFile>
#include <QSocketNotifier>
#include <QSysInfo>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <limits>

#include <poll.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace morvick {

namespace {

Q_LOGGING_CATEGORY(lcX11Workspace, "morvick.workspace")

constexpr quint32 x11AllDesktops = 0xFFFFFFFF;
// The same number serves both ways: it is the state read from a window's WM_STATE, and the state
// asked for in the WM_CHANGE_STATE message that hide() sends.
constexpr quint32 x11IconicState = 3;
// EWMH: the request comes from a pager or task bar, acting for the user.
constexpr quint32 x11SourcePager = 2;

Error x11WorkspaceError(int code, const QString& message)
{
    return Error{QString::fromLatin1(Workspace::errorDomain), code, message};
}

// Returns a pidfd, or -1 with errno set. The descriptor stays bound to this one process, so it
// cannot come to mean another program that later gets the same number. Callers must cope with -1:
// watchProcess then sets no notifier, rebuild looks in /proc instead, and signal() falls back to
// the plain pid.
int openProcessHandle(int pid)
{
#ifdef SYS_pidfd_open
    return int(::syscall(SYS_pidfd_open, pid, 0));
#else
    Q_UNUSED(pid);
    errno = ENOSYS;
    return -1;
#endif
}

// A pidfd turns readable when its process ends, so a poll with a zero timeout answers at once
// without blocking. A failing poll counts as not ended, which keeps an application listed rather
// than dropping it by mistake.
bool processHandleEnded(int pidfd)
{
    pollfd item{pidfd, POLLIN, 0};
    return ::poll(&item, 1, 0) > 0 && (item.revents & POLLIN);
}

QString processExecutable(int pid)
{
    if (pid <= 0)
        return {};
    return QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
}

// A desktop-file id made of a window's class: only plain characters.
QString plainIdentifier(const QString& text)
{
    // The result becomes part of a file name in the runtime folder, so a slash or a space must not
    // get through. "My App/2" gives "myapp2". Classes that differ in dropped characters or in case
    // end up with the same id and therefore share one made entry.
    QString out;
    for (const QChar c : text) {
        if (c.isLetterOrNumber() && c.unicode() < 128)
            out.append(c.toLower());
        else if (c == QLatin1Char('.') || c == QLatin1Char('_') || c == QLatin1Char('-'))
            out.append(c);
    }
    return out.left(64);
}

} // namespace

// Picks a name for a program that has no entry of its own: the title, else the class, else what
// the caller passes. A title of nothing but blanks counts as missing. The cut at 200 characters
// bounds what a window can put into the entry's Name.
QString X11Workspace::standInName(const X11WindowFacts& window, const QString& otherwise)
{
    const QString name = !window.title.trimmed().isEmpty() ? window.title.trimmed()
                         : !window.className.isEmpty()     ? window.className
                                                           : otherwise;
    return name.left(200);
}

namespace {

// Two empty texts do not match. Without that rule a window with no class would match the first
// entry that names no StartupWMClass.
bool sameText(const QString& a, const QString& b)
{
    return !a.isEmpty() && a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

// The order of the steps matters. The root's event mask is widened and the event handler connected
// before the first read, so a change made during that read is noticed. The atoms are filled in
// before refresh(), which reads by them and blocks, so the list is there when the constructor
// returns.
X11Workspace::X11Workspace(X11Desktop& desktop, DesktopEntries& entries, QString runtimeFolder, QObject* parent)
    : Workspace(parent)
    , m_desktop(desktop)
    , m_entries(entries)
    , m_runtimeFolder(std::move(runtimeFolder))
    , m_launcherEntries(std::make_unique<LauncherEntries>(QDBusConnection::sessionBus(), entries))
    , m_startup(std::make_unique<X11StartupNotification>(desktop))
{
    connect(m_launcherEntries.get(), &LauncherEntries::changed, this, &Workspace::applicationBadgesChanged);
    xcb_connection_t* connection = desktop.connection();
    ReplyPtr<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, desktop.root()), nullptr));
    // Setting an event mask replaces what this connection had selected on the window before. The
    // bits already held are therefore read first and kept, or other users of the connection would
    // stop hearing about the root window.
    const quint32 mask = (attributes ? attributes->your_event_mask : 0) | XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(connection, desktop.root(), XCB_CW_EVENT_MASK, &mask);
    desktop.flush();
    connect(&desktop, &X11Desktop::eventReceived, this, &X11Workspace::handle);
    // An application installed or removed may now match windows differently.
    connect(&entries, &DesktopEntries::changed, this, [this] {
        // An empty bundlePath is what makes rebuild identify an application again, so clearing it
        // is how the new set of entries gets applied. One started here keeps its identifier and
        // path, and when its entry is gone nothing about it changes.
        for (auto& application : m_applications) {
            if (!application->launchedHere) {
                application->info.bundlePath.clear();
            } else if (const auto entry = m_entries.entry(application->info.bundleIdentifier)) {
                // Started here, it stays its entry's; a new language renames it.
                application->info.localizedName = entry->name;
            }
        }
        rebuild();
    });
    desktop.internAtoms({"_NET_CLIENT_LIST", "_NET_CLIENT_LIST_STACKING", "_NET_ACTIVE_WINDOW", "_NET_CURRENT_DESKTOP",
                         "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE", "_NET_WM_PID", "_GTK_APPLICATION_ID",
                         "_KDE_NET_WM_DESKTOP_FILE", "_NET_WM_NAME", "WM_STATE", "_NET_WM_DESKTOP",
                         "_NET_WM_STATE_HIDDEN", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_WINDOW_TYPE_DOCK",
                         "_NET_WM_WINDOW_TYPE_DESKTOP", "_NET_WM_WINDOW_TYPE_SPLASH", "_NET_WM_ICON"});
    // These are the properties read for a new window and the ones whose notices count. Their order
    // also pairs replies with requests in collectReads, so the list must not change while a batch
    // is on its way. Atoms the server did not give are left out.
    m_keptProperties = {XCB_ATOM_WM_CLASS, XCB_ATOM_WM_NAME, XCB_ATOM_WM_CLIENT_MACHINE};
    for (const char* name : {"_NET_WM_WINDOW_TYPE", "_NET_WM_STATE", "_NET_WM_PID", "_GTK_APPLICATION_ID",
                             "_KDE_NET_WM_DESKTOP_FILE", "_NET_WM_NAME", "WM_STATE", "_NET_WM_DESKTOP"})
        if (const xcb_atom_t atom = desktop.atom(name); atom != XCB_ATOM_NONE)
            m_keptProperties.append(atom);
    // Filled by position: a name moved here without the same move in the struct would make apply()
    // read one property as another.
    m_windowAtoms = {desktop.atom("_NET_WM_WINDOW_TYPE"), desktop.atom("_NET_WM_STATE"), desktop.atom("WM_STATE"),
                     desktop.atom("_NET_WM_STATE_HIDDEN"), desktop.atom("_NET_WM_PID"), desktop.atom("_NET_WM_DESKTOP"),
                     desktop.atom("_GTK_APPLICATION_ID"), desktop.atom("_KDE_NET_WM_DESKTOP_FILE"),
                     desktop.atom("_NET_WM_NAME")};
    m_iconAtom = desktop.atom("_NET_WM_ICON");
    m_clientListAtom = desktop.atom("_NET_CLIENT_LIST");
    m_stackingAtom = desktop.atom("_NET_CLIENT_LIST_STACKING");
    m_activeAtom = desktop.atom("_NET_ACTIVE_WINDOW");
    m_currentDesktopAtom = desktop.atom("_NET_CURRENT_DESKTOP");
    // With a single thread the entries are written one after the other, so two tasks do not work
    // on the same files at once.
    m_writer.setMaxThreadCount(1);
    refresh();
}

X11Workspace::~X11Workspace()
{
    // The tasks on the writer thread hold a plain pointer to this object and use its mutex and
    // list, so they must be finished before anything is taken down.
    m_writer.waitForDone();
    // Replies still on their way are dropped as they come.
    if (m_read) {
        xcb_connection_t* connection = m_desktop.connection();
        // A sequence of 0 marks a request that was not sent, such as the root lists in a batch
        // that did not need them, and is skipped below. Replies that nobody collects would
        // otherwise stay in xcb's memory for as long as the connection lives.
        QList<unsigned int> sequences{m_read->stacking.sequence, m_read->clientList.sequence,
                                      m_read->activeWindow.sequence, m_read->fence.sequence};
        for (const PendingRead::Asked& one : std::as_const(m_read->asked))
            sequences.append(one.cookie.sequence);
        for (const auto& cookie : std::as_const(m_read->existence))
            sequences.append(cookie.sequence);
        for (const auto& cookie : std::as_const(m_read->properties))
            sequences.append(cookie.sequence);
        for (const PendingRead::IconAsked& icon : std::as_const(m_read->icons))
            sequences << icon.main << icon.second;
        for (const unsigned int sequence : std::as_const(sequences))
            if (sequence != 0)
                xcb_discard_reply(connection, sequence);
    }
    // The window manager would go on showing these programs as starting. Their completions are
    // dropped without being called.
    for (const Launching& launching : std::as_const(m_launching))
        m_startup->end(launching.startupId);
    // Windows of our own were not listened to through this object, so they are left out when the
    // listening ends.
    QList<xcb_window_t> listened;
    for (auto it = m_records.cbegin(); it != m_records.cend(); ++it)
        if (!it->own)
            listened.append(it.key());
    m_desktop.listenTo(listened, XCB_EVENT_MASK_NO_EVENT, this);
    // The handles are plain descriptors that nothing closes by itself. rebuild closes those of
    // applications that end earlier and sets them to -1, so none is closed twice.
    for (auto& application : m_applications)
        if (application->pidfd >= 0)
            ::close(application->pidfd);
}

// ---- Reading the desktop ------------------------------------------------------

std::optional<uint> X11Workspace::processOwner(int pid)
{
    if (pid <= 0)
        return std::nullopt;
    // The owner of the /proc directory is the user the process runs as, and a failing stat is how
    // the other methods learn that there is no such process. One call thus answers both whether a
    // process is alive and whose it is.
    struct stat status;
    if (::stat(QStringLiteral("/proc/%1").arg(pid).toLatin1().constData(), &status) != 0)
        return std::nullopt;
    return uint(status.st_uid);
}

namespace {

// The type is not checked, so both STRING and UTF8_STRING text passes; the caller chooses how to
// decode it. A missing reply, an absent property and one of another format all come out empty.
QByteArray propertyBytes(const xcb_get_property_reply_t* reply)
{
    if (!reply || reply->format != 8)
        return {};
    return QByteArray(static_cast<const char*>(xcb_get_property_value(reply)), xcb_get_property_value_length(reply));
}

// Type and format must both fit, so a property that a client set with the wrong type reads as
// absent. xcb packs the items as 32-bit values and gives the length in bytes: 12 bytes make 3
// items.
QList<quint32> propertyItems(const xcb_get_property_reply_t* reply, xcb_atom_t type)
{
    if (!reply || reply->type != type || reply->format != 32)
        return {};
    const auto* data = static_cast<const quint32*>(xcb_get_property_value(reply));
    return QList<quint32>(data, data + xcb_get_property_value_length(reply) / 4);
}

// The longest text or list read of a window's property, in 32-bit units.
constexpr quint32 windowPropertyLimit = 1024;

} // namespace

// Stores one property's reply in the record. True means the listing may change and a rebuild is
// due; false is for the naming properties, which count when a program is first identified. A null
// or empty reply resets the field to its default, which is how a deleted property takes effect.
bool X11Workspace::apply(WindowRecord& record, xcb_atom_t property, const xcb_get_property_reply_t* reply)
{
    X11WindowFacts& facts = record.facts;
    if (property == m_windowAtoms.type) {
        record.types = propertyItems(reply, XCB_ATOM_ATOM);
        return true;
    }
    // Two properties can say that a window is hidden, and their notices arrive one by one. Each is
    // kept apart in the record and the result is worked out from both, so that an update of one
    // does not wipe out what the other says.
    if (property == m_windowAtoms.state || property == m_windowAtoms.wmState) {
        if (property == m_windowAtoms.wmState) {
            const QList<quint32> state = propertyItems(reply, m_windowAtoms.wmState);
            record.iconic = !state.isEmpty() && state.first() == x11IconicState;
        } else {
            record.states = propertyItems(reply, XCB_ATOM_ATOM);
        }
        facts.hidden = record.iconic || record.states.contains(m_windowAtoms.hidden);
        return true;
    }
    if (property == m_windowAtoms.pid) {
        const QList<quint32> pid = propertyItems(reply, XCB_ATOM_CARDINAL);
        facts.pid = !pid.isEmpty() && pid.first() <= quint32(std::numeric_limits<int>::max()) ? int(pid.first()) : 0;
        return true;
    }
    if (property == m_windowAtoms.desktop) {
        const QList<quint32> desktop = propertyItems(reply, XCB_ATOM_CARDINAL);
        // A window that names no desktop counts as being on all of them, so activate() finds it on
        // the current one and does not switch.
        facts.desktop = desktop.isEmpty() ? x11AllDesktops : desktop.first();
        return true;
    }
    if (property == XCB_ATOM_WM_CLIENT_MACHINE) {
        facts.clientMachine = QString::fromLatin1(propertyBytes(reply)).section(QLatin1Char('\0'), 0, 0);
        return true;
    }
    // What names the window: read for the application it starts, and for
    // nothing the listing shows afterwards.
    if (property == XCB_ATOM_WM_CLASS) {
        // WM_CLASS holds two texts, each ended by a zero byte: "xterm\0XTerm\0" gives the instance
        // "xterm" and the class "XTerm". value() returns an empty text where a part is missing, so
        // a malformed property needs no check of its own.
        const QStringList wmClass = QString::fromLatin1(propertyBytes(reply)).split(QLatin1Char('\0'));
        facts.instanceName = wmClass.value(0);
        facts.className = wmClass.value(1);
    } else if (property == m_windowAtoms.gtkId) {
        facts.gtkApplicationId = QString::fromUtf8(propertyBytes(reply));
    } else if (property == m_windowAtoms.kdeFile) {
        facts.kdeDesktopFile = QString::fromUtf8(propertyBytes(reply));
    } else if (property == m_windowAtoms.netName) {
        record.netName = QString::fromUtf8(propertyBytes(reply));
    } else if (property == XCB_ATOM_WM_NAME) {
        record.wmName = QString::fromLatin1(propertyBytes(reply));
    }
    // Worked out again from both stored names whichever of them changed, so the title falls back
    // to WM_NAME as soon as _NET_WM_NAME is emptied.
    facts.title = record.netName.isEmpty() ? record.wmName : record.netName;
    return false;
}

// The data is a run of images, each a width, a height and then width times height pixels; the
// largest is returned. With a 16x16 and a 32x32 image the first takes items 0 to 257, the second
// starts at 258 with its pixels at 260, and 1284 items are needed in all. An image cut short by
// the read limit ends the search, and those found before it still count. Nothing usable gives a
// null image.
QImage X11Workspace::iconFromProperty(const quint32* data, quint32 count)
{
    quint64 best = 0;
    qsizetype bestAt = -1;
    quint32 bestWidth = 0, bestHeight = 0;
    for (quint64 at = 0; at + 2 <= count;) {
        const quint32 width = data[at], height = data[at + 1];
        // A lying size ends the reading: nothing after it can be trusted.
        if (width == 0 || height == 0 || width > quint32(iconSideLimit) || height > quint32(iconSideLimit))
            break;
        // Counted in 64 bits, so neither the product nor the sum compared with count can wrap
        // around and let a read run past the data.
        const quint64 pixels = quint64(width) * height;
        if (at + 2 + pixels > count)
            break;
        // The strict comparison keeps the first of several images that are equally large.
        if (pixels > best) {
            best = pixels;
            bestAt = qsizetype(at + 2);
            bestWidth = width;
            bestHeight = height;
        }
        at += 2 + pixels;
    }
    if (bestAt < 0)
        return {};
    // The pixels are copied unchanged: the property stores plain ARGB, not premultiplied with
    // alpha, and Format_ARGB32 means the same.
    QImage image(int(bestWidth), int(bestHeight), QImage::Format_ARGB32);
    for (quint32 y = 0; y < bestHeight; ++y) {
        auto* line = reinterpret_cast<quint32*>(image.scanLine(int(y)));
        for (quint32 x = 0; x < bestWidth; ++x)
            line[x] = data[bestAt + qsizetype(y) * bestWidth + x];
    }
    return image;
}

bool X11Workspace::isThisMachine(const QString& clientMachine, const QString& hostName)
{
    // A window that names no machine is taken as local. The outcome decides whether its process id
    // may be looked up in /proc here, since the same number on another host means a different
    // program.
    if (clientMachine.isEmpty() || clientMachine.compare(hostName, Qt::CaseInsensitive) == 0
        || clientMachine.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    // A short name and the full one of the same host.
    const QString shortClient = clientMachine.section(QLatin1Char('.'), 0, 0);
    const QString shortHost = hostName.section(QLatin1Char('.'), 0, 0);
    // The first labels are compared when at least one side has no dot. "pc" matches "pc.lan",
    // while "pc.lan" and "pc.home" are two hosts, although both begin with "pc".
    const bool oneIsShort = !clientMachine.contains(QLatin1Char('.')) || !hostName.contains(QLatin1Char('.'));
    return oneIsShort && !shortClient.isEmpty() && shortClient.compare(shortHost, Qt::CaseInsensitive) == 0;
}

QImage X11Workspace::iconFromPixmap(const QByteArray& pixels, int depth, QSize size, int rowPadBits,
                                    const QByteArray& mask)
{
    // The row padding is divided by below, and it is 0 when the server has no 32-bit format for
    // the depth, so this test must come first. It also turns away empty and oversized icons.
    if (size.isEmpty() || size.width() > iconSideLimit || size.height() > iconSideLimit || rowPadBits <= 0
        || rowPadBits % 8 != 0)
        return {};
    // Rounds a row up to the padding and gives it in bytes. With a padding of 32 bits, a width of
    // 20 takes 4 bytes and a width of 33 takes 8.
    const auto bitmapStride = [&](int width) { return qsizetype(((width + rowPadBits - 1) / rowPadBits) * rowPadBits / 8); };
    const auto bit = [](const QByteArray& data, qsizetype stride, int x, int y) {
        // The leftmost pixel sits in the lowest bit of its byte: x = 10 is bit 2 of byte 1.
        // takeIcon has made sure that the server uses this order.
        return (uchar(data.at(y * stride + x / 8)) >> (x % 8)) & 1;
    };
    const qsizetype bitmapBytes = bitmapStride(size.width()) * size.height();
    const bool masked = !mask.isEmpty();
    // The lengths are compared before any pixel is read, here and for the picture below, because
    // the loops index the bytes by the size alone.
    if (masked && mask.size() < bitmapBytes)
        return {};
    QImage image(size, QImage::Format_ARGB32);
    if (depth == 1) {
        if (pixels.size() < bitmapBytes)
            return {};
        const qsizetype stride = bitmapStride(size.width());
        for (int y = 0; y < size.height(); ++y) {
            auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
            // A one-plane icon has no colours of its own: a set bit is drawn black and a clear one
            // white, both opaque.
            for (int x = 0; x < size.width(); ++x)
                line[x] = bit(pixels, stride, x, y) ? 0xff000000u : 0xffffffffu;
        }
    } else if (depth == 24 || depth == 32) {
        const qsizetype stride = qsizetype(((size.width() * 32 + rowPadBits - 1) / rowPadBits) * rowPadBits / 8);
        if (pixels.size() < stride * size.height())
            return {};
        for (int y = 0; y < size.height(); ++y) {
            auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
            const auto* row = reinterpret_cast<const uchar*>(pixels.constData() + y * stride);
            for (int x = 0; x < size.width(); ++x) {
                const uchar* p = row + x * 4;
                // The four bytes are blue, green, red and alpha in that order. At depth 24 the
                // fourth is padding with no meaning, so alpha is set to opaque; otherwise the icon
                // could come out invisible.
                const quint32 alpha = depth == 32 ? p[3] : 0xff;
                line[x] = (alpha << 24) | (quint32(p[2]) << 16) | (quint32(p[1]) << 8) | p[0];
            }
        }
    } else {
        return {};
    }
    // Applied last, so it overrides whatever the picture holds: a clear mask bit makes the pixel
    // fully transparent, and a set one leaves it as it was.
    if (masked) {
        const qsizetype stride = bitmapStride(size.width());
        for (int y = 0; y < size.height(); ++y) {
            auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
            for (int x = 0; x < size.width(); ++x)
                if (!bit(mask, stride, x, y))
                    line[x] = 0;
        }
    }
    return image;
}

namespace {

// The row padding of a pixmap's pixels as the server sends them: bitmaps'
// for one plane, else the padding of the 32-bit pixel format of `depth`
// (0 when the server has none).
int x11PixmapRowPad(const xcb_setup_t* setup, int depth)
{
    // A bitmap has its own padding in the server's setup, so it is not looked up among the pixel
    // formats. A depth that the server stores in 16 bits per pixel, for example, gives 0, and
    // iconFromPixmap then returns no image.
    if (depth == 1)
        return setup->bitmap_format_scanline_pad;
    for (auto formats = xcb_setup_pixmap_formats_iterator(setup); formats.rem; xcb_format_next(&formats))
        if (formats.data->depth == depth && formats.data->bits_per_pixel == 32)
            return formats.data->scanline_pad;
    return 0;
}

QByteArray x11ImageBytes(const xcb_get_image_reply_t* image)
{
    return image ? QByteArray(reinterpret_cast<const char*>(xcb_get_image_data(image)), xcb_get_image_data_length(image))
                 : QByteArray();
}

} // namespace

// Sends the requests for the reading's current step and returns at once with their sequence
// numbers; takeIcon picks up the replies when the batch is collected. A WM_HINTS icon takes three
// batches, since the sizes cannot be asked before the pixmap is known, nor the pixels before the
// size. A second number of 0 means that there was nothing more to ask.
X11Workspace::PendingRead::IconAsked X11Workspace::askIcon(const QString& entryId, const IconRead& icon)
{
    xcb_connection_t* connection = m_desktop.connection();
    PendingRead::IconAsked asked{entryId, icon.step};
    switch (icon.step) {
    case IconRead::Step::properties:
        // ICCCM WM_HINTS: flags, input, initial state, icon pixmap, icon
        // window, icon x, icon y, icon mask, window group.
        asked.main = xcb_get_property(connection, 0, icon.window, m_iconAtom, XCB_ATOM_CARDINAL, 0, iconPropertyLimit)
                         .sequence;
        asked.second = xcb_get_property(connection, 0, icon.window, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 0, 9).sequence;
        break;
    case IconRead::Step::sizes:
        asked.main = xcb_get_geometry(connection, icon.pixmap).sequence;
        if (icon.mask != 0)
            asked.second = xcb_get_geometry(connection, icon.mask).sequence;
        break;
    case IconRead::Step::pixels: {
        // A bitmap as its one plane; colours as whole pixels.
        const bool plane = icon.depth == 1;
        // The narrowing loses nothing, because both values came from the 16-bit fields of a
        // geometry reply.
        const auto width = quint16(icon.size.width()), height = quint16(icon.size.height());
        asked.main = xcb_get_image(connection, plane ? XCB_IMAGE_FORMAT_XY_PIXMAP : XCB_IMAGE_FORMAT_Z_PIXMAP,
                                   icon.pixmap, 0, 0, width, height, plane ? 1u : ~0u)
                         .sequence;
        if (icon.mask != 0)
            asked.second =
                xcb_get_image(connection, XCB_IMAGE_FORMAT_XY_PIXMAP, icon.mask, 0, 0, width, height, 1u).sequence;
        break;
    }
    }
    return asked;
}

// Takes the replies to one step, then either finishes the icon or moves it on to the next step.
// True is returned when the reading is finished, with or without an image, and makes the caller
// rebuild so that the entry can be written. False means another pass is needed or that the replies
// no longer matter.
bool X11Workspace::takeIcon(const PendingRead::IconAsked& asked, const QDeadlineTimer& deadline, bool* timedOut)
{
    xcb_connection_t* connection = m_desktop.connection();
    // Kept for this icon alone, so that it is not read again because some other reply of the batch
    // was late; the caller's flag is merely added to.
    bool missed = false;
    // Every reply is taken, whatever became of the reading meanwhile.
    auto take = [&]<typename Reply>(unsigned int sequence) {
        if (sequence == 0)
            return ReplyPtr<Reply>();
        XcbWait outcome = XcbWait::answered;
        ReplyPtr<Reply> reply = xcbReplyWithin<Reply>(connection, sequence, deadline, &outcome);
        missed = missed || outcome == XcbWait::timedOut;
        return reply;
    };
    ReplyPtr<xcb_get_property_reply_t> iconProperty, hints;
    ReplyPtr<xcb_get_geometry_reply_t> pixmapSize, maskSize;
    ReplyPtr<xcb_get_image_reply_t> pixels, maskPixels;
    switch (asked.step) {
    case IconRead::Step::properties:
        iconProperty = take.operator()<xcb_get_property_reply_t>(asked.main);
        hints = take.operator()<xcb_get_property_reply_t>(asked.second);
        break;
    case IconRead::Step::sizes:
        pixmapSize = take.operator()<xcb_get_geometry_reply_t>(asked.main);
        maskSize = take.operator()<xcb_get_geometry_reply_t>(asked.second);
        break;
    case IconRead::Step::pixels:
        pixels = take.operator()<xcb_get_image_reply_t>(asked.main);
        maskPixels = take.operator()<xcb_get_image_reply_t>(asked.second);
        break;
    }
    *timedOut = *timedOut || missed;
    // The reading may have been dropped, finished or moved on since the request was sent. The
    // replies then belong to nothing and are let go.
    const auto found = m_iconReads.find(asked.entryId);
    // Not answered in time: the same step again in a later pass.
    if (found == m_iconReads.end() || found->done || found->step != asked.step || missed)
        return false;
    IconRead& icon = *found;
    const xcb_setup_t* setup = xcb_get_setup(connection);
    // An empty image finishes the reading just as a real one does. The entry is then written
    // without an icon, so a program without one still gets listed.
    auto finish = [&icon](QImage image) {
        icon.icon = std::move(image);
        icon.done = true;
        return true;
    };
    switch (asked.step) {
    case IconRead::Step::properties: {
        if (iconProperty && iconProperty->format == 32 && iconProperty->type == XCB_ATOM_CARDINAL) {
            const auto count = quint32(xcb_get_property_value_length(iconProperty.get()) / 4);
            QImage image = iconFromProperty(static_cast<const quint32*>(xcb_get_property_value(iconProperty.get())), count);
            if (!image.isNull())
                return finish(std::move(image));
        }
        // Else the WM_HINTS icon, in the common layout only: least
        // significant byte and bit first.
        constexpr quint32 iconPixmapHint = 1u << 2, iconMaskHint = 1u << 5;
        // Item 7, the mask, is the last one used, so eight items are enough and a missing window
        // group does no harm. The flags must say that the pixmap field is set, since it means
        // nothing otherwise.
        const QList<quint32> items = propertyItems(hints.get(), XCB_ATOM_WM_HINTS);
        if (items.size() < 8 || !(items.at(0) & iconPixmapHint) || items.at(3) == 0
            || setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST
            || setup->bitmap_format_bit_order != XCB_IMAGE_ORDER_LSB_FIRST)
            return finish({});
        icon.pixmap = items.at(3);
        icon.mask = (items.at(0) & iconMaskHint) ? items.at(7) : 0;
        icon.step = IconRead::Step::sizes;
        return false;
    }
    case IconRead::Step::sizes: {
        if (!pixmapSize || pixmapSize->width == 0 || pixmapSize->height == 0 || pixmapSize->width > iconSideLimit
            || pixmapSize->height > iconSideLimit)
            return finish({});
        icon.depth = pixmapSize->depth;
        icon.size = QSize(pixmapSize->width, pixmapSize->height);
        // A padding of 0 is not turned away here; it is passed on and makes iconFromPixmap return
        // no image after the pixels are read.
        icon.rowPad = x11PixmapRowPad(setup, icon.depth);
        // The mask's rows are padded as bitmaps' are: used only where the
        // icon's are the same, and only a bitmap of the icon's size.
        if (!maskSize || maskSize->depth != 1 || QSize(maskSize->width, maskSize->height) != icon.size
            || icon.rowPad != setup->bitmap_format_scanline_pad)
            icon.mask = 0;
        icon.step = IconRead::Step::pixels;
        return false;
    }
    case IconRead::Step::pixels:
        if (!pixels)
            return finish({});
        // A mask whose reply failed gives empty bytes, which iconFromPixmap takes as having no
        // mask, so the icon is shown unmasked. Pixels that are too short give no image at all.
        return finish(iconFromPixmap(x11ImageBytes(pixels.get()), icon.depth, icon.size, icon.rowPad,
                                     icon.mask != 0 ? x11ImageBytes(maskPixels.get()) : QByteArray()));
    }
    return false;
}

std::optional<DesktopEntry> X11Workspace::matchEntry(const X11WindowFacts& window, const QString& executable,
                                                     const DesktopEntries& entries)
{
    // The ids the window names itself by.
    for (QString id : {window.gtkApplicationId, window.kdeDesktopFile}) {
        // Some programs give the whole file name here: "org.example.App.desktop" has to become
        // "org.example.App" before it can be looked up as an id.
        if (id.endsWith(QLatin1String(DesktopEntries::entrySuffix)))
            id.chop(qsizetype(qstrlen(DesktopEntries::entrySuffix)));
        if (!id.isEmpty())
            if (auto entry = entries.entry(id))
                return entry;
    }
    // Its class as an id, then as the class an entry says its windows have.
    for (const QString& name : {window.className, window.instanceName})
        for (const DesktopEntry& entry : entries.all())
            if (sameText(entry.id, name))
                return entry;
    // A second round over all the entries, so that an entry whose id equals the class wins over
    // one that merely claims the class, wherever the two stand in the list.
    for (const QString& name : {window.className, window.instanceName})
        for (const DesktopEntry& entry : entries.all())
            if (sameText(entry.startupWMClass, name))
                return entry;
    // The program it runs, shown entries first.
    if (!executable.isEmpty()) {
        // Two rounds: a hidden entry is chosen only when no shown one runs the same program.
        // Several entries often share one executable, which is also why this test comes last.
        for (bool shown : {true, false})
            for (const DesktopEntry& entry : entries.all())
                if (entry.shown == shown && entry.executable == executable)
                    return entry;
    }
    // No match sends rebuild on to make an entry for the program.
    return std::nullopt;
}

QString X11Workspace::madeEntryId(const X11WindowFacts& window, const QString& executable)
{
    // The id has to come out the same for later windows of the same program, so it is made of the
    // class, else the instance, else the program's file name. A class of "XTerm" gives
    // "morvick-window-xterm".
    QString base = plainIdentifier(window.className);
    if (base.isEmpty())
        base = plainIdentifier(window.instanceName);
    if (base.isEmpty())
        base = plainIdentifier(QFileInfo(executable).fileName());
    // Nothing readable is left, so the window's number is used. Two such windows are not merged,
    // at the price that a new window gets a new entry.
    if (base.isEmpty())
        base = QStringLiteral("window-%1").arg(window.window);
    return QStringLiteral("morvick-window-") + base;
}

QString X11Workspace::madeEntryPath(const QString& id) const
{
    return m_runtimeFolder + QLatin1Char('/') + id + QLatin1String(DesktopEntries::entrySuffix);
}

std::optional<QString> X11Workspace::writeMadeEntry(const QString& folder, const QString& id, const QString& name,
                                                    const QString& executable, const QImage& icon)
{
    // Works from its arguments alone, because it runs on the writer thread while the main thread
    // goes on changing the workspace's state. Files are written under the id's name, so writing
    // the same id again replaces them.
    const QString path = folder + QLatin1Char('/') + id + QLatin1String(DesktopEntries::entrySuffix);
    if (!QDir().mkpath(folder))
        return std::nullopt;
    // The folder is closed to other users: its entries hold command lines that are run when a tile
    // is clicked.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    KeyFilePointer file(g_key_file_new());
    auto set = [&file](const char* key, const QString& value) {
        g_key_file_set_string(file.get(), G_KEY_FILE_DESKTOP_GROUP, key, value.toUtf8().constData());
    };
    set(G_KEY_FILE_DESKTOP_KEY_TYPE, QStringLiteral("Application"));
    set(G_KEY_FILE_DESKTOP_KEY_NAME, name);
    // Keeps the made entry out of menus that list installed applications.
    g_key_file_set_boolean(file.get(), G_KEY_FILE_DESKTOP_GROUP, G_KEY_FILE_DESKTOP_KEY_NO_DISPLAY, TRUE);
    // Started again from its tile, it runs the same program, quoted as one word.
    if (!executable.isEmpty()) {
        GCharPointer quoted(g_shell_quote(QFile::encodeName(executable).constData()));
        set(G_KEY_FILE_DESKTOP_KEY_EXEC, QString::fromUtf8(quoted.get()));
    }
    // The icon comes before the entry, and its key is set after the file is in place, so the entry
    // does not name a picture that was not written. A failure here costs the icon and not the
    // entry.
    if (!icon.isNull()) {
        const QString iconPath = folder + QLatin1Char('/') + id + QStringLiteral(".png");
        QSaveFile iconFile(iconPath);
        if (iconFile.open(QIODevice::WriteOnly) && icon.save(&iconFile, "PNG") && iconFile.commit())
            set(G_KEY_FILE_DESKTOP_KEY_ICON, iconPath);
    }
    gsize length = 0;
    GCharPointer data(g_key_file_to_data(file.get(), &length, nullptr));
    // QSaveFile writes to a temporary file and renames it on commit, so a reader sees the old
    // entry or the whole new one, but not half of it.
    QSaveFile entryFile(path);
    if (!data || !entryFile.open(QIODevice::WriteOnly) || entryFile.write(data.get(), qint64(length)) != qint64(length)
        || !entryFile.commit())
        return std::nullopt;
    return path;
}

void X11Workspace::startWritingEntry(const QString& id, const X11WindowFacts& window, const QString& executable,
                                     const QImage& icon)
{
    // Named here on the main thread, so the task gets plain copies and does not look at the
    // records. The fallback is the id without its prefix: "morvick-window-xterm" becomes "xterm".
    // The text cut off must stay the same as the one madeEntryId puts in front.
    const QString name = standInName(window, id.mid(qsizetype(qstrlen("morvick-window-"))));
    m_writer.start([this, folder = m_runtimeFolder, id, name, executable, icon] {
        const bool written = writeMadeEntry(folder, id, name, executable, icon).has_value();
        {
            // The list is filled on the writer thread and emptied on the main one, so both hold
            // this mutex. The lock is released before the call is queued.
            QMutexLocker lock(&m_writtenMutex);
            m_written.append({id, written});
        }
        // The workspace waits for this task before it goes, so it is here.
        QMetaObject::invokeMethod(this, &X11Workspace::takeWrittenEntries, Qt::QueuedConnection);
    });
}

void X11Workspace::takeWrittenEntries()
{
    QList<std::pair<QString, bool>> written;
    {
        QMutexLocker lock(&m_writtenMutex);
        written = std::exchange(m_written, {});
    }
    // refresh() calls this directly after waiting for the writer, ahead of the calls the tasks
    // have queued. Those then find the list empty and must not rebuild for nothing.
    if (written.isEmpty())
        return;
    for (const auto& [id, ok] : std::as_const(written)) {
        if (ok) {
            // Recorded before the rebuild below, which looks the id up here and lists the waiting
            // programs under their new entry.
            m_madeEntries.insert(id);
            m_iconReads.remove(id);
        } else if (const auto icon = m_iconReads.find(id); icon != m_iconReads.end()) {
            // Its programs are listed without an entry, as they were
            // before one was made, until a window of theirs comes again.
            qCWarning(lcX11Workspace) << "Could not write the entry of a program without one:" << id;
            // The reading stays in m_iconReads with its writing flag set, so rebuild does not
            // start the same write again each time it runs. collectReads removes it when its
            // window goes, and that allows a new attempt.
            icon->failed = true;
        }
    }
    rebuild();
    if (hasPendingReads())
        schedulePending();
}

void X11Workspace::watchProcess(Application& application)
{
    if (application.pidfd >= 0 || application.info.pid <= 0)
        return;
    application.pidfd = openProcessHandle(application.info.pid);
    if (application.pidfd < 0)
        return; // noticed when its windows go, or at the next change
    // The notifier fires when the process ends. The rebuild it starts drops the application,
    // removes the notifier and closes the handle, so the signal does not keep repeating.
    application.ended = std::make_unique<QSocketNotifier>(application.pidfd, QSocketNotifier::Read);
    QPointer<X11Workspace> self(this);
    connect(application.ended.get(), &QSocketNotifier::activated, this, [self](QSocketDescriptor, QSocketNotifier::Type) {
        if (self)
            self->rebuild();
    });
}

void X11Workspace::handle(const xcb_generic_event_t* event)
{
    // The top bit marks events sent by another client with SendEvent; it is masked off so that
    // those are handled like the server's own.
    if ((event->response_type & ~0x80) != XCB_PROPERTY_NOTIFY)
        return;
    const auto* property = reinterpret_cast<const xcb_property_notify_event_t*>(event);
    if (property->window == m_desktop.root()) {
        if (property->atom == m_currentDesktopAtom) {
            // The new desktop's number is not needed here, since activate() reads it when it has
            // to, so listeners are told at once and nothing is marked for reading.
            emit activeSpaceDidChange();
        } else if (property->atom == m_clientListAtom || property->atom == m_stackingAtom) {
            m_listStale = true;
            schedulePending();
        } else if (property->atom == m_activeAtom) {
            m_activeStale = true;
            schedulePending();
        }
        return;
    }
    // Only the property named, of a window already read; a burst of notices
    // is read together once the events in hand are handled.
    if (!keptProperties().contains(property->atom))
        return;
    const auto record = m_records.constFind(property->window);
    // A window being read may change before its replies are taken: read
    // that property again after.
    const bool beingRead = m_read && m_read->reading.contains(property->window);
    // A window neither read nor being read is passed over, because its first reading will fetch
    // every kept property anyway. Windows of our own have a record that holds no properties and
    // are ignored too.
    if ((record == m_records.cend() && !beingRead) || (record != m_records.cend() && record->own))
        return;
    m_staleProperties[property->window].insert(property->atom);
    schedulePending();
}

// At most one timer is waiting at a time, however many notices arrive, so a burst of them leads to
// one batch.
void X11Workspace::schedulePending()
{
    if (m_pendingScheduled)
        return;
    m_pendingScheduled = true;
    // While replies are on their way, they are looked for again shortly;
    // otherwise the next pass starts once the events in hand are handled.
    QTimer::singleShot(m_read ? 1 : 0, this, [self = QPointer<X11Workspace>(this)] {
        if (self)
            self->readPending();
    });
}

// The blocking way to bring the list up to date, used at the start. It marks the lists and every
// window that is not our own as unread and then runs the passes with waiting, where the notices'
// way returns to the event loop between them.
void X11Workspace::refresh()
{
    m_listStale = m_activeStale = true;
    for (auto it = m_records.cbegin(); it != m_records.cend(); ++it)
        if (!it->own)
            m_unread.insert(it.key());
    // Everything now, in as many passes as that takes, each awaited; a
    // server that does not answer leaves the rest to the passes that follow.
    if (m_read)
        readPass(true);
    // A batch that was already on its way was asked before things were marked stale, so it is
    // finished first and this pass sends a fresh one. The window list it brings decides how many
    // more are needed.
    readPass(true);
    // Each window read may want its icon, in up to three more passes.
    const qsizetype windowPasses = m_unread.size() / windowsPerPass + 1;
    // The count bounds the loop when the server stays silent and things remain pending. With no
    // unread windows left it allows 1 + 3 * (0 + 1) = 4 passes, enough for the three steps of an
    // icon.
    for (qsizetype passes = windowPasses + 3 * (m_unread.size() / iconsPerPass + 1); passes > 0 && hasPendingReads();
         --passes)
        readPass(true);
    // And the entries made meanwhile, so everything is listed on return.
    m_writer.waitForDone();
    // The results are taken here rather than by the queued call, which would not run until control
    // is back in the event loop.
    takeWrittenEntries();
}

// A reading that is done but whose entry is still being written does not count: no reply is
// missing there, and the writer's queued call carries on by itself.
bool X11Workspace::hasPendingReads() const
{
    return !m_unread.isEmpty() || !m_staleProperties.isEmpty() || m_listStale || m_activeStale
           || std::any_of(m_iconReads.cbegin(), m_iconReads.cend(), [](const IconRead& icon) { return !icon.done; });
}

void X11Workspace::readPending()
{
    // Cleared before the pass, as the pass itself may need to schedule the next one.
    m_pendingScheduled = false;
    readPass(false);
}

// Moves the reading on by one stage: sends a batch if none is out, checks whether its last reply
// has come, and then collects the whole of it. Without waiting it returns as soon as the reply is
// not there and leaves a timer behind. At most one batch is out at a time.
void X11Workspace::readPass(bool wait)
{
    if (!m_read)
        sendReads();
    if (!m_read)
        return;
    xcb_connection_t* connection = m_desktop.connection();
    // The replies come in the order asked: the last one there means all are.
    if (!m_read->fenceAnswered) {
        XcbWait outcome = XcbWait::answered;
        if (wait) {
            ReplyPtr<xcb_get_input_focus_reply_t> fence = xcbReplyWithin<xcb_get_input_focus_reply_t>(
                connection, m_read->fence.sequence, m_read->deadline, &outcome);
        } else {
            xcb_flush(connection);
            void* reply = nullptr;
            xcb_generic_error_t* error = nullptr;
            // A nonzero result means the request has been answered, by a reply or by an error, and
            // both must be freed. Zero means that nothing has come so far.
            if (xcb_poll_for_reply(connection, m_read->fence.sequence, &reply, &error)) {
                std::free(reply);
                std::free(error);
            } else if (!xcb_connection_has_error(connection) && !m_read->deadline.hasExpired()) {
                // Not there yet: the dock goes on meanwhile.
                schedulePending();
                // Looking for replies can move events from the socket into xcb's own queue, where
                // the socket no longer shows them. They are handed on here and after collecting,
                // or they would lie there until the next one arrives.
                m_desktop.deliverQueuedEvents();
                return;
            } else {
                // The deadline has passed or the connection is broken. Collecting goes ahead all
                // the same: the replies that did come are used, and those that did not are marked
                // to be read again.
                xcb_discard_reply(connection, m_read->fence.sequence);
            }
        }
        m_read->fenceAnswered = true;
    }
    collectReads();
    m_desktop.deliverQueuedEvents();
}

void X11Workspace::sendReads()
{
    xcb_connection_t* connection = m_desktop.connection();
    const xcb_window_t root = m_desktop.root();
    auto ask = [connection](xcb_window_t window, xcb_atom_t property, quint32 length) {
        return xcb_get_property(connection, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, length);
    };
    auto read = std::make_unique<PendingRead>();
    // One deadline for the whole batch, not one per request, so a silent server cannot hold up the
    // collecting once for each window.
    read->deadline = QDeadlineTimer(readTimeoutMs);
    // The root's lists, the properties notices named, and windows that
    // appeared (a bounded number per pass), all asked before any reply is
    // awaited.
    constexpr quint32 clientListLimit = 65536;
    // The flags are cleared when the question is sent and not when it is answered, so a notice
    // that arrives in between sets them again and leads to another read.
    read->list = std::exchange(m_listStale, false);
    read->active = std::exchange(m_activeStale, false);
    if (read->list) {
        read->stacking = ask(root, m_stackingAtom, clientListLimit);
        read->clientList = ask(root, m_clientListAtom, clientListLimit);
    }
    if (read->active)
        read->activeWindow = ask(root, m_activeAtom, 1);
    // The limit is checked between windows, so the stale properties of one window go out together
    // and the batch may end up a little above it.
    for (auto it = m_staleProperties.begin(); it != m_staleProperties.end() && read->asked.size() < propertiesPerPass;) {
        for (const xcb_atom_t property : std::as_const(*it))
            read->asked.append({it.key(), property, ask(it.key(), property, windowPropertyLimit)});
        it = m_staleProperties.erase(it);
    }
    // Goes by the client list as last read, so a window not listed yet waits. In the very first
    // pass the list is empty, and just the root's properties are asked for.
    for (const xcb_window_t window : std::as_const(m_clientList)) {
        if (read->reading.size() >= windowsPerPass)
            break;
        if (m_unread.contains(window))
            read->reading.append(window);
    }
    // Heard from first, so no change after their reading goes unnoticed.
    m_desktop.listenTo(read->reading, XCB_EVENT_MASK_PROPERTY_CHANGE, this);
    const QList<xcb_atom_t>& kept = keptProperties();
    for (const xcb_window_t window : std::as_const(read->reading)) {
        // Absent properties look alike on a living window and on a vanished one; this reply tells
        // the two apart. The property requests are appended in one flat list: property k of window
        // i stands at i times the number of kept properties plus k.
        read->existence.append(xcb_get_window_attributes(connection, window));
        for (const xcb_atom_t property : kept)
            read->properties.append(ask(window, property, windowPropertyLimit));
    }
    for (auto it = m_iconReads.cbegin(); it != m_iconReads.cend() && read->icons.size() < iconsPerPass; ++it)
        if (!it->done)
            read->icons.append(askIcon(it.key(), *it));
    // Nothing to ask: m_read stays empty, and readPass takes that as the sign to stop.
    if (!read->list && !read->active && read->asked.isEmpty() && read->reading.isEmpty() && read->icons.isEmpty())
        return;
    // GetInputFocus is a small request that needs no window to exist. The server answers a
    // connection's requests in order, so once this reply is there the others are too.
    read->fence = xcb_get_input_focus(connection);
    xcb_flush(connection);
    m_read = std::move(read);
}

void X11Workspace::collectReads()
{
    // Taken out of the member first, so that what runs below, the listeners of rebuild included,
    // finds no batch on its way and can schedule a new one.
    const std::unique_ptr<PendingRead> read = std::move(m_read);
    xcb_connection_t* connection = m_desktop.connection();
    bool timedOut = false;
    auto collect = [&](xcb_get_property_cookie_t cookie) {
        XcbWait outcome = XcbWait::answered;
        ReplyPtr<xcb_get_property_reply_t> reply = xcbReplyWithin<xcb_get_property_reply_t>(
            connection, cookie.sequence, read->deadline, &outcome);
        timedOut = timedOut || outcome == XcbWait::timedOut;
        return reply;
    };

    QSet<xcb_window_t> touched;
    bool changed = false;
    if (read->list) {
        ReplyPtr<xcb_get_property_reply_t> stackingReply = collect(read->stacking);
        ReplyPtr<xcb_get_property_reply_t> listReply = collect(read->clientList);
        // An unanswered list is not an empty one. The records are left as they were and the list
        // is asked for again; otherwise a slow server would make all the applications vanish.
        if (timedOut) {
            m_listStale = true;
        } else {
            const bool stacked = stackingReply && stackingReply->type == XCB_ATOM_WINDOW;
            // The stacking list is preferred because it runs from the bottom window to the top
            // one, and activate() relies on that by taking the last window as the most recent. A
            // window manager that does not publish it leaves the plain client list.
            m_clientList = propertyItems(stacked ? stackingReply.get() : listReply.get(), XCB_ATOM_WINDOW);
            const QSet<xcb_window_t> listed(m_clientList.cbegin(), m_clientList.cend());
            QList<xcb_window_t> goneWindows;
            for (auto it = m_records.begin(); it != m_records.end();) {
                if (listed.contains(it.key())) {
                    ++it;
                    continue;
                }
                if (!it->own)
                    goneWindows.append(it.key());
                it = m_records.erase(it);
            }
            // Windows that closed before they were read are forgotten here. The loop over the
            // windows read checks m_unread again, so their replies are dropped as well.
            for (auto it = m_unread.begin(); it != m_unread.end();)
                it = listed.contains(*it) ? std::next(it) : m_unread.erase(it);
            for (const xcb_window_t window : std::as_const(m_clientList)) {
                if (window == 0 || m_records.contains(window) || m_unread.contains(window))
                    continue;
                if (m_desktop.isOwnWindow(window)) {
                    // Our own window gets a record that holds nothing but the mark, so it is not
                    // taken for a new window again in each pass.
                    WindowRecord own;
                    own.own = true;
                    m_records.insert(window, std::move(own));
                } else
                    m_unread.insert(window);
            }
            // The windows gone may be gone from the server too: nothing to hear then.
            m_desktop.listenTo(goneWindows, XCB_EVENT_MASK_NO_EVENT, this);
            changed = true;
        }
    }
    if (read->active) {
        ReplyPtr<xcb_get_property_reply_t> reply = collect(read->activeWindow);
        const QList<quint32> window = propertyItems(reply.get(), XCB_ATOM_WINDOW);
        // A missing reply without a timeout is an error from the server and counts as no active
        // window. After a timeout the old value stays and the property is asked for again.
        if (reply || !timedOut) {
            m_activeWindow = window.isEmpty() ? 0 : window.first();
            changed = true;
        } else {
            m_activeStale = true;
        }
    }
    for (const PendingRead::Asked& one : std::as_const(read->asked)) {
        ReplyPtr<xcb_get_property_reply_t> reply = collect(one.cookie);
        const auto record = m_records.find(one.window);
        if (record == m_records.end())
            continue;
        // The flag covers the batch so far: once one reply was late, later ones that are missing
        // count as unanswered, not as deleted properties, and are read again.
        if (!reply && timedOut) {
            m_staleProperties[one.window].insert(one.property);
            continue;
        }
        // apply() has to stand before the "or": the other way round it would be skipped as soon as
        // one change was known, and the reply lost.
        changed = apply(*record, one.property, reply.get()) || changed;
        touched.insert(one.window);
    }

    const QList<xcb_atom_t>& kept = keptProperties();
    for (qsizetype i = 0; i < read->reading.size(); ++i) {
        const xcb_window_t window = read->reading.at(i);
        XcbWait outcome = XcbWait::answered;
        const bool exists = bool(xcbReplyWithin<xcb_get_window_attributes_reply_t>(
            connection, read->existence.at(i).sequence, read->deadline, &outcome));
        timedOut = timedOut || outcome == XcbWait::timedOut;
        WindowRecord record;
        record.facts.window = window;
        record.facts.desktop = x11AllDesktops;
        // A record is kept if the whole of it was answered. A half-read one could lack the process
        // id or the window type and be listed as something it is not. The replies are still taken
        // one by one, so none is left behind in xcb.
        bool whole = outcome != XcbWait::timedOut;
        for (qsizetype k = 0; k < kept.size(); ++k) {
            ReplyPtr<xcb_get_property_reply_t> reply = collect(read->properties.at(i * kept.size() + k));
            whole = whole && (reply || !timedOut);
            apply(record, kept.at(k), reply.get());
        }
        // Unanswered in time: read again in a later pass. No longer listed
        // (the list read with it says so), or gone: nothing to keep.
        if (!whole || !m_unread.contains(window))
            continue;
        m_unread.remove(window);
        if (!exists)
            continue;
        m_records.insert(window, std::move(record));
        touched.insert(window);
        changed = true;
    }
    for (const PendingRead::IconAsked& asked : std::as_const(read->icons))
        changed = takeIcon(asked, read->deadline, &timedOut) || changed;
    // An icon whose window went is read of another window of its program.
    for (auto it = m_iconReads.begin(); it != m_iconReads.end();)
        it = m_records.contains(it->window) ? std::next(it) : m_iconReads.erase(it);
    const QString hostName = QSysInfo::machineHostName();
    for (const xcb_window_t window : std::as_const(touched)) {
        WindowRecord& record = m_records[window];
        // Both values depend on properties that may have changed in this batch. They are worked
        // out once here and stored, so rebuild does not go to /proc for every window each time it
        // runs.
        record.here = isThisMachine(record.facts.clientMachine, hostName);
        // A process id names a process here only for a program of this host.
        record.processOwner = record.here ? processOwner(record.facts.pid) : std::nullopt;
    }
    if (timedOut)
        qCInfo(lcX11Workspace) << "The X server did not answer in time; the windows are read again";
    if (changed)
        rebuild();
    // What is left (or was not answered) is read in a later pass, so the
    // dock answers in between.
    if (hasPendingReads()) {
        // After a timeout the next try waits as long as the timeout itself, which leaves a
        // struggling server some rest. Otherwise the next batch starts right away.
        if (timedOut) {
            QTimer::singleShot(readTimeoutMs, this, [self = QPointer<X11Workspace>(this)] {
                if (self)
                    self->schedulePending();
            });
        } else {
            schedulePending();
        }
    }
}

// Works out the applications anew from the records, without talking to the server. It groups the
// windows by pid, keeps programs started here that have no window yet, identifies the new ones,
// swaps the result in and then emits the differences. An application that was there before keeps
// its object, and with it its handle, launch date and identity.
void X11Workspace::rebuild()
{
    if (m_refreshing)
        return;
    m_refreshing = true;
    // Copies are needed: the Application objects are shared between the old table and the new one
    // and are changed in place below, so afterwards nothing else would tell how they were.
    QHash<int, RunningApplicationInfo> before;
    for (auto it = m_applications.cbegin(); it != m_applications.cend(); ++it)
        before.insert(it.key(), (*it)->info);
    const uint user = ::getuid();
    const int ownPid = int(::getpid());
    QHash<xcb_window_t, int> listedBefore;
    {
        QMutexLocker lock(&m_ownersMutex);
        listedBefore = m_owners;
    }
    const xcb_window_t active = m_activeWindow;

    QHash<int, std::shared_ptr<Application>> next;
    QList<int> order;
    const QList<xcb_atom_t> skippedTypes{m_desktop.atom("_NET_WM_WINDOW_TYPE_DOCK"),
                                         m_desktop.atom("_NET_WM_WINDOW_TYPE_DESKTOP"),
                                         m_desktop.atom("_NET_WM_WINDOW_TYPE_SPLASH")};
    const xcb_atom_t skipTaskbar = m_desktop.atom("_NET_WM_STATE_SKIP_TASKBAR");
    for (const xcb_window_t window : std::as_const(m_clientList)) {
        const auto record = m_records.constFind(window);
        if (record == m_records.cend() || record->own)
            continue;
        // Panels, desktop backgrounds, splash screens and windows that ask to stay off task bars
        // do not make an application. A program with no other windows is not listed unless it was
        // started here.
        if (std::any_of(record->types.cbegin(), record->types.cend(), [&](xcb_atom_t t) { return skippedTypes.contains(t); })
            || record->states.contains(skipTaskbar))
            continue;
        const X11WindowFacts& facts = record->facts;
        if (facts.pid == ownPid)
            continue;
        const std::optional<uint> owner = record->processOwner;
        // Its process ended, though its window lingers: not listed again,
        // under its process or as a window of its own.
        if (m_endedWindows.contains(window))
            continue;
        if (facts.pid > 0 && record->here && !owner && listedBefore.value(window) == facts.pid) {
            m_endedWindows.insert(window);
            continue;
        }
        int pid = facts.pid;
        // A process id is trusted only for a live process of this user;
        // otherwise the window stands alone, and nothing is ever signalled.
        if (pid <= 0 || owner != user) {
            auto known = m_pseudoPids.constFind(window);
            pid = known != m_pseudoPids.cend() ? *known : m_nextPseudoPid--;
            m_pseudoPids.insert(window, pid);
        }
        std::shared_ptr<Application>& application = next[pid];
        if (!application) {
            auto previous = m_applications.value(pid);
            if (previous && previous->pidfd >= 0 && processHandleEnded(previous->pidfd)) {
                // Gone, though its window lingers.
                next.remove(pid);
                m_endedWindows.insert(window);
                continue;
            }
            application = previous ? previous : std::make_shared<Application>();
            // Cleared at the first window met in this run and filled again in the order of the
            // client list. The two lists are parallel: entry i of facts belongs to window i, and
            // activate() and unhide() index them together.
            application->windows.clear();
            application->facts.clear();
            if (!previous) {
                application->info.pid = pid;
                application->info.launchDate = QDateTime::currentDateTimeUtc();
            }
            order.append(pid);
        }
        application->windows.append(window);
        application->facts.append(facts);
    }
    // Programs started here count from their start until they end.
    for (auto it = m_applications.cbegin(); it != m_applications.cend(); ++it) {
        const std::shared_ptr<Application>& application = *it;
        if (next.contains(it.key()) || !application->launchedHere)
            continue;
        // With a handle the answer concerns this very process. Without one, the test is merely
        // whether some process has the number.
        const bool ended = application->pidfd >= 0 ? processHandleEnded(application->pidfd)
                                                   : !processOwner(it.key()).has_value();
        if (ended)
            continue;
        application->windows.clear();
        application->facts.clear();
        next.insert(it.key(), application);
        order.append(it.key());
    }
    // The server may give the number of a closed window to a new one. A leftover entry would hand
    // the newcomer the old pid, or keep it off the list as a window whose process has ended.
    for (auto it = m_pseudoPids.begin(); it != m_pseudoPids.end();)
        it = m_records.contains(it.key()) ? std::next(it) : m_pseudoPids.erase(it);
    for (auto it = m_endedWindows.begin(); it != m_endedWindows.end();)
        it = m_records.contains(*it) ? std::next(it) : m_endedWindows.erase(it);

    // Who each new process is, once for its life.
    QList<int> waiting; // new ones without an entry, listed once it is made
    for (auto& application : next) {
        RunningApplicationInfo& info = application->info;
        // An empty bundlePath means not identified yet. A program started here already has its
        // path, so it is not matched by its windows and stays what it was started as.
        if (info.bundlePath.isEmpty() && !application->facts.isEmpty()) {
            const QString executable = info.pid > 0 ? processExecutable(info.pid) : QString();
            info.executablePath = executable;
            std::optional<DesktopEntry> entry;
            for (const X11WindowFacts& facts : std::as_const(application->facts))
                if ((entry = matchEntry(facts, executable, m_entries)))
                    break;
            const X11WindowFacts& first = application->facts.first();
            const QString madeId = entry ? QString() : madeEntryId(first, executable);
            // Windows of one class share the entry made for it: written once,
            // not again for each of a hundred windows that come one by one.
            const bool made = !entry && m_madeEntries.contains(madeId) && QFileInfo(madeEntryPath(madeId)).isFile();
            const auto icon = m_iconReads.constFind(madeId);
            if (entry) {
                info.bundleIdentifier = entry->id;
                info.bundlePath = entry->path;
                info.localizedName = entry->name;
            } else if (made) {
                info.bundlePath = madeEntryPath(madeId);
                info.bundleIdentifier = madeId;
                info.localizedName = standInName(first, info.bundleIdentifier);
            } else {
                const bool failed = icon != m_iconReads.cend() && icon->failed;
                // Listed once its entry is made: its icon is read by the
                // passes that follow and the entry written on the writer
                // thread, never waited for here.
                if (icon == m_iconReads.cend()) {
                    IconRead read;
                    read.window = first.window;
                    m_iconReads.insert(madeId, std::move(read));
                } else if (icon->done && !icon->writing) {
                    // Marked before the task starts, because rebuild runs many times while the
                    // entry is being written, and each run would otherwise start another write.
                    m_iconReads[madeId].writing = true;
                    startWritingEntry(madeId, first, executable, icon->icon);
                }
                // One listed already (its made entry went) stays listed
                // meanwhile, as do those whose entry could not be written.
                if (!m_applications.contains(info.pid) && !failed) {
                    waiting.append(info.pid);
                    // A waiting program is skipped before watchProcess, so no handle is opened for
                    // an object that is thrown away below.
                    continue;
                }
            }
        }
        // Once set it stays set: closing the last window does not turn a running program back into
        // one that is starting.
        info.isFinishedLaunching = info.isFinishedLaunching || !application->windows.isEmpty();
        // Hidden means that every window is. An application without windows is not hidden, which
        // the test for an empty list must say, since all_of is true for nothing.
        info.isHidden = !application->facts.isEmpty()
                        && std::all_of(application->facts.cbegin(), application->facts.cend(),
                                       [](const X11WindowFacts& facts) { return facts.hidden; });
        info.isActive = active != 0 && application->windows.contains(active);
        info.ownsMenuBar = info.isActive;
        watchProcess(*application);
    }
    // Removed after the loop, since taking entries out of the table while walking over it would
    // break the iteration. This takes out the very programs that got a made id and no entry yet.
    for (const int pid : std::as_const(waiting)) {
        next.remove(pid);
        order.removeOne(pid);
    }
    {
        // The table is built before the lock is taken, so ownerOf() waits no longer than the
        // assignment takes.
        QHash<xcb_window_t, int> owners;
        for (const auto& application : std::as_const(next))
            for (const xcb_window_t window : std::as_const(application->windows))
                owners.insert(window, application->info.pid);
        QMutexLocker lock(&m_ownersMutex);
        m_owners = std::move(owners);
    }

    // Launch order: those known keep theirs, new ones follow.
    QList<int> launchOrder;
    // With the old order 10, 20, 30 and windows found in the order 30, 40, 10, the result is 10,
    // 30, 40: the one that ended drops out, the old ones keep their places, and the stacking order
    // does not move any tile.
    QSet<int> ordered;
    for (int pid : std::as_const(m_order))
        if (next.contains(pid)) {
            launchOrder.append(pid);
            ordered.insert(pid);
        }
    for (int pid : std::as_const(order))
        if (!ordered.contains(pid))
            launchOrder.append(pid);

    QList<RunningApplicationInfo> ended;
    for (auto it = m_applications.cbegin(); it != m_applications.cend(); ++it) {
        if (next.contains(it.key()))
            continue;
        RunningApplicationInfo info = (*it)->info;
        info.isTerminated = true;
        info.isActive = false;
        ended.append(info);
        // The notifier goes before the descriptor is closed. The system may hand the same number
        // to the next file opened, and a notifier still alive would then watch that instead.
        if ((*it)->pidfd >= 0) {
            (*it)->ended.reset();
            ::close((*it)->pidfd);
            (*it)->pidfd = -1;
        }
    }
    const int previousActive = m_activePid;
    m_applications = std::move(next);
    m_order = std::move(launchOrder);
    m_activePid = 0;
    for (const auto& application : std::as_const(m_applications))
        if (application->info.isActive)
            m_activePid = application->info.pid;
    // Released before the signals below, so a listener whose action leads to another rebuild is
    // not turned away.
    m_refreshing = false;

    // Told after the state is in place, so listeners read it as it now is.
    for (int pid : std::as_const(m_order)) {
        const RunningApplicationInfo& now = m_applications.value(pid)->info;
        if (!before.contains(pid)) {
            emit didLaunch(now);
            if (now.isHidden)
                emit didHide(now);
            continue;
        }
        const RunningApplicationInfo& was = before.value(pid);
        // Matched anew (its application was installed meanwhile): told as
        // launched again under the entry it now has.
        if (was.bundleIdentifier != now.bundleIdentifier && !was.bundleIdentifier.isEmpty()) {
            emit didLaunch(now);
            if (now.isHidden)
                emit didHide(now);
            continue;
        }
        if (was.isHidden != now.isHidden) {
            if (now.isHidden)
                emit didHide(now);
            else
                emit didUnhide(now);
        }
    }
    // The application that lost the focus is reported before the one that gained it, and not at
    // all if it has ended; didTerminate tells of it further down.
    if (previousActive != m_activePid) {
        if (previousActive != 0 && m_applications.contains(previousActive))
            emit didDeactivate(m_applications.value(previousActive)->info);
        if (m_activePid != 0)
            emit didActivate(m_applications.value(m_activePid)->info);
    }
    for (const RunningApplicationInfo& info : std::as_const(ended))
        emit didTerminate(info);
    // Last, so that whoever waits for a launch hears of it after didLaunch and finds the
    // application in the list.
    finishLaunches();
}

// ---- Answers ----------------------------------------------------------------

int X11Workspace::ownerOf(const ClientWindowIdentity& window) const
{
    {
        // The lock covers the lookup alone and is released before the /proc check that follows.
        // The result is 0 when the window's process is not one of this user's.
        QMutexLocker lock(&m_ownersMutex);
        if (const auto it = m_owners.constFind(window.window); it != m_owners.constEnd())
            return *it;
    }
    // Not read yet (it has just appeared): the same rule as the listing's.
    return window.pid > 0 && processOwner(window.pid) == uint(::getuid()) ? window.pid : 0;
}

// The pointer holds until the next rebuild, which may drop the application. Code that waits for a
// timer must look the pid up again and not keep it.
X11Workspace::Application* X11Workspace::find(int pid)
{
    auto it = m_applications.find(pid);
    return it == m_applications.end() ? nullptr : it->get();
}

const X11Workspace::Application* X11Workspace::find(int pid) const
{
    auto it = m_applications.constFind(pid);
    return it == m_applications.cend() ? nullptr : it->get();
}

// m_order and m_applications hold the same pids, so the lookup cannot come back null. Whoever adds
// to or removes from one must do it to the other, as rebuild and startLaunched do.
QList<RunningApplicationInfo> X11Workspace::runningApplications() const
{
    QList<RunningApplicationInfo> list;
    list.reserve(m_order.size());
    for (int pid : m_order)
        list.append(m_applications.value(pid)->info);
    return list;
}

std::optional<RunningApplicationInfo> X11Workspace::runningApplication(int pid) const
{
    if (const Application* application = find(pid))
        return application->info;
    return std::nullopt;
}

std::optional<RunningApplicationInfo> X11Workspace::frontmostApplication() const
{
    // Read afresh: a switch may be waiting for its notice.
    const xcb_window_t active = m_desktop.windowProperty(m_desktop.root(), "_NET_ACTIVE_WINDOW").value_or(0);
    if (active == 0)
        return std::nullopt;
    for (const auto& application : m_applications)
        if (application->windows.contains(active)) {
            RunningApplicationInfo info = application->info;
            // The stored flag dates from the last rebuild and may still name the application that
            // was active before.
            info.isActive = true;
            return info;
        }
    return std::nullopt;
}

std::optional<QString> X11Workspace::urlForApplication(const QString& bundleIdentifier) const
{
    if (auto entry = m_entries.entry(bundleIdentifier))
        return entry->path;
    return std::nullopt;
}

namespace {

// The desktop entry file of an application the desktop named, if it has one.
std::optional<QString> desktopEntryPathOf(GAppInfo* handler)
{
    // GIO may return a handler that is not backed by a desktop file, and then there is no path to
    // give. Such a handler counts as none.
    const char* file = handler && G_IS_DESKTOP_APP_INFO(handler)
                           ? g_desktop_app_info_get_filename(G_DESKTOP_APP_INFO(handler))
                           : nullptr;
    return file ? std::optional(QFile::decodeName(file)) : std::nullopt;
}

} // namespace

std::optional<QString> X11Workspace::defaultApplicationForType(const QString& contentType) const
{
    ObjectPointer<GAppInfo> handler(g_app_info_get_default_for_type(contentType.toUtf8().constData(), FALSE));
    return desktopEntryPathOf(handler.get());
}

std::optional<QString> X11Workspace::defaultApplicationForURL(const QUrl& url) const
{
    if (url.scheme().isEmpty())
        return std::nullopt;
    ObjectPointer<GAppInfo> handler(g_app_info_get_default_for_uri_scheme(url.scheme().toUtf8().constData()));
    // Goes by the scheme alone, so the rest of the address has no influence on the handler found.
    return desktopEntryPathOf(handler.get());
}

QHash<QString, QString> X11Workspace::applicationBadges() const { return m_launcherEntries->labels(); }

QSet<QString> X11Workspace::applicationsAskingForAttention() const { return m_launcherEntries->attention(); }

// ---- Commands on windows ------------------------------------------------------

quint32 X11Workspace::currentDesktop()
{
    const auto current = m_desktop.cardinals(m_desktop.root(), "_NET_CURRENT_DESKTOP", XCB_ATOM_CARDINAL);
    // A window manager without workspaces may not set the property; 0 is the first desktop.
    return current && !current->isEmpty() ? current->first() : 0;
}

Status X11Workspace::activate(int pid)
{
    // Success means that the request was sent, not that the window is in front: the window manager
    // decides, and its answer comes back as a notice.
    const Application* application = find(pid);
    if (!application || application->windows.isEmpty())
        return fail(x11WorkspaceError(ActivationFailed, QCoreApplication::translate("X11Workspace", "The application has no window to bring forward.")));
    // Its most recent window here; else its most recent one, on its own workspace.
    const quint32 here = currentDesktop();
    std::optional<qsizetype> chosen;
    // The list runs from bottom to top, so the search starts at its end. With windows A, B, C
    // where just A and B are on this desktop, B is chosen.
    for (qsizetype i = application->windows.size() - 1; i >= 0 && !chosen; --i) {
        const quint32 desktop = application->facts.at(i).desktop;
        if (desktop == here || desktop == x11AllDesktops)
            chosen = i;
    }
    if (!chosen) {
        chosen = application->windows.size() - 1;
        // The switch of desktop is asked for before the window, so the window manager gets to see
        // them in that order.
        m_desktop.sendRootMessage(m_desktop.root(), "_NET_CURRENT_DESKTOP",
                                  {application->facts.at(*chosen).desktop, XCB_CURRENT_TIME, 0, 0, 0});
    }
    m_desktop.sendRootMessage(application->windows.at(*chosen), "_NET_ACTIVE_WINDOW",
                              {x11SourcePager, XCB_CURRENT_TIME, 0, 0, 0});
    settleRequests();
    return {};
}

Status X11Workspace::hide(int pid)
{
    const Application* application = find(pid);
    if (!application)
        return fail(x11WorkspaceError(NotRunning, QCoreApplication::translate("X11Workspace", "The application does not run.")));
    // Every window, whatever was last read of it: some window managers mark a
    // window on another workspace iconic too, and a read just behind a
    // workspace switch would leave the window in front. Iconifying an iconic
    // window changes nothing.
    for (xcb_window_t window : application->windows)
        m_desktop.sendRootMessage(window, "WM_CHANGE_STATE", {x11IconicState, 0, 0, 0, 0});
    xcb_flush(m_desktop.connection());
    return {};
}

Status X11Workspace::unhide(int pid)
{
    const Application* application = find(pid);
    if (!application)
        return fail(x11WorkspaceError(NotRunning, QCoreApplication::translate("X11Workspace", "The application does not run.")));
    // Window managers bring an iconic window back when asked to activate it.
    for (qsizetype i = 0; i < application->windows.size(); ++i)
        if (application->facts.at(i).hidden)
            m_desktop.sendRootMessage(application->windows.at(i), "_NET_ACTIVE_WINDOW",
                                      {x11SourcePager, XCB_CURRENT_TIME, 0, 0, 0});
    // Several windows may have been asked for, from the bottom one up, so the topmost is asked
    // last and should end in front.
    settleRequests();
    return {};
}

void X11Workspace::settleRequests()
{
    // Once the server has handled them, a request that follows on another
    // connection (a window raised by the window list) reaches the window
    // manager after them, never before: the last asked window ends in front.
    xcb_connection_t* connection = m_desktop.connection();
    // A round trip: the server answers requests in order, so when this reply is in it has dealt
    // with those sent before. The reply's content is not used.
    ReplyPtr<xcb_get_input_focus_reply_t> reply(
        xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

Status X11Workspace::hideOtherApplications(int pid)
{
    // The dock's own windows are not touched, because rebuild leaves its own process out of this
    // list.
    const QList<int> pids = m_order;
    for (int other : pids)
        if (other != pid)
            (void)hide(other);
    return {};
}

Status X11Workspace::terminate(int pid)
{
    // A program that is gone has already done what was asked, so this counts as success.
    Application* application = find(pid);
    if (!application)
        return {};
    if (application->windows.isEmpty())
        return fail(x11WorkspaceError(QuitRefused, QCoreApplication::translate("X11Workspace", "The application has no window to close.")));
    const QList<xcb_window_t> windows = application->windows;
    for (xcb_window_t window : windows)
        m_desktop.sendRootMessage(window, "_NET_CLOSE_WINDOW", {XCB_CURRENT_TIME, x11SourcePager, 0, 0, 0});
    // A window still there later was kept open (unsaved work, a question).
    QPointer<X11Workspace> self(this);
    // The pid and the windows asked are remembered by value. After the wait, one of them still
    // being listed is enough to report a refusal, once; a window opened since then does not count.
    QTimer::singleShot(closeGraceMs, this, [self, pid, windows] {
        if (!self)
            return;
        const Application* still = self->find(pid);
        if (!still)
            return;
        for (xcb_window_t window : windows)
            if (still->windows.contains(window)) {
                qCInfo(lcX11Workspace) << "The application kept its windows open:" << still->info.localizedName;
                emit self->didRefuseQuit(still->info);
                return;
            }
    });
    return {};
}

// ---- Signals to processes -----------------------------------------------------

bool X11Workspace::maySignal(int pid) const
{
    return Workspace::mayBeSignalled(pid) && find(pid) && processOwner(pid) == uint(::getuid());
}

Status X11Workspace::signal(int pid, int signalNumber, int errorCode)
{
    if (!maySignal(pid))
        return fail(x11WorkspaceError(Refused, QCoreApplication::translate("X11Workspace", "Only this user's applications can be ended.")));
    const Application* application = find(pid);
    int result = -1;
#ifdef SYS_pidfd_send_signal
    // Through the handle held since it was first seen: a process id reused
    // meanwhile by another program is never reached.
    if (application->pidfd >= 0)
        result = int(::syscall(SYS_pidfd_send_signal, application->pidfd, signalNumber, nullptr, 0));
    else
#endif
        result = ::kill(pid, signalNumber);
    // errno still holds the reason from the call just made, so nothing that could change it may be
    // put in between.
    if (result != 0)
        return fail(x11WorkspaceError(errorCode, QString::fromLocal8Bit(std::strerror(errno))));
    return {};
}

bool X11Workspace::isStandIn(int pid) const
{
    const Application* application = pid < 0 ? find(pid) : nullptr;
    return application && !application->windows.isEmpty();
}

bool X11Workspace::mayBeEnded(int pid) const { return isStandIn(pid) || maySignal(pid); }

Status X11Workspace::killClients(int pid, int errorCode)
{
    if (!isStandIn(pid))
        return fail(x11WorkspaceError(errorCode, QCoreApplication::translate("X11Workspace", "The application has no window to close.")));
    xcb_connection_t* connection = m_desktop.connection();
    // The bits outside the mask name the client. With a mask of 0x1fffff, the windows 0x3200007
    // and 0x3200041 both give 0x3200000, so one request is sent for the two.
    const quint32 clientMask = xcb_get_setup(connection)->resource_id_mask;
    // Windows of one client share its resource base: one request each.
    QSet<quint32> clients;
    for (const xcb_window_t window : std::as_const(find(pid)->windows)) {
        // Killing the client of one of our own windows would cut the dock's own connection to the
        // server.
        if (m_desktop.isOwnWindow(window) || clients.contains(window & ~clientMask))
            continue;
        clients.insert(window & ~clientMask);
        xcb_kill_client(connection, window);
    }
    settleRequests();
    return {};
}

Status X11Workspace::forceTerminate(int pid)
{
    if (pid < 0)
        return killClients(pid, ForceQuitFailed);
    if (Status asked = signal(pid, SIGTERM, ForceQuitFailed); !asked)
        return asked;
    // A process that ignores the request is killed. Still the same process:
    // the entry goes with its process, and its handle reaches no other.
    QPointer<X11Workspace> self(this);
    // A weak pointer, so the wait does not keep a finished application alive. Comparing it with
    // the one listed then tells a new program under the same pid from the one that was asked to
    // end.
    std::weak_ptr<Application> target = m_applications.value(pid);
    QTimer::singleShot(endGraceMs, this, [self, pid, target] {
        const std::shared_ptr<Application> application = target.lock();
        if (!self || !application || self->find(pid) != application.get())
            return;
        // The process may have ended while the notice of it is still waiting to be handled; there
        // is nothing left to kill then.
        if (application->pidfd >= 0 && processHandleEnded(application->pidfd))
            return;
        qCInfo(lcX11Workspace) << "The application did not end when asked; killing it:" << application->info.localizedName;
        (void)self->killProcess(pid);
    });
    return {};
}

Status X11Workspace::killProcess(int pid)
{
    return pid < 0 ? killClients(pid, KillFailed) : signal(pid, SIGKILL, KillFailed);
}

// ---- Launching ----------------------------------------------------------------

void X11Workspace::complete(QObject* context, OpenCompletion completion, Result<RunningApplicationInfo> result)
{
    // The answer comes from the event loop and not from within the call that asked for it, so the
    // caller has returned by then. If the context is gone or was null, the completion is dropped.
    QPointer<QObject> guard(context);
    QTimer::singleShot(0, this, [guard, completion = std::move(completion), result = std::move(result)]() mutable {
        if (guard)
            completion(std::move(result));
    });
}

namespace {

// Writes to the pid variable of startLaunched, which is still on the stack while GIO launches. It
// is not called for D-Bus activation, so the variable keeps its 0 then.
void x11WorkspaceLaunched(GDesktopAppInfo*, GPid pid, gpointer data)
{
    *static_cast<GPid*>(data) = pid;
}

} // namespace

namespace {

// The entry with its program started on `arguments`: its command line made
// of the resolved program and each argument quoted, never run by a shell, and
// started as a process rather than through D-Bus activation, which would
// drop the arguments.
GDesktopAppInfo* desktopAppInfoWithArguments(const DesktopEntry& entry, const QStringList& arguments)
{
    KeyFilePointer keyFile(g_key_file_new());
    if (entry.executable.isEmpty() || !loadKeyFile(keyFile.get(), entry.path, G_KEY_FILE_KEEP_TRANSLATIONS))
        return nullptr;
    // Each word is quoted by itself: "/usr/bin/foo" with the argument "a b" becomes '/usr/bin/foo'
    // 'a b', so the blank does not split it in two. Translations are kept when loading, so the
    // program's name stays in the user's language.
    QByteArray command;
    for (const QString& word : QStringList{entry.executable} + arguments) {
        GCharPointer quoted(g_shell_quote(word.toUtf8().constData()));
        command += (command.isEmpty() ? "" : " ") + QByteArray(quoted.get());
    }
    g_key_file_set_string(keyFile.get(), G_KEY_FILE_DESKTOP_GROUP, G_KEY_FILE_DESKTOP_KEY_EXEC, command.constData());
    g_key_file_remove_key(keyFile.get(), G_KEY_FILE_DESKTOP_GROUP, G_KEY_FILE_DESKTOP_KEY_DBUS_ACTIVATABLE, nullptr);
    return g_desktop_app_info_new_from_keyfile(keyFile.get());
}

} // namespace

void X11Workspace::startLaunched(const DesktopEntry& entry, const QList<QUrl>& urls, QObject* context,
                                 OpenCompletion completion, const QStringList& arguments)
{
    // GIO reads the entry again by its name (it keeps the name for D-Bus
    // activation): only once it is known to be a regular file, never a FIFO.
    const bool readable = bool(readRegularFile(entry.path, keyFileLimit));
    ObjectPointer<GDesktopAppInfo> info(
        !readable              ? nullptr
        : arguments.isEmpty() ? g_desktop_app_info_new_from_filename(QFile::encodeName(entry.path).constData())
                               : desktopAppInfoWithArguments(entry, arguments));
    // Covers the three ways to get here: the entry is not a readable regular file, GIO refuses it,
    // or arguments were given and the program could not be resolved.
    if (!info) {
        complete(context, std::move(completion),
                 fail(x11WorkspaceError(ApplicationNotFound, QCoreApplication::translate("X11Workspace", "The application is not installed."))));
        return;
    }
    // Each file or address is one argument of its own: GIO expands the
    // entry's field codes and nothing else, and runs no shell.
    GList* uris = nullptr;
    for (const QUrl& url : urls)
        uris = g_list_append(uris, g_strdup(url.toEncoded().constData()));
    ObjectPointer<GAppLaunchContext> launchContext(g_app_launch_context_new());
    // Startup notification for programs that end it themselves or whose
    // window's class tells it apart: the window manager then knows the
    // launch, and its window gets the focus.
    QString startupId;
    if (entry.startupNotify || !entry.startupWMClass.isEmpty()) {
        startupId = m_startup->begin({entry.name, entry.icon, QFileInfo(entry.executable).fileName(),
                                      entry.startupWMClass, 0});
        g_app_launch_context_setenv(launchContext.get(), "DESKTOP_STARTUP_ID", startupId.toUtf8().constData());
    }
    // Must start at 0: a successful launch that leaves it there is how D-Bus activation is
    // recognised below.
    GPid pid = 0;
    GError* rawError = nullptr;
    const gboolean launched = g_desktop_app_info_launch_uris_as_manager(
        info.get(), uris, launchContext.get(), G_SPAWN_SEARCH_PATH, nullptr, nullptr, x11WorkspaceLaunched, &pid,
        &rawError);
    // Frees the list and the copied texts in it, whether the launch succeeded or not.
    g_list_free_full(uris, g_free);
    GErrorPointer error(rawError);
    if (launched && pid <= 0) {
        // Started through D-Bus activation: the bus runs the program, so no
        // process of ours to follow; its windows list it when they map. The
        // program ends its startup notification itself, or the time-out does.
        QPointer<X11Workspace> self(this);
        QTimer::singleShot(launchTimeoutMs, this, [self, startupId] {
            if (self)
                self->m_startup->end(startupId);
        });
        // A description for the caller alone. It carries no process id, and it is not put into
        // m_applications, as nothing would tell when such a program ends.
        RunningApplicationInfo started;
        started.bundleIdentifier = entry.id;
        started.bundlePath = entry.path;
        started.localizedName = entry.name;
        started.executablePath = entry.executable;
        started.isFinishedLaunching = false;
        started.launchDate = QDateTime::currentDateTimeUtc();
        complete(context, std::move(completion), started);
        return;
    }
    if (!launched) {
        m_startup->end(startupId);
        complete(context, std::move(completion),
                 fail(x11WorkspaceError(LaunchFailed, error ? QString::fromUtf8(error->message)
                                                            : QCoreApplication::translate("X11Workspace", "The application did not start."))));
        return;
    }
    auto application = std::make_shared<Application>();
    // This keeps the program listed before its first window and after its last one, for as long as
    // its process lives.
    application->launchedHere = true;
    RunningApplicationInfo& started = application->info;
    started.pid = int(pid);
    started.bundleIdentifier = entry.id;
    started.bundlePath = entry.path;
    started.localizedName = entry.name;
    started.executablePath = entry.executable;
    started.isFinishedLaunching = false;
    started.launchDate = QDateTime::currentDateTimeUtc();
    // An application already listed under this pid keeps its object and is just marked as started
    // here. The new one is not stored then, and no second didLaunch is emitted.
    if (auto* previous = find(started.pid)) {
        previous->launchedHere = true;
    } else {
        m_applications.insert(started.pid, application);
        m_order.append(started.pid);
        watchProcess(*application);
        emit didLaunch(started);
    }
    // It answers once its window is there (or it ended, or took too long).
    if (Launching previous = m_launching.take(started.pid); previous.completion)
        complete(previous.context, std::move(previous.completion), find(started.pid)->info);
    // Tells this launch from a later one that gets the same pid. The timer set below passes its
    // own number, so one left over from launch 4 does not end launch 5.
    const quint64 serial = ++m_launchSerial;
    m_launching.insert(started.pid, Launching{serial, startupId, context, std::move(completion)});
    QPointer<X11Workspace> self(this);
    QTimer::singleShot(launchTimeoutMs, this, [self, pid = started.pid, serial] {
        if (self)
            self->finishLaunch(pid, serial);
    });
    // Answers at once when the program was listed already and has a window; a fresh one has none
    // and goes on waiting.
    finishLaunches();
}

QStringList X11Workspace::applicationActions(const QString& applicationPath) const
{
    // Only a regular file is handed to GIO, which reads it by name.
    if (!readRegularFile(applicationPath, keyFileLimit))
        return {};
    ObjectPointer<GDesktopAppInfo> info(g_desktop_app_info_new_from_filename(QFile::encodeName(applicationPath).constData()));
    if (!info)
        return {};
    QStringList actions;
    // GIO returns an array that ends with a null pointer and belongs to info, so the names are
    // copied and the array is not freed.
    for (const gchar* const* action = g_desktop_app_info_list_actions(info.get()); action && *action; ++action)
        actions.append(QString::fromUtf8(*action));
    return actions;
}

bool X11Workspace::launchApplicationAction(const QString& applicationPath, const QString& action)
{
    if (!readRegularFile(applicationPath, keyFileLimit))
        return false;
    ObjectPointer<GDesktopAppInfo> info(g_desktop_app_info_new_from_filename(QFile::encodeName(applicationPath).constData()));
    // Only an action the entry itself declares; GIO runs its Exec line without a shell.
    if (!info || !g_desktop_app_info_has_key(info.get(), "Actions"))
        return false;
    const QByteArray name = action.toUtf8();
    bool declared = false;
    // The name is compared with the declared ones before it is handed over, since GIO expects one
    // from this list.
    for (const gchar* const* each = g_desktop_app_info_list_actions(info.get()); each && *each; ++each)
        declared = declared || name == *each;
    if (!declared)
        return false;
    ObjectPointer<GAppLaunchContext> launchContext(g_app_launch_context_new());
    g_desktop_app_info_launch_action(info.get(), name.constData(), launchContext.get());
    // True means that the action was passed to GIO; whether its program then started is not
    // reported.
    return true;
}

// Reached when a window appears, when the process ends or when the time-out comes, whichever is
// first. The launch is taken out of the table, so the others find nothing and the completion is
// called once. A serial of 0 fits any launch; the timer passes its own.
void X11Workspace::finishLaunch(int pid, quint64 serial)
{
    auto it = m_launching.find(pid);
    if (it == m_launching.end() || (serial != 0 && it->serial != serial))
        return;
    Launching launching = std::move(*it);
    m_launching.erase(it);
    m_startup->end(launching.startupId);
    RunningApplicationInfo info;
    if (const Application* application = find(pid))
        info = application->info;
    else
        info.pid = pid;
    // If the program has ended meanwhile, the answer still counts as a result, but holds nothing
    // beyond the pid.
    complete(launching.context, std::move(launching.completion), info);
}

void X11Workspace::finishLaunches()
{
    // A copy of the keys, since finishLaunch removes entries from the table while the loop runs.
    const QList<int> pids = m_launching.keys();
    for (int pid : pids) {
        const Application* application = find(pid);
        if (!application || !application->windows.isEmpty())
            finishLaunch(pid);
    }
}

void X11Workspace::openApplication(const QString& applicationPath, const OpenConfiguration& configuration,
                                   QObject* context, OpenCompletion completion)
{
    std::optional<DesktopEntry> entry = m_entries.entryAtPath(applicationPath);
    if (!entry)
        entry = DesktopEntries::read(applicationPath);
    if (!entry) {
        complete(context, std::move(completion),
                 fail(x11WorkspaceError(ApplicationNotFound, QCoreApplication::translate("X11Workspace", "The application is not installed."))));
        return;
    }
    // A second open brings the running one forward.
    if (!configuration.createsNewApplicationInstance) {
        // Goes by launch order, so with several instances running the one listed first is brought
        // forward.
        for (int pid : std::as_const(m_order)) {
            const RunningApplicationInfo& info = m_applications.value(pid)->info;
            if (info.bundleIdentifier == entry->id) {
                if (configuration.activates) {
                    (void)unhide(pid);
                    (void)activate(pid);
                }
                complete(context, std::move(completion), info);
                return;
            }
        }
    }
    // Reached when a new instance was asked for or none is running.
    startLaunched(*entry, {}, context, std::move(completion));
}

void X11Workspace::openURLs(const QList<QUrl>& urls, const QString& applicationPath,
                            const OpenConfiguration& configuration, QObject* context, OpenCompletion completion)
{
    Q_UNUSED(configuration);
    if (urls.isEmpty()) {
        complete(context, std::move(completion), fail(x11WorkspaceError(OpenFailed, QCoreApplication::translate("X11Workspace", "Nothing to open."))));
        return;
    }
    if (!applicationPath.isEmpty()) {
        // With an application named, its entry is read from the path given, so it need not be
        // among the known ones, and all the addresses go to that one program in a single launch.
        std::optional<DesktopEntry> entry = DesktopEntries::read(applicationPath);
        if (!entry) {
            complete(context, std::move(completion),
                     fail(x11WorkspaceError(ApplicationNotFound, QCoreApplication::translate("X11Workspace", "The application is not installed."))));
            return;
        }
        startLaunched(*entry, urls, context, std::move(completion));
        return;
    }
    // A settings page: the desktop's own settings program.
    if (urls.size() == 1 && DesktopSettingsPrograms::isSettingsAddress(urls.first())) {
        const std::optional<DesktopSettingsPrograms::Launch> launch
            = DesktopSettingsPrograms::programFor(urls.first(), m_entries.all());
        const std::optional<DesktopEntry> entry = launch ? m_entries.entry(launch->entryID) : std::nullopt;
        if (!entry) {
            complete(context, std::move(completion),
                     fail(x11WorkspaceError(ApplicationNotFound,
                                            QCoreApplication::translate("X11Workspace",
                                                "No settings program is installed. Install your desktop's settings "
                                                "(GNOME Settings, KDE System Settings or the Xfce Settings Manager)."))));
            return;
        }
        startLaunched(*entry, {}, context, std::move(completion), launch->arguments);
        return;
    }
    // Each address with the default handler of its type.
    QHash<QString, QList<QUrl>> byHandler;
    // Keeps the order in which the handlers were first met, because the hash has none. For a.txt,
    // b.png and c.txt with one program for text and one for pictures, the text program starts
    // first with a.txt and c.txt, then the other with b.png.
    QStringList handlers;
    for (const QUrl& url : urls) {
        ObjectPointer<GAppInfo> handler;
        if (url.isLocalFile()) {
            ObjectPointer<GFile> file(g_file_new_for_path(QFile::encodeName(url.toLocalFile()).constData()));
            ObjectPointer<GFileInfo> fileInfo(g_file_query_info(file.get(), G_FILE_ATTRIBUTE_STANDARD_CONTENT_TYPE,
                                                                G_FILE_QUERY_INFO_NONE, nullptr, nullptr));
            const char* type = fileInfo ? g_file_info_get_content_type(fileInfo.get()) : nullptr;
            if (type)
                handler.reset(g_app_info_get_default_for_type(type, FALSE));
        } else if (!url.scheme().isEmpty()) {
            handler.reset(g_app_info_get_default_for_uri_scheme(url.scheme().toUtf8().constData()));
            // The Trash view is a place of the file managers (GVfs, KIO), which
            // they open as a folder though few of them claim its scheme.
            if (!handler && url.scheme() == QLatin1String("trash"))
                handler.reset(g_app_info_get_default_for_type("inode/directory", FALSE));
        }
        const std::optional<QString> entryPath = desktopEntryPathOf(handler.get());
        // The handlers are all looked up before the first program starts, so one address that
        // nothing opens fails the whole request and nothing is started halfway.
        if (!entryPath) {
            complete(context, std::move(completion),
                     fail(x11WorkspaceError(OpenFailed, QCoreApplication::translate("X11Workspace", "No application opens \"%1\".")
                                                            .arg(url.toDisplayString()))));
            return;
        }
        const QString& path = *entryPath;
        if (!byHandler.contains(path))
            handlers.append(path);
        byHandler[path].append(url);
    }
    for (qsizetype i = 0; i < handlers.size(); ++i) {
        const std::optional<DesktopEntry> entry = DesktopEntries::read(handlers.at(i));
        if (!entry)
            continue;
        // The last one answers for all.
        startLaunched(*entry, byHandler.value(handlers.at(i)), context,
                      i + 1 == handlers.size() ? completion : OpenCompletion([](Result<RunningApplicationInfo>) {}));
    }
}

Status X11Workspace::activateFileViewerSelecting(const QStringList& paths)
{
    if (paths.isEmpty())
        return {};
    QStringList uris;
    for (const QString& path : paths)
        uris.append(QString::fromUtf8(QUrl::fromLocalFile(path).toEncoded()));
    // The fallback shows the folder of the first path alone and cannot mark the files in it.
    const QUrl folder = QUrl::fromLocalFile(QFileInfo(paths.first()).absolutePath());
    QPointer<X11Workspace> self(this);
    // The workspace itself is the context, and the outcome of the opening is ignored, since this
    // method has returned success long before.
    auto openFolder = [self, folder] {
        if (self)
            self->openURLs({folder}, QString(), OpenConfiguration(), self, [](Result<RunningApplicationInfo>) {});
    };
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        openFolder();
        return {};
    }
    // The file managers' shared interface; without one, the folder opens.
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.FileManager1"),
                                                       QStringLiteral("/org/freedesktop/FileManager1"),
                                                       QStringLiteral("org.freedesktop.FileManager1"),
                                                       QStringLiteral("ShowItems"));
    call << uris << QString();
    // Asked without waiting, so a file manager that is slow to start does not hold up the dock.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [watcher, openFolder] {
        watcher->deleteLater();
        // An error is also what comes back when no program offers this interface on the bus, and
        // that is when the fallback opens the folder.
        if (watcher->isError())
            openFolder();
    });
    return {};
}

} // namespace morvick
