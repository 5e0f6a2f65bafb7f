#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <array>
#include <QImage>
#include <QList>
#include <QMap>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>
#include <gtest/gtest.h>

#include <xcb/xcb.h>

namespace morvick::e2e {

// Why a test cannot run here: "<program> is not installed", or none.
std::optional<QString> missingProgram(const char* program);

// Polls `condition` until it holds or `timeoutMs` has passed, with a short
// pause between tries; for state another process changes.
bool eventually(const std::function<bool()>& condition, int timeoutMs = 10000);

// How long a change the dock makes may take to reach the X server.
inline constexpr int changeTimeoutMs = 8000;

// A virtual X display (Xvfb) with RandR monitors and a real EWMH window
// manager (openbox), and a connection of our own to look at it and to drive
// it as a user would (XTest). Tests skip when the programs are missing.
class X11Session {
public:
    struct Monitor {
        QRect geometry;
        bool primary = false;
    };

    ~X11Session();

    // Why the session cannot be had here, or none when it can.
    static std::optional<QString> unavailable();
    // A screen of `size` split into `monitors`; none when something failed
    // (`error` says what).
    static std::unique_ptr<X11Session> start(const QSize& size, const QList<Monitor>& monitors, QString* error);

    QString display() const { return m_display; }
    QProcessEnvironment environment(const QString& home) const;
    xcb_connection_t* connection() const { return m_connection; }
    xcb_window_t root() const { return m_root; }

    // --- Reading the desktop ---
    xcb_atom_t atom(const char* name) const;
    QList<quint32> cardinals(xcb_window_t window, const char* property, xcb_atom_t type) const;
    // The window's title (_NET_WM_NAME), empty when it has none.
    QString title(xcb_window_t window) const;
    QList<xcb_atom_t> atoms(xcb_window_t window, const char* property) const;
    QList<xcb_window_t> clientList() const;
    QList<xcb_window_t> clientsOf(qint64 pid) const;
    // The process's windows on screen, managed or not (menus and tooltips
    // that the window manager never sees among them).
    QList<xcb_window_t> shownWindowsOf(qint64 pid) const;
    // The window's rectangle on the root window, its frame excluded.
    std::optional<QRect> geometry(xcb_window_t window) const;
    // Including the frame the window manager draws around it.
    std::optional<QRect> outerGeometry(xcb_window_t window) const;
    bool isViewable(xcb_window_t window) const;
    xcb_window_t activeWindow() const;
    // The top-level window (a managed one's frame) that takes the pointer at
    // `at`, input shapes heeded.
    xcb_window_t topLevelAt(const QPoint& at);
    // The frame the window manager put around `window`, or the window itself.
    xcb_window_t frameOf(xcb_window_t window) const;
    xcb_window_t inputFocus() const;
    // Whether `window` is, or holds, the window with the keyboard.
    bool hasKeyboard(xcb_window_t window) const;

    // Once this returns the server has handled every request of ours.
    void roundTrip() const;
    // Once this returns the window manager has handled everything the server
    // had sent it: it answers a request for frame extents on a window of
    // ours, in turn with its other events. False when it did not answer.
    bool syncWindowManager();

    // --- Acting as the user ---
    void movePointer(const QPoint& to);
    // Button 1 is the left, 3 the right one.
    void click(const QPoint& at, quint8 button = 1);
    void pressButton(quint8 button = 1);
    void releaseButton(quint8 button = 1);
    // Holds the left button at `from`, moves in small steps to `to` (a pause
    // after each, for the program to follow) and lets go there.
    void drag(const QPoint& from, const QPoint& to, int steps = 24, int pauseMs = 30);
    // Lets `to` be reached in steps from `from` with the left button held; the
    // button stays down.
    void dragTo(const QPoint& from, const QPoint& to, int steps = 24, int pauseMs = 30);
    // The window's own pixels (ARGB for a 32-bit window), none when unreadable.
    std::optional<QImage> windowImage(xcb_window_t window) const;
    // Publishes a wallpaper of one colour as desktop setters do (a root
    // pixmap named by _XROOTPMAP_ID), replacing the one published before.
    void setWallpaper(QRgb color);
    // Owns a selection the way a manager does (a compositor owns
    // _NET_WM_CM_S0) until released; false when it could not.
    bool ownSelection(const char* name);
    void releaseSelection(const char* name);
    void typeText(const QString& text);
    // One key by its key symbol (Escape is 0xff1b).
    void pressKey(quint32 keysym);
    // Holds the keys down in order and lets them go in reverse: a chord such
    // as Control+Q, or one key such as Tab.
    void pressKeys(const QList<xcb_keysym_t>& keys);
    // Holds the keys down in order (modifiers for a click) until released.
    void holdKeys(const QList<xcb_keysym_t>& keys);
    void releaseKeys(const QList<xcb_keysym_t>& keys);
    void activate(xcb_window_t window);
    // Asks the window manager to iconify a window, as its minimise button does.
    void iconify(xcb_window_t window);
    void setMaximized(xcb_window_t window, bool maximized);
    void switchToWorkspace(quint32 workspace);

    // Starts a compositor (xcompmgr) on the display and waits until it owns
    // _NET_WM_CM_S0; false (with `error`) when it could not. It stops with
    // the session.
    bool startCompositor(QString* error);
    // The screen's pixels in `area` as they show, every window included.
    std::optional<QImage> screenImage(const QRect& area) const;

    // A plain top-level window of another program, managed by the window
    // manager; of the given EWMH type ("_NET_WM_WINDOW_TYPE_DESKTOP" …) when named.
    // `prepare` may set more of its properties before it is shown.
    xcb_window_t createWindow(const QRect& geometry, const QString& title, const char* type = nullptr,
                              const std::function<void(xcb_window_t)>& prepare = {});
    // Sets a property of one of our windows.
    void setProperty(xcb_window_t window, const char* property, xcb_atom_t type, quint8 format,
                     const QByteArray& bytes);
    // Moves a managed window so that its frame stands at `topLeft`.
    void moveWindow(xcb_window_t window, const QPoint& topLeft);
    // The other program closes its window.
    void closeWindow(xcb_window_t window);

private:
    X11Session() = default;
    // The key codes that type `keys` (a key without one is left out).
    QList<quint8> keycodes(const QList<xcb_keysym_t>& keys) const;
    void sendRootMessage(xcb_window_t window, const char* type, const std::array<quint32, 5>& data);

    QTemporaryDir m_home;
    std::unique_ptr<QProcess> m_server;
    std::unique_ptr<QProcess> m_windowManager;
    std::unique_ptr<QProcess> m_compositor;
    xcb_window_t m_syncWindow = 0;
    xcb_pixmap_t m_wallpaper = 0;
    QString m_display;
    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = 0;
    QList<xcb_window_t> m_created;
};

// The real program (or another test program) on the session's display, with
// its own home folder; stopped with SIGTERM at the end, the way users quit it.
class SessionProgram {
public:
    explicit SessionProgram(const X11Session& session);
    ~SessionProgram();

    bool start(const QString& program, const QStringList& arguments = {});
    // Morvick started after this shows the session's own applications.
    void useDesktopApplications() { m_desktopApplications = true; }
    // Set in the environment of the program started after this.
    void setEnvironment(const QString& name, const QString& value) { m_extra.insert(name, value); }
    bool started() const { return m_started; }
    qint64 pid() const { return m_process.processId(); }
    QString homeFolder() const { return m_home.path(); }
    // Everything written to standard output so far.
    QByteArray output();
    // One line of test commands to its standard input (see TestCommandInput).
    void send(const QByteArray& line);
    // Waits until the program has handled everything the X server had sent
    // it and the work that started; false when it did not answer in time.
    bool sync(int timeoutMs = 10000);
    // Sends a command and returns the program's answer: its next output line
    // that starts with `answer`, or an empty text.
    QByteArray ask(const QByteArray& command, const QByteArray& answer);
    // Stops it in an orderly way; whether it ended within the time.
    bool quit(int timeoutMs = 15000);
    // Waits for it to end by itself; its exit code, or none when it did not
    // end normally within the time.
    std::optional<int> waitForExit(int timeoutMs = 15000);

    // Where Morvick keeps its preferences under this home folder: on the
    // simulated desktop, and on the session's own.
    static QString preferencesFile(const QString& home);
    static QString desktopPreferencesFile(const QString& home);

private:
    const X11Session& m_session;
    QTemporaryDir m_home;
    QProcess m_process;
    QByteArray m_output;
    bool m_started = false;
    bool m_desktopApplications = false;
    QProcessEnvironment m_extra;
    int m_syncs = 0;
};

// Writes the dock's preferences (a JSON object of the fields to set, when
// given) where Morvick reads them at start on either desktop, and marks the
// first run done.
// `more` adds other keys of its domain.
bool writeDockPreferences(const QString& home, const QByteArray& json, const QVariantMap& more = {});

// Starts Morvick on the simulated desktop with `bundleIdentifier` showing the
// widget `widget`, without magnification and past the first run.
// `more` adds other preferences (applications kept in the dock, say).
bool startWithWidget(SessionProgram& dock, const QString& bundleIdentifier, const QString& widget,
                     const QStringList& arguments = {}, const QVariantMap& more = {});
// Where the dock on the simulated desktop finds the installed application
// `name` (its bundle, as a file address for "dock.pinnedApps").
QString simulatedApplicationURL(const SessionProgram& dock, const QString& name);
// A widget of the dock's open card on the screen, found by its object name
// or a button's text ("widget NAME"), once it shows: its centre and whether
// it has the keyboard.
struct ShownWidget {
    QPoint centre;
    bool focused = false;
};
std::optional<ShownWidget> shownWidget(SessionProgram& dock, const QByteArray& name, int timeoutMs = 30000);
// Clicks into a field of the open card until it has the keyboard, as a user
// clicks again when the first click came before the card was ready.
bool clickIntoField(X11Session& session, SessionProgram& dock, const QByteArray& name, int timeoutMs = 30000);

// Writes the desktop entry `id`.desktop (its whole text `entry`) where the
// session's own desktop looks for applications under the dock's home; its
// path, or an empty text when it could not be written.
QString writeDesktopEntry(SessionProgram& dock, const QString& id, const QByteArray& entry);
// Starts Morvick on the session's own desktop (its applications) with the
// desktop entry at `entryPath` pinned and showing the widget `widget`,
// without magnification and past the first run.
bool startPinnedWithWidget(SessionProgram& dock, const QString& entryPath, const QString& widget);
// Where the named control of the live widget tile `key` lies on the screen
// ("widget-controls"), empty when it is not shown.
QRect widgetControl(SessionProgram& dock, const QString& key, const QString& name);

// The control once the dock has slid in and the tile's content stands still
// (its place the same twice running); empty when it never does.
QRect steadyWidgetControl(SessionProgram& dock, const QString& key, const QString& name, int timeoutMs);
// Brings the pointer onto `control` and holds the button down there; true
// once the control's symbol shows less ink than at rest (it sank). The
// button stays down.
bool holdSinks(X11Session& session, SessionProgram& dock, const QRect& control, QImage* resting = nullptr);
// How much a control's symbol shows in a picture of it: the summed distance
// of its pixels from the surface at the picture's corner.
qint64 symbolInk(const QImage& image);

// The words of a "state" or "tiles" answer as key=value pairs.
QMap<QString, QString> answerFields(const QByteArray& line);
// What the live widget tile of `key` tells assistive technology
// ("widget-values"), empty while it is not shown.
QString widgetTileValue(SessionProgram& dock, const QString& key);
// The x,y,w,h words of an answer ("tiles", "widget-controls …") as
// rectangles by key.
QMap<QString, QRect> answerRects(const QByteArray& line);
// The note the dock keeps for its item `id` in its saved preferences; none
// while nothing is stored for the item.
std::optional<QString> storedItemNote(const SessionProgram& dock, const QString& id);
// What the dock's first panel shows ("state").
QMap<QString, QString> dockState(SessionProgram& dock);
// The dock's tiles as drawn, by key, on the root window ("tiles").
QMap<QString, QRect> dockTiles(SessionProgram& dock);
// The dock's tiles once new ones have glided into place and they stand still.
QMap<QString, QRect> steadyTiles(SessionProgram& dock);
// Whether the state answer has `key` at `value`, once the dock has caught up.
bool stateReaches(SessionProgram& dock, const char* key, const QString& value, int timeoutMs = changeTimeoutMs);
// The pointer comes to `at` from above, as a hand moves it.
void approach(X11Session& session, QPoint at);
// Rests the pointer at `at` (moving it a pixel to and fro, as a hand does)
// until the dock's state answers `reached`; the last answer in `state`.
bool restUntil(X11Session& session, SessionProgram& dock, QPoint at,
               const std::function<bool(const QMap<QString, QString>&)>& reached, QMap<QString, QString>& state);

// A test on a virtual screen of its own (1280 × 800, with its window
// manager), skipped where no such screen can be started.
class SessionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const std::optional<QString> missing = X11Session::unavailable())
            GTEST_SKIP() << missing->toStdString();
        QString error;
        session = X11Session::start(QSize(1280, 800), {}, &error);
        ASSERT_TRUE(session) << error.toStdString();
    }

    std::unique_ptr<X11Session> session;
};

} // namespace morvick::e2e
