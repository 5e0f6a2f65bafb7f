/*
 * Runs a private X server with its own window manager for end-to-end tests, drives it with
 * synthetic input, and starts programs in it that answer text commands. X11Session keeps one xcb
 * connection for queries, fake input and test windows, and its environment() ties started
 * processes to that display. SessionProgram gives a process a home folder, writes commands to its
 * standard input and finds the answers in its collected standard output. The free functions
 * combine the two: preferences are written before the start, then answers are parsed into maps and
 * rectangles and polled. Waiting for a state goes through eventually(), which keeps Qt events
 * flowing meanwhile.
 */
#include "e2e/X11Harness.h"

#include "platform/PropertyList.h"
#include "platform/linux/X11Desktop.h"
#include "platform/linux/XcbReply.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>
#include <QUrl>
#include <cstdlib>
#include <cstring>

#include <xcb/xtest.h>

namespace morvick::e2e {

namespace {

constexpr int pollPauseMs = 20;

QString program(const char* name) { return QStandardPaths::findExecutable(QString::fromLatin1(name)); }

} // namespace

// The result is the reason why a test cannot run, so nullopt means that the program was found.
std::optional<QString> missingProgram(const char* name)
{
    if (program(name).isEmpty())
        return QStringLiteral("%1 is not installed").arg(QString::fromLatin1(name));
    return std::nullopt;
}

// Polls the condition and delivers pending Qt events before each check, so that process output and
// state changes can arrive. The condition runs at least once, even with a timeout of 0. A running
// condition is not interrupted, so one that waits itself can take the whole call past timeoutMs.
// Callers also pass a condition that is always false, to pause without blocking events.
bool eventually(const std::function<bool()>& condition, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        QCoreApplication::processEvents();
        if (condition())
            return true;
        // Tested after the condition, so a deadline that passes during the pause still leaves one
        // last check.
        if (deadline.hasExpired())
            return false;
        QThread::msleep(pollPauseMs);
    }
}

// --- X11Session ---

std::optional<QString> X11Session::unavailable()
{
    // xcompmgr is not in this list: startCompositor() alone needs it and looks for it itself.
    for (const char* name : {"Xvfb", "openbox", "xrandr"}) {
        if (const std::optional<QString> missing = missingProgram(name))
            return missing;
    }
    return std::nullopt;
}

// Brings the session up in a fixed order: server, connection, window manager, monitors. Each step
// needs the one before it. On failure the result is null and error, which may be null, receives
// the reason.
std::unique_ptr<X11Session> X11Session::start(const QSize& size, const QList<Monitor>& monitors, QString* error)
{
    // Returning from here drops the session, and its destructor stops whatever was already
    // started.
    auto fail = [error](const QString& why) -> std::unique_ptr<X11Session> {
        if (error)
            *error = why;
        return nullptr;
    };
    if (const std::optional<QString> missing = unavailable())
        return fail(*missing);
    std::unique_ptr<X11Session> session(new X11Session);

    // Xvfb picks a free display and writes its number to standard output.
    session->m_server = std::make_unique<QProcess>();
    // Depth 24 is one of the two depths windowImage() accepts. With -noreset the server keeps its
    // state when the last client disconnects.
    session->m_server->start(program("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"),
                                                QStringLiteral("-screen"), QStringLiteral("0"),
                                                QStringLiteral("%1x%2x24").arg(size.width()).arg(size.height()),
                                                QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                                                // Room for benchmarks with hundreds of programs.
                                                QStringLiteral("-maxclients"), QStringLiteral("1024"),
                                                QStringLiteral("-noreset")});
    QByteArray number;
    // The number can arrive in pieces, so output is collected up to the newline. The wait also
    // ends when the server exits, which is why the newline is checked once more afterwards. Output
    // "99\n" makes the display ":99".
    if (!eventually([&] {
            number += session->m_server->readAllStandardOutput();
            return number.contains('\n') || session->m_server->state() == QProcess::NotRunning;
        }) || !number.contains('\n'))
        return fail(QStringLiteral("Xvfb did not start: ") + QString::fromLocal8Bit(session->m_server->readAllStandardError()));
    session->m_display = QLatin1Char(':') + QString::fromLatin1(number.trimmed());

    session->m_connection = xcb_connect(session->m_display.toLatin1().constData(), nullptr);
    // xcb_connect() returns an object even when it fails, so the error has to be asked for. The
    // destructor disconnects that object in either case.
    if (xcb_connection_has_error(session->m_connection))
        return fail(QStringLiteral("no connection to ") + session->m_display);
    session->m_root = xcb_setup_roots_iterator(xcb_get_setup(session->m_connection)).data->root;

    // Alt-clicks belong to the programs (the dock's Option gestures): the
    // window manager's own configuration, without its Alt bindings on frames.
    QFile stock(QStringLiteral("/etc/xdg/openbox/rc.xml"));
    // When this file cannot be opened, the step is skipped and openbox starts without a
    // configuration of the session's own.
    if (stock.open(QIODevice::ReadOnly)) {
        QString rc = QString::fromUtf8(stock.readAll());
        // The match is non-greedy and its dot also matches newlines, so each removal ends at the
        // nearest closing tag. A greedy match would swallow the bindings in between, up to the
        // last closing tag.
        rc.remove(QRegularExpression(QStringLiteral("<mousebind button=\"A-(Left|Right|Middle)\"[^>]*>.*?</mousebind>"),
                                     QRegularExpression::DotMatchesEverythingOption));
        // environment() points XDG_CONFIG_HOME at this config folder, so openbox finds the edited
        // copy before the system's file.
        const QString folder = session->m_home.path() + QStringLiteral("/config/openbox");
        QFile own(folder + QStringLiteral("/rc.xml"));
        if (!QDir().mkpath(folder) || !own.open(QIODevice::WriteOnly) || own.write(rc.toUtf8()) < 0)
            return fail(QStringLiteral("no configuration for openbox in ") + folder);
    }
    session->m_windowManager = std::make_unique<QProcess>();
    session->m_windowManager->setProcessEnvironment(session->environment(session->m_home.path()));
    session->m_windowManager->start(program("openbox"), {QStringLiteral("--sm-disable")});
    X11Session* raw = session.get();
    // A window manager that follows the EWMH standard sets this root property once it has taken
    // over. Messages to the root before that would have nobody to act on them.
    if (!eventually([raw] { return !raw->cardinals(raw->m_root, "_NET_SUPPORTING_WM_CHECK", XCB_ATOM_WINDOW).isEmpty(); }))
        return fail(QStringLiteral("openbox did not start"));

    // The window manager keeps a client connected, so the server keeps these.
    for (int i = 0; i < monitors.size(); ++i) {
        const QRect& geometry = monitors[i].geometry;
        // The leading * is xrandr's mark for the primary monitor. A second monitor of 1920x1080 at
        // 1920,0 becomes "M1" with "1920/300x1080/200+1920+0", where 300 and 200 are the physical
        // size in millimetres, the same for each monitor.
        const QString name = (monitors[i].primary ? QStringLiteral("*") : QString()) + QStringLiteral("M%1").arg(i);
        QProcess xrandr;
        xrandr.setProcessEnvironment(session->environment(session->m_home.path()));
        // The first monitor takes over the screen's one output.
        xrandr.start(program("xrandr"),
                     {QStringLiteral("--setmonitor"), name,
                      QStringLiteral("%1/300x%2/200+%3+%4").arg(geometry.width()).arg(geometry.height()).arg(geometry.x()).arg(geometry.y()),
                      i == 0 ? QStringLiteral("screen") : QStringLiteral("none")});
        if (!xrandr.waitForFinished(10000) || xrandr.exitCode() != 0)
            return fail(QStringLiteral("xrandr failed: ") + QString::fromLocal8Bit(xrandr.readAllStandardError()));
    }
    return session;
}

// Also runs for a session whose start() failed halfway, so the connection and each process may
// still be null.
X11Session::~X11Session()
{
    if (m_connection) {
        if (m_syncWindow)
            xcb_destroy_window(m_connection, m_syncWindow);
        for (xcb_window_t window : std::as_const(m_created))
            xcb_destroy_window(m_connection, window);
        xcb_disconnect(m_connection);
    }
    // The server comes last because the other two are its clients. Each process is asked to end
    // first and killed only after five seconds.
    for (QProcess* process : {m_compositor.get(), m_windowManager.get(), m_server.get()}) {
        if (process && process->state() != QProcess::NotRunning) {
            process->terminate();
            if (!process->waitForFinished(5000))
                process->kill();
            process->waitForFinished(2000);
        }
    }
}

// Starts from the environment of the test itself and overrides what would lead a program to the
// developer's desktop or files. The home folder is a parameter so that each program can have its
// own; the folders named here are not created.
QProcessEnvironment X11Session::environment(const QString& home) const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_display);
    // Left in place, it could draw a program to a Wayland session instead of this display.
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/cache"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home);
    // No session bus of the developer's desktop leaks into the test.
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("disabled:"));
    return environment;
}

// Waits for the answer to a cheap request. The server handles the requests of one connection in
// order, so everything sent earlier on it has been processed by then. This says nothing about the
// window manager or other programs; syncWindowManager() and SessionProgram::sync() are for those.
void X11Session::roundTrip() const
{
    std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
}

// Asks the window manager for the frame extents of a 1x1 window that is never mapped, and waits
// until it has written them. An answer shows that the window manager is working through its
// messages. The window is created on the first call, kept until the session ends, and also serves
// ownSelection().
bool X11Session::syncWindowManager()
{
    if (!m_syncWindow) {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        m_syncWindow = xcb_generate_id(m_connection);
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_syncWindow, m_root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
    }
    // The previous answer has to go first, or a second call would succeed at once on the old
    // property.
    xcb_delete_property(m_connection, m_syncWindow, atom("_NET_FRAME_EXTENTS"));
    roundTrip();
    sendRootMessage(m_syncWindow, "_NET_REQUEST_FRAME_EXTENTS", {0, 0, 0, 0, 0});
    return eventually([this] { return cardinals(m_syncWindow, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL).size() == 4; });
}

// The 0 lets the server create an atom it does not know yet, so NONE comes only from a failed
// request. Each call waits for a reply.
xcb_atom_t X11Session::atom(const char* name) const
{
    ReplyPtr<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(m_connection, xcb_intern_atom(m_connection, 0, quint16(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// Reads a property of 32-bit items, which covers windows and atoms as well as numbers. A vanished
// window, a missing property and another type or format all give an empty list, so callers cannot
// tell these apart. At most 1024 items are read.
QList<quint32> X11Session::cardinals(xcb_window_t window, const char* property, xcb_atom_t type) const
{
    xcb_generic_error_t* error = nullptr;
    ReplyPtr<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        m_connection, xcb_get_property(m_connection, 0, window, atom(property), type, 0, 1024), &error));
    // Because an error pointer was passed, xcb hands the error over to be freed here. Without an
    // error it is null, which free() accepts.
    std::free(error);
    if (!reply || reply->format != 32 || (type != XCB_ATOM_ANY && reply->type != type))
        return {};
    const auto* data = static_cast<const quint32*>(xcb_get_property_value(reply.get()));
    // The length is in bytes, so 12 bytes are three items.
    return QList<quint32>(data, data + xcb_get_property_value_length(reply.get()) / 4);
}

// Reads only the UTF-8 name. A window that carries nothing but WM_NAME gives an empty string.
QString X11Session::title(xcb_window_t window) const
{
    xcb_generic_error_t* error = nullptr;
    ReplyPtr<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        m_connection, xcb_get_property(m_connection, 0, window, atom("_NET_WM_NAME"), atom("UTF8_STRING"), 0, 1024),
        &error));
    std::free(error);
    if (!reply || reply->format != 8)
        return {};
    return QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(reply.get())),
                             xcb_get_property_value_length(reply.get()));
}

QList<xcb_atom_t> X11Session::atoms(xcb_window_t window, const char* property) const
{
    return cardinals(window, property, XCB_ATOM_ATOM);
}

QList<xcb_window_t> X11Session::clientList() const { return cardinals(m_root, "_NET_CLIENT_LIST", XCB_ATOM_WINDOW); }

// Matches by the process id that a window states about itself, so windows without _NET_WM_PID are
// left out. Windows from createWindow() state 1.
QList<xcb_window_t> X11Session::clientsOf(qint64 pid) const
{
    QList<xcb_window_t> windows;
    for (xcb_window_t window : clientList()) {
        const QList<quint32> owner = cardinals(window, "_NET_WM_PID", XCB_ATOM_CARDINAL);
        if (!owner.isEmpty() && owner.first() == quint32(pid))
            windows << window;
    }
    return windows;
}

// Combines two sources. Managed windows usually sit inside a frame and are found through the
// client list; windows that bypass the window manager, such as popups, are direct children of the
// root and missing from that list. A window found both ways is listed once.
QList<xcb_window_t> X11Session::shownWindowsOf(qint64 pid) const
{
    QList<xcb_window_t> windows;
    for (xcb_window_t window : clientsOf(pid))
        if (isViewable(window))
            windows << window;
    ReplyPtr<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, m_root), nullptr));
    if (!tree)
        return windows;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        const QList<quint32> owner = cardinals(children[i], "_NET_WM_PID", XCB_ATOM_CARDINAL);
        if (!owner.isEmpty() && owner.first() == quint32(pid) && isViewable(children[i]) && !windows.contains(children[i]))
            windows << children[i];
    }
    return windows;
}

// Gives the position on the screen and the size without decorations. The geometry reply counts its
// position from the parent, which is a frame for a managed window, so the window's own 0,0 is
// translated to the root instead. A vanished window gives nullopt.
std::optional<QRect> X11Session::geometry(xcb_window_t window) const
{
    xcb_generic_error_t* error = nullptr;
    ReplyPtr<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), &error));
    std::free(error);
    ReplyPtr<xcb_translate_coordinates_reply_t> position(xcb_translate_coordinates_reply(
        m_connection, xcb_translate_coordinates(m_connection, window, m_root, 0, 0), &error));
    std::free(error);
    if (!geometry || !position)
        return std::nullopt;
    return QRect(position->dst_x, position->dst_y, geometry->width, geometry->height);
}

// Climbs the parents up to the window directly below the root. A window without a frame gives
// itself, and so does one that no longer exists. The limit of 16 levels bounds the number of
// requests.
xcb_window_t X11Session::frameOf(xcb_window_t window) const
{
    for (int depth = 0; depth < 16; ++depth) {
        ReplyPtr<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, window), nullptr));
        if (!tree || tree->parent == m_root || tree->parent == 0)
            return window;
        window = tree->parent;
    }
    return window;
}

std::optional<QRect> X11Session::outerGeometry(xcb_window_t window) const { return geometry(frameOf(window)); }

// Viewable means that the window and all its ancestors are mapped. A client whose frame is
// unmapped therefore does not count, even if it is mapped itself.
bool X11Session::isViewable(xcb_window_t window) const
{
    ReplyPtr<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(m_connection, xcb_get_window_attributes(m_connection, window), nullptr));
    return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

// 0 means that no window is active or that the property could not be read.
xcb_window_t X11Session::activeWindow() const
{
    const QList<quint32> active = cardinals(m_root, "_NET_ACTIVE_WINDOW", XCB_ATOM_WINDOW);
    return active.isEmpty() ? 0 : active.first();
}

// Really moves the pointer there, so programs see the motion too. The result is a direct child of
// the root, which for a managed window is its frame: compare it with frameOf(), not with the
// client window.
xcb_window_t X11Session::topLevelAt(const QPoint& at)
{
    movePointer(at);
    roundTrip();
    ReplyPtr<xcb_query_pointer_reply_t> pointer(
        xcb_query_pointer_reply(m_connection, xcb_query_pointer(m_connection, m_root), nullptr));
    return pointer ? pointer->child : 0;
}

xcb_window_t X11Session::inputFocus() const
{
    ReplyPtr<xcb_get_input_focus_reply_t> focus(
        xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    return focus ? focus->focus : 0;
}

// Focus anywhere within the same frame counts, since a toolkit may give it to a child window of
// its own.
bool X11Session::hasKeyboard(xcb_window_t window) const
{
    const xcb_window_t focused = inputFocus();
    return focused != 0 && (focused == window || frameOf(focused) == frameOf(window));
}

// The detail 0 makes the coordinates absolute on the root. The request is flushed but not waited
// for; call roundTrip() where the server must have handled it.
void X11Session::movePointer(const QPoint& to)
{
    xcb_test_fake_input(m_connection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, m_root, qint16(to.x()), qint16(to.y()), 0);
    xcb_flush(m_connection);
}

// Button events take effect where the pointer is, so the move has to come first and the zero
// coordinates of the press and release do not matter.
void X11Session::click(const QPoint& at, quint8 button)
{
    movePointer(at);
    xcb_test_fake_input(m_connection, XCB_BUTTON_PRESS, button, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(m_connection, XCB_BUTTON_RELEASE, button, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(m_connection);
}

void X11Session::pressButton(quint8 button)
{
    xcb_test_fake_input(m_connection, XCB_BUTTON_PRESS, button, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(m_connection);
}

void X11Session::releaseButton(quint8 button)
{
    xcb_test_fake_input(m_connection, XCB_BUTTON_RELEASE, button, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(m_connection);
}

// Leaves button 1 held at the end, so that a test can look at the state in mid-drag; the caller
// releases it, as drag() does. From 0,0 to 100,0 in 4 steps the pointer visits 25, 50, 75 and 100.
// With 0 steps it only presses at the start.
void X11Session::dragTo(const QPoint& from, const QPoint& to, int steps, int pauseMs)
{
    movePointer(from);
    roundTrip();
    pressButton(1);
    for (int step = 1; step <= steps; ++step) {
        // Each point is computed from the start, not from the point before, so rounding does not
        // add up and the last step lands exactly on the target.
        const QPointF at = QPointF(from) + (QPointF(to) - QPointF(from)) * (double(step) / steps);
        movePointer(at.toPoint());
        // The program follows the pointer while it waits here.
        eventually([] { return false; }, pauseMs);
    }
}

void X11Session::drag(const QPoint& from, const QPoint& to, int steps, int pauseMs)
{
    dragTo(from, to, steps, pauseMs);
    releaseButton(1);
}

// Reads the pixels of one window, without its frame. The server refuses this for a window that is
// not viewable, which gives nullopt.
std::optional<QImage> X11Session::windowImage(xcb_window_t window) const
{
    const std::optional<QRect> frame = geometry(window);
    if (!frame || frame->isEmpty())
        return std::nullopt;
    xcb_generic_error_t* error = nullptr;
    ReplyPtr<xcb_get_image_reply_t> image(xcb_get_image_reply(
        m_connection,
        xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, quint16(frame->width()),
                      quint16(frame->height()), ~0u),
        &error));
    std::free(error);
    if (!image || (image->depth != 32 && image->depth != 24))
        return std::nullopt;
    const int length = xcb_get_image_data_length(image.get());
    // The image below is read as rows of width * 4 bytes. A 10x5 window needs 200 bytes, and a
    // shorter reply would be read past its end.
    if (length < frame->width() * frame->height() * 4)
        return std::nullopt;
    QImage copy(xcb_get_image_data(image.get()), frame->width(), frame->height(), frame->width() * 4,
                image->depth == 32 ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    // The first QImage only refers to the reply's memory, which is freed on return, so the caller
    // gets a deep copy.
    return copy.copy();
}

// Fills a pixmap the size of the screen with the colour and names it in _XROOTPMAP_ID, where
// programs look for the wallpaper. The root window itself is not painted.
void X11Session::setWallpaper(QRgb color)
{
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
    const xcb_pixmap_t pixmap = xcb_generate_id(m_connection);
    xcb_create_pixmap(m_connection, screen->root_depth, pixmap, m_root, screen->width_in_pixels,
                      screen->height_in_pixels);
    const xcb_gcontext_t gc = xcb_generate_id(m_connection);
    // Drops the alpha byte: 0xff336699 becomes the pixel value 0x336699.
    const quint32 foreground = color & 0xffffff;
    xcb_create_gc(m_connection, gc, pixmap, XCB_GC_FOREGROUND, &foreground);
    const xcb_rectangle_t all{0, 0, screen->width_in_pixels, screen->height_in_pixels};
    xcb_poly_fill_rectangle(m_connection, pixmap, gc, 1, &all);
    xcb_free_gc(m_connection, gc);
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_root, atom("_XROOTPMAP_ID"), XCB_ATOM_PIXMAP, 32, 1,
                        &pixmap);
    // Freed only after the property names the new pixmap, so that it does not point to one that is
    // gone.
    if (m_wallpaper)
        xcb_free_pixmap(m_connection, m_wallpaper);
    m_wallpaper = pixmap;
    roundTrip();
}

// Makes the sync window the owner of the selection. Setting an owner has no reply that tells the
// outcome, so the owner is read back and compared.
bool X11Session::ownSelection(const char* name)
{
    if (!m_syncWindow)
        syncWindowManager();
    xcb_set_selection_owner(m_connection, m_syncWindow, atom(name), XCB_CURRENT_TIME);
    roundTrip();
    ReplyPtr<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(m_connection, xcb_get_selection_owner(m_connection, atom(name)), nullptr));
    return owner && owner->owner == m_syncWindow;
}

// Clears the selection without checking who holds it.
void X11Session::releaseSelection(const char* name)
{
    xcb_set_selection_owner(m_connection, XCB_NONE, atom(name), XCB_CURRENT_TIME);
    roundTrip();
}

// A character that no key gives, plain or with Shift, is left out without an error.
void X11Session::typeText(const QString& text)
{
    // Latin-1 characters are their own key symbols.
    for (const QChar character : text)
        pressKeys({xcb_keysym_t(character.unicode())});
}

void X11Session::pressKey(quint32 keysym) { pressKeys({xcb_keysym_t(keysym)}); }

// Translates key symbols to the key codes that fake input needs, in the order in which they must
// go down. 'a' gives one code; 'A' gives the code of Shift followed by that same key. Symbols
// without a key are left out, and a failed request gives an empty list.
QList<quint8> X11Session::keycodes(const QList<xcb_keysym_t>& keys) const
{
    const xcb_setup_t* setup = xcb_get_setup(m_connection);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    ReplyPtr<xcb_get_keyboard_mapping_reply_t> mapping(xcb_get_keyboard_mapping_reply(
        m_connection, xcb_get_keyboard_mapping(m_connection, setup->min_keycode, quint8(count)), nullptr));
    if (!mapping)
        return {};
    const xcb_keysym_t* symbols = xcb_get_keyboard_mapping_keysyms(mapping.get());
    // Level 0 is the plain symbol of a key and level 1 the one with Shift. The table has one row
    // per key: with 7 symbols per key and 8 as the lowest code, index 30 * 7 + 0 = 210 belongs to
    // key code 38.
    const auto codeOf = [&](xcb_keysym_t keysym, int level) -> std::optional<quint8> {
        if (level >= mapping->keysyms_per_keycode)
            return std::nullopt;
        for (int key = 0; key < count; ++key)
            if (symbols[key * mapping->keysyms_per_keycode + level] == keysym)
                return quint8(setup->min_keycode + key);
        return std::nullopt;
    };
    QList<quint8> codes;
    for (const xcb_keysym_t keysym : keys) {
        if (const std::optional<quint8> code = codeOf(keysym, 0)) {
            codes << *code;
        } else if (const std::optional<quint8> shifted = codeOf(keysym, 1)) {
            // A capital or another shifted symbol: Shift is held with it.
            if (const std::optional<quint8> shift = codeOf(0xffe1, 0); shift && !codes.contains(*shift))
                codes << *shift;
            codes << *shifted;
        }
    }
    return codes;
}

// The keys stay down until releaseKeys() is called with the same list.
void X11Session::holdKeys(const QList<xcb_keysym_t>& keys)
{
    for (const quint8 code : keycodes(keys))
        xcb_test_fake_input(m_connection, XCB_KEY_PRESS, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(m_connection);
}

// Lets go in reverse order, so a modifier that went down first comes up last. The codes are looked
// up again and match the pressed ones as long as the keyboard mapping has not changed in between.
void X11Session::releaseKeys(const QList<xcb_keysym_t>& keys)
{
    const QList<quint8> codes = keycodes(keys);
    for (auto code = codes.crbegin(); code != codes.crend(); ++code)
        xcb_test_fake_input(m_connection, XCB_KEY_RELEASE, *code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(m_connection);
}

void X11Session::pressKeys(const QList<xcb_keysym_t>& keys)
{
    holdKeys(keys);
    releaseKeys(keys);
}

void X11Session::sendRootMessage(xcb_window_t window, const char* type, const std::array<quint32, 5>& data)
{
    X11Desktop::sendRootMessage(m_connection, m_root, window, atom(type), data);
}

// The 2 names a pager as the source in EWMH, which stands for a direct wish of the user rather
// than of a program.
void X11Session::activate(xcb_window_t window) { sendRootMessage(window, "_NET_ACTIVE_WINDOW", {2, XCB_CURRENT_TIME, 0, 0, 0}); }

// 3 is the iconic state of ICCCM.
void X11Session::iconify(xcb_window_t window) { sendRootMessage(window, "WM_CHANGE_STATE", {3, 0, 0, 0, 0}); }

void X11Session::setMaximized(xcb_window_t window, bool maximized)
{
    // 1 adds and 0 removes the two states, both in one message so that they change together. The 2
    // is again the pager as source.
    sendRootMessage(window, "_NET_WM_STATE",
                    {maximized ? 1u : 0u, atom("_NET_WM_STATE_MAXIMIZED_HORZ"), atom("_NET_WM_STATE_MAXIMIZED_VERT"), 2, 0});
}

// Workspaces count from 0. The message names the root because it concerns no single window.
void X11Session::switchToWorkspace(quint32 workspace)
{
    sendRootMessage(m_root, "_NET_CURRENT_DESKTOP", {workspace, XCB_CURRENT_TIME, 0, 0, 0});
}

// Unlike in start(), error must not be null here.
bool X11Session::startCompositor(QString* error)
{
    if (const std::optional<QString> missing = missingProgram("xcompmgr")) {
        *error = *missing;
        return false;
    }
    m_compositor = std::make_unique<QProcess>();
    m_compositor->setProcessEnvironment(environment(m_home.path()));
    m_compositor->start(program("xcompmgr"), {});
    // A compositing manager announces itself by owning this selection for screen 0. The wait also
    // ends when the process exits, so its state is checked once more before this counts as
    // success.
    const bool owned = eventually([this] {
        ReplyPtr<xcb_get_selection_owner_reply_t> owner(xcb_get_selection_owner_reply(
            m_connection, xcb_get_selection_owner(m_connection, atom("_NET_WM_CM_S0")), nullptr));
        return (owner && owner->owner != XCB_NONE) || m_compositor->state() == QProcess::NotRunning;
    }) && m_compositor->state() != QProcess::NotRunning;
    if (!owned)
        *error = QStringLiteral("xcompmgr did not start: ") + QString::fromLocal8Bit(m_compositor->readAllStandardError());
    return owned;
}

// Reads from the root window, so the picture holds what the screen shows in that area, across
// windows. An area that reaches beyond the screen is refused by the server and gives nullopt.
std::optional<QImage> X11Session::screenImage(const QRect& area) const
{
    xcb_generic_error_t* error = nullptr;
    ReplyPtr<xcb_get_image_reply_t> image(xcb_get_image_reply(
        m_connection,
        xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, m_root, qint16(area.x()), qint16(area.y()),
                      quint16(area.width()), quint16(area.height()), ~0u),
        &error));
    std::free(error);
    if (!image || xcb_get_image_data_length(image.get()) < area.width() * area.height() * 4)
        return std::nullopt;
    return QImage(xcb_get_image_data(image.get()), area.width(), area.height(), area.width() * 4, QImage::Format_RGB32)
        .copy();
}

void X11Session::setProperty(xcb_window_t window, const char* property, xcb_atom_t type, quint8 format,
                             const QByteArray& bytes)
{
    // The server wants the number of items, not of bytes: 12 bytes in format 32 are 3 items. The
    // format must be 8, 16 or 32.
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, atom(property), type, format,
                        quint32(bytes.size() / (format / 8)), bytes.constData());
    xcb_flush(m_connection);
}

// Creates a window of the test's own connection that poses as another program's. All properties
// are set before it is mapped, because the window manager reads them when it takes the window
// over. A null type leaves the window type unset.
xcb_window_t X11Session::createWindow(const QRect& geometry, const QString& title, const char* type,
                                      const std::function<void(xcb_window_t)>& prepare)
{
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
    const xcb_window_t window = xcb_generate_id(m_connection);
    // The values must follow the order of the bits in the mask: the background pixel comes before
    // the event mask.
    const quint32 values[] = {screen->white_pixel, XCB_EVENT_MASK_STRUCTURE_NOTIFY};
    xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, window, m_root, qint16(geometry.x()), qint16(geometry.y()),
                      quint16(geometry.width()), quint16(geometry.height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
    const QByteArray name = title.toUtf8();
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        quint32(name.size()), name.constData());
    // Another program's window: a process that is not ours, placed where asked.
    const quint32 pid = 1;
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, atom("_NET_WM_PID"), XCB_ATOM_CARDINAL, 32, 1, &pid);
    // The flags say that both user and program chose the position and size, which keeps the window
    // manager from placing the window itself. The remaining values of the 18 are zero.
    const quint32 hints[18] = {1u | 2u | 4u | 8u, quint32(geometry.x()), quint32(geometry.y()),
                               quint32(geometry.width()), quint32(geometry.height())};
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS,
                        32, 18, hints);
    if (type) {
        const xcb_atom_t kind = atom(type);
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, atom("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM,
                            32, 1, &kind);
    }
    // The last moment before the window manager sees the window, for properties that must be there
    // from the start.
    if (prepare)
        prepare(window);
    xcb_map_window(m_connection, window);
    xcb_flush(m_connection);
    // Remembered so that the destructor can destroy it.
    m_created << window;
    return window;
}

// Bits 8 and 9 say that only x and y are given, so the size stays as it is. The 2 from bit 12 on
// names a pager as the source, as in activate().
void X11Session::moveWindow(xcb_window_t window, const QPoint& topLeft)
{
    // The window manager's own request, so it moves the frame where asked.
    sendRootMessage(window, "_NET_MOVERESIZE_WINDOW",
                    {(1u << 8) | (1u << 9) | (2u << 12), quint32(topLeft.x()), quint32(topLeft.y()), 0, 0});
}

// Destroys the window at once, without the request to close that a window manager would send.
// Taking it off the list keeps the destructor from destroying the same id again.
void X11Session::closeWindow(xcb_window_t window)
{
    xcb_destroy_window(m_connection, window);
    xcb_flush(m_connection);
    m_created.removeAll(window);
}

// --- SessionProgram ---

SessionProgram::SessionProgram(const X11Session& session) : m_session(session)
{
    // This handler and output() both append to m_output. Reading takes the bytes out of the
    // process's buffer, so nothing is collected twice.
    QObject::connect(&m_process, &QProcess::readyReadStandardOutput, [this] { m_output += m_process.readAllStandardOutput(); });
}

SessionProgram::~SessionProgram()
{
    if (m_process.state() != QProcess::NotRunning && !quit()) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

bool SessionProgram::start(const QString& program, const QStringList& arguments)
{
    QProcessEnvironment environment = m_session.environment(m_home.path());
    // In a build with AddressSanitizer, leaks found at exit would otherwise change the exit code
    // that waitForExit() returns.
    environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    environment.insert(QStringLiteral("MORVICK_TEST_STDIN_COMMANDS"), QStringLiteral("1"));
    // Inserted last, so a test's own variables win over those set above.
    environment.insert(m_extra);
    m_process.setProcessEnvironment(environment);
    // Keeps messages on standard error out of m_output, which is searched for answers.
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    // The dock shows the simulated desktop's applications unless a test
    // works with the real programs of its session.
    QStringList all = arguments;
    // Decided once, at the start. Programs other than the dock's binary get their arguments
    // unchanged.
    if (!m_desktopApplications && program == QLatin1String(MORVICK_BINARY))
        all.prepend(QStringLiteral("--simulated-desktop"));
    m_process.start(program, all);
    m_started = m_process.waitForStarted(10000);
    return m_started;
}

// Returns everything written since the start, not just what is new. ask() uses the size as a mark
// to find what came later.
QByteArray SessionProgram::output()
{
    QCoreApplication::processEvents();
    m_output += m_process.readAllStandardOutput();
    return m_output;
}

// The newline that ends a command is added here, so the line must not contain one.
void SessionProgram::send(const QByteArray& line)
{
    m_process.write(line + '\n');
    m_process.waitForBytesWritten(5000);
}

// Sends a numbered marker and waits until the program returns it. The number is new for each call,
// so an older answer cannot match, and the newline keeps "synced 1" from matching "synced 12".
bool SessionProgram::sync(int timeoutMs)
{
    const QByteArray token = QByteArray::number(++m_syncs);
    send("sync " + token);
    const QByteArray answer = "synced " + token + '\n';
    return eventually([&] { return output().contains(answer); }, timeoutMs);
}

// Sends a command and returns the first new line that starts with answer, without its newline.
// Only output after the mark is searched, so answers to earlier commands do not count. The result
// is empty when sync() times out or no such line came.
QByteArray SessionProgram::ask(const QByteArray& command, const QByteArray& answer)
{
    const qsizetype from = output().size();
    send(command);
    // Commands run in order: once synced, the answer is there.
    if (!sync())
        return {};
    for (const QByteArray& line : output().mid(from).split('\n')) {
        if (line.startsWith(answer))
            return line;
    }
    return {};
}

// True means that the process ended in time, whatever its exit code was.
bool SessionProgram::quit(int timeoutMs)
{
    if (m_process.state() == QProcess::NotRunning)
        return true;
    m_process.terminate();
    return m_process.waitForFinished(timeoutMs);
}

std::optional<int> SessionProgram::waitForExit(int timeoutMs)
{
    // waitForFinished() also returns false for a process that had already ended, so only one that
    // still runs counts as a timeout.
    if (!m_process.waitForFinished(timeoutMs) && m_process.state() != QProcess::NotRunning)
        return std::nullopt;
    // After a crash the exit code means nothing, so the result is nullopt as well.
    if (m_process.exitStatus() != QProcess::NormalExit)
        return std::nullopt;
    return m_process.exitCode();
}

// This path lies below the XDG_DATA_HOME that environment() sets, the other one below
// XDG_CONFIG_HOME. writeDockPreferences() fills both, so a test need not know which desktop the
// dock will use.
QString SessionProgram::preferencesFile(const QString& home)
{
    return home + QStringLiteral("/data/morvick/simulated-desktop/home/Library/Preferences/app.morvick.Morvick.plist");
}

QString SessionProgram::desktopPreferencesFile(const QString& home)
{
    return home + QStringLiteral("/config/morvick/app.morvick.Morvick.plist");
}

// Writes the preferences first, since the dock should find them when it starts; if that fails, it
// is not started.
bool startWithWidget(SessionProgram& dock, const QString& bundleIdentifier, const QString& widget,
                     const QStringList& arguments, const QVariantMap& more)
{
    // Gives {"<bundleIdentifier>":{"widget":"<widget>"}}, which is stored as JSON bytes inside the
    // property list.
    const QJsonObject configurations{{bundleIdentifier, QJsonObject{{QStringLiteral("widget"), widget}}}};
    QVariantMap preferences{{"onboarding.automaticDockImportCompleted", true},
                            {"onboarding.folderImportCompleted", true},
                            {"dock.itemConfigurations", QJsonDocument(configurations).toJson(QJsonDocument::Compact)}};
    // Replaces entries with the same key, so the caller can override the defaults above.
    preferences.insert(more);
    return writeDockPreferences(dock.homeFolder(), R"({"magnification":false})", preferences)
        && dock.start(QStringLiteral(MORVICK_BINARY), arguments);
}

QString simulatedApplicationURL(const SessionProgram& dock, const QString& name)
{
    return QUrl::fromLocalFile(dock.homeFolder() + QStringLiteral("/data/morvick/simulated-desktop/Applications/") + name
                               + QStringLiteral(".app"))
        .toString();
}

// Asks again until the widget is reported with a non-empty area, else gives nullopt. "widget
// search 100 20 40 10 focused" gives the centre 119,24 and focused as true. The name must not
// contain a space, or the count of seven words would not fit.
std::optional<ShownWidget> shownWidget(SessionProgram& dock, const QByteArray& name, int timeoutMs)
{
    std::optional<ShownWidget> shown;
    eventually(
        [&] {
            // "widget <name> <x> <y> <width> <height> <focused|unfocused>"
            const QList<QByteArray> words = dock.ask("widget " + name, "widget " + name).trimmed().split(' ');
            if (words.size() != 7)
                return false;
            const QRect area(words[2].toInt(), words[3].toInt(), words[4].toInt(), words[5].toInt());
            if (area.isEmpty())
                return false;
            shown = ShownWidget{area.center(), words[6] == "focused"};
            return true;
        },
        timeoutMs);
    return shown;
}

// Clicks, gives the dock 300 ms and asks again, until the field itself reports the focus. A click
// that came too early is therefore repeated, while a field that already has the focus is not
// clicked at all.
bool clickIntoField(X11Session& session, SessionProgram& dock, const QByteArray& name, int timeoutMs)
{
    return eventually(
        [&] {
            const std::optional<ShownWidget> field = shownWidget(dock, name, timeoutMs);
            if (!field)
                return false;
            if (field->focused)
                return true;
            session.click(field->centre);
            eventually([] { return false; }, 300);
            return false;
        },
        timeoutMs);
}

// Writes into the applications folder below the program's XDG_DATA_HOME. Returns the path for
// startPinnedWithWidget(), or an empty string when the file could not be written completely.
QString writeDesktopEntry(SessionProgram& dock, const QString& id, const QByteArray& entry)
{
    const QString applications = dock.homeFolder() + QStringLiteral("/data/applications");
    const QString path = applications + QLatin1Char('/') + id + QStringLiteral(".desktop");
    QFile file(path);
    if (!QDir().mkpath(applications) || !file.open(QIODevice::WriteOnly) || file.write(entry) != entry.size())
        return {};
    return path;
}

bool startPinnedWithWidget(SessionProgram& dock, const QString& entryPath, const QString& widget)
{
    // Cuts off only the last suffix: "org.example.App.desktop" gives "org.example.App", where
    // baseName() would give "org".
    const QString id = QFileInfo(entryPath).completeBaseName();
    const QJsonObject configurations{{id, QJsonObject{{QStringLiteral("widget"), widget}}}};
    const QVariantMap preferences{{"onboarding.automaticDockImportCompleted", true},
                                  {"onboarding.folderImportCompleted", true},
                                  {"dock.pinnedApps", QStringList{QUrl::fromLocalFile(entryPath).toString()}},
                                  {"dock.itemConfigurations", QJsonDocument(configurations).toJson(QJsonDocument::Compact)}};
    // Has to come before start(), which decides there whether to add --simulated-desktop.
    dock.useDesktopApplications();
    return writeDockPreferences(dock.homeFolder(), R"({"magnification":false})", preferences)
        && dock.start(QStringLiteral(MORVICK_BINARY));
}

// A control that the answer does not name gives an empty rectangle.
QRect widgetControl(SessionProgram& dock, const QString& key, const QString& name)
{
    return answerRects(dock.ask("widget-controls " + key.toUtf8(), "widget-controls")).value(name);
}

// Waits until two readings in a row, 150 ms apart, agree, so that a click does not aim at a
// control that is still moving. Gives an empty rectangle if that does not happen in time.
QRect steadyWidgetControl(SessionProgram& dock, const QString& key, const QString& name, int timeoutMs)
{
    QRect control, before;
    const bool steady = eventually(
        [&] {
            eventually([] { return false; }, 150);
            // Moves the last reading to before and stores the new one. In the first round before
            // is empty, so at least two readings are needed.
            before = std::exchange(control, widgetControl(dock, key, name));
            return !control.isEmpty() && control == before;
        },
        timeoutMs);
    return steady ? control : QRect();
}

// Presses the control and tells whether its symbol visibly shrinks or fades. Once the button has
// gone down it stays down, whatever the result, and the caller must release it. resting may be
// null; otherwise it receives the picture from before the press.
bool holdSinks(X11Session& session, SessionProgram& dock, const QRect& control, QImage* resting)
{
    session.roundTrip();
    if (!session.syncWindowManager() || !dock.sync())
        return false;
    // The pointer gets there before the first picture is taken, so a hover effect is in both
    // pictures and does not count as a change.
    approach(session, control.center());
    if (!dock.sync())
        return false;
    std::optional<QImage> atRest;
    // Without any ink at rest there is nothing to compare with.
    if (!eventually([&] { return (atRest = session.screenImage(control)).has_value(); }) || symbolInk(*atRest) == 0)
        return false;
    if (resting)
        *resting = *atRest;
    session.pressButton(1);
    return eventually([&] {
        const std::optional<QImage> held = session.screenImage(control);
        // The ink must fall by more than a tenth: from 5000 at rest to below 4500. Small
        // differences in drawing do not pass.
        return held && symbolInk(*held) < symbolInk(*atRest) * 0.9;
    }, changeTimeoutMs);
}

// Measures how much of a picture differs from its surface, for which the top left pixel stands, so
// the symbol must not reach into that corner. On a white surface a pixel of 205,245,255 adds 50 +
// 10 + 0 = 60. A null or plain image gives 0.
qint64 symbolInk(const QImage& image)
{
    if (image.isNull())
        return 0;
    const QRgb surface = image.pixel(0, 0);
    qint64 ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            ink += std::abs(qRed(pixel) - qRed(surface)) + std::abs(qGreen(pixel) - qGreen(surface))
                + std::abs(qBlue(pixel) - qBlue(surface));
        }
    return ink;
}

// Replaces both preference files as a whole, so anything stored there before is lost. Call it
// before the program starts.
bool writeDockPreferences(const QString& home, const QByteArray& json, const QVariantMap& more)
{
    // The first-run window would take the keyboard and cover the desktop: these
    // runs are a user's who has finished it.
    PlistDictionary domain{{QStringLiteral("onboarding.completed.v1"), PlistValue(true)}};
    // Empty json leaves the key out altogether rather than storing an empty value.
    if (!json.isEmpty())
        domain.insert(QStringLiteral("dock.preferences"), PlistValue(json));
    // Comes last, so these entries win over the ones above.
    for (auto it = more.cbegin(); it != more.cend(); ++it)
        domain.insert(it.key(), PlistValue::fromVariant(it.value()));
    const Result<QByteArray> bytes = serializePropertyList(PlistValue(domain), PlistFormat::Xml);
    if (!bytes)
        return false;
    // Where either desktop's dock reads them.
    for (const QString& path : {SessionProgram::preferencesFile(home), SessionProgram::desktopPreferencesFile(home)}) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(*bytes) != bytes->size())
            return false;
    }
    return true;
}

// Splits "state a=1 b=x=y" into a with "1" and b with "x=y", since only the first equals sign
// counts. Words without a key before the sign, such as the leading "state", are skipped. A value
// cannot contain a space.
QMap<QString, QString> answerFields(const QByteArray& line)
{
    QMap<QString, QString> fields;
    for (const QByteArray& word : line.split(' ')) {
        const qsizetype equals = word.indexOf('=');
        if (equals > 0)
            fields.insert(QString::fromUtf8(word.left(equals)), QString::fromUtf8(word.mid(equals + 1)));
    }
    return fields;
}

QMap<QString, QString> dockState(SessionProgram& dock) { return answerFields(dock.ask("state", "state")); }

QString widgetTileValue(SessionProgram& dock, const QString& key)
{
    // Values arrive percent-encoded, which lets them contain spaces: "10%20km" becomes "10 km". An
    // unknown key gives an empty string.
    return QUrl::fromPercentEncoding(answerFields(dock.ask("widget-values", "widget-values")).value(key).toUtf8());
}

// Keeps the fields whose value has four parts: "a=10,20,48,48" gives a rectangle at 10,20 of size
// 48x48. Others are left out, and a part that is not a number counts as 0.
QMap<QString, QRect> answerRects(const QByteArray& line)
{
    QMap<QString, QRect> rects;
    const QMap<QString, QString> fields = answerFields(line);
    for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
        const QStringList parts = it.value().split(QLatin1Char(','));
        if (parts.size() == 4)
            rects.insert(it.key(), QRect(parts[0].toInt(), parts[1].toInt(), parts[2].toInt(), parts[3].toInt()));
    }
    return rects;
}

QMap<QString, QRect> dockTiles(SessionProgram& dock) { return answerRects(dock.ask("tiles", "tiles")); }

// Reads the tiles twice, 300 ms apart, until both readings agree, which means that no animation is
// moving them. If they never settle, the last reading is returned, not an empty map.
QMap<QString, QRect> steadyTiles(SessionProgram& dock)
{
    QMap<QString, QRect> tiles;
    eventually(
        [&] {
            const QMap<QString, QRect> before = dockTiles(dock);
            eventually([] { return false; }, 300);
            tiles = dockTiles(dock);
            return tiles == before;
        },
        changeTimeoutMs);
    return tiles;
}

// Reads the file of the real desktop's dock, not the simulated one. nullopt means that the file,
// the key or the item is missing; an item without a note gives an empty string.
std::optional<QString> storedItemNote(const SessionProgram& dock, const QString& id)
{
    const Result<PlistValue> domain = readPropertyListFile(SessionProgram::desktopPreferencesFile(dock.homeFolder()));
    if (!domain)
        return std::nullopt;
    const auto bytes = domain->toDictionary().value_or(PlistDictionary{}).value(QStringLiteral("dock.itemConfigurations")).toData();
    if (!bytes)
        return std::nullopt;
    const QJsonValue item = QJsonDocument::fromJson(*bytes).object().value(id);
    return item.isObject() ? std::optional(item.toObject().value(QLatin1String("note")).toString()) : std::nullopt;
}

// A missing key reads as an empty string, so waiting for an empty value also succeeds when the key
// is not there.
bool stateReaches(SessionProgram& dock, const char* key, const QString& value, int timeoutMs)
{
    return eventually([&] { return dockState(dock).value(QLatin1String(key)) == value; }, timeoutMs);
}

// Comes down from 96 pixels above in steps of 12, pausing 40 ms after each, and ends exactly on
// the point. The program thus sees a moving pointer instead of a single jump.
void approach(X11Session& session, QPoint at)
{
    for (int step = 8; step >= 0; --step) {
        session.movePointer(at - QPoint(0, step * 12));
        eventually([] { return false; }, 40);
    }
}

// state holds the last answer even when the wait fails, so a test can report what it saw.
bool restUntil(X11Session& session, SessionProgram& dock, QPoint at,
               const std::function<bool(const QMap<QString, QString>&)>& reached, QMap<QString, QString>& state)
{
    int nudge = 0;
    return eventually([&] {
        state = dockState(dock);
        if (reached(state))
            return true;
        // Alternates between one pixel to the right and the point itself, so the program keeps
        // receiving motion events while the pointer practically rests.
        session.movePointer(at + QPoint(++nudge % 2, 0));
        return false;
    }, changeTimeoutMs);
}

} // namespace morvick::e2e
