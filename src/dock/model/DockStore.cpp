/*
 * Holds the dock's state and the services behind its tiles. Construction creates the services
 * needed from the start, then loads the stored items and preferences into the fields. The other
 * services are made by their accessor on first use, and counted holds decide when some of them may
 * be destroyed again. Changed preferences are announced first, then saved, then passed on to the
 * system Dock, the icon size and the calendar filter. Callbacks that may run late keep a QPointer
 * to the store and do nothing once it is gone.
 */
#include "dock/model/DockStore.h"

#include "dock/model/DockStoreTermination.h"
#include "dock/window/SystemDockVisibilityService.h"
#include "foundation/Clock.h"
#include "foundation/Logging.h"
#include "foundation/SerialWorker.h"
#include "integrations/browser/BrowserTabService.h"
#include "integrations/calculator/CalculatorSession.h"
#include "integrations/calculator/NativeCalculatorClient.h"
#include "integrations/calendar/CalendarEventsService.h"
#include "integrations/calendar/RemindersService.h"
#include "integrations/chatgpt/ChatGPTSession.h"
#include "integrations/claude_code/ClaudeCodeService.h"
#include "integrations/clipboard/ClipboardHistoryService.h"
#include "integrations/clipboard/ClipboardPasteService.h"
#include "integrations/developer/EditorProjectsService.h"
#include "integrations/developer/TerminalActivityService.h"
#include "integrations/developer/XcodeSession.h"
#include "integrations/files/FolderContentService.h"
#include "integrations/files/TrashService.h"
#include "integrations/jw_library/JWLibraryService.h"
#include "integrations/media/MediaPlayerNotifications.h"
#include "integrations/mail/MailService.h"
#include "integrations/media/MediaPlaybackService.h"
#include "integrations/media/SpotifyLibraryService.h"
#include "integrations/media/MediaPlayerNotifications.h"
#include "integrations/meetings/MeetingService.h"
#include "platform/AudioProcesses.h"
#include "integrations/utilities/ShortcutsAppService.h"
#include "model/DockPersistence.h"
#include "platform/FileReadScope.h"
#include "platform/Files.h"
#include "platform/Trash.h"
#include "platform/UserDefaults.h"
#include "platform/Workspace.h"
#include "system/session/DesktopActivityGate.h"
#include "system/windows/WindowManagementService.h"
#include "system/windows/WindowReservationService.h"
#include "system/workspace/ApplicationActionService.h"
#include "system/workspace/ApplicationIcon.h"
#include "system/workspace/AutomationPermission.h"
#include "system/workspace/AutomationService.h"
#include "system/workspace/DockNotificationService.h"
#include "system/workspace/PermissionsCenter.h"
#include "system/workspace/WorkspaceService.h"

#include <QCoreApplication>
#include <QPointer>
#include <cmath>
#include <cstring>

namespace morvick {

// What the permissions centre asks of the integrations. Their services are
// still minimal, so the answers are the neutral ones.
class DockStore::PermissionAnswers final : public PermissionServices {
public:
    explicit PermissionAnswers(DockStore& store) : m_store(store) {}
    // Goes through the store's accessor, so merely asking creates the Claude Code service when it
    // does not exist yet. The same holds for refreshXcode and the Xcode session.
    bool claudeCodeHooksInstalled() const override { return m_store.claudeCode().installed(); }
    void installClaudeCodeHooks() override { m_store.claudeCode().setHooksInstalled(true); }
    CalendarAuthorization eventsAuthorization() const override { return m_store.calendar().authorization(); }
    CalendarAuthorization remindersAuthorization() const override { return m_store.reminders().status(); }
    void requestCalendarAccess() override
    {
        // Cleared before the request, so that a message from an earlier attempt is not taken for
        // the outcome of this one.
        m_store.calendar().clearErrorMessage();
        m_store.calendar().requestAccess();
    }
    void requestRemindersAccess() override { m_store.reminders().requestAccess(); }
    // Consent was just given on the Integrations page: nothing more to ask.
    void connectBrowser(const QString& bundleIdentifier) override { m_store.browsers().connect(bundleIdentifier, false); }
    void connectMediaPlayer(const QString& bundleIdentifier) override { m_store.media().connect(bundleIdentifier, false); }
    void refreshXcode(std::function<void()> done) override { m_store.xcode().refresh(false, true, std::move(done)); }

private:
    DockStore& m_store;
};

const QList<double>& DockStore::quitRefreshDelays()
{
    static const QList<double> delays = {0.150, 0.350, 0.750, 1.500};
    return delays;
}

const QStringList& DockStore::defaultPinnedApplicationPaths()
{
    // Each path starts with a slash and is meant to follow a system root. loadStoredDock puts the
    // root in front and leaves out the applications that do not exist there.
    static const QStringList paths = {
        QStringLiteral("/System/Library/CoreServices/Finder.app"),
        QStringLiteral("/System/Volumes/Preboot/Cryptexes/App/System/Applications/Safari.app"),
        QStringLiteral("/System/Applications/Messages.app"),
        QStringLiteral("/System/Applications/Mail.app"),
        QStringLiteral("/System/Applications/Calendar.app"),
        QStringLiteral("/System/Applications/Notes.app"),
        QStringLiteral("/System/Applications/Clock.app"),
        QStringLiteral("/System/Applications/System Settings.app"),
    };
    return paths;
}

DockStore::DockStore(Dependencies dependencies, QObject* parent)
    : Observable(parent), m_deps(std::move(dependencies))
{
    // A save that fails is said to the user, not only logged.
    connect(&m_deps.defaults, &UserDefaultsStore::saveFailed, this, [this](const QString&, const Error& error) {
        setErrorMessage(QCoreApplication::translate("DockStore", "Your settings could not be saved. %1")
                            .arg(error.message));
    });
    // Must come before loading: loadStoredDock sets hooks on m_appActions and a filter on
    // m_calendar, and both pointers are empty until the services exist.
    createServices();
    loadStoredDock();
}

DockStore::~DockStore()
{
    m_terminating = true; // a hold dropped from here on frees nothing
    // The connections are cut while the fields still exist, so that no observer calls into a store
    // that is half destroyed.
    for (const auto& connection : std::as_const(m_observers))
        QObject::disconnect(connection);
    // A transfer that runs is let finish; those still queued are said, never
    // dropped silently.
    m_folderWorker.reset();
    reportUnfinishedTransfers();
}

UserDefaults& DockStore::standardDefaults() const { return m_deps.defaults.standard(); }

bool DockStore::desktopInactive() const { return m_deps.gate.suspended(); }

QDateTime DockStore::now() const { return m_deps.scheduler.clock().now(); }

void DockStore::createServices()
{
    UserDefaults& defaults = standardDefaults();
    // The order matters to services that look at each other when created.
    m_trash = std::make_unique<TrashService>(m_deps.trash, m_deps.scheduler);
    // The trash's failures are the user's to see: they go to the store's
    // message, which the dock window shows as an alert.
    connect(m_trash.get(), &Observable::changed, this, [this] {
        // The message is moved rather than copied: the trash's own is cleared before the store's
        // is set. If clearing it signals a change again, the nested call finds no message and ends
        // there. The local copy keeps the text for the store.
        if (auto message = m_trash->errorMessage()) {
            m_trash->setErrorMessage(std::nullopt);
            setErrorMessage(*message);
        }
    });
    {
        Workspace* workspace = &m_deps.notificationCenter;
        m_clipboard = std::make_unique<ClipboardHistoryService>(ClipboardHistoryService::Dependencies{
            defaults, m_deps.scheduler, m_deps.pasteboard, m_deps.secrets,
            m_deps.pasteboard ? m_deps.files.applicationSupportFolder() : QString(),
            QString::fromLatin1(UserDefaultsStore::ownDomainName) + QStringLiteral(".clipboard"),
            [workspace]() -> std::optional<QString> {
                // A front application without a name counts as none, so the clipboard service gets
                // either a usable name or nullopt, not an empty string.
                if (auto front = workspace->frontmostApplication(); front && !front->localizedName.isEmpty())
                    return front->localizedName;
                return std::nullopt;
            }});
    }
    m_terminal = std::make_unique<TerminalActivityService>(TerminalActivityService::Dependencies{
        m_deps.notificationCenter, m_deps.scheduler, m_deps.gate, m_deps.processTable, m_deps.windowList});
    // Created before the mail service, the permissions centre and the browser service, which are
    // all handed this one object.
    m_automationPermission = std::make_unique<AutomationPermission>(m_deps.automationConsent, m_deps.gate);
    m_mail = std::make_unique<MailService>(MailService::Dependencies{
        defaults, m_deps.scriptHost, *m_automationPermission, m_deps.notificationCenter, m_deps.gate});
    // The answers keep only a reference to the store and look up the service at each call.
    // Calendar, reminders, browsers and media are set further down, so none of those answers may
    // be asked for before createServices has ended.
    m_permissionAnswers = std::make_unique<PermissionAnswers>(*this);
    m_permissions = std::make_unique<PermissionsCenter>(PermissionsCenter::Dependencies{
        m_deps.notificationCenter, m_deps.accessibility, m_deps.windowServer, *m_automationPermission,
        m_deps.scheduler, m_deps.gate, *m_permissionAnswers, m_deps.trash.homeFolder()});
    m_notificationBadges = std::make_unique<DockNotificationService>(m_deps.notificationCenter, m_deps.accessibility,
                                                                     m_deps.gate, m_deps.scheduler);
    m_clipboardPaste = std::make_unique<ClipboardPasteService>(ClipboardPasteService::Dependencies{
        m_deps.notificationCenter, m_deps.accessibility, m_deps.keyEvents, m_deps.gate, m_deps.scheduler,
        int(QCoreApplication::applicationPid())});
    // Without a window list the service is built with no dependencies at all, so m_windowSpace is
    // set either way and its users need no null check.
    if (m_deps.windowList)
        m_windowSpace = std::make_unique<WindowReservationService>(WindowReservationService::Dependencies{
            m_deps.accessibility, m_deps.notificationCenter, *m_deps.windowList, m_deps.gate, m_deps.scheduler,
            int(QCoreApplication::applicationPid()), m_deps.leftButtonDown});
    else
        m_windowSpace = std::make_unique<WindowReservationService>();
    {
        // Capturing this reference by reference binds the lambdas to the workspace object itself
        // and not to the local name, so they stay valid after the block ends. The workspace has to
        // outlive the browser service.
        const Workspace& workspace = m_deps.notificationCenter;
        m_browsers = std::make_unique<BrowserTabService>(BrowserTabService::Dependencies{
            m_deps.scheduler, m_deps.gate,
            [&workspace](const QString& id) { return !id.isEmpty() && !workspace.runningApplications(id).isEmpty(); },
            std::make_unique<AutomationService>(m_deps.scriptHost, m_deps.automationConsent, m_deps.gate),
            std::make_unique<AutomationService>(m_deps.scriptHost, m_deps.automationConsent, m_deps.gate),
            &m_deps.accessibility, [&workspace](const QString& id) {
                const auto running = workspace.runningApplications(id);
                // With several running instances the first one is taken; 0 stands for a browser
                // that is not running.
                return running.isEmpty() ? 0 : running.first().pid;
            },
            std::make_unique<AutomationService>(m_deps.scriptHost, m_deps.automationConsent, m_deps.gate),
            [&workspace](const QString& id) {
                const auto front = workspace.frontmostApplication();
                return front && !id.isEmpty() && front->bundleIdentifier == id;
            },
            m_automationPermission.get(),
            [this](const QString& id) {
                // By the launcher of the dock's application of that browser.
                for (const DockApplication& application : applications()) {
                    // An application without a bundle identifier compares as an empty string.
                    // Entries whose URL is not a local file are passed over, as the launcher is
                    // looked up by path.
                    if (application.bundleIdentifier.value_or(QString()) != id || !application.url.isLocalFile())
                        continue;
                    const QString path = application.url.toLocalFile();
                    const auto action
                        = BrowserTabService::newWindowAction(m_deps.notificationCenter.applicationActions(path));
                    // The first matching application decides. If it offers no action for a new
                    // window, or the launch fails, the answer is false and no later entry is
                    // tried.
                    return action && m_deps.notificationCenter.launchApplicationAction(path, *action);
                }
                return false;
            }});
    }
    m_appActions = std::make_unique<ApplicationActionService>(ApplicationActionService::Dependencies{
        m_deps.notificationCenter, m_deps.accessibility, m_deps.keyEvents, m_deps.scriptHost,
        m_deps.automationConsent, m_deps.gate, m_deps.scheduler});
    CalendarStore* calendarStore = m_deps.calendarStore;
    if (!calendarStore) {
        m_noCalendarStore = std::make_unique<NoCalendarStore>();
        calendarStore = m_noCalendarStore.get();
    }
    m_calendar = std::make_unique<CalendarEventsService>(CalendarEventsService::Dependencies{
        m_deps.gate, *calendarStore, m_deps.scheduler, &m_deps.systemEvents, &m_deps.notificationCenter});
    m_reminders = std::make_unique<RemindersService>(RemindersService::Dependencies{
        m_deps.gate, *calendarStore, m_deps.scheduler, &m_deps.notificationCenter});
    m_systemDock = std::make_unique<SystemDockVisibilityService>(SystemDockVisibilityService::Dependencies{
        m_deps.defaults, m_deps.scriptHost, m_deps.notificationCenter, m_deps.gate});

    if (m_deps.providedMedia) {
        m_media = m_deps.providedMedia;
    } else {
        createMedia();
    }
    m_folderContent = std::make_unique<FolderContentService>(m_deps.files);
    m_folderWorker = std::make_unique<SerialWorker>(QStringLiteral("Morvick.folder-content"));
}

void DockStore::loadStoredDock()
{
    // Stored entries share a few folders: each is read once for the whole load.
    const FileReadScope reads;
    // Most fields are written directly and not through their setters, so they cause no
    // notifications. The steps at the end depend on the preferences and the pinned list, which
    // have to be in place by then.
    DockPersistence& persistence = m_deps.persistence;

    DockItemConfigurations configurations = persistence.loadItemConfigurations();
    // Outdated widget kinds are replaced before anything is derived from them, and the result is
    // written back only when something changed. Later starts then find nothing to rewrite.
    if (rewriteStoredWidgets(configurations))
        persistence.saveItemConfigurations(configurations);
    m_itemConfigurations = configurations;
    // Both maps are working copies under the same item keys. A mode is entered only where a widget
    // is chosen, while a note draft is entered for each configuration, even with an empty note.
    for (auto it = configurations.cbegin(); it != configurations.cend(); ++it) {
        if (it->widget)
            m_widgetModes.insert(it.key(), *it->widget);
        m_noteDrafts.insert(it.key(), it->note);
    }

    for (const QUrl& url : persistence.loadShortcuts())
        m_shortcuts.append(DockShortcut::make(url, m_deps.images));

    m_appFolders = persistence.loadAppFolders().mid(0, maximumAppFolders);
    m_preferences = persistence.loadPreferences();

    // A stored list wins even when it is empty, so a user who unpinned everything does not get the
    // defaults back. Only a list that was never stored leads to them.
    if (auto pinned = persistence.loadPinnedApplications()) {
        m_pinnedURLs = *pinned;
    } else {
        QString root = m_deps.systemRoot;
        // The default paths bring their own leading slash. A root of "/" becomes empty and gives
        // "/System/...", and "/mnt/root/" becomes "/mnt/root" and gives "/mnt/root/System/...".
        while (root.endsWith(QLatin1Char('/')))
            root.chop(1);
        for (const QString& path : defaultPinnedApplicationPaths()) {
            if (m_deps.files.exists(root + path))
                m_pinnedURLs.append(QUrl::fromLocalFile(root + path));
        }
    }
    m_applicationOrder = persistence.loadApplicationOrder();
    m_recentURLs = persistence.loadRecentApplications().mid(0, maximumRecentApplications);
    setTimer(persistence.loadTimer().value_or(TimerState{}));

    sanitizePinnedURLs();
    installActionHooks();
    m_calendar->setFilter(m_preferences.hiddenCalendarIDs, m_preferences.hideAllDayEvents);
    // The result can be ignored here because refreshApplications follows anyway. It has to come
    // last: a new render size empties the metadata that the application list is built with.
    updateIconRenderSize();
    refreshApplications();
}

bool DockStore::rewriteStoredWidgets(DockItemConfigurations& configurations) const
{
    bool changed = false;
    // Replaces a widget kind only if the field is set and holds one of the kinds in `from`; an
    // empty field stays empty. Each replacement also sets `changed`, which tells the caller to
    // save.
    auto rewrite = [&changed](std::optional<DockWidgetKind>& field, std::initializer_list<DockWidgetKind> from,
                              DockWidgetKind to) {
        if (field && std::find(from.begin(), from.end(), *field) != from.end()) {
            field = to;
            changed = true;
        }
    };
    // Runs before the rewrites, so a widget removed here is already empty for them and is not
    // turned into another kind.
    for (auto& configuration : configurations) {
        if (configuration.widget && isRetired(*configuration.widget)) {
            configuration.widget.reset();
            changed = true;
        }
    }
    const QStringList terminals = {QStringLiteral("com.apple.Terminal"), QStringLiteral("com.googlecode.iterm2"),
                                   QString::fromLatin1(ghosttyBundleIdentifier)};
    for (const QString& id : terminals) {
        auto found = configurations.find(id);
        if (found == configurations.end())
            continue;
        // A terminal stored with the claudeCode widget comes out with the terminal widget. The
        // preferred kind is rewritten too, or the old one could return from there.
        rewrite(found->widget, {DockWidgetKind::claudeCode}, DockWidgetKind::terminal);
        rewrite(found->preferredWidget, {DockWidgetKind::claudeCode}, DockWidgetKind::terminal);
    }
    if (auto found = configurations.find(QStringLiteral("com.apple.systempreferences"));
        found != configurations.end()) {
        // The volume kinds become a different widget for each application: systemSettings here,
        // music for Spotify below. That is why the replacement goes by bundle identifier, and a
        // volume widget on another item is left alone.
        rewrite(found->widget, {DockWidgetKind::volume, DockWidgetKind::volumeCompact}, DockWidgetKind::systemSettings);
        rewrite(found->preferredWidget, {DockWidgetKind::volume, DockWidgetKind::volumeCompact},
                DockWidgetKind::systemSettings);
    }
    if (auto found = configurations.find(QStringLiteral("com.spotify.client")); found != configurations.end()) {
        rewrite(found->widget, {DockWidgetKind::volume, DockWidgetKind::volumeCompact}, DockWidgetKind::music);
        rewrite(found->preferredWidget, {DockWidgetKind::volume, DockWidgetKind::volumeCompact}, DockWidgetKind::music);
    }
    return changed;
}

void DockStore::installActionHooks()
{
    QPointer<DockStore> weak(this);
    // The store's own hook is looked up at each action and not copied now, so it may be set or
    // exchanged after construction.
    m_appActions->willPerformAction = [weak] {
        if (weak && weak->willActivateExternalItem)
            weak->willActivateExternalItem();
    };
    m_appActions->xcodeTarget = [weak] {
        if (!weak)
            return ApplicationActionService::XcodeTarget{};
        // Asking for the target creates the Xcode session if there is none yet. The second value
        // tells whether more than one workspace is open, which makes the displayed one a real
        // choice.
        XcodeSession& xcode = weak->xcode();
        return ApplicationActionService::XcodeTarget{xcode.displayedWorkspace(),
                                                     xcode.snapshot().workspaces.size() > 1};
    };
}

// --- Services created on first use ---

ChatGPTSession& DockStore::chatGPT()
{
    // This can happen more than once: releaseUnusedServices may destroy the session, and the next
    // call makes a new one and signals it again. The member is set before the signal, so a
    // listener that calls chatGPT() gets this session and does not start a second one. The other
    // accessors that emit serviceMade follow the same order.
    if (!m_chatGPT) {
        m_chatGPT = std::make_unique<ChatGPTSession>(ChatGPTSession::Dependencies{
            standardDefaults(), m_deps.notificationCenter, m_deps.accessibility, m_deps.scheduler, m_deps.gate,
            m_deps.keyEvents, PromptClipboard::system()});
        emit serviceMade(m_chatGPT.get());
    }
    return *m_chatGPT;
}

ClaudeCodeService& DockStore::claudeCode()
{
    // m_claudeCode points either to a service passed in or to the one owned by m_ownedClaudeCode.
    // It has no HeldService entry, so releaseUnusedServices does not touch it.
    if (!m_claudeCode) {
        if (m_deps.providedClaudeCode) {
            m_claudeCode = m_deps.providedClaudeCode;
        } else {
            m_ownedClaudeCode = std::make_unique<ClaudeCodeService>(standardDefaults(), claudeCodeSettingsFile(),
                claudeCodeHookPort, m_deps.scheduler, m_deps.gate);
            m_claudeCode = m_ownedClaudeCode.get();
        }
        m_claudeCodeCheck.cancel();
        // Signalled before the start, so that listeners are connected when the service reports its
        // first changes.
        emit serviceMade(m_claudeCode);
        // Made while the dock runs: it serves at once when the hooks are in place.
        if (m_started && !m_isSuspended && !m_terminating)
            m_claudeCode->start();
    }
    return *m_claudeCode;
}

QString DockStore::claudeCodeSettingsFile() const
{
    return m_deps.files.homeDirectory() + QStringLiteral("/.claude/settings.json");
}

JWLibraryService& DockStore::jwLibrary()
{
    if (!m_jwLibrary) {
        m_jwLibrary = std::make_unique<JWLibraryService>(JWLibraryService::Dependencies{
            standardDefaults(), m_deps.scheduler, m_deps.gate, m_deps.notificationCenter,
            JWLibrarySites::fromSettings(standardDefaults()), nullptr, nullptr, nullptr, m_deps.mediaStreamPlayers,
            m_deps.nowPlaying, m_deps.applicationAudio});
        emit serviceMade(m_jwLibrary.get());
    }
    return *m_jwLibrary;
}

XcodeSession& DockStore::xcode()
{
    if (!m_xcode) {
        m_xcode = std::make_unique<XcodeSession>(XcodeSession::Dependencies{
            standardDefaults(), m_deps.notificationCenter, m_deps.accessibility, m_deps.scheduler, m_deps.gate,
            m_deps.scriptHost, m_deps.automationConsent});
        emit serviceMade(m_xcode.get());
    }
    return *m_xcode;
}

CalculatorSession& DockStore::calculator()
{
    // Unlike most accessors here, this one emits no serviceMade, and madeTileServices leaves the
    // calculator out as well.
    if (!m_calculator)
        m_calculator = std::make_unique<CalculatorSession>(
            CalculatorSession::Dependencies{m_deps.notificationCenter, m_deps.gate, m_deps.scheduler,
                                            &m_deps.accessibility},
            std::make_unique<NativeCalculatorClient>(m_deps.accessibility, m_deps.notificationCenter, m_deps.gate,
                                                     m_deps.scheduler.clock()),
            true);
    return *m_calculator;
}

ShortcutsAppService& DockStore::shortcutsApp()
{
    if (!m_shortcutsApp) {
        m_shortcutsApp = std::make_unique<ShortcutsAppService>(standardDefaults(), m_deps.shortcutsTool, m_deps.scheduler);
        emit serviceMade(m_shortcutsApp.get());
    }
    return *m_shortcutsApp;
}

EditorProjectsService& DockStore::editorProjects()
{
    if (!m_editorProjects) {
        // The two folders are chosen together. Without a separate applications home, they are the
        // user's home and configuration folder; with one, that home is used and the configuration
        // folder stays empty, so the two places are not mixed.
        m_editorProjects = std::make_unique<EditorProjectsService>(EditorProjectsService::Dependencies{
            m_deps.applicationsHome.isEmpty() ? m_deps.files.homeDirectory() : m_deps.applicationsHome,
            m_deps.applicationsHome.isEmpty() ? m_deps.files.configurationFolder() : QString(), m_deps.notificationCenter,
            m_deps.scheduler, m_deps.gate});
        emit serviceMade(m_editorProjects.get());
    }
    return *m_editorProjects;
}

MeetingService& DockStore::meetings()
{
    if (!m_meetings) {
        // The substitute is kept when the meeting service is released, and the next service uses
        // it again. It must outlive the service, which holds it by reference.
        if (!m_deps.audioProcesses && !m_noAudioProcesses)
            m_noAudioProcesses = std::make_unique<NoAudioProcesses>();
        AudioProcesses& audio = m_deps.audioProcesses ? *m_deps.audioProcesses : *m_noAudioProcesses;
        m_meetings = std::make_unique<MeetingService>(MeetingService::Dependencies{m_deps.notificationCenter, audio,
            m_deps.accessibility, m_deps.keyEvents, m_deps.scheduler, m_deps.gate, m_deps.processTable,
            m_deps.windowList});
        emit serviceMade(m_meetings.get());
    }
    return *m_meetings;
}

WindowManagementService& DockStore::windows()
{
    if (!m_windows)
        m_windows = std::make_unique<WindowManagementService>(m_deps.notificationCenter, m_deps.accessibility);
    return *m_windows;
}

bool DockStore::hasCreated(const char* property) const
{
    // Compares the text and not the pointer, so any string with the accessor's name will do.
    // Asking creates nothing, and an unknown name gives false.
    const auto is = [property](const char* name) { return std::strcmp(property, name) == 0; };
    if (is("chatGPT"))
        return bool(m_chatGPT);
    if (is("claudeCode"))
        return m_claudeCode != nullptr;
    if (is("jwLibrary"))
        return bool(m_jwLibrary);
    if (is("xcode"))
        return bool(m_xcode);
    if (is("calculator"))
        return bool(m_calculator);
    if (is("shortcutsApp"))
        return bool(m_shortcutsApp);
    if (is("editorProjects"))
        return bool(m_editorProjects);
    if (is("meetings"))
        return bool(m_meetings);
    if (is("windows"))
        return bool(m_windows);
    return false;
}

QList<Observable*> DockStore::madeTileServices() const
{
    QList<Observable*> made;
    // Holds the services whose accessors emit serviceMade, as far as they exist, so a listener
    // that arrives late can catch up on the signals it missed. A new service of that sort has to
    // be added in both places.
    for (Observable* service : std::initializer_list<Observable*>{m_claudeCode, m_jwLibrary.get(), m_editorProjects.get(),
                                                                   m_chatGPT.get(), m_shortcutsApp.get(), m_xcode.get(),
                                                                   m_meetings.get()})
        if (service)
            made.append(service);
    return made;
}

// --- Holds on the services made on first use ---

struct DockStore::ServiceHold {
    QPointer<DockStore> store; // set once counted
    HeldService service = HeldService::chatGPT;
    // The pointer is null when the store went first, and a hold that outlives the store then does
    // nothing.
    ~ServiceHold()
    {
        if (store)
            store->releaseHold(service);
    }
};

std::optional<DockStore::HeldService> DockStore::heldServiceOf(DockWidgetKind kind)
{
    // Two kinds may share one service: a timer tile and a shortcuts tile each add a hold on
    // shortcutsApp, which makes its count 2. Kinds without an entry need no hold, either because
    // their service is not released or because they have none.
    switch (kind) {
    case DockWidgetKind::chatGPT: return HeldService::chatGPT;
    case DockWidgetKind::jwLibrary: return HeldService::jwLibrary;
    case DockWidgetKind::xcode: return HeldService::xcode;
    case DockWidgetKind::calculator: return HeldService::calculator;
    // The timer's card offers the shortcuts to run when it ends.
    case DockWidgetKind::shortcuts:
    case DockWidgetKind::timer: return HeldService::shortcutsApp;
    case DockWidgetKind::projects: return HeldService::editorProjects;
    case DockWidgetKind::meeting: return HeldService::meetings;
    default: return std::nullopt;
    }
}

std::shared_ptr<const void> DockStore::holdService(DockWidgetKind kind)
{
    // Makes the service if necessary, counts one hold and returns an object that gives the hold
    // back when its last copy goes. Copies of the pointer share that one hold. A null result means
    // only that the kind has nothing to hold.
    const std::optional<HeldService> service = heldServiceOf(kind);
    if (!service)
        return nullptr;
    switch (*service) {
    case HeldService::chatGPT: chatGPT(); break;
    case HeldService::jwLibrary: jwLibrary(); break;
    case HeldService::xcode: xcode(); break;
    case HeldService::calculator: calculator(); break;
    case HeldService::shortcutsApp: shortcutsApp(); break;
    case HeldService::editorProjects: editorProjects(); break;
    case HeldService::meetings: meetings(); break;
    }
    // Two calls for the same service bring the count to 2. Dropping the first result leaves 1, and
    // dropping the second reaches 0 and schedules the release.
    m_holds[size_t(*service)] += 1;
    auto hold = std::make_shared<ServiceHold>();
    hold->service = *service;
    hold->store = this;
    return hold;
}

int DockStore::holdCount(HeldService service) const { return m_holds[size_t(service)]; }

bool DockStore::hasService(HeldService service) const
{
    // Looks at the members directly, because the accessors would create the very service that is
    // asked about.
    switch (service) {
    case HeldService::chatGPT: return bool(m_chatGPT);
    case HeldService::jwLibrary: return bool(m_jwLibrary);
    case HeldService::xcode: return bool(m_xcode);
    case HeldService::calculator: return bool(m_calculator);
    case HeldService::shortcutsApp: return bool(m_shortcutsApp);
    case HeldService::editorProjects: return bool(m_editorProjects);
    case HeldService::meetings: return bool(m_meetings);
    }
    return false;
}

void DockStore::releaseHold(HeldService service)
{
    int& holds = m_holds[size_t(service)];
    // The count does not go below zero, since a negative one would let a later hold end at 0 and
    // its service be destroyed while in use.
    holds = std::max(0, holds - 1);
    if (holds == 0 && !m_terminating)
        scheduleServiceRelease();
}

void DockStore::scheduleServiceRelease()
{
    // One pending run is enough for any number of dropped holds, as it checks every held service
    // when it comes.
    if (m_serviceRelease.isActive() || !hasReleasableService())
        return;
    // Not at once: the hold may go while the service is still on the stack
    // (a tile replaced in the middle of its service's change).
    QPointer<DockStore> weak(this);
    m_serviceRelease.replace(m_deps.scheduler.after(this, 0.0, [weak] {
        if (!weak)
            return;
        // The handle is cleared before the release, so that a hold dropped while services are
        // being destroyed can schedule another run.
        weak->m_serviceRelease.cancel();
        weak->releaseUnusedServices();
    }));
}

bool DockStore::isReleasable(HeldService service) const
{
    // A service stays while someone holds it or while it is marked in m_wantedServices, which
    // keeps it alive without a hold.
    return hasService(service) && m_holds[size_t(service)] == 0 && !m_wantedServices[size_t(service)];
}

bool DockStore::hasReleasableService() const
{
    // Relies on the enumerators being numbered from 0 without gaps up to heldServiceCount - 1; the
    // counts in m_holds are indexed the same way.
    for (int service = 0; service < heldServiceCount; ++service)
        if (isReleasable(HeldService(service)))
            return true;
    return false;
}

void DockStore::releaseUnusedServices()
{
    if (m_terminating)
        return;
    // The conditions are checked again here because a tile may have taken a new hold since the run
    // was scheduled. A reference from an accessor can dangle after this point, so code that keeps
    // one needs a hold as well.
    const auto release = [this](auto& owned, HeldService service) {
        if (isReleasable(service))
            owned.reset();
    };
    release(m_chatGPT, HeldService::chatGPT);
    release(m_jwLibrary, HeldService::jwLibrary);
    release(m_xcode, HeldService::xcode);
    release(m_calculator, HeldService::calculator);
    release(m_shortcutsApp, HeldService::shortcutsApp);
    release(m_editorProjects, HeldService::editorProjects);
    release(m_meetings, HeldService::meetings);
}

// --- Observed fields ---

void DockStore::setApplications(QList<DockApplication> applications)
{
    // Notifies on each call, without comparing the new list to the old one; setShortcuts does the
    // same.
    m_applications = std::move(applications);
    notifyChanged();
}

void DockStore::setShortcuts(QList<DockShortcut> shortcuts)
{
    m_shortcuts = std::move(shortcuts);
    notifyChanged();
}

void DockStore::setAppFolders(QList<DockAppFolder> folders) { set(m_appFolders, std::move(folders)); }
void DockStore::setItemConfigurations(DockItemConfigurations configurations)
{
    set(m_itemConfigurations, std::move(configurations));
}
void DockStore::setWidgetModes(QHash<QString, DockWidgetKind> modes) { set(m_widgetModes, std::move(modes)); }
void DockStore::setNoteDrafts(QHash<QString, QString> drafts) { set(m_noteDrafts, std::move(drafts)); }
void DockStore::setRecentCount(int count) { set(m_recentCount, count); }
void DockStore::setPinnedURLs(QList<QUrl> urls) { set(m_pinnedURLs, std::move(urls)); }
void DockStore::setErrorMessage(std::optional<QString> message) { set(m_errorMessage, std::move(message)); }
void DockStore::setStopwatch(StopwatchState stopwatch) { set(m_stopwatch, std::move(stopwatch)); }
void DockStore::setTimer(TimerState timer) { set(m_timer, std::move(timer)); }

// --- Preferences ---

void DockStore::setPreferences(DockPreferences preferences)
{
    if (preferences == m_preferences)
        return;
    // Observers are told while the old value is kept aside for the comparison. If one of them sets
    // the preferences again, that inner call runs to its end first, and the outer one then
    // compares `old` with the final value.
    const DockPreferences old = std::exchange(m_preferences, std::move(preferences));
    notifyChanged();
    preferencesDidChange(old);
}

void DockStore::setCalendarFilter(const CalendarEventFilter& filter)
{
    // Only a field that differs is written, so a filter equal to the preferences changes nothing
    // and cannot go round in circles with the setFilter call in preferencesDidChange. When both
    // fields differ, the preferences are set and saved twice.
    if (filter.hiddenCalendarIDs != m_preferences.hiddenCalendarIDs) {
        DockPreferences changed = m_preferences;
        changed.hiddenCalendarIDs = filter.hiddenCalendarIDs;
        setPreferences(std::move(changed));
    }
    if (filter.hideAllDay != m_preferences.hideAllDayEvents) {
        DockPreferences changed = m_preferences;
        changed.hideAllDayEvents = filter.hideAllDay;
        setPreferences(std::move(changed));
    }
}

void DockStore::saveItemConfigurations() { m_deps.persistence.saveItemConfigurations(m_itemConfigurations); }

void DockStore::preferencesDidChange(const DockPreferences& old)
{
    // Reached when an observer put the old preferences back during the notification.
    if (m_preferences == old)
        return;
    m_deps.persistence.savePreferences(m_preferences);

    // The per-display positions count too, since syncSystemDock passes on every edge that a dock
    // may occupy.
    if (m_preferences.hideSystemDock != old.hideSystemDock || m_preferences.position != old.position
        || m_preferences.displayPositions != old.displayPositions)
        syncSystemDock();

    const bool iconsChanged = m_preferences.iconSize != old.iconSize || m_preferences.magnification != old.magnification
        || m_preferences.magnificationScale != old.magnificationScale;
    // Many changes of icon size end in the same render size and need no refresh. The second branch
    // is still tested in that case, so a change to running or recent applications is not lost, and
    // at most one refresh is made.
    if (iconsChanged && updateIconRenderSize())
        refreshApplications();
    else if (m_preferences.showRunningApps != old.showRunningApps || m_preferences.showRecentApps != old.showRecentApps)
        refreshApplications();

    if (m_preferences.hiddenCalendarIDs != old.hiddenCalendarIDs
        || m_preferences.hideAllDayEvents != old.hideAllDayEvents)
        m_calendar->setFilter(m_preferences.hiddenCalendarIDs, m_preferences.hideAllDayEvents);
}

int DockStore::iconRenderSizeFor(double iconSize, double magnification, double displayScale)
{
    // Factors below 1 do not shrink the icon. The result is rounded up to a power of two, so small
    // changes keep the cached icons: 48 points at 1.5 and scale 2 are 144 pixels, log2 is about
    // 7.17, and the size is 256. With 64 points, factor 1 and scale 2 it is exactly 128. Both
    // values assume limits that lie further out.
    const double pixels = iconSize * std::max(magnification, 1.0) * std::max(displayScale, 1.0);
    // Written as a negation so that NaN, for which each comparison is false, ends here with the
    // minimum and does not reach the conversion to int.
    if (!(pixels > minimumIconRenderSize))
        return minimumIconRenderSize;
    if (!(pixels < maximumIconRenderSize))
        return maximumIconRenderSize;
    return int(std::exp2(std::ceil(std::log2(pixels))));
}

void DockStore::displayScaleChanged()
{
    if (updateIconRenderSize())
        refreshApplications();
}

bool DockStore::updateIconRenderSize()
{
    // The magnification factor counts only while magnification is on, and without a display scale
    // function a scale of 2 is assumed. True is returned when the size changed; the metadata is
    // then empty, and the caller has to refresh the applications.
    const int wanted = iconRenderSizeFor(m_preferences.iconSize,
                                         m_preferences.magnification ? m_preferences.magnificationScale : 1.0,
                                         m_deps.displayScale ? m_deps.displayScale() : 2.0);
    if (wanted == applicationIconRenderSize.load())
        return false;
    // Stored before the reset, which works out its limit from the new size.
    applicationIconRenderSize.store(wanted);
    // Empties the metadata cache and sets its cost limit for the new size.
    m_deps.workspace.resetApplicationMetadata();
    return true;
}

void DockStore::syncSystemDock()
{
    if (m_isSuspended || desktopInactive())
        return;
    const bool hidden = m_preferences.hideSystemDock;
    // A set, so an edge used on several displays is passed once: a main position of bottom with
    // displays at bottom and left gives two edges.
    QSet<QString> edges = {rawValue(m_preferences.position)};
    for (const DockPosition position : std::as_const(m_preferences.displayPositions))
        edges.insert(rawValue(position));

    QPointer<DockStore> weak(this);
    m_systemDock->setSystemDockHidden(hidden, edges, this, [weak, hidden](const QString& message) {
        if (!weak)
            return;
        DockStore& store = *weak;
        // `hidden` is what this request asked for. A failure counts only if the preference still
        // says the same; when the user has switched it in the meantime, the message belongs to an
        // outdated request and is dropped.
        if (store.m_preferences.hideSystemDock && hidden) {
            store.setErrorMessage(message);
            const DockPreferences old = store.m_preferences;
            // Hiding failed, so the preference goes back to what is true. The field is set
            // directly, and preferencesDidChange then saves it and, as the value differs, asks for
            // the system Dock to be shown. Should that fail too, the branch below only reports it,
            // so the two requests cannot alternate forever.
            store.m_preferences.hideSystemDock = false;
            store.notifyChanged();
            store.preferencesDidChange(old);
        } else if (!store.m_preferences.hideSystemDock && !hidden) {
            store.setErrorMessage(message);
        }
    });
}

} // namespace morvick
