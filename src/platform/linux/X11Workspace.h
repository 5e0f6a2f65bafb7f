#pragma once

#include "platform/WindowOwnership.h"
#include "platform/Workspace.h"

#include <QDeadlineTimer>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QMutex>
#include <QSet>
#include <QString>
#include <QThreadPool>
#include <memory>
#include <optional>

#include <xcb/xcb.h>

class QSocketNotifier;

namespace morvick {

class DesktopEntries;
struct DesktopEntry;
class LauncherEntries;
class X11Desktop;
class X11StartupNotification;

// What a window says about the program behind it.
struct X11WindowFacts {
    xcb_window_t window = 0;
    int pid = 0; // _NET_WM_PID as given; 0 without one
    QString instanceName; // WM_CLASS, first half
    QString className;    // WM_CLASS, second half
    QString gtkApplicationId;
    QString kdeDesktopFile;
    QString title;
    bool hidden = false; // iconic
    quint32 desktop = 0; // its workspace; 0xFFFFFFFF on all of them
    QString clientMachine; // WM_CLIENT_MACHINE: the host its program runs on
};

// The applications of an X11 desktop, as a window manager that follows EWMH
// lists them: every process with a managed window (_NET_CLIENT_LIST) is a
// running application, told apart by its desktop entry, and those this
// program launched run from their start. Windows are switched, hidden and
// closed through the window manager; processes are signalled only when they
// are this user's and known here as applications. Main thread, except the
// window ownership, which answers on any thread.
class X11Workspace final : public Workspace, public WindowOwnership {
    Q_OBJECT
public:
    // The largest window icon read, per side, and the property read in all.
    static constexpr int iconSideLimit = 1024;
    static constexpr quint32 iconPropertyLimit = 4 * 1024 * 1024; // 32-bit items
    // How long windows asked to close may stay before the refusal is told
    // (didRefuseQuit).
    static constexpr int closeGraceMs = 10000;
    // How long a process asked to end (SIGTERM) may live on before it is killed.
    static constexpr int endGraceMs = 3000;
    // How long a program started here counts as launching without a window.
    static constexpr int launchTimeoutMs = 15000;

    // `runtimeFolder` holds the entries made for programs without one (their
    // name, icon and program), private to this user.
    X11Workspace(X11Desktop& desktop, DesktopEntries& entries, QString runtimeFolder, QObject* parent = nullptr);
    ~X11Workspace() override;

    QList<RunningApplicationInfo> runningApplications() const override;
    std::optional<RunningApplicationInfo> runningApplication(int pid) const override;
    std::optional<RunningApplicationInfo> frontmostApplication() const override;
    std::optional<QString> urlForApplication(const QString& bundleIdentifier) const override;
    std::optional<QString> defaultApplicationForType(const QString& contentType) const override;
    std::optional<QString> defaultApplicationForURL(const QUrl& url) const override;
    void openApplication(const QString& applicationPath, const OpenConfiguration& configuration, QObject* context,
                         OpenCompletion completion) override;
    void openURLs(const QList<QUrl>& urls, const QString& applicationPath, const OpenConfiguration& configuration,
                  QObject* context, OpenCompletion completion) override;
    Status activate(int pid) override;
    Status hide(int pid) override;
    Status unhide(int pid) override;
    Status hideOtherApplications(int pid) override;
    Status terminate(int pid) override;
    Status forceTerminate(int pid) override;
    Status killProcess(int pid) override;
    bool mayBeEnded(int pid) const override;
    Status activateFileViewerSelecting(const QStringList& paths) override;
    QHash<QString, QString> applicationBadges() const override;
    QStringList applicationActions(const QString& applicationPath) const override;
    bool launchApplicationAction(const QString& applicationPath, const QString& action) override;
    QSet<QString> applicationsAskingForAttention() const override;

    // The largest icon of a _NET_WM_ICON value within the limits; null when
    // it holds none that is whole.
    static QImage iconFromProperty(const quint32* data, quint32 count);
    // The owner of a process, or none when it is gone or unreadable.
    static std::optional<uint> processOwner(int pid);
    // The name a window without an entry goes by: its title, as its user
    // sees it, else its class, else `otherwise`.
    static QString standInName(const X11WindowFacts& window, const QString& otherwise);
    // Whether a window's WM_CLIENT_MACHINE names this host (or nothing):
    // only then does its process id name a process here.
    static bool isThisMachine(const QString& clientMachine, const QString& hostName);
    // The icon of an X pixmap's pixels, as a WM_HINTS icon gives them:
    // `depth` 1 (a bitmap: black on white) or 24/32 (32-bit pixels, least
    // significant byte first), rows padded to `rowPadBits`; `mask`, when
    // given, a bitmap of the same size that says which pixels show. Null for
    // anything else.
    static QImage iconFromPixmap(const QByteArray& pixels, int depth, QSize size, int rowPadBits,
                                 const QByteArray& mask = {});
    // The entry of `entries` a window belongs to: its application id, its
    // desktop file, its class against ids and StartupWMClass, then the
    // program `executable` runs against each entry's.
    static std::optional<DesktopEntry> matchEntry(const X11WindowFacts& window, const QString& executable,
                                                  const DesktopEntries& entries);
    // Reads the whole desktop again now. Normally each change is read by
    // itself: a window's properties once when it appears, then the one
    // property a notice names.
    void refresh();
    // How many windows are read in one pass at most, so the main thread
    // answers between passes while hundreds of windows appear.
    static constexpr int windowsPerPass = 48;
    // How many changed properties are read in one pass at most.
    static constexpr int propertiesPerPass = 512;
    // How many icons of windows without an entry are read in one pass at
    // most (each may be megabytes).
    static constexpr int iconsPerPass = 8;
    // How long one pass's replies are waited for before the pass gives up
    // (a server held up by another client); what it missed is read again.
    static constexpr int readTimeoutMs = 500;

    // The running application a client window is listed under: its process
    // when that is this user's, the stand-in number of a window without a
    // process to trust; 0 for a window not listed yet whose process is not
    // one to trust. Any thread.
    int ownerOf(const ClientWindowIdentity& window) const override;

private:
    struct Application {
        RunningApplicationInfo info;
        QList<xcb_window_t> windows; // bottom to top
        QList<X11WindowFacts> facts;
        int pidfd = -1;
        std::unique_ptr<QSocketNotifier> ended;
        bool launchedHere = false;
    };

    // What is kept of each listed window, read when it appears and updated
    // property by property.
    struct WindowRecord {
        X11WindowFacts facts;
        QString netName, wmName;
        QList<xcb_atom_t> types, states;
        bool iconic = false;     // WM_STATE
        bool own = false;        // one of this program's windows
        bool here = true;        // its client machine is this host
        std::optional<uint> processOwner;
    };

    // The icon of a window whose program has no entry, for the entry made for
    // it: read by the passes in steps, never waited for on its own. First
    // _NET_WM_ICON with WM_HINTS; for a hints pixmap, then its size and its
    // mask's; then their pixels.
    struct IconRead {
        enum class Step { properties, sizes, pixels };
        xcb_window_t window = 0;
        Step step = Step::properties;
        xcb_pixmap_t pixmap = 0, mask = 0;
        int depth = 0, rowPad = 0;
        QSize size;
        bool done = false;
        bool writing = false; // its entry is being written
        bool failed = false;  // its entry could not be written
        QImage icon; // null when the window has none to read
    };

    // One pass's requests, all sent before any reply is awaited.
    struct PendingRead {
        // The requests of one step of an icon's reading: the pixmap's (or
        // the property's) and the mask's (or WM_HINTS'); 0 when not asked.
        struct IconAsked {
            QString entryId;
            IconRead::Step step;
            unsigned int main = 0, second = 0;
        };
        struct Asked {
            xcb_window_t window;
            xcb_atom_t property;
            xcb_get_property_cookie_t cookie;
        };
        QDeadlineTimer deadline;
        bool list = false, active = false;
        xcb_get_property_cookie_t stacking{}, clientList{}, activeWindow{};
        QList<Asked> asked; // properties notices named
        QList<xcb_window_t> reading; // windows that appeared
        QList<xcb_get_window_attributes_cookie_t> existence;
        QList<xcb_get_property_cookie_t> properties; // keptProperties() of each window read
        QList<IconAsked> icons;
        xcb_get_input_focus_cookie_t fence{}; // asked last: its reply means every reply is in
        bool fenceAnswered = false;
    };

    void handle(const xcb_generic_event_t* event);
    // Reads what is stale (the client list, the active window, new windows
    // and the properties notices named) and lists the applications again.
    // A pass sends its requests and returns to the event loop; its replies
    // are taken once all are in, so the main thread never waits for the
    // server, and a pass reads a bounded number of windows.
    void readPending();
    void schedulePending();
    // `wait`: the replies are awaited (up to the pass's time-out).
    void readPass(bool wait);
    void sendReads();
    void collectReads();
    bool hasPendingReads() const;
    // Updates a record from one property's reply; whether the listing may change.
    bool apply(WindowRecord& record, xcb_atom_t property, const xcb_get_property_reply_t* reply);
    // The properties kept of each window.
    const QList<xcb_atom_t>& keptProperties() const { return m_keptProperties; }
    // Lists the applications from what is kept, without asking the server.
    void rebuild();
    // Sends the requests of an icon's next step.
    PendingRead::IconAsked askIcon(const QString& entryId, const IconRead& icon);
    // Takes the replies of an icon's step and moves its reading on; whether
    // it is done now.
    bool takeIcon(const PendingRead::IconAsked& asked, const QDeadlineTimer& deadline, bool* timedOut);
    // The id of the entry made for a program that has none, and its file.
    static QString madeEntryId(const X11WindowFacts& window, const QString& executable);
    QString madeEntryPath(const QString& id) const;
    // Writes the entry made for a program that has none into `folder`, with
    // `icon` when it is not null; its file, or none when it could not be
    // written. Any thread.
    static std::optional<QString> writeMadeEntry(const QString& folder, const QString& id, const QString& name,
                                                 const QString& executable, const QImage& icon);
    // Writes it on the writer thread (the disk may keep it waiting); the
    // programs waiting for it are listed once it is written.
    void startWritingEntry(const QString& id, const X11WindowFacts& window, const QString& executable,
                           const QImage& icon);
    // Takes the entries written meanwhile and lists their programs.
    void takeWrittenEntries();
    void watchProcess(Application& application);
    Application* find(int pid);
    const Application* find(int pid) const;
    // A process id this program may signal: one of the applications here,
    // this user's, not this program.
    bool maySignal(int pid) const;
    Status signal(int pid, int signalNumber, int errorCode);
    // An application listed under a stand-in id: windows with no process to trust.
    bool isStandIn(int pid) const;
    // Ends a stand-in's clients the X way, by closing their connections to
    // the server: there is no process to signal.
    Status killClients(int pid, int errorCode);
    quint32 currentDesktop();
    // Waits until the server has handled the requests sent so far.
    void settleRequests();
    // `arguments` follow the program's own command (and replace its field
    // codes) when given.
    void startLaunched(const DesktopEntry& entry, const QList<QUrl>& urls, QObject* context, OpenCompletion completion,
                       const QStringList& arguments = {});
    void complete(QObject* context, OpenCompletion completion, Result<RunningApplicationInfo> result);
    // A program started here has its window, has ended or took too long:
    // its startup notification ends and its opening answers.
    void finishLaunch(int pid, quint64 serial = 0);
    void finishLaunches();

    X11Desktop& m_desktop;
    DesktopEntries& m_entries;
    QString m_runtimeFolder;
    std::unique_ptr<LauncherEntries> m_launcherEntries;
    std::unique_ptr<X11StartupNotification> m_startup;
    struct Launching {
        quint64 serial = 0;
        QString startupId;
        QPointer<QObject> context;
        OpenCompletion completion;
    };
    QHash<int, Launching> m_launching;
    quint64 m_launchSerial = 0;
    QHash<int, std::shared_ptr<Application>> m_applications;
    QList<int> m_order; // launch order
    int m_activePid = 0;
    int m_nextPseudoPid = -1;
    QHash<xcb_window_t, int> m_pseudoPids; // windows with no process id to trust
    QSet<xcb_window_t> m_endedWindows; // still listed, though their process ended
    mutable QMutex m_ownersMutex;
    QHash<xcb_window_t, int> m_owners; // every listed window's application, for other threads
    bool m_refreshing = false;
    QHash<xcb_window_t, WindowRecord> m_records;
    QList<xcb_window_t> m_clientList; // bottom to top, as the window manager stacks them
    xcb_window_t m_activeWindow = 0;
    bool m_listStale = true;
    bool m_activeStale = true;
    bool m_pendingScheduled = false;
    QSet<xcb_window_t> m_unread; // listed, not read yet
    QHash<xcb_window_t, QSet<xcb_atom_t>> m_staleProperties;
    QSet<QString> m_madeEntries; // ids of the entries made here this session
    // By the id of the entry made for them: icons of programs listed once
    // their icon is read (one read per id, however many windows wait for it).
    QHash<QString, IconRead> m_iconReads;
    QMutex m_writtenMutex;
    QList<std::pair<QString, bool>> m_written; // ids written (or failed) on the writer thread
    // Waited for first when this goes, so its tasks never outlive it.
    QThreadPool m_writer;
    std::unique_ptr<PendingRead> m_read; // the pass whose replies are awaited
    // Looked up once: every notice is matched against them.
    QList<xcb_atom_t> m_keptProperties;
    xcb_atom_t m_iconAtom = XCB_ATOM_NONE;
    xcb_atom_t m_clientListAtom = XCB_ATOM_NONE, m_stackingAtom = XCB_ATOM_NONE, m_activeAtom = XCB_ATOM_NONE,
               m_currentDesktopAtom = XCB_ATOM_NONE;
    struct {
        xcb_atom_t type, state, wmState, hidden, pid, desktop, gtkId, kdeFile, netName;
    } m_windowAtoms{};
};

} // namespace morvick
