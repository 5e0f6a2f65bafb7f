/*
 * Keeps one dock panel per shown display number and connects the panels to preferences, window
 * space and status notices. Store and screen changes reach syncPanels() through zero-delay tasks;
 * it reuses, creates or closes panels, lays them out and ends in reserve(), which feeds the space
 * reservation, the window-fit service and the overlap monitor from one calculation. Notices from
 * the monitors and the store meet in presentNotice(), which picks a panel and shows the HUD at its
 * anchor. Layout and notices stop while m_suspended or the gate is set.
 */
#include "dock/window/DockWindowController.h"

#include "dock/model/DockStore.h"
#include "dock/window/DockGeometry.h"
#include "dock/window/DockSpaceReservation.h"
#include "dock/window/FrontApplication.h"
#include "dock/window/PointerLocation.h"
#include "dock/window/ScreenDockPanel.h"
#include "dock/window/ShelfOverlapMonitor.h"
#include "foundation/Logging.h"
#include "foundation/Scheduler.h"
#include "integrations/clipboard/ClipboardHistoryService.h"
#include "model/SystemSettingsAction.h"
#include "platform/Accessibility.h"
#include "platform/Appearance.h"
#include "platform/GlobalEventMonitor.h"
#include "platform/Screens.h"
#include "platform/Workspace.h"
#include "system/audio_display/AudioDisplayServices.h"
#include "system/audio_display/DockStatusHUD.h"
#include "system/audio_display/SystemStatusMonitors.h"
#include "system/session/DesktopActivityGate.h"
#include "system/shell/NativeAlertQueue.h"
#include "system/windows/ExternalWindowFocusMonitor.h"
#include "system/windows/WindowObserverHub.h"
#include "system/windows/WindowReservationService.h"
#include "widgets/framework/DockColors.h"
#include "widgets/framework/DockInteractionState.h"

#include <QPointer>
#include <algorithm>

namespace morvick {

namespace {

QString text(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }
// The default format keeps six significant digits, so in layoutKey() 64.00001 reads as 64 and
// causes no new layout.
QString number(double value) { return QString::number(value); }

} // namespace

DockWindowController::DockWindowController(Dependencies dependencies, std::function<void()> showSettings,
                                           QObject* parent)
    : QObject(parent), m_deps(std::move(dependencies)), m_showSettings(std::move(showSettings))
{
    // Built before the first syncPanels(): each panel is given a reference to it, and reserve()
    // writes through it.
    m_space = std::make_unique<DockSpaceReservation>(m_deps.windowServer, m_deps.screens, m_deps.workspace,
                                                     m_deps.scheduler);
    // The overlap monitor's three helpers may come with the dependencies; those left empty get the
    // system-backed default.
    std::unique_ptr<WindowObserverHub> hub = std::move(m_deps.overlapHub);
    if (!hub)
        hub = std::make_unique<WindowObserverHub>(m_deps.accessibility);
    std::unique_ptr<FrontApplication> front = std::move(m_deps.overlapFront);
    if (!front)
        front = std::make_unique<WorkspaceFrontApplication>(m_deps.workspace);
    std::function<bool()> trusted = std::move(m_deps.overlapTrusted);
    if (!trusted) {
        Accessibility* accessibility = &m_deps.accessibility;
        trusted = [accessibility] { return accessibility->isProcessTrusted(false); };
    }
    m_overlapMonitor = std::make_unique<ShelfOverlapMonitor>(std::move(hub), std::move(front), m_deps.screens,
                                                             m_deps.scheduler, std::move(trusted), m_deps.ownPid);
    AudioDisplayServices& audioServices = AudioDisplayServices::shared();
    // Without the complete set of shared services this is built with no dependencies, but the
    // object still exists, so the code below can use its pointer unconditionally.
    m_externalVolume = std::make_unique<ExternalDisplayVolume>(
        audioServices.complete()
            ? std::optional(ExternalDisplayVolume::Dependencies{*audioServices.audio, *audioServices.ddc,
                                                                *audioServices.defaults, *audioServices.scheduler,
                                                                &m_deps.screens})
            : std::nullopt);
    // An instance registered earlier is kept. The destructor makes the matching check and clears
    // the entry only if it is this controller's own.
    if (!audioServices.externalVolume)
        audioServices.externalVolume = m_externalVolume.get();
    const PointerLocation& pointer = m_deps.pointer;
    m_brightness = std::make_unique<DisplayBrightness>(DisplayBrightness::Dependencies{
        audioServices.backlight, audioServices.ddc, &m_deps.screens, audioServices.defaults, &m_deps.scheduler,
        [&pointer] { return pointer.location(); }});
    m_noticeMonitor = std::make_unique<SystemNoticeMonitor>(SystemNoticeMonitor::Dependencies{
        audioServices.power, audioServices.keyboard, &m_deps.scheduler, &m_deps.gate});
    m_statusMonitor = std::make_unique<SystemStatusMonitor>(
        audioServices.audio ? std::optional(SystemStatusMonitor::Dependencies{
                                  *audioServices.audio, m_deps.scheduler, m_externalVolume.get(), audioServices.bluetooth,
                                  audioServices.bluetoothReport, audioServices.power})
                            : std::nullopt);
    // Holds plain pointers to m_externalVolume and m_brightness, so both are built first and must
    // outlive its use of them.
    m_mediaKeys = std::make_unique<SystemMediaKeys>(SystemMediaKeys::Dependencies{
        audioServices.audio, m_externalVolume.get(), audioServices.global, audioServices.sounds,
        [brightness = m_brightness.get()](bool up, bool fine) { return brightness->step(up, fine); },
        audioServices.keyTap, audioServices.feedbackWanted});

    DockStore& store = m_deps.store;
    // Set directly, not through setSuspended(), because there are no panels or running monitors to
    // stop yet.
    m_suspended = store.isSuspended() || gateSet();

    // The callbacks below are kept by other objects and may be called after this controller is
    // gone, so they test this pointer first.
    QPointer<DockWindowController> self(this);
    Scheduler& scheduler = m_deps.scheduler;
    // Wraps work in a slot that runs it in a later scheduler task, outside the signal that asked
    // for it. The pointer is tested twice because the controller can go away between the signal
    // and the task. Repeated signals are not merged here, unlike in observeStore().
    auto later = [self, &scheduler](std::function<void(DockWindowController&)> work) {
        return [self, &scheduler, work] {
            if (!self)
                return;
            scheduler.after(self, 0, [self, work] {
                if (self)
                    work(*self);
            });
        };
    };

    m_externalWindowFocus = std::make_unique<ExternalWindowFocusMonitor>(m_deps.focusedWindows, m_deps.gate, [self] {
        if (self)
            self->releaseAllFocus();
    });
    // When starting suspended, setSuspended(false) starts it instead.
    if (!m_suspended)
        m_externalWindowFocus->start();

    m_observers << connect(&m_deps.screens, &Screens::changed, this,
                           later([](DockWindowController& controller) { controller.syncPanels(); }));
    store.willActivateExternalItem = [self] {
        if (self)
            self->releaseAllFocus();
    };
    // Clicks in other programs' windows; they never reach ours.
    m_deps.globalEvents.start();
    m_observers << connect(&m_deps.globalEvents, &GlobalEventMonitor::mouseDown, this,
                           later([](DockWindowController& controller) { controller.releaseAllFocus(); }));
    const int ownPid = m_deps.ownPid;
    m_observers << connect(&m_deps.workspace, &Workspace::didActivate, this,
                           [self, &scheduler, ownPid](const RunningApplicationInfo& application) {
                               // Activating this program itself must not take the keyboard from a
                               // control being edited in a panel.
                               if (!self || application.pid == ownPid)
                                   return;
                               scheduler.after(self, 0, [self] {
                                   if (self)
                                       self->releaseAllFocus();
                               });
                           });

    // Runs before the store is observed, so the layout key already matches the panels when the
    // first change arrives. While suspended it does nothing and the key stays unset until the
    // resume.
    syncPanels();
    m_lastErrorSeen = store.errorMessage();
    // storeChanged() dereferences this copy, so it has to exist before observeStore() connects.
    m_lastPreferences = std::make_unique<DockPreferences>(store.preferences());
    observeStore();

    // Notices: sources, HUD callbacks and monitors.
    m_statusMonitor->onEvent = [self](const DockHUDEvent& event) {
        if (self)
            self->presentNotice(event);
    };
    // Refreshes a device notice through the HUD directly, without the checks and the choice of
    // panel that presentNotice() makes.
    m_statusMonitor->onUpdate = [self](const DockHUDEvent& event) {
        if (self)
            self->m_statusHUD->refreshDeviceNotice(event, self->m_deps.store.preferences());
    };
    // The notice monitor, the store and the brightness control share the status monitor's
    // callback, so their events pass the same checks in presentNotice().
    m_noticeMonitor->onEvent = m_statusMonitor->onEvent;
    store.presentNotice = m_statusMonitor->onEvent;
    m_brightness->onChange = m_statusMonitor->onEvent;
    m_statusHUD = std::make_unique<DockStatusHUD>(m_deps.scheduler,
                                                  [&screens = m_deps.screens] { return screens.coordinates(); });
    m_statusHUD->reduceMotion = [&appearance = m_deps.appearance] { return appearance.current().reduceMotion; };
    m_statusHUD->reduceTransparency = [&appearance = m_deps.appearance] {
        return appearance.current().reduceTransparency;
    };
    m_statusHUD->panelWindows = m_deps.panelWindows;
    // The slider's fill takes the dock's own accent.
    m_statusHUD->accent = [&appearance = m_deps.appearance](const DockPreferences& preferences) {
        const AppearanceSettings state = appearance.current();
        return DockColors::accentColor(preferences, state.accentColor, state.dark);
    };
    // The way back from the HUD's slider: brightness goes to the display named in the event,
    // volume to the status monitor. Other kinds have no level to set and are ignored.
    m_statusHUD->setLevel = [self](const DockHUDEvent& event, double level) {
        if (!self)
            return;
        if (event.kind == DockHUDEvent::Kind::brightness)
            self->m_brightness->setBrightness(event.display, level);
        else if (event.kind == DockHUDEvent::Kind::volume)
            self->m_statusMonitor->setVolume(level);
    };
    // Details of the output can change while a volume notice is up, so the line shown with it is
    // renewed in place.
    m_statusMonitor->onOutputDetailsChanged = [self] {
        if (self)
            self->m_statusHUD->updateShownVolume(self->m_statusMonitor->outputNotice);
    };
    // configureMonitors() holds the status monitor back while background services are deferred;
    // this signal gives it the second call that starts it.
    m_observers << connect(&store, &DockStore::backgroundServicesStarted, this, &DockWindowController::configureMonitors);
    // Comes after the callbacks and the HUD are in place, because it can start monitors whose
    // events use them.
    configureMonitors();

    // Presenting a store error: take it, clear it, queue it once.
    if (store.errorMessage())
        storeChanged();
}

DockWindowController::~DockWindowController()
{
    // Another controller's instance may be the registered one; only our own is withdrawn, before
    // it is destroyed.
    if (AudioDisplayServices::shared().externalVolume == m_externalVolume.get())
        AudioDisplayServices::shared().externalVolume = nullptr;
    m_deps.globalEvents.stop();
    for (const QMetaObject::Connection& connection : std::as_const(m_observers))
        disconnect(connection);
    // Stopped before the panels close, since it was given pointers to them.
    m_overlapMonitor->stop();
    for (Panel& entry : m_panels)
        entry.second->close();
}

bool DockWindowController::gateSet() const { return m_deps.gate.suspended(); }

// The panels stay owned by m_panels: a pointer from this list dies when syncPanels() drops its
// screen, so it must not be kept across a sync.
QList<ScreenDockPanel*> DockWindowController::panels() const
{
    QList<ScreenDockPanel*> list;
    for (const Panel& entry : m_panels)
        list << entry.second.get();
    return list;
}

// Null when the display has no panel; presentNotice() then falls back to the pointer's screen.
ScreenDockPanel* DockWindowController::panel(quint32 displayNumber) const
{
    for (const Panel& entry : m_panels)
        if (entry.first == displayNumber)
            return entry.second.get();
    return nullptr;
}

void DockWindowController::releaseAllFocus()
{
    for (const Panel& entry : m_panels)
        entry.second->releaseKeyboardFocus();
}

// --- Store observation ---

void DockWindowController::observeStore()
{
    QPointer<DockWindowController> self(this);
    m_observers << connect(&m_deps.store, &DockStore::changed, this, [self] {
        if (!self || self->m_storePassPending)
            return;
        // Set until the task runs, so five changes in a row lead to a single storeChanged().
        self->m_storePassPending = true;
        self->m_deps.scheduler.after(self, 0, [self] {
            if (!self)
                return;
            // Cleared before the pass: a change raised by storeChanged() itself then schedules
            // another pass and is not lost.
            self->m_storePassPending = false;
            self->storeChanged();
        });
    });
}

void DockWindowController::storeChanged()
{
    DockStore& store = m_deps.store;
    // A store change that leaves the key alone causes no layout. While suspended syncPanels()
    // returns before storing the key, so the difference remains until a sync goes through.
    if (layoutKey() != m_lastLayoutKey)
        syncPanels();

    // Compared apart from the layout key, because settings such as the low battery threshold
    // matter to the monitors and not to the layout.
    if (store.preferences() != *m_lastPreferences) {
        *m_lastPreferences = store.preferences();
        configureMonitors();
    }

    const std::optional<QString> message = store.errorMessage();
    if (message) {
        // Taken out of the store before it is presented, so the next pass does not queue the same
        // message again.
        store.setErrorMessage(std::nullopt);
        // Open edits give the keyboard back before the alert is queued.
        releaseAllFocus();
        m_deps.alerts.present(*message);
    }
}

// --- Layout key ---

QString DockWindowController::applicationSignature(const DockStore& store, int index)
{
    // The index must lie within the list; at() does not accept any other.
    const DockApplication& application = store.applications().at(index);
    const std::optional<DockWidgetKind> kind = store.widgetKind(application);
    const DockItemConfiguration configuration = store.itemConfiguration(application);
    QStringList actions;
    for (SystemSettingsAction action : configuration.settingsActions)
        actions << rawValue(action);
    // Just the number of folders counts: replacing one folder with another keeps the signature,
    // adding one changes it.
    const int folders = configuration.finderFolders ? int(configuration.finderFolders->size()) : 0;
    // An application with id "a", no widget kind, no actions and no folders gives "a:icon::0".
    return QStringList{application.id, kind ? rawValue(*kind) : QStringLiteral("icon"), actions.join(QLatin1Char(',')),
                       QString::number(folders)}
        .join(QLatin1Char(':'));
}

QString DockWindowController::layoutKey() const
{
    // The key has to contain whatever should cause a new layout. A setting that moves or resizes
    // panels but is left out here would take effect only with some later, unrelated sync.
    const DockStore& store = m_deps.store;
    const DockPreferences& p = store.preferences();

    QStringList positions;
    for (auto it = p.displayPositions.cbegin(); it != p.displayPositions.cend(); ++it)
        positions << it.key() + QLatin1Char('=') + rawValue(it.value());
    // Sorted, as the hidden displays are below, so that equal settings give equal keys whatever
    // order the containers are walked in.
    positions.sort();
    QStringList hidden(p.hiddenDisplays.cbegin(), p.hiddenDisplays.cend());
    hidden.sort();

    // Applications, shortcuts and folders keep their own order, so moving one changes the key too.
    QStringList signatures;
    for (int i = 0; i < store.applications().size(); ++i)
        signatures << applicationSignature(store, i);
    QStringList shortcuts;
    for (const DockShortcut& shortcut : store.shortcuts())
        shortcuts << shortcut.id;
    QStringList folders;
    for (const DockAppFolder& folder : store.appFolders())
        folders << folder.id;

    const QStringList parts{
        number(p.iconSize),
        text(p.magnification),
        number(p.magnificationScale),
        rawValue(p.position),
        positions.join(QLatin1Char(',')) + QLatin1Char(';') + hidden.join(QLatin1Char(',')),
        text(p.autoHide),
        rawValue(p.windowOverlap),
        p.windowFitExclusions.join(QLatin1Char(',')),
        text(p.hideSystemDock),
        text(p.animationsEnabled),
        number(p.bottomInset),
        text(store.clipboard().paused()),
        signatures.join(QLatin1Char('|')),
        shortcuts.join(QLatin1Char('|')),
        folders.join(QLatin1Char('|')),
    };
    return parts.join(QLatin1Char(':'));
}

// --- Panels ---

void DockWindowController::syncPanels()
{
    // Both are tested: the gate can be set before setSuspended() has been called.
    if (m_suspended || gateSet())
        return;
    ++m_syncCount;
    // Stored from the state this pass lays out, so a later change of the store differs from it and
    // syncs again.
    m_lastLayoutKey = layoutKey();

    const DockPreferences& preferences = m_deps.store.preferences();
    const QList<ScreenInfo> screens = m_deps.screens.screens();
    QStringList keys;
    for (const ScreenInfo& screen : screens)
        keys << screen.displayKey();
    // Preferences know displays by key while panels are kept by number, so the visible keys are
    // turned back into screens below.
    const QStringList visible = preferences.visibleDisplays(keys);
    QList<ScreenInfo> shown;
    for (const ScreenInfo& screen : screens)
        if (visible.contains(screen.displayKey()))
            shown << screen;

    // Close the panels of screens no longer shown.
    for (auto it = m_panels.begin(); it != m_panels.end();) {
        const quint32 number = it->first;
        const bool stays = std::any_of(shown.begin(), shown.end(),
                                       [number](const ScreenInfo& screen) { return screen.displayNumber == number; });
        if (stays) {
            ++it;
            continue;
        }
        // Closed explicitly before the entry is erased and its panel destroyed; erase() then
        // returns the next valid position.
        it->second->close();
        it = m_panels.erase(it);
    }

    // Rebuilt in the order of the screens, so the first entry, which presentNotice() falls back
    // on, belongs to the first shown screen.
    std::vector<Panel> ordered;
    for (const ScreenInfo& screen : shown) {
        // A display's own edge wins; without one the general position applies.
        const DockPosition edge = preferences.displayPositions.value(screen.displayKey(), preferences.position);
        auto existing = std::find_if(m_panels.begin(), m_panels.end(),
                                     [&screen](const Panel& entry) { return entry.first == screen.displayNumber; });
        // Not found means either a new screen or a number whose panel an earlier screen of this
        // pass has already moved to the new list.
        if (existing == m_panels.end()) {
            // Two screens with one number share one panel.
            auto shared = std::find_if(ordered.begin(), ordered.end(),
                                       [&screen](const Panel& entry) { return entry.first == screen.displayNumber; });
            if (shared != ordered.end()) {
                // The shared panel is laid out again, so the last screen with that number decides
                // its place.
                shared->second->layout(screen, edge);
                continue;
            }
            ScreenDockPanel::Dependencies dependencies{m_deps.store,      m_deps.screens,     *m_space,
                                                       m_deps.scheduler,  m_deps.gate,        m_deps.appearance,
                                                       m_deps.distributed, m_deps.pointer,     m_deps.makeWindow};
            ordered.push_back(Panel{screen.displayNumber,
                                 std::make_unique<ScreenDockPanel>(std::move(dependencies), m_showSettings)});
        } else {
            // The panel itself is moved and keeps its window and state; the entry erased next no
            // longer owns anything.
            ordered.push_back(std::move(*existing));
            m_panels.erase(existing);
        }
        ordered.back().second->layout(screen, edge);
    }
    // Anything left is a duplicate entry of a shown number; it goes.
    for (Panel& entry : m_panels)
        entry.second->close();
    // Assigning destroys the entries left over, which is why they are closed just before.
    m_panels = std::move(ordered);

    // Comes after the new list is in place, because reserve() passes the panels in m_panels to the
    // overlap monitor.
    reserve(screens, shown);
}

void DockWindowController::reserve(const QList<ScreenInfo>& screens, const QList<ScreenInfo>& shown)
{
    DockStore& store = m_deps.store;
    const DockPreferences& preferences = store.preferences();
    // The upper edge of the first screen, about which the frames below are flipped into
    // coordinates that run downwards.
    const double primaryMaxY = screens.isEmpty() ? 0.0 : screens.first().frame.bottom();
    QList<DockWindowReservation> reservations;
    std::optional<DockSpaceReservation::Request> request;

    // Otherwise both results stay empty, and the calls at the end withdraw what an earlier pass
    // had reserved.
    if (preferences.windowOverlap != WindowOverlap::ignore && !preferences.autoHide) {
        const std::vector<double> widths = ScreenDockPanel::widgetWidths(store);
        const double widest = widths.empty() ? 0.0 : *std::max_element(widths.begin(), widths.end());
        for (const ScreenInfo& screen : shown) {
            const DockPosition edge = preferences.displayPositions.value(screen.displayKey(), preferences.position);
            // Our own strip is given back first. Measured from the reduced frame, the dock would
            // be laid out inside the space it has itself reserved.
            const Rect usable = m_space->visibleFrame(screen);
            const DockGeometry g = DockGeometry::compute(usable, screen.backingScaleFactor, edge, preferences,
                                                         store.itemCount() + 1, widths, store.spacerAdjustment(),
                                                         store.recentCount() > 0);
            const double icon = g.iconSize;
            // How far the icons were shrunk to fit, capped at 1: a preferred size of 64 fitted to
            // 48 gives 0.75. The floor of 1 avoids dividing by zero.
            const double r = std::min(1.0, icon / std::max(preferences.iconSize, 1.0));
            // A vertical dock is as wide as its widest content. At icon size 48 and r 0.75 that is
            // 54, or 61.44 once there are widgets; a horizontal dock counts the icon alone.
            const double cross = isVertical(edge) ? std::max(icon + 8 * r, widest > 0 ? 1.28 * icon : 0.0) : icon;
            // For a horizontal dock with those values and an inset of 10 this is 48 + 10 + 21 + 6
            // = 85.
            const double thickness = cross + preferences.bottomInset + 28 * r + 6;

            Rect available = usable;
            // The origin is at the bottom left, so left and bottom move the origin as well as the
            // size, while right and top change the size alone. A bottom dock 85 thick turns y 0
            // and height 1000 into 85 and 915.
            switch (edge) {
            case DockPosition::left: available.x += thickness; available.width -= thickness; break;
            case DockPosition::right: available.width -= thickness; break;
            case DockPosition::bottom: available.y += thickness; available.height -= thickness; break;
            case DockPosition::top: available.height -= thickness; break;
            }
            reservations << DockWindowReservation{flippedVertically(Rect::fromQRectF(screen.frame), primaryMaxY),
                                                  flippedVertically(available, primaryMaxY), edge, thickness};

            // At most one strip is requested, and only for the first screen in the list. Where the
            // window server needs the system Dock hidden for this, the preference must say so;
            // other screens rely on the window-fit reservations.
            if (!request && preferences.windowOverlap == WindowOverlap::reserve
                && (preferences.hideSystemDock || !m_deps.windowServer.reservingNeedsSystemDockHidden())
                && screens.first().displayNumber == screen.displayNumber) {
                const Rect frame = Rect::fromQRectF(screen.frame);
                // A line without thickness, centred on the dock: a centre at 960 and a length of
                // 600 put its start at 660. serverRect() adds the thickness.
                Rect shelf;
                if (isVertical(edge))
                    shelf = {frame.minX(), g.frame.midY() - g.length / 2, 0, g.length};
                else
                    shelf = {g.frame.midX() - g.length / 2, frame.minY(), g.length, 0};
                request = DockSpaceReservation::Request{screen.displayNumber, frame, shelf, edge, thickness};
            }
        }
    }

    // Called without a request too, which releases a strip held from an earlier pass.
    m_space->reserve(request);
    const QSet<QString> exclusions(preferences.windowFitExclusions.cbegin(), preferences.windowFitExclusions.cend());
    // In the other modes the list goes out empty, so reservations handed over earlier do not
    // linger after the mode is changed.
    store.windowSpace().update(preferences.windowOverlap == WindowOverlap::reserve ? reservations
                                                                                   : QList<DockWindowReservation>{},
                               exclusions);
    // Hiding uses the same areas to tell when a window overlaps the dock. The monitor is given the
    // new areas and panels on each sync, as the panels may have been replaced.
    if (preferences.windowOverlap == WindowOverlap::hide) {
        ShelfOverlapMonitor::Panels list;
        for (const Panel& entry : m_panels)
            list << QPointer<ScreenDockPanel>(entry.second.get());
        m_overlapMonitor->start(reservations, list);
    } else {
        m_overlapMonitor->stop();
    }
}

void DockWindowController::setSuspended(bool suspended)
{
    // A repeated call must not suspend or resume the panels twice.
    if (suspended == m_suspended)
        return;
    // Changed before the calls below, which read it: syncPanels() would return at once on resume,
    // and configureMonitors() would leave the notices on when suspending.
    m_suspended = suspended;
    if (suspended) {
        m_externalWindowFocus->stop();
        // Suspended panels are kept, not closed, so the resume can reuse them.
        for (const Panel& entry : m_panels)
            entry.second->suspend();
        configureMonitors();
        return;
    }
    // Synced before the panels resume, because screens and preferences may have changed meanwhile
    // and a panel created here needs the resume as well.
    syncPanels();
    for (const Panel& entry : m_panels)
        entry.second->startSessionResume();
    m_externalWindowFocus->start();
    configureMonitors();
}

void DockWindowController::forEachOpenPanel(const std::function<void(ScreenDockPanel&)>& action)
{
    if (m_suspended || gateSet())
        return;
    // The action must not add or remove panels, since m_panels is being walked.
    for (const Panel& entry : m_panels) {
        ScreenDockPanel& panel = *entry.second;
        // Asked again for each panel, because the gate can be set while an earlier one is being
        // handled.
        if (gateSet())
            break;
        if (panel.closed())
            continue;
        panel.touchPointer();
        action(panel);
    }
}

void DockWindowController::showDocks()
{
    forEachOpenPanel([this](ScreenDockPanel& panel) {
        // Tested again after touchPointer(), which runs between the caller's checks and this one.
        // A panel already wanted and visible is left alone, so its show() is not repeated.
        if (!panel.closed() && !gateSet() && (!panel.desiredVisible() || !panel.window().isVisible())) {
            panel.setDesiredVisible(true);
            panel.interaction().setDockVisible(true);
            panel.show();
        }
    });
}

void DockWindowController::revealHiddenDocks()
{
    forEachOpenPanel([](ScreenDockPanel& panel) {
        // Unlike showDocks(), this does not ask whether the panel is already visible: a slide
        // under way, or a finished hide holding the content out, is dropped and the content is
        // back at rest without animation.
        panel.cancelSlide();
        panel.setDesiredVisible(true);
        panel.interaction().setDockVisible(true);
        panel.window().orderFront();
    });
}

// --- Notices ---

void DockWindowController::configureMonitors()
{
    const DockPreferences& preferences = m_deps.store.preferences();
    // Suspension is expressed as an empty list, so it switches the monitors and keys off along the
    // same path as turning off the notices one by one.
    const QList<DockNoticeKind> enabled = m_suspended ? QList<DockNoticeKind>{} : preferences.enabledNotices();
    // The outputs are followed once the dock is drawn: reaching the sound
    // server holds nothing of the first frame up.
    if ((enabled.contains(DockNoticeKind::volume) || enabled.contains(DockNoticeKind::devices))
        && !m_deps.store.backgroundServicesDeferred())
        m_statusMonitor->start();
    else
        m_statusMonitor->stop();
    m_noticeMonitor->configure(enabled, preferences.lowBatteryThreshold);
    // The two key groups are set before start(). With volume notices on and brightness off, the
    // keys run for volume alone.
    m_mediaKeys->volume = enabled.contains(DockNoticeKind::volume);
    m_mediaKeys->brightness = enabled.contains(DockNoticeKind::brightness);
    if (m_mediaKeys->volume || m_mediaKeys->brightness)
        m_mediaKeys->start();
    else
        m_mediaKeys->stop();
    // External displays need both the notice and their own preference; the volume line below
    // follows the same rule.
    m_brightness->setControlsExternal(enabled.contains(DockNoticeKind::brightness)
                                      && preferences.externalDisplayBrightness);
    m_externalVolume->setEnabled(enabled.contains(DockNoticeKind::volume) && preferences.externalDisplayVolume);
    // A notice still on screen would outlast its monitors when the last kind is turned off or the
    // dock is suspended.
    if (enabled.isEmpty() && m_statusHUD)
        m_statusHUD->hide(false);
}

std::optional<QString> DockWindowController::skippedNoticeLine(const QString& reason, const DockHUDEvent& event)
{
    // Only device notices leave a line when they are skipped; for the other kinds
    // logSkippedNotice() does nothing.
    if (event.kind != DockHUDEvent::Kind::device)
        return std::nullopt;
    return QStringLiteral("Device notice not shown for %1: %2").arg(event.name, reason);
}

void DockWindowController::logNotice(const QString& line)
{
    m_noticeLog << line;
    qCInfo(lcNotices).noquote() << line;
}

void DockWindowController::logSkippedNotice(const QString& reason, const DockHUDEvent& event)
{
    if (const std::optional<QString> line = skippedNoticeLine(reason, event))
        logNotice(*line);
}

void DockWindowController::presentNotice(const DockHUDEvent& event)
{
    const DockPreferences& preferences = m_deps.store.preferences();
    // Preferences are asked before the pause, so a notice that is turned off is logged with that
    // reason even while suspended.
    if (!preferences.showStatusHUD || !preferences.showsNotice(event.noticeKind()))
        return logSkippedNotice(QStringLiteral("its notice is off"), event);
    if (m_suspended || gateSet())
        return logSkippedNotice(QStringLiteral("Morvick is paused"), event);

    const Point pointer = m_deps.pointer.location();
    ScreenDockPanel* chosen = nullptr;
    // A brightness notice belongs on the display it changed. Display 0, or one without a panel,
    // falls through to the screen under the pointer.
    if (event.kind == DockHUDEvent::Kind::brightness && event.display != 0)
        chosen = panel(event.display);
    if (!chosen) {
        for (const Panel& entry : m_panels) {
            ScreenDockPanel& candidate = *entry.second;
            // Asked for at this moment and empty if the panel has no screen now; such a panel can
            // still be the last resort below.
            const std::optional<ScreenInfo> screen = candidate.liveScreen();
            if (!candidate.closed() && screen && Rect::fromQRectF(screen->frame).contains(pointer)) {
                chosen = &candidate;
                break;
            }
        }
    }
    // Reached when the pointer is on a screen without a dock: the first panel takes the notice.
    if (!chosen && !m_panels.empty())
        chosen = m_panels.front().second.get();
    if (!chosen)
        return logSkippedNotice(QStringLiteral("no Dock on screen"), event);
    // A panel can be chosen and still have no place for the HUD, which counts as having no dock.
    const std::optional<DockHUDAnchor> anchor = chosen->hudAnchor();
    if (!anchor)
        return logSkippedNotice(QStringLiteral("no Dock on screen"), event);

    // Volume notices give way when a popover or menu is open, or the pointer is over a visible
    // dock. Each panel is asked, not just the chosen one, so a menu on one screen also holds back
    // a notice meant for another.
    if (event.kind == DockHUDEvent::Kind::volume) {
        for (const Panel& entry : m_panels) {
            const ScreenDockPanel& candidate = *entry.second;
            const DockInteractionState& state = candidate.interaction();
            if (state.popoverDepth() > 0 || state.menuIsPresented()
                || (candidate.window().isVisible() && state.dockScreenFrame().contains(pointer)))
                return;
        }
    }
    // Logged only here, past the last check that can drop the notice.
    if (event.kind == DockHUDEvent::Kind::device)
        logNotice(QStringLiteral("Device notice shown: %1").arg(event.name));
    m_statusHUD->show(event, *anchor, preferences, outputDetail(event));
}

std::optional<DockHUDEvent> DockWindowController::outputDetail(const DockHUDEvent& event) const
{
    if (event.kind == DockHUDEvent::Kind::volume)
        return m_statusMonitor->outputNotice;
    if (event.kind != DockHUDEvent::Kind::brightness)
        return std::nullopt;
    // A lone built-in panel needs no line naming it; an external monitor, or
    // any display among several, does.
    const QList<ScreenInfo> screens = m_deps.screens.screens();
    const auto screen = std::ranges::find(screens, event.display, &ScreenInfo::displayNumber);
    // Display 0 or a display that has just been disconnected gets no extra line; the notice itself
    // is still shown.
    if (screen == screens.end())
        return std::nullopt;
    const bool builtIn = DisplayBrightness::isBuiltIn(*screen);
    if (screens.size() <= 1 && builtIn)
        return std::nullopt;
    // A device event serves as the carrier here for the display's name and symbol; it is not
    // presented as a notice of its own.
    return DockHUDEvent::device(screen->name, builtIn ? QStringLiteral("laptopcomputer") : QStringLiteral("display"),
                                true);
}

} // namespace morvick
