/*
 * Checks the dock against real programs and hand-made windows on a private X display with a window
 * manager. The fixture writes desktop entries and icons into a temporary data folder, starts the
 * dock on them and asks it over a text channel for its tiles, menus and alerts. Clicks, keys and
 * commands go in, and the results are read both from the dock's answers and from window properties
 * on the X server. As dock, window manager and programs run apart from each other, nearly each
 * result is polled, and a sync comes before checks that something did not happen.
 */
#include "e2e/X11Harness.h"
#include "support/PrivateBus.h"

#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>

using namespace morvick;
using namespace morvick::e2e;

namespace {

// Starting under the sanitizers, and programs starting on a loaded machine,
// take a while.
constexpr int applicationsStartTimeoutMs = 30000;
constexpr int applicationsChangeTimeoutMs = 20000;
// The dock names an application by its entry file without the .desktop ending, so SetUp derives
// the file name from this id and the tests ask for the tile by it.
constexpr const char* terminalId = "morvick.test.Terminal";

// One word of the dock's app-tiles answer, taken apart by parseTiles(). The colour is kept as hex
// digits without the leading #.
struct DockTile {
    bool running = false;
    QString badge;
    QPoint centre;
    QString colour;
};

// "tiles <id>=<running|stopped>,<badge>@<x>,<y>#<rrggbb> …"
QHash<QString, DockTile> parseTiles(const QByteArray& line)
{
    QHash<QString, DockTile> tiles;
    const QList<QByteArray> words = line.split(' ');
    // The first word is the name of the answer itself, so the tiles start at index 1.
    for (qsizetype i = 1; i < words.size(); ++i) {
        const QString word = QString::fromUtf8(words.at(i));
        // The first = ends the id, while @ and # are looked for from the end, so a badge that
        // contains one of them does not split the word early. For "a.b=running,5@640,770#c81e1e"
        // the positions are 3, 13 and 21, which gives the state "running,5", the centre "640,770"
        // and the colour "c81e1e".
        const qsizetype equals = word.indexOf(QLatin1Char('=')), at = word.lastIndexOf(QLatin1Char('@')),
                        hash = word.lastIndexOf(QLatin1Char('#'));
        // A separator that is missing has position -1, which fails one of these comparisons, so an
        // incomplete word is left out and not half read.
        if (equals < 0 || at < equals || hash < at)
            continue;
        const QStringList state = word.mid(equals + 1, at - equals - 1).split(QLatin1Char(','));
        const QStringList centre = word.mid(at + 1, hash - at - 1).split(QLatin1Char(','));
        DockTile tile;
        // value() gives an empty string past the end of the list, so a tile without a badge or
        // with a short centre is still read, with "" or 0 in that place.
        tile.running = state.value(0) == QLatin1String("running");
        tile.badge = state.value(1);
        tile.centre = QPoint(centre.value(0).toInt(), centre.value(1).toInt());
        tile.colour = word.mid(hash + 1);
        tiles.insert(word.left(equals), tile);
    }
    return tiles;
}

bool reddish(const QString& colour)
{
    const QColor c(QLatin1Char('#') + colour);
    // The red test icon is (200, 30, 30), so the limits leave 50 of red and 60 of green and blue
    // for scaling and blending on the tile. An empty or malformed colour is invalid and counts as
    // not red.
    return c.isValid() && c.red() > 150 && c.green() < 90 && c.blue() < 90;
}

// A client of the display with a connection of its own, as another program has.
class OwnClient {
public:
    // xcb_connect() never returns null. A failed connection is an object in an error state, which
    // still has to be passed to xcb_disconnect(), as the destructor does.
    explicit OwnClient(const QString& display)
        : m_connection(xcb_connect(display.toLatin1().constData(), nullptr))
    {
        if (!xcb_connection_has_error(m_connection))
            m_screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
    }
    // When the connection closes, the server destroys the windows and pixmaps made through it and
    // drops its selections, so none of them needs cleaning up one by one.
    ~OwnClient() { xcb_disconnect(m_connection); }
    OwnClient(const OwnClient&) = delete;
    OwnClient& operator=(const OwnClient&) = delete;

    // The window id stays 0 when the display had no screen to offer, so one check covers both the
    // connection and the window.
    bool connected() const { return m_window != 0 && !xcb_connection_has_error(m_connection); }
    // Whether the server has closed this client's connection.
    bool ended()
    {
        // xcb notices a closed connection when it uses the socket. Asking for the input focus
        // forces a round trip, so a client that was just killed is seen as ended at this call. The
        // reply itself is of no interest and may be null, which free() accepts.
        if (!xcb_connection_has_error(m_connection))
            std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
        return xcb_connection_has_error(m_connection) != 0;
    }
    xcb_atom_t atom(const char* name)
    {
        // The 0 asks the server to create the atom if it does not exist yet. Waiting for the reply
        // makes this a round trip; without a reply the result is XCB_ATOM_NONE.
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, quint16(std::strlen(name)), name), nullptr);
        const xcb_atom_t value = reply ? reply->atom : XCB_ATOM_NONE;
        std::free(reply);
        return value;
    }
    void setProperty(xcb_atom_t property, xcb_atom_t type, quint8 format, const void* data, quint32 items)
    {
        // `items` counts units of `format` bits, not bytes: one process id is format 32 with 1
        // item, and a 30-byte class is format 8 with 30 items.
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_window, property, type, format, items, data);
        xcb_flush(m_connection);
    }

protected:
    // Its window, shown to the window manager or not.
    void makeWindow(bool shown, quint32 eventMask)
    {
        // Without a screen m_window stays 0, which connected() reports to the test.
        if (!m_screen)
            return;
        m_window = xcb_generate_id(m_connection);
        // The server reads these values in the order of the mask bits, lowest first, so the
        // background pixel must stand before the event mask.
        const quint32 values[] = {m_screen->white_pixel, eventMask};
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, m_screen->root, 260, 180, 220, 140, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, m_screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK,
                          values);
        if (shown)
            xcb_map_window(m_connection, m_window);
        xcb_flush(m_connection);
    }

    xcb_connection_t* m_connection;
    const xcb_screen_t* m_screen = nullptr;
    xcb_window_t m_window = 0;
};

// The tests fill this with designated initialisers, which C++ accepts only in declaration order,
// so the order of these members matters to them.
struct StandInOptions {
    quint32 pid = 0;    // _NET_WM_PID when not 0
    QByteArray machine; // WM_CLIENT_MACHINE when given
    QColor iconColour;  // a WM_HINTS icon pixmap of this colour when valid
};

// A program whose window names no process (as a remote program's, or one
// that sets no _NET_WM_PID): the dock lists it under a stand-in id. It hears
// what the window manager asks of its window.
class StandInClient final : public OwnClient {
public:
    StandInClient(const QString& display, const QByteArray& wmClass, const QByteArray& title,
                  const StandInOptions& options = {})
        : OwnClient(display)
    {
        if (!m_screen)
            return;
        m_protocols = atom("WM_PROTOCOLS");
        m_deleteWindow = atom("WM_DELETE_WINDOW");
        // Made unmapped on purpose: the window manager and the dock should find the properties
        // below complete when the window first shows.
        makeWindow(false, XCB_EVENT_MASK_STRUCTURE_NOTIFY);
        // WM_CLASS holds two strings, the instance and the class, each ended by a zero byte.
        // Callers therefore pass an explicit length, since a plain C string would stop at the
        // first zero: "morvickstandin" and "MorvickStandIn" take 14 + 1 + 14 + 1 = 30 bytes.
        setProperty(XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, wmClass.constData(), quint32(wmClass.size()));
        setProperty(XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, title.constData(), quint32(title.size()));
        // By listing WM_DELETE_WINDOW the window says that it wants to be asked to close, and the
        // request then arrives as a message that askedToClose() can see.
        setProperty(m_protocols, XCB_ATOM_ATOM, 32, &m_deleteWindow, 1);
        if (options.pid != 0)
            setProperty(atom("_NET_WM_PID"), XCB_ATOM_CARDINAL, 32, &options.pid, 1);
        if (!options.machine.isEmpty())
            setProperty(XCB_ATOM_WM_CLIENT_MACHINE, XCB_ATOM_STRING, 8, options.machine.constData(),
                        quint32(options.machine.size()));
        if (options.iconColour.isValid()) {
            const xcb_pixmap_t icon = xcb_generate_id(m_connection);
            xcb_create_pixmap(m_connection, m_screen->root_depth, icon, m_screen->root, 32, 32);
            const xcb_gcontext_t gc = xcb_generate_id(m_connection);
            // The alpha byte is dropped and the rest is used directly as a pixel of the root's
            // depth, so (30, 200, 30) becomes 0x1ec81e. This relies on a display whose pixels are
            // laid out as red, green, blue.
            const quint32 foreground = options.iconColour.rgb() & 0xffffffu;
            xcb_create_gc(m_connection, gc, icon, XCB_GC_FOREGROUND, &foreground);
            const xcb_rectangle_t all{0, 0, 32, 32};
            xcb_poly_fill_rectangle(m_connection, icon, gc, 1, &all);
            // The graphics context has done its work, but the pixmap must live on because the
            // hints name it. It goes when the connection closes.
            xcb_free_gc(m_connection, gc);
            // ICCCM WM_HINTS with only its icon pixmap.
            const quint32 hints[9] = {1u << 2, 0, 0, icon, 0, 0, 0, 0, 0};
            // The property is nine 32-bit fields. Bit 2 of the first, the flags, marks the icon
            // pixmap as valid, and the pixmap's id stands in the fourth.
            setProperty(XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32, hints, 9);
        }
        // Mapping comes last, after the properties, and the flush sends it without waiting for a
        // reply.
        xcb_map_window(m_connection, m_window);
        xcb_flush(m_connection);
    }

    // Whether the window manager has asked the window to close (WM_DELETE_WINDOW).
    bool askedToClose()
    {
        // Takes in whatever has arrived and returns without blocking, so it can be polled.
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
            // The top bit of the type marks an event that another client sent with SendEvent, as
            // window managers do with close requests. It is masked off before the comparison.
            if ((event->response_type & ~0x80) == XCB_CLIENT_MESSAGE) {
                const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event);
                // The answer is kept in a member because an event can be taken from the queue
                // once; later calls must still say yes.
                m_askedToClose = m_askedToClose
                                 || (message->type == m_protocols && message->data.data32[0] == m_deleteWindow);
            }
            std::free(event);
        }
        return m_askedToClose;
    }

private:
    xcb_atom_t m_protocols = XCB_ATOM_NONE;
    xcb_atom_t m_deleteWindow = XCB_ATOM_NONE;
    bool m_askedToClose = false;
};

// The desktop's settings manager: owns _XSETTINGS_S0 and publishes the icon
// theme in its _XSETTINGS_SETTINGS, as a settings daemon does.
class XSettingsManager final : public OwnClient {
public:
    explicit XSettingsManager(const QString& display)
        : OwnClient(display)
    {
        makeWindow(false, XCB_EVENT_MASK_NO_EVENT);
        if (m_window == 0)
            return;
        // The selection belongs to this window and falls free when the connection closes, so the
        // manager lasts as long as the object.
        xcb_set_selection_owner(m_connection, m_window, atom("_XSETTINGS_S0"), XCB_CURRENT_TIME);
        xcb_flush(m_connection);
    }
    void publishIconTheme(const QByteArray& theme)
    {
        // Little endian, serial, one string setting.
        const QByteArray name("Net/IconThemeName");
        // Byte order 0, which stands for least significant byte first, and three bytes of padding.
        // The numbers appended below are copied as the machine holds them, so the header is true
        // on a little-endian machine.
        QByteArray value("\0\0\0\0", 4);
        auto card32 = [&value](quint32 v) { value.append(reinterpret_cast<const char*>(&v), 4); };
        // Fills text up to a multiple of four bytes, and adds nothing when it already is one.
        // "Net/IconThemeName" has 17 bytes and gets 3 zeros, and "morvick-red" has 11 and gets 1.
        auto padded = [&value](const QByteArray& text) { value.append(text).append(QByteArray((4 - text.size() % 4) % 4, '\0')); };
        // A higher serial with each call tells readers that the settings have changed. The same
        // number is written again further down as the serial of the one setting.
        card32(++m_serial);
        card32(1);
        // Type 1 is a string setting, followed by one unused byte that keeps the fields aligned.
        value.append(char(1)).append(char(0));
        const quint16 nameLength = quint16(name.size());
        // The length is that of the bare name, 17, without its padding; a reader works out the
        // padding itself. The length of the theme's name below follows the same rule.
        value.append(reinterpret_cast<const char*>(&nameLength), 2);
        padded(name);
        card32(m_serial);
        card32(quint32(theme.size()));
        padded(theme);
        const xcb_atom_t settings = atom("_XSETTINGS_SETTINGS");
        // The whole block is replaced in one request, so a reader cannot meet half of a new theme.
        // Programs that watch the window are told of the property change.
        setProperty(settings, settings, 8, value.constData(), quint32(value.size()));
    }

private:
    quint32 m_serial = 0;
};

// Shared ground of the tests below: the X session, a data folder with the terminal's desktop
// entry, and the programs started by a test. startProgram() records each process and TearDown ends
// them while the session still exists. Tests prepare the folder, call startDock(), and then wait
// with the helpers, which poll the dock or the X server.
struct X11Applications : ::testing::Test {
    std::unique_ptr<X11Session> session;
    QTemporaryDir data;
    QString entryPath;
    QList<QProcess*> programs;

    void SetUp() override
    {
        if (const std::optional<QString> missing = X11Session::unavailable())
            GTEST_SKIP() << missing->toStdString();
        // Both programs are checked here so that a machine without them skips the tests and does
        // not fail in the middle of one.
        for (const char* program : {"xterm", "xclock"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty())
                GTEST_SKIP() << program << " is not installed";
        QString error;
        session = X11Session::start(QSize(1280, 800), {}, &error);
        ASSERT_TRUE(session) << error.toStdString();
        // The terminal's entry, with an icon of its own.
        QDir().mkpath(data.filePath("applications"));
        // One flat colour makes the icon recognisable from the tile's reported colour alone, and
        // reddish() is tuned to it.
        QImage icon(64, 64, QImage::Format_ARGB32);
        icon.fill(QColor(200, 30, 30));
        ASSERT_TRUE(icon.save(data.filePath("terminal.png")));
        entryPath = data.filePath(QStringLiteral("applications/%1.desktop").arg(QLatin1String(terminalId)));
        QFile entry(entryPath);
        ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
        // StartupWMClass=XTerm ties xterm windows to this entry by their class, so also an xterm
        // that the dock did not start counts as this application.
        entry.write("[Desktop Entry]\nType=Application\nName=Test Terminal\nExec=xterm -title morvick-terminal\n"
                    "StartupWMClass=XTerm\nCategories=System;TerminalEmulator;\nIcon="
                    + data.filePath("terminal.png").toUtf8() + "\n");
    }

    void TearDown() override
    {
        // SIGKILL and not SIGTERM, because one of the tests starts a process that ignores the
        // latter. Waiting before the delete reaps the process, and a program that has already
        // ended returns from the wait at once.
        for (QProcess* program : std::as_const(programs)) {
            program->kill();
            program->waitForFinished(5000);
            delete program;
        }
    }

    // A program of the session started by the test itself.
    QProcess* startProgram(const QString& program, const QStringList& arguments)
    {
        auto* process = new QProcess;
        process->setProcessEnvironment(session->environment(data.path()));
        process->start(program, arguments);
        // Recorded before the start is checked, so TearDown deletes the object even if the program
        // never came up.
        programs << process;
        EXPECT_TRUE(process->waitForStarted(10000));
        return process;
    }

    // Starts Morvick on the session's own applications (the test's entries
    // among them), with the terminal pinned when asked.
    bool startDock(SessionProgram& dock, bool pinTerminal)
    {
        return startDock(dock, pinTerminal ? QStringList{entryPath} : QStringList());
    }
    // The same with these entry files pinned, and these settings more.
    bool startDock(SessionProgram& dock, const QStringList& pinnedEntries, const QVariantMap& more = {})
    {
        dock.useDesktopApplications();
        // The test's folder comes before /usr/share, so its entries and icons win over installed
        // ones of the same name, while real programs' entries can still be found.
        dock.setEnvironment(QStringLiteral("XDG_DATA_DIRS"), data.path() + QStringLiteral(":/usr/share"));
        QVariantMap preferences{{"onboarding.automaticDockImportCompleted", true},
                                {"onboarding.folderImportCompleted", true}};
        // Inserting a map replaces keys that are already there, so a caller's setting wins over
        // the two above.
        preferences.insert(more);
        QStringList pinned;
        for (const QString& path : pinnedEntries)
            pinned.append(QUrl::fromLocalFile(path).toString());
        // With nothing to pin the key is left out altogether and no empty list is stored.
        if (!pinned.isEmpty())
            preferences.insert("dock.pinnedApps", pinned);
        // The settings are on disk before the program starts, and if they cannot be written it is
        // not started.
        return writeDockPreferences(dock.homeFolder(), {}, preferences) && dock.start(QStringLiteral(MORVICK_BINARY));
    }

    // Once this returns, the window manager and the dock have handled
    // everything that was on its way.
    bool settleWith(SessionProgram& dock)
    {
        // The order matters. The round trip puts the test's own requests on the server, the window
        // manager then works through them, the dock through what followed from that, and the last
        // sync covers what the dock in turn asked of the window manager.
        session->roundTrip();
        return session->syncWindowManager() && dock.sync() && session->syncWindowManager();
    }

    // Makes a program that notes what it was given (in `marker`, one a line)
    // the session's default handler of folders.
    bool installFolderHandler(const SessionProgram& dock, const QString& marker)
    {
        const QString script = data.filePath("files.sh");
        QFile file(script);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        // printf repeats its format for each argument, so several addresses give several lines.
        // The >> keeps what earlier calls wrote.
        file.write("#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" + QFile::encodeName(marker) + "'\n");
        // Closed before it is made executable, so the script is complete on disk and no longer
        // open for writing when it is run.
        file.close();
        if (!file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
            return false;
        QFile entry(data.filePath("applications/morvick.test.Files.desktop"));
        if (!entry.open(QIODevice::WriteOnly))
            return false;
        entry.write("[Desktop Entry]\nType=Application\nName=Test Files\nNoDisplay=true\nMimeType=inode/directory;\nExec="
                    + QFile::encodeName(script) + " %U\n");
        QDir().mkpath(dock.homeFolder() + QStringLiteral("/config"));
        QFile handlers(dock.homeFolder() + QStringLiteral("/config/mimeapps.list"));
        // write() gives -1 on failure, so the comparison covers that as well as an empty write.
        // The file objects flush what they hold when they are destroyed at the return.
        return handlers.open(QIODevice::WriteOnly)
               && handlers.write("[Default Applications]\ninode/directory=morvick.test.Files.desktop\n") > 0;
    }

    // The dock's windows, once the first one shows; none when it did not.
    QList<xcb_window_t> shownDockWindows(const SessionProgram& dock)
    {
        QList<xcb_window_t> windows;
        if (!eventually(
                [&] {
                    windows = session->clientsOf(dock.pid());
                    // Viewability is checked for the first window alone; the list returned is the
                    // one seen in that same poll.
                    return !windows.isEmpty() && session->isViewable(windows.first());
                },
                applicationsStartTimeoutMs))
            return {};
        return windows;
    }

    // A real compositing manager on the display, once it owns the screen;
    // null when it could not start.
    QProcess* startCompositor()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("xcompmgr")).isEmpty())
            return nullptr;
        QProcess* compositor = startProgram(QStringLiteral("xcompmgr"), {});
        // A compositing manager announces itself by owning this selection. Waiting for it matters
        // because a program started earlier could still find the screen uncomposited.
        const bool owns = eventually([&] {
            xcb_connection_t* c = session->connection();
            const xcb_atom_t selection = session->atom("_NET_WM_CM_S0");
            xcb_get_selection_owner_reply_t* owner
                = xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr);
            const bool owned = owner && owner->owner != XCB_NONE;
            std::free(owner);
            return owned;
        });
        // The process remains in `programs` in either case, so TearDown ends it also when null is
        // returned.
        return owns ? compositor : nullptr;
    }

    // The workspace shown now; -1 when the window manager does not say.
    qint64 currentWorkspace() const
    {
        const QList<quint32> current = session->cardinals(session->root(), "_NET_CURRENT_DESKTOP", XCB_ATOM_CARDINAL);
        // Widened to 64 bits so that -1 stays apart from each 32-bit workspace number.
        return current.isEmpty() ? -1 : qint64(current.first());
    }

    // The window of a program the test started, once it shows.
    xcb_window_t shownWindowOf(const QProcess* process)
    {
        // The program is matched by the process id its window names. After a timeout the result is
        // the window last seen, or 0 when there was none, which is why the callers check for 0
        // before they go on.
        xcb_window_t window = 0;
        eventually(
            [&] {
                const QList<xcb_window_t> windows = session->clientsOf(process->processId());
                window = windows.isEmpty() ? 0 : windows.first();
                return window != 0 && session->isViewable(window);
            },
            applicationsChangeTimeoutMs);
        return window;
    }

    // The titles of the terminal tile's Windows submenu, or of the windows
    // its preview card lists ("<window>=<title>").
    static QStringList windowsListed(SessionProgram& dock, const QByteArray& command)
    {
        // The answer repeats the command, then a space, then the entries with | between them, so
        // size + 1 characters are cut off.
        const QByteArray answer = dock.ask(command + ' ' + terminalId, command);
        const QString text = QString::fromUtf8(answer.mid(command.size() + 1));
        // Splitting an empty string would give a list with one empty title, so a tile without
        // windows is handled apart.
        return text.isEmpty() ? QStringList() : text.split(QLatin1Char('|'));
    }

    static QHash<QString, DockTile> tiles(SessionProgram& dock) { return parseTiles(dock.ask("app-tiles", "app-tiles")); }

    static bool waitForTile(SessionProgram& dock, const QString& id, const std::function<bool(const DockTile&)>& test,
                            int timeoutMs = applicationsChangeTimeoutMs)
    {
        return eventually(
            [&] {
                const auto all = tiles(dock);
                // A tile that is not there does not satisfy the test, so waiting for "not running"
                // also demands that the tile is present. Each poll asks the dock anew and judges
                // one consistent answer.
                return all.contains(id) && test(all.value(id));
            },
            timeoutMs);
    }

    // The client window of a process other than these.
    xcb_window_t windowOfAnotherProcess(const QList<qint64>& known)
    {
        // Returns the first match in the client list, so the result is definite only while a
        // single process outside `known` has a window. Windows that name no process are passed
        // over, and 0 means that none came in time.
        xcb_window_t found = 0;
        eventually(
            [&] {
                for (xcb_window_t window : session->clientList()) {
                    const QList<quint32> pid = session->cardinals(window, "_NET_WM_PID", XCB_ATOM_CARDINAL);
                    if (!pid.isEmpty() && !known.contains(qint64(pid.first()))) {
                        found = window;
                        return true;
                    }
                }
                return false;
            },
            applicationsChangeTimeoutMs);
        return found;
    }
};

// Follows one pinned terminal through its life as a tile: stopped, started from outside, started
// by a click, brought forward, badged, hidden and quit. A clock without an entry and a probe
// window with its own icon stand beside it. The steps build on each other, as `terminal` and
// `probe` are used again further down.
TEST_F(X11Applications, RealProgramsRunStartSwitchHideQuitAndCarryBadges)
{
    test::PrivateBus bus;
    SessionProgram dock(*session);
    // The bus serves the badge step alone, so without one the rest of the test still runs.
    if (bus.available())
        dock.setEnvironment(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
    ASSERT_TRUE(startDock(dock, true));
    const QList<xcb_window_t> dockWindows = shownDockWindows(dock);
    ASSERT_FALSE(dockWindows.isEmpty());

    // The pinned application shows with its own icon, stopped.
    ASSERT_TRUE(waitForTile(dock, terminalId, [](const DockTile& tile) { return !tile.running; },
                            applicationsStartTimeoutMs))
        << dock.output().toStdString();
    EXPECT_TRUE(reddish(tiles(dock).value(terminalId).colour)) << tiles(dock).value(terminalId).colour.toStdString();

    // Started and ended by someone else, its dot comes and goes.
    QProcess* outside = startProgram(QStringLiteral("xterm"), {QStringLiteral("-title"), QStringLiteral("outside")});
    EXPECT_TRUE(waitForTile(dock, terminalId, [](const DockTile& tile) { return tile.running; }));
    // The test's own xterm has to be gone before the click below, or the click would bring it
    // forward and start nothing.
    outside->terminate();
    EXPECT_TRUE(waitForTile(dock, terminalId, [](const DockTile& tile) { return !tile.running; }));

    // A click on the stopped one starts it.
    session->click(tiles(dock).value(terminalId).centre);
    EXPECT_TRUE(waitForTile(dock, terminalId, [](const DockTile& tile) { return tile.running; }));
    // The outside terminal has ended by now, so the dock is the one other process to leave out and
    // the window found belongs to the terminal just started.
    const xcb_window_t terminal = windowOfAnotherProcess({dock.pid()});
    ASSERT_NE(terminal, 0u);
    // Started with a startup notification of the dock's.
    {
        const QList<quint32> pid = session->cardinals(terminal, "_NET_WM_PID", XCB_ATOM_CARDINAL);
        ASSERT_FALSE(pid.isEmpty());
        // Linux keeps the environment a process was started with in this file, as NUL-separated
        // entries. That shows what the dock passed on, whatever the terminal changed later.
        QFile environment(QStringLiteral("/proc/%1/environ").arg(pid.first()));
        ASSERT_TRUE(environment.open(QIODevice::ReadOnly));
        const QList<QByteArray> variables = environment.readAll().split('\0');
        EXPECT_TRUE(std::any_of(variables.cbegin(), variables.cend(), [&](const QByteArray& variable) {
            return variable.startsWith("DESKTOP_STARTUP_ID=morvick-" + QByteArray::number(dock.pid()) + '-');
        }));
    }

    // A program without an entry shows as a running tile of its own.
    QProcess* clock = startProgram(QStringLiteral("xclock"), {});
    // A window without an entry gets an id made of a fixed prefix and its class name, which is how
    // the tests can name such tiles in advance.
    EXPECT_TRUE(waitForTile(dock, QStringLiteral("morvick-window-xclock"), [](const DockTile& tile) { return tile.running; }));
    ASSERT_TRUE(eventually([&] { return !session->clientsOf(clock->processId()).isEmpty(); }, applicationsChangeTimeoutMs));

    // A window with its own icon, whose process id is not this user's: shown
    // with that icon; its lying icon sizes past the real one are ignored.
    const xcb_window_t probe = session->createWindow(QRect(300, 200, 200, 150), QStringLiteral("probe"), nullptr, [this](xcb_window_t window) {
        // The two names take 12 bytes each and a zero byte each, 26 in all.
        session->setProperty(window, "WM_CLASS", XCB_ATOM_STRING, 8, QByteArray("morvickprobe\0MorvickProbe\0", 26));
        // The property is a row of icons, each with its width, its height and then its ARGB
        // pixels. The real one is 16 by 16, so 256 opaque pixels with green at 192 follow.
        QList<quint32> icon{16, 16};
        for (int i = 0; i < 256; ++i)
            icon << 0xff20c020u;
        // A second icon claims a width and height of 2147483647 but brings a single pixel. The
        // product does not fit in 32 bits, so a reader must check the size against the values left
        // before it uses it.
        icon << 0x7fffffffu << 0x7fffffffu << 0u;
        session->setProperty(window, "_NET_WM_ICON", XCB_ATOM_CARDINAL, 32,
                             QByteArray(reinterpret_cast<const char*>(icon.constData()), icon.size() * 4));
    });
    EXPECT_TRUE(waitForTile(dock, QStringLiteral("morvick-window-morvickprobe"), [](const DockTile& tile) {
        const QColor c(QLatin1Char('#') + tile.colour);
        return tile.running && c.green() > 150 && c.red() < 90;
    })) << dock.ask("app-tiles", "app-tiles").toStdString();

    // A click on the running one brings it forward (xclock takes no focus:
    // another window has it first).
    session->activate(probe);
    // The terminal must have lost the focus first, or the click below would prove nothing.
    ASSERT_TRUE(eventually([&] { return session->activeWindow() == probe; }, applicationsChangeTimeoutMs));
    session->click(tiles(dock).value(terminalId).centre);
    EXPECT_TRUE(eventually([&] { return session->activeWindow() == terminal; }, applicationsChangeTimeoutMs));

    // A count an application sends for its tile shows on it.
    if (bus.available()) {
        // The Unity launcher protocol is a broadcast signal: the first argument names the
        // application by its desktop entry and the second holds what changes. The count is sent
        // together with count-visible, which says that it is to be shown.
        QDBusMessage update = QDBusMessage::createSignal(QStringLiteral("/morvick/test"),
                                                         QStringLiteral("com.canonical.Unity.LauncherEntry"),
                                                         QStringLiteral("Update"));
        update << QStringLiteral("application://%1.desktop").arg(QLatin1String(terminalId))
               << QVariantMap{{QStringLiteral("count"), qint64(5)}, {QStringLiteral("count-visible"), true}};
        ASSERT_TRUE(bus.connection().send(update));
        EXPECT_TRUE(waitForTile(dock, terminalId, [](const DockTile& tile) { return tile.badge == QLatin1String("5"); }))
            << dock.ask("app-tiles", "app-tiles").toStdString();
    }

    // Hide iconifies its windows.
    dock.send(QByteArray("hide ") + terminalId);
    EXPECT_TRUE(eventually(
        [&] {
            const QList<quint32> state = session->cardinals(terminal, "WM_STATE", session->atom("WM_STATE"));
            // The first value of WM_STATE is the window's state under ICCCM: 0 withdrawn, 1
            // normal, 3 iconic. A missing property gives an empty list and keeps the poll going.
            return !state.isEmpty() && state.first() == 3;
        },
        applicationsChangeTimeoutMs));

    // Quit closes it, and its dot goes.
    dock.send(QByteArray("quit ") + terminalId);
    EXPECT_TRUE(eventually([&] { return !session->clientList().contains(terminal); }, applicationsChangeTimeoutMs));
    EXPECT_TRUE(waitForTile(dock, terminalId, [](const DockTile& tile) { return !tile.running; }));

    // A program without an entry that ends loses its dot (its tile may stay
    // among the recent applications).
    clock->terminate();
    EXPECT_TRUE(eventually(
        [&] {
            const auto all = tiles(dock);
            const QString id = QStringLiteral("morvick-window-xclock");
            return !all.contains(id) || !all.value(id).running;
        },
        applicationsChangeTimeoutMs));
    EXPECT_TRUE(dock.quit());
}

// Gives the dock a program that will not end by being asked. Quit must leave it running and tell
// the user, and Force Quit must go on to a signal that cannot be ignored.
TEST_F(X11Applications, AProgramThatStaysIsToldAndAForcedQuitEndsItEvenWhenItIgnoresTheRequest)
{
    SessionProgram dock(*session);
    ASSERT_TRUE(startDock(dock, false));

    // A program of this user that ignores SIGTERM, with a window that asks to
    // be told of a close and then keeps itself open.
    QProcess* stubborn = startProgram(QStringLiteral("sh"),
                                      {QStringLiteral("-c"), QStringLiteral("trap '' TERM; exec sleep 600")});
    // The shell replaces itself with sleep through exec, which keeps the process id, and an
    // ignored signal stays ignored across exec. So this id belongs to a sleep that SIGTERM does
    // not end.
    const quint32 pid = quint32(stubborn->processId());
    // The test makes the window, as sleep has none. Its _NET_WM_PID is what ties it to that
    // process, and nobody answers the close request, so the window stays open.
    session->createWindow(QRect(200, 150, 240, 160), QStringLiteral("stubborn"), nullptr, [&](xcb_window_t window) {
        session->setProperty(window, "WM_CLASS", XCB_ATOM_STRING, 8, QByteArray("morvickstubborn\0MorvickStubborn\0", 32));
        session->setProperty(window, "_NET_WM_PID", XCB_ATOM_CARDINAL, 32,
                             QByteArray(reinterpret_cast<const char*>(&pid), 4));
        const xcb_atom_t close = session->atom("WM_DELETE_WINDOW");
        session->setProperty(window, "WM_PROTOCOLS", XCB_ATOM_ATOM, 32,
                             QByteArray(reinterpret_cast<const char*>(&close), 4));
    });
    const QString id = QStringLiteral("morvick-window-morvickstubborn");
    ASSERT_TRUE(waitForTile(dock, id, [](const DockTile& tile) { return tile.running; }, applicationsStartTimeoutMs))
        << dock.ask("app-tiles", "app-tiles").toStdString();

    // Quit: the window stays, and the user is told so in an alert.
    dock.send(QByteArray("quit ") + id.toUtf8());
    EXPECT_TRUE(eventually([&] { return dock.ask("alert", "alert").contains("waiting for confirmation"); },
                           applicationsStartTimeoutMs))
        << dock.ask("alert", "alert").toStdString();
    session->pressKey(0xff0d); // Return: OK
    // The bare word "alert" is the dock's answer when no alert is shown.
    EXPECT_TRUE(eventually([&] { return dock.ask("alert", "alert").trimmed() == "alert"; }, applicationsChangeTimeoutMs));
    // The close request and the answered alert must not have cost the process its life before
    // Force Quit is tried.
    EXPECT_EQ(stubborn->state(), QProcess::Running);

    // Force Quit: SIGTERM is ignored, the kill signal that follows is not.
    dock.send(QByteArray("forcequit ") + id.toUtf8());
    EXPECT_TRUE(stubborn->waitForFinished(applicationsChangeTimeoutMs));
    // QProcess calls an end by a signal a CrashExit, so this tells the kill apart from an exit of
    // the program's own.
    EXPECT_EQ(stubborn->exitStatus(), QProcess::CrashExit);
    EXPECT_TRUE(dock.quit());
}

// Covers windows for which the dock has no process to signal. Quit turns into a close message and
// Force Quit into ending the client's connection at the server. The second half makes sure that a
// process id from another host is not taken for a local one.
TEST_F(X11Applications, AWindowWithoutAProcessIsAskedToCloseAndForceQuitEndsItsClient)
{
    SessionProgram dock(*session);
    ASSERT_TRUE(startDock(dock, false));
    // The client has a connection of its own because Force Quit ends the whole connection behind
    // the window, which must not be the one the test works through.
    StandInClient client(session->display(), QByteArray("morvickstandin\0MorvickStandIn\0", 30), "stand-in");
    ASSERT_TRUE(client.connected());
    const QString id = QStringLiteral("morvick-window-morvickstandin");
    ASSERT_TRUE(waitForTile(dock, id, [](const DockTile& tile) { return tile.running; }, applicationsStartTimeoutMs))
        << dock.ask("app-tiles", "app-tiles").toStdString();

    // Quit asks its window to close, politely; the client may stay.
    dock.send(QByteArray("quit ") + id.toUtf8());
    EXPECT_TRUE(eventually([&] { return client.askedToClose(); }, applicationsChangeTimeoutMs))
        << dock.ask("alert", "alert").toStdString();
    // Quit may ask and nothing more, so the connection must still stand after the close message
    // has arrived.
    EXPECT_FALSE(client.ended());

    // Force Quit ends the client through the server, and its dot goes.
    dock.send(QByteArray("forcequit ") + id.toUtf8());
    EXPECT_TRUE(eventually([&] { return client.ended(); }, applicationsChangeTimeoutMs))
        << dock.ask("alert", "alert").toStdString();
    EXPECT_TRUE(eventually(
        [&] {
            const auto all = tiles(dock);
            return !all.contains(id) || !all.value(id).running;
        },
        applicationsChangeTimeoutMs));

    // A window of another host names a process id that means nothing here,
    // though a process of this user has it: a stand-in, and no signal goes
    // to that process.
    QProcess* local = startProgram(QStringLiteral("sleep"), {QStringLiteral("600")});
    // The process id is a real one on this machine, so the foreign host name is the one hint that
    // it must not be used.
    StandInClient remote(session->display(), QByteArray("morvickremote\0MorvickRemote\0", 28), "remote",
                         {.pid = quint32(local->processId()), .machine = "far-away-host.invalid"});
    ASSERT_TRUE(remote.connected());
    const QString remoteId = QStringLiteral("morvick-window-morvickremote");
    ASSERT_TRUE(waitForTile(dock, remoteId, [](const DockTile& tile) { return tile.running; }))
        << dock.ask("app-tiles", "app-tiles").toStdString();
    dock.send(QByteArray("forcequit ") + remoteId.toUtf8());
    EXPECT_TRUE(eventually([&] { return remote.ended(); }, applicationsChangeTimeoutMs));
    // By the time the dock answers the sync it has worked through the command, so a signal sent by
    // mistake would be on its way before the process is looked at.
    ASSERT_TRUE(dock.sync());
    EXPECT_EQ(local->state(), QProcess::Running);
    EXPECT_TRUE(dock.quit());
}

// Three stages in the life of windows without an entry: one shows the icon from its hints, one
// passes to an entry installed while it is open, and one loses its process while its window
// remains.
TEST_F(X11Applications, WindowsWithoutAnEntryShowTheirHintedIconAreTakenOverByAnEntryInstalledAndGoWithTheirProcess)
{
    SessionProgram dock(*session);
    ASSERT_TRUE(startDock(dock, false));

    // A window with only an old-style icon, and no entry yet.
    StandInClient late(session->display(), QByteArray("morvicklate\0MorvickLate\0", 24), "late",
                       {.iconColour = QColor(30, 200, 30)});
    ASSERT_TRUE(late.connected());
    const QString standIn = QStringLiteral("morvick-window-morvicklate");
    EXPECT_TRUE(waitForTile(dock, standIn, [](const DockTile& tile) {
        // The icon is (30, 200, 30), so green above 150 and red below 90 is met by the window's
        // own icon and not by the terminal's red one.
        const QColor c(QLatin1Char('#') + tile.colour);
        return tile.running && c.green() > 150 && c.red() < 90;
    }, applicationsStartTimeoutMs)) << dock.ask("app-tiles", "app-tiles").toStdString();

    // Its application is installed: the window runs as that one now.
    {
        // The block closes the file, so the entry is complete on disk before the dock is polled
        // for it.
        QFile entry(data.filePath("applications/morvick.test.Late.desktop"));
        ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
        // The class MorvickLate is the second string in the window's WM_CLASS, which is what links
        // the open window to this entry.
        entry.write("[Desktop Entry]\nType=Application\nName=Late\nExec=true\nStartupWMClass=MorvickLate\n");
    }
    EXPECT_TRUE(waitForTile(dock, QStringLiteral("morvick.test.Late"), [](const DockTile& tile) { return tile.running; }))
        << dock.ask("app-tiles", "app-tiles").toStdString();
    EXPECT_TRUE(eventually([&] {
        const auto all = tiles(dock);
        // The old tile may still be listed, but it must not count as running, or one window would
        // appear under two applications.
        return !all.contains(standIn) || !all.value(standIn).running;
    }, applicationsChangeTimeoutMs)) << dock.ask("app-tiles", "app-tiles").toStdString();

    // A window whose process ends while the window stays: its dot goes, and
    // it does not come back as a window of its own at the next change.
    QProcess* owner = startProgram(QStringLiteral("sleep"), {QStringLiteral("600")});
    // The window belongs to the test's connection and just names the process, so it stays open
    // when sleep is killed.
    StandInClient lingering(session->display(), QByteArray("morvicklinger\0MorvickLinger\0", 28), "lingering",
                            {.pid = quint32(owner->processId())});
    ASSERT_TRUE(lingering.connected());
    const QString lingeringId = QStringLiteral("morvick-window-morvicklinger");
    ASSERT_TRUE(waitForTile(dock, lingeringId, [](const DockTile& tile) { return tile.running; }))
        << dock.ask("app-tiles", "app-tiles").toStdString();
    owner->kill();
    // Waiting also reaps the process. Until then its id would still exist as a zombie.
    ASSERT_TRUE(owner->waitForFinished(10000));
    EXPECT_TRUE(eventually([&] {
        const auto all = tiles(dock);
        return !all.contains(lingeringId) || !all.value(lingeringId).running;
    }, applicationsChangeTimeoutMs)) << dock.ask("app-tiles", "app-tiles").toStdString();
    // A new window makes the dock look at its windows again. Once its tile shows, that pass has
    // happened, so the check below cannot succeed merely by being too early.
    StandInClient next(session->display(), QByteArray("morvicknext\0MorvickNext\0", 24), "next");
    ASSERT_TRUE(waitForTile(dock, QStringLiteral("morvick-window-morvicknext"), [](const DockTile& tile) { return tile.running; }))
        << dock.ask("app-tiles", "app-tiles").toStdString();
    ASSERT_TRUE(dock.sync());
    const auto all = tiles(dock);
    EXPECT_TRUE(!all.contains(lingeringId) || !all.value(lingeringId).running) << dock.ask("app-tiles", "app-tiles").toStdString();
    EXPECT_TRUE(dock.quit());
}

// Builds two icon themes that differ in the colour of one icon, so the tile's colour tells which
// theme is in use. The settings manager names the red theme before the dock starts and the green
// one while it runs.
TEST_F(X11Applications, TilesShowTheIconThemeTheDesktopsSettingsManagerNamesAndFollowItsChange)
{
    // Two themes with the same icon, red in one and green in the other.
    for (const auto& [theme, colour] : {std::pair{"morvick-red", QColor(200, 30, 30)}, std::pair{"morvick-green", QColor(30, 200, 30)}}) {
        // Themes are looked up in the icons folder of each XDG data directory, and startDock()
        // puts this data folder among them.
        const QString folder = data.filePath(QStringLiteral("icons/%1").arg(QLatin1String(theme)));
        ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/64x64/apps")));
        QFile index(folder + QStringLiteral("/index.theme"));
        ASSERT_TRUE(index.open(QIODevice::WriteOnly));
        // A scalable folder from 16 to 512 matches the tile at a wide range of sizes, so the size
        // the dock asks for does not decide which theme's icon is found.
        index.write("[Icon Theme]\nName=" + QByteArray(theme) + "\nDirectories=64x64/apps\n\n[64x64/apps]\nSize=64\n"
                    "Type=Scalable\nMinSize=16\nMaxSize=512\n");
        QImage icon(64, 64, QImage::Format_ARGB32);
        icon.fill(colour);
        ASSERT_TRUE(icon.save(folder + QStringLiteral("/64x64/apps/morvick-test-themed.png")));
    }
    const QString themedPath = data.filePath("applications/morvick.test.Themed.desktop");
    {
        QFile entry(themedPath);
        ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
        entry.write("[Desktop Entry]\nType=Application\nName=Themed\nExec=xclock\nIcon=morvick-test-themed\n");
    }
    XSettingsManager manager(session->display());
    ASSERT_TRUE(manager.connected());
    // Published before the dock starts, so the first icon it loads must already come from this
    // theme.
    manager.publishIconTheme("morvick-red");

    SessionProgram dock(*session);
    ASSERT_TRUE(startDock(dock, QStringList{themedPath}));
    const QString id = QStringLiteral("morvick.test.Themed");
    EXPECT_TRUE(waitForTile(dock, id, [](const DockTile& tile) { return reddish(tile.colour); }, applicationsStartTimeoutMs))
        << dock.ask("app-tiles", "app-tiles").toStdString();

    // The user picks the other theme while the dock runs.
    manager.publishIconTheme("morvick-green");
    EXPECT_TRUE(waitForTile(dock, id, [](const DockTile& tile) {
        const QColor c(QLatin1Char('#') + tile.colour);
        return c.green() > 150 && c.red() < 90;
    })) << dock.ask("app-tiles", "app-tiles").toStdString();
    EXPECT_TRUE(dock.quit());
}

// The service and the marker file are the evidence here: the dock must go through the bus to start
// the application, and having no child process to watch must not look like a failed start.
TEST_F(X11Applications, AnApplicationStartedThroughDBusActivationOpensWithoutAnError)
{
    // An activatable service on the test's own session bus that notes each
    // activation it is asked for; its desktop entry says to start it so.
    QTemporaryDir services;
    const QString marker = data.filePath("activated");
    // The bus is given the folder for its service files. It is declared after the folder and so
    // goes first.
    test::PrivateBus bus(services.path());
    if (!bus.available())
        GTEST_SKIP() << "dbus-daemon or python3-dbusmock is not installed";
    const QString service = QStringLiteral("org.morvick.TestActivated");
    const QString script = data.filePath("activated.py");
    {
        QFile file(script);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The object is created before the bus name is claimed. The bus holds the activating call
        // until the name has an owner, so the object is then there to receive it.
        file.write("import sys, dbus, dbus.service\n"
                   "from dbus.mainloop.glib import DBusGMainLoop\n"
                   "from gi.repository import GLib\n"
                   "DBusGMainLoop(set_as_default=True)\n"
                   "bus = dbus.SessionBus()\n"
                   "class Application(dbus.service.Object):\n"
                   "    @dbus.service.method('org.freedesktop.Application', in_signature='a{sv}')\n"
                   "    def Activate(self, data):\n"
                   "        with open(sys.argv[1], 'a') as out:\n"
                   "            out.write('Activate\\n')\n"
                   "Application(bus, '/org/morvick/TestActivated')\n"
                   "name = dbus.service.BusName('org.morvick.TestActivated', bus)\n"
                   "GLib.MainLoop().run()\n");
        QFile serviceFile(services.filePath(service + QStringLiteral(".service")));
        ASSERT_TRUE(serviceFile.open(QIODevice::WriteOnly));
        // The interpreter comes from the bus helper, and the marker's path reaches the script as
        // its first argument.
        serviceFile.write("[D-BUS Service]\nName=" + service.toUtf8() + "\nExec=" + QFile::encodeName(bus.python()) + ' '
                          + QFile::encodeName(script) + ' ' + QFile::encodeName(marker) + "\n");
        // For D-Bus activation the entry's file name has to be the bus name, and the object path
        // is the same name with slashes for dots, as the script uses.
        QFile entry(data.filePath(QStringLiteral("applications/%1.desktop").arg(service)));
        ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
        // Exec=true would succeed without a trace, so a line in the marker proves that the bus was
        // used and the Exec line was not.
        entry.write("[Desktop Entry]\nType=Application\nName=Activated\nExec=true\nDBusActivatable=true\n");
    }
    SessionProgram dock(*session);
    dock.setEnvironment(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
    ASSERT_TRUE(startDock(dock, QStringList{data.filePath(QStringLiteral("applications/%1.desktop").arg(service))}));
    ASSERT_TRUE(waitForTile(dock, service, [](const DockTile&) { return true; }, applicationsStartTimeoutMs))
        << dock.ask("app-tiles", "app-tiles").toStdString();

    // A click asks the bus to start it: the service is activated, and no
    // error is shown for the process the dock never had.
    session->click(tiles(dock).value(service).centre);
    // Opened anew at each call, since another process writes the file. Before the first activation
    // there is no file and the result is empty.
    auto contents = [&] {
        QFile file(marker);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    EXPECT_TRUE(eventually([&] { return contents().contains("Activate"); }, applicationsStartTimeoutMs));
    EXPECT_TRUE(eventually([&] { return bus.connection().interface()->isServiceRegistered(service).value(); },
                           applicationsChangeTimeoutMs));
    // The sync lets the dock finish what followed from the start, so a late alert would show in
    // the next answer.
    ASSERT_TRUE(dock.sync());
    EXPECT_EQ(dock.ask("alert", "alert").trimmed(), QByteArray("alert"));
    EXPECT_TRUE(dock.quit());
}

// A click on a tile must follow its window to another workspace and must bring it back once
// hidden. After that, showing the entry in the file manager is tried twice, first with a file
// manager service on the bus and then without one, when the default handler of folders has to do.
TEST_F(X11Applications, ActivationSwitchesWorkspaceHiddenOnesComeBackAndTheFileManagerShowsItems)
{
    test::PrivateBus bus;
    if (!bus.available())
        GTEST_SKIP() << "dbus-daemon or python3-dbusmock is not installed";
    SessionProgram dock(*session);
    // The default handler of folders: a program that notes what it was given.
    const QString marker = data.filePath("opened");
    ASSERT_TRUE(installFolderHandler(dock, marker));
    dock.setEnvironment(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
    ASSERT_TRUE(startDock(dock, true));
    ASSERT_TRUE(waitForTile(dock, terminalId, [](const DockTile& tile) { return !tile.running; },
                            applicationsStartTimeoutMs))
        << dock.output().toStdString();

    // A terminal on the second workspace, started by someone else.
    session->switchToWorkspace(1);
    // The switch is a request to the window manager, so it is waited for; a terminal started too
    // early would open on the first workspace.
    ASSERT_TRUE(eventually([&] { return currentWorkspace() == 1; }, applicationsChangeTimeoutMs));
    startProgram(QStringLiteral("xterm"), {QStringLiteral("-title"), QStringLiteral("elsewhere")});
    ASSERT_TRUE(waitForTile(dock, terminalId, [](const DockTile& tile) { return tile.running; }));
    const xcb_window_t terminal = windowOfAnotherProcess({dock.pid()});
    ASSERT_NE(terminal, 0u);
    // Makes sure that the terminal really is on the second workspace, counted from 0, before the
    // test leaves it there.
    ASSERT_TRUE(eventually([&] { return session->cardinals(terminal, "_NET_WM_DESKTOP", XCB_ATOM_CARDINAL) == QList<quint32>{1}; },
                           applicationsChangeTimeoutMs));
    session->switchToWorkspace(0);
    ASSERT_TRUE(eventually([&] { return currentWorkspace() == 0; }, applicationsChangeTimeoutMs));

    // A click on its tile goes where it is and brings it forward.
    session->click(tiles(dock).value(terminalId).centre);
    // Both conditions are checked in one poll: changing the workspace without raising the window,
    // or the reverse, is not enough.
    EXPECT_TRUE(eventually([&] { return currentWorkspace() == 1 && session->activeWindow() == terminal; },
                           applicationsChangeTimeoutMs));

    // Hidden, it comes back at a click on its tile.
    auto windowState = [&] {
        const QList<quint32> state = session->cardinals(terminal, "WM_STATE", session->atom("WM_STATE"));
        return state.isEmpty() ? 0u : state.first();
    };
    dock.send(QByteArray("hide ") + terminalId);
    // State 3 is iconic, and the 1 waited for after the click is normal. A window without the
    // property reads as 0 here.
    ASSERT_TRUE(eventually([&] { return windowState() == 3; }, applicationsChangeTimeoutMs));
    session->click(tiles(dock).value(terminalId).centre);
    EXPECT_TRUE(eventually([&] { return windowState() == 1; }, applicationsChangeTimeoutMs));

    // Show in the file manager: the desktop's file manager selects the entry.
    const QString fileManager = QStringLiteral("org.freedesktop.FileManager1");
    const QString calls = data.filePath("file-manager.log");
    // The mock writes the calls it receives to the log given with -l, so the test reads the call's
    // name and arguments from that file.
    ASSERT_TRUE(bus.startMock({QStringLiteral("--session"), QStringLiteral("-l"), calls, fileManager,
                               QStringLiteral("/org/freedesktop/FileManager1"), fileManager},
                              fileManager));
    // The arguments of AddMethod are the interface, the method, its input and output signatures
    // and the code to run. "ass" is an array of strings and a string, and the two empty ones make
    // a method that returns nothing and does nothing.
    ASSERT_EQ(bus.call(fileManager, QStringLiteral("/org/freedesktop/FileManager1"),
                       QStringLiteral("org.freedesktop.DBus.Mock"), QStringLiteral("AddMethod"),
                       {fileManager, QStringLiteral("ShowItems"), QStringLiteral("ass"), QString(), QString()})
                  .type(),
              QDBusMessage::ReplyMessage);
    dock.send(QByteArray("reveal ") + terminalId);
    auto contents = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    EXPECT_TRUE(eventually([&] {
        const QByteArray logged = contents(calls);
        return logged.contains("ShowItems") && logged.contains(QByteArray(terminalId) + ".desktop");
    }, applicationsChangeTimeoutMs)) << contents(calls).toStdString();
    // The service took the request, so the folder handler must not have run as well.
    EXPECT_FALSE(QFile::exists(marker));

    // Without one, the entry's folder opens with the default handler of folders.
    ASSERT_TRUE(bus.stopMock(fileManager));
    dock.send(QByteArray("reveal ") + terminalId);
    EXPECT_TRUE(eventually([&] { return contents(marker).contains(QFile::encodeName(data.filePath("applications"))); },
                           applicationsChangeTimeoutMs))
        << contents(marker).toStdString();
    EXPECT_TRUE(dock.quit());
}

// The trash tile opens the file manager's own view of the Trash, not the
// folder that holds its files; emptying it asks first, Escape keeps it.
TEST_F(X11Applications, TheTrashTileOpensTheFileManagersTrashAndEmptyingAsksFirst)
{
    SessionProgram dock(*session);
    const QString marker = data.filePath("opened");
    ASSERT_TRUE(installFolderHandler(dock, marker));
    const QString trash = dock.homeFolder() + QStringLiteral("/data/Trash");
    ASSERT_TRUE(QDir().mkpath(trash + QStringLiteral("/files")) && QDir().mkpath(trash + QStringLiteral("/info")));
    // The folders are open to their owner alone, as a user's own trash is.
    for (const QString& folder : {trash, trash + QStringLiteral("/files"), trash + QStringLiteral("/info")})
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile thrown(trash + QStringLiteral("/files/old.txt"));
    ASSERT_TRUE(thrown.open(QIODevice::WriteOnly));
    thrown.close();
    ASSERT_TRUE(startDock(dock, false));
    ASSERT_FALSE(shownDockWindows(dock).isEmpty());
    QRect tile;
    ASSERT_TRUE(eventually([&] { return !(tile = dockTiles(dock).value(QStringLiteral("trash"))).isEmpty(); },
                           applicationsStartTimeoutMs))
        << dock.ask("tiles", "tiles").toStdString();
    // The dock may still be laying itself out when the tile first appears. The position is read
    // again once things are at rest, so that the click does not land beside it.
    settleWith(dock);
    tile = dockTiles(dock).value(QStringLiteral("trash"));
    auto opened = [&] {
        QFile file(marker);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    session->click(tile.center());
    EXPECT_TRUE(eventually([&] { return opened().contains("trash:///"); }, applicationsChangeTimeoutMs))
        << opened().toStdString();
    // The handler must be given the trash address and not the path of the folder on disk.
    EXPECT_FALSE(opened().contains(QFile::encodeName(trash)));

    // "Empty Trash…" from the tile's menu: the question comes first.
    const auto askToEmpty = [&] {
        settleWith(dock);
        tile = dockTiles(dock).value(QStringLiteral("trash")); // where it stands now
        session->click(tile.center(), 3);
        if (!stateReaches(dock, "menu", QStringLiteral("1"))) {
            ADD_FAILURE() << "no menu: " << dock.ask("state", "state").toStdString();
            return false;
        }
        // The menu has to be up and settled before keys are sent, or the first of them could go
        // elsewhere and the count of Down presses would be off.
        settleWith(dock);
        session->pressKey(0xff54); // Down: Open
        session->pressKey(0xff54); // Down: Empty Trash…
        session->pressKey(0xff0d); // Return
        return true;
    };
    // The question: a window of the dock's own that is none of its docks,
    // with the keyboard.
    const QList<xcb_window_t> docks = shownDockWindows(dock);
    // The dock's own panels are left out through the list taken before any alert, and the dialog
    // type then tells the question from the other windows of the process.
    const auto shownAlert = [&] {
        for (xcb_window_t window : session->shownWindowsOf(dock.pid())) {
            if (!docks.contains(window)
                && session->atoms(window, "_NET_WM_WINDOW_TYPE").contains(session->atom("_NET_WM_WINDOW_TYPE_DIALOG")))
                return window;
        }
        return xcb_window_t(0);
    };
    // Waits in two stages: first for the window, then for the focus. Each poll that finds the
    // alert without the keyboard asks for it again, because the Escape or Return that follows must
    // reach the alert.
    const auto alertShown = [&] {
        xcb_window_t alert = 0;
        const bool shown = eventually([&] { return (alert = shownAlert()) != 0; }, applicationsChangeTimeoutMs);
        return shown && eventually([&] {
            if (session->hasKeyboard(alert))
                return true;
            session->activate(alert);
            return false;
        }, applicationsChangeTimeoutMs);
    };
    // Escape is tried first, while the file is still there to be kept; the second round then
    // erases it.
    ASSERT_TRUE(askToEmpty());
    ASSERT_TRUE(alertShown());
    session->pressKey(0xff1b); // Escape: Cancel
    ASSERT_TRUE(eventually([&] { return shownAlert() == 0; }, applicationsChangeTimeoutMs));
    // Lets the dock finish before the file is looked for, so that an erasure set off by mistake
    // would have had its chance.
    settleWith(dock);
    EXPECT_TRUE(QFile::exists(thrown.fileName())) << "nothing is erased without a yes";
    ASSERT_TRUE(askToEmpty());
    ASSERT_TRUE(alertShown());
    session->pressKey(0xff0d); // Return: the first button, "Empty Trash"
    EXPECT_TRUE(eventually([&] { return !QFile::exists(thrown.fileName()); }, applicationsChangeTimeoutMs));
    EXPECT_TRUE(dock.quit());
}

// Checks that the tile gathers windows from separate processes, and one with no process id, and
// that picking a window by menu index or by window id raises that very window.
TEST_F(X11Applications, ATilesWindowsAreThoseOfEveryProcessItRunsAsAndTheOneChosenComesForward)
{
    SessionProgram dock(*session);
    dock.useDesktopApplications();
    dock.setEnvironment(QStringLiteral("XDG_DATA_DIRS"), data.path() + QStringLiteral(":/usr/share"));
    ASSERT_TRUE(writeDockPreferences(dock.homeFolder(), {},
                                     {{"dock.pinnedApps", QStringList{QUrl::fromLocalFile(entryPath).toString()}},
                                      {"onboarding.automaticDockImportCompleted", true},
                                      {"onboarding.folderImportCompleted", true}}));
    ASSERT_TRUE(dock.start(QStringLiteral(MORVICK_BINARY)));
    ASSERT_TRUE(waitForTile(dock, terminalId, [](const DockTile&) { return true; }, applicationsStartTimeoutMs))
        << dock.output().toStdString();

    // Two terminals, each a process of its own, and a window of the same
    // class that names no process.
    const xcb_window_t first = shownWindowOf(startProgram(
        QStringLiteral("xterm"), {QStringLiteral("-title"), QStringLiteral("first-terminal"), QStringLiteral("-geometry"),
                                  QStringLiteral("60x12+40+40")}));
    const xcb_window_t second = shownWindowOf(startProgram(
        QStringLiteral("xterm"), {QStringLiteral("-title"), QStringLiteral("second-terminal"),
                                  QStringLiteral("-geometry"), QStringLiteral("60x12+520+300")}));
    ASSERT_NE(first, 0u);
    ASSERT_NE(second, 0u);
    // The class alone links this window to the terminal's entry. The empty process id property
    // holds no value, so there is no process to go by.
    session->createWindow(QRect(300, 420, 240, 160), QStringLiteral("classed-window"), nullptr, [this](xcb_window_t w) {
        session->setProperty(w, "WM_CLASS", XCB_ATOM_STRING, 8, QByteArray("xterm\0XTerm\0", 12));
        session->setProperty(w, "_NET_WM_PID", XCB_ATOM_CARDINAL, 32, QByteArray());
    });

    QStringList titles;
    EXPECT_TRUE(eventually(
        [&] {
            // The list that ended the wait is kept, since its order is used below to work out the
            // index of a title in the submenu.
            titles = windowsListed(dock, "window-menu");
            return titles.size() == 3;
        },
        applicationsChangeTimeoutMs))
        << titles.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(titles.contains(QStringLiteral("first-terminal")));
    EXPECT_TRUE(titles.contains(QStringLiteral("second-terminal")));
    EXPECT_TRUE(titles.contains(QStringLiteral("classed-window")));

    // Choosing the window behind raises it.
    session->activate(second);
    ASSERT_TRUE(eventually([&] { return session->activeWindow() == second; }, applicationsChangeTimeoutMs));
    // The menu is addressed by position and not by title, so the index comes from the same list
    // the dock gave.
    dock.send("window-menu-choose " + QByteArray(terminalId) + ' '
              + QByteArray::number(titles.indexOf(QStringLiteral("first-terminal"))));
    EXPECT_TRUE(eventually([&] { return session->activeWindow() == first; }, applicationsChangeTimeoutMs));

    // A preview brings forward the very window it shows, not another of the
    // application's.
    const QStringList previews = windowsListed(dock, "window-previews");
    EXPECT_EQ(previews.size(), 3) << previews.join(QLatin1Char(',')).toStdString();
    // Each preview entry begins with the number of its window, which is also how the next command
    // names it.
    ASSERT_TRUE(previews.contains(QString::number(second) + QStringLiteral("=second-terminal")))
        << previews.join(QLatin1Char(',')).toStdString();
    // The first terminal is in front after the menu step, so with this order each of the three
    // choices has to change the active window.
    for (const xcb_window_t chosen : {second, first, second}) {
        dock.send("window-preview-focus " + QByteArray(terminalId) + ' ' + QByteArray::number(chosen));
        EXPECT_TRUE(eventually([&] { return session->activeWindow() == chosen; }, applicationsChangeTimeoutMs))
            << chosen;
    }
    EXPECT_TRUE(dock.quit());
}

// Hide and Quit act on the application, so they must reach all three processes behind the tile and
// not just the one that was used last.
TEST_F(X11Applications, HideAndQuitReachEveryTerminalTheTileGroups)
{
    SessionProgram dock(*session);
    ASSERT_TRUE(startDock(dock, true));
    ASSERT_TRUE(waitForTile(dock, terminalId, [](const DockTile&) { return true; }, applicationsStartTimeoutMs))
        << dock.output().toStdString();

    // Three terminals, each a process of its own, under the one tile.
    QList<xcb_window_t> terminals;
    // The windows are set off by 120 pixels each, at 40, 160 and 280 on both axes, so none covers
    // another completely.
    for (int i = 0; i < 3; ++i) {
        const xcb_window_t window = shownWindowOf(startProgram(
            QStringLiteral("xterm"), {QStringLiteral("-title"), QStringLiteral("grouped-%1").arg(i),
                                      QStringLiteral("-geometry"), QStringLiteral("40x8+%1+%1").arg(40 + 120 * i)}));
        ASSERT_NE(window, 0u);
        terminals << window;
    }
    // Waits until the dock itself knows the three windows. A command sent sooner could act on
    // fewer of them.
    ASSERT_TRUE(eventually([&] { return windowsListed(dock, "window-menu").size() == 3; }, applicationsChangeTimeoutMs))
        << windowsListed(dock, "window-menu").join(QLatin1Char(',')).toStdString();

    dock.send(QByteArray("hide ") + terminalId);
    for (const xcb_window_t window : std::as_const(terminals))
        EXPECT_TRUE(eventually(
            [&] {
                const QList<quint32> state = session->cardinals(window, "WM_STATE", session->atom("WM_STATE"));
                return !state.isEmpty() && state.first() == 3;
            },
            applicationsChangeTimeoutMs))
            << session->title(window).toStdString() << " not iconic";

    dock.send(QByteArray("quit ") + terminalId);
    for (const xcb_window_t window : std::as_const(terminals))
        EXPECT_TRUE(eventually([&] { return !session->clientList().contains(window); }, applicationsChangeTimeoutMs))
            << session->title(window).toStdString() << " still open";
    EXPECT_TRUE(waitForTile(dock, terminalId, [](const DockTile& tile) { return !tile.running; }));
    // Had one of the terminals refused to close, the dock would show an alert, so the bare answer
    // is part of the result.
    EXPECT_EQ(dock.ask("alert", "alert").trimmed(), QByteArray("alert"));
    EXPECT_TRUE(dock.quit());
}

// Run without and with a compositing manager: its windows tell the window
// manager their tile, and once the user has turned the minimiser on, a
// window the window manager iconifies flies into it.
struct X11Minimizing : X11Applications, ::testing::WithParamInterface<bool> {};

TEST_P(X11Minimizing, WindowsKnowTheirTileAndAnIconifiedOneFliesIntoIt)
{
    // The compositor runs before the dock starts, so the dock meets the display in its final
    // state. The parameter is false for the run without one, which then skips nothing here.
    if (GetParam() && !startCompositor())
        GTEST_SKIP() << "xcompmgr is not installed";
    SessionProgram dock(*session);
    ASSERT_TRUE(startDock(dock, {entryPath}, {{"minimizeIntoMorvick", true}}));
    ASSERT_TRUE(waitForTile(dock, terminalId, [](const DockTile&) { return true; }, applicationsStartTimeoutMs))
        << dock.output().toStdString();
    const xcb_window_t terminal = shownWindowOf(startProgram(
        QStringLiteral("xterm"), {QStringLiteral("-title"), QStringLiteral("to-minimise"), QStringLiteral("-geometry"),
                                  QStringLiteral("60x16+200+120")}));
    ASSERT_NE(terminal, 0u);
    ASSERT_TRUE(waitForTile(dock, terminalId, [](const DockTile& tile) { return tile.running; }));

    // The window carries its tile's rectangle.
    QRect told;
    // The property holds x, y, width and height on the screen. The tile's centre is asked for
    // afresh in each poll, because the dock shifts its tiles as it grows and passes on new
    // rectangles.
    EXPECT_TRUE(eventually(
        [&] {
            const QList<quint32> geometry = session->cardinals(terminal, "_NET_WM_ICON_GEOMETRY", XCB_ATOM_CARDINAL);
            if (geometry.size() != 4)
                return false;
            told = QRect(int(geometry[0]), int(geometry[1]), int(geometry[2]), int(geometry[3]));
            return told.contains(tiles(dock).value(terminalId).centre);
        },
        applicationsChangeTimeoutMs))
        << "told " << told.x() << ',' << told.y() << ' ' << told.width() << 'x' << told.height();

    // The window manager iconifies it (as its own button would): it flies
    // into the tile.
    session->iconify(terminal);
    EXPECT_TRUE(eventually(
        [&] {
            const QList<quint32> state = session->cardinals(terminal, "WM_STATE", session->atom("WM_STATE"));
            return !state.isEmpty() && state.first() == 3;
        },
        applicationsChangeTimeoutMs));
    // The spaces on both sides make this match the number 1 alone and not the beginning of 10 or
    // 12.
    EXPECT_TRUE(eventually([&] { return dock.ask("state", "state").contains(" flights=1 "); },
                           applicationsChangeTimeoutMs))
        << dock.ask("state", "state").toStdString();
    EXPECT_TRUE(dock.quit());
}

// Reads the preview's picture as counts of dark and light samples, first with the clock open and
// then minimised. Both times it must look like a clock's face, so an empty or evenly coloured
// picture fails.
TEST_P(X11Minimizing, APreviewShowsTheClocksFaceAndKeepsItMarkedOnceMinimised)
{
    if (GetParam() && !startCompositor())
        GTEST_SKIP() << "xcompmgr is not installed";
    SessionProgram dock(*session);
    ASSERT_TRUE(startDock(dock, false));
    ASSERT_FALSE(shownDockWindows(dock).isEmpty()) << dock.output().toStdString();
    const xcb_window_t clock = shownWindowOf(
        startProgram(QStringLiteral("xclock"), {QStringLiteral("-geometry"), QStringLiteral("220x220+300+160")}));
    ASSERT_NE(clock, 0u);
    const QString clockId = QStringLiteral("morvick-window-xclock");
    ASSERT_TRUE(waitForTile(dock, clockId, [](const DockTile& tile) { return tile.running; }));

    // "<window>=<shown|minimised>:<w>x<h>:<dark>:<light>" of the clock's window.
    const QByteArray key = QByteArray::number(clock) + '=';
    // The 24 characters cut off are the command's name, 23 long, and the space after it. A clock
    // that is not listed gives an empty string, which isFace() refuses.
    auto picture = [&] {
        for (const QByteArray& entry : dock.ask("window-preview-pictures " + clockId.toUtf8(), "window-preview-pictures")
                                           .mid(24)
                                           .split('|'))
            if (entry.startsWith(key))
                return QString::fromUtf8(entry.mid(key.size()));
        return QString();
    };
    // A face: mostly the white dial, with the dark ticks and hands on it.
    auto isFace = [](const QString& summary, const char* state) {
        // Four parts in order: state, size, dark count and light count. Asking for at least 3 dark
        // ones beside 400 light ones rules out a blank white picture.
        const QStringList parts = summary.split(QLatin1Char(':'));
        return parts.size() == 4 && parts[0] == QLatin1String(state) && parts[2].toInt() >= 3
               && parts[3].toInt() >= 400;
    };
    QString seen;
    EXPECT_TRUE(eventually(
        [&] {
            seen = picture();
            return isFace(seen, "shown");
        },
        applicationsChangeTimeoutMs))
        << seen.toStdString();

    session->iconify(clock);
    // An unmapped window has no contents on the server to read, so what the preview shows from
    // here on has to come from a picture taken before. That is why the open clock was checked
    // first.
    ASSERT_TRUE(eventually([&] { return !session->isViewable(clock); }, applicationsChangeTimeoutMs));
    EXPECT_TRUE(eventually(
        [&] {
            seen = picture();
            return isFace(seen, "minimised");
        },
        applicationsChangeTimeoutMs))
        << seen.toStdString();
    EXPECT_TRUE(dock.quit());
}

// Makes two runs of each test above, with false and true as the parameter, and names them after it
// so that a failure shows which kind of display it was.
INSTANTIATE_TEST_SUITE_P(Compositing, X11Minimizing, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "WithACompositor" : "WithoutACompositor";
                         });

// Moves a window across the dock's strip while another workspace is shown and checks that the dock
// leaves it alone there, then trims it as soon as the switch brings it to the front.
TEST_F(X11Applications, AtASwitchOfWorkspaceTheWindowInFrontThereIsKeptClearOfTheDock)
{
    SessionProgram dock(*session);
    ASSERT_TRUE(startDock(dock, false));
    ASSERT_FALSE(shownDockWindows(dock).isEmpty()) << dock.output().toStdString();
    auto switchTo = [&](quint32 workspace) {
        session->switchToWorkspace(workspace);
        return eventually([&] { return currentWorkspace() == qint64(workspace); }, applicationsChangeTimeoutMs);
    };

    // A terminal on the second workspace, clear of the dock's strip for now.
    ASSERT_TRUE(switchTo(1));
    const xcb_window_t terminal = shownWindowOf(startProgram(
        QStringLiteral("xterm"), {QStringLiteral("-title"), QStringLiteral("elsewhere"), QStringLiteral("-geometry"),
                                  QStringLiteral("60x24+100+40")}));
    ASSERT_NE(terminal, 0u);
    const QRect placed = session->outerGeometry(terminal).value_or(QRect());
    // The window must be tall enough that cutting off the part over the strip still leaves a
    // window of fair size.
    ASSERT_GT(placed.height(), 200);

    // Back on the first one, another program in front; meanwhile the
    // terminal is moved across the strip (its bottom edge 1 px above the
    // screen's), where nobody follows it.
    ASSERT_TRUE(switchTo(0));
    const xcb_window_t front = shownWindowOf(startProgram(
        QStringLiteral("xterm"), {QStringLiteral("-title"), QStringLiteral("here"), QStringLiteral("-geometry"),
                                  QStringLiteral("30x8+500+40")}));
    ASSERT_NE(front, 0u);
    session->activate(front);
    ASSERT_TRUE(eventually([&] { return session->activeWindow() == front; }, applicationsChangeTimeoutMs));
    ASSERT_TRUE(dock.sync());
    // The screen is 800 high and the new top is 799 minus the height, so the last row of the
    // window is row 798. A window 330 high would be put at 469.
    const QPoint across(placed.left(), 799 - placed.height());
    session->moveWindow(terminal, across);
    ASSERT_TRUE(eventually([&] { return session->outerGeometry(terminal).value_or(QRect()).topLeft() == across; },
                           applicationsChangeTimeoutMs));
    // The dock has now worked through the move, so the unchanged height checked next means that it
    // chose not to act and not that it was slow.
    ASSERT_TRUE(dock.sync());
    ASSERT_EQ(session->outerGeometry(terminal).value_or(QRect()).height(), placed.height()) << "not fitted yet";

    // The switch shows the terminal in front: the dock follows it there and
    // trims its crossing side.
    ASSERT_TRUE(switchTo(1));
    QRect fitted;
    EXPECT_TRUE(eventually(
        [&] {
            fitted = session->outerGeometry(terminal).value_or(QRect());
            // More than 20 pixels must go, so a small difference in the frame is not taken for the
            // fitting.
            return fitted.height() < placed.height() - 20;
        },
        applicationsChangeTimeoutMs))
        << "still " << fitted.height() << " high";
    EXPECT_EQ(fitted.topLeft(), across) << "only the bottom edge moves";
    // The first four values are the space reserved at the left, right, top and bottom, so index 3
    // is the bottom. The largest one among the dock's windows counts, and it stays 0 when none
    // reserves any.
    quint32 strut = 0;
    for (const xcb_window_t window : session->clientsOf(dock.pid())) {
        const QList<quint32> partial = session->cardinals(window, "_NET_WM_STRUT_PARTIAL", XCB_ATOM_CARDINAL);
        if (partial.size() >= 4)
            strut = std::max(strut, partial[3]);
    }
    // QRect::bottom() is the last row inside the rectangle, so 1 is added to get the edge. With a
    // strip of 90 pixels the edge may lie at 710 at most.
    EXPECT_LE(fitted.bottom() + 1, 800 - int(strut)) << "clear of the strip";
    EXPECT_TRUE(dock.quit());
}

} // namespace
