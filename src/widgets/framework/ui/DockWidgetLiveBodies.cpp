#include "widgets/framework/ui/DockWidgetLiveBodies.h"

#include "dock/model/DockStore.h"
#include "integrations/claude_code/ClaudeCodeService.h"
#include "integrations/claude_code/ui/ClaudeCodeTile.h"
#include "integrations/calendar/CalendarEventsService.h"
#include "integrations/calendar/RemindersService.h"
#include "integrations/calendar/ui/CalendarTiles.h"

namespace morvick::DockWidgetLiveBodies {

std::shared_ptr<const DockWidgetView::LiveBody> make(
    DockWidgetKind kind, DockStore& store, const DockApplication&)
{
    switch (kind) {
    case DockWidgetKind::claudeCode: return ClaudeCodeTile::make(store);
    case DockWidgetKind::calendar: return CalendarTile::make(store);
    case DockWidgetKind::calendarWeek: return CalendarWeekTile::make(store);
    case DockWidgetKind::reminder: return ReminderTile::make(store);
    default: return nullptr;
    }
}

QList<Observable*> sources(DockStore& store)
{
    return {&store.claudeCode(), &store.calendar(), &store.reminders()};
}

} // namespace morvick::DockWidgetLiveBodies
