/*
 * Connects each widget kind to the code that draws it live, keeps its state and reports its
 * changes. A tile's state comes from `tileState`, which also takes the store's service hold, and
 * is then handed to `make`, whose body reads it while painting. `sources` and `followSources`
 * cover what is shared between tiles: the observables that exist now and those the store creates
 * later. Nothing is cached here, so lifetimes rest with the returned shared pointers and the
 * receiver.
 */
#include "widgets/framework/ui/DockWidgetLiveBodies.h"

#include "dock/model/DockStore.h"
#include "integrations/calculator/ui/CalculatorTile.h"
#include "integrations/chatgpt/ChatGPTSession.h"
#include "integrations/chatgpt/ui/ChatGPTViews.h"
#include "integrations/claude_code/ClaudeCodeService.h"
#include "integrations/browser/BrowserTabService.h"
#include "integrations/browser/ui/BrowserTile.h"
#include "system/workspace/ApplicationActionService.h"
#include "integrations/utilities/ui/ClockTiles.h"
#include "integrations/utilities/ui/NoteDockWidget.h"
#include "integrations/utilities/ui/ShortcutsTile.h"
#include "integrations/utilities/ui/StopwatchTile.h"
#include "integrations/utilities/ui/TimerTile.h"
#include "integrations/claude_code/ui/ClaudeCodeTile.h"
#include "integrations/media/MediaPlaybackService.h"
#include "integrations/media/ui/MusicTile.h"
#include "integrations/developer/TerminalActivityService.h"
#include "integrations/developer/ui/TerminalTile.h"
#include "integrations/developer/EditorProjectsService.h"
#include "integrations/developer/ui/EditorProjectsViews.h"
#include "integrations/developer/XcodeSession.h"
#include "integrations/developer/ui/XcodeViews.h"
#include "system/audio_display/ui/VolumeTile.h"
#include "integrations/calendar/CalendarEventsService.h"
#include "integrations/calendar/RemindersService.h"
#include "integrations/calendar/ui/CalendarTiles.h"
#include "integrations/files/ui/FoldersTile.h"
#include "integrations/jw_library/JWLibraryService.h"
#include "integrations/jw_library/ui/JWLibraryTile.h"
#include "integrations/mail/MailService.h"
#include "integrations/mail/ui/MailTile.h"
#include "integrations/meetings/MeetingService.h"
#include "integrations/meetings/ui/MeetingTile.h"
#include "system/workspace/DockNotificationService.h"

namespace morvick::DockWidgetLiveBodies {

QList<DockWidgetKind> liveKinds(bool realDesktop)
{
    using K = DockWidgetKind;
    if (realDesktop) {
        // The shorter list is derived from the full one, so a kind added to the list below is
        // offered on the real desktop too unless it is also removed here.
        QList<K> kinds = liveKinds(false);
        kinds.removeAll(K::chatGPT);
        kinds.removeAll(K::xcode);
        return kinds;
    }
    // The quick-settings face is drawn by the widget view itself.
    return {K::claudeCode, K::volume, K::volumeCompact, K::calendar, K::calendarWeek, K::reminder,
            K::systemSettings, K::finder, K::finderCompact, K::jwLibrary, K::email, K::music, K::musicCompact, K::browser,
            K::calculator, K::clock, K::clockSeconds, K::analogClock, K::stopwatch, K::timer,
            K::terminal, K::projects, K::chatGPT, K::xcode, K::shortcuts, K::note, K::meeting};
}

std::shared_ptr<const DockWidgetView::LiveBody> make(DockWidgetKind kind, DockStore& store,
                                                     const DockApplication& application,
                                                     const std::shared_ptr<DockWidgetView::LiveState>& state)
{
    // A null result is a normal answer, not a failure: the widget view then draws the face itself.
    // `systemSettings` takes this path through the default case although `liveKinds` lists it, and
    // other kinds without a case get the generic title and name.
    switch (kind) {
    case DockWidgetKind::claudeCode: return ClaudeCodeTile::make(store);
    case DockWidgetKind::volume: return VolumeTile::make(state, false);
    case DockWidgetKind::volumeCompact: return VolumeTile::make(state, true);
    case DockWidgetKind::calendar: return CalendarTile::make(store);
    case DockWidgetKind::calendarWeek: return CalendarWeekTile::make(store);
    case DockWidgetKind::reminder: return ReminderTile::make(store);
    case DockWidgetKind::finder:
    case DockWidgetKind::finderCompact: return FoldersTile::make(store, application);
    case DockWidgetKind::jwLibrary: return JWLibraryTile::make(store);
    case DockWidgetKind::email: return MailTile::make(store, application);
    case DockWidgetKind::music: return MusicTile::make(store, application, false);
    case DockWidgetKind::musicCompact: return MusicTile::make(store, application, true);
    case DockWidgetKind::browser: return BrowserTile::make(store, application);
    case DockWidgetKind::calculator: return CalculatorTile::make(store, application, state);
    case DockWidgetKind::clock: return std::make_shared<DigitalClockTile>(false);
    case DockWidgetKind::clockSeconds: return std::make_shared<DigitalClockTile>(true);
    case DockWidgetKind::analogClock: return std::make_shared<AnalogClockTile>(store.now());
    case DockWidgetKind::stopwatch: return StopwatchTile::make(store, state);
    case DockWidgetKind::timer: return TimerTile::make(store);
    case DockWidgetKind::terminal: return TerminalTile::make(store, application);
    case DockWidgetKind::projects: return EditorProjectsTile::make(store, application);
    case DockWidgetKind::chatGPT: return ChatGPTTile::make(store, application);
    case DockWidgetKind::xcode: return XcodeTile::make(store, application);
    case DockWidgetKind::shortcuts: return ShortcutsTile::make(store);
    case DockWidgetKind::note:
    // The compact note shares this body and, in `kindState`, the same state type, so both cases
    // must be kept together in the two functions. `liveKinds` lists only the full-size kind.
    case DockWidgetKind::noteCompact: return NoteDockWidget::make(store, application, state);
    case DockWidgetKind::meeting: return MeetingTile::make(store, application, state);
    default: return nullptr;
    }
}

namespace {

// Gives the state only a few kinds need; null means the kind keeps nothing of its own. The kinds
// handled here are the ones whose `make` case receives `state`, so a new stateful tile needs an
// entry in both places.
std::shared_ptr<DockWidgetView::LiveState> kindState(DockWidgetKind kind, DockStore& store,
                                                     DockInteractionState* interaction)
{
    if (kind == DockWidgetKind::meeting)
        return MeetingTile::makeState(store, interaction);
    if (kind == DockWidgetKind::calculator)
        return std::make_shared<CalculatorTileState>(store);
    if (kind == DockWidgetKind::volume || kind == DockWidgetKind::volumeCompact)
        return VolumeTile::makeState();
    if (kind == DockWidgetKind::note || kind == DockWidgetKind::noteCompact)
        return std::make_shared<NoteDockWidgetState>(store);
    if (kind == DockWidgetKind::stopwatch)
        return std::make_shared<StopwatchTileState>();
    return nullptr;
}

} // namespace

std::shared_ptr<DockWidgetView::LiveState> tileState(DockWidgetKind kind, DockStore& store,
                                                     DockInteractionState* interaction)
{
    // The hold first: the kind's own state may read the service it keeps.
    std::shared_ptr<const void> hold = store.holdService(kind);
    std::shared_ptr<DockWidgetView::LiveState> state = kindState(kind, store, interaction);
    // A kind may need a service without having state of its own. It then gets a plain `LiveState`
    // whose only task is to carry the hold, so the hold lasts as long as the tile keeps its state.
    if (hold) {
        if (!state)
            state = std::make_shared<DockWidgetView::LiveState>();
        state->serviceHold = std::move(hold);
    }
    // Still null when the kind has neither a state nor a service to hold, so callers must accept a
    // null state.
    return state;
}

void appeared(DockWidgetKind kind, DockStore& store)
{
    // Harmless when already running: the service re-reads its hooks and runs
    // its endpoint only when they are installed and none runs.
    if (kind == DockWidgetKind::claudeCode)
        store.claudeCode().start();
    // A mail tile coming into view reads Mail again, never asking for permission.
    if (kind == DockWidgetKind::email && !store.mail().busy())
        store.mail().refresh(false);
}

QList<Observable*> sources(DockStore& store)
{
    // The services made on first use only once made: following one must not make it.
    QList<Observable*> list = {&store.calendar(), &store.reminders(), &CalendarTileJoinFeedback::of(store), &store.mail(),
        &store.notificationBadges(), &store.media(), &store.browsers(), &store.appActions(), &store.terminal()};
    list += store.madeTileServices();
    // The feedback object counts as a source only once the Xcode service exists. `followSources`
    // applies the same condition to services made later, so the two must change together.
    if (store.hasCreated("xcode"))
        list.append(&XcodeTileFeedback::of(store));
    return list;
}

void followSources(DockStore& store, QObject* receiver, const std::function<void()>& changed)
{
    // The lambda copies `receiver` and `changed`, because the connection below keeps a copy of it
    // long after this call has returned. Using `receiver` as the context object ends each
    // connection when the receiver is destroyed.
    const auto follow = [receiver, changed](Observable* source) {
        QObject::connect(source, &Observable::changed, receiver, changed);
    };
    // Services that already exist are followed here and the later ones through `serviceMade`; with
    // only one of the two, some services would change without the faces being rebuilt.
    for (Observable* source : sources(store))
        follow(source);
    // The raw pointer is enough: the store is the sender of the signal, so the lambda cannot be
    // called once the store is gone.
    DockStore* owner = &store;
    QObject::connect(&store, &DockStore::serviceMade, receiver, [owner, follow](Observable* service) {
        follow(service);
        // A new Xcode session brings a second observable with it, the tile's feedback, which
        // `serviceMade` does not pass along. It is followed here as `sources` would have listed
        // it.
        if (dynamic_cast<XcodeSession*>(service))
            follow(&XcodeTileFeedback::of(*owner));
    });
}

} // namespace morvick::DockWidgetLiveBodies
