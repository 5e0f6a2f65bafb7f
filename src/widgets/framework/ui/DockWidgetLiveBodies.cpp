#include "widgets/framework/ui/DockWidgetLiveBodies.h"

#include "dock/model/DockStore.h"
#include "integrations/chatgpt/ChatGPTSession.h"
#include "integrations/chatgpt/ui/ChatGPTViews.h"
#include "integrations/claude_code/ClaudeCodeService.h"
#include "integrations/claude_code/ui/ClaudeCodeTile.h"
#include "integrations/developer/TerminalActivityService.h"
#include "integrations/developer/ui/TerminalTile.h"
#include "integrations/developer/EditorProjectsService.h"
#include "integrations/developer/ui/EditorProjectsViews.h"
#include "system/audio_display/ui/VolumeTile.h"
#include "integrations/calendar/CalendarEventsService.h"
#include "integrations/calendar/RemindersService.h"
#include "integrations/calendar/ui/CalendarTiles.h"

namespace morvick::DockWidgetLiveBodies {

QList<DockWidgetKind> liveKinds()
{
    using K = DockWidgetKind;
    // The quick-settings face is drawn by the widget view itself.
    return {K::claudeCode, K::volume, K::volumeCompact, K::calendar, K::calendarWeek, K::reminder,
            K::systemSettings, K::terminal, K::projects, K::chatGPT};
}

std::shared_ptr<const DockWidgetView::LiveBody> make(DockWidgetKind kind, DockStore& store,
                                                     const DockApplication& application,
                                                     const std::shared_ptr<DockWidgetView::LiveState>& state)
{
    switch (kind) {
    case DockWidgetKind::claudeCode: return ClaudeCodeTile::make(store);
    case DockWidgetKind::volume: return VolumeTile::make(state, false);
    case DockWidgetKind::volumeCompact: return VolumeTile::make(state, true);
    case DockWidgetKind::calendar: return CalendarTile::make(store);
    case DockWidgetKind::calendarWeek: return CalendarWeekTile::make(store);
    case DockWidgetKind::reminder: return ReminderTile::make(store);
    case DockWidgetKind::terminal: return TerminalTile::make(store, application);
    case DockWidgetKind::projects: return EditorProjectsTile::make(store, application);
    case DockWidgetKind::chatGPT: return ChatGPTTile::make(store, application);
    default: return nullptr;
    }
}

std::shared_ptr<DockWidgetView::LiveState> tileState(DockWidgetKind kind, DockStore&)
{
    if (kind == DockWidgetKind::volume || kind == DockWidgetKind::volumeCompact)
        return VolumeTile::makeState();
    return nullptr;
}

void appeared(DockWidgetKind kind, DockStore& store)
{
    // Harmless when already running: the service re-reads its hooks and runs
    // its endpoint only when they are installed and none runs.
    if (kind == DockWidgetKind::claudeCode)
        store.claudeCode().start();
}

QList<Observable*> sources(DockStore& store)
{
    return {&store.claudeCode(), &store.calendar(), &store.reminders(), &CalendarTileJoinFeedback::of(store),
            &store.terminal(), &store.editorProjects(), &store.chatGPT()};
}

} // namespace morvick::DockWidgetLiveBodies
