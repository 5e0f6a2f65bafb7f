#pragma once

#include "dock/model/DockImportCoordinator.h"
#include "foundation/Observable.h"
#include "foundation/Scheduler.h"
#include "model/DockAppFolder.h"
#include "model/DockApplication.h"
#include "model/DockItemConfiguration.h"
#include "model/DockPreferences.h"
#include "model/DockShortcut.h"
#include "model/DockSpacerKind.h"
#include "model/DockWidgetKind.h"
#include "model/StopwatchState.h"
#include "model/TimerState.h"
#include "system/audio_display/DockHUDEvent.h"
#include "widgets/framework/DockInsertion.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QMetaObject>
#include <QSet>
#include <QStringList>
#include <QUrl>
#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace morvick {

class Accessibility;
class ApplicationActionService;
class AutomationConsent;
class AutomationPermission;
class BrowserFaviconService;
class BrowserTabService;
class CalculatorSession;
class CalendarEventsService;
class CalendarStore;
class ChatGPTSession;
class SpotifyLibraryService;
class ClaudeCodeService;
class ClipboardHistoryService;
class ClipboardPasteService;
class DesktopActivityGate;
class QuickNoteWriter;
class DistributedNotifications;
class Pasteboard;
class SecretStore;
class DockNotificationService;
class DockPersistence;
class DockStoreTermination;
class EditorProjectsService;
class Files;
class FolderContentService;
class Images;
class JWLibraryService;
class MediaStreamPlayers;
class NowPlayingCenter;
class ApplicationAudio;
class KeyEvents;
class MailService;
class MediaPlaybackService;
class MediaPlayers;
class MediaPlayerNotifications;
class MeetingService;
class AudioProcesses;
class PermissionsCenter;
class RemindersService;
class ScriptHost;
class SerialWorker;
class ShortcutsAppService;
class Sounds;
class SystemDockVisibilityService;
class SystemEvents;
class TerminalActivityService;
class ProcessTable;
class Trash;
class TrashService;
class UserDefaultsStore;
class WindowManagementService;
class WindowReservationService;
class WindowList;
class WindowServer;
class Workspace;
class WorkspaceService;
class XcodeSession;
struct RunningApplicationInfo;
struct MeetingLink;
enum class SystemSettingsAction;

// The one model of the dock, on the main thread for the life of the process:
// what the dock shows, the user's settings and per-item choices, the timer and
// stopwatch, the last error for the user, and the feature services the widgets
// read. Views read the observed state and change the dock only through these
// operations, which save what they change. changed() fires on every change of
// an observed field.
class DockStore : public Observable, public DockImportTarget {
    Q_OBJECT
public:
    struct Dependencies {
        WorkspaceService& workspace;
        DockPersistence& persistence;
        // Where application notifications come from; also opens dropped files.
        Workspace& notificationCenter;
        SystemEvents& systemEvents; // clock changes
        Scheduler& scheduler;
        const DesktopActivityGate& gate;
        const Files& files;
        Trash& trash; // the user's Trash, shown by the trash tile
        Images& images;
        Sounds& sounds;
        UserDefaultsStore& defaults; // the feature services use its standard domain
        Accessibility& accessibility;
        KeyEvents& keyEvents;
        ScriptHost& scriptHost;
        AutomationConsent& automationConsent;
        WindowServer& windowServer;
        // The folder the system's own application paths live under: "/" on
        // the desktop, the simulated world's root in tests.
        QString systemRoot = QStringLiteral("/");
        BrowserFaviconService* favicons = nullptr;         // none: the shared one
        MediaPlaybackService* providedMedia = nullptr;     // kept by the caller
        ClaudeCodeService* providedClaudeCode = nullptr;   // kept by the caller
        // The window server's list of windows: with it the store keeps other
        // applications' windows out of the dock's strips.
        const WindowList* windowList = nullptr;
        // Whether the left mouse button is held now (any thread): no window
        // is fitted while the user drags one.
        std::function<bool()> leftButtonDown = {};
        CalendarStore* calendarStore = nullptr;            // none: no calendars
        // Where the players' own notifications come from (none: not heard).
        DistributedNotifications* distributedNotifications = nullptr;
        // The desktop's clipboard (none: no history is recorded) and the
        // keyring that keeps the history's key (none: kept in memory only).
        Pasteboard* pasteboard = nullptr;
        SecretStore* secrets = nullptr;
        // The desktop session's media players: with them the music tiles
        // follow these rather than the scripted players.
        MediaPlayers* mediaPlayers = nullptr;
        // The JW Library tile's own player, the media controls it is offered
        // to and the sound server's processes (none: nothing plays or is heard).
        MediaStreamPlayers* mediaStreamPlayers = nullptr;
        NowPlayingCenter* nowPlaying = nullptr;
        ApplicationAudio* applicationAudio = nullptr;
        // The Shortcuts command-line tool (tests give a stand-in).
        QString shortcutsTool = QString::fromLatin1(shortcutsToolPath);
        // The system's process table: terminals' running commands are read from it.
        const ProcessTable* processTable = nullptr;
        // Morvick's own notes file, where quick notes go on a desktop whose
        // notes applications take none from other programs; empty: the Notes
        // application.
        QString quickNotesFile = {};
        // The home the desktop's applications keep their records in, when it
        // is not the files' home (the simulated applications' home on the
        // simulated desktop); the editors' recent projects are read there.
        QString applicationsHome = {};
        // The sound server's processes: live meeting calls are seen there
        // (none: no call is ever seen).
        AudioProcesses* audioProcesses = nullptr;
        // The largest device pixel ratio of the screens the dock may be drawn
        // on; application icons are decoded for it (none: 2).
        std::function<double()> displayScale = {};
    };

    static constexpr int maximumAppFolders = 12;
    static constexpr int maximumRecentApplications = 3;
    static constexpr double refreshDelay = 0.040;
    static constexpr double mediaGracePeriod = 45.0;
    static constexpr double timerTolerance = 0.1;
    static constexpr int claudeCodeHookPort = 58371;
    // Seconds after the store starts before it looks for the coding agent's
    // hooks: the endpoint is needed only when they are in place, and that
    // look waits until the dock has drawn.
    static constexpr double claudeCodeHookCheckDelay = 1.0;
    static constexpr const char* shortcutsToolPath = "/usr/bin/shortcuts";
    static constexpr const char* folderContentsChangedNotification = "MorvickFolderContentsChanged";
    static constexpr const char* ghosttyBundleIdentifier = "com.mitchellh.ghostty";
    // The quit refresh looks again after these pauses (seconds).
    static const QList<double>& quitRefreshDelays();
    // The applications pinned on a first start, each kept when it exists.
    static const QStringList& defaultPinnedApplicationPaths();
    // A termination step that takes longer than this is given up, logged, and
    // the program quits all the same.
    static constexpr double terminationStepTimeout = 3.0;

    explicit DockStore(Dependencies dependencies, QObject* parent = nullptr);
    ~DockStore() override;

    // --- Observed state ---
    bool isSuspended() const { return m_isSuspended; }
    bool started() const { return m_started; }
    const QList<DockApplication>& applications() const { return m_applications; }
    void setApplications(QList<DockApplication> applications);
    const QList<DockShortcut>& shortcuts() const { return m_shortcuts; }
    void setShortcuts(QList<DockShortcut> shortcuts);
    const QList<DockAppFolder>& appFolders() const { return m_appFolders; }
    void setAppFolders(QList<DockAppFolder> folders);
    const DockPreferences& preferences() const { return m_preferences; }
    // Saves and reacts (system Dock, icon size, list, calendar filter).
    void setPreferences(DockPreferences preferences);
    // The calendar filter as a view of two preferences: a write changes the
    // hidden calendars first, then the all-day switch, each only when it differs.
    CalendarEventFilter calendarFilter() const { return m_preferences.calendarEventFilter(); }
    void setCalendarFilter(const CalendarEventFilter& filter);
    // Writes the item configurations (the cards' unsent notes among them) now.
    void saveItemConfigurations();
    // For writers that changed single fields in place: run after the change
    // with the value from before.
    void preferencesDidChange(const DockPreferences& old);
    const DockItemConfigurations& itemConfigurations() const { return m_itemConfigurations; }
    void setItemConfigurations(DockItemConfigurations configurations);
    const QHash<QString, DockWidgetKind>& widgetModes() const { return m_widgetModes; }
    void setWidgetModes(QHash<QString, DockWidgetKind> modes);
    const QHash<QString, QString>& noteDrafts() const { return m_noteDrafts; }
    void setNoteDrafts(QHash<QString, QString> drafts);
    int recentCount() const { return m_recentCount; }
    void setRecentCount(int count);
    const QList<QUrl>& pinnedURLs() const { return m_pinnedURLs; }
    void setPinnedURLs(QList<QUrl> urls);
    const std::optional<QString>& errorMessage() const { return m_errorMessage; }
    void setErrorMessage(std::optional<QString> message);
    const TimerState& timer() const { return m_timer; }
    void setTimer(TimerState timer);
    const StopwatchState& stopwatch() const { return m_stopwatch; }
    void setStopwatch(StopwatchState stopwatch);

    // --- Unobserved state ---
    const QStringList& applicationOrder() const { return m_applicationOrder; }
    const QList<QUrl>& recentURLs() const { return m_recentURLs; }
    const std::optional<QDateTime>& scheduledTimerEnd() const { return m_scheduledTimerEnd; }
    bool isRefreshScheduled() const { return m_scheduledRefresh.isActive(); }
    const QSet<QString>& openingApplications() const { return m_openingApplications; }
    bool hasQuitRefresh(const QString& applicationID) const;
    const QHash<QString, int>& cardCounts() const { return m_cardCounts; }
    const QSet<QString>& requestedLinkIcons() const { return m_requestedLinkIcons; }

    // Run before the store brings another application forward.
    std::function<void()> willActivateExternalItem;
    // Shows a notice in the status HUD.
    std::function<void(const DockHUDEvent&)> presentNotice;

    // --- Services ---
    TrashService& trash() const { return *m_trash; }
    MailService& mail() const { return *m_mail; }
    MediaPlaybackService& media() const { return *m_media; }
    // Made on first use; nothing in the dock asks for it yet.
    SpotifyLibraryService& spotifyLibrary();
    bool hasSpotifyLibrary() const { return m_spotifyLibrary != nullptr; }
    ClipboardHistoryService& clipboard() const { return *m_clipboard; }
    TerminalActivityService& terminal() const { return *m_terminal; }
    PermissionsCenter& permissions() const { return *m_permissions; }
    DockNotificationService& notificationBadges() const { return *m_notificationBadges; }
    ClipboardPasteService& clipboardPaste() const { return *m_clipboardPaste; }
    WindowReservationService& windowSpace() const { return *m_windowSpace; }
    BrowserTabService& browsers() const { return *m_browsers; }
    // Site icons: the one given, else the process's.
    BrowserFaviconService& favicons() const;
    ApplicationActionService& appActions() const { return *m_appActions; }
    // The user defaults the feature services and cards keep their choices in.
    UserDefaults& standardDefaults() const;
    // The store's clock's time: what time-keeping tiles show.
    QDateTime now() const;
    CalendarEventsService& calendar() const { return *m_calendar; }
    RemindersService& reminders() const { return *m_reminders; }
    SystemDockVisibilityService& systemDock() const { return *m_systemDock; }
    // Created on first use.
    ChatGPTSession& chatGPT();
    ClaudeCodeService& claudeCode();
    // The agent's settings file the Claude Code service keeps its hooks in.
    QString claudeCodeSettingsFile() const;
    JWLibraryService& jwLibrary();
    XcodeSession& xcode();
    CalculatorSession& calculator();
    ShortcutsAppService& shortcutsApp();
    // A new runner for quick notes: each tile keeps one, a card makes one a save.
    std::unique_ptr<QuickNoteWriter> makeQuickNoteWriter() const;
    EditorProjectsService& editorProjects();
    MeetingService& meetings();
    WindowManagementService& windows();
    // Which of the services above exist yet (for diagnosis and tests).
    bool hasCreated(const char* property) const;
    // Those of them that tiles read, made so far (serviceMade tells of the later ones).
    QList<Observable*> madeTileServices() const;

    // --- Holds on the services made on first use ---
    // The services above that a tile or card keeps: once no hold keeps one
    // and no item of the dock wants it (updateAppServices), the store frees
    // it a moment later; the next use makes it again.
    enum class HeldService { chatGPT, jwLibrary, xcode, calculator, shortcutsApp, editorProjects, meetings };
    // The held service a tile or card of `kind` reads, if any.
    static std::optional<HeldService> heldServiceOf(DockWidgetKind kind);
    // Makes the service `kind` reads and keeps it until the returned hold is
    // dropped; none for a kind without such a service.
    std::shared_ptr<const void> holdService(DockWidgetKind kind);
    int holdCount(HeldService service) const;
    bool hasService(HeldService service) const;

    // --- Lifecycle ---
    void start();
    // Before start(): the services no first frame shows (the clipboard
    // history and its paste, the notification badges) wait for
    // startBackgroundServices(), which the caller runs once the dock is drawn.
    void deferBackgroundServices() { m_backgroundServicesDeferred = true; }
    void startBackgroundServices();
    bool backgroundServicesDeferred() const { return m_backgroundServicesDeferred; }
    void setSuspended(bool suspended);
    // `done` runs on the main thread when every step ended or timed out.
    // Drops on folders and the trash are refused from then on.
    void prepareForTermination(std::function<void()> done);
    // The termination steps that did not end in time, by name.
    QStringList terminationTimedOut() const;
    void stop();
    void requestLinkIcons();

    // --- Merged application list ---
    void refreshApplications();
    std::optional<DockApplication> makeApplication(const QUrl& url, bool pinned, QSet<QString>& usedIDs);
    static DockApplication makeSpacerApplication(const QUrl& url);
    QList<DockApplication> makeApplications(const QList<QUrl>& urls);
    void sanitizePinnedURLs();
    int extraItemCount() const;
    int itemCount() const;

    // --- Preferences ---
    // Sets the side application icons are decoded at: the largest the dock
    // draws them (icon size, magnified, at the display scale), as the power
    // of two the tiles cut their faces from, between the two limits below.
    // Whether it changed (the metadata cache is emptied then).
    bool updateIconRenderSize();
    static constexpr int minimumIconRenderSize = 64;
    static constexpr int maximumIconRenderSize = 512;
    static int iconRenderSizeFor(double iconSize, double magnification, double displayScale);
    // A screen came or went: icons are decoded anew when the sharpest one changed.
    void displayScaleChanged();
    void syncSystemDock();

    // --- Workspace events ---
    enum class WorkspaceEvent { launch, terminate, activate, deactivate, hide, unhide };
    void handleWorkspaceNotification(WorkspaceEvent event, const std::optional<RunningApplicationInfo>& application);
    void scheduleRefresh();
    void noteRecentApplication(const QUrl& bundleURL);

    // --- Launch, activation, quit refresh ---
    void launchApplication(const DockApplication& application);
    // `done` (optional) runs when the activation ended.
    void activateApplication(const DockApplication& application, std::function<void()> done = {});
    void refreshAfterQuit(const DockApplication& application);
    // Tile and shortcut menu commands; a failure becomes the error message.
    void hideApplication(const DockApplication& application);
    void quitApplication(const DockApplication& application);
    // Force-quits; on success the dock refreshes, then again once it has gone.
    void forceQuitApplication(const DockApplication& application);
    // Brings the application forward and hides the others ("Hide Others").
    void hideOtherApplications(const DockApplication& application);
    // Opens a meeting link of a calendar event through the workspace.
    bool openMeeting(const MeetingLink& link);
    void revealApplication(const DockApplication& application);
    void revealShortcut(const DockShortcut& shortcut);
    // Opens a pinned file or link with its default application.
    void openShortcut(const DockShortcut& shortcut);
    // Opens an outside address (an event's web link) with its default application.
    void openLink(const QUrl& url);
    // Opens the desktop's calendar application (the one that opens calendar
    // files), whichever tile asked; a failure becomes the error message.
    void openCalendarApplication();
    // Where the desktop reports applications launching and coming to the front.
    Workspace& applicationEvents() const { return m_deps.notificationCenter; }
    Scheduler& scheduler() const { return m_deps.scheduler; }

    // --- Widgets and application services ---
    DockItemConfiguration itemConfiguration(const DockApplication& application) const;
    std::optional<DockWidgetKind> widgetKind(const DockApplication& application) const;
    void setWidget(const DockApplication& application, std::optional<DockWidgetKind> kind);
    void cycleWidget(const DockApplication& application);
    void setKeepActiveWhenClosed(const DockApplication& application, bool keep);
    void setNote(const DockApplication& application, const QString& text, bool save);
    QList<QUrl> finderFolders(const DockApplication& application) const;
    // The user's home folder, as the store's file facilities know it.
    QString homeFolder() const;
    // The icons the store draws its items with, for views of its folders.
    Images& images() const { return m_deps.images; }
    const Files& files() const { return m_deps.files; }
    void setFinderFolders(const DockApplication& application, const QList<QUrl>& folders);
    void setSettingsActions(const DockApplication& application, const QList<SystemSettingsAction>& actions);
    void cardDidOpen(const DockApplication& application);
    void cardDidClose(const DockApplication& application);
    // A tile asks for its application's card to open by itself (the dock's
    // views open it).
    void requestApplicationCard(const QString& applicationID) { emit applicationCardRequested(applicationID); }
    void updateAppServices();

    // --- Timer and stopwatch ---
    // Refused, changing nothing, when the duration is not finite or too long
    // to make an end date; the error is also the store's message.
    Status startTimer(TimerState::Phase phase, const QDateTime& now, double duration);
    void pauseTimer(const QDateTime& now);
    void resumeTimer(const QDateTime& now);
    void resetTimer();
    void timerDidEnd(const QDateTime& now);
    void restoreTimer(const QDateTime& now);
    void scheduleTimerEnd();
    void handleTimerEnd(const QDateTime& now);

    // --- System-Dock import ---
    void applySystemDockSnapshot(const SystemDockSnapshot& snapshot) override;

    // --- Pinned items, spacers, shortcuts ---
    void pinnedURLsDidChange();
    void addApplications(const QList<QUrl>& urls);
    bool pinApplicationIfNeeded(const DockApplication& application);
    void togglePinned(const DockApplication& application);
    void addSpacer(DockSpacerKind kind, const std::optional<QString>& target);
    double spacerAdjustment() const;
    void placeInApplicationOrder(const QString& identifier, const std::optional<QString>& target, bool after);
    void moveApplication(const DockApplication& application, int offset);
    void reorderPinnedURLs();
    void addShortcuts(const QList<QUrl>& urls) override;
    bool placeShortcut(const QUrl& url, const DockShortcut& target, bool after);
    void removeShortcut(const QString& identifier);
    void removeItem(const QUrl& url);

    // --- App folders ---
    std::optional<DockAppFolder> createAppFolder(const QString& name, const QList<QUrl>& applications);
    void addApplicationsToFolder(const QString& folderID, const QList<QUrl>& applications);
    void renameAppFolder(const QString& folderID, const QString& name);
    void moveApplicationInFolder(const QString& folderID, int index, int offset);
    void removeApplicationFromFolder(const QString& folderID, const QString& resolvedPath);
    void removeAppFolder(const QString& folderID);

    // --- Drops ---
    static constexpr int dragOperationCopy = 1;
    static constexpr int dragOperationMove = 16;
    bool insertItems(const QList<QUrl>& urls, const DockInsertion& insertion);
    bool placeItems(const QList<QUrl>& urls, bool fromDock, const DockApplication& target, bool after);
    DockInsertion clampInsertionBeforeRecents(const DockInsertion& insertion, const std::optional<QUrl>& dragged) const;
    // Where a drop into the applications section can land: what lands there
    // is pinned, and pinned items stand before the running ones, so a point
    // among the running applications moves to just after the last pinned
    // item; and never among the recent applications (as above).
    DockInsertion clampInsertion(const DockInsertion& insertion, const std::optional<QUrl>& dragged) const;
    // Where an applications insertion stands in `applications`.
    qsizetype insertionIndex(const DockInsertion& insertion) const;
    bool isRecentApplication(const QUrl& url) const;
    bool dropOnTrash(const QList<QUrl>& urls, bool fromDock);
    bool dropFilesOnFolder(const QList<QUrl>& urls, const QUrl& folder, int operation);
    // Folder transfers accepted and not yet reported back.
    int pendingFolderTransfers() const { return int(m_folderTransfers.size()); }
    // The worker the folder transfers run on, one after the other (for tests
    // that hold it).
    SerialWorker& folderTransferWorker() const { return *m_folderWorker; }

signals:
    // "MorvickFolderContentsChanged": files were moved or copied into `folder`.
    void folderContentsChanged(const QUrl& folder);
    // A tile asks for its application's card (by the item's id).
    void applicationCardRequested(const QString& applicationID);
    // A service that tiles read was made on first use: views that follow the
    // made ones follow it from now on.
    void serviceMade(Observable* service);
    // The dock is drawn: what waited for it (startBackgroundServices) may start.
    void backgroundServicesStarted();

private:
    void createServices();
    void createMedia();
    void createSessionMedia(MediaPlayers& players);
    void loadStoredDock();
    bool rewriteStoredWidgets(DockItemConfigurations& configurations) const;
    void installActionHooks();
    bool desktopInactive() const;

    void resume();
    void suspend();
    // Starts the Claude Code service when it is made, else once the agent's
    // hooks are found in place (after claudeCodeHookCheckDelay).
    void startClaudeCodeWhenNeeded();
    struct ServiceHold;
    void releaseHold(HeldService service);
    // Frees, a moment later, the held services nothing keeps or wants.
    void scheduleServiceRelease();
    void releaseUnusedServices();
    bool isReleasable(HeldService service) const;
    bool hasReleasableService() const;
    void addObservers();
    // Application names come in the interface language: a switch builds the
    // tiles again with the names read anew.
    bool eventFilter(QObject* watched, QEvent* event) override;

    std::optional<QString> pinnedIdentity(const QUrl& url);
    QSet<QString> pinnedIdentities();
    QUrl currentLocation(const DockApplication& application);
    void appendPinned(const QUrl& url);
    void writeBack(const DockApplication& application, const DockItemConfiguration& configuration, bool save);
    void commitTimer(const TimerState& timer);
    void modifyAppFolder(const QString& folderID, const std::function<void(DockAppFolder&)>& change);
    void runQuitRefresh(const DockApplication& application, int step, std::shared_ptr<ScopedTask> task);
    void saveShortcuts();
    struct FolderTransfer;
    void finishFolderTransfer(quint64 id, const QUrl& folder, const Status& status);
    void reportUnfinishedTransfers();

    Dependencies m_deps;

    bool m_isSuspended = false;
    bool m_started = false;
    bool m_backgroundServicesDeferred = false;
    ScopedTask m_scheduledRefresh;
    QList<DockApplication> m_applications;
    QList<DockShortcut> m_shortcuts;
    QList<DockAppFolder> m_appFolders;
    DockPreferences m_preferences;
    DockItemConfigurations m_itemConfigurations;
    QHash<QString, DockWidgetKind> m_widgetModes;
    QHash<QString, QString> m_noteDrafts;
    QSet<QString> m_unsavedNotes; // notes changed without a save since

    std::unique_ptr<AutomationPermission> m_automationPermission;
    class PermissionAnswers;
    std::unique_ptr<PermissionAnswers> m_permissionAnswers;
    std::unique_ptr<TrashService> m_trash;
    std::unique_ptr<MailService> m_mail;
    std::unique_ptr<ClipboardHistoryService> m_clipboard;
    std::unique_ptr<TerminalActivityService> m_terminal;
    std::unique_ptr<PermissionsCenter> m_permissions;
    std::unique_ptr<DockNotificationService> m_notificationBadges;
    std::unique_ptr<ClipboardPasteService> m_clipboardPaste;
    std::unique_ptr<WindowReservationService> m_windowSpace;
    std::unique_ptr<BrowserTabService> m_browsers;
    std::unique_ptr<ApplicationActionService> m_appActions;
    std::unique_ptr<CalendarStore> m_noCalendarStore;
    std::unique_ptr<CalendarEventsService> m_calendar;
    std::unique_ptr<RemindersService> m_reminders;
    bool m_remindersTileInUse = false;
    std::unique_ptr<SystemDockVisibilityService> m_systemDock;
    std::unique_ptr<MediaPlayerNotifications> m_playerNotifications;
    std::unique_ptr<MediaPlaybackService> m_ownedMedia;
    MediaPlaybackService* m_media = nullptr;
    std::unique_ptr<SpotifyLibraryService> m_spotifyLibrary;
    std::unique_ptr<ClaudeCodeService> m_ownedClaudeCode;
    ClaudeCodeService* m_claudeCode = nullptr;
    ScopedTask m_claudeCodeCheck;
    std::unique_ptr<ChatGPTSession> m_chatGPT;
    std::unique_ptr<JWLibraryService> m_jwLibrary;
    std::unique_ptr<XcodeSession> m_xcode;
    std::unique_ptr<CalculatorSession> m_calculator;
    std::unique_ptr<ShortcutsAppService> m_shortcutsApp;
    std::unique_ptr<EditorProjectsService> m_editorProjects;
    std::unique_ptr<AudioProcesses> m_noAudioProcesses;
    std::unique_ptr<MeetingService> m_meetings;
    std::unique_ptr<WindowManagementService> m_windows;
    static constexpr int heldServiceCount = int(HeldService::meetings) + 1;
    std::array<int, heldServiceCount> m_holds{};
    std::array<bool, heldServiceCount> m_wantedServices{};
    ScopedTask m_serviceRelease;
    std::unique_ptr<FolderContentService> m_folderContent;
    QMap<quint64, std::shared_ptr<FolderTransfer>> m_folderTransfers;
    quint64 m_lastFolderTransfer = 0;
    std::function<void()> m_folderTransfersDone;
    std::unique_ptr<SerialWorker> m_folderWorker;
    bool m_terminating = false;
    std::unique_ptr<DockStoreTermination> m_termination;

    int m_recentCount = 0;
    StopwatchState m_stopwatch;
    TimerState m_timer;
    ScopedTask m_timerEnd;
    std::optional<QDateTime> m_scheduledTimerEnd;
    std::optional<QString> m_errorMessage;
    QList<QMetaObject::Connection> m_observers;
    QHash<QString, std::shared_ptr<ScopedTask>> m_quitRefreshTasks;
    QSet<QString> m_openingApplications;
    QHash<QString, int> m_cardCounts;
    QList<QUrl> m_pinnedURLs;
    QStringList m_applicationOrder;
    QSet<QString> m_requestedLinkIcons;
    QList<QUrl> m_recentURLs;
};

// The identifiers ordered by the stored order; identifiers the order does not
// know go right after their predecessor in `items` (or to the front).
QStringList applyStoredOrder(const QStringList& items, const QStringList& order);
// The stored order after a placement: `current` in its order, with stored
// identifiers no longer current kept after their stored predecessor.
QStringList mergeStoredOrder(const QStringList& current, const QStringList& order);

} // namespace morvick
